#pragma once

// What a click on a result link does. It reaches the main window only through the small interface
// below, so that it runs without a window in tests. (Which object the result tab shows for a tree
// selection is mainwindow::ResultObjectOfSelection.)

#include "Guid.h"

#include <QString>

#include <functional>

namespace calc {
class TModelVirCircuit;
class TModelVirCore;
class TModelVirProject;
} // namespace calc

namespace results {

/// The main tabs a result link can open.
enum class TResultTab { Project, Building, Circuit, Room, Radiators, CircuitTable, Renovation };

/// What a result link needs of the main window.
class IResultNavigation {
public:
    virtual ~IResultNavigation() = default;
    /// Selects the object's node in the project tree (the selection shows it on its page).
    virtual void SelectObject(calc::TModelVirCore* object) = 0;
    virtual void ActivateTab(TResultTab tab) = 0;
    virtual bool TabVisible(TResultTab tab) const = 0;
    /// Makes the sub-page of that name active on the page of the tab (nothing when it has none).
    virtual void SelectSubPage(TResultTab tab, const QString& pageName) = 0;
    /// Simple entry: the circuit table shows the circuit, the row of Focus (a room or a radiator).
    virtual void ShowCircuitTable(calc::TModelVirCircuit* circuit, calc::TModelVirCore* focus) = 0;
    /// Simple entry, once the table's tab is the active one: the table's row of Focus (the first row
    /// of a room, the row of a radiator) becomes the current one.
    virtual void FocusCircuitTableRow(calc::TModelVirCircuit* circuit, calc::TModelVirCore* focus) = 0;
    /// The renovation tab's assistant edits the presets of the tree selection's building (mode 3).
    virtual void EditRenovationPresets(calc::TModelVirCore* presets) = 0;
    virtual void OpenHelp(const QString& topic) = 0;
};

/// A parsed "virelto:" link: the GUID text and the page digit behind its closing brace.
struct TResultLink {
    bool Help = false;
    bool Valid = false;
    environment::TGuid Guid;
    int Page = 0;
};
/// Parses the link text; Valid is false for any other scheme and for malformed text (no closing
/// brace, no digit behind it, no valid GUID).
TResultLink ParseResultLink(const QString& url);

/// Runs a clicked link against the open project. True when it was a "virelto:" link (the browser
/// never follows a link itself).
bool HandleResultLink(const QString& url, calc::TModelVirProject* project, IResultNavigation& navigation);

} // namespace results
