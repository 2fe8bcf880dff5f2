#pragma once

// The caption markup of labels, check boxes, radio buttons and grid titles: lines split at "||",
// an alignment per line, segments split at "|" with their own flags for sub- and superscript, a
// size step, the Symbol font, styles, a named font and dot or circumflex accents. The renderer
// draws through a small canvas interface, so layout is the same for a widget and a recording test.

#include "ControlTypes.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace controls {

/// A font as the markup sets it: Height is negative (character height in pixels).
struct TMarkupFont {
    int Height = -11;
    QString Name;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const TMarkupFont&) const = default;
};

/// What the markup needs of a drawing surface.
class IMarkupCanvas {
public:
    virtual ~IMarkupCanvas() = default;
    virtual int TextWidth(const TMarkupFont& font, const QString& text) = 0;
    virtual int TextHeight(const TMarkupFont& font, const QString& text) = 0;
    /// Draws Text with its text cell's top-left corner at (X, Y), clipped to Clip.
    virtual void TextOut(const TMarkupFont& font, int x, int y, const QString& text, const QRect& clip) = 0;
};

/// The controls that render the markup; they differ in vertical layout, insets and font groups.
enum class TMarkupVariant { Label, CheckBox, DbGridTitle, StringGridTitle };

/// The per-call values of the renderer.
struct TMarkupMetrics {
    int H = 0;
    int LineH = 0;
    int SmallH = 0;
    int DiffH = 0;
    int Shift = 0;
};

class TCaptionMarkup {
public:
    TCaptionMarkup(TMarkupVariant variant, int lineCount, bool showAccelChar = false);

    /// Empty after removing leading and trailing characters with codes up to 32.
    static bool IsBlank(const QString& text);
    /// The small height of sub- and superscripts for the base height H (negative).
    static int SmallHeight(int h);
    /// H of a font height: a positive cell height becomes a negative character height.
    static int BaseHeight(int fontHeight);

    TMarkupMetrics Prepare(IMarkupCanvas& canvas, const TMarkupFont& base) const;
    /// The caption cut into the control's lines (always lineCount entries).
    QStringList SplitLines(const QString& caption) const;
    /// Removes a leading «{...}» group of a non-blank line and answers its flags.
    static QString TakeHeadGroup(QString& line);
    /// The caption as a user reads it, for a text that names it: its lines one after the other, without
    /// the markup, symbols as they show, no access mark; a line that is only "-" (no unit) is left out.
    static QString ReadText(const QString& caption);
    /// The column's name in a head: as ReadText, without the rows that give its unit ("ΦT||W" is "ΦT",
    /// "Grenzt||an" stays "Grenzt an").
    static QString ReadName(const QString& caption);
    static TAlignment LineAlignment(const QString& headFlags, TAlignment defaultAlignment);
    /// The width of one line (head group already removed) as painting draws it.
    int FormatLineWidth(IMarkupCanvas& canvas, const TMarkupFont& base, const TMarkupMetrics& m,
                        const QString& line, const QString& headFlags) const;
    /// Paints Text into Rect. The canvas font is never changed for the caller.
    void Draw(IMarkupCanvas& canvas, const TMarkupFont& base, const QRect& rect, TAlignment defaultAlignment,
              const QString& text) const;

    /// The label's auto size: the width of the widest non-blank line (without borders).
    int AutoSizeWidth(IMarkupCanvas& canvas, const TMarkupFont& base, const QString& caption) const;
    /// The label's auto size: line count x the tallest non-blank line (without borders).
    int AutoSizeHeight(IMarkupCanvas& canvas, const TMarkupFont& base, const QString& caption) const;

    int LineCount() const { return FLineCount; }

private:
    struct TSegment {
        QString Text;
        QString Flags;
        TMarkupFont Font;
        int Y = 0;
    };
    /// Cuts a line into segments with their fonts and tops; OnSegment receives each.
    void WalkLine(const TMarkupFont& base, const TMarkupMetrics& m, const QString& line, const QString& headFlags,
                  int baseY, const std::function<void(const TSegment&)>& onSegment) const;
    QString ApplyAccel(const QString& line) const;

    TMarkupVariant FVariant;
    int FLineCount;
    bool FShowAccelChar;
};

/// The markup canvas on a QPainter; the pen colour is the caller's.
class TPainterMarkupCanvas : public IMarkupCanvas {
public:
    explicit TPainterMarkupCanvas(class QPainter* painter) : FPainter(painter) {}
    int TextWidth(const TMarkupFont& font, const QString& text) override;
    int TextHeight(const TMarkupFont& font, const QString& text) override;
    void TextOut(const TMarkupFont& font, int x, int y, const QString& text, const QRect& clip) override;
    static QFont QtFont(const TMarkupFont& font);
    static QString ShownText(const TMarkupFont& font, const QString& text);

private:
    class QPainter* FPainter;
};

/// The markup font of a Qt font (its family is the control's own font name).
TMarkupFont MarkupFont(const QFont& font);

} // namespace controls
