#pragma once

// The label with the older prefix markup: lines at "||", a line code for alignment, vertical
// position and justification ("°°" + horizontal + vertical letter), and prefix characters for
// subscript "<", superscript ">", Symbol "#", bold "~" and italic "^".

#include "CaptionMarkup.h"

#include <QWidget>

namespace controls {

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TPrefixMarkup {
public:
    /// Draws the caption into Rect with the label's alignment and layout as default line codes.
    static void Draw(IMarkupCanvas& canvas, const TMarkupFont& base, const QRect& rect, TAlignment alignment,
                     TTextLayout layout, const QString& caption);
    /// Draws one coded line ("°°" + codes + text) with its reference point (X, Y).
    static void DrawMarkupLine(IMarkupCanvas& canvas, const TMarkupFont& base, int x, int right, const QString& line,
                               int y);
    /// Start plus the widths of the segments, each in its segment's font.
    static double LineWidth(IMarkupCanvas& canvas, const TMarkupFont& base, double start, const QString& text);
    /// The extra room per blank that spreads Text over Available.
    static double JustifyGap(IMarkupCanvas& canvas, const TMarkupFont& base, const QString& text, double available);
};

class TLabelQD : public QWidget {
    Q_OBJECT
public:
    explicit TLabelQD(QWidget* parent = nullptr);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    TColor Color = clBtnFace;
    TColor FontColor = clWindowText;
    bool Transparent = true;
    void DrawContent(QPainter& painter, IMarkupCanvas& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
};

} // namespace controls
