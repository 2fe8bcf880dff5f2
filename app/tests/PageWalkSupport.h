// Looking at a project changes nothing in its file: the window with all its pages opens a project,
// visits every node of the tree with every tab and sub-page it shows (clicking into the element
// grid, changing tabs there, and clicking into every number field and tabbing out again), closes
// the project, and compares every table of the file row by row with the file before it was opened.
// Each house is walked in two halves of its tree (the nodes in the tree's order), each half by a test
// file of its own with its own before/after comparison, so that the walks run side by side.
#pragma once

#include "ProgramTestSupport.h"

#include "DBGridQD.h"
#include "JustEdit.h"
#include "NumEdit.h"
#include "vBauteil.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace programtest {

class TPageWalk : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        CloseDialogsThatOpen([this](QWidget* modal) { ModalDialogs << modal->objectName() + QLatin1Char(' ') + modal->metaObject()->className(); });
    }

    // Clicks every tab of every tab bar that the page shows, and back to the first.
    void VisitSubPages(QWidget* page)
    {
        if (!page)
            return;
        for (QTabBar* bar : page->findChildren<QTabBar*>()) {
            if (!bar->isVisible() || bar == Form->MainPageControl()->TabBar())
                continue;
            const int first = bar->currentIndex();
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i) && bar->isTabEnabled(i)) {
                    ClickTab(bar, i);
                    ++SubPagesSeen;
                    FocusNumberFields(page);
                }
            if (first >= 0 && first < bar->count() && bar->isTabVisible(first) && bar->isTabEnabled(first))
                ClickTab(bar, first);
        }
    }

    // A click into every number field the page shows, and Tab out again, without typing.
    void FocusNumberFields(QWidget* page)
    {
        QList<QPointer<QLineEdit>> fields;
        for (QLineEdit* field : page->findChildren<QLineEdit*>())
            if (qobject_cast<controls::TNumEdit*>(field) || qobject_cast<controls::TJustEdit*>(field))
                fields << field;
        for (const QPointer<QLineEdit>& field : fields) {
            // A field may go while the page reacts to the one before.
            if (!field || !field->isVisible() || !field->isEnabled() || field->isReadOnly())
                continue;
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
            if (!field || !field->hasFocus())
                continue;
            QTest::keyClick(field, Qt::Key_Tab);
            QApplication::processEvents();
            FocusedNumberFields << (field ? field->objectName() : QString());
        }
    }

    // In the element grid: a click into a cell other than the current one, then one into the first row.
    void ClickAroundTheElementGrid(QWidget* page)
    {
        auto* grid = page ? page->findChild<controls::TDBGridQD*>(QStringLiteral("dbgBauteil")) : nullptr;
        if (!grid || !grid->isVisible() || grid->model()->rowCount() == 0)
            return;
        const int row = grid->model()->rowCount() - 1;
        for (const QModelIndex& index : {grid->model()->index(row, views::TfraTabellen::colBreite),
                                         grid->model()->index(0, views::TfraTabellen::colU_Wert)}) {
            const QRect cell = grid->visualRect(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.center().y()));
            QApplication::processEvents();
        }
        ++GridsClicked;
    }

    // Every node of one part of the tree (part of parts, in the tree's order), and for each every tab
    // the window shows with it, as a user clicks them.
    void WalkTheProject(int part, int parts)
    {
        const int count = static_cast<int>(Nodes().size());
        ASSERT_GT(count, 1);
        const int first = count * part / parts;
        const int end = count * (part + 1) / parts;
        ASSERT_LT(first, end);
        for (int n = first; n < end; ++n) {
            const QList<QTreeWidgetItem*> nodes = Nodes();
            ASSERT_EQ(nodes.size(), count) << "the tree changed while it was looked at";
            ClickNode(nodes[n]);
            QApplication::processEvents();
            QTabBar* tabs = Form->MainPageControl()->TabBar();
            const int shownTab = tabs->currentIndex();
            for (int t = 0; t < tabs->count(); ++t) {
                if (!tabs->isTabVisible(t) || !tabs->isTabEnabled(t))
                    continue;
                ClickTab(tabs, t);
                ++TabsSeen;
                QWidget* page = Form->MainPageControl()->ActivePage();
                ClickAroundTheElementGrid(page);
                if (page)
                    FocusNumberFields(page);
                VisitSubPages(page);
            }
            if (shownTab >= 0 && shownTab < tabs->count())
                ClickTab(tabs, shownTab);
            Form->TreeFrame()->TreeView1()->setFocus();
        }
    }

    // The first (0) or second (1) half of the tree.
    void LookAt(const QString& file, int half)
    {
        const TTables before = ReadTables(file);
        ASSERT_FALSE(before.isEmpty());
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        WalkTheProject(half, 2);
        Run("acStartPage"); // closes the project
        ASSERT_EQ(calc::CurrentProject(), nullptr);
        const QStringList changed = Differences(before, ReadTables(file));
        EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(TabsSeen, 0);
        EXPECT_FALSE(FocusedNumberFields.isEmpty());
    }

    QStringList ModalDialogs;
    int TabsSeen = 0;
    int SubPagesSeen = 0;
    int GridsClicked = 0;
    QStringList FocusedNumberFields;
};

} // namespace programtest
