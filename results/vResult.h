#pragma once

// The result frame on the main window's tab "Ergebnis": four browser pages (heat load, radiator
// overview, valve settings, renovation evaluation) built from a calculated circuit or building.
// Links in the pages ("virelto:" + GUID + page) select their object and open its page.
// A page costs its browser far more than its text (parsing, styles, layout): only the shown tab's
// browser gets its page at once; the others keep their text until their tab is opened. The pages are
// made one per turn of the window's own event loop, a page is read into its document in a helper
// thread and laid out in slices: the window goes on meanwhile, and nothing waits in a loop of its own.
// The shown tab's page is made first and the others only once it is read and laid out: the user
// looks at that one, and the others wait for their tab anyway.

#include "MainPages.h"
#include "ResultLinks.h"
#include "ResultTables.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "Guid.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTimer;

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirCore;
class TModelVirProject;
} // namespace calc

namespace results {

class TFrmResult : public QWidget {
    Q_OBJECT
public:
    explicit TFrmResult(QWidget* parent = nullptr);
    ~TFrmResult() override;

    /// Colours, captions, first page active, the renovation page by the renovation flag.
    void Initialize();
    void TranslateCaptions();
    /// Shows the object's title at once and starts making its pages (the shown tab's first); they
    /// follow from the window's event loop. A newer object replaces the pages still being made.
    void ShowCircuitResult(calc::TModelVirCircuit* circuit);
    void ShowBuildingResult(calc::TModelVirBuilding* building);
    /// The page for that browser: read for it now when its tab is the shown one, else kept until its
    /// tab is opened; the browser is emptied meanwhile.
    void LoadHtml(QTextBrowser* browser, const THtmlReport* report);
    /// True when no page is being made or read and every given page is laid out.
    bool IsSettled() const;
    /// True when the shown tab's page is made, read and laid out (other pages may still be made).
    bool IsShownPageReady() const;
    /// While this answers true (a command of the window runs; its result replaces the pages), no
    /// page is made or laid out further; they go on once it answers false.
    void SetHoldWhile(std::function<bool()> hold) { FHold = std::move(hold); }
    /// About how long a step of the fill calculates the comparison's original circuits (at least
    /// one a step; their commit comes after), ms.
    void SetOriginalStepMs(int ms) { FOriginalStepMs = ms; }
    /// The hold answers false again: held pages go on (nothing looks again before it is told).
    void HoldReleased();

    /// Where the links of the pages go; not owned (nullptr: links do nothing).
    void SetNavigation(IResultNavigation* navigation) { FNavigation = navigation; }
    /// The renovation printout behind "Drucken".
    void SetPrintHandler(std::function<void()> handler) { FPrint = std::move(handler); }
    /// The building of the tree selection, for the renovation page's visibility.
    void SetCurrentBuilding(std::function<calc::TModelVirBuilding*()> provider) { FCurrentBuilding = std::move(provider); }
    /// The GUID of the circuit or building whose results the pages show; empty while hidden.
    const QString& ShownGuid() const { return FShownGuid; }
    /// True when the pages show this object as its building stands now: no circuit, room or radiator
    /// of the building was added, deleted or moved since they were made.
    bool ShowsCurrent(const calc::TModelVirCore& object) const;
    /// The object's building as a list of its circuits, rooms and radiators: what a structural edit
    /// changes and the pages depend on (the note on several circuits, rows, sums).
    static QString ShapeOf(const calc::TModelVirCore& object);

signals:
    /// The pages asked for are made and read, and the given ones laid out (IsSettled).
    void Settled();
    /// The shown tab's page of the object shown is laid out (IsShownPageReady); told once an object.
    void ShownPageReady();

public:

    QLabel* lbSubTitle = nullptr;
    QWidget* PanelSubtitel = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* tabHeizlast = nullptr;
    QWidget* TabRaum = nullptr;
    QWidget* tabEinstellVentile = nullptr;
    QWidget* tabSanierung = nullptr;
    QTextBrowser* htmlHeizLast = nullptr;
    QTextBrowser* HTMLRaum = nullptr;
    QTextBrowser* htmlVentile = nullptr;
    QTextBrowser* htmlSanierung = nullptr;
    QPushButton* btnDrucken = nullptr;

private:
    QTextBrowser* NewBrowser(QWidget* page, const char* name);
    void SetRenovationTabVisible(bool visible);
    void LinkClicked(const QUrl& url);
    enum class TPage { Overview, HeatLoad, Valves, Renovation };
    QTextBrowser* BrowserOf(TPage page) const;
    /// The four pages' browsers.
    std::array<QTextBrowser*, 4> Browsers() const { return {htmlHeizLast, HTMLRaum, htmlVentile, htmlSanierung}; }
    /// Stops the fill of an object shown before and empties the browsers of these pages.
    void DropPages(const std::vector<TPage>& pages);
    /// Empties every page and hides the frame.
    void ShowNothing();
    /// Drops the pages an object of that project replaces and answers those to make for it.
    std::vector<TPage> PagesOf(const calc::TModelVirCore& object, bool variant);
    /// Starts making these pages of the object (the shown tab's first).
    void StartFill(calc::TModelVirCore* object, bool building, std::vector<TPage> pages);
    /// Makes the next page of the running fill, when the object is still in the open project.
    void FillStep();
    void FillCircuitPage(TPage page, calc::TModelVirCircuit& circuit);
    /// Makes the building's page further, a page of many circuits over several steps; true when
    /// it is made and given to its browser.
    bool FillBuildingPage(TPage page, calc::TModelVirBuilding& building);
    /// Calculates the comparison's next original circuits that need it (true), as many as fit in a
    /// step, written back in one transaction.
    bool CalculateNextOriginal(calc::TModelVirBuilding& building);
    bool Held() const { return FHold && FHold(); }
    struct TParse;
    /// Reads the page for the browser in a helper thread; the window's event loop gives it to the
    /// browser when done (ReadDone), unless the browser got a newer page meanwhile.
    void StartRead(QTextBrowser* browser, const QString& html);
    void ReadDone(const TParse* done);
    /// Reads the page kept for the shown tab's browser, if any.
    void LoadShownPage();
    /// The shown tab's page is being read into its browser or laid out there.
    bool ShownPageBusy() const;
    /// Tells ShownPageReady and Settled when they have come, and lets a fill that waits for the
    /// shown page go on.
    void CheckSettled();

    TResultTables FTables;
    IResultNavigation* FNavigation = nullptr;
    std::function<void()> FPrint;
    std::function<calc::TModelVirBuilding*()> FCurrentBuilding;
    QString FShownGuid;
    QString FShownShape; // ShapeOf the object shown, when its pages were made
    std::function<bool()> FHold;
    QHash<QTextBrowser*, QString> FPendingPages; // pages of browsers whose tab was not open
    QHash<QTextBrowser*, unsigned> FPageNumbers; // counts each browser's pages, so a late one is dropped
    std::vector<std::unique_ptr<TParse>> FReads; // pages being read
    // The fill: the object whose pages are being made, and the pages still to make.
    quint64 FFillProjectSerial = 0;
    unsigned FFillGeneration = 0; // counts the fills begun and dropped, so a late step stays out
    quint64 FShownProjectSerial = 0; // the project of the pages shown (the overview's)
    environment::TGuid FOverviewBuilding; // the building the overview was made of
    QString FOverviewShape;               // its ShapeOf then; empty while the overview is empty
    environment::TGuid FFillGuid;
    bool FFillBuilding = false;
    std::vector<TPage> FFillPages;
    QTimer* FFillTimer = nullptr;
    bool FFillingPages = false; // pages are being filled (a fill step runs or waits for its turn)
    bool FInFillStep = false;   // a fill step runs: guards against running one inside another
    bool FShownPageTold = true; // ShownPageReady was told for the object shown
    int FOriginalsCalculated = 0;        // the comparison's original circuits looked at in this fill
    bool FOriginalsRecalculated = false; // one of them was calculated
    int FOriginalStepMs = 40;
    struct TPageMaking;
    std::unique_ptr<TPageMaking> FMaking; // the building's page being made over several steps
};

/// The result frame as the main window's page in the slot "Results".
class TResultPage : public mainwindow::IMainPage {
public:
    explicit TResultPage(mainwindow::TVireltoMainForm& form);
    ~TResultPage() override;
    QWidget* Widget() override;
    /// A circuit or a building shows its results; anything else hides the frame.
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* parent) override;
    /// The result-tab rule: calculates the selection's circuit or building when needed; left
    /// uncalculated, pages of another object or of a building edited since then are made again.
    void TabActivated() override;
    /// "Drucken" stands in the window's bottom row, beside the logos.
    QList<QWidget*> BottomRowButtons() override;
    TFrmResult* Frame() const { return FFrame.data(); }

private:
    class TNavigation;
    mainwindow::TVireltoMainForm& FForm;
    QPointer<TFrmResult> FFrame; // owned by the window's slot once shown there
    std::unique_ptr<TNavigation> FNavigation;
};

/// Registers the result page for the main window's slot "Results".
void RegisterResultPage();

} // namespace results
