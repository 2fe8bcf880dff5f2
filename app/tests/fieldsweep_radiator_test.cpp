// The radiator frame's fields that the example house's panel radiators keep locked: the depth and
// the member count of a cast radiator (its kind chosen in the kind list as a user does) and the
// output of a special design (a kind the list no longer offers, which older and imported projects
// still hold), swept as a hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

#include "HKFrame.h"
#include "modVirRadiator.h"

using namespace programtest;

namespace {

class FieldSweepRadiator : public TFieldSweep {
protected:
    // The first radiator node that shows the radiator frame, clicked.
    QTreeWidgetItem* RadiatorNode()
    {
        for (QTreeWidgetItem* node : Nodes()) {
            if (!mainwindow::TreeNodeObject(node).As<mainwindow::TTreeItemRadiator>())
                continue;
            ClickNode(node);
            QApplication::processEvents();
            QWidget* page = Form->MainPageControl()->ActivePage();
            auto* frame = page ? page->findChild<views_circuit::TfrmSingleHK*>() : nullptr;
            if (frame && frame->isVisible() && frame->Radiator())
                return node;
        }
        return nullptr;
    }
};

TEST_F(FieldSweepRadiator, TheFieldsOfACastRadiatorAndOfASpecialDesign)
{
    ASSERT_NO_FATAL_FAILURE(OpenExampleHouse());
    QTreeWidgetItem* node = RadiatorNode();
    ASSERT_NE(node, nullptr);
    QWidget* page = Form->MainPageControl()->ActivePage();
    auto* kinds = page->findChild<QComboBox*>(QStringLiteral("HKImageComboBox"));
    ASSERT_NE(kinds, nullptr);
    // A cast radiator, chosen by the arrow keys in the kind list.
    const int cast = kinds->findData(int(views_circuit::TfrmSingleHK::kvCast));
    ASSERT_GE(cast, 0);
    kinds->setFocus();
    for (int guard = 0; kinds->currentIndex() != cast && guard <= kinds->count(); ++guard)
        QTest::keyClick(kinds, kinds->currentIndex() < cast ? Qt::Key_Down : Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(kinds->currentIndex(), cast);
    Dialogs.Requests.clear();
    SweepPage(page, QStringLiteral("frmSingleHK/cast radiator"));
    // A special design, as a project from elsewhere holds it.
    calc::TModelVirRadiator* radiator = page->findChild<views_circuit::TfrmSingleHK*>()->Radiator();
    radiator->RadiatorType = views_circuit::TfrmSingleHK::kvOther;
    ASSERT_TRUE(radiator->Save(false));
    ClickNode(Nodes().first());
    ClickNode(node);
    QApplication::processEvents();
    page = Form->MainPageControl()->ActivePage();
    Dialogs.Requests.clear();
    SweepPage(page, QStringLiteral("frmSingleHK/special design"));
    Finish();
    ExpectReached({"CmBTiefe", "EdGliederzahl", "EdLeistung"});
}

} // namespace
