// Looking at the first half of the pages of the English example house changes nothing in its file.

#include "PageWalkSupport.h"

using namespace programtest;

namespace {

class PageWalkEnglish : public TPageWalk {};

TEST_F(PageWalkEnglish, LookingAtTheFirstHalfOfTheEnglishExampleHouseChangesNothing)
{
    LookAt(CopyOfShipped(QStringLiteral("ExampleENG.virelto")), 0);
    EXPECT_GT(GridsClicked, 0);
    EXPECT_TRUE(ModalDialogs.isEmpty()) << ModalDialogs.join(QLatin1Char('\n')).toStdString();
}

} // namespace
