// The whole program's window for tests that walk it as a user does: every page and command
// registered as app/start registers them, an example house copied into the project folder, the
// tree's nodes, and a row-by-row snapshot of a project file to compare before and after.
#pragma once

#include "../../mainwindow/tests/MainTestSupport.h"

#include "RegisterBuildingViews.h"
#include "RegisterCircuitViews.h"
#include "RegisterElementCommands.h"
#include "RegisterGeneric.h"
#include "RegisterMainWindowParts.h"
#include "RegisterRenovation.h"
#include "RegisterResults.h"
#include "RestoreOnExit.h"
#include "ScreenFit.h"

#include "DBGridQD.h"
#include "fraTreeView.h"
#include "modSanierung.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace programtest {

// Every table of a file: its columns, and its rows in rowid order with each value under its column.
struct TTable {
    QStringList Columns;
    QList<QMap<QString, QString>> Rows;
};
using TTables = QMap<QString, TTable>;

inline TTables ReadTables(const QSqlDatabase& db)
{
    TTables tables;
    QSqlQuery names(db);
    EXPECT_TRUE(names.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'")));
    QStringList tableNames;
    while (names.next())
        tableNames << names.value(0).toString();
    for (const QString& name : tableNames) {
        TTable& table = tables[name];
        // The columns come from the table itself, so that a table without rows shows them too.
        const QSqlRecord columns = db.record(name);
        for (int i = 0; i < columns.count(); ++i)
            table.Columns << columns.fieldName(i);
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("select * from \"%1\" order by rowid").arg(name))) << name.toStdString();
        const QSqlRecord record = q.record(); // the result's columns, the same for every row
        while (q.next()) {
            QMap<QString, QString> row;
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), q.value(i).toString());
            table.Rows << row;
        }
    }
    return tables;
}

inline TTables ReadTables(const QString& file)
{
    auto conn = environment::OpenJetDatabase(file, true);
    EXPECT_TRUE(conn) << file.toStdString();
    return conn ? ReadTables(conn->Database()) : TTables();
}

// What opening a project writes by design: the open saves the project, which stamps its row with
// the program's version and the time of the change; nothing else.
inline bool WrittenOnOpen(const QString& table, const QString& column)
{
    return table == QLatin1String("Projekt")
           && (column == QLatin1String("Programmversion") || column == QLatin1String("LastChange"));
}

// The differences of two snapshots: a table or column that came or went, a changed row count per
// table, one line per changed value of a row in the columns both have.
inline QStringList Differences(const TTables& before, const TTables& after)
{
    QStringList lines;
    for (auto t = before.cbegin(); t != before.cend(); ++t) {
        if (!after.contains(t.key())) {
            lines << QStringLiteral("table %1 dropped").arg(t.key());
            continue;
        }
        const TTable& was = t.value();
        const TTable& now = after[t.key()];
        for (const QString& column : now.Columns)
            if (!was.Columns.contains(column))
                lines << QStringLiteral("%1: new column %2").arg(t.key(), column);
        for (const QString& column : was.Columns)
            if (!now.Columns.contains(column))
                lines << QStringLiteral("%1: column %2 dropped").arg(t.key(), column);
        if (now.Rows.size() != was.Rows.size()) {
            lines << QStringLiteral("%1: %2 rows, now %3").arg(t.key()).arg(was.Rows.size()).arg(now.Rows.size());
            continue;
        }
        for (int r = 0; r < now.Rows.size(); ++r)
            for (const QString& column : was.Columns) {
                if (!now.Columns.contains(column) || WrittenOnOpen(t.key(), column))
                    continue;
                const QString value = was.Rows[r].value(column);
                const QString nowValue = now.Rows[r].value(column);
                if (value != nowValue)
                    lines << QStringLiteral("%1 row %2: %3=%4 -> %5").arg(t.key()).arg(r + 1).arg(column, value, nowValue);
            }
    }
    for (auto t = after.cbegin(); t != after.cend(); ++t)
        if (!before.contains(t.key()))
            lines << QStringLiteral("new table %1").arg(t.key());
    return lines;
}

// The window with every page and command of the program, German numbers, and no project open.
class TProgramFixture : public maintest::TMainFixture {
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The user database (address book, own pump curves) as the start opens it: made from the
        // clean template in the user-data folder.
        environment::Path().BenutzerdatenDir = Temp.filePath(QStringLiteral("Benutzerdaten")) + QLatin1Char('/');
        QDir(Temp.path()).mkpath(QStringLiteral("Benutzerdaten"));
        ASSERT_TRUE(environment::OpenUserDatabase());
        app::RegisterResults();
        app::RegisterGenericProject();
        app::RegisterCircuitViews();
        app::RegisterMainWindowPages();
        app::RegisterBuildingViews();
        app::RegisterRenovation();
        app::RegisterElementCommands();
        StartForm();
        app::BindMainWindowCommands(*Form);
        app::BindRenovationCommands(*Form);
    }

    void TearDown() override
    {
        FDialogCloser.stop();
        TMainFixture::TearDown();
        environment::CloseUserDatabase();
    }

    // A walk must not stop at a dialog a page or command opens of its own: each is handed to Seen,
    // then closed.
    void CloseDialogsThatOpen(std::function<void(QWidget*)> seen)
    {
        QObject::connect(&FDialogCloser, &QTimer::timeout, [seen = std::move(seen)] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen(modal);
                modal->close();
            }
        });
        FDialogCloser.start(100);
    }

    QTreeWidget* Tree() const { return Form->findChild<QTreeWidget*>(QStringLiteral("TreeView1")); }

    // Every node of the tree, top down.
    QList<QTreeWidgetItem*> Nodes() const
    {
        QList<QTreeWidgetItem*> nodes;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            nodes << item;
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            walk(Tree()->topLevelItem(i));
        return nodes;
    }

    // The first circuit of the tree (project > building > circuit), or null.
    QTreeWidgetItem* FirstCircuitNode() const
    {
        for (QTreeWidgetItem* node : Nodes())
            if (node->parent() && node->parent()->parent() && !node->parent()->parent()->parent())
                return node;
        return nullptr;
    }

    // The tree nodes whose text starts with Prefix, top down.
    QList<QTreeWidgetItem*> Nodes(const QString& prefix) const
    {
        QList<QTreeWidgetItem*> found;
        for (QTreeWidgetItem* node : Nodes())
            if (node->text(0).startsWith(prefix))
                found << node;
        return found;
    }
    QTreeWidgetItem* Node(const QString& prefix) const
    {
        const QList<QTreeWidgetItem*> found = Nodes(prefix);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Opens the editor of a grid's cell as a user does who starts to type there; its line edit, or
    // nullptr when none opened.
    static QLineEdit* OpenCellEditor(QTableWidget& grid, int row, int column)
    {
        grid.setFocus();
        grid.setCurrentCell(row, column);
        grid.editItem(grid.item(row, column));
        QApplication::processEvents();
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        return editor;
    }

    static void ClickTab(QTabBar* bar, int index)
    {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }

    // Copies a shipped project into the project folder, as the example command does.
    QString CopyOfShipped(const QString& name)
    {
        const QString target = Temp.filePath(QStringLiteral("Projekte/") + name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/") + name, target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    // The element grid with rows of the first element-list node, as a click on it shows it; null
    // when no node shows one.
    controls::TDBGridQD* FirstElementGrid()
    {
        for (QTreeWidgetItem* node : Nodes()) {
            if (node->childCount() > 0)
                continue;
            ClickNode(node);
            auto* shown = Form->MainPageControl()->ActivePage()->findChild<controls::TDBGridQD*>(QStringLiteral("dbgBauteil"));
            if (shown && shown->isVisible() && shown->model()->rowCount() > 0)
                return shown;
        }
        return nullptr;
    }

    // A renovation variant of the open project's first building with its presets, as the
    // assistant's copy makes it, shown in the tree (the window calculates variants only).
    calc::TModelVirBuilding* MakeVariant()
    {
        calc::TModelVirProject* project = calc::CurrentProject();
        auto* presets = new calc::TModelVirSanierung(project);
        calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(project->Buildings.Item<calc::TModelVirBuilding>(0));
        EXPECT_NE(variant, nullptr);
        if (!variant)
            return nullptr;
        presets->AddToBuilding();
        EXPECT_TRUE(presets->Insert());
        Form->TreeFrame()->BuildTree(project);
        return variant;
    }

    // Opens a copy of a shipped project in the window. The walks are about what the pages show and
    // write, not about the file's durability: the rows they write are not waited for on the disk
    // each time (another reader of the file sees them all the same).
    void OpenShipped(const QString& name)
    {
        Form->OpenProject(CopyOfShipped(name));
        ASSERT_NE(calc::CurrentProject(), nullptr);
        QSqlQuery fast(calc::CurrentProject()->Database());
        EXPECT_TRUE(fast.exec(QStringLiteral("PRAGMA synchronous = OFF")));
    }

    testsupport::TDefaultLocaleGuard Locale;

private:
    QTimer FDialogCloser;
};

// The window maximized and fitted into the screen as the program's start does, with the result
// pages' style sheet, for tests that look at what the user sees.
class TShownProgramFixture : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        environment::FitEveryWindowIntoScreen();
        environment::Path().ResourceDir = QDir::cleanPath(calctest::ProgrammdatenDir() + QStringLiteral("/../Resource")) + u'/';
        Form->showMaximized();
        QApplication::processEvents();
    }
};

} // namespace programtest
