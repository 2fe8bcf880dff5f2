/*
 * Checks how a button turns a strip of glyph cells into the picture and position it paints. The
 * first tests drive TButtonGlyph alone: SetGlyph takes a strip, StateImage gives the picture for a
 * state, Layout places it beside the caption, and the pictures land in lists shared through
 * GlyphCache. The rest drive TFlatBitBtn, where kind, group, default flag and mouse decide what is
 * shown. Colours given as plain numbers hold red in the lowest byte, so olive (128, 128, 0) reads
 * 0x008080.
 */
#include "FlatBitBtn.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>

#include <gtest/gtest.h>

using namespace controls;

namespace {

// The transparent colour is read from the bottom left pixel, so a single olive pixel there keeps
// the fill itself opaque.
QImage Cells(int width, int height, QColor fill = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixel(0, height - 1, QColor(128, 128, 0).rgb()); // olive: the transparent colour
    return image;
}

} // namespace

TEST(ButtonGlyph, CellCountFollowsTheBitmap)
{
    // One object takes all four strips, so their order matters: 40 is no multiple of 18, and the 3
    // that remains comes from the 54 wide strip before it.
    TButtonGlyph glyph;
    glyph.SetGlyph(Cells(36, 18));
    EXPECT_EQ(glyph.NumGlyphs(), 2);
    glyph.SetGlyph(Cells(90, 18)); // five cells are too many
    EXPECT_EQ(glyph.NumGlyphs(), 1);
    glyph.SetGlyph(Cells(54, 18));
    EXPECT_EQ(glyph.NumGlyphs(), 3);
    glyph.SetGlyph(Cells(40, 18)); // not a multiple: the count stays
    EXPECT_EQ(glyph.NumGlyphs(), 3);
    EXPECT_EQ(glyph.TransparentColor(), 0x008080u);
}

TEST(ButtonGlyph, GreyLevelsAndGreyedImages)
{
    // The expected greys fit the usual luma weights with the fraction dropped: 0.299 * 255 = 76.2
    // gives 76 and 0.587 * 255 = 149.7 gives 149. White has to stay exactly 255.
    EXPECT_EQ(TButtonGlyph::GrayColor(qRgb(255, 0, 0)), qRgb(76, 76, 76));
    EXPECT_EQ(TButtonGlyph::GrayColor(qRgb(0, 255, 0)), qRgb(149, 149, 149));
    EXPECT_EQ(TButtonGlyph::GrayColor(qRgb(255, 255, 255)), qRgb(255, 255, 255));
    TButtonGlyph glyph;
    glyph.SetGlyph(Cells(18, 18));
    const QImage grey = glyph.StateImage(fsGrayed, 0xC8C8C8);
    // Alpha is forced to opaque before comparing, so the check covers the colour alone.
    EXPECT_EQ(grey.pixel(5, 5) | 0xFF000000u, qRgb(76, 76, 76));
    EXPECT_EQ(grey.pixel(0, 17) | 0xFF000000u, qRgb(200, 200, 200)); // transparent shows the button colour
}

TEST(ButtonGlyph, StatesPickTheirCells)
{
    QImage three(54, 18, QImage::Format_RGB32);
    three.fill(Qt::black);
    // The temporary painter ends with this statement, so painting is finished before setPixel and
    // SetGlyph touch the image.
    QPainter(&three).fillRect(36, 0, 18, 18, Qt::blue);
    three.setPixel(0, 17, QColor(128, 128, 0).rgb());
    TButtonGlyph glyph;
    glyph.SetGlyph(three);
    EXPECT_EQ(glyph.StateImage(fsDown, 0xFFFFFF).pixel(5, 5) | 0xFF000000u, qRgb(0, 0, 255)); // the third cell
    TButtonGlyph one;
    one.SetGlyph(Cells(18, 18));
    EXPECT_EQ(one.StateImage(fsDown, 0xFFFFFF).pixel(5, 5) | 0xFF000000u, qRgb(255, 0, 0)); // the up cell
    EXPECT_TRUE(TButtonGlyph().StateImage(fsUp, 0).isNull()); // nothing without a bitmap
}

TEST(ButtonGlyph, LayoutOfGlyphAndCaption)
{
    TButtonGlyph glyph;
    glyph.SetGlyph(Cells(16, 16)); // one 16 x 16 cell
    const QRect content(0, 0, 100, 30);
    const QSize caption(40, 14);
    // A margin of -1 centres the group, a spacing of -1 shares out the free room. From the right:
    // 100 - 5 - 16 = 79 for the glyph, 79 - 4 - 40 = 35 for the caption. At the bottom the caption
    // lands at 12 - 1 - 14 = -3: it may stick out of the content and is not clamped.
    const struct {
        TButtonLayout Layout;
        int Margin, Spacing;
        QPoint Glyph;
        QPoint Caption;
    } cases[] = {
        {blGlyphLeft, -1, 4, {20, 7}, {40, 8}},   // (100 - 60 + 1) div 2 = 20
        {blGlyphLeft, 5, 4, {5, 7}, {25, 8}},
        {blGlyphLeft, -1, -1, {14, 7}, {44, 8}},  // (100 - 56) div 3 = 14 each
        {blGlyphLeft, 5, -1, {5, 7}, {40, 8}},    // (100 - 5 - 56) div 2 = 19
        {blGlyphRight, 5, 4, {79, 7}, {35, 8}},
        {blGlyphTop, 2, 1, {42, 2}, {30, 19}},
        {blGlyphBottom, 2, 1, {42, 12}, {30, -3}},
    };
    for (const auto& c : cases) {
        const TGlyphLayout l = glyph.Layout(content, caption, c.Layout, c.Margin, c.Spacing);
        EXPECT_EQ(l.GlyphPos, c.Glyph) << c.Layout << " " << c.Margin << " " << c.Spacing;
        EXPECT_EQ(l.CaptionRect.topLeft(), c.Caption) << c.Layout << " " << c.Margin << " " << c.Spacing;
    }
    // without a caption there is no spacing
    EXPECT_EQ(glyph.Layout(content, QSize(0, 0), blGlyphLeft, -1, 4).GlyphPos, QPoint(42, 7));
}

TEST(ButtonGlyph, ListsAreSharedPerSizeAndFreedWithTheirLastImage)
{
    {
        // Both strips have 18 x 18 cells, so one list serves both, with one image per glyph. The
        // inner block destroys the glyphs before the cache is expected to be gone.
        TButtonGlyph a, b;
        a.SetGlyph(Cells(18, 18));
        b.SetGlyph(Cells(36, 18));
        a.StateImage(fsUp, 0);
        b.StateImage(fsUp, 0);
        ASSERT_NE(GlyphCache(), nullptr);
        EXPECT_EQ(GlyphCache()->ListCount(), 1);
        EXPECT_EQ(a.List(), b.List());
        EXPECT_EQ(a.List()->Count(), 2);
    }
    EXPECT_EQ(GlyphCache(), nullptr);
}

TEST(FlatBitBtn, KindsSetCaptionGlyphAndResult)
{
    TFlatBitBtn ok;
    ok.SetKind(bkOK);
    EXPECT_EQ(ok.text(), QStringLiteral("OK"));
    EXPECT_EQ(ok.ModalResult, 1);
    EXPECT_TRUE(ok.isDefault());
    EXPECT_EQ(ok.NumGlyphs(), 2);
    EXPECT_EQ(ok.Glyph().size(), QSize(36, 18));
    EXPECT_EQ(ok.Kind(), bkOK);
    ok.setDefault(false);
    EXPECT_EQ(ok.Kind(), bkCustom); // no longer the kind's row

    TFlatBitBtn close;
    // Set beforehand, so that an empty text afterwards shows that the kind cleared it.
    close.setText(QStringLiteral("x"));
    close.SetKind(bkCloseEx);
    EXPECT_TRUE(close.text().isEmpty());
    EXPECT_EQ(close.size(), QSize(20, 17));
    EXPECT_EQ(close.Glyph().size(), QSize(36, 15));

    TFlatBitBtn all;
    all.SetKind(bkAll);
    EXPECT_EQ(all.Glyph().size(), QSize(36, 19));
    all.SetGlyph(Cells(16, 16));
    EXPECT_EQ(all.Kind(), bkCustom);
}

TEST(FlatBitBtn, SettersIgnoreOutOfRangeValues)
{
    TFlatBitBtn b;
    b.SetMargin(-2);
    EXPECT_EQ(b.Margin(), -1);
    b.SetMargin(5);
    EXPECT_EQ(b.Margin(), 5);
    // 72 / 18 gives four cells, the count that the refused 7 must leave in place.
    b.SetGlyph(Cells(72, 18));
    b.SetNumGlyphs(7);
    EXPECT_EQ(b.NumGlyphs(), 4);
}

TEST(FlatBitBtn, HeldDownButtonsOfAGroup)
{
    QWidget parent;
    auto* a = new TFlatBitBtn(&parent);
    auto* b = new TFlatBitBtn(&parent);
    a->SetDown(true);
    EXPECT_FALSE(a->Down()); // no group: never held
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->SetDown(true);
    EXPECT_TRUE(a->Down());
    a->SetDown(false);
    EXPECT_TRUE(a->Down()); // AllowAllUp off: a held button stays
    b->SetDown(true);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down()); // pressing another releases it
}

TEST(FlatBitBtn, GreyedUntilHotAndAlwaysColouredWhenActive)
{
    QWidget parent;
    auto* b = new TFlatBitBtn(&parent);
    b->resize(80, 24);
    b->SetGrayedInactive(true);
    b->SetGlyph(Cells(16, 16));
    // PaintedState tells what the last paint used, so the button is grabbed, which paints it at
    // once, before each look at the state.
    b->grab();
    EXPECT_EQ(b->PaintedState(), fsGrayed);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    int entered = 0, left = 0;
    QObject::connect(b, &TFlatBitBtn::MouseEnter, [&] { ++entered; });
    QObject::connect(b, &TFlatBitBtn::MouseLeave, [&] { ++left; });
    QApplication::sendEvent(b, &enter);
    b->grab();
    EXPECT_EQ(b->PaintedState(), fsUp);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    b->grab();
    EXPECT_EQ(b->PaintedState(), fsGrayed);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
    b->setDefault(true); // the default button always shows its glyph
    b->grab();
    EXPECT_EQ(b->PaintedState(), fsUp);
}
