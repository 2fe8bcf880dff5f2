#include "RegisterPrintouts.h"

#include "BoilerSheet.h"
#include "CalcCommands.h"
#include "CalcMessages.h"
#include "CalcRefusal.h"
#include "Main.h"
#include "PrintEngine.h"
#include "PrintFunc.h"
#include "fraTreeView.h"
#include "QNSettings.h"
#include "MainPages.h"
#include "PageControl.h"

#include "ApplData.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modPlant.h"
#include "modVirRoom.h"
#include "ProgrammMeldungen.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include <algorithm>

namespace app {

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using mainwindow::TVireltoMainForm;

namespace {

const char* const OnlyVariantText = "Sie können nur die Variante drucken! Bitte markieren Sie zuerst diese!";

TPrintCalls& Calls()
{
    static TPrintCalls calls;
    return calls;
}

void Print(const QString& caption, int kind, TModelVirBuilding* building)
{
    if (Calls().Project)
        Calls().Project(caption, kind, building);
    else
        printouts::PrintProject(caption, kind, building);
}

void PrintSheet(TModelVirCircuit* circuit)
{
    if (Calls().BoilerSheet)
        Calls().BoilerSheet(circuit);
    else
        printouts::PrintBoilerSheet(circuit);
}

bool Open(const QString& path)
{
    if (Calls().OpenDocument)
        return Calls().OpenDocument(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

constexpr int txtNotPrintedCalc = 9781;
constexpr int txtSeeResultPage = 9782;
constexpr int txtPlantSheetNeedsCircuit = 9783;
constexpr int txtNoOriginal = 9784;

// Nothing is printed because the building's calculation reached no complete result: the user hears
// why, with the calculation's first errors (the result page, brought to the front by the
// calculation where it has results, lists them all).
void TellNotPrinted(const TModelVirBuilding& building)
{
    const QString head = environment::TextOrFallback(txtNotPrintedCalc, "Es wird nichts gedruckt: Die Berechnung des Gebäudes "
                                                                        "%s kam zu keinem vollständigen Ergebnis.")
                             .replace(QStringLiteral("%s"), calc::QuotedName(building.Name));
    environment::ShowWarningText(printouts::RefusalText(
        head, printouts::CalcReasons(building),
        environment::TextOrFallback(txtSeeResultPage, "Die Meldungen der Berechnung stehen auf der Ergebnisseite.")));
}

// The printout's run replaced the results a result page may show: the page of the selection is
// made again from them, now when it is in front, else on the next visit of the result tab. It is
// not calculated again: a circuit calculated on its own may come to other numbers than the run of
// its whole building (the common flow temperature), and the page would disagree with the printout.
void ShowNewResults(TVireltoMainForm& form, TModelVirBuilding* building)
{
    mainwindow::TTreeNode* selected = form.TreeFrame() ? form.TreeFrame()->Selected() : nullptr;
    calc::TModelVirCore* shown =
        selected ? mainwindow::ResultObjectOfSelection(selected->Object(), mainwindow::TreeNodeObject(selected->parent()).Model)
                 : nullptr;
    auto* circuit = dynamic_cast<TModelVirCircuit*>(shown);
    if (circuit && circuit->Building == building)
        mainwindow::QNWriteString(QStringLiteral("Calc"), QStringLiteral("Lastcircuit"), circuit->GetGuid().ToString());
    else if (shown != building)
        mainwindow::ResetLastCalculated();
    if (form.MainPageControl()->ActivePage() != form.tabResults)
        return;
    if (mainwindow::IMainPage* page = form.Page(mainwindow::TPageSlot::Results))
        page->TabActivated();
    else
        form.ResultTabActivated();
}

// Calculates every circuit of the building that is printed (never another one) and prints it when
// the calculation succeeded; else tells the user why nothing is printed.
void CalcAndPrint(TVireltoMainForm& form, TModelVirBuilding* building, const std::function<void()>& print)
{
    form.ShowResults = false;
    form.CalcError = false;
    try {
        // A large building is calculated from the event loop: the printout follows when it is done.
        form.CalcAllCircuitsOf(building, [&form, building, print] {
            form.ShowResults = true;
            if (form.CalcError) {
                TellNotPrinted(*building);
                return;
            }
            print();
            ShowNewResults(form, building);
        });
    } catch (...) {
        form.ShowResults = true;
        throw;
    }
}

// The reports print a renovation variant: the selected one, or the one an ordinary building names.
void PrintVariantReport(TVireltoMainForm& form, int kind)
{
    if (!calc::CurrentProject())
        return;
    TModelVirBuilding* current = mainwindow::CurrentBuilding();
    TModelVirBuilding* building = nullptr;
    if (current)
        building = current->Sanierungsalternative ? current : current->GetOriginalBuilding();
    if (!building) {
        environment::ShowProgramInfoBox(QString::fromUtf8(OnlyVariantText), environment::TTextAlignment::Center);
        return;
    }
    CalcAndPrint(form, building, [&form, kind, building] { Print(form.windowTitle(), kind, building); });
}

void PrintCurrentBuilding(TVireltoMainForm& form, int kind)
{
    if (!calc::CurrentProject())
        return;
    TModelVirBuilding* building = mainwindow::CurrentBuilding();
    if (!building)
        return;
    CalcAndPrint(form, building, [&form, kind, building] { Print(form.windowTitle(), kind, building); });
}

void PrintRenovation(TVireltoMainForm& form)
{
    if (!calc::CurrentProject())
        return;
    TModelVirBuilding* building = mainwindow::CurrentBuilding();
    // The comparison needs the building it compares with: without one nothing would be drawn.
    if (!building || !building->GetOriginalBuilding()) {
        environment::ShowProgramInfoBox(environment::TextOrFallback(
            txtNoOriginal, "Der Sanierungsvergleich wird nicht gedruckt: Das gewählte Gebäude ist keine Sanierungsvariante "
                           "eines anderen Gebäudes."));
        return;
    }
    // A variant whose calculation fails is refused as every other report refuses it.
    CalcAndPrint(form, building, [&form, building] { Print(form.windowTitle(), printouts::pkRenovation, building); });
}

void PrintPlantSheet(TVireltoMainForm& form)
{
    calc::TModelVirProject* project = calc::CurrentProject();
    if (!project)
        return;
    TModelVirCircuit* circuit = form.SelectedCircuit();
    if (!circuit) {
        auto* first = static_cast<TModelVirBuilding*>(project->Buildings.First());
        if (!first || first->Circuits().Count() == 0) {
            environment::ShowProgramInfoBox(environment::TextOrFallback(
                txtPlantSheetNeedsCircuit, "Das Anlagenblatt wird nicht gedruckt: Das Projekt hat noch keinen Heizkreis."));
            return;
        }
        circuit = static_cast<TModelVirCircuit*>(first->Circuits().First());
    }
    CalcAndPrint(form, circuit->Building, [circuit] { PrintSheet(circuit); });
}

void OpenRecordingForm(int tag)
{
    const QString path = RecordingFormFile(tag);
    if (path.isEmpty())
        return;
    environment::Log().Write(3, environment::lkInfo, QStringLiteral("Open ") + path);
    if (Open(path))
        return;
    environment::TMessageRequest request;
    request.Msg = environment::GetText(5868) + QLatin1Char('\n') + environment::GetText(5900) + QLatin1Char('\n')
                  + environment::GetText(5901) + QLatin1Char('\n') + environment::GetText(5902);
    request.Caption = QStringLiteral("Fehler");
    request.Kind = environment::TMessageKind::Ok;
    environment::MessageDialogs().Show(request);
    environment::Log().Write(2, environment::lkError,
                             QStringLiteral("Öffnen von \"") + path
                                 + QStringLiteral("\" Fehlgeschlagen. Adobe Acrobat Reader nicht installiert!"));
}

// A PDF of the printout proposes the project's name with the report's, the item the user chose, so
// that the PDF of another report never takes the name of the one before.
// A command whose caption says what to do ("Sanierung drucken") or names another report gives the
// name of what it prints instead.
void NameReport(TVireltoMainForm& form, const QString& command)
{
    static const std::pair<const char*, int> ReportTexts[] = {{"FileDruckSanierung", 9961}, {"FileDruck5", 9962}};
    const calc::TModelVirProject* project = calc::CurrentProject();
    const QAction* action = form.Command(command);
    QString name = action ? QString(action->text()).remove(QLatin1Char('&')) : QString();
    for (const auto& [known, text] : ReportTexts)
        if (command == QLatin1String(known))
            name = environment::GetText(text);
    print::EngineSettings().DocumentName = project ? project->Name : QString();
    print::EngineSettings().ReportName = name;
}

// The heat-load report and the funding documentation need the full entry, not the simple one.
void PrintMenuOpening(TVireltoMainForm& form)
{
    const calc::TModelVirProject* project = calc::CurrentProject();
    const bool full = !project || !project->SimpleEntry;
    for (const char* name : {"FileDruck1", "FileDruck4", "mbKfWPrint"})
        if (QAction* action = form.Command(QString::fromLatin1(name)))
            action->setEnabled(full && !form.IsBusy());
}

} // namespace

TPrintCalls SetPrintCalls(TPrintCalls calls)
{
    return std::exchange(Calls(), std::move(calls));
}

QString RecordingFormFile(int tag)
{
    if (tag < 1 || tag > 3)
        return QString();
    return environment::Path().ResourceDir + QStringLiteral("Formulare/Form") + QString::number(tag)
           + QLatin1Char('_') + environment::CurrentLanguage() + QStringLiteral(".pdf");
}

void RegisterPrintouts(TVireltoMainForm& form)
{
    TVireltoMainForm* window = &form;
    const auto report = [window](const char* name, std::function<void()> print) {
        const QString command = QString::fromLatin1(name);
        window->SetCommandHandler(command, [window, command, print = std::move(print)] {
            NameReport(*window, command);
            print();
        });
    };
    report("FileDruck1", [window] { PrintVariantReport(*window, printouts::pkHeatLoad); });
    report("FileDruck2", [window] { PrintVariantReport(*window, printouts::pkHydraulics); });
    report("FileDruck3", [window] { PrintVariantReport(*window, printouts::pkBuildingResults); });
    report("mbRaum", [window] { PrintVariantReport(*window, printouts::pkRadiatorOverview); });
    report("FileDruck4", [window] { PrintCurrentBuilding(*window, printouts::pkFunding); });
    report("mbKfWPrint", [window] { PrintCurrentBuilding(*window, printouts::pkFunding); });
    // The balancing confirmation prints its form, not the radiator overview.
    report("FileDruck5", [window] { PrintCurrentBuilding(*window, printouts::pkConfirmation); });
    report("FileDruckSanierung", [window] { PrintRenovation(*window); });
    report("FileKesselDruck", [window] { PrintPlantSheet(*window); });
    const char* const forms[] = {"MIFormBuilding", "MIFormCircuit", "MIFormRoom"};
    for (int tag = 1; tag <= 3; ++tag)
        form.SetCommandHandler(QString::fromLatin1(forms[tag - 1]), [tag] { OpenRecordingForm(tag); });
    if (QMenu* print = form.Menu(QStringLiteral("FileDruck")))
        QObject::connect(print, &QMenu::aboutToShow, window, [window] { PrintMenuOpening(*window); });
}

} // namespace app
