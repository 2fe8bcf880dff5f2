// A calculation that fails shows its messages and no numbers of a state never reached: the result
// pages of the circuit list why, the valve page shows no flow and return temperature, and the
// circuit's node keeps its error icon when it is clicked and the result tab is opened again.

#include "ProgramTestSupport.h"
#include "RecordedPrints.h"

#include "RegisterPrintouts.h"
#include "vResult.h"

#include "PageControl.h"
#include "Pictures.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"

#include <QDateTime>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>

#include <functional>
#include <optional>

using namespace programtest;

namespace {

class FailedCalculation : public TProgramFixture {
protected:
    QString ValvePage() const
    {
        auto* browser = Form->findChild<QTextBrowser*>(QStringLiteral("htmlVentile"));
        EXPECT_NE(browser, nullptr);
        // Its sub-page is opened as a user clicks it.
        for (QTabWidget* tabs : Form->findChildren<QTabWidget*>())
            for (int i = 0; browser && i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(browser) && tabs->isVisible())
                    ClickTab(tabs->tabBar(), i);
        if (!browser)
            return QString();
        EXPECT_TRUE(QTest::qWaitFor([browser] { return !browser->toPlainText().trimmed().isEmpty(); }, 2000)) << "the valve page stayed empty";
        return browser->toPlainText();
    }
};

TEST_F(FailedCalculation, TheValvePageListsTheMessagesAndNoTemperaturesAndTheIconStaysAnError)
{
    // One circuit whose radiators need about 67 degC from a plant that gives 50 degC at most.
    const QString file = Temp.filePath(QStringLiteral("Projekte/Zu kalt.virelto"));
    ASSERT_TRUE(calc::CreateProjectFile(file));
    ASSERT_TRUE(maintest::WriteCalculableVariant(1, 50.0));
    calc::SetCurrentProject(nullptr);
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    auto* circuit = calc::CurrentProject()->Circuits.Item<calc::TModelVirCircuit>(0);
    auto* node = Form->TreeFrame()->FindNode(circuit);
    ASSERT_NE(node, nullptr);
    ClickNode(node);
    Run("acCalcCircuit");
    ASSERT_EQ(circuit->State, calc::stError);
    // What the run found is told by the radiator that needs more than the plant gives.
    calc::TModelVirRadiator* radiator = circuit->FirstRadiator();
    ASSERT_NE(radiator, nullptr);
    ASSERT_GT(radiator->Messages().Count(), 0);
    const QString message = radiator->Messages().GetItem(0)->GetText();
    const QString temperatures = environment::GetText(5823);
    ASSERT_FALSE(temperatures.isEmpty());

    for (const char* visit : {"after the command", "after a click on the node and the result tab"}) {
        SCOPED_TRACE(visit);
        EXPECT_EQ(node->StateIndex(), 3);
        const QString valves = ValvePage();
        EXPECT_TRUE(valves.contains(QTextDocumentFragment::fromHtml(message).toPlainText().left(30))) << valves.toStdString();
        EXPECT_FALSE(valves.contains(temperatures)) << valves.toStdString();
        ClickNode(node);
        QApplication::processEvents();
        ClickTab(Form->MainPageControl()->TabBar(), Form->MainPageControl()->TabIndexOf(Form->tabResults));
    }
    testsupport::SavePicture(*Form, QStringLiteral("failed_calculation"));
}

// The file keeps the building marked for a new calculation and the circuit's failed outcome, so
// that the project opened again never counts the failed run as its result and shows it as it was
// left: failed, not calculated.
TEST_F(FailedCalculation, AReopenedProjectShowsTheBuildingOfAFailedRunAsItWasLeft)
{
    const QString file = Temp.filePath(QStringLiteral("Projekte/Wieder offen.virelto"));
    ASSERT_TRUE(calc::CreateProjectFile(file));
    ASSERT_TRUE(maintest::WriteCalculableVariant(1, 50.0));
    calc::SetCurrentProject(nullptr);
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    ClickNode(Form->TreeFrame()->FindNode(building));
    Run("acCalcAll");
    ASSERT_EQ(calc::CurrentProject()->Circuits.Item<calc::TModelVirCircuit>(0)->State, calc::stError);
    EXPECT_EQ(building->RecalcNeeded(), 0) << "in the window, the run's outcome stands";
    const int closedIcon = Form->TreeFrame()->FindNode(building)->StateIndex();
    EXPECT_EQ(closedIcon, mainwindow::StateImageIndex(calc::stError));

    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    EXPECT_NE(building->RecalcNeeded(), 0);
    mainwindow::TTreeNode* node = Form->TreeFrame()->FindNode(building);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->StateIndex(), closedIcon) << "the building shows the failed run it showed when it was closed";

    // Calculated again after the plant was mended, the building counts as calculated, also in the file.
    calc::TModelVirPlant* plant = building->FirstPlant();
    ASSERT_NE(plant, nullptr);
    plant->MaxTemper = 90.0;
    ASSERT_TRUE(plant->Save(true));
    ClickNode(Form->TreeFrame()->FindNode(building));
    Run("acCalcAll");
    ASSERT_NE(calc::CurrentProject()->Circuits.Item<calc::TModelVirCircuit>(0)->State, calc::stError);
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0)->RecalcNeeded(), 0);
}

// Every place that lists what a building's calculation found lists the same messages, each naming
// the radiator (by room and name) or the circuit it is about: the page "Alle Heizkreise berechnen"
// brings up, each circuit's result page, the building's, and a refused printout.
class CalcMessagesAlike : public TPrintRecordingFixture {
protected:

    // The messages page of the result tab in front (as the command or a click left it), once made.
    QString ShownMessages()
    {
        auto* frame = Form->findChild<results::TFrmResult*>();
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return {};
        for (int i = 0; i < 1000 && !frame->IsSettled(); ++i)
            QTest::qWait(10);
        auto* browser = frame->PageControl1->currentWidget() ? frame->PageControl1->currentWidget()->findChild<QTextBrowser*>()
                                                              : nullptr;
        EXPECT_NE(browser, nullptr);
        return browser ? browser->toPlainText() : QString();
    }

    // The object's result page as a user opens it: a click on its node, then on the result tab.
    QString ResultPageOf(calc::TModelVirCore& object)
    {
        ClickNode(Form->TreeFrame()->FindNode(&object));
        ClickTab(Form->MainPageControl()->TabBar(), Form->MainPageControl()->TabIndexOf(Form->tabResults));
        return ShownMessages();
    }

};

// The texts of the objects' messages, each once, read from their lists.
QStringList TextsOf(const std::vector<const calc::TModelVirCore*>& objects)
{
    QStringList texts;
    for (const calc::TModelVirCore* object : objects)
        for (int i = 0; i < object->Messages().Count(); ++i)
            if (const QString text = object->Messages().GetItem(i)->GetText().trimmed(); !texts.contains(text))
                texts << text;
    return texts;
}

// A radiator as the messages name it: "Raum 2 HK 2", "Raum 1 Platte 22/600/0".
QString RoomAndName(const calc::TModelVirRadiator& radiator)
{
    return radiator.Room->Name + QLatin1Char(' ') + radiator.Name;
}

TEST_F(CalcMessagesAlike, EveryPlaceListsTheSameMessagesEachNamingItsObject)
{
    const QString file = Temp.filePath(QStringLiteral("Projekte/Meldungen.virelto"));
    ASSERT_TRUE(calc::CreateProjectFile(file));
    // A circuit per way a radiator fails, one room and one radiator each.
    const struct {
        const char* Way;
        std::function<void(calc::TModelVirRoom&, calc::TModelVirRadiator&)> Break;
        // What the radiator's or circuit's message says after its name.
        const char* Told;
    } cases[] = {
        {"length emptied",
         [](calc::TModelVirRoom&, calc::TModelVirRadiator& r) {
             r.ChangeType(calc::rtPanel, 600, 0, 22);
             r.NormLeistung75_65_20 = 0.0;
         },
         "Die Normleistung des Heizkörpers ist kleiner als 1 W."},
        {"output below 1 W", [](calc::TModelVirRoom&, calc::TModelVirRadiator& r) { r.NormLeistung75_65_20 = 0.5; },
         "Die Normleistung des Heizkörpers ist kleiner als 1 W."},
        {"output above 5000 W", [](calc::TModelVirRoom&, calc::TModelVirRadiator& r) { r.NormLeistung75_65_20 = 6000.0; },
         "Die Normleistung des Heizkörpers ist größer als 5000 W."},
        {"not covering its share", [](calc::TModelVirRoom&, calc::TModelVirRadiator& r) { r.NormLeistung75_65_20 = 400.0; },
         "Die Leistung (Normleistung 400 W) deckt den Anteil der Heizlast von"},
        {"no worst radiator", [](calc::TModelVirRoom& room, calc::TModelVirRadiator&) { room.NormHeizlast = 0.0; },
         "Es wurde kein thermisch ungünstigster Heizkörper gefunden."},
    };
    const int count = int(std::size(cases));
    ASSERT_TRUE(maintest::WriteCalculableVariant(count));
    calc::SetCurrentProject(nullptr);
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    ASSERT_EQ(building->Circuits().Count(), count);
    std::vector<calc::TModelVirCircuit*> circuits;
    std::vector<calc::TModelVirRadiator*> radiators;
    for (int i = 0; i < count; ++i) {
        auto* circuit = building->Circuits().Item<calc::TModelVirCircuit>(i);
        circuit->Name = QStringLiteral("Kreis %1").arg(i + 1);
        ASSERT_TRUE(circuit->Save(false));
        auto* room = circuit->Rooms().Item<calc::TModelVirRoom>(0);
        auto* radiator = circuit->FirstRadiator();
        ASSERT_NE(radiator, nullptr);
        cases[i].Break(*room, *radiator);
        if (radiator->RadiatorType == calc::rtOther)
            radiator->Bezeichnung = QStringLiteral("HK %1").arg(i + 1);
        radiator->UpdateDisplayName();
        ASSERT_TRUE(room->Save(false));
        ASSERT_TRUE(radiator->Save(false));
        circuits.push_back(circuit);
        radiators.push_back(radiator);
    }

    ClickNode(Form->TreeFrame()->FindNode(building));
    // The log names what the run found too.
    QStringList logged;
    environment::Log().SetOnLogEntry([&logged](const QString& text, int, const QString&, const QDateTime&) {
        if (text.startsWith(QStringLiteral("Meldung: ")))
            logged << text.mid(9);
    });
    Run("acCalcAll");
    environment::Log().SetOnLogEntry(nullptr);
    ASSERT_EQ(Form->MainPageControl()->ActivePage(), Form->tabResults) << "a circuit in error brings its messages up";
    const QString afterCalcAll = ShownMessages();

    // What the objects' lists hold: the building's, its plant's and each circuit's with its room and radiator.
    std::vector<const calc::TModelVirCore*> head{calc::CurrentProject(), building};
    if (building->FirstPlant())
        head.push_back(building->FirstPlant());
    std::vector<const calc::TModelVirCore*> all = head;
    for (int i = 0; i < count; ++i) {
        all.push_back(circuits[size_t(i)]);
        all.push_back(circuits[size_t(i)]->Rooms().First());
        all.push_back(radiators[size_t(i)]);
    }
    const QStringList listed = TextsOf(all);

    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].Way);
        // Told by the radiator's room and name, or the circuit's name, then the text.
        const QString named = i == count - 1 ? circuits[size_t(i)]->Name : RoomAndName(*radiators[size_t(i)]);
        const QString told = named + QStringLiteral(": ") + QString::fromUtf8(cases[i].Told);
        EXPECT_TRUE(std::any_of(listed.cbegin(), listed.cend(), [&told](const QString& t) { return t.startsWith(told); }))
            << told.toStdString() << "\n" << listed.join(QLatin1Char('\n')).toStdString();
    }
    // Every message of a radiator names its room and itself, every message of a circuit the circuit,
    // or the radiator it leads to.
    for (int i = 0; i < count; ++i) {
        for (const QString& text : TextsOf({radiators[size_t(i)]}))
            EXPECT_TRUE(text.contains(RoomAndName(*radiators[size_t(i)]))) << text.toStdString();
        const calc::TMeldungsListe& messages = circuits[size_t(i)]->Messages();
        for (int m = 0; m < messages.Count(); ++m) {
            const QString text = messages.GetItem(m)->GetText();
            const auto* about = dynamic_cast<const calc::TModelVirRadiator*>(messages.GetItem(m)->GetTarget());
            EXPECT_TRUE(text.contains(about ? RoomAndName(*about) : circuits[size_t(i)]->Name)) << text.toStdString();
        }
    }

    // Where the building's messages are listed together, the building's come first, then each
    // circuit's as a group in circuit order, each message with its circuit's name in front.
    QStringList named = TextsOf(head);
    for (int i = 0; i < count; ++i) {
        const QString circuitName = circuits[size_t(i)]->Name + QStringLiteral(": ");
        for (const QString& text : TextsOf({circuits[size_t(i)], circuits[size_t(i)]->Rooms().First(), radiators[size_t(i)]}))
            named << (text.startsWith(circuitName) ? text : circuitName + text);
    }

    // Each place lists them all: the page of "Alle Heizkreise berechnen", the building's result page
    // (named, grouped) and each circuit's (its own with those of building and plant).
    const QString buildingPage = ResultPageOf(*building);
    testsupport::SavePicture(*Form, QStringLiteral("calc_messages_building"));
    for (const QString& text : listed)
        EXPECT_TRUE(afterCalcAll.contains(text)) << "after Alle Heizkreise berechnen: " << text.toStdString();
    for (const QString& text : named)
        EXPECT_TRUE(buildingPage.contains(text)) << "the building's page: " << text.toStdString();
    for (int i = 0; i + 1 < count; ++i) {
        const QString group = circuits[size_t(i)]->Name + QStringLiteral(": ");
        const QString next = circuits[size_t(i) + 1]->Name + QStringLiteral(": ");
        EXPECT_LT(buildingPage.lastIndexOf(group), buildingPage.indexOf(next)) << "interleaved: " << buildingPage.toStdString();
    }
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].Way);
        const QString page = ResultPageOf(*circuits[size_t(i)]);
        testsupport::SavePicture(*Form, QStringLiteral("calc_messages_circuit_%1").arg(i + 1));
        std::vector<const calc::TModelVirCore*> own = head;
        own.insert(own.end(), {circuits[size_t(i)], circuits[size_t(i)]->Rooms().First(), radiators[size_t(i)]});
        for (const QString& text : TextsOf(own))
            EXPECT_TRUE(page.contains(text)) << "the circuit's page: " << text.toStdString() << "\n" << page.toStdString();
    }

    // A refused printout names the same ones, no other.
    ClickNode(Form->TreeFrame()->FindNode(building));
    Dialogs.Requests.clear();
    Run("FileDruck2");
    QApplication::processEvents();
    EXPECT_TRUE(Printed.isEmpty());
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    QStringList reasons;
    for (const QString& line : Dialogs.Requests[0].Msg.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("- ")))
            reasons << line.mid(2);
    // Grouped as on the building's page.
    int lastGroup = -1;
    for (const QString& reason : reasons)
        for (int i = 0; i < count; ++i)
            if (reason.startsWith(circuits[size_t(i)]->Name + QStringLiteral(": "))) {
                EXPECT_GE(i, lastGroup) << "interleaved: " << reasons.join(u'\n').toStdString();
                lastGroup = i;
            }
    QStringList sortedNamed = named, sortedReasons = reasons;
    sortedNamed.sort();
    sortedReasons.sort();
    EXPECT_EQ(sortedReasons.join(QLatin1Char('\n')).toStdString(), sortedNamed.join(QLatin1Char('\n')).toStdString());
    logged.sort();
    EXPECT_EQ(logged.join(QLatin1Char('\n')).toStdString(), sortedNamed.join(QLatin1Char('\n')).toStdString()) << "the log";
}

} // namespace

