// The room page's number fields that the example house's room types keep locked (the set
// temperature, the air change rate, the volume and the heat load), swept once a user opened them:
// an own room type chosen, "the room is cubic" unticked and the manual heat load ticked (see
// FieldSweep.h).

#include "FieldSweep.h"

#include "modVirRoom.h"
#include "modVirRoomType.h"

#include <QCheckBox>

using namespace programtest;

namespace {

class FieldSweepRoom : public TFieldSweep {};

TEST_F(FieldSweepRoom, RoomFieldsAnOwnRoomTypeAndTheManualHeatLoadOpen)
{
    ASSERT_NO_FATAL_FAILURE(OpenExampleHouse());
    QTreeWidgetItem* roomNode = nullptr;
    for (QTreeWidgetItem* node : Nodes())
        if (dynamic_cast<calc::TModelVirRoom*>(mainwindow::TreeNodeObject(node).Model)) {
            roomNode = node;
            break;
        }
    ASSERT_NE(roomNode, nullptr);
    ClickNode(roomNode);
    QApplication::processEvents();
    // What a user does first: the own room type chosen by the arrow keys in its list, the cubic
    // box unticked (the volume opens) and the manual heat load ticked (the heat load opens).
    Prepare = [this](QWidget* page) {
        auto* types = page->findChild<QComboBox*>(QStringLiteral("ComboBoxRoomType"));
        if (!types || !types->isVisible())
            return;
        const int own = types->findData(calc::rtUserDefined);
        ASSERT_GE(own, 0);
        types->setFocus();
        QApplication::processEvents();
        for (int guard = 0; types->currentIndex() != own && guard < types->count() + 1; ++guard)
            QTest::keyClick(types, types->currentIndex() < own ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
        Dialogs.Requests.clear();
        EXPECT_EQ(types->currentIndex(), own);
        auto click = [](QCheckBox* box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            QApplication::processEvents();
        };
        if (auto* cubic = page->findChild<QCheckBox*>(QStringLiteral("CheckBoxIsCubic")); cubic && cubic->isChecked())
            click(cubic);
        if (auto* manual = page->findChild<QCheckBox*>(QStringLiteral("CheckBoxManualInput")); manual && !manual->isChecked())
            click(manual);
        Dialogs.Requests.clear();
    };
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    ClickTab(tabs, tabs->currentIndex());
    SweepActivePage(tabs->tabText(tabs->currentIndex()));
    Finish();
    ExpectReached({"EditTemp", "EditLWR", "EditVolume", "EditHeatLoad"});
}

} // namespace
