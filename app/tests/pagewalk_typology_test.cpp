// Looking at the first half of the pages of a house made by the start page's typology path changes
// nothing in its file.

#include "PageWalkTypologySupport.h"

using namespace programtest;

namespace {

class PageWalkTypology : public TPageWalkTypology {};

TEST_F(PageWalkTypology, LookingAtTheFirstHalfOfATypologyHouseChangesNothing)
{
    const QString file = MakeHouse();
    ASSERT_FALSE(file.isEmpty());
    ASSERT_FALSE(HasFailure());
    LookAt(file, 0);
    EXPECT_TRUE(ModalDialogs.isEmpty()) << ModalDialogs.join(QLatin1Char('\n')).toStdString();
}

} // namespace
