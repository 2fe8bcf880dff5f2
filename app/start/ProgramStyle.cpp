#include "ProgramStyle.h"

#include "DeferredIconEngine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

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

// The luminance of a colour (0 black .. 1 white), as contrast is reckoned.
double Luminance(const QColor& colour)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of the focus frame on Background: the highlight colour, or where that does not stand
// out from it the first of the highlighted text's (a selected item), the text's and the window
// text's that does (a box coloured by its value), else the one that stands out most.
QColor FocusFrameColour(const QPalette& palette, const QColor& background)
{
    const QColor highlight = palette.color(QPalette::Highlight);
    if (!background.isValid())
        return highlight;
    QColor best = highlight;
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText, QPalette::Text, QPalette::WindowText}) {
        const QColor colour = palette.color(role);
        if (Contrast(colour, background) >= 3.0)
            return colour;
        if (Contrast(colour, background) > Contrast(best, background))
            best = colour;
    }
    return best;
}

// What a control's focus frame is drawn on when the control does not say: a button-like control's
// face, else the control's own background.
QColor FocusFrameBackground(const QStyleOption& option, const QWidget* widget)
{
    if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(&option); focus && focus->backgroundColor.isValid())
        return focus->backgroundColor;
    if (!widget)
        return QColor();
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    if ((combo && !combo->isEditable()) || qobject_cast<const QAbstractButton*>(widget))
        return option.palette.color(QPalette::Button);
    if (combo)
        return option.palette.color(QPalette::Base);
    return option.palette.color(widget->backgroundRole());
}

// The focus frame: two pixels wide, inside Rect, in FocusFrameColour.
void DrawFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette, const QColor& background = QColor())
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(FocusFrameColour(palette, background), 2));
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
        DrawFocusFrame(*painter, option->rect.adjusted(3, 3, -3, -3), option->palette);
    // A push button's focus was only its outline's tint, and only once a key had moved the focus.
    else if (element == CE_PushButton && (option->state & State_HasFocus))
        DrawFocusFrame(*painter, option->rect, option->palette, option->palette.color(QPalette::Button));
}

void TProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // Every control that marks its focus asks for this frame, also when the focus came by the
    // mouse or with the window: the first field of a window that opens shows it too.
    if (element == PE_FrameFocusRect)
        DrawFocusFrame(*painter, option->rect, option->palette, FocusFrameBackground(*option, widget));
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // A list box marked its focus only by its outline's tint, however the focus came.
    if (control == CC_ComboBox && option && (option->state & State_HasFocus))
        DrawFocusFrame(*painter, option->rect, option->palette, FocusFrameBackground(*option, widget));
}

void InstallProgramStyle()
{
    if (QApplication::style())
        QApplication::setStyle(new TProgramStyle(QApplication::style()->name()));
}

} // namespace app
