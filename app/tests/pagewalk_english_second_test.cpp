// Looking at the second half of the pages of the English example house changes nothing in its file.

#include "PageWalkSupport.h"

using namespace programtest;

namespace {

class PageWalkEnglishSecond : public TPageWalk {};

TEST_F(PageWalkEnglishSecond, LookingAtTheSecondHalfOfTheEnglishExampleHouseChangesNothing)
{
    LookAt(CopyOfShipped(QStringLiteral("ExampleENG.virelto")), 1);
    EXPECT_GT(GridsClicked, 0);
    EXPECT_TRUE(ModalDialogs.isEmpty()) << ModalDialogs.join(QLatin1Char('\n')).toStdString();
}

} // namespace
