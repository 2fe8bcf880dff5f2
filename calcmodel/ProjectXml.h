#pragma once

// The project's XML exchange document: value forms shared by every element, the whole export, and
// the import of a document into a project (the program's own documents and those of the companion
// planner and of the energy-consultant program).

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QSqlDatabase>
#include <QString>

#include "XmlReadTree.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace environment {
class TProjectFileTarget;
}

namespace calc {

class TModelVirBuilding;
class TModelVirCore;
class TModelVirCoreList;
class TModelVirProject;
class TModelVirRoom;

// Exporter words of the documents the import tells apart.
inline const QString ExporterOwn = QStringLiteral("Virelto");
inline const QString ExporterPlanner = QStringLiteral("Pelvaro");
inline const QString ExporterConsultant = QStringLiteral("Tarnwick");
inline const QString XmlFileVersion = QStringLiteral("1.0.1");
// Most rows one special-device element may ask for; a larger count is cut to it and logged.
inline constexpr int MaxSpecialDeviceCount = 100;
// Most rows one import may create in all (rooms of references with their elements and radiators,
// special devices, a planner's openings of each wall reference), by the document's size: a
// document may create MinImportRowBound rows, a larger one ImportRowsPerKilobyte rows per
// kilobyte of its markup (the program's own documents carry a few). A document beyond is refused
// before anything is written.
inline constexpr qint64 MinImportRowBound = 50000;
inline constexpr qint64 ImportRowsPerKilobyte = 50;
// Longest text an imported name or text field keeps.
inline constexpr int MaxXmlTextLength = 255;

// Value forms: booleans "-1"/"0", floats in US notation with up to 15 significant digits.
QString XmlBool(bool value);
QString XmlFloat(double value);
// An integer in decimal digits.
QString XmlNumber(qint64 value);
// True for a non-zero number or the word true, false for 0 or false (any letter case); any other
// text is false.
bool XmlTextToBool(const QString& text);
// The attribute as a decimal integer; fallback when missing or no integer.
int XmlIntOr(const QDomElement& element, const QString& name, int fallback);
// The attribute as a decimal integer; raises environment::EConvertError when it is missing or none.
int XmlIntStrict(const QDomElement& element, const QString& name);
// The attribute in US notation; 0 and a log line when missing; raises environment::EConvertError for
// a text that is no number.
double XmlFloatAttr(const QDomElement& element, const QString& name);
// Text of the attribute cut to MaxXmlTextLength.
QString XmlText(const QDomElement& element, const QString& name);
// The number of a radiator's geometry: a decimal integer, or a number with decimals rounded half
// to even; fallback when it is none.
int XmlRoundedIntOr(const QDomElement& element, const QString& name, int fallback);
// The same for the import's read-only tree.
int XmlIntOr(const TXmlReadElement& element, const QString& name, int fallback);
int XmlIntStrict(const TXmlReadElement& element, const QString& name);
double XmlFloatAttr(const TXmlReadElement& element, const QString& name);
QString XmlText(const TXmlReadElement& element, const QString& name);
int XmlRoundedIntOr(const TXmlReadElement& element, const QString& name, int fallback);

// One element of an exported document. The export builds its document from these and writes it as
// text: a DOM of a large project takes many times the memory (a table per element's attributes)
// and most of the export's time.
class TXmlElement
{
public:
    explicit TXmlElement(const QString& name) : FName(name) {}
    TXmlElement(const TXmlElement&) = delete;
    TXmlElement& operator=(const TXmlElement&) = delete;

    const QString& Name() const { return FName; }
    // Adds the attribute, or gives the one of that name the value.
    void SetAttribute(const QString& name, const QString& value);
    QString Attribute(const QString& name) const;
    const std::vector<std::pair<QString, QString>>& Attributes() const { return FAttributes; }
    TXmlElement& AddChild(const QString& name);
    void RemoveChildren(const QString& name);
    const std::vector<std::unique_ptr<TXmlElement>>& Children() const { return FChildren; }
    // The element's text; an element with a text, even an empty one, is written with an end tag.
    void SetText(const QString& text) { FText = text; }
    const std::optional<QString>& Text() const { return FText; }

private:
    QString FName;
    std::vector<std::pair<QString, QString>> FAttributes; // in the order they were set
    std::vector<std::unique_ptr<TXmlElement>> FChildren;
    std::optional<QString> FText;
};

// Attribute helpers of the exporters and importers; attribute names are Latin-1 literals.
namespace xmlattr {
inline QString A(const char* name)
{
    return QString::fromLatin1(name);
}
// The name as one string that every attribute of that name shares: a large document holds
// hundreds of thousands of attributes of a few dozen names. A literal is found again by its address.
const QString& SharedName(const char* name);
inline void Set(QDomElement& element, const char* name, const QString& value)
{
    element.setAttribute(SharedName(name), value);
}
inline void Set(TXmlElement& element, const char* name, const QString& value)
{
    element.SetAttribute(SharedName(name), value);
}
// A Boolean attribute into the field when present; false when unreadable.
inline void ReadBool(const QDomElement& element, const char* name, bool& field)
{
    if (element.hasAttribute(A(name)))
        field = XmlTextToBool(element.attribute(A(name)));
}
inline void ReadBool(const TXmlReadElement& element, const char* name, bool& field)
{
    if (element.hasAttribute(A(name)))
        field = XmlTextToBool(element.attribute(A(name)));
}
} // namespace xmlattr

// The object takes the GUID of the text unless another object of the list has it already (a new
// GUID is kept then, logged). A text that is no GUID raises environment::EConvertError when strict
// and is passed over otherwise.
void TakeXmlGuid(TModelVirCore& object, const QString& text, const TModelVirCoreList& list, bool strict);

// A new document: the XML declaration and an empty "project" element.
QDomDocument NewProjectDocument();
// An empty "project" element for the export.
TXmlElement NewProjectTree();
// Fills the project element: the project, then every building (or only the one given). Raises on a
// database error; what was built until then stays in the element.
void ExportProjectXml(TModelVirProject& project, TXmlElement& projectElement, TModelVirBuilding* onlyBuilding = nullptr);
// The same into the project element of a DOM, for a caller that reads or changes the document.
void ExportProjectXml(TModelVirProject& project, QDomDocument& doc, TModelVirBuilding* onlyBuilding = nullptr);
// The exported document as UTF-8 text: the XML declaration and the project element, each element's
// attributes in the document's order; indented, each element on a line of its own. The same bytes as
// the DOM of the export written by TKVRXmlUtils::ToUtf8 (after FormatDocument when indented).
QByteArray ProjectXmlText(const TXmlElement& projectElement, bool indented);
// Writes the indented text to the file, which is replaced only when all of it was written. False
// (logged, and the reason in ErrorText when given) when it cannot be written.
bool SaveProjectXml(const TXmlElement& projectElement, const QString& fileName, QString* errorText = nullptr);
// Adds the element's attributes to the DOM element and its children below it.
void AppendToDom(QDomDocument& doc, QDomElement& target, const TXmlElement& source);

// The export's numbering of the element rows: each row in the table's own order takes the next
// running id. Only the rows whose stored "xmlRefId" is not already that integer, as
// (LfdNr, new id); the rows left out would be written with the value they hold.
std::vector<std::pair<int, int>> ChangedElementXmlRefIds(const QSqlDatabase& db);
// Writes those numbers in one statement; raises on a database error.
void WriteElementXmlRefIds(const QSqlDatabase& db, const std::vector<std::pair<int, int>>& rows);

// "xmlRefId" of one element row; -1 when there is none.
int GetElementXmlRefId(const QSqlDatabase& db, int gebaeudeNr, int raumNr, int bauteilNr);

// What an import did.
struct TXmlImportResult
{
    bool ProjectRead = false; // the project element was found and read
    int Ignored = 0;          // buildings, plants, presets, circuits, rooms or elements left out
    QString Error;            // why the project element could not be read
};

// One entry of an import (a plant, preset, circuit, room or element): when it raises while the
// file's transaction is still sound, its rows are taken back to a savepoint, the failure is logged
// with the line and "Eintrag wird ignoriert", discard runs and the answer is false; a database
// failure raises on, so that the building it belongs to is rolled back as a whole.
bool ImportEntry(const QSqlDatabase& db, const QString& failureLine, const std::function<void()>& entry,
                 const std::function<void()>& discard);

// ImportEntry for a room the import has just made and numbered ("Raumimport erzeugte Fehler!").
bool ImportNewRoomEntry(TModelVirRoom& room, const std::function<void()>& entry);

// The first element of the tag whose "id" attribute is the id, in document order; a null element
// when there is none. While an import runs, the lookups of its document use an index built once.
TXmlReadElement FindXmlElementById(const TXmlReadDocument& doc, const QString& tag, const QString& id);

// Describes an imported building by the building typology without a dialog; FromYear 1 lets a
// building without a description take the typology row of its construction year. The start-up
// installs the building views' typology; without one an import keeps the file's description.
using TImportTypologySettler = std::function<void(TModelVirBuilding& building, int fromYear)>;
void SetImportTypologySettler(TImportTypologySettler settler);

// The rows the import of the document would create (counted up to a little beyond Allowed) and the
// most its size lets it create.
struct TImportRowBound
{
    qint64 Rows = 0;
    qint64 Allowed = 0;
};
TImportRowBound ImportRowBound(const TXmlReadDocument& doc);

// Reads a parsed document into the project: its project element, then every building in one
// transaction each (a building that fails is rolled back, left out and logged). Raises when the
// project element itself cannot be read.
TXmlImportResult ImportiereXML(TModelVirProject* project, const TXmlReadDocument& doc);
// The same for a DOM, read through its text.
TXmlImportResult ImportiereXML(TModelVirProject* project, const QDomDocument& doc);

// Builds a new project file at the path from the template and reads the document into it. False
// (the user has been told, the file removed) when the file cannot be made or the document's
// project cannot be read.
// The file takes its name by the target's rule (environment::TProjectFileTarget): never over a file in use
// or one that took the name since the target was looked at. A path is looked at when the call starts.
bool BuildProjectFileFromXml(const environment::TProjectFileTarget& target, const TXmlReadDocument& doc,
                             TXmlImportResult& result);
bool BuildProjectFileFromXml(const QString& path, const TXmlReadDocument& doc, TXmlImportResult& result);
bool BuildProjectFileFromXml(const QString& path, const QDomDocument& doc, TXmlImportResult& result);
// Removes the working files (and their journals) that killed imports left in the folder; the
// working file of an import that still runs is held by its lock and stays. Answers the files removed.
int RemoveImportLeftovers(const QString& folder);

// The file name a project name may give: separators, "..", drive letters and control characters
// removed and cut to 255 characters; the fallback when nothing is left.
QString ProjectFileBaseName(const QString& projectName, const QString& fallback);

} // namespace calc
