#pragma once

// The registry's controls made of Qt widgets: TWidgetControl for forms, frames, tool bars and
// buttons, TDockPanelControl for dock panels (QDockWidget) that dock into a QMainWindow.
// Dock types: left, top, right and bottom are the main window's dock areas; client makes the panel
// the main window's central widget.

#include "modView.h"

#include <QPointer>
#include <QWidget>

class QDockWidget;
class QMainWindow;

namespace core {

class TWidgetControl : public TViewControl {
public:
    /// Owns: the widget is freed with the control (a view owns its control and so its widget).
    TWidgetControl(QWidget* widget, bool owns);
    ~TWidgetControl() override;

    QWidget* Widget() const { return FWidget; }

    bool IsVisible() const override;
    void SetVisible(bool value) override;
    void SetEnabled(bool value) override;
    int GetWidth() const override;
    void SetWidth(int value) override;
    TViewControl* GetParentControl() const override { return FParentControl; }
    void SetParentControl(TViewControl* parent) override;
    /// A top-level window.
    bool IsForm() const override;
    /// A form closes before it is freed.
    void Release() override;

private:
    QPointer<QWidget> FWidget;
    bool FOwns;
    TViewControl* FParentControl = nullptr;
};

/// The widget behind a control, or none.
QWidget* WidgetOf(const TViewControl* control);

class TDockPanelControl : public TWidgetControl {
public:
    TDockPanelControl(QDockWidget* panel, bool owns);

    QDockWidget* Panel() const;
    bool IsDockPanel() const override { return true; }
    /// Qt's dock widgets do not hide automatically: nothing to switch off.
    void SetAutoHide(bool) override {}
    void Undock() override;
    /// Target must be a control of a QMainWindow; anything else leaves the panel undocked.
    void DockTo(TViewControl* target, std::uint8_t dockType, int dockIndex) override;
    std::uint8_t GetDockType() const override;
    int GetMaxWidth() const override;

private:
    QMainWindow* HostWindow() const;
};

} // namespace core
