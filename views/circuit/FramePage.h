#pragma once

#include "MainPages.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace views_circuit {

// Puts a frame into a slot of the main window: the window takes the widget over, the page object
// only refers to it and stops using it once the window has freed it.
template <class TFrame>
class TFramePage : public mainwindow::IMainPage {
public:
    explicit TFramePage(std::unique_ptr<TFrame> frame) : FOwned(std::move(frame)), FFrame(FOwned.get()) {}
    QWidget* Widget() override { return FOwned.release(); }
    TFrame* Frame() const { return FFrame; }

protected:
    std::unique_ptr<TFrame> FOwned;
    QPointer<TFrame> FFrame;
};

} // namespace views_circuit
