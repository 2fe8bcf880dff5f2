// The number fields of the generator catalogue, the dialog the assistant's product choice opens,
// swept as a hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

#include "FrmHerstKatalog.h"
#include "modVirProject.h"

#include <QListWidget>

using namespace programtest;

namespace {

class FieldSweepCatalogue : public TFieldSweep {};

TEST_F(FieldSweepCatalogue, TheProductCatalogue)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    File = calc::CurrentProject()->GetFileName();
    FWhich = [](const QString&) { return true; };
    calc::CurrentProject()->ConnectProductCatalogue();
    renovation::TCatalogueConnections connections;
    connections.Catalogue = calc::CurrentProject()->CatalogueConnection->Database();
    connections.Catalogue2 = calc::CurrentProject()->CatalogueConnection2->Database();
    bool shown = false;
    renovation::SetCatalogueModalRunner([&](QDialog& dialog) {
        shown = true;
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Each product kind of the list on the left, clicked as a user does: the power fields show
        // with the kinds that have a power.
        // Enter presses the dialog's default button, which closes it: opened again as a user would.
        Reopen = [](QWidget* window) {
            window->show();
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        };
        auto* kinds = dialog.findChild<QListWidget*>();
        EXPECT_NE(kinds, nullptr);
        for (int i = 0; kinds && i < kinds->count(); ++i) {
            QListWidgetItem* item = kinds->item(i);
            if (!item || item->isHidden())
                continue;
            QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {}, kinds->visualItemRect(item).center());
            QApplication::processEvents();
            SweepPage(&dialog, QStringLiteral("TFormHerstKatalog/") + item->text());
        }
        Reopen = nullptr;
        dialog.reject();
        return 0;
    });
    renovation::ShowProductCatalogue(0, 0, QLatin1Char('A'), connections);
    renovation::SetCatalogueModalRunner(nullptr);
    EXPECT_TRUE(shown);
    Finish();
    ExpectReached({"numedQca"});
}

} // namespace
