/*
 * Supplies the start page's factory to its slot and lets the help command open the about box for
 * the form.
 */
#include "RegisterMainWindowParts.h"

#include "AboutBox.h"
#include "Main.h"
#include "vStart.h"

namespace app {

void RegisterMainWindowPages()
{
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Start, &mainwindow::CreateStartPage);
}

void BindMainWindowCommands(mainwindow::TVireltoMainForm& form)
{
    form.SetCommandHandler(QStringLiteral("HelpAbout1"), [&form] { ShowAboutInfo(&form); });
}

} // namespace app
