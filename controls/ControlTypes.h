#pragma once

// Shared vocabulary of the program's own controls: colour values as the forms store them, the
// alignment numbers, the mapping of the fonts the forms name onto the one font family the program
// installs, and the Greek letters of the Symbol font.

#include "ToolsQN.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

namespace controls {

using environment::TColor;

// Colour values $00BBGGRR; system colours are $FF0000nn and resolved when drawn.
/// Widths of the text columns users type into: SQLite would keep a longer text, so the fields stop there.
inline constexpr int NameTextLength = 255;
inline constexpr int ShortTextLength = 50;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clAppWorkSpace = 0xFF00000C;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowFrame = 0xFF000006;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clGrayText = 0xFF000011;
inline constexpr TColor clBtnHighlight = 0xFF000014;
inline constexpr TColor cl3DDkShadow = 0xFF000015;
inline constexpr TColor cl3DLight = 0xFF000016;

/// Text alignment numbers of the forms: 0 left, 1 right, 2 centre.
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

/// Bevel cuts of the label frames.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

/// The colour as drawn (system colours resolved).
QColor ToQColor(TColor color);
/// The colour value of a drawn colour ($00BBGGRR).
TColor FromQColor(const QColor& color);

/// Background and text colour of an edit or list in every colour group.
void SetEditColors(class QWidget* widget, TColor background, TColor font);

/// The installed family that stands for a font name of the forms ("Tahoma", "Arial", "MS Sans
/// Serif", "Symbol" -> DejaVu Sans; "Courier ..." -> DejaVu Sans Mono; "Times ..." -> DejaVu Serif).
QString MappedFamily(const QString& name);
/// A font of the mapped family with the character height |height| in pixels.
QFont MakeFont(const QString& name, int height, bool bold = false, bool italic = false, bool underline = false,
               bool strikeOut = false);
/// The font every control starts with (8 points at 96 dpi: 11 pixels).
QFont DefaultControlFont();
/// The character height of a font in the negative convention of the forms (-pixels).
int FontHeight(const QFont& font);
/// The Greek letters that the Symbol font shows for Latin letters; other characters unchanged.
QString SymbolText(const QString& text);

/// Right and bottom edges in the convention of the forms (exclusive).
inline int RectRight(const QRect& r) { return r.x() + r.width(); }
inline int RectBottom(const QRect& r) { return r.y() + r.height(); }
/// A rectangle from left, top, exclusive right and exclusive bottom.
inline QRect MakeRect(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

} // namespace controls
