#pragma once

// The process-wide colour scheme: built-in schemes and named schemes of "ColorControl.ini", and
// applying the scheme to forms and controls and to the tabs of owner-drawn page controls.

#include "ControlTypes.h"

#include <QString>

#include <stdexcept>

class QPainter;
class QTabBar;
class QWidget;

namespace controls {

/// The colour slots of a scheme; the names are the keys of the scheme file.
struct TSchemeColors {
    TColor cForm = 0, cFormFont = 0, cStatusbar = 0, cStatusbarFont = 0, cPanelDunkel = 0, cPanelHell = 0,
           cPanelHead = 0, cPanelHeadFont = 0, cFarbPanelHeadAnfang = 0, cFarbPanelHeadEnde = 0,
           cFarbPanelHeadFont = 0, cFarbPanelAnfang = 0, cFarbPanelEnde = 0, cFarbPanelFont = 0, cBtnAnfang = 0,
           cBtnEnde = 0, cBtnFont = 0, cFontHell = 0, cFontDunkel = 0, cMemo = 0, cMemoFont = 0, cEdits = 0,
           cEditsFont = 0, cGrid = 0, cGridFont = 0, cGridHead = 0, cGridHeadFont = 0, cTab = 0, cTabFont = 0,
           cTabHighLight = 0, cTree = 0, cTreeFont = 0, cListView = 0, cListViewFont = 0, cSplitter = 0;
    TColor ReadOnlyEdit = 0, ReadOnlyEditFont = 0, DisabledEdit = 0, DisabledEditFont = 0;
    int TabStyle = 0; // 0 tabs, 1 buttons, 2 flat buttons
    bool TabHighlight = false;
};

/// A colour text that is neither a colour name nor an integer.
class EColorConversion : public std::runtime_error {
public:
    explicit EColorConversion(const QString& text);
};

/// A colour text of the scheme file: a name (clBtnFace, clRed, ...) or an integer, decimal or
/// hexadecimal with "$"; raises EColorConversion otherwise.
TColor StringToColor(const QString& text);

/// Opens the INI file for one read. Empty Path: empty text; Default when the value is blank.
QString IniReadString(const QString& section, const QString& key, const QString& defaultValue, const QString& path);
/// Empty Path: Default.
bool IniReadBool(const QString& section, const QString& key, bool defaultValue, const QString& path);

/// The shell number of a special-folder constant name; 0xFFFF when the name is not known.
int SpecialFolderId(const QString& constantName);
/// The folder of a special-folder constant name; empty when it has none.
QString GetSpecialFolderPathByName(const QString& constantName);

/// Red, green and blue multiplied by Factor and truncated; above 1 each part is capped at 255.
TColor ScaleColor(TColor color, double factor);

/// Writes a string value under the user's registry stand-in; false on any failure.
bool WriteRegistryString(const QString& key, const QString& name, const QString& value);

/// The scheme state and its operations; never instantiated.
class TInkingControls {
public:
    TInkingControls() = delete;

    static void SetScheme(const QString& name);
    static void SetTabHighlightColor(TColor color);
    static void LoadScheme();
    static bool LoadStandardScheme(const QString& name);
    static void ReadSchemeSection();
    static bool IsSchemeSet();

    static QString SchemeName();
    static QString SchemeFolder();
    static QString SchemeFile();
    static QString LastScheme();
    static const TSchemeColors& Colors();
    /// Back to the state of the program start (all black, no name).
    static void Reset();

    /// Colours Form and Control with the components they own; false when no scheme is set.
    static bool Apply(QWidget* form, QWidget* control, bool noReload = false);
    /// Colours one component by its class and name.
    static void ApplyToControl(QWidget* component);
    /// Draws the highlight lines, caption and image of a tab of a tab bar (a page control's bar
    /// when PageControl: every "&" of the caption goes, else only the first). Controls other than
    /// tab bars are ignored. DrawLabel off draws only the highlight lines (for a bar that writes
    /// its captions itself).
    static void DrawTab(QWidget* control, int tabIndex, const QRect& rect, bool active, QPainter& painter,
                        bool pageControl = false, bool drawLabel = true);
};

/// The panel colours of the application values follow the scheme: every page panel is a light panel.
void SchemeToApplValues();

/// Marks the current tab of a bar that has the focus, as a button with the focus is marked; a bar
/// that draws its own tabs calls it for each tab's rectangle.
void DrawTabFocus(QTabBar& bar, int index, const QRect& rect, QPainter& painter);

/// A tab's caption: a page control's loses every "&", a tab control's only the first.
QString TabCaption(const QString& text, bool pageControl);

/// Draws Text at (X, Y) rotated by Angle degrees in a bold or plain "arial" of Height.
void DrawRotatedText(int x, int y, int angle, QPainter& painter, const QString& text, int height);

} // namespace controls
