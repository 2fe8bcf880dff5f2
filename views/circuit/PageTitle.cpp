/*
 * Builds the coloured title bar of a page as a free-standing panel. The caller takes it over by
 * placing it in a layout or parent, and keeps the label handed out through the reference to set
 * its text later.
 */
#include "PageTitle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace views_circuit {

QWidget* MakeTitlePanel(QLabel*& subtitle, const QString& hint)
{
    auto* title = new QWidget;
    title->setObjectName(QStringLiteral("PanelSubtitel"));
    title->setFixedHeight(28);
    // A child widget paints its Window colour only with auto-fill on; without it the palette below
    // would not show.
    title->setAutoFillBackground(true);
    QPalette pal = title->palette();
    pal.setColor(QPalette::Window, QColor(0x4A, 0x6F, 0x9C));
    title->setPalette(pal);
    auto* layout = new QHBoxLayout(title);
    layout->setContentsMargins(8, 0, 8, 0);
    subtitle = new QLabel;
    subtitle->setObjectName(QStringLiteral("lbSubTitle"));
    subtitle->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 13px;"));
    subtitle->setToolTip(hint);
    layout->addWidget(subtitle);
    return title;
}

} // namespace views_circuit
