/*
 * Wraps Qt widgets as TViewControl objects, so a caller can show, size, parent and dock them
 * through one interface. The widget is held in a QPointer, which becomes null when Qt deletes the
 * widget first; the calls that act on it test for that and then do nothing or return 0, false or
 * null. WidgetOf leads back from an abstract control to its widget and resolves the target of
 * SetParentControl and DockTo. The docking state is not stored: it is read from the panel's parent
 * and the main window's layout.
 */
#include "ViewControls.h"

#include <QDockWidget>
#include <QMainWindow>

namespace core {

TWidgetControl::TWidgetControl(QWidget* widget, bool owns) : FWidget(widget), FOwns(owns)
{
}

TWidgetControl::~TWidgetControl()
{
    // If a Qt parent has already deleted the widget, the QPointer is null here and a second delete
    // is avoided.
    if (FOwns && FWidget)
        delete FWidget.data();
}

bool TWidgetControl::IsVisible() const
{
    return FWidget && FWidget->isVisible();
}

void TWidgetControl::SetVisible(bool value)
{
    if (FWidget)
        FWidget->setVisible(value);
}

void TWidgetControl::SetEnabled(bool value)
{
    if (FWidget)
        FWidget->setEnabled(value);
}

int TWidgetControl::GetWidth() const
{
    return FWidget ? FWidget->width() : 0;
}

void TWidgetControl::SetWidth(int value)
{
    if (FWidget)
        FWidget->resize(value, FWidget->height());
}

void TWidgetControl::SetParentControl(TViewControl* parent)
{
    FParentControl = parent;
    if (!FWidget)
        return;
    // QWidget::setParent hides the widget, so its visibility is read before the move and put back
    // after it.
    const bool visible = FWidget->isVisible();
    FWidget->setParent(WidgetOf(parent));
    FWidget->setVisible(visible);
}

bool TWidgetControl::IsForm() const
{
    return FWidget && FWidget->isWindow();
}

void TWidgetControl::Release()
{
    if (FWidget)
        FWidget->close();
}

QWidget* WidgetOf(const TViewControl* control)
{
    const auto* widget = dynamic_cast<const TWidgetControl*>(control);
    return widget ? widget->Widget() : nullptr;
}

TDockPanelControl::TDockPanelControl(QDockWidget* panel, bool owns) : TWidgetControl(panel, owns)
{
}

QDockWidget* TDockPanelControl::Panel() const
{
    return qobject_cast<QDockWidget*>(Widget());
}

QMainWindow* TDockPanelControl::HostWindow() const
{
    QDockWidget* panel = Panel();
    return panel ? qobject_cast<QMainWindow*>(panel->parentWidget()) : nullptr;
}

void TDockPanelControl::Undock()
{
    QDockWidget* panel = Panel();
    if (!panel)
        return;
    // The window's layout lets go of the panel before the parent changes. takeCentralWidget gives
    // the widget back without deleting it.
    if (QMainWindow* host = HostWindow()) {
        if (host->centralWidget() == panel)
            host->takeCentralWidget();
        else
            host->removeDockWidget(panel);
    }
    panel->setParent(nullptr);
}

void TDockPanelControl::DockTo(TViewControl* target, std::uint8_t dockType, int dockIndex)
{
    QDockWidget* panel = Panel();
    auto* host = qobject_cast<QMainWindow*>(WidgetOf(target));
    if (!panel || !host)
        return;
    if (HostWindow())
        Undock();
    Qt::DockWidgetArea area;
    switch (dockType) {
    case vdtClient: {
        // The panel fills the window's client area; a central widget it replaces is kept aside.
        if (QWidget* previous = host->takeCentralWidget()) {
            previous->setParent(host);
            previous->hide();
        }
        host->setCentralWidget(panel);
        return;
    }
    case vdtLeft: area = Qt::LeftDockWidgetArea; break;
    case vdtTop: area = Qt::TopDockWidgetArea; break;
    case vdtRight: area = Qt::RightDockWidgetArea; break;
    case vdtBottom: area = Qt::BottomDockWidgetArea; break;
    default: return;
    }
    // The dock index orders panels of one area: a panel at index i is split after the i-th one.
    QList<QDockWidget*> inArea;
    // Hidden panels are left out, so dockIndex counts just the panels not hidden in this area, in
    // child order.
    for (QDockWidget* other : host->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != panel && host->dockWidgetArea(other) == area && !other->isHidden())
            inArea << other;
    host->addDockWidget(area, panel);
    // With two panels in the area, index 1 splits after inArea[0] and index 2 after inArea[1]; 0
    // or 3 leaves the place addDockWidget chose.
    if (dockIndex > 0 && dockIndex <= inArea.size())
        host->splitDockWidget(inArea[dockIndex - 1], panel,
                              area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Vertical
                                                                                                 : Qt::Horizontal);
}

std::uint8_t TDockPanelControl::GetDockType() const
{
    QDockWidget* panel = Panel();
    QMainWindow* host = HostWindow();
    if (!panel || !host)
        return 0;
    // Tested first because dockWidgetArea knows nothing of a central widget.
    if (host->centralWidget() == panel)
        return vdtClient;
    switch (host->dockWidgetArea(panel)) {
    case Qt::LeftDockWidgetArea: return vdtLeft;
    case Qt::TopDockWidgetArea: return vdtTop;
    case Qt::RightDockWidgetArea: return vdtRight;
    case Qt::BottomDockWidgetArea: return vdtBottom;
    default: return 0;
    }
}

int TDockPanelControl::GetMaxWidth() const
{
    QDockWidget* panel = Panel();
    // QWIDGETSIZE_MAX is Qt's value for no limit and is reported as 0.
    return panel && panel->maximumWidth() < QWIDGETSIZE_MAX ? panel->maximumWidth() : 0;
}

} // namespace core
