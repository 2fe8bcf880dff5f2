// Looking at the second half of the pages of a house made by the start page's typology path changes
// nothing in its file.

#include "PageWalkTypologySupport.h"

using namespace programtest;

namespace {

class PageWalkTypologySecond : public TPageWalkTypology {};

TEST_F(PageWalkTypologySecond, LookingAtTheSecondHalfOfATypologyHouseChangesNothing)
{
    const QString file = MakeHouse();
    ASSERT_FALSE(file.isEmpty());
    ASSERT_FALSE(HasFailure());
    LookAt(file, 1);
    EXPECT_TRUE(ModalDialogs.isEmpty()) << ModalDialogs.join(QLatin1Char('\n')).toStdString();
}

} // namespace
