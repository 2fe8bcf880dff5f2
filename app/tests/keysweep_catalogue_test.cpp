// Enter and Esc in the generator product catalogue the assistant's generator choice opens on a
// variant of the example house: Enter in the product grid takes the highlighted product, Enter in
// the kind list shows the highlighted kind, Esc closes without a product and writes nothing.
// Prints what it reached.

#include "DialogPlayer.h"
#include "KeySweepSupport.h"

#include "FrmHerstKatalog.h"

#include <QListWidget>
#include <QTableView>

using namespace programtest;

namespace {

class KeySweepCatalogue : public TKeySweepFixture {};

TEST_F(KeySweepCatalogue, EnterTakesTheHighlightedProductAndEscWritesNothing)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = StartAssistantOnVariant();
    ASSERT_NE(variant, nullptr) << "the assistant did not start on a variant";
    auto* choose = Form->TabSan->findChild<QPushButton*>(QStringLiteral("btnAuswahl"));
    ASSERT_NE(choose, nullptr) << "the assistant has no generator choice";
    const QString file = calc::CurrentProject()->GetFileName();
    // The product the user ends on, as the catalogue left it.
    const auto chosen = [] { return renovation::ChosenProductId(); };
    QStringList reach;
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        const TTables before = ReadTables(file);
        QString met, highlighted;
        int kindShown = -1;
        PlayDialog([choose] { choose->click(); QApplication::processEvents(); return true; }, key, &met,
                   [&kindShown](QWidget* dialog) {
                       // A kind with products, then into its grid.
                       auto* kinds = dialog->findChild<QListWidget*>(QStringLiteral("lvKessel"));
                       auto* grid = dialog->findChild<QTableView*>(QStringLiteral("DBGridHerstDaten"));
                       ASSERT_TRUE(kinds && grid);
                       // Enter in the kind list shows the highlighted kind.
                       kinds->setFocus(Qt::TabFocusReason);
                       kinds->setCurrentRow(0);
                       QTest::keyClick(kinds, Qt::Key_Down);
                       QTest::keyClick(kinds, Qt::Key_Return);
                       kindShown = dialog->isVisible() ? static_cast<renovation::TFormHerstKatalog*>(dialog)->CurrentKind() : -2;
                       grid->setFocus(Qt::TabFocusReason);
                   },
                   &highlighted);
        EXPECT_FALSE(met.isEmpty()) << "the catalogue did not show";
        EXPECT_EQ(kindShown, 1) << "Enter in the kind list did not show the highlighted kind (-2: it closed the catalogue)";
        EXPECT_FALSE(met.contains(QStringLiteral("stayed"))) << met.toStdString();
        const QStringList changed = Differences(before, ReadTables(file));
        if (key == Qt::Key_Escape) {
            EXPECT_EQ(chosen(), 0) << "Esc took a product";
            EXPECT_TRUE(changed.isEmpty()) << "Esc wrote\n" << changed.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_NE(chosen(), 0) << "Enter took no product";
            EXPECT_FALSE(highlighted.isEmpty()) << "no product was highlighted";
            reach << met + QStringLiteral(": ") + highlighted;
        }
    }
    std::cout << "[ sweep    ] Enter and Esc tried in the product catalogue (" << reach.join(QStringLiteral(", ")).toStdString() << ')'
              << std::endl;
}

} // namespace
