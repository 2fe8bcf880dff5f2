#include "ProgramStyle.h"

#include "DeferredIconEngine.h"

#include <QApplication>
#include <QPointer>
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

void InstallProgramStyle()
{
    if (QApplication::style())
        QApplication::setStyle(new TProgramStyle(QApplication::style()->name()));
}

} // namespace app
