// The number columns of the circuit page's grids that hold rows only once a user made them: the kv
// column of the special fittings (a fitting of the user's own kind, made by "Neu" in either grid)
// and the pump curve's columns (points of an own pump, made by "Neues anhängen"), swept as a hurried
// user types (see FieldSweep.h).

#include "FieldSweep.h"

#include "modVirCircuit.h"
#include "vHeizkreis.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace programtest;

namespace {

class FieldSweepFittings : public TFieldSweep {
protected:
    // Opens the example house at its first circuit; the circuit page.
    views_circuit::TfrHeizKreis* OpenCircuit()
    {
        File = CopyOfShipped(QStringLiteral("Beispielhaus.virelto"));
        FWhich = [](const QString&) { return true; };
        Form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Form->OpenProject(File);
        if (!calc::CurrentProject())
            return nullptr;
        for (QTreeWidgetItem* node : Nodes())
            if (dynamic_cast<calc::TModelVirCircuit*>(mainwindow::TreeNodeObject(node).Model)) {
                ClickNode(node);
                QApplication::processEvents();
                return Form->MainPageControl()->ActivePage()->findChild<views_circuit::TfrHeizKreis*>();
            }
        return nullptr;
    }

    template <typename T>
    static T* Find(QWidget* parent, const char* name)
    {
        T* widget = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

TEST_F(FieldSweepFittings, TheKvColumnOfAFittingOfTheUsersOwnKind)
{
    views_circuit::TfrHeizKreis* page = OpenCircuit();
    ASSERT_NE(page, nullptr);
    ClickTab(page->pcHeizkreis->tabBar(), page->pcHeizkreis->indexOf(page->TabSheet3));
    // The heat meters one by one, so that their grid takes rows.
    QTest::mouseClick(Find<QRadioButton>(page, "rbEinzel"), Qt::LeftButton, {}, QPoint(6, 6));
    QApplication::processEvents();
    const struct {
        const char* Grid;
        const char* New;
    } grids[] = {{"dbGridSondereinbauten", "xbtnNewSEB"}, {"dbGrOhneWMZ", "btnOhneWMZNeu"}};
    for (const auto& g : grids) {
        auto* grid = Find<QTableWidget>(page, g.Grid);
        ASSERT_NE(grid, nullptr);
        QTest::mouseClick(Find<QPushButton>(page, g.New), Qt::LeftButton);
        QApplication::processEvents();
        // "Neu" opens the new row's kind list: the kind of the user's own is chosen.
        QComboBox* kinds = nullptr;
        for (QComboBox* combo : grid->viewport()->findChildren<QComboBox*>(QStringLiteral("cbFittingKind")))
            if (combo->isVisible())
                kinds = combo;
        ASSERT_NE(kinds, nullptr) << g.Grid;
        kinds->setCurrentIndex(kinds->findText(environment::GetText(5468)));
        ASSERT_GE(kinds->currentIndex(), 0);
        QTest::keyClick(kinds, Qt::Key_Return);
        QApplication::processEvents();
        Dialogs.Requests.clear();
        SweepGrid(grid, QStringLiteral("frHeizKreis/Sondereinbauten"));
    }
    Finish();
    ExpectReached({"dbGridSondereinbauten column 1", "dbGrOhneWMZ column 1"});
}

TEST_F(FieldSweepFittings, TheColumnsOfAnOwnPumpCurve)
{
    views_circuit::TfrHeizKreis* page = OpenCircuit();
    ASSERT_NE(page, nullptr);
    // An own pump of two stages; the page shows its curve tab only when asked to.
    calc::TModelVirCircuit* circuit = page->Circuit();
    ASSERT_NE(circuit, nullptr);
    circuit->IsProduced = false;
    circuit->IsPumpControlled = false;
    circuit->CountSteps = 2;
    ASSERT_TRUE(circuit->Save(false));
    page->ShowCircuit(circuit);
    page->SetActivePage(page->tabKennlinie);
    QApplication::processEvents();
    auto* grid = Find<QTableWidget>(page, "dbGrKenn");
    ASSERT_NE(grid, nullptr);
    QTest::mouseClick(Find<QPushButton>(page, "btnIns"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(grid->rowCount(), 1);
    // The point's values typed in, so that every column shows a number.
    for (int column = 0; column < grid->columnCount(); ++column) {
        grid->setCurrentCell(0, column);
        grid->editItem(grid->item(0, column));
        QApplication::processEvents();
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::number(column + 1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    Dialogs.Requests.clear();
    SweepGrid(grid, QStringLiteral("frHeizKreis/Kennlinie"));
    Finish();
    ExpectReached({"dbGrKenn column 0", "dbGrKenn column 1", "dbGrKenn column 2"});
}

} // namespace
