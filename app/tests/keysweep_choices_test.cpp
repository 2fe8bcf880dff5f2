// In every dialog and picker the program opens on an example house, Enter takes the highlighted
// choice and Esc closes without one and without writing; also in the element grid's pick lists and
// compass. Each sweep prints what it reached.

#include "DialogPlayer.h"
#include "KeySweepSupport.h"
#include "ProgramTestSupport.h"
#include "../../catalogdb/tests/ShippedHeatPumps.h"

#include "FormAusrichtung.h"
#include "FormPickList.h"
#include "FrmKennzeichen.h"
#include "FrmKlimaListe.h"
#include "PumpSelect.h"
#include "formSelectHeatPump.h"
#include "vBauteil.h"
#include "vPreferences.h"

#include "ApplData.h"
#include "CatalogCache.h"
#include "CodeMappings.h"
#include "DBGridQD.h"
#include "FieldHint.h"
#include "HeatPumpCatalog.h"
#include "dalADOCatalogManager.h"
#include "modApplicationBase.h"

#include <QLabel>
#include <QPointer>

#include <iostream>

using namespace programtest;

namespace {

class KeySweepChoices : public TKeySweepFixture {};

// The shipped heat pumps; the heat-pump choice they filled goes with them.
struct TShippedHeatPumps : catalogdbtest::TShippedHeatPumps {
    ~TShippedHeatPumps() { renovation::ReleaseSelectHeatPump(); }
};

// One dialog or picker: how the program opens it (modal) and whether what it answered is a choice.
struct TDialogCase {
    const char* Name;
    std::function<bool()> OpenAndTook;
};

TEST_F(KeySweepChoices, EnterTakesTheHighlightedChoiceAndEscClosesWithoutOneInEveryDialog)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    const TShippedHeatPumps heatPumps;
    calc::TModelVirProject* project = calc::CurrentProject();
    const TDialogCase cases[] = {
        {"element kind picker", [] { return views::ShowElementTypePicker(calc::bkAW) != 0; }},
        {"climate location picker", [] { return !views::ShowClimateLocationPicker(0).Name.isEmpty(); }},
        {"pump choice", [project] { return views_circuit::SelectPump(project) != nullptr; }},
        {"heat-pump choice", [] { return renovation::ShowSelectHeatPump() != nullptr; }},
        {"settings", [this] { return Form->Preferences()->exec() == QDialog::Accepted; }},
    };
    QStringList reach;
    for (const TDialogCase& c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            const TTables before = ReadTables(project->GetFileName());
            QString met;
            const bool took = PlayDialog(c.OpenAndTook, key, &met);
            EXPECT_FALSE(met.isEmpty()) << c.Name << " did not show";
            if (key == Qt::Key_Escape) {
                const QStringList changed = Differences(before, ReadTables(project->GetFileName()));
                EXPECT_TRUE(changed.isEmpty()) << c.Name << ": Esc wrote\n" << changed.join(QLatin1Char('\n')).toStdString();
            }
            EXPECT_FALSE(met.contains(QStringLiteral("stayed"))) << c.Name << ": " << met.toStdString();
            EXPECT_EQ(took, key == Qt::Key_Return) << c.Name << (key == Qt::Key_Return ? ": Enter took nothing" : ": Esc took a choice");
            if (key == Qt::Key_Return)
                reach << QString::fromLatin1(c.Name) + QStringLiteral(" (") + met + QLatin1Char(')');
        }
    }
    std::cout << "[ sweep    ] Enter and Esc tried in " << reach.size() << " dialogs:\n  "
              << reach.join(QStringLiteral("\n  ")).toStdString() << std::endl;
}

// The pick lists and the compass of the element grid, opened by Alt+Down in their cells: Esc
// closes them and the file keeps its value; Enter writes the highlighted entry.
TEST_F(KeySweepChoices, EnterWritesAndEscWritesNothingInTheElementGridsPickers)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    const QString file = calc::CurrentProject()->GetFileName();
    // The first node that shows the element grid with rows: an element list.
    controls::TDBGridQD* grid = FirstElementGrid();
    ASSERT_NE(grid, nullptr) << "no element list";
    struct TPicker {
        const char* Name;
        int Column;
        std::function<QWidget*()> Shown;
    };
    const TPicker pickers[] = {
        {"adjacency pick list", views::TfraTabellen::colCalcAngrenzArt, [] { return static_cast<QWidget*>(views::CurrentPickList()); }},
        {"compass", views::TfraTabellen::colCalcHimmelsrichtung, [] { return static_cast<QWidget*>(views::CurrentOrientationDialog()); }},
    };
    for (const TPicker& p : pickers) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            const TTables before = ReadTables(file);
            // The first row whose cell may be edited opens its picker.
            QPointer<QWidget> picker;
            for (int row = 0; !picker && row < grid->model()->rowCount(); ++row) {
                grid->setFocus(Qt::MouseFocusReason);
                grid->setCurrentIndex(grid->model()->index(row, p.Column));
                QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
                picker = p.Shown();
            }
            ASSERT_TRUE(picker && picker->isVisible()) << p.Name << " did not open";
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker.data(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker.data(), key);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(!picker || !picker->isVisible()) << p.Name << " stayed open";
            const QStringList changed = Differences(before, ReadTables(file));
            if (key == Qt::Key_Escape) {
                EXPECT_TRUE(changed.isEmpty()) << p.Name << ": Esc wrote\n" << changed.join(QLatin1Char('\n')).toStdString();
            } else {
                EXPECT_FALSE(changed.isEmpty()) << p.Name << ": Enter wrote nothing";
            }
        }
    }
    std::cout << "[ sweep    ] Enter and Esc tried in the element grid's adjacency pick list and compass" << std::endl;
}

} // namespace

namespace {

// F4, Alt+Down and Enter in every cell of the element grid that offers a choice (kind, adjacency,
// neighbour temperature, orientation, catalogue entry), on every row: each opens the cell's choice
// or its editor, or says below the grid why there is none here; none does nothing without a word.
TEST_F(KeySweepChoices, EveryKeyThatOpensACellsChoiceOpensItOrSaysWhyNot)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    controls::TDBGridQD* grid = FirstElementGrid();
    ASSERT_NE(grid, nullptr) << "no element list";
    const int columns[] = {views::TfraTabellen::colCalcBauteilTyp, views::TfraTabellen::colCalcAngrenzArt,
                           views::TfraTabellen::colAngrenzTemperatur, views::TfraTabellen::colCalcHimmelsrichtung,
                           views::TfraTabellen::colCalcU_WertKennung};
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Return, Qt::NoModifier}};
    QStringList silent;
    QMap<QString, int> outcomes;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        for (const int column : columns)
            for (const auto& [key, modifiers] : keys) {
                grid->setFocus(Qt::MouseFocusReason);
                grid->setCurrentIndex(grid->model()->index(row, column));
                if (QLabel* old = environment::ShownFieldHint(grid))
                    old->hide();
                QTest::keyClick(grid, key, modifiers);
                QApplication::processEvents();
                QString outcome;
                if (QWidget* picker = views::CurrentPickList(); picker && picker->isVisible())
                    outcome = QStringLiteral("choice");
                else if (QWidget* compass = views::CurrentOrientationDialog(); compass && compass->isVisible())
                    outcome = QStringLiteral("compass");
                else if (QWidget* focus = Focused(); focus && focus != grid && grid->isAncestorOf(focus))
                    outcome = QStringLiteral("editor");
                else if (environment::ShownFieldHint(grid))
                    outcome = QStringLiteral("told");
                const QString name = QStringLiteral("row %1, %2, %3").arg(row + 1).arg(grid->model()->headerData(column, Qt::Horizontal).toString().simplified(),
                                                                          QKeySequence(key | modifiers).toString());
                if (outcome.isEmpty())
                    silent << name;
                else
                    ++outcomes[outcome];
                // Closed without a choice.
                if (QWidget* focus = Focused(); focus && focus != grid)
                    QTest::keyClick(focus, Qt::Key_Escape);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QApplication::processEvents();
            }
    QStringList reach;
    for (auto i = outcomes.cbegin(); i != outcomes.cend(); ++i)
        reach << QStringLiteral("%1 %2").arg(i.value()).arg(i.key());
    std::cout << "[ sweep    ] F4, Alt+Down and Enter in the element grid's choice cells: " << reach.join(QStringLiteral(", ")).toStdString()
              << std::endl;
    EXPECT_TRUE(silent.isEmpty()) << "nothing happened, nothing was said:\n" << silent.join(QLatin1Char('\n')).toStdString();
}

} // namespace
