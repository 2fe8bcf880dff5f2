// Command walk on renovation variants of the example house whose calculation fails: a plant too cold
// for the radiators, pumps too weak for a long strand, a radiator without a size (and two that may
// fail: a circuit without radiators, a special fitting of kv 0,8), and a variant the assistant made
// afresh with a heat pump too cold for its target and exchange convectors everywhere. After "Alle
// Heizkreise berechnen", after the project was closed and opened again, and after a printout that
// calculated, every node is visited (icons, element pages), each circuit's and the building's result
// pages are read as a user opens them, and every report of the print menu is asked for: no failed
// circuit's number is shown as a result, no page is older than the file, and what a circuit's run
// found is told on its pages and by every refused report alike.

#include "RecordedPrints.h"
#include "../../print/tests/PrintTestSupport.h"
#include "../../catalogdb/tests/ShippedHeatPumps.h"
#include "CommandWalkSupport.h"

#include "RegisterPrintouts.h"
#include "vResult.h"
#include "vHeizkreis.h"

#include "CalcCommands.h"

#include "Pictures.h"

#include "CatalogCache.h"
#include "RenovationPages.h"
#include "modApplicationBase.h"
#include "modCatalogFamilies.h"
#include "vSanierungAssistent.h"

#include "HydraulicBalancing.h"

#include "BuildingCopy.h"
#include "HtmlOutput.h"
#include "RenovationRows.h"
#include "ResultTables.h"

#include "Numbers.h"
#include "modPlant.h"
#include "modVirRadiator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QMap>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>

#include <algorithm>
#include <functional>
#include <optional>

using namespace programtest;

namespace {

// What the print menu's reports of a variant are asked for (the plant sheet prints the selected circuit's).
const char* const PrintCommands[] = {"mbRaum",     "FileDruck1", "FileDruck2",      "FileDruck3",        "FileDruck4",
                                     "mbKfWPrint", "FileDruck5", "FileKesselDruck", "FileDruckSanierung"};

void TooColdAPlant(calc::TModelVirBuilding& variant)
{
    calc::TModelVirPlant* plant = variant.FirstPlant();
    ASSERT_NE(plant, nullptr);
    plant->MaxTemper = 45.0;
    ASSERT_TRUE(plant->Save(false));
}

void ARadiatorWithoutASize(calc::TModelVirBuilding& variant)
{
    auto* circuit = variant.Circuits().Item<calc::TModelVirCircuit>(0);
    calc::TModelVirRadiator* radiator = circuit->FirstRadiator();
    ASSERT_NE(radiator, nullptr);
    radiator->RadiatorType = calc::rtOther;
    radiator->Gliedanzahl = radiator->Breite = radiator->Hoehe = 0;
    radiator->PlattenArt.clear();
    radiator->NormLeistung75_65_20 = 0.0;
    ASSERT_TRUE(radiator->Save(false));
}

void ACircuitWithoutRadiators(calc::TModelVirBuilding& variant)
{
    auto* circuit = variant.Circuits().Item<calc::TModelVirCircuit>(0);
    std::vector<calc::TModelVirRadiator*> radiators;
    for (calc::TModelVirRadiator* r = circuit->FirstRadiator(); r; r = circuit->NextRadiator(r))
        radiators.push_back(r);
    ASSERT_FALSE(radiators.empty());
    for (calc::TModelVirRadiator* r : radiators)
        ASSERT_TRUE(r->Delete());
}

// A fitting of kv 0,8 in every circuit: its loss at the design flow decides the pump's head.
void ASmallFitting(calc::TModelVirBuilding& variant)
{
    for (calc::TModelVirCore* o : variant.Circuits())
        ASSERT_TRUE(static_cast<calc::TModelVirCircuit*>(o)->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), false, 480, 0.8));
}

// One line per message of the object, as the walk compares them: kind, object, linked object, text.
QStringList MessageLines(const calc::TModelVirCore& object)
{
    QStringList lines;
    for (int i = 0; i < object.Messages().Count(); ++i) {
        const calc::TMeldung* m = object.Messages().GetItem(i);
        const calc::TModelVirCore* target = m->GetTarget();
        lines << QStringLiteral("%1 %2 (%3): %4").arg(m->GetKind()).arg(object.Name, target ? target->Name : QString(), m->GetText());
    }
    return lines;
}

// The lines of every object of the variant whose messages its pages and refused reports list: the
// building, its plant, circuits, rooms and heated rooms' radiators; sorted (order aside).
QStringList VariantLines(calc::TModelVirBuilding& variant, const std::function<QStringList(const calc::TModelVirCore&)>& lines)
{
    QStringList all;
    all << lines(variant);
    if (calc::TModelVirPlant* plant = variant.FirstPlant())
        all << lines(*plant);
    for (calc::TModelVirCore* c : variant.Circuits()) {
        all << lines(*c);
        for (calc::TModelVirCore* room : static_cast<calc::TModelVirCircuit*>(c)->Rooms()) {
            all << lines(*room);
            if (static_cast<calc::TModelVirRoom*>(room)->Beheizt)
                for (calc::TModelVirCore* radiator : static_cast<calc::TModelVirRoom*>(room)->Radiators())
                    all << lines(*radiator);
        }
    }
    all.sort();
    return all;
}

// Controlled pumps whose curves the file no longer holds: no head at the circuits' flow, which the
// run tells as a warning.
void ControlledPumpsWithoutCurves(calc::TModelVirBuilding& variant)
{
    for (calc::TModelVirCore* o : variant.Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
        circuit->HasPump = circuit->IsPumpControlled = true;
        ASSERT_TRUE(circuit->Save(false));
        QSqlQuery q(circuit->Project->Database());
        ASSERT_TRUE(q.prepare(QStringLiteral("delete from Kennlinien where CircuitUUID = ?")));
        q.addBindValue(calc::SqlGuid(circuit->GetGuid()));
        ASSERT_TRUE(q.exec());
    }
}

class CommandWalkFailing : public TCommandWalk {
protected:
    void SetUp() override
    {
        TCommandWalk::SetUp();
        app::RegisterPrintouts(*Form);
        FPrints.emplace(Printed);
    }
    void TearDown() override
    {
        FPrints.reset();
        TCommandWalk::TearDown();
    }

    calc::TModelVirBuilding* Variant() const { return calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(1); }

    static QString Liters(double cubicMetersPerHour)
    {
        return QString::number(environment::Round(cubicMetersPerHour * 1000.0)) + QStringLiteral(" l/h");
    }

    static QStringList OwnErrors(const calc::TModelVirCore& object)
    {
        QStringList errors;
        for (int i = 0; i < object.Messages().Count(); ++i) {
            const calc::TMeldung* m = object.Messages().GetItem(i);
            if (m->GetKind() == calc::mkFehler && (!m->GetTarget() || m->GetTarget() == &object))
                errors << QTextDocumentFragment::fromHtml(m->GetText()).toPlainText().trimmed();
        }
        return errors;
    }

    static QStringList ListedMessages(const calc::TModelVirCore& object)
    {
        QStringList messages;
        for (int i = 0; i < object.Messages().Count(); ++i)
            messages << QTextDocumentFragment::fromHtml(object.Messages().GetItem(i)->GetText()).toPlainText().trimmed();
        return messages;
    }

    // The icon and hint of the project's node and of every building and circuit node, by name.
    QStringList TreeStates() const
    {
        QStringList states;
        const auto add = [&states, this](const calc::TModelVirCore* object, const char* kind) {
            mainwindow::TTreeNode* node = Form->TreeFrame()->FindNode(object);
            states << QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(kind), object->Name,
                                                           node ? QStringLiteral("icon %1, hint \"%2\"")
                                                                      .arg(node->StateIndex())
                                                                      .arg(Form->TreeFrame()->HintText(node))
                                                                : QStringLiteral("no node"));
        };
        calc::TModelVirProject* project = calc::CurrentProject();
        add(project, "project");
        for (calc::TModelVirCore* b : project->Buildings) {
            add(b, "building");
            for (calc::TModelVirCore* c : static_cast<calc::TModelVirBuilding*>(b)->Circuits())
                add(c, "circuit");
        }
        return states;
    }

    // Opened again, the tree as the project opens, before any click, shows each circuit, building
    // and the project with the icon and hint they had when the project was closed.
    void ExpectTheIconsOfTheClose(const QStringList& closed, const QString& name)
    {
        EXPECT_EQ(TreeStates().join(QLatin1Char('\n')).toStdString(), closed.join(QLatin1Char('\n')).toStdString())
            << name.toStdString() << ": the tree after a reopen";
        StoredMarks += static_cast<int>(closed.size());
    }

    // Each circuit's pages and the building's: a failed circuit shows no number of its attempt and
    // names what its run found; a calculated one shows the flow its file holds. Gives each failed
    // circuit's renovation and valve pages as read.
    QMap<QString, QString> ExpectResultPagesTellTheRun(const QString& stage)
    {
        QMap<QString, QString> failedPages;
        calc::TModelVirBuilding* variant = Variant();
        const QString notCalculated = environment::GetText(9650);
        bool anyFailed = false;
        for (calc::TModelVirCore* o : variant->Circuits()) {
            auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
            const QString where = stage + QStringLiteral(", circuit \"") + circuit->Name + QLatin1Char('"');
            const QString renovation = ResultPage(*circuit, &results::TFrmResult::htmlSanierung);
            const QString valves = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
            // The pages were read after the result tab's own calculation: the state they tell is the circuit's now.
            const double stored = Stored(QStringLiteral("select Volumenstrom from CircuitInstallation where UUID = ?"),
                                         {calc::SqlGuid(circuit->GetGuid())})
                                      .toDouble();
            if (circuit->ResultFailed()) {
                ResultPage(*circuit, &results::TFrmResult::htmlSanierung);
                testsupport::SavePicture(*Form, QStringLiteral("failed_renovation_page"));
                anyFailed = true;
                ++FailedCircuits;
                failedPages.insert(circuit->GetGuid().ToString(), renovation + QLatin1Char('\n') + valves);
                EXPECT_TRUE(renovation.contains(notCalculated)) << where.toStdString() << "\n" << renovation.toStdString();
                if (circuit->HasPump && circuit->IsPumpControlled && !circuit->IsProduced) {
                    EXPECT_TRUE(renovation.contains(QStringLiteral("geregelte Pumpe (") + notCalculated + QLatin1Char(')')))
                        << where.toStdString() << ": the attempt's pump range\n" << renovation.toStdString();
                    ++FailedPumpRanges;
                }
                if (circuit->Volumenstrom > 0.0) {
                    EXPECT_FALSE(renovation.contains(QLatin1Char(' ') + Liters(circuit->Volumenstrom)))
                        << where.toStdString() << ": the attempt's flow\n" << renovation.toStdString();
                }
                const QStringList errors = OwnErrors(*circuit);
                EXPECT_FALSE(errors.isEmpty()) << where.toStdString() << ": a failed circuit says why";
                for (const QString& error : errors)
                    EXPECT_TRUE(valves.contains(error.left(40))) << where.toStdString() << ": " << error.toStdString();
            } else {
                EXPECT_TRUE(renovation.contains(Liters(stored))) << where.toStdString() << ": the file's flow\n"
                                                                 << renovation.toStdString();
                // The fittings' loss shown is the one at the flow shown beside it.
                if (valves.contains(QStringLiteral("Sondereinbauten\n"))) {
                    const QString loss = QStringLiteral("Sondereinbauten\n%1 mbar\n")
                                             .arg(environment::Round(calc::SpecialFittingsLossAt(*circuit, circuit->Volumenstrom)));
                    EXPECT_TRUE(valves.contains(loss)) << where.toStdString() << ": " << loss.toStdString() << "\n"
                                                       << valves.toStdString();
                    ++FittingLosses;
                }
            }
        }
        const QString building = ResultPage(*variant, &results::TFrmResult::htmlSanierung);
        if (anyFailed && variant->Circuits().Count() > 1) {
            EXPECT_TRUE(building.contains(notCalculated)) << stage.toStdString() << ": totals of a part\n" << building.toStdString();
        }
        return failedPages;
    }

    // The result page the run brought to the front is the one the tree's selection shows.
    void ExpectTheResultPageIsTheSelectedNodes(const QString& where)
    {
        ASSERT_EQ(Form->MainPageControl()->ActivePage(), Form->tabResults) << where.toStdString();
        EXPECT_TRUE(Form->MainPageControl()->TabBar()->isTabVisible(Form->MainPageControl()->TabIndexOf(Form->tabResults)))
            << where.toStdString() << ": the result page in front of a hidden tab";
        mainwindow::TTreeNode* selected = Form->TreeFrame()->Selected();
        ASSERT_NE(selected, nullptr) << where.toStdString();
        calc::TModelVirCore* own =
            mainwindow::ResultObjectOfSelection(mainwindow::TreeNodeObject(selected), mainwindow::TreeNodeObject(selected->parent()).Model);
        ASSERT_NE(own, nullptr) << where.toStdString();
        auto* frame = Form->findChild<results::TFrmResult*>();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->ShownGuid(), own->GetGuid().ToString())
            << where.toStdString() << ": the result page of another node than \"" << own->Name.toStdString() << "\"";
        ++SelectedPages;
    }

    // The reasons a refusal gives ("- " lines) are listed on the page in the refusal's order.
    static void ExpectListedInTheRefusalsOrder(const QString& page, const QString& told, const QString& where)
    {
        qsizetype at = 0;
        int reasons = 0;
        for (const QString& line : told.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QStringLiteral("- ")) || line == QStringLiteral("- ..."))
                continue;
            const QString reason = QTextDocumentFragment::fromHtml(line.mid(2)).toPlainText().trimmed().left(40);
            const qsizetype found = page.indexOf(reason, at);
            EXPECT_GE(found, 0) << where.toStdString() << ": \"" << reason.toStdString()
                                << "\" is not on the page after the refusal's reasons before it\n"
                                << told.toStdString() << "\n---\n" << page.toStdString();
            if (found >= 0)
                at = found + reason.size();
            ++reasons;
        }
        EXPECT_GT(reasons, 0) << where.toStdString();
    }

    // Every report of the print menu refuses a variant with a failed circuit and names the errors its
    // circuits' pages name, in the order the building's page lists them.
    void ExpectEveryReportRefused(const QString& stage)
    {
        QString lastTold;
        calc::TModelVirBuilding* variant = Variant();
        for (const char* command : PrintCommands) {
            const QString where = stage + QStringLiteral(", ") + QString::fromLatin1(command);
            ClickNode(Form->TreeFrame()->FindNode(variant->Circuits().First()));
            Dialogs.Requests.clear();
            Printed.clear();
            Run(command);
            QApplication::processEvents();
            ++Reports;
            EXPECT_TRUE(Printed.isEmpty()) << where.toStdString();
            ASSERT_EQ(Dialogs.Requests.size(), 1) << where.toStdString();
            const QString told = Dialogs.Requests[0].Msg;
            lastTold = told;
            EXPECT_TRUE(told.startsWith(QStringLiteral("Es wird nichts gedruckt"))) << where.toStdString() << ": " << told.toStdString();
            ExpectTheResultPageIsTheSelectedNodes(where);
            // What the pages list: each object's messages, also those that lead to another object.
            QStringList known = ListedMessages(*calc::CurrentProject());
            for (calc::TModelVirCore* c : variant->Circuits()) {
                known << ListedMessages(*c);
                for (calc::TModelVirCore* room : static_cast<calc::TModelVirCircuit*>(c)->Rooms()) {
                    known << ListedMessages(*room);
                    for (calc::TModelVirCore* radiator : static_cast<calc::TModelVirRoom*>(room)->Radiators())
                        known << ListedMessages(*radiator);
                }
            }
            known << ListedMessages(*variant);
            if (calc::TModelVirPlant* plant = variant->FirstPlant())
                known << ListedMessages(*plant);
            for (calc::TModelVirCore* presets : variant->RenovationPresets())
                known << ListedMessages(*presets);
            for (const QString& line : told.split(QLatin1Char('\n'))) {
                if (!line.startsWith(QStringLiteral("- ")) || line == QStringLiteral("- ..."))
                    continue;
                const QString reason = line.mid(2);
                EXPECT_TRUE(std::any_of(known.cbegin(), known.cend(),
                                        [&reason](const QString& k) { return reason.contains(k.left(40)) || k.contains(reason.left(40)); }))
                    << where.toStdString() << ": a reason no page lists: " << line.toStdString();
            }
        }
        ExpectListedInTheRefusalsOrder(ResultPage(*variant, &results::TFrmResult::htmlVentile), lastTold,
                                       stage + QStringLiteral(", the building's valve page"));
    }

    // What the variant's pages and refused reports list: every message of the building, its plant,
    // circuits, rooms and heated radiators, by kind, object and text (order aside).
    QStringList VariantMessages() const { return VariantLines(*Variant(), MessageLines); }

    // The reasons a report of the variant gives when it is refused (none when it prints).
    QStringList RefusalReasons()
    {
        ClickNode(Form->TreeFrame()->FindNode(Variant()->Circuits().First()));
        Dialogs.Requests.clear();
        Printed.clear();
        Run("FileDruck2");
        QApplication::processEvents();
        QStringList reasons;
        for (const environment::TMessageRequest& told : Dialogs.Requests)
            for (const QString& line : told.Msg.split(QLatin1Char('\n')))
                if (line.startsWith(QStringLiteral("- ")))
                    reasons << line;
        return reasons;
    }

    // The messages after the assistant's "Fertig" are those every later way to the same stored
    // state tells: its pages and a refused report.
    void ExpectTheMessagesOfFertig(const QStringList& messages, const QStringList& reasons, const QString& stage)
    {
        EXPECT_EQ(VariantMessages().join(QLatin1Char('\n')).toStdString(), messages.join(QLatin1Char('\n')).toStdString())
            << stage.toStdString();
        EXPECT_EQ(RefusalReasons().join(QLatin1Char('\n')).toStdString(), reasons.join(QLatin1Char('\n')).toStdString())
            << stage.toStdString();
        ++MessageComparisons;
    }

    // Every node, every result page and (for a failed variant) every report, as a user visits them,
    // then every node again: the visits change no message of the variant. Only the result tab's own
    // calculation of a building left to calculate (a reopened failed one) tells anew.
    QMap<QString, QString> WalkEveryPage(const QString& stage, bool failed)
    {
        const auto expectSame = [&stage, this](const QStringList& before, const char* after) {
            EXPECT_EQ(VariantMessages().join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString())
                << stage.toStdString() << ": the messages after " << after;
            ++VisitComparisons;
            VisitedMessages += before.size();
        };
        const QStringList before = VariantMessages();
        const bool resultTabCalculates = Variant()->RecalcNeeded() != 0;
        WalkAfter(stage);
        expectSame(before, "every node was visited");
        const QMap<QString, QString> pages = ExpectResultPagesTellTheRun(stage);
        if (!resultTabCalculates)
            expectSame(before, "the result pages were read");
        const QStringList shown = VariantMessages();
        if (failed)
            ExpectEveryReportRefused(stage);
        WalkAfter(stage + QStringLiteral(", walked again"));
        expectSame(shown, "the reports were asked for and every node visited again");
        return pages;
    }

    // The variant as "Fertig" left it: its messages and a refused report's reasons, read at once, are
    // those of "Alle Heizkreise berechnen" and of the calculation after a close and reopen; each
    // state is walked after its reading.
    void WalkFromFertig(const QString& name)
    {
        calc::TModelVirBuilding* variant = Variant();
        EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->tabResults) << "the variant's result after its run";
        const bool failed = std::any_of(variant->Circuits().begin(), variant->Circuits().end(),
                                        [](calc::TModelVirCore* c) { return static_cast<calc::TModelVirCircuit*>(c)->ResultFailed(); });
        const QStringList messages = VariantMessages();
        const QStringList reasons = RefusalReasons();
        EXPECT_EQ(reasons.isEmpty(), !failed) << reasons.join(QLatin1Char('\n')).toStdString();
        const QString made = name + QStringLiteral(", after \"Fertig\"");
        WalkEveryPage(made, failed);

        const auto calculateAgain = [this] {
            ClickNode(Form->TreeFrame()->FindNode(Variant()));
            Run("acCalcAll");
            QApplication::processEvents();
        };
        calculateAgain();
        ExpectTheMessagesOfFertig(messages, reasons, name + QStringLiteral(", calculated again"));

        const QStringList closed = TreeStates();
        Form->OpenProject(FileName());
        ASSERT_NE(calc::CurrentProject(), nullptr);
        EXPECT_EQ(Variant()->RecalcNeeded() != 0, failed) << name.toStdString();
        ExpectTheIconsOfTheClose(closed, name);
        const QString reopened = name + QStringLiteral(", closed and opened again");
        calculateAgain();
        ExpectTheMessagesOfFertig(messages, reasons, reopened);
        WalkEveryPage(reopened, failed);
        Reach << QStringLiteral("%1 (%2): %3 result pages read, %4 of failed circuits, %5 reports refused, the %6 "
                                "messages of \"Fertig\" and its %7 refusal reasons compared %8 times with a "
                                "recalculation's and a reopen's and their refusals, %9 messages compared before "
                                "and after %10 walks over every page")
                     .arg(name, failed ? QStringLiteral("fails") : QStringLiteral("calculates"))
                     .arg(ResultPages)
                     .arg(FailedCircuits)
                     .arg(Reports)
                     .arg(messages.size())
                     .arg(reasons.size())
                     .arg(MessageComparisons)
                     .arg(VisitedMessages)
                     .arg(VisitComparisons);
    }

    // The example house opened, a variant of it broken by breakVariant, shown in the tree and
    // calculated by "Alle Heizkreise berechnen"; null when no variant was made.
    calc::TModelVirBuilding* CalculatedVariant(const std::function<void(calc::TModelVirBuilding&)>& breakVariant)
    {
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
        calc::TModelVirBuilding* variant = MakeVariant();
        EXPECT_NE(variant, nullptr);
        if (!variant)
            return nullptr;
        breakVariant(*variant);
        Form->TreeFrame()->BuildTree(calc::CurrentProject());
        ClickNode(Form->TreeFrame()->FindNode(variant));
        Run("acCalcAll");
        QApplication::processEvents();
        return variant;
    }

    // The walk over a variant broken by breakVariant; mustFail: the case is one whose run fails (else
    // the walk checks whatever the run gives).
    void WalkFailing(const std::function<void(calc::TModelVirBuilding&)>& breakVariant, const QString& name,
                     bool mustFail = true)
    {
        calc::TModelVirBuilding* variant = CalculatedVariant(breakVariant);
        ASSERT_NE(variant, nullptr);
        const bool failed = std::any_of(variant->Circuits().begin(), variant->Circuits().end(),
                                        [](calc::TModelVirCore* c) { return static_cast<calc::TModelVirCircuit*>(c)->ResultFailed(); });
        if (mustFail) {
            ASSERT_TRUE(failed) << name.toStdString() << ": the case must fail";
        }
        const QString file = FileName();

        const QString calculated = name + QStringLiteral(", calculate all");
        const QMap<QString, QString> afterRun = WalkEveryPage(calculated, failed);

        const QStringList closed = TreeStates();
        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        EXPECT_EQ(Variant()->RecalcNeeded() != 0, failed) << name.toStdString() << ": the file keeps a failed run's building marked";
        ExpectTheIconsOfTheClose(closed, name);
        const QString reopened = name + QStringLiteral(", closed and opened again");
        const QMap<QString, QString> afterReopen = WalkEveryPage(reopened, failed);
        // What a failed circuit's pages show does not depend on the way there: a resizing the run
        // undid leaves no radiator listed as replaced, no flow, kv or presetting of its attempt.
        EXPECT_EQ(afterRun.keys(), afterReopen.keys()) << name.toStdString();
        for (auto it = afterRun.cbegin(); it != afterRun.cend(); ++it) {
            EXPECT_EQ(it.value().toStdString(), afterReopen.value(it.key()).toStdString()) << name.toStdString();
        }

        // A report whose calculation ran while a result page was shown.
        ResultPage(*Variant()->Circuits().First(), &results::TFrmResult::htmlSanierung);
        Run("FileDruck2");
        QApplication::processEvents();
        const QString printed = name + QStringLiteral(", after a report that calculated");
        WalkEveryPage(printed, failed);
        // "Alle Heizkreise berechnen" from a circuit's result page: the building's results it shows
        // come with the building selected.
        ResultPage(*Variant()->Circuits().First(), &results::TFrmResult::htmlSanierung);
        Run("acCalcAll");
        QApplication::processEvents();
        ExpectTheResultPageIsTheSelectedNodes(name + QStringLiteral(", calculate all from a circuit's result page"));
        Reach << QStringLiteral("%1 (%2): %3 result pages read, %4 of failed circuits, %5 reports refused, %6 fittings' "
                                "losses compared with the flow shown, %7 icons and hints after a reopen, %8 messages "
                                "compared before and after %9 walks over every page, %10 result pages compared with "
                                "the selection")
                     .arg(name, failed ? QStringLiteral("fails") : QStringLiteral("calculates"))
                     .arg(ResultPages)
                     .arg(FailedCircuits)
                     .arg(Reports)
                     .arg(FittingLosses)
                     .arg(StoredMarks)
                     .arg(VisitedMessages)
                     .arg(VisitComparisons)
                     .arg(SelectedPages);
    }


    // The shipped catalogue's first heat pump of that maximum flow temperature.
    static core::TModelCore* HeatPumpOfMaximum(double maximum)
    {
        core::ICatalogCache* cache = core::TAppData::BaseServices()->GetCatalog();
        for (int i = 0; cache && i < cache->Count(); ++i)
            if (auto* size = dynamic_cast<catalog::TModelCatalogHeatPumpDimension*>(cache->GetModelDimension(i)))
                if (size->GetMaxInletTemperature() == maximum)
                    return size;
        return nullptr;
    }

    // The radiator page of the assistant as the user leaves it: the target, exchange convectors
    // everywhere or not, "Weiter".
    static void FinishOnTheRadiatorPage(renovation::TFrSanierAssist& assistant, const QString& target, bool convectors)
    {
        QTabBar* pages = assistant.PageContrSan->tabBar();
        ClickTab(pages, assistant.PageContrSan->indexOf(assistant.tabHK));
        ASSERT_EQ(assistant.PageContrSan->currentWidget(), assistant.tabHK);
        assistant.cbNedAuswahl->setCurrentText(target);
        if (assistant.cbAukVor->isChecked() != convectors)
            assistant.cbAukVor->click();
        ASSERT_EQ(assistant.cbAukVor->isChecked(), convectors);
        QTest::mouseClick(assistant.btnNextPage, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The example house opened, the assistant started on its building with the heat pump of at most
    // 58 °C chosen and gone on to its radiator page; null when it did not get there.
    renovation::TFrSanierAssist* AssistantWithAColdHeatPump()
    {
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
        calc::TModelVirProject* project = calc::CurrentProject();
        core::TModelCore* cold = HeatPumpOfMaximum(58.0);
        EXPECT_NE(cold, nullptr);
        ClickNode(Form->TreeFrame()->FindNode(project->Buildings.Item<calc::TModelVirBuilding>(0)));
        Run("acSanierung");
        QApplication::processEvents();
        renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
        if (!cold || !assistant)
            return nullptr;
        EXPECT_TRUE(assistant->SelectHeatPumpByGuid(cold->GetUUID()));
        for (int page = 0; page < 6 && assistant->PageContrSan->currentWidget() != assistant->tabHK; ++page)
            QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
        return assistant;
    }

    // The variant of the example house made by the assistant with a heat pump of at most 58 °C, a
    // target of 55 °C (60 is refused: above what the heat pump gives) and exchange convectors
    // everywhere or not; afresh: then made afresh by the assistant on its circuit (answered "Ja"). No
    // error is told but the question, and no page reads the variant the re-creation deleted while it
    // switches to the new one.
    calc::TModelVirBuilding* VariantWithAColdHeatPump(bool convectors, bool afresh)
    {
        renovation::TFrSanierAssist* assistant = AssistantWithAColdHeatPump();
        if (!assistant)
            return nullptr;
        calc::TModelVirProject* project = calc::CurrentProject();
        FinishOnTheRadiatorPage(*assistant, QStringLiteral("55"), convectors);
        if (project->Buildings.Count() != 2)
            return nullptr;
        if (!afresh)
            return Variant();

        calc::TModelVirBuilding* old = Variant();
        // The new variant may take the deleted one's memory: it is told apart by its identity.
        const QString oldGuid = old->GetGuid().ToString();
        ClickNode(Form->TreeFrame()->FindNode(old->Circuits().First()));
        Run("acSanierung");
        QApplication::processEvents();
        renovation::TFrSanierAssist* tab = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Renovation);
        EXPECT_NE(tab, nullptr);
        if (!tab)
            return nullptr;
        // Whatever the building page shows while the window switches to the new variant is a building
        // of the project.
        auto* buildingPage = Form->findChild<views::TfrGebDaten*>();
        EXPECT_NE(buildingPage, nullptr);
        QStringList deletedRead;
        const QMetaObject::Connection watch =
            QObject::connect(buildingPage->PageContrGeb, &QTabWidget::currentChanged, buildingPage, [&deletedRead, buildingPage] {
                calc::TModelVirBuilding* shown = buildingPage->Building();
                if (shown && calc::CurrentProject()->Buildings.IndexOf(shown) < 0)
                    deletedRead << QStringLiteral("the building page holds a deleted building");
            });
        Dialogs.Requests.clear();
        Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
        FinishOnTheRadiatorPage(*tab, QStringLiteral("55"), convectors);
        QObject::disconnect(watch);
        EXPECT_TRUE(deletedRead.isEmpty()) << deletedRead.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Dialogs.Requests.size(), 1);
        for (const environment::TMessageRequest& told : Dialogs.Requests)
            EXPECT_TRUE(told.Msg.contains(QStringLiteral("wird gelöscht und neu angelegt"))) << told.Msg.toStdString();
        EXPECT_EQ(project->Buildings.Count(), 2);
        return project->Buildings.Count() == 2 && Variant()->GetGuid().ToString() != oldGuid ? Variant() : nullptr;
    }

    // A variant the assistant made (afresh: made again) with a heat pump of 58 °C: after it and
    // after a close and reopen every node, page and printout tells what its run found, and a failed
    // circuit's pages read the same after the assistant's run as after the reopen.
    void WalkMadeByTheAssistant(bool convectors, bool afresh)
    {
        const catalogdbtest::TShippedHeatPumps heatPumps;
        const QString name = (afresh ? QStringLiteral("variant made afresh") : QStringLiteral("variant")) +
                             QStringLiteral(", heat pump of 58 °C, ") +
                             (convectors ? QStringLiteral("convectors") : QStringLiteral("its own radiators"));
        calc::TModelVirBuilding* variant = VariantWithAColdHeatPump(convectors, afresh);
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->tabResults) << "the variant's result after its run";
        const bool failed = std::any_of(variant->Circuits().begin(), variant->Circuits().end(),
                                        [](calc::TModelVirCore* c) { return static_cast<calc::TModelVirCircuit*>(c)->ResultFailed(); });
        EXPECT_EQ(failed, !convectors);
        const QString made = name + QStringLiteral(", made");
        const QMap<QString, QString> afterRun = WalkEveryPage(made, failed);
        const QString file = FileName();
        const QStringList closed = TreeStates();
        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        EXPECT_EQ(Variant()->RecalcNeeded() != 0, failed) << name.toStdString();
        ExpectTheIconsOfTheClose(closed, name);
        const QString reopened = name + QStringLiteral(", closed and opened again");
        const QMap<QString, QString> afterReopen = WalkEveryPage(reopened, failed);
        EXPECT_EQ(afterRun.keys(), afterReopen.keys());
        for (auto it = afterRun.cbegin(); it != afterRun.cend(); ++it)
            EXPECT_EQ(it.value().toStdString(), afterReopen.value(it.key()).toStdString());
        Reach << QStringLiteral("%1 (%2): %3 result pages read, %4 of failed circuits (%5 controlled pumps), %6 reports refused")
                     .arg(name, failed ? QStringLiteral("fails") : QStringLiteral("calculates"))
                     .arg(ResultPages)
                     .arg(FailedCircuits)
                     .arg(FailedPumpRanges)
                     .arg(Reports);
    }

    // How the assistant is asked for a variant of the example house, all with the heat pump of at
    // most 58 °C: the target, exchange convectors or not, the windows renewed, a second circuit
    // (a copy of the first) given to the original first.
    struct TAssistantChoice {
        const char* Name;
        const char* Target;
        bool Convectors;
        bool Windows;
        bool TwoCircuits;
    };

    // The variant the assistant makes as chosen; null when it made none.
    calc::TModelVirBuilding* VariantByTheAssistant(const TAssistantChoice& choice, int number)
    {
        // A copy of the example house of its own for each choice.
        const QString file = Temp.filePath(QStringLiteral("Projekte/Beispielhaus %1.virelto").arg(number));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/Beispielhaus.virelto"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        Form->OpenProject(file);
        calc::TModelVirProject* project = calc::CurrentProject();
        if (!project)
            return nullptr;
        auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
        if (choice.TwoCircuits) {
            EXPECT_NE(calc::CopyCircuitInto(*original->Circuits().Item<calc::TModelVirCircuit>(0), *original), nullptr);
            Form->TreeFrame()->BuildTree(project);
        }
        core::TModelCore* cold = HeatPumpOfMaximum(58.0);
        EXPECT_NE(cold, nullptr);
        ClickNode(Form->TreeFrame()->FindNode(original));
        Run("acSanierung");
        QApplication::processEvents();
        renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
        if (!cold || !assistant)
            return nullptr;
        EXPECT_TRUE(assistant->SelectHeatPumpByGuid(cold->GetUUID()));
        if (choice.Windows) {
            ClickTab(assistant->PageContrSan->tabBar(), assistant->PageContrSan->indexOf(assistant->tabDaem));
            auto* windows = assistant->tabDaem->findChild<QCheckBox*>(QStringLiteral("cbAF"));
            EXPECT_NE(windows, nullptr);
            if (windows && !windows->isChecked())
                QTest::mouseClick(windows, Qt::LeftButton, {}, QPoint(8, windows->height() / 2));
            EXPECT_TRUE(windows && windows->isChecked());
        }
        for (int page = 0; page < 6 && assistant->PageContrSan->currentWidget() != assistant->tabHK; ++page)
            QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
        FinishOnTheRadiatorPage(*assistant, QString::fromLatin1(choice.Target), choice.Convectors);
        return project->Buildings.Count() == 2 ? Variant() : nullptr;
    }

    // A radiator's type and size as the file holds them ("" when a size is not given).
    static QString StoredSize(const calc::TModelVirRadiator& radiator)
    {
        QSqlQuery q(calc::CurrentProject()->Database());
        q.prepare(QStringLiteral("select Typ, Hoehe, Breite, Tiefe, Gliedanzahl, PlattenArt, NormLeistung75_65_20 "
                                 "from Heizkoerper where UUID = ?"));
        q.addBindValue(calc::SqlGuid(radiator.GetGuid()));
        if (!q.exec() || !q.next())
            return QString();
        const unsigned char type = static_cast<unsigned char>(q.value(0).toInt() - 1);
        const int height = q.value(1).toInt(), length = q.value(2).toInt(), depth = q.value(3).toInt(),
                  members = q.value(4).toInt();
        const QString panel = q.value(5).toString().trimmed();
        const qint64 watts = environment::Round(q.value(6).toDouble());
        switch (type) {
        case calc::rtCast:
        case calc::rtSteel:
            return height > 0 && depth > 0 && members > 0 ? QStringLiteral("%1 %2/%3/%4").arg(type).arg(height).arg(depth).arg(members)
                                                           : QString();
        case calc::rtPanel:
            return height > 0 && length > 0 && !panel.isEmpty() ? QStringLiteral("panel %1/%2/%3").arg(panel).arg(height).arg(length)
                                                                : QString();
        case calc::rtAUK:
            return height > 0 && length > 0 && watts > 0
                       ? QStringLiteral("convector %1/%2/%3 %4 W").arg(panel).arg(height).arg(length).arg(watts)
                       : QString();
        default: return watts > 0 ? QStringLiteral("other %1 W").arg(watts) : QString();
        }
    }

    // The radiators of the variant's circuits each place tells as replaced, by identity: the circuit's
    // messages after a check, the valve page's mark, the renovation evaluation's "Ersetzte
    // Heizkörper" (by room and name) and the comparison printout's rows. Each must be the list of
    // those whose stored type or size differs from that of their counterpart in the original, both
    // given; the list is returned.
    QStringList ExpectOneListOfReplaced(const QString& where)
    {
        calc::TModelVirBuilding* variant = Variant();
        calc::TModelVirBuilding* original = variant ? variant->GetOriginalBuilding() : nullptr;
        EXPECT_NE(original, nullptr) << where.toStdString();
        if (!original)
            return {};
        const QString resized = environment::GetText(6418);
        QStringList all;
        for (int c = 0; c < variant->Circuits().Count() && c < original->Circuits().Count(); ++c) {
            auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(c);
            auto* originalCircuit = original->Circuits().Item<calc::TModelVirCircuit>(c);
            const std::string at = (where + QStringLiteral(", ") + circuit->Name).toStdString();
            circuit->Check();
            results::THtmlReport valves;
            results::TResultTables().addVentilEinstellungen(valves, circuit, false);
            const QString valvePage = valves.Lines().join(QLatin1Char('\n'));
            results::THtmlReport evaluation;
            results::TResultTables().addSanierungCircuit(evaluation, circuit);
            const QStringList& lines = evaluation.Lines();
            QStringList evaluated;
            const QString cell = QStringLiteral("<td class=\"vr_mld_id_bezeichnung\">");
            for (qsizetype i = lines.indexOf(QStringLiteral("<p class=\"vr_beschreibung\">Ersetzte Heizkörper</p>"));
                 i >= 0 && i + 2 < lines.size() && lines.at(i) != QLatin1String("</table>"); ++i)
                if (lines.at(i) == QLatin1String("<tr class=\"vr\">") && lines.at(i + 1).startsWith(cell))
                    evaluated << lines.at(i + 1).mid(cell.size()).chopped(5) + QLatin1Char('|') + lines.at(i + 2).mid(cell.size()).chopped(5);
            QStringList printed;
            for (const auto& pair : printouts::ReplacedRadiators(*circuit, *originalCircuit))
                printed << pair.first->GetGuid().ToString();
            int leads = 0;
            for (int i = 0; i < circuit->Messages().Count(); ++i)
                leads += circuit->Messages().GetItem(i)->GetText().endsWith(resized) ? 1 : 0;

            QStringList expected, expectedRows, marked, told;
            const calc::TModelVirRadiator* old = originalCircuit->FirstRadiator();
            for (const calc::TModelVirRadiator* r = circuit->FirstRadiator(); r && old;
                 r = circuit->NextRadiator(r), old = originalCircuit->NextRadiator(old)) {
                const QString id = r->GetGuid().ToString();
                const QString size = StoredSize(*r), oldSize = StoredSize(*old);
                if (!size.isEmpty() && !oldSize.isEmpty() && size != oldSize) {
                    expected << id;
                    expectedRows << results::HtmlEscape(r->Room ? r->Room->Name : QString()) + QLatin1Char('|') + results::HtmlEscape(r->Name);
                }
                if (valvePage.contains(results::Anchor(results::ResultLinkTarget(r->GetGuid(), 0), results::HtmlEscape(r->Name)) +
                                       QStringLiteral("  <sup>*1</sup>")))
                    marked << id;
                for (int i = 0; i < circuit->Messages().Count(); ++i)
                    if (const calc::TMeldung* m = circuit->Messages().GetItem(i);
                        m->GetTarget() == r && m->GetText() == calc::TModelVirCircuit::RenovatedRadiatorText(*r)) {
                        told << id;
                        break;
                    }
            }
            EXPECT_EQ(marked, expected) << at << ": the valve page's marks";
            EXPECT_EQ(told, expected) << at << ": the circuit's messages";
            EXPECT_EQ(leads, expected.size()) << at << ": messages naming a radiator as resized";
            EXPECT_EQ(printed, expected) << at << ": the comparison printout";
            EXPECT_EQ(evaluated, expectedRows) << at << ": the renovation evaluation";
            all << expected;
        }
        return all;
    }

    // The print commands print again as the program does, no longer only recording the kind.
    void PrintForReal() { FPrints.reset(); }
    // "Alle Heizkreise berechnen" on the variant, then every page: what the run found is listed alike.
    void WalkTheRunsFindings(const QString& name, calc::TModelVirBuilding* variant, const QString& finding);

    QList<int> Printed;
    int FailedCircuits = 0;
    int FailedPumpRanges = 0;
    int Reports = 0;
    int FittingLosses = 0;
    int StoredMarks = 0;
    int MessageComparisons = 0;
    int SelectedPages = 0;
    int VisitComparisons = 0;
    int VisitedMessages = 0;

private:
    std::optional<programtest::TRecordedPrints> FPrints;
};

// A circuit's result page was read; its strand was made longer; a printout calculated the building.
// The result page shows the printout's run, the longer strand, never the results of before.
TEST_F(CommandWalkFailing, AResultPageAfterAPrintoutShowsThePrintoutsRun)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    circuit->MaxLaenge = 40;
    ASSERT_TRUE(circuit->Save(true));
    const QString before = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
    const auto strand = [](int metres) { return QStringLiteral("Stranglänge\n%1 m\n").arg(metres); };
    ASSERT_TRUE(before.contains(strand(40))) << before.toStdString();
    for (const bool resultsInFront : {false, true}) {
        SCOPED_TRACE(resultsInFront ? "the result page in front" : "the circuit page in front");
        const int length = resultsInFront ? 150 : 90;
        ClickNode(Form->TreeFrame()->FindNode(circuit));
        if (resultsInFront)
            ClickTab(Form->MainPageControl()->TabBar(), Form->MainPageControl()->TabIndexOf(Form->tabResults));
        circuit->MaxLaenge = length;
        ASSERT_TRUE(circuit->Save(true));
        Printed.clear();
        Run("FileDruck2");
        QApplication::processEvents();
        ASSERT_EQ(Printed.size(), 1) << "the printout's run";
        EXPECT_EQ(variant->RecalcNeeded(), 0);
        auto* frame = Form->findChild<results::TFrmResult*>();
        ASSERT_NE(frame, nullptr);
        if (resultsInFront) {
            for (int i = 0; i < 1000 && !frame->IsSettled(); ++i)
                QTest::qWait(10);
            const QString shown = frame->htmlVentile->toPlainText();
            EXPECT_TRUE(shown.contains(strand(length))) << shown.toStdString();
        }
        // Left and entered again.
        const QString after = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
        EXPECT_TRUE(after.contains(strand(length))) << after.toStdString();
    }
}


// A circuit's result page was read; its pump's kind was changed on the pump page. The result tab
// shows the run of the changed pump, never the controlled pump of before.
TEST_F(CommandWalkFailing, AResultPageAfterAPumpKindChangeShowsTheChangedPump)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    circuit->MaxLaenge = 300;
    ASSERT_TRUE(circuit->Save(true));
    // The controlled pump's run: its range falls short of the strand's head, which fails the circuit.
    const QString controlled = QStringLiteral("geregelte Pumpe (");
    const QString rangeShort = environment::GetText(6063);
    const QString before = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
    ASSERT_TRUE(before.contains(rangeShort)) << before.toStdString();
    ASSERT_TRUE(circuit->IsPumpControlled);

    ClickNode(Form->TreeFrame()->FindNode(circuit));
    ClickTab(Form->MainPageControl()->TabBar(), Form->MainPageControl()->TabIndexOf(Form->tabHeizKreis));
    auto* page = Form->findChild<views_circuit::TfrHeizKreis*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    ClickTab(page->pcHeizkreis->tabBar(), page->pcHeizkreis->indexOf(page->TabSheet4));
    auto* kind = page->findChild<QComboBox*>(QStringLiteral("vgPumpTyp"));
    ASSERT_NE(kind, nullptr);
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down); // "einstellbar"
    ASSERT_FALSE(circuit->IsPumpControlled);
    EXPECT_EQ(variant->RecalcNeeded(), 1);

    const QString after = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
    EXPECT_FALSE(after.contains(controlled)) << after.toStdString();
    EXPECT_FALSE(after.contains(rangeShort)) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("keine Förderhöhe"))) << after.toStdString();
}

// With exchange convectors everywhere the variant calculates, also made afresh.
TEST_F(CommandWalkFailing, AVariantMadeAfreshWithAColdHeatPumpAndConvectorsIsToldAsItsRunFound)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    ASSERT_NE(VariantWithAColdHeatPump(true, true), nullptr);
    WalkFromFertig(QStringLiteral("variant made afresh, heat pump of 58 °C, convectors"));
}

// The assistant with steel radiators as replacements none of whose sizes may change, and a
// target of 45 °C the example house's radiators cannot reach: "Fertig" tells the
// circuits' failure as a recalculation, a reopen and a refused report tell it.
TEST_F(CommandWalkFailing, AResizingThatGivesUpIsToldAfterFertigAsEveryLaterWayTellsIt)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    renovation::TFrSanierAssist* assistant = AssistantWithAColdHeatPump();
    ASSERT_NE(assistant, nullptr);
    calc::TModelVirProject* project = calc::CurrentProject();
    ClickTab(assistant->PageContrSan->tabBar(), assistant->PageContrSan->indexOf(assistant->tabHK));
    ASSERT_EQ(assistant->PageContrSan->currentWidget(), assistant->tabHK);
    // Steel radiators none of whose sizes may change.
    assistant->HKImageComboBox->setCurrentIndex(assistant->HKImageComboBox->findData(2));
    for (QCheckBox* size : {assistant->cbGliedLaenge, assistant->cbTiefeTyp, assistant->cbHoehe})
        if (size->isChecked())
            size->click();
    assistant->cbNedAuswahl->setCurrentText(QStringLiteral("45"));
    if (assistant->cbAukVor->isChecked())
        assistant->cbAukVor->click();
    QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(project->Buildings.Count(), 2);
    ASSERT_TRUE(std::any_of(Variant()->Circuits().begin(), Variant()->Circuits().end(),
                            [](calc::TModelVirCore* c) { return static_cast<calc::TModelVirCircuit*>(c)->ResultFailed(); }))
        << "the case must fail";
    WalkFromFertig(QStringLiteral("assistant, replacements that cannot grow, 45 °C"));
}

// The same variant made afresh: its pages read the same after the assistant's run as after a reopen.
TEST_F(CommandWalkFailing, AVariantMadeAfreshWithAColdHeatPumpAndConvectorsReadsAsAfterAReopen)
{
    WalkMadeByTheAssistant(true, true);
}

// With its own radiators they need more than the heat pump gives: the assistant's run fails.
TEST_F(CommandWalkFailing, AVariantWithAColdHeatPumpAndItsOwnRadiatorsIsToldAsItsRunFound)
{
    WalkMadeByTheAssistant(false, false);
}

// The failing variant made afresh: the assistant's radiator table never reads the variant the
// re-creation deleted.
TEST_F(CommandWalkFailing, AFailingVariantMadeAfreshWithAColdHeatPumpIsToldAsItsRunFound)
{
    WalkMadeByTheAssistant(false, true);
}

TEST_F(CommandWalkFailing, APlantTooColdIsToldAndNeverShownAsAResult)
{
    WalkFailing(TooColdAPlant, QStringLiteral("plant too cold"));
    // The cause is named: what the radiators need beside what the plant gives.
    auto* circuit = Variant()->Circuits().Item<calc::TModelVirCircuit>(0);
    const QString errors = OwnErrors(*circuit).join(QLatin1Char('\n'));
    EXPECT_TRUE(errors.contains(QStringLiteral("Keine gültige Vorlauftemperatur gefunden. Die Heizkörper brauchen mindestens 62 °C, "
                                               "der Wärmeerzeuger liefert höchstens 45 °C.")))
        << errors.toStdString();
}

TEST_F(CommandWalkFailing, PumpsTooWeakForALongStrandAreToldAndNeverShownAsAResult)
{
    WalkFailing(WeakPumps, QStringLiteral("pumps too weak"));
}

TEST_F(CommandWalkFailing, AControlledPumpTooWeakForALongStrandIsToldAndNeverShownAsAResult)
{
    WalkFailing(WeakControlledPumps, QStringLiteral("controlled pump too weak"));
    auto* circuit = Variant()->Circuits().Item<calc::TModelVirCircuit>(0);
    const QString errors = OwnErrors(*circuit).join(QLatin1Char('\n'));
    EXPECT_TRUE(errors.contains(QStringLiteral("Der Einstellbereich der geregelten Pumpe reicht nicht aus. Benötigt werden ")))
        << errors.toStdString();
}

TEST_F(CommandWalkFailing, ARadiatorWithoutASizeIsToldAndNeverShownAsAResult)
{
    WalkFailing(ARadiatorWithoutASize, QStringLiteral("radiator without a size"));
}

TEST_F(CommandWalkFailing, ACircuitWithoutRadiatorsIsNeverShownAsAResult)
{
    WalkFailing(ACircuitWithoutRadiators, QStringLiteral("circuit without radiators"), false);
}

TEST_F(CommandWalkFailing, ASmallFittingsLossIsNeverShownAsAResultOfAnotherFlow)
{
    WalkFailing(ASmallFitting, QStringLiteral("fitting of kv 0,8"), false);
}


// The input pages of a failed circuit: every sub-page of its circuit page (the hidden curve page
// too) and the pages of the nodes below it, each tab of theirs, read as shown. No field, cell or
// label shows a number its run computed (the circuit's flow, the pump's head, a radiator's flow) as
// if it were a result.
class CommandWalkFailingInputPages : public CommandWalkFailing {
protected:
    // Every text a page shows: its visible fields, labels and grid cells, with where it stands.
    static QStringList ShownTexts(QWidget& page)
    {
        QStringList texts;
        for (QLineEdit* edit : page.findChildren<QLineEdit*>())
            if (edit->isVisibleTo(&page) && !edit->text().isEmpty())
                texts << edit->objectName() + QStringLiteral(" = ") + edit->text().trimmed();
        for (QLabel* label : page.findChildren<QLabel*>())
            if (label->isVisibleTo(&page) && !label->text().isEmpty())
                texts << label->objectName() + QStringLiteral(" = ") +
                             QTextDocumentFragment::fromHtml(label->text()).toPlainText().trimmed();
        for (QTableWidget* grid : page.findChildren<QTableWidget*>())
            if (grid->isVisibleTo(&page))
                for (int r = 0; r < grid->rowCount(); ++r)
                    for (int c = 0; c < grid->columnCount(); ++c)
                        if (QTableWidgetItem* item = grid->item(r, c))
                            texts << grid->objectName() + QStringLiteral("[%1,%2] = ").arg(r).arg(c) + item->text().trimmed();
        return texts;
    }

    // Every text of one page, each of its tabs in turn (the circuit page's sub-pages by its own
    // switch, which also reaches the curve page whose tab is hidden).
    QStringList TextsOfEveryTab(QWidget& page)
    {
        QStringList texts;
        if (auto* circuitPage = page.findChild<views_circuit::TfrHeizKreis*>(); circuitPage && circuitPage->isVisibleTo(&page)) {
            for (QWidget* sub : {circuitPage->TabSheet1, circuitPage->TabSheet4, circuitPage->tabKennlinie, circuitPage->TabSheet3}) {
                circuitPage->SetActivePage(sub);
                QApplication::processEvents();
                texts << ShownTexts(page);
                ++SubPagesRead;
            }
            return texts;
        }
        texts << ShownTexts(page);
        for (QTabWidget* tabs : page.findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(&page))
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                ClickTab(tabs->tabBar(), i);
                texts << ShownTexts(page);
                ++SubPagesRead;
            }
        }
        return texts;
    }

    // The node clicked, then each input page its tabs offer (the result tab aside, read by the
    // walk's other checks), as the user clicks the tab.
    QStringList TextsOfTheInputPages(mainwindow::TTreeNode* node)
    {
        QStringList texts;
        mainwindow::TPageControl* pages = Form->MainPageControl();
        for (int i = 0; i < pages->TabBar()->count(); ++i) {
            ClickNode(node);
            if (!pages->TabBar()->isTabVisible(i) || pages->PageAtTab(i) == Form->tabResults)
                continue;
            ClickTab(pages->TabBar(), i);
            // A tab of another level takes the selection to a node of its own: not this node's page.
            if (Form->TreeFrame()->Selected() != node)
                continue;
            if (QWidget* page = pages->ActivePage(); page && page != Form->tabResults) {
                texts << TextsOfEveryTab(*page);
                ++InputPagesRead;
            }
        }
        return texts;
    }

    static void Below(mainwindow::TTreeNode* node, std::vector<mainwindow::TTreeNode*>& nodes)
    {
        nodes.push_back(node);
        for (int i = 0; i < node->childCount(); ++i)
            if (auto* child = dynamic_cast<mainwindow::TTreeNode*>(node->child(i)))
                Below(child, nodes);
    }

    // Each failed circuit of the variant: the numbers its run left, and every text of its pages
    // and of the pages below it; a field or cell that reads one of them, or a label that gives one
    // with its unit, is an attempt's number shown as a result.
    void ExpectNoAttemptOnTheInputPages(const QString& stage)
    {
        const int before = FailedCircuitsRead;
        for (calc::TModelVirCore* o : Variant()->Circuits()) {
            auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
            if (!circuit->ResultFailed())
                continue;
            const QString where = stage + QStringLiteral(", circuit \"") + circuit->Name + QLatin1Char('"');
            QStringList whole; // shown alone in a field or cell
            QStringList withUnit;
            const auto liters = [](double flow) { return QString::number(environment::Round(flow * 1000.0)); };
            if (circuit->Volumenstrom > 0.0) {
                whole << liters(circuit->Volumenstrom);
                withUnit << liters(circuit->Volumenstrom) + QStringLiteral(" l/h");
                ++AttemptFlows;
            }
            for (const double head : {circuit->Foerderhoehe, circuit->PumpHeadDesign})
                if (head > 0.0) {
                    whole << QString::number(environment::Round(head));
                    withUnit << QString::number(environment::Round(head)) + QStringLiteral(" mbar");
                }
            for (calc::TModelVirRadiator* r = circuit->FirstRadiator(); r; r = circuit->NextRadiator(r))
                if (r->VolumeFlow > 0.0)
                    withUnit << liters(r->VolumeFlow) + QStringLiteral(" l/h");
            std::vector<mainwindow::TTreeNode*> nodes;
            Below(Form->TreeFrame()->FindNode(circuit), nodes);
            ASSERT_FALSE(nodes.empty()) << where.toStdString();
            for (mainwindow::TTreeNode* node : nodes) {
                for (const QString& text : TextsOfTheInputPages(node)) {
                    const QString value = text.section(QStringLiteral(" = "), 1);
                    EXPECT_FALSE(whole.contains(value)) << where.toStdString() << ", node \"" << node->text(0).toStdString()
                                                        << "\": the run's number " << text.toStdString();
                    for (const QString& number : withUnit) {
                        EXPECT_FALSE(value.contains(number)) << where.toStdString() << ", node \"" << node->text(0).toStdString()
                                                             << "\": the run's number " << text.toStdString();
                    }
                }
                ++NodesRead;
            }
            ++FailedCircuitsRead;
        }
        Reach << QStringLiteral("%1: %2 failed circuits' input pages read").arg(stage).arg(FailedCircuitsRead - before);
    }

    // The variant broken, calculated, then closed and opened again, then printed (a report that
    // calculates): after each the input pages of its failed circuits are read.
    void WalkTheInputPages(const std::function<void(calc::TModelVirBuilding&)>& breakVariant, const QString& name)
    {
        ASSERT_NE(CalculatedVariant(breakVariant), nullptr);
        ExpectNoAttemptOnTheInputPages(name + QStringLiteral(", calculate all"));
        Form->OpenProject(FileName());
        ASSERT_NE(calc::CurrentProject(), nullptr);
        ExpectNoAttemptOnTheInputPages(name + QStringLiteral(", closed and opened again"));
        ClickNode(Form->TreeFrame()->FindNode(Variant()->Circuits().First()));
        Run("FileDruck2");
        QApplication::processEvents();
        ExpectNoAttemptOnTheInputPages(name + QStringLiteral(", after a report that calculated"));
        EXPECT_GT(FailedCircuitsRead, 0) << name.toStdString() << ": the case must fail";
        Reach << QStringLiteral("%1: %2 failed circuits read (%3 with an attempt's flow), %4 nodes below them, %5 input "
                                "pages, %6 of their tabs")
                     .arg(name)
                     .arg(FailedCircuitsRead)
                     .arg(AttemptFlows)
                     .arg(NodesRead)
                     .arg(InputPagesRead)
                     .arg(SubPagesRead);
    }

    int FailedCircuitsRead = 0;
    int AttemptFlows = 0;
    int NodesRead = 0;
    int SubPagesRead = 0;
    int InputPagesRead = 0;
};

TEST_F(CommandWalkFailingInputPages, APlantTooColdLeavesNoNumberOfItsRunOnTheInputPages)
{
    WalkTheInputPages(TooColdAPlant, QStringLiteral("plant too cold"));
}

TEST_F(CommandWalkFailingInputPages, PumpsTooWeakLeaveNoNumberOfTheirRunOnTheInputPages)
{
    WalkTheInputPages(WeakPumps, QStringLiteral("pumps too weak"));
    EXPECT_GT(AttemptFlows, 0) << "no failed circuit kept a flow: the walk would show nothing";
}

TEST_F(CommandWalkFailingInputPages, ARadiatorWithoutASizeLeavesNoNumberOfItsRunOnTheInputPages)
{
    WalkTheInputPages(ARadiatorWithoutASize, QStringLiteral("radiator without a size"));
}

// A run that only warned (controlled pumps without their curves), a typed edit of a circuit after it, and each of
// them left by a close and reopen: every circuit, its building and the project's node tell on
// their icons and hints what the run found or that a new calculation waits, never the green of a
// run that no longer stands.
TEST_F(CommandWalkFailing, TheTreeTellsAWarningRunAnEditAndAReopenOnEveryLevel)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ControlledPumpsWithoutCurves(*variant);
    Form->TreeFrame()->BuildTree(calc::CurrentProject());
    ClickNode(Form->TreeFrame()->FindNode(variant));
    Run("acCalcAll");
    QApplication::processEvents();
    const auto icon = [this](const calc::TModelVirCore* object) {
        mainwindow::TTreeNode* node = Form->TreeFrame()->FindNode(object);
        return node ? node->StateIndex() : -1;
    };
    const int warning = mainwindow::StateImageIndex(calc::stWarning);
    bool warned = false;
    for (calc::TModelVirCore* o : Variant()->Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
        ASSERT_FALSE(circuit->ResultFailed()) << "the case must calculate";
        if (circuit->State == calc::stWarning) {
            warned = true;
            EXPECT_EQ(icon(circuit), warning) << circuit->Name.toStdString();
        }
    }
    ASSERT_TRUE(warned) << "the case must warn";
    EXPECT_EQ(icon(Variant()), warning) << "the building of a circuit that warns";
    EXPECT_EQ(icon(calc::CurrentProject()), warning) << "the project of a building that warns";

    // Each stage as it was left is what the tree shows after a close and reopen.
    const auto reopen = [this](const QString& stage) {
        const QStringList closed = TreeStates();
        Form->OpenProject(FileName());
        ASSERT_NE(calc::CurrentProject(), nullptr);
        ExpectTheIconsOfTheClose(closed, stage);
    };
    reopen(QStringLiteral("a run that only warned"));

    // The strand of the first circuit typed longer on its page: every circuit of the building waits
    // for a new calculation (the building's run ties them), and so do the building and the project.
    auto* first = Variant()->Circuits().Item<calc::TModelVirCircuit>(0);
    const int original = icon(calc::CurrentProject()->Buildings.First());
    ClickNode(Form->TreeFrame()->FindNode(first));
    ClickTab(Form->MainPageControl()->TabBar(), Form->MainPageControl()->TabIndexOf(Form->tabHeizKreis));
    auto* length = Form->findChild<QLineEdit*>(QStringLiteral("EditMaxLength"));
    ASSERT_NE(length, nullptr);
    ASSERT_TRUE(length->isVisible());
    length->setFocus();
    length->selectAll();
    QTest::keyClicks(length, QString::number(first->MaxLaenge + 20));
    QTest::keyClick(length, Qt::Key_Tab);
    QApplication::processEvents();
    const QString recalc = environment::GetText(5707);
    const auto expectWaiting = [&](const QString& stage) {
        for (calc::TModelVirCore* c : Variant()->Circuits()) {
            EXPECT_EQ(icon(c), warning) << stage.toStdString() << ", circuit \"" << c->Name.toStdString() << "\"";
            EXPECT_TRUE(Form->TreeFrame()->HintText(Form->TreeFrame()->FindNode(c)).contains(recalc))
                << stage.toStdString() << ", circuit \"" << c->Name.toStdString() << "\"";
        }
        EXPECT_EQ(icon(Variant()), warning) << stage.toStdString();
        EXPECT_EQ(icon(calc::CurrentProject()), warning) << stage.toStdString();
        EXPECT_EQ(icon(calc::CurrentProject()->Buildings.First()), original) << stage.toStdString() << ": the original was not edited";
    };
    expectWaiting(QStringLiteral("after the edit"));
    reopen(QStringLiteral("edited after the run"));
    expectWaiting(QStringLiteral("edited, closed and opened again"));

    // Calculated again, the run's outcome stands again on every level.
    ClickNode(Form->TreeFrame()->FindNode(Variant()));
    Run("acCalcAll");
    QApplication::processEvents();
    for (calc::TModelVirCore* c : Variant()->Circuits())
        EXPECT_FALSE(Form->TreeFrame()->HintText(Form->TreeFrame()->FindNode(c)).contains(recalc)) << c->Name.toStdString();
    reopen(QStringLiteral("calculated again"));
    Reach << QStringLiteral("a run that only warned, an edit and a recalculation: %1 icons and hints compared after a reopen")
                 .arg(StoredMarks);
}

} // namespace

// A variant with a second circuit that has no rooms: the building's result pages a command shows
// read the same after "Alle Heizkreise berechnen", after the first circuit was calculated alone on
// its result page and after a refused printout. The first circuit is balanced and preset by every
// one of them.
TEST_F(CommandWalkFailing, AnEmptySecondCircuitLeavesTheBuildingsPagesAlikeWhateverTheOrder)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ClickNode(Form->TreeFrame()->FindNode(variant));
    Run("acRegelgruppeEinfuegen");
    QApplication::processEvents();
    ASSERT_EQ(variant->Circuits().Count(), 2);
    auto* first = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    ASSERT_EQ(variant->Circuits().Item<calc::TModelVirCircuit>(1)->Rooms().Count(), 0);

    // The building's pages as the command left them, each sub-page clicked; the first circuit's
    // presettings beside them.
    const auto shownPages = [this, variant, first] {
        auto* frame = Form->findChild<results::TFrmResult*>();
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return QString();
        EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->tabResults);
        EXPECT_EQ(frame->ShownGuid(), variant->GetGuid().ToString()) << "the building's pages";
        QStringList read;
        for (QTextBrowser* page : {frame->htmlHeizLast, frame->HTMLRaum, frame->htmlVentile, frame->htmlSanierung}) {
            const int index = frame->PageControl1->indexOf(page->parentWidget());
            if (index < 0 || !frame->PageControl1->isTabVisible(index))
                continue;
            ClickTab(frame->PageControl1->tabBar(), index);
            for (int i = 0; i < 1000 && !frame->IsSettled(); ++i)
                QTest::qWait(10);
            read << page->toPlainText();
        }
        for (const calc::TModelVirRadiator* r = first->FirstRadiator(); r; r = first->NextRadiator(r)) {
            EXPECT_FALSE(r->PresettingText.isEmpty()) << r->Name.toStdString();
            read << r->Name + QStringLiteral(": ") + r->PresettingText;
        }
        return read.join(QLatin1Char('\n'));
    };
    const auto calculateAll = [this, variant] {
        ClickNode(Form->TreeFrame()->FindNode(variant));
        Run("acCalcAll");
        QApplication::processEvents();
    };
    calculateAll();
    ASSERT_TRUE(variant->Circuits().Item<calc::TModelVirCircuit>(1)->ResultFailed()) << "the case must fail";
    const QString afterAll = shownPages();

    ResultPage(*first, &results::TFrmResult::htmlVentile);
    EXPECT_FALSE(first->ResultFailed());
    calculateAll();
    EXPECT_EQ(shownPages().toStdString(), afterAll.toStdString()) << "after the circuit was calculated alone";

    ClickNode(Form->TreeFrame()->FindNode(first));
    Dialogs.Requests.clear();
    Printed.clear();
    Run("FileDruck2");
    QApplication::processEvents();
    EXPECT_TRUE(Printed.isEmpty());
    EXPECT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(shownPages().toStdString(), afterAll.toStdString()) << "after a refused printout";
}

// An original whose circuit cannot be calculated (its plant's limits crossed): "Sanierung drucken"
// of its sound variant prints nothing and says so as every refused printout does, naming the
// original, its circuit and the errors, and leading to pages an ordinary building has. The
// original's result tab stays hidden: its pages are its building's and its circuit's.
TEST_F(CommandWalkFailing, ABrokenOriginalIsToldByTheComparisonAsEveryRefusalTellsIt)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    auto* original = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    auto* broken = original->Circuits().Item<calc::TModelVirCircuit>(0);
    // A plant whose lowest flow temperature lies above its highest puts the original in error.
    calc::TModelVirPlant* plant = original->FirstPlant();
    ASSERT_NE(plant, nullptr);
    plant->MinTemperGef = true;
    plant->MinTemper = plant->MaxTemper + 5.0;
    ASSERT_TRUE(plant->Save(false));
    // The comparison drawn by the print engine, its preview counted instead of shown.
    PrintForReal();
    printtest::InitPrintEngineIn(Temp.filePath(QStringLiteral("Print")) + u'/', QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18NDV.MDB"));
    print::TRecordingPrintDevice device;
    int previews = 0;
    const print::TModalRunner runner = print::SetModalRunner([&previews](QDialog&) { return ++previews, int(QDialog::Accepted); });
    print::IPrintDevice* const formerDevice = print::SetPrintDevice(&device);
    print::JobState() = print::TJobState();
    ClickNode(Form->TreeFrame()->FindNode(variant->Circuits().First()));
    Dialogs.Requests.clear();
    Run("FileDruckSanierung");
    QApplication::processEvents();
    printtest::RestorePrintEngine(runner, formerDevice);
    EXPECT_EQ(previews, 0) << "a comparison was shown";
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    const QString told = Dialogs.Requests[0].Msg;
    const auto quoted = [](const QString& name) { return QStringLiteral("\u201E") + name + QStringLiteral("\u201C"); };
    EXPECT_TRUE(told.startsWith(QStringLiteral("Es wird nichts gedruckt"))) << told.toStdString();
    EXPECT_TRUE(told.contains(quoted(original->Name)) && told.contains(quoted(broken->Name))) << told.toStdString();
    const QStringList errors = OwnErrors(*original) + OwnErrors(*plant) + OwnErrors(*broken);
    ASSERT_FALSE(errors.isEmpty());
    for (const QString& error : errors)
        EXPECT_TRUE(told.contains(error.left(40))) << error.toStdString() << "\n" << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Ergebnisseite"))) << told.toStdString();
    // The variant's renovation pages, circuit and building, tell the original's failure as the
    // refusal tells it: the same messages in the same order.
    for (calc::TModelVirCore* shown : {static_cast<calc::TModelVirCore*>(variant->Circuits().First()), static_cast<calc::TModelVirCore*>(variant)}) {
        const QString page = ResultPage(*shown, &results::TFrmResult::htmlSanierung);
        if (!testsupport::PictureFolder().isEmpty()) {
            Form->resize(1024, 768);
            QApplication::processEvents();
            testsupport::SavePicture(*Form, QStringLiteral("broken_original_renovation_page_") + QString::number(shown == variant));
        }
        EXPECT_TRUE(page.contains(broken->Name) && page.contains(original->Name)) << page.toStdString();
        ExpectListedInTheRefusalsOrder(page, told, QStringLiteral("broken original, the renovation page of ") + shown->Name);
    }
    // The pages it leads to are there for the original.
    ClickNode(Form->TreeFrame()->FindNode(broken));
    EXPECT_TRUE(Form->MainPageControl()->TabBar()->isTabVisible(Form->MainPageControl()->TabIndexOf(Form->tabHeizKreis)));
    ClickNode(Form->TreeFrame()->FindNode(original));
    EXPECT_TRUE(Form->MainPageControl()->TabBar()->isTabVisible(Form->MainPageControl()->TabIndexOf(Form->tabGebDaten)));
    Reach << QStringLiteral("broken original: the comparison's refusal names \"%1\", \"%2\" and %3 errors")
                 .arg(original->Name, broken->Name)
                 .arg(errors.size());
}

namespace {

// The window's tree sync with a look at each object before the run's end has it re-checked: what the
// run found on it, before any check of the tree or a page could add or drop a message. Looks begin
// once the run settles its first circuit.
class TRunFindings : public calc::ICalcTreeSync
{
public:
    explicit TRunFindings(calc::ICalcTreeSync* next) : Next(next) {}
    void RecheckState(calc::TModelVirCore* object) override
    {
        auto* circuit = dynamic_cast<calc::TModelVirCircuit*>(object);
        FSettling = FSettling || (circuit && circuit->HasCalculationOutcome());
        if (FSettling && object && !Seen.contains(object))
            Seen.insert(object, MessageLines(*object));
        if (Next)
            Next->RecheckState(object);
    }
    void SelectObject(calc::TModelVirCore* object) override
    {
        if (Next)
            Next->SelectObject(object);
    }
    void RenameNode(calc::TModelVirCore* object) override
    {
        if (Next)
            Next->RenameNode(object);
    }
    void NamePastedObject(calc::TModelVirCore* object) override
    {
        if (Next)
            Next->NamePastedObject(object);
    }

    // The variant's messages as VariantMessages lists them, each object's as the run left it.
    QStringList Of(calc::TModelVirBuilding& variant) const
    {
        return VariantLines(variant, [this](const calc::TModelVirCore& object) {
            return Seen.contains(&object) ? Seen.value(&object) : MessageLines(object);
        });
    }

    calc::ICalcTreeSync* Next;
    QMap<const calc::TModelVirCore*, QStringList> Seen;

private:
    bool FSettling = false;
};

void ReturnsUpTo30(calc::TModelVirBuilding& variant)
{
    calc::TModelVirPlant* plant = variant.FirstPlant();
    ASSERT_NE(plant, nullptr);
    plant->WarmErzTyp = calc::wetFernwaerme;
    plant->RuckTemper = 30.0;
    ASSERT_TRUE(plant->Save(false));
}

} // namespace

// What "Alle Heizkreise berechnen" finds on the building itself and on its circuits, also what leads
// to another object (the building, a radiator), is what the variant lists as the command leaves it
// and after every node, result page and report was visited: read before the tree's first re-check,
// since a re-check that drops a finding would otherwise already have dropped it.
void CommandWalkFailing::WalkTheRunsFindings(const QString& name, calc::TModelVirBuilding* variant, const QString& finding)
{
    ASSERT_NE(variant, nullptr);
    Form->TreeFrame()->BuildTree(calc::CurrentProject());
    ClickNode(Form->TreeFrame()->FindNode(variant));
    TRunFindings findings(calc::CalcTreeSync());
    calc::SetCalcTreeSync(&findings);
    Run("acCalcAll");
    QApplication::processEvents();
    calc::SetCalcTreeSync(findings.Next);
    const QStringList found = findings.Of(*Variant());
    ASSERT_TRUE(found.join(QLatin1Char('\n')).contains(finding)) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(VariantMessages().join(QLatin1Char('\n')).toStdString(), found.join(QLatin1Char('\n')).toStdString())
        << name.toStdString() << ": as the command left them";
    const bool failed = std::any_of(Variant()->Circuits().begin(), Variant()->Circuits().end(),
                                    [](calc::TModelVirCore* c) { return static_cast<calc::TModelVirCircuit*>(c)->ResultFailed(); });
    WalkEveryPage(name, failed);
    EXPECT_EQ(VariantMessages().join(QLatin1Char('\n')).toStdString(), found.join(QLatin1Char('\n')).toStdString())
        << name.toStdString() << ": after every page";
    Reach << QStringLiteral("%1 (%2): the run's %3 messages, %4 objects read before their first re-check, compared "
                            "with what the variant lists as the command left it and after every page")
                 .arg(name, failed ? QStringLiteral("fails") : QStringLiteral("calculates"))
                 .arg(found.size())
                 .arg(findings.Seen.size());
}

// The building's own finding: a circuit returns warmer than the district heating takes.
TEST_F(CommandWalkFailing, TheRunsFindingOnTheBuildingOutlivesEveryVisit)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ReturnsUpTo30(*variant);
    WalkTheRunsFindings(QStringLiteral("district heating taking returns up to 30 °C"), variant, environment::GetText(5699));
}

// A circuit's finding that leads to the building.
TEST_F(CommandWalkFailing, TheRunsFindingOfACircuitLeadingToTheBuildingOutlivesEveryVisit)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ARadiatorWithoutASize(*variant);
    WalkTheRunsFindings(QStringLiteral("radiator without a size"), variant,
                        QStringLiteral("Für das Gebäude konnte keine gültige Vorlauftemperatur gefunden werden"));
}

// A circuit's findings that lead to its radiators: those the assistant's renovation resized.
TEST_F(CommandWalkFailing, TheRunsFindingsOfACircuitLeadingToItsRadiatorsOutliveEveryVisit)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    WalkTheRunsFindings(QStringLiteral("variant the assistant made with convectors"), VariantWithAColdHeatPump(true, false),
                        QStringLiteral("Sanierung angepasst"));
}

// A failed circuit's messages name as resized only the radiators its pages list as replaced: the
// assistant's run that fails undoes its resizing but keeps the renovation's marks.
TEST_F(CommandWalkFailing, AFailedCircuitsMessagesNameTheRadiatorsItsPagesListAsReplaced)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    calc::TModelVirBuilding* variant = VariantWithAColdHeatPump(false, false);
    ASSERT_NE(variant, nullptr);
    int failed = 0, undone = 0, named = 0;
    for (int visit = 0; visit < 2; ++visit) {
        for (calc::TModelVirCore* o : variant->Circuits()) {
            auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
            if (visit == 1)
                circuit->Check();
            failed += circuit->ResultFailed() ? 1 : 0;
            for (calc::TModelVirRadiator* r = circuit->FirstRadiator(); r; r = circuit->NextRadiator(r)) {
                const QString text = calc::TModelVirCircuit::RenovatedRadiatorText(*r);
                bool told = false;
                for (int i = 0; i < circuit->Messages().Count(); ++i)
                    told = told || circuit->Messages().GetItem(i)->GetText() == text;
                EXPECT_EQ(told, circuit->ShownAsReplaced(*r)) << visit << ' ' << text.toStdString();
                undone += r->Saniert && !circuit->ShownAsReplaced(*r) ? 1 : 0;
                named += told ? 1 : 0;
            }
        }
    }
    ASSERT_GT(failed, 0) << "the case must fail";
    Reach << QStringLiteral("variant, heat pump of 58 °C, its own radiators: %1 radiators whose resizing the run undid, %2 "
                            "named as resized, over the run and a re-check of %3 failed circuits")
                 .arg(undone)
                 .arg(named)
                 .arg(failed);
}

// "Replaced" is one rule everywhere, whatever the way there: a radiator of a variant is replaced when
// the file holds for it another type or size than for its counterpart in the original, both given.
// Over variants the assistant makes (a failing and a calculating one, a lower target with new
// windows, two circuits) and the orders a user takes (the assistant's run, a recalculation, a
// reopen, an edit of the original, a size emptied), the messages, the valve page, the renovation
// evaluation and the comparison printout name the same radiators, and a reopen changes none of them.
TEST_F(CommandWalkFailing, EveryPlaceTellsTheSameRadiatorsAsReplacedAfterEveryOrder)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    const TAssistantChoice choices[] = {
        {"target 55 °C, its own radiators", "55", false, false, false},
        {"target 55 °C, convectors", "55", true, false, false},
        {"target 45 °C, new windows, its own radiators", "45", false, true, false},
        {"two circuits, target 55 °C, its own radiators", "55", false, false, true},
    };
    const auto calculateAll = [this] {
        ClickNode(Form->TreeFrame()->FindNode(Variant()));
        Run("acCalcAll");
        QApplication::processEvents();
    };
    const auto reopen = [this] {
        Form->OpenProject(FileName());
        ASSERT_NE(calc::CurrentProject(), nullptr);
    };
    int number = 0;
    for (const TAssistantChoice& choice : choices) {
        const QString name = QString::fromUtf8(choice.Name);
        SCOPED_TRACE(choice.Name);
        calc::TModelVirBuilding* variant = VariantByTheAssistant(choice, ++number);
        ASSERT_NE(variant, nullptr);
        const bool failed = std::any_of(variant->Circuits().begin(), variant->Circuits().end(),
                                        [](calc::TModelVirCore* c) { return static_cast<calc::TModelVirCircuit*>(c)->ResultFailed(); });
        const QStringList made = ExpectOneListOfReplaced(name + QStringLiteral(", made"));
        calculateAll();
        EXPECT_EQ(ExpectOneListOfReplaced(name + QStringLiteral(", calculated again")), made);
        reopen();
        EXPECT_EQ(ExpectOneListOfReplaced(name + QStringLiteral(", opened again")), made);

        // The original edited: the counterpart of the first replaced radiator takes its size (or,
        // with none replaced, the first counterpart another size), not calculated since.
        {
            auto* circuit = Variant()->Circuits().Item<calc::TModelVirCircuit>(0);
            auto* originalCircuit = Variant()->GetOriginalBuilding()->Circuits().Item<calc::TModelVirCircuit>(0);
            calc::TModelVirRadiator* r = circuit->FirstRadiator();
            calc::TModelVirRadiator* old = originalCircuit->FirstRadiator();
            while (r && old && !made.isEmpty() && !made.contains(r->GetGuid().ToString())) {
                r = circuit->NextRadiator(r);
                old = originalCircuit->NextRadiator(old);
            }
            ASSERT_TRUE(r && old);
            if (made.isEmpty()) {
                old->NormLeistung75_65_20 += 100.0;
                old->RadiatorType = calc::rtOther;
            } else {
                old->RadiatorType = r->RadiatorType;
                old->Hoehe = r->Hoehe;
                old->Breite = r->Breite;
                old->Tiefe = r->Tiefe;
                old->Gliedanzahl = r->Gliedanzahl;
                old->PlattenArt = r->PlattenArt;
                old->NormLeistung75_65_20 = r->NormLeistung75_65_20;
            }
            old->UpdateDisplayName();
            ASSERT_TRUE(old->Save(true));
            const QString id = r->GetGuid().ToString();
            const QStringList edited = ExpectOneListOfReplaced(name + QStringLiteral(", original edited"));
            EXPECT_NE(edited.contains(id), made.contains(id)) << "the edited counterpart decides";
            reopen();
            EXPECT_EQ(ExpectOneListOfReplaced(name + QStringLiteral(", original edited, opened again")), edited);
        }

        // A size of the variant's first radiator emptied, then calculated: no radiator without a
        // size is replaced.
        {
            calc::TModelVirRadiator* r = Variant()->Circuits().Item<calc::TModelVirCircuit>(0)->FirstRadiator();
            ASSERT_NE(r, nullptr);
            switch (r->RadiatorType) {
            case calc::rtCast:
            case calc::rtSteel: r->Gliedanzahl = 0; break;
            case calc::rtPanel:
            case calc::rtAUK: r->Breite = 0; break;
            default: r->NormLeistung75_65_20 = 0.0; break;
            }
            r->UpdateDisplayName();
            ASSERT_TRUE(r->Save(true));
            const QString id = r->GetGuid().ToString();
            calculateAll();
            const QStringList emptied = ExpectOneListOfReplaced(name + QStringLiteral(", a size emptied, calculated"));
            EXPECT_FALSE(emptied.contains(id));
            reopen();
            EXPECT_EQ(ExpectOneListOfReplaced(name + QStringLiteral(", a size emptied, opened again")), emptied);
        }
        Reach << QStringLiteral("%1 (%2): %3 radiators replaced, compared over messages, the valve page, the "
                                "renovation evaluation and the comparison printout after the run, a recalculation, "
                                "an edit of the original, a size emptied and each reopen")
                     .arg(name, failed ? QStringLiteral("fails") : QStringLiteral("calculates"))
                     .arg(made.size());
    }
}
