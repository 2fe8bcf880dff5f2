// A circuit's summary in the hydraulics reports ("Einstellungen des Heizkreises" and its system data)
// stands on the page of the circuit's radiator table, its heading and first row: wherever the
// circuits before it end, no summary is cut from its system data or left on a page without its
// circuit's table, and no table's head is repeated on a page where none of its rows follows.

#include "PrintoutsTestSupport.h"

#include "modBuilding.h"
#include "modVirCircuit.h"
#include "CircuitTables.h"

using namespace printouts;

namespace {

class CircuitSummaryTest : public prttest::TPrintoutsFixture
{
protected:
    calc::TModelVirCircuit* Circuit(const QString& name, const QString& roomPrefix, int rooms)
    {
        calc::TModelVirCircuit* circuit = AddCircuit();
        circuit->Name = name;
        circuit->MaxLaenge = 30;
        circuit->VorlaufTemperatur = 55;
        circuit->RuecklaufTemperatur = 45;
        for (int i = 1; i <= rooms; ++i) {
            calc::TModelVirRoom* room = Room(circuit, roomPrefix + (i == 1 ? QStringLiteral("vorn") : QString::number(i)), 1200);
            AddRadiator(room)->Leistung = 1200;
        }
        return circuit;
    }

    // The page whose text lines hold the text, from that page on; -1 when none.
    int PageOf(const QString& text, int from = 0) const
    {
        for (int p = from; p < int(Pages.size()); ++p)
            for (const QString& line : prttest::TextLines(Pages[size_t(p)]))
                if (line.contains(text))
                    return p;
        return -1;
    }

    // The page of each text line that holds the text, in page order.
    std::vector<int> PagesOfEach(const QString& text) const
    {
        std::vector<int> pages;
        for (int p = 0; p < int(Pages.size()); ++p)
            for (const QString& line : prttest::TextLines(Pages[size_t(p)]))
                if (line.contains(text))
                    pages.push_back(p);
        return pages;
    }
};

TEST_F(CircuitSummaryTest, EachSummaryStandsOnThePageOfItsSystemDataAndItsTable)
{
    const QString summary = environment::GetText(5618);
    const QString systemData = environment::GetText(369);
    const QString circuitWord = environment::GetText(5636);
    ASSERT_FALSE(summary.isEmpty() || systemData.isEmpty() || circuitWord.isEmpty());
    int secondOnLaterPage = 0; // cases whose second circuit begins on a later page than the first
    for (int first = 0; first <= 36; first += 2) {
        for (const int kind : {int(pkHydraulics), int(pkBuildingResults)}) {
            SCOPED_TRACE(testing::Message() << "first circuit of " << first << " rooms, kind " << kind);
            Building = AddBuilding();
            AddPlant(Building, 1, 90.0);
            Circuit(QStringLiteral("Erdgeschoss"), QStringLiteral("EG-Raum "), first);
            Circuit(QStringLiteral("Dachgeschoss"), QStringLiteral("DG-Raum "), 3);
            Pages.clear();
            PrintProject(QStringLiteral("Virelto - Test"), kind, Building);
            ASSERT_FALSE(Pages.empty());
            const std::vector<int> summaries = PagesOfEach(summary);
            const std::vector<int> data = PagesOfEach(systemData);
            ASSERT_EQ(summaries.size(), 2u);
            ASSERT_EQ(data.size(), 2u);
            const std::pair<const char*, const char*> circuits[] = {{"Erdgeschoss", "EG-Raum vorn"}, {"Dachgeschoss", "DG-Raum vorn"}};
            for (size_t i = 0; i < 2; ++i) {
                const QString name = QString::fromLatin1(circuits[i].first);
                const int bar = PageOf(circuitWord + u' ' + name);
                EXPECT_EQ(summaries[i], data[i]) << name.toStdString() << ": summary cut from its system data";
                EXPECT_EQ(summaries[i], bar) << name.toStdString() << ": summary on another page than its table";
                if (i == 1 || first > 0) {
                    EXPECT_EQ(PageOf(QString::fromLatin1(circuits[i].second), bar), bar) << name.toStdString() << ": table without rows";
                }
            }
            // A table's head stands over rows: never alone at a page's foot or top with the next
            // circuit's summary, or the page's end, after it.
            for (size_t p = 0; p < Pages.size(); ++p) {
                bool headAlone = false;
                for (const QString& line : prttest::TextLines(Pages[p])) {
                    if (line.contains(environment::GetText(2582)) || line.contains(RoomLoadsTitle()))
                        headAlone = true;
                    else if (line.contains(QStringLiteral("-Raum ")))
                        headAlone = false;
                    else if (line.contains(summary) && first > 0) {
                        EXPECT_FALSE(headAlone) << "page " << p + 1 << ": a summary after a head without rows";
                    }
                }
                // (A circuit without rooms has its heading and head, and no rows.)
                EXPECT_FALSE(headAlone && first > 0) << "page " << p + 1 << " ends with a head without rows";
            }
            if (summaries[1] > summaries[0])
                ++secondOnLaterPage;
        }
    }
    EXPECT_GT(secondOnLaterPage, 0) << "no case put the second circuit on a later page";
}

} // namespace
