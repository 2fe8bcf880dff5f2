#pragma once

#include <QProxyStyle>

namespace app {

// The program's style: the platform's own, except that the standard icons of the overflow buttons of
// menu bars and tool bars and of the open command are made when first drawn or measured. Qt reads such
// an icon's picture file when the icon is made, and the first picture it reads without a named format
// loads every image-format plugin; at start the main window's menu bar and tool bar are hidden, so the
// start never needs these icons. A control's focus (a button's, a list box's, a label's, a grid's
// current cell, a tab bar's current tab) is a frame in the highlight colour, or in a colour that
// stands out where the highlight would not: the platform's focus rect is a faint tint that reads as a
// thicker line, and shows only once a key has moved the focus.
class TProgramStyle : public QProxyStyle {
public:
    // The style of the given key (as QStyleFactory knows it), wrapped.
    explicit TProgramStyle(const QString& key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Sets the program's style over the application's current one (after the application object).
void InstallProgramStyle();

} // namespace app
