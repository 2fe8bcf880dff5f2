#pragma once
// The building data page: the building's address, its construction year with the typology row that
// year falls into, and for a renovation variant the chosen heat pump. Every change is written at
// once.

#include <QWidget>

#include "FormTypologie.h"
#include "Guid.h"

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QScrollArea;
class QToolButton;
class QCheckBox;
class QRadioButton;
class QTableWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace calc {
class TModelVirBuilding;
class TModelVirCore;
class TModelVirPlant;
}
namespace catalog {
class TCatalogHeatPumpModel;
}
namespace controls {
class TNumEdit;
class TSpeedButtonQD;
}
namespace controls {
class TJustEdit;
}

namespace views {

/// A typed construction year as the page keeps it: negative gives 0, a year after the current one
/// the current year, and a two-digit year the 1900s.
int NormalizeConstructionYear(int year, int currentYear);
/// The next lower or higher limit of the construction-year classes the buttons step through.
int ConstructionYearStep(int year, bool up, int currentYear);

/// The first year of a year class: "1958 - 1968" gives 1958, "bis 1918" gives 1918; 0 when the
/// class names none.
int FirstYearOfClass(QString yearClass);
/// Asks for the file of a building's own picture; tests answer it themselves.
using TPictureFilePrompt = std::function<QString()>;
void SetPictureFilePrompt(TPictureFilePrompt prompt);
/// The height of an item of the region box.
inline constexpr int RegionItemHeight = 45;
/// The text of a heat pump's kind of heat source.
QString HeatSourceText(int basisType);

class TfrGebDaten : public QWidget {
    Q_OBJECT
public:
    explicit TfrGebDaten(QWidget* parent = nullptr);
    ~TfrGebDaten() override;
    bool Initialize();
    void TranslateCaptions();
    /// The header names the shown building (on the plant's pages its plant type) as it is named now.
    void UpdateSubtitle();
    bool ShowBuilding(calc::TModelVirBuilding* building);
    /// The shown building; nullptr once the project no longer holds it.
    calc::TModelVirBuilding* Building() const { return IsShownBuilding(FBuilding) ? FBuilding : nullptr; }
    /// Applies a typed construction year: the typology row of that year becomes the building's.
    void NumEditBaujahrExit();
    void YearStep(bool up);
    /// Makes a page the active one, also a page whose tab is hidden.
    void ShowSubPage(QWidget* page);
    /// Shows the plant type and the heat generation of the current plant; false without a plant.
    bool ShowPlant();
    /// Plant type 1, 2 or 3 chosen by its picture or radio button.
    void PlantTypeClick(int type);
    void btnTypologClick();
    /// The typology picture of the current choice (or the building's own picture) and its first year.
    void RefreshTypologyPicture();
    /// Rebuilds the rows of the building's element standards (U-value per kind and number).
    void BuildElementCatalogPage();
    void btnGebBildLoadClick();
    void btnGebBildDeleteClick();

    QTabWidget* PageContrGeb = nullptr;
    QWidget* tabAdresse = nullptr;
    QWidget* tabTypol = nullptr;
    QWidget* tabWP = nullptr;
    QWidget* tabAnlage = nullptr;
    QWidget* TabWEZ = nullptr;
    QWidget* tabBauteilkatalog = nullptr;
    QScrollArea* sboxKatalog = nullptr;
    QWidget* gbWindow = nullptr;
    QList<QCheckBox*> WindowBoxes;
    QGroupBox* gbBuildingPicture = nullptr;
    QLabel* ImageEigenesBild = nullptr;
    QPushButton* btnGebBildLoad = nullptr;
    QPushButton* btnGebBildDelete = nullptr;
    QPushButton* XiButtonAddrFromPrj = nullptr;
    QLineEdit* EditBuildingStreet = nullptr;
    QLineEdit* EditBuildingHausno = nullptr;
    QLineEdit* EditBuildingZip = nullptr;
    QLineEdit* EditBuildingCity = nullptr;
    QComboBox* cmbeBuildingCountry = nullptr;
    QPushButton* btNewBuilding = nullptr;
    controls::TNumEdit* NumEditBaujahr = nullptr;
    controls::TSpeedButtonQD* SBtnPlus = nullptr;
    controls::TSpeedButtonQD* SBtnMinus = nullptr;
    QLabel* ImageFoto = nullptr;
    QLabel* lblTypologie = nullptr;
    QPushButton* btnTypolog = nullptr;
    QComboBox* ComboBoxTypologie = nullptr;
    QLabel* lblWP = nullptr;
    QTableWidget* vgPump = nullptr;
    QLabel* cxImage_HP = nullptr;
    QLabel* imgReg[3]{};
    QRadioButton* RBut[3]{};
    QLabel* lblImg[3]{};
    QRadioButton* CBoxGas = nullptr;
    QRadioButton* CBoxWarm = nullptr;
    QWidget* GrBoxGas = nullptr;
    QWidget* GrBoxWarm = nullptr;
    QCheckBox* checkBoxMinVorlaufTemp = nullptr;
    QWidget* gbMinVorlaufTemp = nullptr;
    controls::TJustEdit* JEdGas = nullptr;
    controls::TJustEdit* JEdVorl = nullptr;
    controls::TJustEdit* JEdRueck = nullptr;
    controls::TJustEdit* JeMinVorTemp = nullptr;
    QLabel* lbSubTitle = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Edits are written only into the building shown, never into one made later in its memory.
    bool Active() const { return FLoaded && IsShownBuilding(FBuilding); }
    // Only a building the project holds, and the one shown (a building made later may take a gone
    // one's memory), is read.
    bool IsShownBuilding(const calc::TModelVirBuilding* building) const;
    void EditBuildingAdressChange(QObject* sender);
    /// The heat pump the building holds (a renovation variant's choice).
    void ShowHeatPump();
    void ShowHeatPumpModel(const catalog::TCatalogHeatPumpModel* model);
    void ShowTypologyPicture(const QString& pictureName);
    /// The building's own picture, or the placeholder picture when it has none.
    void ShowOwnPicture();
    /// The page's heading: the plant type on the plant's pages, the building on the others.
    /// Steps of a year or region change: the typology row of the year in the current region.
    void ApplyYearToTypology(int year);
    void RegionChosen(int region);
    void HeatGenerationChanged(QObject* sender);
    /// Tells in the status bar that Text is no number, until a temperature typed is one again.
    void ShowNoNumber(const QString& text);
    void SavePlant();
    /// Writes an object of the page after an edit; after a refused write the page shows what is stored.
    void SaveEdit(calc::TModelVirCore& object, bool markBuilding);
    // The year's typology, catalogue, elements and loads; false when the file refused a row.
    bool ApplyYear(int year);
    struct TCatalogRow {
        QString Kind;
        int Number = 0;
        QCheckBox* Box = nullptr;
        QToolButton* Restore = nullptr;
        controls::TNumEdit* Edit = nullptr;
    };
    void ReadCatalogRow(TCatalogRow& row);
    void CatalogEditExit(TCatalogRow& row);
    void CatalogRestore(TCatalogRow& row);
    void ReadWindowBoxes();

    calc::TModelVirBuilding* FBuilding = nullptr;
    environment::TGuid FBuildingGuid;
    calc::TModelVirPlant* FPlant = nullptr;
    bool FLoaded = false;
    bool FPlantTypeLoading = false;
    bool FYearModified = false;
    int FYearAtEntry = -1; // the year the field showed when the focus came (-1: a step button's)
    bool FNoNumberShown = false; // the status bar tells that a temperature typed is no number
    std::vector<TCatalogRow> FCatalogRows;
    QWidget* FCatalogContent = nullptr;
    QList<QLabel*> FLabels;
};

} // namespace views
