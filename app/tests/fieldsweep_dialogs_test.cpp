// The number fields of the dialogs the pages open that the page sweeps do not reach: the print
// set-up's paper, offset and font factor fields (whole numbers within limits, a spin box among them)
// and the compass of the element grid, which takes a direction by the mouse or the arrow keys only
// (see FieldSweep.h).

#include "FieldSweep.h"

#include "DlgDruck.h"
#include "FormAusrichtung.h"
#include "StdDruck.h"
#include "vBauteil.h"

#include "DBGridQD.h"

using namespace programtest;

namespace {

class FieldSweepDialogs : public TFieldSweep {};

TEST_F(FieldSweepDialogs, ThePrintSetUpsFieldsOnEveryTab)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    File = calc::CurrentProject()->GetFileName();
    FWhich = [](const QString&) { return true; };
    // The font factor shows for the lists that print in the user's font only.
    print::TFormStdDruck* preview = print::PreviewCreate(QStringLiteral("Leistungsverzeichnis"));
    ASSERT_NE(preview, nullptr);
    {
        print::TDlgDruckEinrichten dialog(preview, 0);
        // Enter presses OK, which closes the dialog: opened again as a user would.
        Reopen = [](QWidget* window) {
            window->show();
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        };
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTabBar* tabs = dialog.PageControl->tabBar();
        for (int t = 0; t < tabs->count(); ++t) {
            ReopenIfClosed(&dialog);
            ClickTab(tabs, t);
            SweepPage(&dialog, QStringLiteral("DlgDruckEinrichten/") + tabs->tabText(t));
        }
        Reopen = nullptr;
        dialog.reject();
    }
    print::PreviewFree();
    Finish();
    ExpectReached({"EditPapierLaenge", "EditPapierBreite", "EditXOffset", "EditYOffset", "UpDownFontFaktor"});
}

// The compass takes no typed number: letters, digits and a decimal comma typed on it change
// nothing, however it is left.
TEST_F(FieldSweepDialogs, TheCompassTakesNoTypedNumber)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    File = calc::CurrentProject()->GetFileName();
    controls::TDBGridQD* grid = FirstElementGrid();
    ASSERT_NE(grid, nullptr) << "no element list";
    enum class TWay { Enter, Tab, Click };
    const struct {
        const char* Name;
        TWay Way;
    } steps[] = {{"letters typed, Enter", TWay::Enter}, {"digits typed, Tab", TWay::Tab}, {"decimal comma typed, click elsewhere", TWay::Click}};
    const QString typed[] = {QStringLiteral("abc"), QStringLiteral("999"), QStringLiteral(",5")};
    for (int s = 0; s < 3; ++s) {
        const TTables before = ReadTables(File);
        QPointer<QWidget> compass;
        for (int row = 0; !compass && row < grid->model()->rowCount(); ++row) {
            grid->setFocus(Qt::MouseFocusReason);
            grid->setCurrentIndex(grid->model()->index(row, views::TfraTabellen::colCalcHimmelsrichtung));
            QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
            compass = views::CurrentOrientationDialog();
        }
        ASSERT_TRUE(compass && compass->isVisible()) << "the compass did not open";
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : compass.data();
        QTest::keyClicks(keys, typed[s]);
        switch (steps[s].Way) {
        case TWay::Enter: QTest::keyClick(keys, Qt::Key_Return); break;
        case TWay::Tab: QTest::keyClick(keys, Qt::Key_Tab); break;
        case TWay::Click:
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
            break;
        }
        QApplication::processEvents();
        if (compass && compass->isVisible())
            QTest::keyClick(compass, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList changed = Differences(before, ReadTables(File));
        if (!changed.isEmpty())
            Faults << QStringLiteral("compass: ") + QLatin1String(steps[s].Name) + QStringLiteral(": the file changed:\n  ") +
                          changed.join(QStringLiteral("\n  "));
        Reach << QStringLiteral("TfoAusrichtung (no number field) / cpCompass: ") + QLatin1String(steps[s].Name) +
                     (changed.isEmpty() ? QStringLiteral(" -> kept") : QStringLiteral(" -> changed"));
    }
    Finish();
}

} // namespace
