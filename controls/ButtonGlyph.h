#pragma once

// The glyph of the flat bitmap button: a bitmap of one to four cells turned into an image per
// button state (up, disabled, pressed, held down, inactive grey), kept in image lists shared per
// image size, and the layout of glyph and caption inside the button.

#include "ControlTypes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

#include <array>
#include <functional>

class QPainter;

namespace controls {

enum TFlatButtonState { fsUp = 0, fsDisabled = 1, fsDown = 2, fsExclusive = 3, fsGrayed = 4 };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

/// An image list of one image size: slots that are used or free.
class TGlyphList {
public:
    explicit TGlyphList(QSize size) : FSize(size) {}
    QSize Size() const { return FSize; }
    int TakeSlot();
    int AddImage(const QImage& image);
    void FreeSlot(int index);
    const QImage& Image(int index) const { return FImages[index]; }
    int Count() const { return FCount; }

private:
    QSize FSize;
    QVector<QImage> FImages;
    QVector<bool> FUsed;
    int FCount = 0;
};

/// The process-wide lists, one per image size.
class TGlyphCache {
public:
    TGlyphList* ListForSize(QSize size);
    void ReleaseList(TGlyphList* list);
    int ListCount() const { return static_cast<int>(FLists.size()); }
    ~TGlyphCache();

private:
    QVector<TGlyphList*> FLists;
};
/// The cache while any glyph object or list needs it; nullptr otherwise.
TGlyphCache* GlyphCache();

/// Where glyph and caption go inside the content rectangle.
struct TGlyphLayout {
    QPoint GlyphPos;
    QRect CaptionRect;
};

class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    const QImage& Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& bitmap);
    /// Drawing into the source bitmap: the images are made anew.
    void GlyphChanged();
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int n);
    TColor TransparentColor() const { return FTransparentColor; }
    /// The image of a state, made when missing; a null image while the bitmap is empty.
    QImage StateImage(TFlatButtonState state, TColor colour);
    /// Whether the state's image has been made.
    bool HasStateImage(TFlatButtonState state) const { return FIndexes[state] >= 0; }
    TGlyphList* List() const { return FList; }
    QSize CellSize() const;

    /// The grey level image of a pixel: (77 R + 150 G + 29 B) div 256 in all channels.
    static QRgb GrayColor(QRgb pixel);
    /// Glyph and caption positions; CaptionSize (0 x 0 without caption) as measured.
    TGlyphLayout Layout(const QRect& content, QSize captionSize, TButtonLayout layout, int margin,
                        int spacing) const;
    /// Fills the content with Colour, draws the state's image and the caption.
    TGlyphLayout Paint(QPainter& painter, const QRect& content, const QString& caption, TButtonLayout layout,
                       int margin, int spacing, TFlatButtonState state, bool transparent, TColor colour,
                       TColor fontColour);

    std::function<void()> OnChange;

private:
    void Invalidate();
    QImage MakeImage(TFlatButtonState state, TColor colour) const;
    QImage FGlyph;
    TColor FTransparentColor = clOlive;
    int FNumGlyphs = 1;
    std::array<int, 5> FIndexes{-1, -1, -1, -1, -1};
    TGlyphList* FList = nullptr;
};

} // namespace controls
