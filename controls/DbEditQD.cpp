/*
 * Filters typed characters against a set written with ranges, and binds a line edit to a dataset
 * field. Typing writes through the link at once, while posting waits until focus is lost. The
 * link's change signal reloads the text.
 */
#include "DbEditQD.h"

#include "NumEdit.h"

namespace controls {

QString ExpandKeyRanges(const QString& source)
{
    QString s = source;
    int p = 0;
    while ((p = s.indexOf(QLatin1String(".."))) >= 0) {
        if (p == 0 || p + 2 >= s.size()) {
            s.remove(p, 2); // a range without both ends stands for nothing
            continue;
        }
        const char16_t a = s[p - 1].unicode();
        const char16_t b = s[p + 2].unicode();
        QString between;
        // Only the characters strictly between the ends are added: "0..9" gets 1 to 8, while a
        // reversed "9..0" gets none and becomes "90".
        for (char16_t c = a + 1; c < b; ++c)
            between += QChar(c);
        s = s.left(p) + between + s.mid(p + 2);
    }
    return s;
}

TEditQD::TEditQD(QWidget* parent) : TEditBase(parent) {}

bool TEditQD::AcceptChar(QChar c)
{
    const int code = c.unicode();
    // Control codes 8, 13 and 27 pass whatever the filter.
    if (KeysAllowed.isEmpty() || code == 8 || code == 27 || code == 13)
        return true;
    if (ExpandKeyRanges(KeysAllowed).contains(c))
        return true;
    Beep();
    return false;
}

TDBEditQD::TDBEditQD(QWidget* parent) : TEditQD(parent)
{
    connect(&FLink, &TFieldDataLink::DataChanged, this, &TDBEditQD::DataChange);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (FLoading)
            return;
        if (!FLink.Edit()) {
            DataChange(); // a read-only field shows its value again
            return;
        }
        FLink.SetText(text);
    });
}

void TDBEditQD::DataChange()
{
    FLoading = true;
    setText(FLink.Text());
    setReadOnly(FLink.ReadOnly());
    FLoading = false;
}

void TDBEditQD::focusOutEvent(QFocusEvent* event)
{
    TEditQD::focusOutEvent(event);
    FLink.UpdateRecordOnExit(this);
}

} // namespace controls

#include "moc_DbEditQD.cpp"
