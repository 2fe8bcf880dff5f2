#pragma once

// What the program's XML code needs beyond the DOM: locale-free numbers, attributes from variants,
// indentation by whitespace nodes, a safe parse with a readable error text, a running element id,
// and the search of an element by attribute value.

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QVariant>

class QXmlStreamReader;

namespace environment {

/// The last parse error of a document, as ParseErrorText shows it.
struct TXmlParseError {
    int Code = 0;      // 0: none; 1: not well-formed; 2: DOCTYPE refused; 3: file not readable;
                       // 4: too large; 5: nested too deep; 6: an element with too many attributes
    QString Reason;
    int Line = 0;
    int Column = 0;
    QString SrcText;   // the text of the line of the error
};

class TKVRXmlUtils {
public:
    TKVRXmlUtils() = delete;

    /// Limits of a document that is parsed or saved; larger ones are refused before a tree is built.
    static constexpr int MaxDepth = 256;
    static constexpr qsizetype MaxSize = qsizetype(64) * 1024 * 1024;
    static constexpr int MaxAttributes = 1024; // per element
    static constexpr int MaxElements = 500000;

    /// General float text with up to 15 significant digits, decimal point, no group separators.
    static QString FloatToText(double x);
    /// Adds (or replaces) attribute Name: nothing for a null value; floats through FloatToText,
    /// booleans as "True"/"False", anything else as its text.
    static void AddAttribute(QDomDocument& doc, QDomElement& element, const QString& name, const QVariant& value);
    /// Indents the document in place by inserting line breaks and blanks as text nodes. Existing
    /// whitespace is kept, so formatting twice indents twice.
    static void FormatDocument(QDomDocument& doc);
    static void IndentChildren(QDomDocument& doc, QDomNode node, const QString& indent);
    /// FormatDocument, then writes the document as UTF-8 (ToUtf8); the file is replaced only when all
    /// of it was written. False when it cannot be written or is nested deeper than MaxDepth (logged);
    /// ErrorText (when given) then says why in words.
    static bool SaveFormatted(QDomDocument& doc, const QString& fileName, QString* errorText = nullptr);

    /// The document as text, the same for the same document in every run: an XML declaration is
    /// written with double quotes (<?xml version="1.0" encoding="utf-8"?>; the text is UTF-8 whatever
    /// the declaration said, the spelling of a UTF-8 encoding is kept), and each element's attributes in the
    /// order set for it with SetAttributeOrder, the others after them by name. The DOM itself keeps
    /// attributes in a hash, whose order changes from process to process. No indentation is added.
    static QString ToText(const QDomDocument& doc);
    static QByteArray ToUtf8(const QDomDocument& doc);
    /// The order in which the attributes of the element named Key are written; a key "parent/name"
    /// holds for the element under a parent of that name and comes before the plain name.
    static void SetAttributeOrder(const QString& key, const QStringList& names);

    /// Parses XML text. A document with a DOCTYPE (and so any entity declaration) is refused; no
    /// external resource is ever read. A document larger than MaxSize, nested deeper than MaxDepth or
    /// with an element of more than MaxAttributes attributes is refused before it is parsed. On
    /// failure the document is left empty and Error tells why.
    static bool LoadXml(QDomDocument& doc, const QByteArray& data, TXmlParseError& error);
    static bool LoadFile(QDomDocument& doc, const QString& fileName, TXmlParseError& error);
    /// The checks every parser of outside XML makes before it parses: larger than MaxSize (code 4),
    /// nested deeper than MaxDepth (5), an element of more than MaxAttributes attributes (6), more
    /// than MaxElements elements (7). False with Error set when the text breaks one.
    static bool CheckBeforeParse(const QByteArray& data, TXmlParseError& error);
    /// A file's bytes for parsing; a file larger than MaxSize (code 4, not read at all) or one that
    /// cannot be read (code 3) gives false with Error set.
    static bool ReadForParse(const QString& fileName, QByteArray& bytes, TXmlParseError& error);
    /// A stream reader's stop as Error: code 2 with its reason when it met a DOCTYPE, else code 1
    /// with the reader's own; line, column and the line's text from Data.
    static void SetReaderError(TXmlParseError& error, const QXmlStreamReader& reader, const QByteArray& data, bool doctype);
    /// Four lines: error number, reason, line and the text of the line.
    static QString ParseErrorText(const TXmlParseError& error);

    static void ResetId();
    /// The next running id (1 after ResetId).
    static int NextId();

    /// The attribute's trimmed text read in US notation. A missing attribute gives false and 0 and
    /// the log entry "Attributname not found " + Name (level 5); a text that is no number raises
    /// EConvertError.
    static bool GetAttributeFloat(double& value, const QDomNode& node, const QString& name);
    /// The node after Node in document order (its first child, else the next sibling of it or of
    /// its nearest ancestor) without leaving Root; a null node after the last one.
    static QDomNode NextInDocumentOrder(const QDomNode& node, const QDomNode& root = {});
    /// The first element in document order named ElementName whose attribute AttrName has exactly
    /// the text Value. False (and a null node) when there is none.
    static bool SelectNodeByAttribute(const QDomDocument& doc, const QString& value, const QString& elementName,
                                      const QString& attrName, QDomNode& node);
};

} // namespace environment
