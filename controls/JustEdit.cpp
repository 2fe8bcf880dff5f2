/*
 * Right-aligned edit and two masked edits that act when the focus leaves. One translates its mask
 * into Qt's notation and takes the focus back while the input is incomplete. The other reads its
 * mask only for the place of the decimal separator and rewrites its text as a padded number.
 */
#include "JustEdit.h"

#include "NumEdit.h"
#include "frmMeldungI18N.h"

#include <QFocusEvent>

namespace controls {

TJustEdit::TJustEdit(QWidget* parent) : TEditBase(parent)
{
    SetAlignment(taRightJustify);
}

QString QtInputMask(const QString& editMask)
{
    // Only the first and third fields count: "##.##.##;1;_" becomes "##.##.##;_".
    const QStringList parts = editMask.split(u';');
    QString out;
    const QString mask = parts.value(0);
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        // The digits swap roles: a required digit is 0 here and 9 in Qt, an optional one the
        // reverse.
        case u'0': out += u'9'; break;
        case u'9': out += u'0'; break;
        case u'#': out += u'#'; break;
        case u'L': out += u'A'; break;
        case u'l': out += u'a'; break;
        case u'A': out += u'N'; break;
        case u'a': out += u'n'; break;
        case u'C': out += u'X'; break;
        case u'c': out += u'x'; break;
        case u'\\':
            if (i + 1 < mask.size())
                out += u'\\' + QString(mask[++i]);
            break;
        default:
            // Literals that Qt would read as mask characters are escaped, so a D stays a D.
            if (QStringView(u"AaNnXx9D0dHhBb#<>!{}[]").contains(c))
                out += u'\\';
            out += c;
        }
    }
    const QString blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2].left(1) : QStringLiteral(" ");
    return out + u';' + blank;
}

TMaskEdQD::TMaskEdQD(QWidget* parent) : TEditBase(parent) {}

void TMaskEdQD::SetEditMask(const QString& mask)
{
    FEditMask = mask;
    // An empty mask skips the conversion, which would return "; " instead of the empty text that
    // removes the mask.
    setInputMask(mask.isEmpty() ? QString() : QtInputMask(mask));
}

void TMaskEdQD::focusOutEvent(QFocusEvent* event)
{
    TEditBase::focusOutEvent(event);
    if (MaskValidation && !FEditMask.isEmpty() && !hasAcceptableInput()) {
        // An incomplete text keeps the focus in the field.
        setFocus();
        environment::ShowErrorBox(QStringLiteral("Ungültiger Eingabewert. Mit Esc verwerfen Sie die Änderungen."));
    }
}

TNMskEdit::TNMskEdit(QWidget* parent) : TEditBase(parent) {}

QString TNMskEdit::NormalizeNumber(const QString& text, const QString& editMask, int maxLength, QChar separator)
{
    // p counts from 1: mask "9999,99" with maxLength 7 gives p = 5 and 2 decimals, so "12,5"
    // becomes "12,50" with two blanks in front.
    const int p = editMask.indexOf(separator) + 1;
    const int decimals = p > 0 ? maxLength - p : 0;
    QString s;
    for (QChar c : text) {
        if (c == u' ')
            continue;
        // Blanks are already skipped here, so a sign behind them still counts as leading.
        if ((c == u'-' || c == u'+') && !s.isEmpty())
            continue;
        s += c;
    }
    if (!s.isEmpty() && s.startsWith(separator))
        s.prepend(u'0');
    auto after = [&] {
        const int q = s.indexOf(separator);
        return q < 0 ? static_cast<int>(s.size()) : static_cast<int>(s.size()) - q - 1;
    };
    while (after() < decimals)
        s += u'0';
    while (s.size() < maxLength)
        s.prepend(u' ');
    return s;
}

void TNMskEdit::Normalize()
{
    setText(NormalizeNumber(text(), EditMask, maxLength(), TNumEditModel::DecimalSeparator()));
}

void TNMskEdit::focusOutEvent(QFocusEvent* event)
{
    Normalize(); // before the exit event
    TEditBase::focusOutEvent(event);
}

bool TNMskEdit::AcceptChar(QChar c)
{
    if (c == TNumEditModel::DecimalSeparator())
        Normalize();
    return true;
}

} // namespace controls

#include "moc_JustEdit.cpp"
