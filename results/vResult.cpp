#include "vResult.h"

#include "AccessKeys.h"
#include "Main.h"
#include "PageControl.h"
#include "PageRead.h"
#include "TabRow.h"

#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "ApplData.h"
#include "HelperThread.h"
#include "ToolsQNUi.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QElapsedTimer>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <typeinfo>

using namespace calc;

namespace results {

namespace {

// About how long a step of the fill makes a page further, ms.
constexpr int PageStepMs = 40;
// A slice of a page's layout asks for the place of a block every ChunkCharacters, SliceChunks times
// at most.
constexpr int ChunkCharacters = 2000;
constexpr int SliceChunks = 8;

// Lays out a browser's page in slices of about 40 ms, between which the window handles its events,
// at the start and again whenever the page's width changes. The browser's own layout goes on in
// steps that double up to 200,000 characters: on a page of thousands of table rows such a step
// stopped the window for seconds. Its timer is held back while the slices run.
// Meanwhile the scroll range is the browser's estimate of the whole page: a jump to the end (End key,
// scroll bar dragged down) would have it lay out everything up to there at once when painting or
// when the mouse points there. Such a paint or mouse event waits for the slices to catch up; the
// area stays empty until then. While `hold` answers true (a command runs whose result replaces the
// page) the slices wait until Resume; `done` is told when the page is laid out to its end.
class TSlicedLayout : public QObject {
public:
    TSlicedLayout(QTextBrowser& browser, QTextDocument& document, std::function<bool()> hold, std::function<void()> done)
        : QObject(&document), FBrowser(browser), FDocument(document), FHold(std::move(hold)), FDone(std::move(done))
    {
        FTimer.setSingleShot(true);
        connect(&FTimer, &QTimer::timeout, this, &TSlicedLayout::Slice);
        browser.viewport()->installEventFilter(this);
        Start();
    }

    bool Running() const { return FRunning; }
    /// Goes on when it waits for the hold.
    void Resume()
    {
        if (FRunning && FHeld) {
            FHeld = false;
            FTimer.start(0);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FDocument.documentLayout())
            return event->type() == QEvent::Timer;
        if (event->type() == QEvent::Resize)
            Start();
        if (!FRunning)
            return false;
        std::optional<int> y; // the lowest point the event makes the browser lay out, in the viewport
        switch (event->type()) {
        case QEvent::Paint:
            y = static_cast<QPaintEvent*>(event)->rect().bottom();
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            y = qRound(static_cast<QMouseEvent*>(event)->position().y());
            break;
        case QEvent::ContextMenu:
            y = static_cast<QContextMenuEvent*>(event)->pos().y();
            break;
        case QEvent::ToolTip:
            y = static_cast<QHelpEvent*>(event)->pos().y();
            break;
        default:
            break;
        }
        // The browser is asked only now: other events reach the viewport while the browser is
        // already being destroyed.
        if (!y || FBrowser.document() != &FDocument || Advance(FBrowser.verticalScrollBar()->value() + *y + 1))
            return false;
        if (event->type() == QEvent::Paint) {
            QPainter painter(FBrowser.viewport());
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), FBrowser.viewport()->palette().brush(QPalette::Base));
            FWaiting = true;
        }
        return true;
    }

private:
    void Start()
    {
        if (FRunning)
            return; // the running slices notice a new width themselves
        FRunning = true;
        FDocument.documentLayout()->installEventFilter(this);
        FTimer.start(0);
    }

    // Lays the page out further for up to 40 ms, at most SliceChunks chunks of ChunkCharacters, or
    // until it is laid out down to `until`; says whether it is, or the whole page. The bound in
    // characters makes a slice the same piece of the page on every machine; the time shortens it
    // on a slow or loaded one.
    bool Advance(qreal until)
    {
        QAbstractTextDocumentLayout* layout = FDocument.documentLayout();
        if (FDocument.pageSize() != FPageSize) {
            FPageSize = FDocument.pageSize();
            FPosition = 0;
            FLaidOut = 0;
        }
        const int end = FDocument.characterCount() - 1;
        QElapsedTimer slice;
        slice.start();
        // Asking for a block's place lays the page out up to it.
        for (int chunk = 0; chunk < SliceChunks && FPosition < end && FLaidOut < until && slice.elapsed() < PageStepMs;
             ++chunk) {
            FPosition = std::min(end, FPosition + ChunkCharacters);
            FLaidOut = std::max(FLaidOut, layout->blockBoundingRect(FDocument.findBlock(FPosition)).bottom());
        }
        return FPosition >= end || FLaidOut >= until;
    }

    void Slice()
    {
        if (FHold && FHold()) {
            FHeld = true; // Resume goes on
            return;
        }
        const bool done = Advance(std::numeric_limits<qreal>::infinity());
        if (FWaiting) {
            FWaiting = false;
            FBrowser.viewport()->update();
        }
        if (!done) {
            FTimer.start(0);
            return;
        }
        FDocument.documentLayout()->removeEventFilter(this);
        FRunning = false;
        if (FDone)
            FDone();
    }

    QTextBrowser& FBrowser;
    QTextDocument& FDocument;
    std::function<bool()> FHold;
    std::function<void()> FDone;
    QTimer FTimer{this}; // the next slice
    QSizeF FPageSize;
    int FPosition = 0;
    qreal FLaidOut = 0; // the page is laid out down to here, at least
    bool FRunning = false;
    bool FWaiting = false; // a paint waits for the slices
    bool FHeld = false;    // the slices wait for the hold's end
};

} // namespace

TFrmResult::TFrmResult(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmResult"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelSubtitel = new QWidget(this);
    PanelSubtitel->setObjectName(QStringLiteral("PanelSubtitel"));
    PanelSubtitel->setAutoFillBackground(true);
    auto* titleLayout = new QHBoxLayout(PanelSubtitel);
    titleLayout->setContentsMargins(8, 6, 8, 6);
    lbSubTitle = new QLabel(QStringLiteral("Allgemeine Angaben ...."), PanelSubtitel);
    lbSubTitle->setObjectName(QStringLiteral("lbSubTitle"));
    lbSubTitle->setTextFormat(Qt::PlainText); // it carries names typed by the user
    // A long name goes on over a second line instead of widening the page beyond the window.
    lbSubTitle->setWordWrap(true);
    QFont font = lbSubTitle->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    lbSubTitle->setFont(font);
    titleLayout->addWidget(lbSubTitle);
    layout->addWidget(PanelSubtitel);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    auto page = [this](const char* name, const QString& caption) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(sheet, caption);
        return sheet;
    };
    tabHeizlast = page("tabHeizlast", QStringLiteral("Heizlast"));
    htmlHeizLast = NewBrowser(tabHeizlast, "htmlHeizLast");
    TabRaum = page("TabRaum", QStringLiteral("Heizkörperübersicht"));
    HTMLRaum = NewBrowser(TabRaum, "HTMLRaum");
    tabEinstellVentile = page("tabEinstellVentile", QStringLiteral("Einstellwerte Ventile"));
    htmlVentile = NewBrowser(tabEinstellVentile, "htmlVentile");
    tabSanierung = page("tabSanierung", QStringLiteral("Bewertung der Sanierung"));
    htmlSanierung = NewBrowser(tabSanierung, "htmlSanierung");

    auto* pnlOkCancel = new QWidget(tabSanierung);
    pnlOkCancel->setObjectName(QStringLiteral("pnlOkCancel"));
    auto* buttons = new QHBoxLayout(pnlOkCancel);
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->addStretch(1);
    btnDrucken = new QPushButton(QStringLiteral("Drucken"), pnlOkCancel);
    btnDrucken->setObjectName(QStringLiteral("btnDrucken"));
    btnDrucken->setMinimumWidth(100);
    buttons->addWidget(btnDrucken);
    tabSanierung->layout()->addWidget(pnlOkCancel);
    auto* pnlBottom = new QWidget(tabSanierung);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(4);
    tabSanierung->layout()->addWidget(pnlBottom);
    connect(btnDrucken, &QPushButton::clicked, this, [this] {
        if (FPrint)
            FPrint();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        LoadShownPage();
        CheckSettled(); // a fill that waited for the tab shown before goes on
    });
    FFillTimer = new QTimer(this);
    FFillTimer->setSingleShot(true);
    connect(FFillTimer, &QTimer::timeout, this, &TFrmResult::FillStep);
}

QTextBrowser* TFrmResult::NewBrowser(QWidget* page, const char* name)
{
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto* browser = new QTextBrowser(page);
    browser->setObjectName(QString::fromLatin1(name));
    // The pages never navigate themselves: every link goes through LinkClicked, and the browser's
    // own context menu does not appear.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setContextMenuPolicy(Qt::NoContextMenu);
    browser->setSearchPaths({environment::Path().ResourceDir});
    // The pages' own font: the style sheet leaves it out, so that every cell of a long page does not
    // carry it (see vr.css).
    QFont pageFont = browser->font();
    pageFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("sans-serif")});
    pageFont.setPointSize(10);
    browser->setFont(pageFont);
    // Table cells break between words only: a column is never narrower than its widest word.
    browser->setWordWrapMode(QTextOption::WordWrap);
    connect(browser, &QTextBrowser::anchorClicked, this, &TFrmResult::LinkClicked);
    // A read-only text shows no cursor: the page marks round its edge that it holds the focus.
    environment::MarkFocusRoundArea(browser);
    pageLayout->addWidget(browser, 1);
    return browser;
}

void TFrmResult::Initialize()
{
    const environment::TApplValues& values = environment::ApplValues();
    QPalette framePalette = palette();
    framePalette.setColor(QPalette::Window, environment::ColorFromTColor(values.MainBackgroundColor));
    setPalette(framePalette);
    setAutoFillBackground(true);
    TranslateCaptions();
    QPalette titlePalette = PanelSubtitel->palette();
    titlePalette.setColor(QPalette::Window, environment::ColorFromTColor(environment::BlendColors(
                                                 values.ResultDarkColor, values.MainBackgroundColor, 95)));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    PanelSubtitel->setPalette(titlePalette);
    lbSubTitle->setPalette(titlePalette);
    PageControl1->setCurrentWidget(tabHeizlast);
    SetRenovationTabVisible(values.RenovationMode);
}

void TFrmResult::TranslateCaptions()
{
    lbSubTitle->setText(environment::TextOrFallback(5968, "Allgemeine Angaben ...."));
    lbSubTitle->setToolTip(environment::GetText(5588));
    PageControl1->setTabText(PageControl1->indexOf(tabHeizlast), environment::TextOrFallback(2, "Heizlast"));
    PageControl1->setTabText(PageControl1->indexOf(tabEinstellVentile),
                             environment::TextOrFallback(6083, "Einstellwerte Ventile"));
    PageControl1->setTabText(PageControl1->indexOf(tabSanierung),
                             environment::TextOrFallback(7541, "Bewertung der Sanierung"));
}

void TFrmResult::SetRenovationTabVisible(bool visible)
{
    controls::SetTabShown(*PageControl1, PageControl1->indexOf(tabSanierung), visible);
}

void TFrmResult::LoadHtml(QTextBrowser* browser, const THtmlReport* report)
{
    if (!browser) {
        environment::Log().Write(2, environment::lkError, QStringLiteral("webbrowser = nil"));
        return;
    }
    if (!report) {
        environment::Log().Write(2, environment::lkError, QStringLiteral("htmlCode = nil"));
        return;
    }
    FPendingPages.remove(browser);
    // Emptied, so that the browser never holds the page of an object shown before.
    if (!browser->document()->isEmpty())
        browser->clear();
    if (browser->parentWidget() == PageControl1->currentWidget()) {
        StartRead(browser, report->Text());
        return;
    }
    ++FPageNumbers[browser]; // a page still being read for it is no longer wanted
    FPendingPages.insert(browser, report->Text());
}

// A page being read into a document of its own in a helper thread. The thread touches only that
// document and the page's text, both kept here until it is joined.
struct TFrmResult::TParse {
    QPointer<QTextBrowser> browser;
    QTextBrowser* key = nullptr; // the browser's key in FPageNumbers
    unsigned number = 0;
    QString html;
    std::promise<QTextDocument*> promise;
    std::future<QTextDocument*> parsed;
    std::thread thread;

    ~TParse()
    {
        if (!thread.joinable())
            return; // never started, or its document already taken
        thread.join();
        try {
            delete parsed.get();
        } catch (...) { // a page not taken: its failure does not matter
        }
    }
};

// A building's page being made: a page of many circuits takes several steps of the fill.
struct TFrmResult::TPageMaking {
    TPage Page = TPage::HeatLoad;
    THtmlReport Report;
    std::vector<environment::TGuid> Circuits; // the building's circuits when the page was begun
    size_t NextCircuit = 0;
    bool MessagesOk = false;
};

TFrmResult::~TFrmResult() = default;

void TFrmResult::StartRead(QTextBrowser* browser, const QString& html)
{
    // Parsing and styling make most of a page's load: they run on a document of the browser's
    // settings in a helper thread (a long page in parts, each in a thread of its own) while the
    // window goes on; the browser then shows that document and lays it out in its own steps.
    auto parse = std::make_unique<TParse>();
    parse->browser = browser;
    parse->key = browser;
    parse->number = ++FPageNumbers[browser];
    parse->html = html;
    parse->parsed = parse->promise.get_future();
    const QTextDocument* shown = browser->document();
    TParse* const read = parse.get();
    try {
        read->thread = environment::StartHelperThread(
            [read, frame = this, here = QThread::currentThread(),
             settings = TPageSettings::Of(*shown)] {
                try {
                    std::unique_ptr<QTextDocument> document = ReadPage(read->html, settings, PagePartsForThisMachine());
                    // No width until the browser gives it its own: the document's layout, made
                    // when the browser takes it, then lays nothing out at a width not shown.
                    document->setPageSize(QSizeF(0, 0));
                    document->moveToThread(here);
                    read->promise.set_value(document.release());
                } catch (...) {
                    read->promise.set_exception(std::current_exception());
                }
                // The frame joins this thread before it goes, so it is there to receive the call.
                QMetaObject::invokeMethod(frame, [frame, read] { frame->ReadDone(read); }, Qt::QueuedConnection);
            });
    } catch (const std::exception& e) {
        environment::Log().Write(1, environment::lkInfo, QString::fromLocal8Bit(e.what()));
        return;
    }
    FReads.push_back(std::move(parse));
}

void TFrmResult::ReadDone(const TParse* done)
{
    const auto it = std::find_if(FReads.begin(), FReads.end(), [done](const auto& p) { return p.get() == done; });
    if (it == FReads.end())
        return;
    std::unique_ptr<TParse> parse = std::move(*it);
    FReads.erase(it);
    parse->thread.join();
    try {
        std::unique_ptr<QTextDocument> document(parse->parsed.get());
        QTextBrowser* browser = parse->browser;
        // Meanwhile the browser may have gone, or been given a newer page.
        if (browser && FPageNumbers.value(browser) == parse->number) {
            // The browser deletes its own first document itself; a document given to it stays its giver's.
            QTextDocument* previous = browser->document();
            std::unique_ptr<QTextDocument> ours(previous->parent() == browser ? previous : nullptr);
            document->setParent(browser);
            QTextDocument* shown = document.release();
            // The scroll bar stays while the page is laid out: its coming (the page was emptied
            // before) would narrow the page and have it laid out again. Once the page is laid
            // out it shows as needed (a short page is then laid out again, at its small cost).
            browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            browser->setDocument(shown);
            new TSlicedLayout(*browser, *shown, [this] { return Held(); }, [this, browser] {
                browser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                CheckSettled();
            });
        }
    } catch (const std::exception& e) {
        environment::Log().Write(1, environment::lkInfo,
                                 QString::fromLocal8Bit(e.what()) + QStringLiteral("  ") +
                                     QString::fromLatin1(typeid(e).name()));
    }
    CheckSettled();
}

void TFrmResult::LoadShownPage()
{
    QWidget* shown = PageControl1->currentWidget();
    for (auto it = FPendingPages.begin(); it != FPendingPages.end(); ++it)
        if (it.key()->parentWidget() == shown) {
            const QString html = std::move(it.value());
            QTextBrowser* browser = it.key();
            FPendingPages.erase(it);
            StartRead(browser, html);
            return;
        }
}

namespace {

bool LayingOut(const QTextBrowser& browser)
{
    // The slices are no QObject class of their own: found among the document's children by type.
    for (const QObject* child : browser.document()->children())
        if (const auto* slices = dynamic_cast<const TSlicedLayout*>(child); slices && slices->Running())
            return true;
    return false;
}

} // namespace

bool TFrmResult::IsSettled() const
{
    if (FFillingPages || !FReads.empty())
        return false;
    for (const QTextBrowser* browser : Browsers())
        if (LayingOut(*browser))
            return false;
    return true;
}

bool TFrmResult::ShownPageBusy() const
{
    const QWidget* shown = PageControl1->currentWidget();
    for (const auto& read : FReads)
        if (read->key->parentWidget() == shown && FPageNumbers.value(read->key) == read->number)
            return true; // a page still wanted (one of an object shown before is not waited for)
    for (const QTextBrowser* browser : Browsers())
        if (browser->parentWidget() == shown && LayingOut(*browser))
            return true;
    return false;
}

bool TFrmResult::IsShownPageReady() const
{
    const QWidget* shown = PageControl1->currentWidget();
    for (TPage page : FFillPages)
        if (BrowserOf(page)->parentWidget() == shown)
            return false;
    return !ShownPageBusy();
}

void TFrmResult::HoldReleased()
{
    if (Held())
        return;
    if (FFillingPages && !FInFillStep)
        FFillTimer->start(0);
    for (QTextBrowser* browser : Browsers())
        for (QObject* child : browser->document()->children())
            if (auto* slices = dynamic_cast<TSlicedLayout*>(child))
                slices->Resume();
}

void TFrmResult::CheckSettled()
{
    if (FFillingPages && !FInFillStep && !ShownPageBusy() && !Held())
        FFillTimer->start(0); // the fill waited for the shown page
    if (!FShownPageTold && IsShownPageReady()) {
        FShownPageTold = true;
        emit ShownPageReady();
    }
    if (IsSettled())
        emit Settled();
}

void TFrmResult::LinkClicked(const QUrl& url)
{
    // QUrl would re-encode the braces of the GUID; the link is read as it was written.
    const QString text = url.scheme() + QLatin1Char(':') + url.path(QUrl::FullyDecoded);
    if (FNavigation)
        HandleResultLink(text, CurrentProject(), *FNavigation);
    else
        environment::Log().Write(0, environment::lkInfo, QStringLiteral("bevore navigate url=") + text);
}

void TFrmResult::ShowCircuitResult(TModelVirCircuit* circuit)
{
    if (!circuit) {
        ShowNothing();
        return;
    }
    std::vector<TPage> pages = PagesOf(*circuit, circuit->Building && circuit->Building->Sanierungsalternative);
    FShownGuid = circuit->GetGuid().ToString();
    FShownShape = ShapeOf(*circuit);
    const TModelVirBuilding* current = FCurrentBuilding ? FCurrentBuilding() : circuit->Building;
    SetRenovationTabVisible(current && current->Sanierungsalternative);
    const bool simple = circuit->Project && circuit->Project->SimpleEntry;
    show();
    lbSubTitle->setText(environment::TextOrFallback(5804, "Ergebnisse für Heizkreis") + QStringLiteral(" \"") +
                        circuit->Name + QLatin1Char('"'));
    if (simple)
        PageControl1->setCurrentWidget(tabEinstellVentile);
    circuit->CalcSpecificHeatLoad();
    StartFill(circuit, false, std::move(pages));
}

void TFrmResult::ShowBuildingResult(TModelVirBuilding* building)
{
    if (!building) {
        ShowNothing();
        return;
    }
    std::vector<TPage> pages = PagesOf(*building, building->Sanierungsalternative);
    FShownGuid = building->GetGuid().ToString();
    FShownShape = ShapeOf(*building);
    const TModelVirBuilding* current = FCurrentBuilding ? FCurrentBuilding() : building;
    SetRenovationTabVisible(current && current->Sanierungsalternative);
    const bool simple = building->Project && building->Project->SimpleEntry;
    FTables.SeveralCircuits = false;
    show();
    lbSubTitle->setText(environment::TextOrFallback(5808, "Ergebnisse für Gebäude") + QStringLiteral(" \"") +
                        building->Name + QLatin1Char('"'));
    if (simple)
        PageControl1->setCurrentWidget(tabEinstellVentile);
    building->CalcTotals();
    StartFill(building, true, std::move(pages));
}

void TFrmResult::ShowNothing()
{
    // No page of what was shown stays, the overview's neither: its project may be let go.
    DropPages({TPage::Overview, TPage::HeatLoad, TPage::Valves, TPage::Renovation});
    FShownProjectSerial = 0;
    FShownGuid.clear();
    FShownShape.clear();
    FOverviewShape.clear();
    hide();
    CheckSettled();
}

QString TFrmResult::ShapeOf(const TModelVirCore& object)
{
    const auto* building = dynamic_cast<const TModelVirBuilding*>(&object);
    if (const auto* circuit = dynamic_cast<const TModelVirCircuit*>(&object))
        building = circuit->Building;
    if (!building)
        return object.GetGuid().ToString();
    QString shape = building->GetGuid().ToString();
    // Each circuit's outcome serial: a page made before a later run (a printout's, another
    // command's) is older than the file and never stays.
    for (TModelVirCore* c : building->Circuits()) {
        shape += QStringLiteral("|K") + c->GetGuid().ToString() + QLatin1Char('#') +
                 QString::number(static_cast<TModelVirCircuit*>(c)->OutcomeSerial());
        for (TModelVirCore* r : static_cast<TModelVirCircuit*>(c)->Rooms()) {
            shape += QStringLiteral("|R") + r->GetGuid().ToString();
            for (TModelVirCore* radiator : static_cast<TModelVirRoom*>(r)->Radiators())
                shape += QStringLiteral("|H") + radiator->GetGuid().ToString();
        }
    }
    return shape;
}

bool TFrmResult::ShowsCurrent(const TModelVirCore& object) const
{
    return object.GetGuid().ToString() == FShownGuid && ShapeOf(object) == FShownShape;
}

std::vector<TFrmResult::TPage> TFrmResult::PagesOf(const TModelVirCore& object, bool variant)
{
    // Of an ordinary building the overview keeps what it showed before, but only of the same
    // project and while the building it was made of has the circuits, rooms and radiators it had:
    // else it goes, and the page stays empty.
    std::vector<TPage> pages{TPage::HeatLoad, TPage::Valves, TPage::Renovation};
    const quint64 serial = object.Project ? object.Project->Serial() : 0;
    bool overviewOutdated = false;
    if (!variant && serial == FShownProjectSerial && !FOverviewShape.isEmpty()) {
        const TModelVirBuilding* made = object.Project ? object.Project->FindBuilding(FOverviewBuilding) : nullptr;
        overviewOutdated = !made || ShapeOf(*made) != FOverviewShape;
    }
    if (variant || serial != FShownProjectSerial || overviewOutdated)
        pages.insert(pages.begin(), TPage::Overview);
    DropPages(pages);
    FShownProjectSerial = serial;
    const auto* building = dynamic_cast<const TModelVirBuilding*>(&object);
    if (const auto* circuit = dynamic_cast<const TModelVirCircuit*>(&object))
        building = circuit->Building;
    if (variant && building) {
        FOverviewBuilding = building->GetGuid();
        FOverviewShape = ShapeOf(*building);
    } else if (pages.front() == TPage::Overview) {
        FOverviewShape.clear(); // dropped, and not made again
    }
    if (!variant && !pages.empty() && pages.front() == TPage::Overview)
        pages.erase(pages.begin());
    return pages;
}

QTextBrowser* TFrmResult::BrowserOf(TPage page) const
{
    switch (page) {
    case TPage::Overview: return HTMLRaum;
    case TPage::HeatLoad: return htmlHeizLast;
    case TPage::Valves: return htmlVentile;
    case TPage::Renovation: return htmlSanierung;
    }
    return nullptr;
}

void TFrmResult::DropPages(const std::vector<TPage>& pages)
{
    // A fill still running was for an object shown before: its pages are no longer wanted, also
    // where a step of it still runs (a message box of it let this show run inside it).
    ++FFillGeneration;
    FFillPages.clear();
    FMaking.reset();
    FFillTimer->stop();
    FFillingPages = false;
    FShownPageTold = true;
    // The browsers of the pages to come drop what they show: no page of an object shown before
    // stays, and none is read or laid out further.
    for (TPage page : pages) {
        QTextBrowser* browser = BrowserOf(page);
        FPendingPages.remove(browser);
        ++FPageNumbers[browser];
        if (!browser->document()->isEmpty())
            browser->clear();
    }
}

void TFrmResult::StartFill(TModelVirCore* object, bool building, std::vector<TPage> pages)
{
    FFillProjectSerial = object->Project ? object->Project->Serial() : 0;
    FFillGuid = object->GetGuid();
    FFillBuilding = building;
    FOriginalsCalculated = 0;
    FOriginalsRecalculated = false;
    // The shown tab's page first: it is read beside the making of the others.
    QWidget* shown = PageControl1->currentWidget();
    std::stable_partition(pages.begin(), pages.end(), [this, shown](TPage page) { return BrowserOf(page)->parentWidget() == shown; });
    FFillPages = std::move(pages);
    FFillingPages = !FFillPages.empty();
    FShownPageTold = false;
    FFillTimer->start(0);
}

void TFrmResult::FillStep()
{
    if (FInFillStep || FFillPages.empty())
        return;
    // Held, the fill goes on when the hold ends (HoldReleased); the other tabs' pages wait until the
    // shown one is read and laid out or another tab is shown (CheckSettled).
    if (Held() || ShownPageBusy())
        return;
    const QScopedValueRollback<bool> inStep(FInFillStep, true);
    // Between two pages the window took its events: the object may have gone with an edit or the
    // project. Each page reads it afresh.
    TModelVirProject* project = CurrentProject();
    TModelVirCore* object = nullptr;
    if (project && project->Serial() == FFillProjectSerial)
        object = FFillBuilding ? static_cast<TModelVirCore*>(project->FindBuilding(FFillGuid))
                               : static_cast<TModelVirCore*>(project->FindCircuit(FFillGuid));
    if (!object) {
        FFillPages.clear();
        FMaking.reset();
    } else {
        const TPage page = FFillPages.front();
        FFillPages.erase(FFillPages.begin());
        // A message box of the step runs the window's events: a newer show may start its own fill
        // meanwhile, which this step's page then must not enter.
        const unsigned generation = FFillGeneration;
        const auto again = [this, generation, page] {
            if (generation == FFillGeneration)
                FFillPages.insert(FFillPages.begin(), page);
        };
        try {
            if (FFillBuilding && page == TPage::Renovation &&
                CalculateNextOriginal(*static_cast<TModelVirBuilding*>(object)))
                again(); // the page after the original's next circuit
            else if (FFillBuilding && !FillBuildingPage(page, *static_cast<TModelVirBuilding*>(object)))
                again(); // its next circuits in the next step
            else if (!FFillBuilding)
                FillCircuitPage(page, *static_cast<TModelVirCircuit*>(object));
        } catch (const std::exception& e) {
            if (generation == FFillGeneration)
                FMaking.reset();
            environment::Log().Write(1, environment::lkInfo,
                                     QString::fromLocal8Bit(e.what()) + QStringLiteral("  ") +
                                         QString::fromLatin1(typeid(e).name()));
        }
    }
    if (!FFillPages.empty())
        FFillTimer->start(0);
    else
        FFillingPages = false;
    CheckSettled();
}

void TFrmResult::FillCircuitPage(TPage page, TModelVirCircuit& circuit)
{
    const bool simple = circuit.Project && circuit.Project->SimpleEntry;
    // Of the circuits the building has as the page is made: a sibling deleted meanwhile is gone.
    FTables.SeveralCircuits = circuit.Building && circuit.Building->Circuits().Count() > 1;
    THtmlReport report;
    report.BeginPage(TResultTables::StyleSheetPath());
    switch (page) {
    case TPage::Overview:
        // Its messages as on every other page of the circuit: a failed circuit's table never
        // stands there without the word why.
        FTables.addMeldungen(report, &circuit);
        FTables.AddHeizkoerperUebersicht(report, circuit);
        break;
    case TPage::HeatLoad:
        FTables.addMeldungen(report, &circuit);
        if (!simple)
            FTables.addRaumTransmission(report, &circuit);
        break;
    case TPage::Valves: {
        const bool ok = FTables.addMeldungen(report, &circuit);
        FTables.addVentilEinstellungen(report, &circuit, !ok);
        break;
    }
    case TPage::Renovation:
        FTables.addMeldungen(report, &circuit);
        FTables.addSanierungCircuit(report, &circuit);
        break;
    }
    report.EndPage();
    LoadHtml(BrowserOf(page), &report);
}

bool TFrmResult::CalculateNextOriginal(TModelVirBuilding& building)
{
    // The comparison's original circuits that need a calculation are calculated as many per step
    // as fit in about FOriginalStepMs (at least one), their rows stored in one commit, so that the
    // window goes on between them; once all are, the original is marked as calculated and the page
    // finds their results as they stand.
    TModelVirBuilding* original = building.GetOriginalBuilding();
    if (!original)
        return false;
    const int count = std::min(building.Circuits().Count(), original->Circuits().Count());
    QElapsedTimer clock;
    clock.start();
    int taken = 0;
    const int calculated = TResultTables::RecalculateOriginals([&]() -> TModelVirCircuit* {
        if (taken > 0 && clock.elapsed() >= FOriginalStepMs)
            return nullptr;
        while (FOriginalsCalculated < count) {
            auto* circuit = original->Circuits().Item<TModelVirCircuit>(FOriginalsCalculated++);
            if (TResultTables::OriginalNeedsCalculation(*circuit)) {
                ++taken;
                return circuit;
            }
        }
        return nullptr;
    });
    if (calculated > 0) {
        FOriginalsRecalculated = true;
        return true;
    }
    if (FOriginalsRecalculated)
        original->MarkCalculated();
    FOriginalsRecalculated = false;
    return false;
}

bool TFrmResult::FillBuildingPage(TPage page, TModelVirBuilding& building)
{
    const bool simple = building.Project && building.Project->SimpleEntry;
    const bool variant = building.Sanierungsalternative;
    if (!FMaking || FMaking->Page != page) {
        FMaking = std::make_unique<TPageMaking>();
        FMaking->Page = page;
        for (TModelVirCore* c : building.Circuits())
            FMaking->Circuits.push_back(c->GetGuid());
        THtmlReport& report = FMaking->Report;
        report.BeginPage(TResultTables::StyleSheetPath());
        switch (page) {
        case TPage::Overview:
        case TPage::HeatLoad:
            FTables.addBuildMeldungen(report, &building);
            break;
        case TPage::Valves:
            FMaking->MessagesOk = FTables.addBuildMeldungen(report, &building);
            if (building.Circuits().Count() > 1 && FMaking->MessagesOk)
                FTables.addBuildSum(report, &building);
            break;
        case TPage::Renovation:
            FTables.addBuildMeldungen(report, &building);
            FTables.addSanierungBuild(report, building);
            break;
        }
    }
    // The circuits' sections, in circuit order, as many as fit in a step of about 40 ms: the valve
    // page of 5,000 rooms in one step stopped the window for half a second and more. Each circuit is
    // found again by its GUID (one gone meanwhile is left out).
    const bool perCircuit = page == TPage::Overview || (page == TPage::HeatLoad && !simple && variant) ||
                            (page == TPage::Valves && variant);
    THtmlReport& report = FMaking->Report;
    QElapsedTimer step;
    step.start();
    while (perCircuit && FMaking->NextCircuit < FMaking->Circuits.size()) {
        if (FMaking->NextCircuit > 0 && step.elapsed() >= PageStepMs)
            return false;
        auto* circuit = building.Project ? building.Project->FindCircuit(FMaking->Circuits[FMaking->NextCircuit]) : nullptr;
        ++FMaking->NextCircuit;
        if (!circuit)
            continue;
        switch (page) {
        case TPage::Overview:
            // One page holds every circuit's overview, each under its circuit's name. Loaded once
            // when complete: the browser lays out every node it is given anew.
            FTables.AddHeizkoerperUebersicht(report, *circuit, true);
            break;
        case TPage::HeatLoad:
            report.AddContext(environment::TextOrFallback(5660, "Heizkreis") + QStringLiteral(": ") +
                              HtmlEscape(circuit->Name));
            FTables.addRaumTransmission(report, circuit);
            break;
        case TPage::Valves:
            FTables.addVentilEinstellungen(report, circuit, !FMaking->MessagesOk);
            break;
        case TPage::Renovation:
            break;
        }
    }
    const std::unique_ptr<TPageMaking> made = std::move(FMaking);
    made->Report.EndPage();
    LoadHtml(BrowserOf(page), &made->Report);
    return true;
}

// --- the page in the main window ----------------------------------------------------------------------------------

class TResultPage::TNavigation : public IResultNavigation {
public:
    explicit TNavigation(mainwindow::TVireltoMainForm& form) : FForm(form) {}

    void SelectObject(TModelVirCore* object) override
    {
        if (FForm.TreeFrame())
            FForm.TreeFrame()->SelectObject(object);
    }

    mainwindow::TTabSheet* Tab(TResultTab tab) const
    {
        switch (tab) {
        case TResultTab::Project: return FForm.tabAntragsteller;
        case TResultTab::Building: return FForm.tabGebDaten;
        case TResultTab::Circuit: return FForm.tabHeizKreis;
        case TResultTab::Room: return FForm.tabRaum;
        case TResultTab::Radiators: return FForm.tabHeizkoerper;
        case TResultTab::CircuitTable: return FForm.tabTable;
        case TResultTab::Renovation: return FForm.TabSan;
        }
        return nullptr;
    }

    void ActivateTab(TResultTab tab) override
    {
        if (mainwindow::TTabSheet* sheet = Tab(tab))
            FForm.SetActiveTab(sheet);
        // A link that names an object leaves no value under the user's next key; one that names a
        // field goes on to its sub-page, which focuses that field.
        FForm.FocusActivePageObject();
    }

    bool TabVisible(TResultTab tab) const override
    {
        const mainwindow::TTabSheet* sheet = Tab(tab);
        return sheet && sheet->TabVisible();
    }

    void SelectSubPage(TResultTab tab, const QString& pageName) override
    {
        const mainwindow::TPageSlot slot =
            tab == TResultTab::Building ? mainwindow::TPageSlot::Building : mainwindow::TPageSlot::Circuit;
        mainwindow::IMainPage* page = FForm.Page(slot);
        QTabWidget* pages = page ? page->SubPageControl() : nullptr;
        if (!pages)
            return;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->objectName() == pageName)
                pages->setCurrentIndex(i); // the page's own change handler follows
        FForm.FocusActivePage();
    }

    void ShowCircuitTable(TModelVirCircuit* circuit, TModelVirCore* focus) override
    {
        // The circuit's table node shows the circuit table; its row focus is the table's own.
        mainwindow::TTFraTreeView1* tree = FForm.TreeFrame();
        mainwindow::TTreeNode* node = tree && circuit ? tree->FindNode(circuit) : nullptr;
        if (!node)
            return;
        for (int i = 0; i < node->childCount(); ++i)
            if (mainwindow::TreeNodeObject(node->child(i)).As<mainwindow::TTreeItemRadiatorTable>()) {
                tree->SelectNode(node->child(i));
                return;
            }
        FForm.ShowInPage(mainwindow::TPageSlot::CircuitTable, mainwindow::TNodeObject{circuit, nullptr}, focus);
    }

    void FocusCircuitTableRow(TModelVirCircuit* circuit, TModelVirCore* focus) override
    {
        // The table page takes a room or a radiator beside its circuit as the row to focus.
        if (circuit && focus)
            FForm.ShowInPage(mainwindow::TPageSlot::CircuitTable, mainwindow::TNodeObject{circuit, nullptr}, focus);
    }

    void EditRenovationPresets(TModelVirCore* presets) override
    {
        // The renovation page starts its assistant on the presets for the tree's building.
        FForm.ShowInPage(mainwindow::TPageSlot::Renovation, mainwindow::TNodeObject{presets, nullptr});
    }

    void OpenHelp(const QString&) override { FForm.mbHilfeClick(); }

private:
    mainwindow::TVireltoMainForm& FForm;
};

TResultPage::TResultPage(mainwindow::TVireltoMainForm& form)
    : FForm(form), FFrame(new TFrmResult), FNavigation(std::make_unique<TNavigation>(form))
{
    FFrame->SetNavigation(FNavigation.get());
    FFrame->SetCurrentBuilding([] { return mainwindow::CurrentBuilding(); });
    // While a command runs (a calculation, an open) its result replaces the pages: they wait.
    FFrame->SetHoldWhile([&form] { return form.IsBusy(); });
    QObject::connect(&form, &mainwindow::TVireltoMainForm::BusyEnded, FFrame.data(), &TFrmResult::HoldReleased);
    FFrame->SetPrintHandler([&form] {
        if (QAction* print = form.Command(QStringLiteral("FileDruckSanierung")))
            print->trigger();
    });
    FFrame->Initialize();
}

TResultPage::~TResultPage()
{
    if (FFrame)
        FFrame->SetNavigation(nullptr);
}

QWidget* TResultPage::Widget()
{
    return FFrame.data();
}

void TResultPage::ShowObject(const mainwindow::TNodeObject& object, TModelVirCore*)
{
    if (!FFrame)
        return;
    if (auto* circuit = object.As<TModelVirCircuit>())
        FFrame->ShowCircuitResult(circuit);
    else if (auto* building = object.As<TModelVirBuilding>())
        FFrame->ShowBuildingResult(building);
    else
        FFrame->ShowCircuitResult(nullptr); // empties and hides the pages
}

QList<QWidget*> TResultPage::BottomRowButtons()
{
    return FFrame ? QList<QWidget*>{FFrame->btnDrucken} : QList<QWidget*>();
}

void TResultPage::TabActivated()
{
    mainwindow::TTFraTreeView1* tree = FForm.TreeFrame();
    mainwindow::TTreeNode* selected = tree ? tree->Selected() : nullptr;
    const mainwindow::TNodeObject object = selected ? selected->Object() : mainwindow::TNodeObject{};
    TModelVirCore* parent = selected ? mainwindow::TreeNodeObject(selected->parent()).Model : nullptr;
    bool calculationAsked = false;
    auto trigger = [this, &calculationAsked](const char* name) {
        return [this, name, &calculationAsked] {
            // A command that is off calculates nothing: the pages are looked at below as if not asked.
            if (QAction* action = FForm.Command(QString::fromLatin1(name)); action && action->isEnabled()) {
                calculationAsked = true;
                action->trigger();
            }
        };
    };
    mainwindow::RunResultTabRule(object, parent, trigger("acCalcCircuit"), trigger("acCalcAll"));
    // Left uncalculated, the pages keep what they show, unless that is another object's result (a
    // calculation of another building came in between). Pages of the selection made before a circuit,
    // room or radiator of its building was added or deleted never stay, also where a calculation was
    // asked but showed nothing new: they are made again from the stored results of the building as
    // it stands. (A calculation that showed another object, the building of a failed check, stays.)
    if (!FFrame)
        return;
    TModelVirCore* selection = mainwindow::ResultObjectOfSelection(object, parent);
    if (!selection || FFrame->ShowsCurrent(*selection))
        return;
    if (!calculationAsked || selection->GetGuid().ToString() == FFrame->ShownGuid())
        ShowObject(mainwindow::TNodeObject{selection, nullptr}, nullptr);
}

void RegisterResultPage()
{
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Results, [](mainwindow::TVireltoMainForm& form) {
        return std::make_unique<TResultPage>(form);
    });
}

} // namespace results

#include "moc_vResult.cpp"
