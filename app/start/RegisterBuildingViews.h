#pragma once

namespace app {

/// Puts the project, building, room and building-element pages into their slots of the main window.
void RegisterBuildingViews();

} // namespace app
