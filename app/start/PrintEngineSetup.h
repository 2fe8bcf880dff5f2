#pragma once

// The print engine's folders and words, set from the program's folder set once the environment
// has started, and released when the main window has closed.

namespace app {

/// PrintEngineInit with the program's folders ("DV/" below the resource folder for the engine's
/// own resources), the product word, no project, the support address, German texts and the
/// word-processor export off. A failure is logged; printing then falls back on the engine's
/// defaults.
void SetUpPrintEngine();
/// PrintEngineDone.
void ReleasePrintEngine();

} // namespace app
