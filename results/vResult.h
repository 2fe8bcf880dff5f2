#pragma once

// The result frame on the main window's tab "Ergebnis": four browser pages (heat load, radiator
// overview, valve settings, renovation evaluation) built from a calculated circuit or building.
// Links in the pages ("virelto:" + GUID + page) select their object and open its page.
// A page costs its browser far more than its text (parsing, styles, layout): only the shown tab's
// browser gets its page at once; the others keep their text until their tab is opened. A page is
// read into its document in a helper thread while the window repaints.

#include "MainPages.h"
#include "ResultLinks.h"
#include "ResultTables.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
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
    void ShowCircuitResult(calc::TModelVirCircuit* circuit);
    void ShowBuildingResult(calc::TModelVirBuilding* building);
    /// The page for that browser: given to it now when its tab is the shown one (and no page is
    /// being built), else kept until its tab is opened; the browser is emptied meanwhile.
    void LoadHtml(QTextBrowser* browser, const THtmlReport* report);

    /// Where the links of the pages go; not owned (nullptr: links do nothing).
    void SetNavigation(IResultNavigation* navigation) { FNavigation = navigation; }
    /// The renovation printout behind "Drucken".
    void SetPrintHandler(std::function<void()> handler) { FPrint = std::move(handler); }
    /// The building of the tree selection, for the renovation page's visibility.
    void SetCurrentBuilding(std::function<calc::TModelVirBuilding*()> provider) { FCurrentBuilding = std::move(provider); }
    /// Told after each page a browser was given (a page costs its full layout).
    void SetHtmlLoadObserver(std::function<void(const QTextBrowser&)> observer) { FHtmlLoaded = std::move(observer); }
    /// The GUID of the circuit or building whose results the pages show; empty while hidden.
    const QString& ShownGuid() const { return FShownGuid; }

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
    void FillCircuitPages(calc::TModelVirCircuit* circuit);
    void FillBuildingPages(calc::TModelVirBuilding* building);
    void SetBrowserHtml(QTextBrowser* browser, const QString& html);
    struct TParse;
    std::unique_ptr<TParse> StartParse(QTextBrowser* browser, const QString& html);
    /// Waits for the parse (the window handles its events meanwhile) and gives the browser its
    /// document unless the browser got a newer page.
    void FinishParse(std::unique_ptr<TParse> parse);
    /// Gives the shown tab's browser the page read while the others were made; if its tab is no
    /// longer the shown one, the page waits for it.
    void FinishShownParse();
    /// Gives the shown tab's browser the page kept for it, if any.
    void LoadShownPage();

    TResultTables FTables;
    IResultNavigation* FNavigation = nullptr;
    std::function<void()> FPrint;
    std::function<calc::TModelVirBuilding*()> FCurrentBuilding;
    std::function<void(const QTextBrowser&)> FHtmlLoaded;
    QString FShownGuid;
    QHash<QTextBrowser*, QString> FPendingPages; // pages of browsers whose tab was not open
    QHash<QTextBrowser*, unsigned> FPageNumbers; // counts each browser's pages, so a late one is dropped
    std::unique_ptr<TParse> FShownParse;         // the shown tab's page being read inside Show*Result
    bool FBuildingPages = false;                 // inside Show*Result: tab changes load nothing yet
};

/// The result frame as the main window's page in the slot "Results".
class TResultPage : public mainwindow::IMainPage {
public:
    explicit TResultPage(mainwindow::TVireltoMainForm& form);
    ~TResultPage() override;
    QWidget* Widget() override;
    /// A circuit or a building shows its results; anything else hides the frame.
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* parent) override;
    /// The result-tab rule: calculates the selection's circuit or building when needed.
    void TabActivated() override;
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
