/*
 * Gives a line edit focus colours, keys that move on to the next control and a text alignment
 * shown while unfocused. The focus events swap the normal and focus colours, so those two calls
 * must stay paired. A key press is tried first as a move to another control, then offered to
 * AcceptChar, then handed to QLineEdit. QLineEdit paints while the edit is focused or
 * left-justified; otherwise the code here does.
 */
#include "EditBase.h"

#include "NumEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace controls {

TEditBase::TEditBase(QWidget* parent) : QLineEdit(parent)
{
    setFont(DefaultControlFont());
    ApplyColors();
}

void TEditBase::SetColor(TColor color)
{
    FColor = color;
    ApplyColors();
}

void TEditBase::SetFontColor(TColor color)
{
    FFontColor = color;
    ApplyColors();
}

void TEditBase::SetAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    update();
}

void TEditBase::ApplyColors()
{
    SetEditColors(this, FColor, FFontColor);
}

// The pairs are exchanged, not copied, so a second call undoes the first. With FColor white and
// ColorFocus yellow, focusing leaves FColor yellow and ColorFocus white.
void TEditBase::SwapFocusColours()
{
    if (FColor != ColorFocus)
        std::swap(FColor, ColorFocus);
    if (FFontColor != ColorFontFocus)
        std::swap(FFontColor, ColorFontFocus);
    ApplyColors();
}

bool TEditBase::AcceptChar(QChar)
{
    return true;
}

void TEditBase::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && AutoAdvanceReturn) {
        FocusAdjacentControl(this, true);
        return;
    }
    if (AutoAdvanceUpDown && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        FocusAdjacentControl(this, key == Qt::Key_Down);
        return;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Only the first character of the text is tested, and Backspace is offered as character 8
    // whatever text the event carries.
    if (!AcceptChar(key == Qt::Key_Backspace ? QChar(8) : typed.at(0)))
        return;
    if (hasSelectedText() && key == Qt::Key_Backspace && !isReadOnly()) {
        // The selection goes first, then Backspace removes the character before it.
        const int start = selectionStart();
        // With c selected in abcd, this leaves abd with the cursor at 2, and the base class then
        // removes b, giving ad.
        del();
        setCursorPosition(start);
    }
    QLineEdit::keyPressEvent(event);
}

void TEditBase::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    FFocused = true;
    // Emitted before the swap, so a handler still sees the normal colours although Focused is
    // already true.
    emit Entered();
    SwapFocusColours();
}

void TEditBase::focusOutEvent(QFocusEvent* event)
{
    SwapFocusColours();
    FFocused = false;
    QLineEdit::focusOutEvent(event);
    emit Exited();
}

int TEditBase::TextX() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect content = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int margin = content.x() + 1;
    const QString shown = echoMode() == QLineEdit::Password ? QString(text().size(), QChar(u'*')) : text();
    const int tw = QFontMetrics(font()).horizontalAdvance(shown);
    switch (FAlignment) {
    case taRightJustify:
        return width() - tw - margin - 1;
    case taCenter:
        return (width() - tw) / 2;
    default:
        return margin;
    }
}

void TEditBase::paintEvent(QPaintEvent* event)
{
    if (FFocused || FAlignment == taLeftJustify) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect content = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QFontMetrics fm(font());
    const QString shown = echoMode() == QLineEdit::Password ? QString(text().size(), QChar(u'*')) : text();
    painter.setPen(isEnabled() ? ToQColor(FFontColor) : ToQColor(clGrayText));
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    // drawText takes the baseline, hence the ascent added to the top of the vertically centred
    // line.
    painter.drawText(TextX(), content.y() + (content.height() - fm.height()) / 2 + fm.ascent(), shown);
}

} // namespace controls

#include "moc_EditBase.cpp"
