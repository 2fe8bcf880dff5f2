#include "ProgramStyle.h"

#include "DeferredIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QStyleOption>

namespace app {

namespace {

// A standard icon of the base style, asked of it the first time the icon is drawn, measured or
// changed; from then on that icon answers. The base style is the proxy's own, which lives as long as
// the proxy; a style replaced meanwhile gives a null icon rather than a dangling one.
class TDeferredStandardIcon : public environment::TDeferredIconEngine {
public:
    TDeferredStandardIcon(QStyle* base, QStyle::StandardPixmap icon, const QStyleOption* option)
        : FBase(base), FIcon(icon), FHasOption(option != nullptr)
    {
        if (option)
            FOption = *option;
    }

    bool isNull() override { return Icon().isNull(); }
    QIconEngine* clone() const override { return new TDeferredStandardIcon(*this); }

private:
    QIcon& Icon() override
    {
        if (!FAsked) {
            FAsked = true;
            if (FBase)
                FReal = FBase->standardIcon(FIcon, FHasOption ? &FOption : nullptr);
        }
        return FReal;
    }

    QPointer<QStyle> FBase;
    QStyle::StandardPixmap FIcon;
    bool FHasOption;
    QStyleOption FOption; // its direction is what these icons depend on
    bool FAsked = false;
    QIcon FReal;
};

} // namespace

TProgramStyle::TProgramStyle(const QString& key) : QProxyStyle(key) {}

QIcon TProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
    case SP_DirOpenIcon:
        // These depend only on the layout direction (the option's, else the application's), which the
        // icon keeps, so the icon made later is the one made now.
        return QIcon(new TDeferredStandardIcon(baseStyle(), icon, option));
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

namespace {

// The focus frame of a tab: in the highlight colour, two pixels wide, inside Rect.
void DrawTabFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.restore();
}

} // namespace

void TProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // The bar the style draws marks its focused tab here; a bar that draws its own tabs asks for a
    // focus rect instead (below).
    if (element == CE_TabBarTabLabel && (option->state & State_HasFocus) && qobject_cast<const QTabBar*>(widget))
        DrawTabFocusFrame(*painter, option->rect.adjusted(3, 3, -3, -3), option->palette);
}

void TProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameFocusRect && qobject_cast<const QTabBar*>(widget))
        DrawTabFocusFrame(*painter, option->rect, option->palette);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void InstallProgramStyle()
{
    if (QApplication::style())
        QApplication::setStyle(new TProgramStyle(QApplication::style()->name()));
}

} // namespace app
