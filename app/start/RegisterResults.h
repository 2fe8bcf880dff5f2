#pragma once

namespace app {
/// The result pages join the main window's slot "Results".
void RegisterResults();
}
