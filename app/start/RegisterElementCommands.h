#pragma once

namespace app {

/// Hands the window's element-grid commands to the element page, wrapping the page factory that
/// RegisterBuildingViews set (call it after that).
void RegisterElementCommands();

} // namespace app
