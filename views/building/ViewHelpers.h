#pragma once
// Small pieces every input page of this folder shares: texts by number with their German
// fallbacks, the subtitle bar, the field width a text column of the file allows, and the bridge
// to the main window's tree (absent in tests that show a page on its own).

#include <QSqlDatabase>

#include <initializer_list>
#include <utility>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QWidget;

namespace calc {
class TModelVirCore;
class TModelVirRoom;
}
namespace controls {
class TFarbPanel;
}
namespace mainwindow {
class TVireltoMainForm;
}

namespace views {

/// A page subtitle: the text followed by " \"<name>\":".
QString SubtitleText(int nr, const QString& fallback, const QString& name);

/// Limits each edit to its column of the address table "Contacts" (a postcode to at most 10
/// characters, as the postcode lookup reads it).
void LimitToContactColumns(const QSqlDatabase& db, std::initializer_list<std::pair<QLineEdit*, const char*>> edits);

/// The salutations of an address in their order ("Herrn", "Frau", ...), translated.
QStringList TitleItems();
/// The city of a postcode typed into an address: looked up when the text is a positive number of
/// five or more characters (the country "DE" when none is given). Looked is false when no lookup
/// ran; City is empty when the postcode is unknown.
QString CityOfZip(const QString& zip, const QString& country, bool& looked);

/// The heading bar of a page: a coloured panel named PanelSubtitel holding the bold white label
/// lbSubTitle, which Label receives.
controls::TFarbPanel* MakeSubtitleBar(QWidget* parent, QLabel*& label);

/// What the pages ask of the main window; each does nothing without a window.
void RecheckState(calc::TModelVirCore* object);
void SyncElementListNode(calc::TModelVirRoom* room);
void RebuildRadiatorNodes(calc::TModelVirRoom* room);
/// Renames the object's tree node.
void RenameTreeNode(calc::TModelVirCore* object, const QString& text);
void SetStatusText(const QString& text);

} // namespace views
