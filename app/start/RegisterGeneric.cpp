/*
 * Forwards the main window's create, connect and release calls to one generic project object held
 * by a hook.
 */
#include "RegisterGeneric.h"

#include "GenericProject.h"
#include "MainPages.h"

namespace app {

namespace {

class TGenericProjectHook : public mainwindow::IGenericProjectHook {
public:
    void CreateGenericProject() override { FProject.Create(); }
    void ConnectHeatPumpManager() override { FProject.Connect(); }
    void ReleaseGenericProject() override { FProject.Release(); }

private:
    projectdb::TGenericProject FProject;
};

} // namespace

void RegisterGenericProject()
{
    // Static because only its address is handed over, which must stay valid after this function
    // returns.
    static TGenericProjectHook hook;
    if (!mainwindow::RegisteredGenericProjectHook())
        mainwindow::RegisterGenericProjectHook(&hook);
}

} // namespace app
