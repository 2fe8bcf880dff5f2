#pragma once

// A view of a module: one form, frame or dock panel, keyed by GUID. The registry knows controls only
// through TViewControl, which the GUI implements; the model targets never see a widget.

#include "modCore.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace core {

/// Dock types of a perspective item.
enum TViewDockType : std::uint8_t { vdtClient = 1, vdtLeft = 2, vdtTop = 3, vdtRight = 4, vdtBottom = 5 };

/// What the registry does with a control: a form, frame, dock panel, tool bar or button.
class TViewControl {
public:
    virtual ~TViewControl() = default;

    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool value) = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual int GetWidth() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual TViewControl* GetParentControl() const = 0;
    virtual void SetParentControl(TViewControl* parent) = 0;

    /// A form is released before it is freed.
    virtual bool IsForm() const { return false; }
    virtual void Release() {}

    // Dock panels only.
    virtual bool IsDockPanel() const { return false; }
    virtual void SetAutoHide(bool) {}
    virtual void Undock() {}
    virtual void DockTo(TViewControl* target, std::uint8_t dockType, int dockIndex) {}
    /// The dock type the panel has now (0 when undocked).
    virtual std::uint8_t GetDockType() const { return 0; }
    /// 0 when the panel has no maximum width.
    virtual int GetMaxWidth() const { return 0; }
};

class TModelView : public TModelBase {
public:
    using TSelectedChange = std::function<void(bool selected)>;

    /// The view owns its control.
    TModelView(const TGuid& guid, std::unique_ptr<TViewControl> control, TModelBase* object);
    ~TModelView() override;

    /// Selected := Value, then OnSelectedChange with Value when a handler is set.
    void SetSelected(bool value);
    bool GetSelected() const { return FSelected; }
    TViewControl* GetControl() const { return FControl.get(); }
    TModelBase* GetObject() const { return FObject; }
    /// Releases a form, then frees the control (also run on destruction).
    void ReleaseControl();

    TSelectedChange OnSelectedChange;

private:
    std::unique_ptr<TViewControl> FControl;
    TModelBase* FObject;
    bool FSelected = false;
};

} // namespace core
