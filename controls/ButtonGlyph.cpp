/*
 * Turns a strip of glyph cells into one finished image per button state and places glyph and
 * caption in a rectangle. Paint computes the layout, fills the background and asks StateImage for
 * the picture, which MakeImage renders on first use and a TGlyphList keeps. Glyph objects with
 * equal cell size share one list through the process-wide cache and hold only slot numbers in it.
 * A change to the bitmap or cell count must therefore go through Invalidate, which gives the slots
 * back before the cell size changes.
 */
#include "ButtonGlyph.h"

#include <QFontMetrics>
#include <QPainter>

namespace controls {

namespace {

// Made on demand and deleted by a glyph destructor that finds no list left. That can happen while
// other glyph objects live that have no images yet, so StateImage goes through EnsureCache and
// does not rely on the constructor's call.
TGlyphCache* Cache = nullptr;
int GlyphObjects = 0;

TGlyphCache& EnsureCache()
{
    if (!Cache)
        Cache = new TGlyphCache;
    return *Cache;
}

// Opaque alpha is forced here and on each pixel read in MakeImage, so colours can be compared as
// whole values.
QRgb Rgb(TColor c)
{
    return ToQColor(c).rgb() | 0xFF000000u;
}

} // namespace

TGlyphCache* GlyphCache()
{
    return Cache;
}

// Reuses the first free slot and never moves the others, because glyph objects hold on to their
// indexes. The count is raised in AddImage, not here.
int TGlyphList::TakeSlot()
{
    for (int i = 0; i < FUsed.size(); ++i)
        if (!FUsed[i]) {
            FUsed[i] = true;
            return i;
        }
    FImages.push_back(QImage());
    FUsed.push_back(true);
    return static_cast<int>(FImages.size()) - 1;
}

int TGlyphList::AddImage(const QImage& image)
{
    const int slot = TakeSlot();
    FImages[slot] = image;
    ++FCount;
    return slot;
}

void TGlyphList::FreeSlot(int index)
{
    // A bad index or a slot already free is ignored, so a repeated call cannot lower FCount twice.
    if (index < 0 || index >= FUsed.size() || !FUsed[index])
        return;
    FUsed[index] = false;
    FImages[index] = QImage();
    --FCount;
}

TGlyphList* TGlyphCache::ListForSize(QSize size)
{
    for (int i = static_cast<int>(FLists.size()) - 1; i >= 0; --i)
        if (FLists[i]->Size() == size)
            return FLists[i];
    FLists.push_back(new TGlyphList(size));
    return FLists.back();
}

// Deletes the list only when no slot is in use, so a list shared with another glyph survives.
// StateImage fills a slot as soon as it has taken a list, which is why a count of 0 means nobody
// needs it. The caller must drop its pointer afterwards.
void TGlyphCache::ReleaseList(TGlyphList* list)
{
    if (!list || list->Count() > 0)
        return;
    FLists.removeOne(list);
    delete list;
}

TGlyphCache::~TGlyphCache()
{
    qDeleteAll(FLists);
}

TButtonGlyph::TButtonGlyph()
{
    ++GlyphObjects;
    EnsureCache();
}

TButtonGlyph::~TButtonGlyph()
{
    // Comes first because it may release the last list, which the check on ListCount below depends
    // on.
    Invalidate();
    --GlyphObjects;
    if (Cache && Cache->ListCount() == 0) {
        delete Cache;
        Cache = nullptr;
    }
}

// Slots go back before the list is released, since ReleaseList looks at the count. Resetting the
// indexes to -1 makes StateImage render again.
void TButtonGlyph::Invalidate()
{
    if (FList) {
        for (int& index : FIndexes)
            if (index >= 0)
                FList->FreeSlot(index);
        if (Cache)
            Cache->ReleaseList(FList);
        FList = nullptr;
    }
    FIndexes.fill(-1);
}

void TButtonGlyph::SetGlyph(const QImage& bitmap)
{
    Invalidate();
    // RGB32 drops any alpha channel; transparency works by colour alone.
    FGlyph = bitmap.convertToFormat(QImage::Format_RGB32);
    if (FGlyph.height() > 0) {
        // The bottom left pixel names the transparent colour.
        FTransparentColor = FromQColor(QColor(FGlyph.pixel(0, FGlyph.height() - 1)));
        // Square cells are assumed: 64 x 16 gives 4 cells, 80 x 16 would give 5 and counts as a
        // single one. If the width is no multiple of the height, the earlier count stays.
        if (FGlyph.width() % FGlyph.height() == 0) {
            const int n = FGlyph.width() / FGlyph.height();
            FNumGlyphs = n > 4 ? 1 : n;
        }
    }
    if (OnChange)
        OnChange();
}

void TButtonGlyph::GlyphChanged()
{
    Invalidate();
    if (FGlyph.height() > 0)
        FTransparentColor = FromQColor(QColor(FGlyph.pixel(0, FGlyph.height() - 1)));
    if (OnChange)
        OnChange();
}

// Zero, negative and unchanged values are ignored, and values above 4 become 4.
void TButtonGlyph::SetNumGlyphs(int n)
{
    if (n <= 0 || n == FNumGlyphs)
        return;
    Invalidate();
    FNumGlyphs = std::min(n, 4);
}

QSize TButtonGlyph::CellSize() const
{
    if (FGlyph.isNull() || FGlyph.width() == 0 || FGlyph.height() == 0)
        return QSize(0, 0);
    // Integer division: with 3 cells in 50 pixels each is 16 wide and the last 2 columns are
    // unused.
    return QSize(FGlyph.width() / FNumGlyphs, FGlyph.height());
}

QRgb TButtonGlyph::GrayColor(QRgb p)
{
    // The weights add up to 256, so white stays 255 and no channel can overflow.
    const int level = (77 * qRed(p) + 150 * qGreen(p) + 29 * qBlue(p)) / 256;
    return qRgb(level, level, level);
}

QImage TButtonGlyph::MakeImage(TFlatButtonState state, TColor colour) const
{
    const QSize cell = CellSize();
    // The state value doubles as the cell number. A state without its own cell falls back to cell
    // 0, and the pressed state has its own only from three cells on.
    int index = state;
    if (state == fsDown && FNumGlyphs < 3)
        index = fsUp;
    if (state == fsGrayed || index >= FNumGlyphs)
        index = 0;
    QImage image = FGlyph.copy(index * cell.width(), 0, cell.width(), cell.height());
    const QRgb transparent = Rgb(FTransparentColor);
    const QRgb given = Rgb(colour);
    auto each = [&](auto f) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, f(image.pixel(x, y) | 0xFF000000u, x, y));
    };
    switch (state) {
    case fsUp:
    case fsDown:
    case fsExclusive:
        each([&](QRgb p, int, int) { return p == transparent ? given : p; });
        break;
    case fsDisabled:
        if (FNumGlyphs < 2) {
            // embossed: dark pixels of the cell one pixel down-right in highlight, then in shadow
            const QImage source = image;
            image.fill(given);
            auto dark = [&](int x, int y) {
                const QRgb p = source.pixel(x, y) | 0xFF000000u;
                return p != transparent && qGray(p) < 128;
            };
            // The highlight goes first so that the shadow wins where the two overlap. Pixels in
            // the last row or column have no room for a highlight.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (dark(x, y) && x + 1 < image.width() && y + 1 < image.height())
                        image.setPixel(x + 1, y + 1, Rgb(clBtnHighlight));
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (dark(x, y))
                        image.setPixel(x, y, Rgb(clBtnShadow));
        } else {
            each([&](QRgb p, int, int) {
                // White and mid grey are tested before the transparent colour, so a glyph with a
                // white background gets the highlight colour there.
                if (p == qRgb(255, 255, 255))
                    return Rgb(clBtnHighlight);
                if (p == qRgb(128, 128, 128))
                    return Rgb(clBtnShadow);
                return p == transparent ? given : p;
            });
        }
        break;
    case fsGrayed:
        each([&](QRgb p, int, int) {
            // Background pixels keep the given colour; turning them grey would show the cell as a
            // box.
            if (p == transparent || p == given)
                return given;
            return GrayColor(p);
        });
        break;
    }
    return image;
}

QImage TButtonGlyph::StateImage(TFlatButtonState state, TColor colour)
{
    const QSize cell = CellSize();
    if (cell.isEmpty())
        return {};
    if (!FList)
        FList = EnsureCache().ListForSize(cell);
    // The colour takes effect only when the slot is filled; a kept image is returned as it is.
    if (FIndexes[state] < 0)
        FIndexes[state] = FList->AddImage(MakeImage(state, colour));
    return FList->Image(FIndexes[state]);
}

TGlyphLayout TButtonGlyph::Layout(const QRect& content, QSize captionSize, TButtonLayout layout, int margin,
                                  int spacing) const
{
    const QSize glyph = CellSize();
    const int w = content.width(), h = content.height();
    QPoint g, t;
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    if (horizontal) {
        // Adding 1 rounds an odd remainder up: a 16 pixel glyph in a height of 25 starts at 5.
        g.setY((h - glyph.height() + 1) / 2);
        t.setY((h - captionSize.height() + 1) / 2);
    } else {
        g.setX((w - glyph.width() + 1) / 2);
        t.setX((w - captionSize.width() + 1) / 2);
    }
    // A missing part needs no gap. This also replaces a spacing of -1, so a lone glyph or caption
    // is centred by the margin rule below.
    if (captionSize.isEmpty() || glyph.isEmpty())
        spacing = 0;
    const int extent = horizontal ? w : h;
    const int gExt = horizontal ? glyph.width() : glyph.height();
    const int cExt = horizontal ? captionSize.width() : captionSize.height();
    // The value -1 means automatic. With an extent of 100, glyph 16 and caption 40, both automatic
    // give 14 and 14; a spacing of 4 gives a margin of 20, and a margin of 4 gives a spacing of
    // 20.
    if (margin == -1 && spacing == -1) {
        spacing = (extent - gExt - cExt) / 3;
        margin = spacing;
    } else if (margin == -1) {
        margin = (extent - (gExt + spacing + cExt) + 1) / 2;
    } else if (spacing == -1) {
        spacing = (extent - margin - gExt - cExt) / 2;
    }
    switch (layout) {
    case blGlyphLeft:
        g.setX(margin);
        t.setX(g.x() + glyph.width() + spacing);
        break;
    case blGlyphRight:
        g.setX(w - margin - glyph.width());
        t.setX(g.x() - spacing - captionSize.width());
        break;
    case blGlyphTop:
        g.setY(margin);
        t.setY(g.y() + glyph.height() + spacing);
        break;
    case blGlyphBottom:
        g.setY(h - margin - glyph.height());
        t.setY(g.y() - spacing - captionSize.height());
        break;
    }
    TGlyphLayout result;
    // Up to here positions were relative to the content rectangle.
    result.GlyphPos = g + content.topLeft();
    result.CaptionRect = QRect(t + content.topLeft(), captionSize);
    return result;
}

TGlyphLayout TButtonGlyph::Paint(QPainter& painter, const QRect& content, const QString& caption,
                                 TButtonLayout layout, int margin, int spacing, TFlatButtonState state,
                                 bool transparent, TColor colour, TColor fontColour)
{
    const QFontMetrics fm(painter.font());
    const QSize captionSize =
        caption.isEmpty() ? QSize(0, 0) : QSize(fm.horizontalAdvance(caption), fm.height());
    const TGlyphLayout l = Layout(content, captionSize, layout, margin, spacing);
    painter.fillRect(content, ToQColor(colour));
    const QImage image = StateImage(state, colour);
    if (!image.isNull()) {
        if (transparent) {
            QImage masked = image.convertToFormat(QImage::Format_ARGB32);
            // Pixels in the background colour become fully transparent, which needs the alpha
            // channel of ARGB32.
            const QRgb c = Rgb(colour);
            for (int y = 0; y < masked.height(); ++y)
                for (int x = 0; x < masked.width(); ++x)
                    if ((masked.pixel(x, y) | 0xFF000000u) == c)
                        masked.setPixel(x, y, 0);
            painter.drawImage(l.GlyphPos, masked);
        } else {
            painter.drawImage(l.GlyphPos, image);
        }
    }
    if (!caption.isEmpty()) {
        if (state == fsDisabled) {
            // White text one pixel down and right under grey text makes the disabled caption look
            // engraved.
            painter.setPen(Qt::white);
            painter.drawText(l.CaptionRect.translated(1, 1), Qt::AlignCenter | Qt::TextShowMnemonic, caption);
            painter.setPen(QColor(128, 128, 128));
            painter.drawText(l.CaptionRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
        } else {
            painter.setPen(ToQColor(fontColour));
            painter.drawText(l.CaptionRect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
        }
    }
    return l;
}

} // namespace controls
