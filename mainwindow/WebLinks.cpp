#include "WebLinks.h"

#include "AccessKeys.h"
#include "QNSettings.h"

#include "ApplData.h"
#include "FileUtils.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QMouseEvent>

namespace mainwindow {

namespace {

struct TLink {
    const char* Key;
    const char* Placeholder;
};

// Neutral placeholders: the addresses of a maker's pages are set in "QN.ini" by whoever installs the program.
const TLink Links[] = {
    {"Logo1", "https://www.example.org/hersteller"},
    {"Logo2", "https://www.example.org/partner"},
    {"Logo3", "https://www.example.org/service"},
    {"Partnerportal", "https://www.example.org/partnerportal"},
    {"Waermepumpen", "https://www.example.org/waermepumpen"},
    {"Produkte", "https://www.example.org/produkte"},
    {"Hersteller", "https://www.example.org"},
};

// Return, Enter and Space open a focused link as a click does.
class TLinkKeys : public QObject {
public:
    explicit TLinkKeys(TLinkLabel* label) : QObject(label), FLabel(label) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        FLabel->URLClick();
        return true;
    }

private:
    TLinkLabel* FLabel;
};

} // namespace

QString LinkAddress(const QString& key)
{
    for (const TLink& link : Links)
        if (key.compare(QLatin1String(link.Key), Qt::CaseInsensitive) == 0)
            return QNReadString(QStringLiteral("Links"), key, QString::fromLatin1(link.Placeholder)).trimmed();
    return {};
}

bool OpenLink(const QString& key)
{
    const QString address = LinkAddress(key);
    return !address.isEmpty() && environment::OpenURL(address);
}

TLinkLabel::TLinkLabel(const QString& name, const QString& linkKey, QWidget* parent) : QLabel(parent), FLinkKey(linkKey)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setToolTip(LinkAddress(linkKey));
    // A link is a stop of Tab like a button, its focus the style's frame round it (room kept for it
    // without the focus, so that nothing moves).
    setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(2, 2, 2, 2);
    installEventFilter(new TLinkKeys(this));
}

void TLinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    environment::PaintFocusFrame(*this);
}

void TLinkLabel::URLClick()
{
    OpenLink(FLinkKey);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        URLClick();
}

QString LogoPicturePath(int number)
{
    return environment::Path().ImagesDir + QStringLiteral("Logos/Logo%1.png").arg(number);
}

QString LogoLinkKey(int number)
{
    return QStringLiteral("Logo%1").arg(number);
}

} // namespace mainwindow

#include "moc_WebLinks.cpp"
