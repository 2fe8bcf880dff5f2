#pragma once

// The drawing surface of the print engine. Every page is drawn in logical units of 0.1 mm with y
// growing upward (the top edge of the sheet is y = 0, points on the page have y <= 0), whatever
// the device: the preview's paint box, a printer, a PDF writer or an image. TPainterCanvas maps
// those units onto a QPainter; TRecordingCanvas writes every call as a text line, so tests read
// what a page would draw.

#include "ToolsQN.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVector>

#include <functional>
#include <optional>

class QPainter;

namespace print {

using environment::TColor;

/// Font styles as a set of bits.
enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

enum class TBrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
enum class TPenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

/// Text format flags of box texts, with the values the page lines' formats are built from.
enum TTextFormat : int {
    DT_LEFT = 0x0,
    DT_TOP = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_EDITCONTROL = 0x2000,
    DT_END_ELLIPSIS = 0x8000,
};

struct TCanvasFont {
    QString Name = QStringLiteral("Arial");
    /// Cell height in logical units (ascent + descent); 0 is taken as 1.
    int Height = 40;
    TColor Color = 0;
    int Style = 0;
};

struct TCanvasPen {
    TColor Color = 0;
    int Width = 0; // 0 = the thinnest line the device draws
    TPenStyle Style = TPenStyle::Solid;
};

struct TCanvasBrush {
    TColor Color = 0xFFFFFF;
    TBrushStyle Style = TBrushStyle::Solid;
};

/// A rectangle of logical units: (X1, Y1) top-left, (X2, Y2) bottom-right, so Y1 >= Y2 on a page.
struct TBox {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
};

/// Where a canvas draws: some helpers behave differently on screen and on the printer.
enum class TCanvasKind { Screen, Printer, Other };

class TPrintCanvas {
public:
    virtual ~TPrintCanvas() = default;

    TCanvasFont Font;
    TCanvasPen Pen;
    TCanvasBrush Brush;
    /// Current pen position (MoveTo / LineTo).
    QPoint PenPos;

    virtual TCanvasKind Kind() const { return TCanvasKind::Other; }
    /// The printer mapping: logical point (x, y) is drawn at the device's origin (the paper corner).
    virtual void SetWindowOrigin(int x, int y) {}

    void MoveTo(int x, int y) { PenPos = QPoint(x, y); }
    /// A line from the pen position; the pen position moves to (x, y).
    virtual void LineTo(int x, int y) = 0;
    /// Outline with the pen, filled with the brush (a clear brush fills nothing).
    virtual void Rectangle(const TBox& box) = 0;
    /// Fills with the brush, no outline.
    virtual void FillRect(const TBox& box) = 0;
    virtual void Ellipse(const TBox& box) = 0;
    virtual void RoundRect(const TBox& box, int cornerWidth, int cornerHeight) = 0;
    virtual void Polygon(const QVector<QPoint>& points) = 0;
    /// Text with the top-left corner of its cell at (x, y); transparent background.
    virtual void TextOut(int x, int y, const QString& text) = 0;
    /// Text rotated counter-clockwise by angle degrees about (x, y), the top-left of its cell.
    virtual void TextOutRotated(int x, int y, int angle, const QString& text) = 0;
    /// Box text with the given format flags; transparent background. With DT_CALCRECT nothing is
    /// drawn. Answers the height the text takes.
    virtual int DrawText(const TBox& box, const QString& text, int format) = 0;
    /// Width and height of a text in the current font.
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
    /// Draws the image stretched into the box. False when the device cannot take it.
    virtual bool StretchDraw(const TBox& box, const QImage& image) = 0;
};

/// The font family that stands for a font name of a page: Arial, Helvetica and other sans faces map
/// to Liberation Sans, Times to Liberation Serif, Courier to Liberation Mono (the same widths as
/// the faces the layouts were made for), Verdana and Tahoma to DejaVu Sans, so that pages look and
/// measure the same on every machine.
QString PrintFontFamily(const QString& name);
/// The smallest size, in points, a text is drawn at when it is made smaller to fit its box; a text
/// that would need less is broken at a word or shortened with "…" instead.
constexpr double MinReadablePoints = 7.0;
/// The factor a text in this font may be drawn smaller by and stay readable (MinReadablePoints);
/// 1 for a font that is not larger than that.
double ReadableScale(const TCanvasFont& font);
/// The text shortened at its end and followed by "…" so that it measures at most width; "…" alone
/// when no character fits, the text itself when it fits.
QString ElideText(const QString& text, int width, const std::function<int(const QString&)>& measure);
/// Text in the Symbol font: Latin letters become the Greek letters at their positions.
QString SymbolToGreek(const QString& text);
/// The Qt colour of a $00BBGGRR value.
QColor PrintColor(TColor color);

/// A canvas on a QPainter. Logical units map to device pixels through Scale (pixels per 0.1 mm)
/// and the device point of the logical origin (0, 0): device x = OriginX + x * Scale, device y =
/// OriginY - y * Scale.
class TPainterCanvas : public TPrintCanvas {
public:
    TPainterCanvas(QPainter* painter, double scale, QPointF origin, TCanvasKind kind);

    TCanvasKind Kind() const override { return FKind; }
    QPainter* Painter() const { return FPainter; }
    double Scale() const { return FScale; }
    /// Moves the logical origin: logical point (x, y) comes to lie on device point (0, 0) plus the
    /// device origin given at construction (the printer's window origin).
    void SetWindowOrigin(int x, int y) override;

    void LineTo(int x, int y) override;
    void Rectangle(const TBox& box) override;
    void FillRect(const TBox& box) override;
    void Ellipse(const TBox& box) override;
    void RoundRect(const TBox& box, int cornerWidth, int cornerHeight) override;
    void Polygon(const QVector<QPoint>& points) override;
    void TextOut(int x, int y, const QString& text) override;
    void TextOutRotated(int x, int y, int angle, const QString& text) override;
    int DrawText(const TBox& box, const QString& text, int format) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    bool StretchDraw(const TBox& box, const QImage& image) override;

    QPointF Map(int x, int y) const;
    QRectF MapBox(const TBox& box) const;

private:
    // The device font of the current Font, its metrics and the widths of the texts measured in it;
    // made again only when the font changes, since a font and its metrics cost more to build than
    // a text costs to measure, and a wrapped text is measured line by line and again when drawn.
    struct TFontMeasure {
        bool Valid = false;
        QString Name;
        int Height = 0;
        int Style = 0;
        QFont Device;
        std::optional<QFontMetricsF> Metrics;
        double Units = 0.0; // logical units per reference pixel
        QHash<QString, int> Widths;
    };
    TFontMeasure& Measure();

    QFont DeviceFont() const;
    /// Text at (x, y) as TextOutRotated draws it, with the font drawn at factor times its size.
    void PaintText(int x, int y, int angle, const QString& text, double factor);
    QString DeviceText(const QString& text) const;
    void ApplyPen(bool forText);
    void ApplyBrush();

    TFontMeasure FMeasure;

    QPainter* FPainter;
    double FScale;
    QPointF FDeviceOrigin;
    QPointF FOrigin;
    TCanvasKind FKind;
};

/// Records every call as one text line in Lines; fonts, pens and brushes appear in the lines of
/// the calls that use them. Text widths are 10 units per character at font height 20 and grow
/// with the height (height / 2 per character), so layouts can be checked by hand.
class TRecordingCanvas : public TPrintCanvas {
public:
    explicit TRecordingCanvas(TCanvasKind kind = TCanvasKind::Other) : FKind(kind) {}

    QStringList Lines;
    TCanvasKind Kind() const override { return FKind; }
    void SetWindowOrigin(int x, int y) override;

    void LineTo(int x, int y) override;
    void Rectangle(const TBox& box) override;
    void FillRect(const TBox& box) override;
    void Ellipse(const TBox& box) override;
    void RoundRect(const TBox& box, int cornerWidth, int cornerHeight) override;
    void Polygon(const QVector<QPoint>& points) override;
    void TextOut(int x, int y, const QString& text) override;
    void TextOutRotated(int x, int y, int angle, const QString& text) override;
    int DrawText(const TBox& box, const QString& text, int format) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    bool StretchDraw(const TBox& box, const QImage& image) override;

    /// The lines whose text starts with Prefix.
    QStringList LinesStartingWith(const QString& prefix) const;

private:
    QString FontText() const;
    TCanvasKind FKind;
};

} // namespace print
