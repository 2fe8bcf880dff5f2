#pragma once

namespace mainwindow {
class TVireltoMainForm;
}

namespace app {
/// The project transfer to the building planner (a drag of the project node) and the window's
/// handheld exchange command MobilSync.
void RegisterTransfer(mainwindow::TVireltoMainForm& form);
}
