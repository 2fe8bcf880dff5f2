#pragma once

// The two renovation assistants as pages of the main window: the one on the renovation tab (for
// variants) and the one on the assistant panel (for new renovations).

#include "MainPages.h"

namespace mainwindow {
class TVireltoMainForm;
}

namespace renovation {

class TFrSanierAssist;

/// The main window's page holding one assistant.
class TSanierAssistPage : public mainwindow::IMainPage {
public:
    TSanierAssistPage(mainwindow::TVireltoMainForm& form, bool tabInstance);
    ~TSanierAssistPage() override;

    QWidget* Widget() override;
    /// The tab instance shows the result of a variant selected while its tab is the active one.
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* parent) override;
    void TabActivated() override;
    QList<QWidget*> BottomRowButtons() override;

    TFrSanierAssist& Frame() { return *FFrame; }

private:
    class THost;
    std::unique_ptr<THost> FHost;
    TFrSanierAssist* FFrame = nullptr;
    QWidget* FWidget = nullptr;
    mainwindow::TVireltoMainForm& FForm;
    bool FTabInstance = false;
};

/// Registers both pages into their slots.
void RegisterRenovationPages();

/// The assistant of a slot in the window; nullptr when the slot holds none.
TFrSanierAssist* AssistantOf(mainwindow::TVireltoMainForm& form, mainwindow::TPageSlot slot);

} // namespace renovation
