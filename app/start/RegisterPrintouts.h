#pragma once

// The window's print commands: the building printouts (each after calculating the building it
// prints), the plant sheet, the renovation comparison and the recording forms, and the print
// menu's opening.

#include <QString>

#include <functional>

namespace calc {
class TModelVirBuilding;
class TModelVirCircuit;
} // namespace calc

namespace mainwindow {
class TVireltoMainForm;
}

namespace app {

/// What the commands call to print; tests replace it to see what would be printed.
struct TPrintCalls {
    std::function<void(const QString& caption, int kind, calc::TModelVirBuilding* building)> Project;
    std::function<void(calc::TModelVirCircuit* circuit)> BoilerSheet;
    /// Opens a recording form; false when no program could open it.
    std::function<bool(const QString& path)> OpenDocument;
};
/// Installs the calls (an empty member: the printouts' own) and answers the previous ones.
TPrintCalls SetPrintCalls(TPrintCalls calls);

/// The file of a recording form by its tag (1 building, 2 circuit, 3 room); empty for other tags.
QString RecordingFormFile(int tag);

/// Binds the print commands of the window and the opening of its print menu.
void RegisterPrintouts(mainwindow::TVireltoMainForm& form);

} // namespace app
