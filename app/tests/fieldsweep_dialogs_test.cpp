// The number fields of the dialogs the pages open that the page sweeps do not reach: the print
// set-up's paper, offset and font factor fields (whole numbers within limits, a spin box among them)
// and the compass of the element grid, which takes a direction by the mouse or the arrow keys only
// (see FieldSweep.h).

#include "FieldSweep.h"

#include "Compass.h"
#include "DlgDruck.h"
#include "FormAusrichtung.h"
#include "StdDruck.h"
#include "vBauteil.h"

#include "DBGridQD.h"
#include "modVirBauteil.h"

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

// The compass takes no typed number: letters, digits and a decimal comma change nothing. The keypad's
// arrow digits (4 and 8 back, 2 and 6 on) turn it a point further, which Enter or a click elsewhere
// stores and Esc drops.
TEST_F(FieldSweepDialogs, TheCompassTakesNoTypedNumberAndItsKeypadDigitsTurnIt)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    File = calc::CurrentProject()->GetFileName();
    controls::TDBGridQD* grid = FirstElementGrid();
    ASSERT_NE(grid, nullptr) << "no element list";
    enum class TWay { Enter, Tab, Click, Esc };
    const struct {
        const char* Name;
        QString Typed;   // typed as it stands
        QString Keypad;  // then these digits on the keypad
        TWay Way;
        int Points;      // how far the stored direction turns, in the compass's points
    } steps[] = {
        {"letters typed, Enter", QStringLiteral("abc"), {}, TWay::Enter, 0},
        {"digits typed, Tab", QStringLiteral("999"), {}, TWay::Tab, 0},
        {"decimal comma typed, click elsewhere", QStringLiteral(",5"), {}, TWay::Click, 0},
        {"keypad 6, Enter", {}, QStringLiteral("6"), TWay::Enter, 1},
        {"keypad 4 4 2, Enter", {}, QStringLiteral("442"), TWay::Enter, -1},
        {"keypad 8, Esc", {}, QStringLiteral("8"), TWay::Esc, 0},
    };
    // The direction the file holds for an element row.
    auto stored = [this](const QString& row) {
        for (const auto& fields : ReadTables(File).value(QStringLiteral("Bauteil")).Rows)
            if (fields.value(QStringLiteral("LfdNr")) == row)
                return fields.value(QStringLiteral("Himmelsrichtung")).toInt();
        ADD_FAILURE() << "element row " << row.toStdString() << " not in the file";
        return -1;
    };
    for (const auto& step : steps) {
        const TTables before = ReadTables(File);
        QPointer<views::TfoAusrichtung> compass;
        for (int row = 0; !compass && row < grid->model()->rowCount(); ++row) {
            grid->setFocus(Qt::MouseFocusReason);
            grid->setCurrentIndex(grid->model()->index(row, views::TfraTabellen::colCalcHimmelsrichtung));
            QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
            compass = views::CurrentOrientationDialog();
        }
        ASSERT_TRUE(compass && compass->isVisible()) << "the compass did not open";
        const int points = compass->cpCompass->PointCount();
        const QString row = calc::dmTabellen()->tabBauteil.Value(QStringLiteral("LfdNr")).toString();
        const int opening = stored(row);
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : compass.data();
        QTest::keyClicks(keys, step.Typed);
        for (const QChar digit : step.Keypad)
            QTest::keyClick(keys, Qt::Key(Qt::Key_0 + digit.digitValue()), Qt::KeypadModifier);
        switch (step.Way) {
        case TWay::Enter: QTest::keyClick(keys, Qt::Key_Return); break;
        case TWay::Tab: QTest::keyClick(keys, Qt::Key_Tab); break;
        case TWay::Esc: QTest::keyClick(keys, Qt::Key_Escape); break;
        case TWay::Click:
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
            break;
        }
        QApplication::processEvents();
        if (compass && compass->isVisible())
            QTest::keyClick(compass, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int expected = ((opening + step.Points * 360 / points) % 360 + 360) % 360;
        const int now = stored(row);
        const QStringList changed = Differences(before, ReadTables(File));
        if (now != expected || (step.Points == 0 && !changed.isEmpty()))
            Faults << QStringLiteral("compass: %1: direction %2, stored %3 (from %4); the file changed:\n  %5")
                          .arg(QLatin1String(step.Name))
                          .arg(expected)
                          .arg(now)
                          .arg(opening)
                          .arg(changed.join(QStringLiteral("\n  ")));
        Reach << QStringLiteral("TfoAusrichtung (no number field) / cpCompass: ") + QLatin1String(step.Name) +
                     (changed.isEmpty() ? QStringLiteral(" -> kept") : QStringLiteral(" -> turned"));
    }
    Finish();
}

} // namespace
