// Looking at the second half of the pages of the German example house changes nothing in its file.

#include "PageWalkSupport.h"

using namespace programtest;

namespace {

class PageWalkSecond : public TPageWalk {};

TEST_F(PageWalkSecond, LookingAtTheSecondHalfOfTheGermanExampleHouseChangesNothing)
{
    LookAt(CopyOfShipped(QStringLiteral("Beispielhaus.virelto")), 1);
    EXPECT_GT(GridsClicked, 0) << "the element grid was not reached";
    // The project page's temperatures, a room's and a circuit's fields at the least.
    for (const char* name : {"JEdKlima", "edMittelJahresTemp", "EditBaseArea", "EditMaxLength"})
        EXPECT_TRUE(FocusedNumberFields.contains(QLatin1String(name))) << name << " was not focused";
    EXPECT_GT(SubPagesSeen, 0) << "no page showed tabs of its own";
    EXPECT_TRUE(ModalDialogs.isEmpty()) << ModalDialogs.join(QLatin1Char('\n')).toStdString();
}

} // namespace
