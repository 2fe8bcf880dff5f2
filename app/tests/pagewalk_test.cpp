// Looking at the first half of the pages of the German example house changes nothing in its file
// (PageWalkSupport.h), and the comparison of two files' tables tells what changed.

#include "PageWalkSupport.h"

using namespace programtest;

namespace {

TEST(PageWalkCompare, AColumnOrTableThatCameOrWentIsReported)
{
    TTables before;
    before[QStringLiteral("Raum")] = {{QStringLiteral("Nr"), QStringLiteral("Name")},
                                      {{{QStringLiteral("Nr"), QStringLiteral("1")}, {QStringLiteral("Name"), QStringLiteral("Bad")}}}};
    before[QStringLiteral("Leer")] = {{QStringLiteral("Nr")}, {}};
    before[QStringLiteral("Projekt")] = {{QStringLiteral("LastChange")},
                                         {{{QStringLiteral("LastChange"), QStringLiteral("gestern")}}}};
    EXPECT_TRUE(Differences(before, before).isEmpty());

    TTables after = before;
    after[QStringLiteral("Raum")].Columns << QStringLiteral("Neu");
    after[QStringLiteral("Raum")].Rows[0].insert(QStringLiteral("Neu"), QString());
    after.remove(QStringLiteral("Leer"));
    after[QStringLiteral("Projekt")].Rows[0][QStringLiteral("LastChange")] = QStringLiteral("heute"); // written by design
    EXPECT_EQ(Differences(before, after),
              (QStringList{QStringLiteral("table Leer dropped"), QStringLiteral("Raum: new column Neu")}));

    after = before;
    after[QStringLiteral("Raum")].Columns.removeOne(QStringLiteral("Name"));
    after[QStringLiteral("Raum")].Rows[0].remove(QStringLiteral("Name"));
    EXPECT_EQ(Differences(before, after), QStringList{QStringLiteral("Raum: column Name dropped")});

    after = before;
    after[QStringLiteral("Raum")].Rows[0][QStringLiteral("Name")] = QStringLiteral("Küche");
    EXPECT_EQ(Differences(before, after), QStringList{QStringLiteral("Raum row 1: Name=Bad -> Küche")});
}

class PageWalk : public TPageWalk {};

TEST_F(PageWalk, LookingAtTheFirstHalfOfTheGermanExampleHouseChangesNothing)
{
    LookAt(CopyOfShipped(QStringLiteral("Beispielhaus.virelto")), 0);
    EXPECT_GT(GridsClicked, 0) << "the element grid was not reached";
    // The project page's temperatures, a room's and a circuit's fields at the least.
    for (const char* name : {"JEdKlima", "edMittelJahresTemp", "EditBaseArea", "EditMaxLength"})
        EXPECT_TRUE(FocusedNumberFields.contains(QLatin1String(name))) << name << " was not focused";
    EXPECT_GT(SubPagesSeen, 0) << "no page showed tabs of its own";
    EXPECT_TRUE(ModalDialogs.isEmpty()) << ModalDialogs.join(QLatin1Char('\n')).toStdString();
}

// A file whose rooms hold other temperatures than their room types (the base data changed since)
// and a radiator with a connection size the valves do not know: the open brings every one of them in
// line at once and marks the building for recalculation; looking at the pages afterwards writes nothing.
TEST_F(PageWalk, TheOpenWritesWhatThePagesShowForEveryObjectAndLookingWritesNothing)
{
    const QString file = CopyOfShipped(QStringLiteral("Beispielhaus.virelto"));
    {
        auto conn = environment::OpenJetDatabase(file, false);
        ASSERT_TRUE(conn);
        QSqlQuery q(conn->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("update Raum set NormInnenTemperatur = 12 where KurzBezeichnung in ('Wohnzimmer', 'Flur')")));
        ASSERT_TRUE(q.exec(QStringLiteral("update Heizkoerper set Anschlussgroesse = '' where LfdNr = 1")));
        ASSERT_TRUE(q.exec(QStringLiteral("update Gebaeude set Neuberechnen = 0")));
    }
    const auto stored = [&](const char* sql) {
        auto conn = environment::OpenJetDatabase(file, true);
        QSqlQuery q(conn->Database());
        return q.exec(QString::fromLatin1(sql)) && q.next() ? q.value(0).toString() : QStringLiteral("<no answer>");
    };
    const char* const temperatures = "select group_concat(KurzBezeichnung || '=' || NormInnenTemperatur, ' ') from Raum "
                                     "where KurzBezeichnung in ('Wohnzimmer', 'Flur')";
    Form->OpenProject(file);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    EXPECT_EQ(stored(temperatures), QStringLiteral("Wohnzimmer=20 Flur=15"));
    EXPECT_EQ(stored("select round(NormHeizlast) from Raum where KurzBezeichnung = 'Wohnzimmer'"), QStringLiteral("1769"));
    EXPECT_EQ(stored("select Anschlussgroesse from Heizkoerper where LfdNr = 1"), QStringLiteral("1/2"));
    EXPECT_EQ(stored("select Neuberechnen <> 0 from Gebaeude"), QStringLiteral("1"));

    const TTables before = ReadTables(file);
    for (QTreeWidgetItem* node : Nodes())
        ClickNode(node);
    const QStringList changed = Differences(before, ReadTables(file));
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
}

} // namespace
