#pragma once

// A colour value from its red, green and blue parts, as the schemes store it (red in the low byte).

#include "ToolsQN.h"

namespace controlstest {

constexpr environment::TColor Rgb(int r, int g, int b)
{
    return static_cast<environment::TColor>(r) | (static_cast<environment::TColor>(g) << 8)
        | (static_cast<environment::TColor>(b) << 16);
}

} // namespace controlstest
