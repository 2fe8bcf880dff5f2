#pragma once

// The label for captions in the caption markup: several lines, sub- and superscripts, Greek
// letters, accents, per-line alignment, optional bevels and an auto size that measures the markup.

#include "CaptionMarkup.h"

#include <QWidget>

namespace controls {

class TFormatLabelQD : public QWidget {
    Q_OBJECT
public:
    explicit TFormatLabelQD(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    int TextLinesCount() const { return FTextLinesCount; }
    void SetTextLinesCount(int count);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut cut);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut cut);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    bool AutoSizeWidth() const { return FAutoSizeWidth; }
    void SetAutoSizeWidth(bool on);
    bool AutoSizeHeight() const { return FAutoSizeHeight; }
    void SetAutoSizeHeight(bool on);
    /// Both auto-size flags at once.
    void SetAutoSize(bool on);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool on);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);
    void SetControlFont(const QFont& font);

    /// Draws the label's text (bevels, markup, disabled look) on any canvas.
    void DrawContent(QPainter& painter, IMarkupCanvas& canvas);
    /// The auto-size step: resizes to the measured markup when a flag is on.
    void AdjustBounds();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    int FTextLinesCount = 1;
    TAlignment FAlignment = taLeftJustify;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvNone;
    int FBevelWidth = 0;
    bool FAutoSizeWidth = false;
    bool FAutoSizeHeight = false;
    TColor FColor = clBtnFace;
    TColor FFontColor = clWindowText;
    bool FTransparent = false;
};

/// Draws a 3-D frame of Width on R and shrinks R by it: TopLeft colour above and left.
void Frame3D(QPainter& painter, QRect& r, TColor topLeft, TColor bottomRight, int width);

} // namespace controls
