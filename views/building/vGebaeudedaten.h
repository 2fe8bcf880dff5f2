#pragma once
// The building data page: the building's address, its construction year with the typology row that
// year falls into, and for a renovation variant the chosen heat pump. Every change is written at
// once.

#include <QWidget>

#include <QSqlDatabase>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace calc {
class TModelVirBuilding;
}
namespace controls {
class TNumEdit;
class TSpeedButtonQD;
}
namespace environment {
class TDbConnection;
}

namespace views {

/// A typed construction year as the page keeps it: negative gives 0, a year after the current one
/// the current year, and a two-digit year the 1900s.
int NormalizeConstructionYear(int year, int currentYear);
/// The next lower or higher limit of the construction-year classes the buttons step through.
int ConstructionYearStep(int year, bool up, int currentYear);

/// One row of a typology table, as far as the page uses it.
struct TTypologyRow {
    QString KatNr;
    int JahrVon = 0;
    QString BauJahr;
    QString Bild;
};
/// The row a year falls into: the row whose first year equals it, else the one before the first
/// row that starts later (the first row for a year before all), else the last row. -1 without rows.
int RowIndexByYear(const std::vector<TTypologyRow>& rows, int year);

class TfrGebDaten : public QWidget {
    Q_OBJECT
public:
    explicit TfrGebDaten(QWidget* parent = nullptr);
    ~TfrGebDaten() override;
    bool Initialize();
    void TranslateCaptions();
    bool ShowBuilding(calc::TModelVirBuilding* building);
    calc::TModelVirBuilding* Building() const { return FBuilding; }
    /// Applies a typed construction year: the typology row of that year becomes the building's.
    void NumEditBaujahrExit();
    void YearStep(bool up);

    QTabWidget* PageContrGeb = nullptr;
    QWidget* tabAdresse = nullptr;
    QWidget* tabTypol = nullptr;
    QWidget* tabWP = nullptr;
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
    QLabel* lblWP = nullptr;
    QLabel* lbSubTitle = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Active() const { return FBuilding && FLoaded; }
    void EditBuildingAdressChange(QObject* sender);
    /// The heat pump the building holds (a renovation variant's choice).
    void ShowHeatPump();
    std::vector<TTypologyRow> TypologyRows(const QString& folder, int type);
    void ShowTypologyPicture(const QString& pictureName);
    QSqlDatabase TypologyDatabase();

    calc::TModelVirBuilding* FBuilding = nullptr;
    bool FLoaded = false;
    bool FYearModified = false;
    std::unique_ptr<environment::TDbConnection> FOwnTypology;
    QList<QLabel*> FLabels;
};

} // namespace views
