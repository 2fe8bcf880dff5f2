/*
 * Shows a compass in a small frameless pop-up and stores the picked angle in a dataset field. The
 * constructor remembers the field's value and turns the compass to it. Releasing the mouse on the
 * compass or letting go of Return closes the window, and the write on closing goes through
 * WriteChoice, which leaves the dataset alone when the angle did not change. The dataset is held
 * by reference and must outlive the pop-up.
 */
#include "FormAusrichtung.h"

#include "Compass.h"
#include "ViewHelpers.h"

#include "SqlDataSet.h"

#include "frmMeldungI18N.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace views {

namespace {
// The dialog deletes itself on closing; the QPointer then turns null by itself, so
// CurrentOrientationDialog hands out no dangling pointer.
QPointer<TfoAusrichtung> LastDialog;
}

TfoAusrichtung::TfoAusrichtung(calc::TSqlDataSet& dataSet, const QString& field)
    : TCellChoicePopup(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FDataSet(dataSet), FField(field)
{
    setObjectName(QStringLiteral("foAusrichtung"));
    setWindowTitle(QStringLiteral("Ausrichtung"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(150, 150);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    layout->addWidget(panel);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(10, 10, 10, 10);
    cpCompass = new TCompass(panel);
    cpCompass->DrawFocus = false;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    cpCompass->setFont(f);
    inner->addWidget(cpCompass);
    // Without a current record the compass starts at 0, north; WriteChoice tests for the record
    // again before it writes.
    FValueAtOpening = dataSet.Active() && dataSet.RecNo() >= 0 ? dataSet.Value(field).toInt() : 0;
    cpCompass->SetAngle(FValueAtOpening);
    cpCompass->SetTexts(
        environment::TextOrFallback(2208, QStringLiteral("N")), environment::TextOrFallback(2212, QStringLiteral("O")),
        environment::TextOrFallback(2216, QStringLiteral("S")), environment::TextOrFallback(2220, QStringLiteral("W")));
    connect(cpCompass, &TCompass::MouseReleased, this, &QWidget::close);
}

void TfoAusrichtung::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        close();
    else
        QWidget::keyReleaseEvent(event);
}

// A click elsewhere keeps the angle shown.
void TfoAusrichtung::WriteChoice()
{
    // Rounded, not cut: an angle of 44.9999 from floating-point arithmetic must compare and be
    // stored as 45.
    const int angle = static_cast<int>(std::lround(cpCompass->GetAngle()));
    if (angle == FValueAtOpening || !FDataSet.Active() || FDataSet.RecNo() < 0)
        return;
    try {
        FDataSet.Edit();
        FDataSet.SetText(FField, QString::number(angle));
        FDataSet.Post();
    } catch (const std::exception& e) {
        // Drops the half-made edit, so that the record does not stay in edit mode after a refused
        // write.
        FDataSet.Cancel();
        environment::ShowTextErrorBoxFmt(1799, QStringLiteral("Prozedur TfoAusrichtung.Close:\n") + QString::fromStdString(e.what()));
    }
}

TfoAusrichtung* ShowOrientationDialogAt(const QRect& anchor, calc::TSqlDataSet& dataSet, const QString& field)
{
    auto* dialog = new TfoAusrichtung(dataSet, field);
    dialog->move(anchor.left(), anchor.bottom() + 1);
    LastDialog = dialog;
    dialog->show();
    // With the focus on the compass the arrow keys work at once, without a click first.
    dialog->cpCompass->setFocus();
    return dialog;
}

TfoAusrichtung* CurrentOrientationDialog()
{
    return LastDialog.data();
}

} // namespace views

#include "moc_FormAusrichtung.cpp"
