#pragma once

// The start page, shown while no project is open: a new empty project, opening a project, and a
// project for a single-, two- or multi-family house from the building typology, chosen by house kind
// and construction year with the typology picture of that house.

#include "MainPages.h"

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace calc {
class TModelVirBuilding;
}

namespace controls {
class TNumEdit;
class TSpeedButtonQD;
} // namespace controls

namespace mainwindow {

class TLinkLabel;
class TVireltoMainForm;

/// The typology picture name the start page showed last; the building page uses it when it first
/// shows the building the start page made.
QString& StartPageTypologyPicture();

/// 0 up to 1918, 1 for 1919-1948, 2 for 1949-1957, 3 for 1958-1968, 4 for 1969-1978, 5 for
/// 1979-1983, 6 for 1984-1994, 7 later.
int TypologyYearClass(int year);
/// The row of "GebTypDNA" for a house kind and year, counted from the first row: the year class + 1,
/// plus 16 for a multi-family house (kind 2).
int TypologyRowOffset(int kind, int flag, int year);
/// The years of the year buttons.
int StartYearMinus(int year);
int StartYearPlus(int year);

/// Settles the typology of a new building silently (the typology dialog's selection without showing
/// it); the building page registers it. Without one the building keeps the typology description.
using TTypologySettler = std::function<void(calc::TModelVirBuilding* building, int region)>;
void SetTypologySettler(TTypologySettler settler);

class TfrStart : public QWidget {
    Q_OBJECT
public:
    explicit TfrStart(TVireltoMainForm& form, QWidget* parent = nullptr);

    void Initialize();
    void ShowStart();
    void btnEinHausClick();
    void btnZweiHausClick();
    void btnMehrHausClick();
    void NumEditBaujahrExit();
    void SBtnPlusClick();
    void SBtnMinusClick();
    void btnOkClick();
    void ShowTypologyPicture();
    /// The maker's web pages (addresses in "QN.ini" [Links]).
    void lblFPortalClick();
    void lblWWeltClick();
    void cxButton1Click();

    /// The typology database of the pictures; the program's typology connection when none is set.
    void SetTypologyDatabase(const QSqlDatabase& db) { FTypologyDb = db; }

    int Kind() const { return FKind; }
    int Dwellings() const { return FDwellings; }
    int Year() const;
    QString ProposedName() const { return FProposedName; }
    QString CatalogueNumber() const { return FCatalogueNumber; }

    // Null until the constructor makes them: the event filter already sees events the constructor's
    // own font and style settings send.
    controls::TSpeedButtonQD *btnLeer = nullptr, *btnOpen = nullptr, *btnEinHaus = nullptr,
                             *btnZweiHaus = nullptr, *btnMehrHaus = nullptr, *btnBspProjekt = nullptr;
    QLabel *lblNeu = nullptr, *lblOpen = nullptr, *lblEHaus = nullptr, *lblZHaus = nullptr, *lblMHaus = nullptr,
           *lblBspProjekt = nullptr;
    QWidget* pnlLeft = nullptr;
    QWidget* pnlOben = nullptr;
    QLabel* lblBJahr = nullptr;
    controls::TNumEdit* NumEditBaujahr = nullptr;
    QPushButton* SBtnPlus = nullptr;
    QPushButton* SBtnMinus = nullptr;
    QLabel* ImageFoto = nullptr;
    QPushButton* btnOk = nullptr;
    QLabel* lbSubTitle = nullptr;
    TLinkLabel* lblFPortal = nullptr;
    TLinkLabel* lblWWelt = nullptr;
    QLabel* cxMemo1 = nullptr;
    QLabel* cxMemo2 = nullptr;
    QPushButton* cxButton1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc closes the open house kind's panel and goes back to the kind's button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ChooseKind(int kind, int dwellings, int nameText, const char* fallback);
    void SetYear(int year);
    void SetButtonPicture(controls::TSpeedButtonQD* button, bool hover);
    void ShowStartPicture();

    TVireltoMainForm& FForm;
    int FKind = 0;
    int FDwellings = 1;
    QString FProposedName;
    QString FCatalogueNumber;
    bool FYearModified = false;
    bool FStartPicturePending = false; // the start picture is read when the panel that holds it shows
    QString FButtonFolder;
    QSqlDatabase FTypologyDb;
};

/// The start page as the window's page of the start slot.
std::unique_ptr<IMainPage> CreateStartPage(TVireltoMainForm& form);

} // namespace mainwindow
