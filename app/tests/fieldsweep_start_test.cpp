// The start page's construction year, shown once a kind of house is chosen, swept as a hurried user
// types (see FieldSweep.h). The start page writes no file until a project is made; the sweep's check
// of the file reads a copy of the example house, which nothing here may change.

#include "FieldSweep.h"

using namespace programtest;

namespace {

class FieldSweepStart : public TFieldSweep {};

TEST_F(FieldSweepStart, TheConstructionYearOfANewHouse)
{
    File = CopyOfShipped(QStringLiteral("Beispielhaus.virelto"));
    FWhich = [](const QString&) { return true; };
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Run("acStartPage");
    QApplication::processEvents();
    auto* house = Form->findChild<QWidget*>(QStringLiteral("btnEinHaus"));
    ASSERT_TRUE(house && house->isVisible());
    QWidget* page = house->parentWidget();
    while (page->parentWidget() && page->objectName() != QLatin1String("frStart"))
        page = page->parentWidget();
    QTest::mouseClick(house, Qt::LeftButton, {}, QPoint(house->width() / 2, house->height() / 2));
    QApplication::processEvents();
    Dialogs.Requests.clear();
    SweepPage(page, QStringLiteral("frStart/Einfamilienhaus"));
    Finish();
    ExpectReached({"NumEditBaujahr"});
}

} // namespace
