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

#include "Numbers.h"
#include "modPlant.h"
#include "modVirRadiator.h"

#include <QComboBox>
#include <QMap>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>

#include <algorithm>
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

    // Opened again, a building the file keeps marked shows no circuit as calculated before one is
    // calculated: the tree as the project opens, before any click.
    void ExpectTheStoredMarkOnTheCircuitIcons(const QString& name)
    {
        calc::TModelVirBuilding* variant = Variant();
        if (!variant->RecalcNeeded())
            return;
        for (calc::TModelVirCore* c : variant->Circuits()) {
            mainwindow::TTreeNode* node = Form->TreeFrame()->FindNode(c);
            ASSERT_NE(node, nullptr);
            EXPECT_NE(node->StateIndex(), mainwindow::StateImageIndex(calc::stOk))
                << name.toStdString() << ", circuit \"" << c->Name.toStdString() << "\" looks calculated after a reopen";
            ++StoredMarks;
        }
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

    // Every report of the print menu refuses a variant with a failed circuit and names the errors its
    // circuits' pages name.
    void ExpectEveryReportRefused(const QString& stage)
    {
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
            EXPECT_TRUE(told.startsWith(QStringLiteral("Es wird nichts gedruckt"))) << where.toStdString() << ": " << told.toStdString();
            ExpectTheResultPageIsTheSelectedNodes(where);
            QStringList known;
            for (calc::TModelVirCore* c : variant->Circuits()) {
                known << OwnErrors(*c);
                for (calc::TModelVirCore* room : static_cast<calc::TModelVirCircuit*>(c)->Rooms())
                    for (calc::TModelVirCore* radiator : static_cast<calc::TModelVirRoom*>(room)->Radiators())
                        known << OwnErrors(*radiator);
            }
            known << OwnErrors(*variant);
            for (const QString& line : told.split(QLatin1Char('\n'))) {
                if (!line.startsWith(QStringLiteral("- ")) || line == QStringLiteral("- ..."))
                    continue;
                const QString reason = line.mid(2);
                EXPECT_TRUE(std::any_of(known.cbegin(), known.cend(),
                                        [&reason](const QString& k) { return reason.contains(k.left(40)) || k.contains(reason.left(40)); }))
                    << where.toStdString() << ": a reason no page lists: " << line.toStdString();
            }
        }
    }

    // What the variant's pages and refused reports list: every message of the building, its plant,
    // circuits, rooms and heated radiators, by kind, object and text (order aside).
    QStringList VariantMessages() const
    {
        QStringList all;
        auto take = [&all](const calc::TModelVirCore& object) {
            for (int i = 0; i < object.Messages().Count(); ++i) {
                const calc::TMeldung* m = object.Messages().GetItem(i);
                const calc::TModelVirCore* target = m->GetTarget();
                all << QStringLiteral("%1 %2 (%3): %4").arg(m->GetKind()).arg(object.Name, target ? target->Name : QString(), m->GetText());
            }
        };
        calc::TModelVirBuilding* variant = Variant();
        take(*variant);
        if (calc::TModelVirPlant* plant = variant->FirstPlant())
            take(*plant);
        for (calc::TModelVirCore* c : variant->Circuits()) {
            take(*c);
            for (calc::TModelVirCore* room : static_cast<calc::TModelVirCircuit*>(c)->Rooms()) {
                take(*room);
                if (static_cast<calc::TModelVirRoom*>(room)->Beheizt)
                    for (calc::TModelVirCore* radiator : static_cast<calc::TModelVirRoom*>(room)->Radiators())
                        take(*radiator);
            }
        }
        all.sort();
        return all;
    }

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

        Form->OpenProject(FileName());
        ASSERT_NE(calc::CurrentProject(), nullptr);
        EXPECT_EQ(Variant()->RecalcNeeded() != 0, failed) << name.toStdString();
        ExpectTheStoredMarkOnTheCircuitIcons(name);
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

    // The walk over a variant broken by breakVariant; mustFail: the case is one whose run fails (else
    // the walk checks whatever the run gives).
    void WalkFailing(const std::function<void(calc::TModelVirBuilding&)>& breakVariant, const QString& name,
                     bool mustFail = true)
    {
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
        calc::TModelVirBuilding* variant = MakeVariant();
        ASSERT_NE(variant, nullptr);
        breakVariant(*variant);
        Form->TreeFrame()->BuildTree(calc::CurrentProject());
        ClickNode(Form->TreeFrame()->FindNode(variant));
        Run("acCalcAll");
        QApplication::processEvents();
        const bool failed = std::any_of(variant->Circuits().begin(), variant->Circuits().end(),
                                        [](calc::TModelVirCore* c) { return static_cast<calc::TModelVirCircuit*>(c)->ResultFailed(); });
        if (mustFail) {
            ASSERT_TRUE(failed) << name.toStdString() << ": the case must fail";
        }
        const QString file = FileName();

        const QString calculated = name + QStringLiteral(", calculate all");
        const QMap<QString, QString> afterRun = WalkEveryPage(calculated, failed);

        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        EXPECT_EQ(Variant()->RecalcNeeded() != 0, failed) << name.toStdString() << ": the file keeps a failed run's building marked";
        ExpectTheStoredMarkOnTheCircuitIcons(name);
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
                                "losses compared with the flow shown, %7 circuit icons after a reopen, %8 messages "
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
        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        EXPECT_EQ(Variant()->RecalcNeeded() != 0, failed) << name.toStdString();
        ExpectTheStoredMarkOnTheCircuitIcons(name);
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
    const QString controlled = QStringLiteral("geregelte Pumpe (");
    const QString before = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
    ASSERT_TRUE(before.contains(controlled)) << before.toStdString();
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

} // namespace
