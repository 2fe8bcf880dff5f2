// The command walk on renovation variants whose calculation fails (a plant too cold for the
// radiators, pumps too weak for a long strand, a radiator without a size, ...): the ways to spoil a
// variant, the lines its messages are compared by, and the fixture that makes the variants, runs the
// commands and visits every node, result page and report of the print menu.
#pragma once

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

#include "CalcDriver.h"
#include "HydraulicBalancing.h"
#include "PumpStages.h"

#include "BuildingCopy.h"
#include "HtmlOutput.h"
#include "RenovationRows.h"
#include "ResultTables.h"

#include "Numbers.h"
#include "modPlant.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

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

namespace programtest {

// What the print menu's reports of a variant are asked for (the plant sheet prints the selected circuit's).
inline const char* const PrintCommands[] = {"mbRaum",     "FileDruck1", "FileDruck2",      "FileDruck3",        "FileDruck4",
                                     "mbKfWPrint", "FileDruck5", "FileKesselDruck", "FileDruckSanierung"};

inline void TooColdAPlant(calc::TModelVirBuilding& variant)
{
    calc::TModelVirPlant* plant = variant.FirstPlant();
    ASSERT_NE(plant, nullptr);
    plant->MaxTemper = 45.0;
    ASSERT_TRUE(plant->Save(false));
}

inline void ARadiatorWithoutASize(calc::TModelVirBuilding& variant)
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

inline void ACircuitWithoutRadiators(calc::TModelVirBuilding& variant)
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
inline void ASmallFitting(calc::TModelVirBuilding& variant)
{
    for (calc::TModelVirCore* o : variant.Circuits())
        ASSERT_TRUE(static_cast<calc::TModelVirCircuit*>(o)->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), false, 480, 0.8));
}

// One line per message of the object, as the walk compares them: kind, object, linked object, text.
inline QStringList MessageLines(const calc::TModelVirCore& object)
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
inline QStringList VariantLines(calc::TModelVirBuilding& variant, const std::function<QStringList(const calc::TModelVirCore&)>& lines)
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

// Controlled pumps whose range begins above the head the circuits need (600 to 800 mbar at any
// flow): the valves get the range's minimum, which the run tells as a warning.
inline void ControlledPumpsAboveTheHead(calc::TModelVirBuilding& variant)
{
    for (calc::TModelVirCore* o : variant.Circuits()) {
        auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
        circuit->HasPump = circuit->IsPumpControlled = true;
        circuit->IsProduced = false;
        ASSERT_TRUE(circuit->Save(false));
        QSqlQuery q(circuit->Project->Database());
        ASSERT_TRUE(q.prepare(QStringLiteral("delete from Kennlinien where CircuitUUID = ?")));
        q.addBindValue(calc::SqlGuid(circuit->GetGuid()));
        ASSERT_TRUE(q.exec());
        for (const double flow : {0.0, 20.0}) {
            ASSERT_TRUE(q.prepare(QStringLiteral("insert into Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2) "
                                                 "values (?, -1, ?, 6.0, 8.0)")));
            q.addBindValue(calc::SqlGuid(circuit->GetGuid()));
            q.addBindValue(flow);
            ASSERT_TRUE(q.exec());
        }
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

    // A new circuit of the variant as the command makes it, its pump left as it comes (no pump
    // chosen: a controlled one without a curve, range 0 to 0), a strand of 30 m and three rooms of
    // which one has a cast radiator 600/160/6; saved, the tree made again.
    calc::TModelVirCircuit* NewCircuitWithoutAPump(calc::TModelVirBuilding& variant)
    {
        ClickNode(Form->TreeFrame()->FindNode(&variant));
        const int before = variant.Circuits().Count();
        Run("acRegelgruppeEinfuegen");
        QApplication::processEvents();
        EXPECT_EQ(variant.Circuits().Count(), before + 1);
        if (variant.Circuits().Count() != before + 1)
            return nullptr;
        auto* circuit = variant.Circuits().Item<calc::TModelVirCircuit>(before);
        circuit->MaxLaenge = 30;
        EXPECT_TRUE(circuit->Save(false));
        calc::TModelVirProject* project = calc::CurrentProject();
        for (int i = 0; i < 3; ++i) {
            auto* room = project->NewOwned<calc::TModelVirRoom>();
            room->AddToCircuit(circuit);
            room->Name = QStringLiteral("Raum %1").arg(i + 1);
            room->Beheizt = true;
            room->NormHeizlast = i == 0 ? 200.0 : 0.0;
            EXPECT_TRUE(room->Insert());
            if (i != 0)
                continue;
            auto* radiator = project->NewOwned<calc::TModelVirRadiator>();
            radiator->AddToRoom(room);
            radiator->RadiatorType = calc::rtCast;
            radiator->Hoehe = 600;
            radiator->Tiefe = 160;
            radiator->Gliedanzahl = 6;
            EXPECT_TRUE(radiator->Insert());
            radiator->LookupRatedOutput(true);
            EXPECT_GT(radiator->NormLeistung75_65_20, 0.0);
            EXPECT_TRUE(radiator->Save(false));
        }
        Form->TreeFrame()->BuildTree(project);
        return circuit;
    }

    // A pump curve for the circuit's controlled pump: 10 to 800 mbar at any flow.
    static void GiveAControlledCurve(calc::TModelVirCircuit& circuit)
    {
        circuit.HasPump = circuit.IsPumpControlled = true;
        circuit.IsProduced = false;
        ASSERT_TRUE(circuit.Save(false));
        QSqlQuery q(circuit.Project->Database());
        for (const double flow : {0.0, 20.0}) {
            ASSERT_TRUE(q.prepare(QStringLiteral("insert into Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2) "
                                                 "values (?, -1, ?, 0.1, 8.0)")));
            q.addBindValue(calc::SqlGuid(circuit.GetGuid()));
            q.addBindValue(flow);
            ASSERT_TRUE(q.exec());
        }
    }

    // Every number and message a calculation leaves on the circuit and its radiators, as text.
    static QStringList RunResults(const calc::TModelVirCircuit& circuit)
    {
        const auto n = [](double v) { return QString::number(v, 'g', 12); };
        QStringList all{QStringLiteral("state %1").arg(circuit.State),
                        QStringLiteral("flow %1/%2 °C, %3 m3/h").arg(n(circuit.VorlaufTemperatur), n(circuit.RuecklaufTemperatur),
                                                                   n(circuit.Volumenstrom)),
                        QStringLiteral("head %1 design %2 available %3 stage %4 range %5..%6 fittings %7")
                            .arg(n(circuit.Foerderhoehe), n(circuit.PumpHeadDesign), n(circuit.AvailablePressure), circuit.PumpStage,
                                 n(circuit.PumpControlledFrom), n(circuit.PumpControlledTo), n(circuit.SonderEinb))};
        for (const calc::TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r))
            all << QStringLiteral("radiator %1: %2/%3 °C, %4 m3/h, kv %5, dp %6, %7")
                       .arg(r->Name, n(r->VorlaufTemperatur), n(r->RuecklaufTemperatur), n(r->VolumeFlow), n(r->RequiredKv),
                            n(r->ValveDifferentialPressure), r->PresettingText);
        all << MessageLines(circuit);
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

} // namespace programtest
