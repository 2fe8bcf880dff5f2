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

} // namespace
