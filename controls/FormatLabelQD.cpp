/*
 * Paints a markup caption with optional bevels and can fit the widget to the measured text.
 * Setters store a value and repaint; those for caption, font and the auto-size flags also run
 * AdjustBounds, which measures with the same markup settings that DrawContent draws with.
 * paintEvent fills the background unless the label is transparent, then leaves bevels and text to
 * DrawContent.
 */
#include "FormatLabelQD.h"

#include <QPainter>

namespace controls {

// Draws one ring per pixel of width and shrinks the caller's rectangle each time: width 2 on 100
// by 20 leaves 96 by 16. The bottom-right colour comes second and so takes the two corners that
// both colours share.
void Frame3D(QPainter& painter, QRect& r, TColor topLeft, TColor bottomRight, int width)
{
    for (int i = 0; i < width; ++i) {
        const int l = r.x(), t = r.y(), rr = RectRight(r) - 1, b = RectBottom(r) - 1;
        painter.setPen(ToQColor(topLeft));
        painter.drawLine(l, b, l, t);
        painter.drawLine(l, t, rr, t);
        painter.setPen(ToQColor(bottomRight));
        painter.drawLine(rr, t, rr, b);
        painter.drawLine(rr, b, l, b);
        r.adjust(1, 1, -1, -1);
    }
}

TFormatLabelQD::TFormatLabelQD(QWidget* parent) : QWidget(parent)
{
    setFont(DefaultControlFont());
}

void TFormatLabelQD::SetCaption(const QString& caption)
{
    FCaption = caption;
    AdjustBounds();
    update();
}

void TFormatLabelQD::SetTextLinesCount(int count)
{
    FTextLinesCount = std::clamp(count, 1, 10);
    update(); // the size follows at the next caption or font change
}

void TFormatLabelQD::SetAlignment(TAlignment alignment)
{
    FAlignment = alignment;
    update();
}

void TFormatLabelQD::SetBevelInner(TBevelCut cut)
{
    FBevelInner = cut;
    // A width of 0 would leave the chosen bevel invisible. Going back to bvNone does not reset the
    // width.
    if (cut != bvNone && FBevelWidth == 0)
        FBevelWidth = 1;
    update();
}

void TFormatLabelQD::SetBevelOuter(TBevelCut cut)
{
    FBevelOuter = cut;
    if (cut != bvNone && FBevelWidth == 0)
        FBevelWidth = 1;
    update();
}

void TFormatLabelQD::SetBevelWidth(int width)
{
    FBevelWidth = std::clamp(width, 0, 2);
    update();
}

void TFormatLabelQD::SetAutoSizeWidth(bool on)
{
    if (on == FAutoSizeWidth)
        return;
    FAutoSizeWidth = on;
    AdjustBounds();
}

void TFormatLabelQD::SetAutoSizeHeight(bool on)
{
    if (on == FAutoSizeHeight)
        return;
    FAutoSizeHeight = on;
    AdjustBounds();
}

// Switching both flags off keeps the present size, since AdjustBounds then returns at once.
void TFormatLabelQD::SetAutoSize(bool on)
{
    if (on == FAutoSizeWidth && on == FAutoSizeHeight)
        return;
    FAutoSizeWidth = FAutoSizeHeight = on;
    AdjustBounds();
}

void TFormatLabelQD::SetColor(TColor color)
{
    FColor = color;
    update();
}

void TFormatLabelQD::SetTransparent(bool on)
{
    FTransparent = on;
    update();
}

void TFormatLabelQD::SetFontColor(TColor color)
{
    FFontColor = color;
    update();
}

// Use this instead of a plain setFont, which would leave an auto-sized label at its old size.
void TFormatLabelQD::SetControlFont(const QFont& font)
{
    setFont(font);
    AdjustBounds();
    update();
}

void TFormatLabelQD::AdjustBounds()
{
    if (!FAutoSizeWidth && !FAutoSizeHeight)
        return;
    TPainterMarkupCanvas canvas(nullptr);
    const TCaptionMarkup markup(TMarkupVariant::Label, FTextLinesCount);
    const TMarkupFont base = MarkupFont(font());
    int left = x();
    int w = width();
    int h = height();
    if (FAutoSizeWidth) {
        const int newWidth = markup.AutoSizeWidth(canvas, base, FCaption) + 4; // 4 x the border width
        // Right-to-left layout swaps the fixed side. Where the right edge is kept, a label at x =
        // 10 shrinking from 100 to 60 moves to 50 and still ends at 110.
        const bool right = (FAlignment == taRightJustify) != (layoutDirection() == Qt::RightToLeft);
        if (right)
            left += w - newWidth;
        w = newWidth;
    }
    if (FAutoSizeHeight)
        h = markup.AutoSizeHeight(canvas, base, FCaption) + 4;
    setGeometry(left, y(), w, h);
}

void TFormatLabelQD::DrawContent(QPainter& painter, IMarkupCanvas& canvas)
{
    QRect r = rect();
    // A separate copy that shrinks with each bevel, so the inner one lands inside the outer.
    QRect frame = r;
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        if (cut == bvLowered)
            Frame3D(painter, frame, clBtnShadow, clBtnHighlight, FBevelWidth);
        else
            Frame3D(painter, frame, clBtnHighlight, clBtnShadow, FBevelWidth);
    };
    bevel(FBevelOuter);
    bevel(FBevelInner);
    // The text margin reserves room for two bevels and depends on the width alone, so the text
    // does not shift when one of them is switched off.
    if (FBevelWidth != 0)
        r.adjust(2 * FBevelWidth, 2 * FBevelWidth, -2 * FBevelWidth, -2 * FBevelWidth);
    const TCaptionMarkup markup(TMarkupVariant::Label, FTextLinesCount);
    const TMarkupFont base = MarkupFont(font());
    if (isEnabled()) {
        painter.setPen(ToQColor(FFontColor));
        markup.Draw(canvas, base, r, FAlignment, FCaption);
    } else {
        // embossed: highlight one pixel down and right, then shadow in place
        painter.setPen(ToQColor(clBtnHighlight));
        markup.Draw(canvas, base, r.translated(1, 1), FAlignment, FCaption);
        painter.setPen(ToQColor(clBtnShadow));
        markup.Draw(canvas, base, r, FAlignment, FCaption);
    }
}

void TFormatLabelQD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!FTransparent)
        painter.fillRect(rect(), ToQColor(FColor));
    TPainterMarkupCanvas canvas(&painter);
    DrawContent(painter, canvas);
}

} // namespace controls

#include "moc_FormatLabelQD.cpp"
