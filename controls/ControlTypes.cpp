/*
 * Translates between the colour, font and text conventions of the forms and the Qt types that draw
 * them. Colours pass through ToQColor on their way into a widget's palette; font names pass
 * through MappedFamily before MakeFont builds the font. The functions keep no state between calls.
 */
#include "ControlTypes.h"

#include "ToolsQNUi.h"

#include <QWidget>

namespace controls {

QColor ToQColor(TColor color)
{
    return environment::ColorFromTColor(color);
}

TColor FromQColor(const QColor& color)
{
    // Red lands in the lowest byte, so pure red (255, 0, 0) gives 0x0000FF, the value of clRed;
    // alpha is dropped.
    return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8)
           | (static_cast<TColor>(color.blue()) << 16);
}

void SetEditColors(QWidget* widget, TColor background, TColor font)
{
    // Starting from the widget's own palette keeps its other colour roles.
    QPalette pal = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, ToQColor(background));
        pal.setColor(group, QPalette::Text, ToQColor(font));
    }
    widget->setPalette(pal);
    widget->update();
}

QString MappedFamily(const QString& name)
{
    const QString n = name.trimmed().toLower();
    // Only the prefix counts, so "Courier New" matches too; an empty or unknown name falls through
    // to the sans family.
    if (n.startsWith(QLatin1String("courier")))
        return QStringLiteral("DejaVu Sans Mono");
    if (n.startsWith(QLatin1String("times")))
        return QStringLiteral("DejaVu Serif");
    return QStringLiteral("DejaVu Sans");
}

QFont MakeFont(const QString& name, int height, bool bold, bool italic, bool underline, bool strikeOut)
{
    QFont font(MappedFamily(name));
    // The sign is ignored: -11 and 11 both give 11 pixels. Zero becomes 1, since Qt rejects pixel
    // sizes below 1.
    font.setPixelSize(std::max(1, std::abs(height)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont DefaultControlFont()
{
    return MakeFont(QStringLiteral("Tahoma"), -11);
}

int FontHeight(const QFont& font)
{
    if (font.pixelSize() > 0)
        return -font.pixelSize();
    // A font sized in points reports pixelSize() as -1, so its size is converted at 96 dpi: 8
    // points give 10.67, rounded to 11 and returned as -11.
    return -static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
}

QString SymbolText(const QString& text)
{
    // Latin letters of the Symbol font in their Greek meaning (a alpha, b beta, c chi, ...).
    static const char16_t lower[26] = {u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι', u'ϕ', u'κ', u'λ', u'μ',
                                       u'ν', u'ο', u'π', u'θ', u'ρ', u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ'};
    static const char16_t upper[26] = {u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι', u'ϑ', u'Κ', u'Λ', u'Μ',
                                       u'Ν', u'Ο', u'Π', u'Θ', u'Ρ', u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ', u'Ψ', u'Ζ'};
    QString out = text;
    // Each letter's distance from a or A indexes its table, so the entry order matters: d is 3 and
    // gives δ.
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(lower[u - u'a']);
        else if (u >= u'A' && u <= u'Z')
            c = QChar(upper[u - u'A']);
    }
    return out;
}

} // namespace controls
