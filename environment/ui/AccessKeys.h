#pragma once

// Access keys: every entry of a menu and every button of a choice opens or presses with a letter of
// its own, underlined in its caption; and the keys that press a focused button.

#include <QList>
#include <QStringList>

class QMenu;
class QMenuBar;
class QWidget;

namespace environment {

/// The letter a caption marks with "&" ("E&xtras": x), lower case; a null character without one.
QChar MarkedLetter(const QString& caption);

/// Captions with a letter marked by "&" each, unique among them: a mark a caption has already stays
/// when no caption before it took that letter; the others take their wish (Wishes, by index) when
/// free and in the caption, else the first letter of a word no caption uses, else any such letter
/// or digit. An empty caption stays as it is.
QStringList WithAccessKeys(const QStringList& captions, const QList<QChar>& wishes = {});

/// Marks the visible entries of Menu as WithAccessKeys.
void GiveAccessKeys(QMenu& menu);
/// Marks the visible menus of Bar as WithAccessKeys: each opens with Alt and its letter.
void GiveAccessKeys(QMenuBar& bar);

/// Marks the push buttons Dialog shows as WithAccessKeys, beside the letters its other controls
/// (labels, check boxes, choices) already mark.
void GiveAccessKeys(QWidget& dialog);

/// From now on every menu of the program, and every dialog's push buttons, get their access keys
/// each time they are shown (a button the shown dialog renames, before it is drawn or its letter
/// pressed; entries a menu
/// fills or renames just before it shows included), the letter of a switched-off entry says why it
/// does nothing, a menu of the bar closed by Esc gives the focus back to the control the user came
/// from (not to the bar, whose titles show no focus), and Return or Enter presses a focused push or
/// tool button as Space does, in a dialog too (its default button takes them while no other button
/// has the focus); a grid or list without rows marks its area while it has the focus; a modal dialog
/// that closes gives the focus back to the control that had it when the dialog opened.
void InstallKeyboardRules();
/// The property of a switched-off menu entry (QString) that says why it is off; an entry whose letter
/// is pressed in its open menu tells "„Entry“ ist hier nicht möglich: <why>." at the control the user came from.
inline constexpr const char* RefusalReasonProperty = "refusalReason";

/// Puts the focus on the first Tab stop of Area that the user sees (tab bars with their scroll buttons
/// and scroll areas, which only hold the fields, not counted), as a click on it would; false when Area has none.
bool FocusFirstField(QWidget* area);
// A widget that paints itself (a link, a label taking keys) marks its focus with the style's frame.
void PaintFocusFrame(QWidget& widget);
/// An area that holds the focus itself and shows nothing of it (a read-only text, a page that scrolls)
/// draws the focus frame round its edge, over what it shows, while it has the focus.
void MarkFocusRoundArea(QWidget* area);
/// Where a link that names an object (not one of its fields) leaves the user: in the first field of
/// Area when it is a text field, else on Area itself, so that no single key changes a stored value;
/// an Area that holds the focus shows the focus frame round its edge, over its fields.
void FocusObjectPage(QWidget* area);

} // namespace environment
