#pragma once
// The building typology: a dialog that picks a typical building by region, building type and
// construction-year class with the variants of its roof, top-storey ceiling, outer wall, cellar
// ceiling and inner wall, and the routine that runs it shown or silently. OK writes the choice into
// the building, copies the chosen elements into the building's element catalogue and remembers the
// choice in the settings file.

#include "modVirBauteilKatType.h"

#include <QDialog>
#include <QSqlDatabase>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;

namespace calc {
class TModelVirBuilding;
}

namespace views {

using calc::ReadTypologyRows;
using calc::TTypologyRow;
using calc::TypologyElementCount;

/// The row a year falls into: the row whose first year equals it, else the one before the first
/// row that starts later (the first row for a year before all), else the last row. -1 without rows.
int RowIndexByYear(const std::vector<TTypologyRow>& rows, int year);
/// The typology database the program opened at start.
QSqlDatabase TypologyDatabase();

/// A U-value line of the typology: a range "a-b" gives its mean, a single number itself; an
/// unreadable part counts 0.
double TypologyUValue(const QString& line);
/// The description of variant Variant (from 1) of an element: its line and the following non-blank
/// lines up to the 7th; the inner wall never takes in its second line.
QString TypologyVariantDescription(const QString& text, int variant, bool innerWall);

/// What the last typology choice left; shared with the building page.
struct TTypologyState {
    std::uint8_t Region = 0;                        // current region code 0..10
    std::array<int, TypologyElementCount> Variants{-1, -1, -1, -1, -1};
    int TypeIndex = 0;                              // building type tab 0..4
    QString YearClass;
    QString KatNr;
    QString PicturePath;                            // "Typologie\<folder>\<picture>"
    bool Cancelled = false;
    // What the building page shows of the choice.
    QString PageDescription;
    QString PagePicture;
    QString PageYearClass;
};
TTypologyState& TypologyState();

class TFormTypologie : public QDialog {
    Q_OBJECT
public:
    TFormTypologie(calc::TModelVirBuilding* building, QWidget* parent = nullptr);
    ~TFormTypologie() override;

    /// Fills the dialog from a typology description, then shows it modally or closes it with OK at once.
    void Execute(bool show, const QString& description);
    /// The description for the building's construction year (first variant of every element).
    QString DescriptionByYear();
    /// Copies the chosen elements, and once per building the windows and doors, into the element
    /// catalogue of the building.
    void CopyTypologieToProject();
    /// Opens the table of the current region for the current building type.
    void OpenRegionTable();
    void SetTypeTab(int index);
    void SetActiveRow(int index);
    int ActiveRow() const { return FActiveRow; }
    const std::vector<TTypologyRow>& Rows() const { return FRows; }

    QListWidget* lvBundesland = nullptr;      // kept hidden
    QToolButton* SBtnEditTabelle = nullptr;   // kept hidden
    QWidget* PanelEdit = nullptr;             // kept hidden
    QToolButton* SBtnAppend = nullptr;
    QToolButton* SBtnInsert = nullptr;
    QToolButton* SBtnDelete = nullptr;
    QToolButton* SBtnEdit = nullptr;
    QLabel* lblBundesland = nullptr;
    QLabel* ImageWappen = nullptr;
    QTabBar* TabControlTyp = nullptr;
    QListWidget* DBCtrlGridTypologie = nullptr;
    QLineEdit* DBEditKatNr = nullptr;
    QLineEdit* DBEditTitel = nullptr;
    QLineEdit* DBEditBaujahr = nullptr;
    QLineEdit* DBEditGZ = nullptr;
    std::array<QLabel*, TypologyElementCount> Images{};
    std::array<std::vector<QRadioButton*>, TypologyElementCount> Radios;
    std::array<QButtonGroup*, TypologyElementCount> Groups{};
    std::array<QPlainTextEdit*, TypologyElementCount> MemoU{};
    std::array<QPlainTextEdit*, TypologyElementCount> MemoBeschr{};
    std::array<QLineEdit*, TypologyElementCount> ImageNames{};   // picture names, seen in edit mode
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void done(int result) override;

private:
    void RefreshDetails();
    /// The regions with their small coats of arms.
    void FillRegionList();
    /// Borders and picture names only in edit mode.
    void SetEditLook();
    void ApplyVariantChoices();
    bool VariantExists(int element, int variant) const;
    QString RegionName() const;
    QString CatalogueName() const;
    void AddOpaqueElementRow(const QString& description, int element, bool isDefault, double u, int n);
    void AddWindowDoorRow(const QString& description, int number, double u, int bautNr);

    calc::TModelVirBuilding* FBuilding;
    QString FFolder;
    QString FChoiceText;
    bool FFirstLoad = false;
    bool FClosed = false;
    int FActiveRow = -1;
    std::vector<TTypologyRow> FRows;
};

/// Runs a shown typology dialog modally and answers its result; tests answer it themselves.
using TTypologyDialogRunner = std::function<int(TFormTypologie& dialog)>;
void SetTypologyDialogRunner(TTypologyDialogRunner runner);

/// Describes Building by the typology: shown to the user, or settled silently from its description.
/// FromYear 1 lets a building without a description take the row of its construction year. After
/// the call TypologyState().Cancelled tells whether the user cancelled.
void SelectBuildingTypology(bool show, calc::TModelVirBuilding* building, int fromYear);

} // namespace views
