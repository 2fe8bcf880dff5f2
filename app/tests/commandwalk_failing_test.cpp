// Command walk on renovation variants of the example house whose calculation fails: a plant too cold
// for the radiators, pumps too weak for a long strand, a radiator without a size (and two that may
// fail: a circuit without radiators, a special fitting of kv 0,8), and a variant the assistant made
// afresh with a heat pump too cold for its target and exchange convectors everywhere. After "Alle
// Heizkreise berechnen", after the project was closed and opened again, and after a printout that
// calculated, every node is visited (icons, element pages), each circuit's and the building's result
// pages are read as a user opens them, and every report of the print menu is asked for: no failed
// circuit's number is shown as a result, no page is older than the file, and what a circuit's run
// found is told on its pages and by every refused report alike.

#include "CommandWalkFailingSupport.h"

using namespace programtest;

namespace {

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

// A new circuit whose pump was never chosen (a controlled pump of range 0 to 0) cannot be served:
// "Alle Heizkreise berechnen" and "Heizkreis berechnen" alike fail it, its icon is the error's, the
// pump's findings are errors, its valve page shows no flow of the attempt but in the message that
// names it, and the printout refuses the variant.
TEST_F(CommandWalkFailing, ANewCircuitWithoutAPumpChosenFailsAsEveryCircuitTooWeakForItsHeadDoes)
{
    const QString noHead = environment::GetText(5927).trimmed();
    ASSERT_FALSE(noHead.isEmpty());
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    calc::TModelVirCircuit* circuit = NewCircuitWithoutAPump(*variant);
    ASSERT_NE(circuit, nullptr);
    ASSERT_TRUE(circuit->HasPump && circuit->IsPumpControlled && !circuit->IsProduced);
    ASSERT_EQ(circuit->PumpControlledTo, 0.0);
    for (const char* command : {"acCalcAll", "acCalcCircuit"}) {
        SCOPED_TRACE(command);
        ClickNode(Form->TreeFrame()->FindNode(circuit));
        Run(command);
        QApplication::processEvents();
        EXPECT_EQ(circuit->State, calc::stError);
        EXPECT_TRUE(circuit->ResultFailed());
        EXPECT_EQ(Form->TreeFrame()->FindNode(circuit)->StateIndex(), mainwindow::StateImageIndex(calc::stError));
        const QStringList errors = OwnErrors(*circuit);
        EXPECT_TRUE(std::any_of(errors.cbegin(), errors.cend(), [&noHead](const QString& e) { return e.contains(noHead); }))
            << errors.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < circuit->Messages().Count(); ++i) {
            const calc::TMeldung* m = circuit->Messages().GetItem(i);
            const bool aboutThePump = m->GetText().contains(noHead) || m->GetText().contains(environment::GetText(6063).trimmed());
            EXPECT_FALSE(aboutThePump && m->GetKind() != calc::mkFehler) << "the pump's finding is an error: " << m->GetText().toStdString();
        }
        const QString valves = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
        testsupport::SavePicture(*Form, QStringLiteral("unserved_pump_valves_") + QString::fromLatin1(command));
        EXPECT_TRUE(valves.contains(noHead.left(40))) << valves.toStdString();
        ASSERT_GT(circuit->Volumenstrom, 0.0);
        for (const QString& line : valves.split(QLatin1Char('\n')))
            EXPECT_FALSE(line.contains(Liters(circuit->Volumenstrom)) && !line.contains(noHead))
                << "the attempt's flow shown as a result: " << line.toStdString() << "\n" << valves.toStdString();
        ClickNode(Form->TreeFrame()->FindNode(circuit));
        Dialogs.Requests.clear();
        Printed.clear();
        Run("FileDruck2");
        QApplication::processEvents();
        EXPECT_TRUE(Printed.isEmpty());
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Es wird nichts gedruckt"))) << Dialogs.Requests[0].Msg.toStdString();
        EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(noHead.left(40))) << Dialogs.Requests[0].Msg.toStdString();
    }
}

// Each circuit of the variant, the example house's own, a new one without a pump chosen and a new
// one with a controlled pump's curve, calculated on its own, then with its building, then again
// each way: a run reads nothing an earlier run left, so the same way gives the same numbers.
TEST_F(CommandWalkFailing, TheSameCircuitCalculatedTwiceTheSameWayGivesTheSameNumbers)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ASSERT_NE(NewCircuitWithoutAPump(*variant), nullptr);
    calc::TModelVirCircuit* served = NewCircuitWithoutAPump(*variant);
    ASSERT_NE(served, nullptr);
    GiveAControlledCurve(*served);
    calc::TPumpStageEvaluator fromFile;
    calc::TCalcContext context;
    context.PumpStages = &fromFile;
    calc::TCalcDriver driver(context);
    std::vector<calc::TModelVirCircuit*> circuits;
    for (calc::TModelVirCore* c : variant->Circuits())
        circuits.push_back(static_cast<calc::TModelVirCircuit*>(c));
    ASSERT_GE(circuits.size(), 3u);
    QList<QStringList> alone, together;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < circuits.size(); ++i) {
            (void)driver.CalcCircuit(*circuits[i]);
            const QStringList numbers = RunResults(*circuits[i]);
            if (round == 0)
                alone << numbers;
            else
                EXPECT_EQ(numbers.join(QLatin1Char('\n')).toStdString(), alone[int(i)].join(QLatin1Char('\n')).toStdString())
                    << "calculated alone again: " << circuits[i]->Name.toStdString();
        }
        (void)driver.CalcBuilding(*variant);
        for (std::size_t i = 0; i < circuits.size(); ++i) {
            const QStringList numbers = RunResults(*circuits[i]);
            if (round == 0)
                together << numbers;
            else
                EXPECT_EQ(numbers.join(QLatin1Char('\n')).toStdString(), together[int(i)].join(QLatin1Char('\n')).toStdString())
                    << "calculated with its building again: " << circuits[i]->Name.toStdString();
        }
    }
    EXPECT_EQ(circuits[circuits.size() - 2]->State, calc::stError) << "the circuit without a pump chosen";
    EXPECT_NE(served->State, calc::stError) << "the circuit with a curve";
}

// A circuit's result page shows its own calculation; a printout calculates the whole building,
// which gives the circuit the building's common flow temperature. The page shown then, and after
// leaving and entering its tab, shows the printout's numbers, not a calculation of its own.
TEST_F(CommandWalkFailing, AResultPageAfterAPrintoutShowsThePrintoutsNumbersNotARunOfItsOwn)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    calc::TModelVirCircuit* circuit = NewCircuitWithoutAPump(*variant);
    ASSERT_NE(circuit, nullptr);
    GiveAControlledCurve(*circuit);
    const calc::TModelVirRadiator* radiator = circuit->FirstRadiator();
    ASSERT_NE(radiator, nullptr);
    // The radiator's row on the valve page: its return temperature and its flow.
    const auto row = [radiator] {
        return QStringLiteral("%1\n%2\n|\n%3\n%4\n")
            .arg(radiator->Name)
            .arg(environment::Round(radiator->RuecklaufTemperatur))
            .arg(environment::Round(radiator->VolumeFlow * 1000.0))
            .arg(radiator->VentilHersteller);
    };
    const auto shows = [](const QString& page, const QString& cells) {
        const QStringList parts = cells.split(QLatin1Char('|'));
        return page.contains(parts[0]) && page.contains(parts[1]);
    };
    // The building's run as a printout makes it.
    ClickNode(Form->TreeFrame()->FindNode(variant));
    Run("acCalcAll");
    QApplication::processEvents();
    ASSERT_NE(circuit->State, calc::stError);
    const QString withTheBuilding = row();

    ClickNode(Form->TreeFrame()->FindNode(circuit));
    Run("acCalcCircuit");
    QApplication::processEvents();
    ASSERT_NE(circuit->State, calc::stError);
    ASSERT_NE(row(), withTheBuilding) << "the case needs a circuit the building's run gives other numbers";
    const QString before = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
    ASSERT_TRUE(shows(before, row())) << row().toStdString() << "\n" << before.toStdString();

    Printed.clear();
    Run("FileDruck2");
    QApplication::processEvents();
    ASSERT_EQ(Printed.size(), 1) << "the printout's run";
    EXPECT_EQ(row(), withTheBuilding) << "the printout's run is the building's";
    auto* frame = Form->findChild<results::TFrmResult*>();
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 1000 && !frame->IsSettled(); ++i)
        QTest::qWait(10);
    const QString inFront = frame->htmlVentile->toPlainText();
    EXPECT_TRUE(shows(inFront, withTheBuilding)) << withTheBuilding.toStdString() << "\n" << inFront.toStdString();
    EXPECT_EQ(row(), withTheBuilding) << "showing the page calculated nothing";
    // Left and entered again.
    ClickNode(Form->TreeFrame()->FindNode(variant));
    const QString again = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
    EXPECT_TRUE(shows(again, withTheBuilding)) << withTheBuilding.toStdString() << "\n" << again.toStdString();
    EXPECT_EQ(row(), withTheBuilding);
}

// The fittings page of a circuit in error is in front (no flow, the hint that it is not
// calculated); its strand is shortened, and a printout calculates the building. The page shows the
// printout's flow at once, without being left and entered again.
TEST_F(CommandWalkFailing, TheFittingsPageInFrontFollowsAPrintoutsRun)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    auto* circuit = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    circuit->IsSEBEinmalig = true;
    circuit->MaxLaenge = 300; // the pump's range falls short of the strand's head
    ASSERT_TRUE(circuit->Save(true));
    ClickNode(Form->TreeFrame()->FindNode(variant));
    Run("acCalcAll");
    QApplication::processEvents();
    ASSERT_TRUE(circuit->ResultFailed());

    ClickNode(Form->TreeFrame()->FindNode(circuit));
    ClickTab(Form->MainPageControl()->TabBar(), Form->MainPageControl()->TabIndexOf(Form->tabHeizKreis));
    auto* page = Form->findChild<views_circuit::TfrHeizKreis*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    ASSERT_EQ(page->Circuit(), circuit);
    auto* length = page->findChild<QLineEdit*>(QStringLiteral("EditMaxLength"));
    ASSERT_NE(length, nullptr);
    length->setFocus();
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("40"));
    QTest::keyClick(length, Qt::Key_Tab);
    ASSERT_EQ(circuit->MaxLaenge, 40);
    ClickTab(page->pcHeizkreis->tabBar(), page->pcHeizkreis->indexOf(page->TabSheet3));
    ASSERT_EQ(page->pcHeizkreis->currentWidget(), page->TabSheet3);
    auto* flow = page->findChild<QLineEdit*>(QStringLiteral("nedVolum"));
    auto* hint = page->findChild<QLabel*>(QStringLiteral("lblVolumHinweis"));
    ASSERT_TRUE(flow && hint);
    EXPECT_EQ(flow->text(), QString()) << "a failed run gives no flow, also after an edit";
    EXPECT_TRUE(hint->isVisible());

    Printed.clear();
    Run("FileDruck2");
    QApplication::processEvents();
    ASSERT_EQ(Printed.size(), 1) << "the printout's run";
    ASSERT_FALSE(circuit->ResultFailed());
    ASSERT_GT(circuit->Volumenstrom, 0.0);
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->pcHeizkreis->currentWidget(), page->TabSheet3) << "the page stays in front";
    EXPECT_EQ(flow->text(), QString::number(std::round(circuit->Volumenstrom * 1000.0)));
    EXPECT_FALSE(hint->isVisible());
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

// A run that only warned (controlled pumps whose range begins above the head), a typed edit of a circuit after it, and each of
// them left by a close and reopen: every circuit, its building and the project's node tell on
// their icons and hints what the run found or that a new calculation waits, never the green of a
// run that no longer stands.
TEST_F(CommandWalkFailing, TheTreeTellsAWarningRunAnEditAndAReopenOnEveryLevel)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ControlledPumpsAboveTheHead(*variant);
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
    // Named as the result page's title names them.
    const auto quoted = [](const QString& name) { return u'"' + name + u'"'; };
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

// The variant of the heat pump too cold for its radiators fails; a circuit is added, given its
// strand, the building calculated (F9) and the added circuit deleted again. The failed circuit
// stays failed on every page, also after a close and reopen: its errors are told, no number of its
// attempt (head, flow, temperatures) is shown as a result.
TEST_F(CommandWalkFailing, AFailedCircuitStaysFailedWhenACircuitCalculatedBesideItIsDeleted)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    calc::TModelVirBuilding* variant = VariantWithAColdHeatPump(false, false);
    ASSERT_NE(variant, nullptr);
    auto* failed = variant->Circuits().Item<calc::TModelVirCircuit>(0);
    ASSERT_TRUE(failed->ResultFailed()) << "the case must fail";
    const QString failedGuid = failed->GetGuid().ToString();
    // The variant's result after the assistant's run, in the work area.
    Form->ShowWorkArea();

    ClickNode(Form->TreeFrame()->FindNode(variant));
    Run("acRegelgruppeEinfuegen");
    QApplication::processEvents();
    ASSERT_EQ(variant->Circuits().Count(), 2);
    auto* added = variant->Circuits().Item<calc::TModelVirCircuit>(1);
    ClickNode(Form->TreeFrame()->FindNode(added));
    ClickTab(Form->MainPageControl()->TabBar(), Form->MainPageControl()->TabIndexOf(Form->tabHeizKreis));
    views_circuit::TfrHeizKreis* page = nullptr;
    for (auto* shown : Form->findChildren<views_circuit::TfrHeizKreis*>())
        if (shown->isVisible())
            page = shown;
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Circuit(), added);
    ClickTab(page->pcHeizkreis->tabBar(), page->pcHeizkreis->indexOf(page->TabSheet1));
    auto* length = page->findChild<QLineEdit*>(QStringLiteral("EditMaxLength"));
    ASSERT_TRUE(length && length->isVisible());
    length->setFocus();
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("20"));
    QTest::keyClick(length, Qt::Key_Tab);
    ASSERT_EQ(added->MaxLaenge, 20);
    Run("acCalcAll");
    QApplication::processEvents();
    ASSERT_TRUE(failed->ResultFailed()) << "calculated again, it fails again";

    ClickNode(Form->TreeFrame()->FindNode(added));
    environment::TRecordingMessageDialogs dialogs;
    for (int i = 0; i < 3; ++i)
        dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    Run("acLoeschen");
    QApplication::processEvents();
    ASSERT_EQ(Variant()->Circuits().Count(), 1);

    // The delete is an edit: the circuit waits for a new calculation, and until then shows no
    // number of its failed run, neither on its pages nor after a reopen. Calculated again, it fails
    // again and tells why.
    const QString notCalculated = environment::GetText(9650);
    const QString waits = environment::GetText(5707);
    for (const char* stage : {"after the delete", "closed and opened again", "calculated again"}) {
        SCOPED_TRACE(stage);
        const bool again = std::string(stage) == "calculated again";
        if (std::string(stage) == "closed and opened again") {
            Form->OpenProject(FileName());
            ASSERT_NE(calc::CurrentProject(), nullptr);
        }
        auto* circuit = Variant()->Circuits().Item<calc::TModelVirCircuit>(0);
        ASSERT_EQ(circuit->GetGuid().ToString(), failedGuid);
        if (again) {
            ClickNode(Form->TreeFrame()->FindNode(Variant()));
            Run("acCalcAll");
            QApplication::processEvents();
        }
        EXPECT_TRUE(circuit->ResultFailed());
        const QString hint = Form->TreeFrame()->HintText(Form->TreeFrame()->FindNode(circuit));
        EXPECT_EQ(hint.contains(waits), !again) << hint.toStdString();
        const QString valves = ResultPage(*circuit, &results::TFrmResult::htmlVentile);
        testsupport::SavePicture(*Form, QStringLiteral("failed_edited_valves_") + QString::fromLatin1(stage).replace(u' ', u'_'));
        const QString renovation = ResultPage(*circuit, &results::TFrmResult::htmlSanierung);
        testsupport::SavePicture(*Form, QStringLiteral("failed_edited_renovation_") + QString::fromLatin1(stage).replace(u' ', u'_'));
        EXPECT_TRUE(renovation.contains(notCalculated)) << renovation.toStdString();
        if (again) {
            EXPECT_EQ(Form->TreeFrame()->FindNode(circuit)->StateIndex(), mainwindow::StateImageIndex(calc::stError));
            const QStringList errors = OwnErrors(*circuit);
            EXPECT_FALSE(errors.isEmpty()) << "a failed circuit says why";
            for (const QString& error : errors)
                EXPECT_TRUE(valves.contains(error.left(40))) << error.toStdString() << "\n" << valves.toStdString();
        }
        // The attempt's numbers, each as the valve page's pump and temperature blocks would give it.
        QStringList attempt;
        if (circuit->Volumenstrom > 0.0)
            attempt << QLatin1Char('\n') + Liters(circuit->Volumenstrom) + QLatin1Char('\n');
        if (circuit->Foerderhoehe > 0.0)
            attempt << QStringLiteral("\n%1 mbar").arg(environment::Round(circuit->Foerderhoehe));
        if (circuit->PumpHeadDesign > 0.0)
            attempt << QStringLiteral("\n%1 mbar").arg(environment::Round(circuit->PumpHeadDesign));
        attempt << QStringLiteral("\n%1 °C\n").arg(environment::Round(circuit->RuecklaufTemperatur))
                << QStringLiteral("\n%1 °C\n").arg(environment::Round(circuit->VorlaufTemperatur));
        for (const QString& page : {valves, renovation})
            for (const QString& number : attempt)
                EXPECT_FALSE(page.contains(number)) << "the attempt's " << number.trimmed().toStdString() << " shown as a result\n"
                                                    << page.toStdString();
    }
}

