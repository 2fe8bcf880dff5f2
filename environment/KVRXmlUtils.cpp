/*
 * Builds, formats, writes, reads and searches QDomDocument trees. Reading goes through stages: the
 * file size, a scan of the raw bytes for limits, a stream pass that refuses a DOCTYPE, and last
 * the DOM parse; the first stage to fail fills a TXmlParseError and ends the read. Saving checks
 * the depth, puts whitespace nodes into the tree itself and writes it with its own serializer.
 * That serializer takes the attribute order from a locked table shared by the process, so
 * SetAttributeOrder has to come before the save it should affect. Tree walks use loops and lists,
 * not recursion.
 */
#include "KVRXmlUtils.h"

#include "ADOHelper.h"
#include "FileWriting.h"
#include "Numbers.h"
#include "logger.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace environment {

namespace {

// One counter for the whole process, handed out by reference so that ResetId and NextId change the
// same number.
int& RunningId()
{
    static int id = 0;
    return id;
}

QString LineOf(const QByteArray& data, int line)
{
    // Lines count from 1, as the parsers report them. Zero, a negative number or one past the end
    // gives an empty text, so an error without a position can be passed on as it is.
    if (line <= 0)
        return {};
    const QList<QByteArray> lines = data.split('\n');
    if (line > lines.size())
        return {};
    QByteArray text = lines.at(line - 1);
    if (text.endsWith('\r'))
        text.chop(1);
    return QString::fromUtf8(text);
}

// Where a document breaks a limit, found in one pass over its bytes without parsing it: the
// deepest nesting and the most attributes (a "=" outside quotes) of one start tag. Comments,
// CDATA sections, processing instructions and declarations are stepped over; text that is not
// well-formed is left to the parser.
struct TLimitBreach {
    // 0 while no limit is broken, 5 for nesting, 6 for attributes, 7 for elements;
    // CheckBeforeParse hands the number on as the error code.
    int Code = 0;
    // Byte position of the "<" that opens the tag in question; LineAt turns it into a line number.
    qsizetype Offset = 0;
};

TLimitBreach CheckLimits(const QByteArray& data, int maxDepth, int maxAttributes, int maxElements)
{
    int elements = 0;
    const char* p = data.constData();
    const qsizetype n = data.size();
    // Gives the position behind the end mark, or n when the mark is missing, which ends the scan.
    auto skipPast = [&](qsizetype from, const char* end) {
        const qsizetype at = data.indexOf(end, from);
        return at < 0 ? n : at + qsizetype(qstrlen(end));
    };
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        i = data.indexOf('<', i);
        if (i < 0)
            break;
        const qsizetype start = i;
        // Comments and CDATA must be recognised before the general "!" case, which stops at the
        // first ">". A comment holding a ">" would otherwise end too early and tags inside it
        // would be counted.
        if (data.mid(i, 4) == "<!--") {
            i = skipPast(i + 4, "-->");
        } else if (data.mid(i, 9) == "<![CDATA[") {
            i = skipPast(i + 9, "]]>");
        } else if (i + 1 < n && p[i + 1] == '?') {
            i = skipPast(i + 2, "?>");
        } else if (i + 1 < n && (p[i + 1] == '!' || p[i + 1] == '/')) {
            if (p[i + 1] == '/')
                --depth;
            i = skipPast(i + 2, ">");
        } else {
            // Each element costs a few hundred bytes once parsed: a flood of empty ones is refused.
            if (++elements > maxElements)
                return {7, start};
            int attributes = 0;
            char quote = 0;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                const char c = p[j];
                // Inside quotes neither "=" nor ">" has a meaning: the value "x=1>2" adds no
                // attribute and does not end the tag. The other kind of quote is plain text there
                // as well.
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > maxAttributes)
                        return {6, start};
                } else if (c == '>') {
                    break;
                }
            }
            // A tag that closes itself with "/" opens no level. With a limit of 2, a holding an
            // empty b and an open c reaches depth 2; one more open tag inside c is the breach.
            if (!(j > i + 1 && p[j - 1] == '/') && ++depth > maxDepth)
                return {5, start};
            i = j + 1;
        }
    }
    return {};
}

int LineAt(const QByteArray& data, qsizetype offset)
{
    return int(std::count(data.constBegin(), data.constBegin() + std::min(offset, data.size()), '\n')) + 1;
}

} // namespace

QString TKVRXmlUtils::FloatToText(double x)
{
    return FloatToStrEnUS(x);
}

void TKVRXmlUtils::AddAttribute(QDomDocument& doc, QDomElement& element, const QString& name, const QVariant& value)
{
    // Without a value the element is left as it is; an attribute of this name set earlier stays.
    if (value.isNull() || !value.isValid())
        return;
    QString text;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // US notation, which GetAttributeFloat reads back.
        text = FloatToText(value.toDouble());
        break;
    // QVariant's own text for a bool is in lower case.
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    default:
        text = value.toString();
        break;
    }
    Q_UNUSED(doc);
    // setAttribute replaces an attribute of the same name (a new attribute node would not).
    element.setAttribute(name, text);
}

// Puts a line break and two more blanks than the parent's indent before each child element. For a
// root with an empty indent its children stand at two blanks, their children at four. No text node
// is removed, so the whitespace comes on top of any that is already in the tree.
void TKVRXmlUtils::IndentChildren(QDomDocument& doc, QDomNode node, const QString& indent)
{
    // Depth first with a list of its own: the depth of a document never reaches the call stack.
    struct TLevel {
        QDomNode Node;
        QString Indent;
    };
    std::vector<TLevel> work{{node, indent}};
    while (!work.empty()) {
        TLevel level = work.back();
        work.pop_back();
        bool hadElement = false;
        QDomNode child = level.Node.firstChild();
        while (!child.isNull()) {
            const QDomNode next = child.nextSibling();
            if (child.isElement()) {
                hadElement = true;
                level.Node.insertBefore(doc.createTextNode(QStringLiteral("\n") + level.Indent + QStringLiteral("  ")),
                                        child);
                // The order in which the list is worked off does not matter, because a step adds
                // nodes only directly below its own element.
                work.push_back({child, level.Indent + QStringLiteral("  ")});
            }
            child = next;
        }
        // The break before the end tag is added just where a child element stands, so an element
        // that holds text alone keeps its value unchanged.
        if (level.Node.isElement() && hadElement)
            level.Node.appendChild(doc.createTextNode(QStringLiteral("\n") + level.Indent));
    }
}

void TKVRXmlUtils::FormatDocument(QDomDocument& doc)
{
    // Works on the content of the root; line breaks after processing instructions at the top come
    // from ToText.
    const QDomElement root = doc.documentElement();
    if (!root.isNull())
        IndentChildren(doc, root, QString());
}

namespace {

// The root is level 1 and a document without a root gives 0. For a root holding b and c, with d
// inside c, the walk counts 1, 2 for b, 2 for c and 3 for d, so the result is 3.
int ElementDepth(const QDomDocument& doc)
{
    int deepest = 0;
    int depth = 0;
    QDomNode current = doc.documentElement();
    while (!current.isNull()) {
        deepest = std::max(deepest, ++depth);
        if (current.firstChildElement().isNull()) {
            // up until a level has a next element
            while (!current.isNull() && current.nextSiblingElement().isNull()) {
                current = current.parentNode();
                --depth;
                // The parent of the root is the document itself; arriving there means that no
                // element is left.
                if (current.isDocument())
                    return deepest;
            }
            if (current.isNull())
                break;
            current = current.nextSiblingElement();
            // The head of the loop adds one again, so a sibling is counted at the level of the
            // element before it.
            --depth;
        } else {
            current = current.firstChildElement();
        }
    }
    return deepest;
}

} // namespace

namespace {

// The keys of ByKey are an element name or "parent/element". Lock must be held for reading as well
// as writing.
struct TAttributeOrders {
    std::mutex Lock;
    QHash<QString, QStringList> ByKey;
};

TAttributeOrders& AttributeOrders()
{
    // Created at first use, so the table is ready even for a call made while other static objects
    // are still being set up.
    static TAttributeOrders orders;
    return orders;
}

// The element's attribute names in the order they are written.
QStringList OrderedAttributeNames(const QDomElement& element)
{
    const QDomNamedNodeMap map = element.attributes();
    QStringList present;
    present.reserve(map.count());
    for (int i = 0; i < map.count(); ++i)
        present << map.item(i).nodeName();
    // The DOM's attribute map promises no order. Sorting makes equal elements give equal text, and
    // it is the order used when the table has no entry.
    present.sort();
    QStringList order;
    {
        TAttributeOrders& orders = AttributeOrders();
        // Held just for the lookup: order becomes a list of its own, which a later
        // SetAttributeOrder does not change.
        const std::lock_guard<std::mutex> lock(orders.Lock);
        const QDomNode parent = element.parentNode();
        // An entry for the element below this parent goes before the entry for the element name
        // alone, so one name can have different orders in different places.
        const auto scoped = parent.isElement()
                                ? orders.ByKey.constFind(parent.nodeName() + QLatin1Char('/') + element.nodeName())
                                : orders.ByKey.constEnd();
        if (scoped != orders.ByKey.constEnd())
            order = *scoped;
        else
            order = orders.ByKey.value(element.nodeName());
    }
    if (order.isEmpty())
        return present;
    QStringList names;
    names.reserve(present.size());
    // Listed names come first, the others follow alphabetically: the order c, a applied to the
    // attributes a, b, c gives c, a, b. Names the element lacks are passed over, and a name listed
    // twice is written once.
    for (const QString& name : std::as_const(order))
        if (present.contains(name) && !names.contains(name))
            names << name;
    for (const QString& name : std::as_const(present))
        if (!names.contains(name))
            names << name;
    return names;
}

void AppendEscaped(QString& out, const QString& text, bool attribute)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        // Escaped everywhere, since text may not contain the sequence "]]>" as it stands.
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        // A parser turns a plain carriage return into a line feed, in text too; the reference
        // keeps it.
        case u'\r':
            out += QLatin1String("&#xd;");
            break;
        // In an attribute value a parser turns plain line breaks and tabs into blanks, so there
        // they are written as references. In text they stay as they are, which also lets the
        // indentation through.
        case u'\n':
            out += attribute ? QLatin1String("&#xa;") : QLatin1String("\n");
            break;
        case u'\t':
            out += attribute ? QLatin1String("&#x9;") : QLatin1String("\t");
            break;
        default:
            out += c;
            break;
        }
    }
}

void AppendStartTag(QString& out, const QDomElement& element, bool empty)
{
    out += QLatin1Char('<') + element.nodeName();
    for (const QString& name : OrderedAttributeNames(element)) {
        out += QLatin1Char(' ') + name + QLatin1String("=\"");
        AppendEscaped(out, element.attribute(name), true);
        out += QLatin1Char('"');
    }
    out += empty ? QLatin1String("/>") : QLatin1String(">");
}

// One node and everything below it; a list of its own instead of the call stack.
void AppendNode(QString& out, const QDomNode& top)
{
    struct TStep {
        QDomNode Node;
        // Marks the second visit to an element, which writes just its end tag.
        bool Close = false;
    };
    std::vector<TStep> work{{top, false}};
    while (!work.empty()) {
        const TStep step = work.back();
        work.pop_back();
        const QDomNode& node = step.Node;
        if (step.Close) {
            out += QLatin1String("</") + node.nodeName() + QLatin1Char('>');
            continue;
        }
        switch (node.nodeType()) {
        case QDomNode::ElementNode: {
            const bool empty = !node.hasChildNodes();
            AppendStartTag(out, node.toElement(), empty);
            if (empty)
                break;
            // The list is worked off from its end: the end tag goes on first and so comes after
            // all the content, and the children go on in reverse so that they come off in document
            // order.
            work.push_back({node, true});
            std::vector<QDomNode> children;
            for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
                children.push_back(child);
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                work.push_back({*it, false});
            break;
        }
        case QDomNode::TextNode:
            AppendEscaped(out, node.nodeValue(), false);
            break;
        // Not escaped: references are not resolved inside CDATA sections or comments, so escaping
        // would change their content.
        case QDomNode::CDATASectionNode:
            out += QLatin1String("<![CDATA[") + node.nodeValue() + QLatin1String("]]>");
            break;
        case QDomNode::CommentNode:
            out += QLatin1String("<!--") + node.nodeValue() + QLatin1String("-->");
            break;
        case QDomNode::ProcessingInstructionNode: {
            const QDomProcessingInstruction pi = node.toProcessingInstruction();
            out += QLatin1String("<?") + pi.target() + QLatin1Char(' ') + pi.data() + QLatin1String("?>");
            break;
        }
        default:
            break; // entity references and DOCTYPEs never reach a document of the program
        }
    }
}

// The declaration with its values in double quotes; the bytes are always UTF-8, so another
// encoding is declared as "utf-8" (the spelling of a UTF-8 one is kept).
QString DeclarationText(const QString& data)
{
    // The back reference demands the same quote at the end of a value as at its start, so both
    // kinds of quote are accepted.
    static const QRegularExpression pseudoAttribute(QStringLiteral("([A-Za-z]+)\\s*=\\s*(['\"])([^'\"]*)\\2"));
    QString version = QStringLiteral("1.0");
    QString encoding = QStringLiteral("utf-8");
    QString standalone;
    for (const QRegularExpressionMatch& m : pseudoAttribute.globalMatch(data)) {
        const QString name = m.captured(1);
        const QString value = m.captured(3);
        if (name == QLatin1String("version") && !value.isEmpty())
            version = value;
        else if (name == QLatin1String("encoding") && value.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
            encoding = value;
        else if (name == QLatin1String("standalone"))
            standalone = value;
    }
    // The data version='1.0' encoding='ISO-8859-1' comes out as version="1.0" encoding="utf-8",
    // while an encoding spelled "UTF-8" stays in capitals. Standalone is written only when the
    // data had a value for it.
    QString text = QLatin1String("<?xml version=\"") + version + QLatin1String("\" encoding=\"") + encoding + QLatin1Char('"');
    if (!standalone.isEmpty())
        text += QLatin1String(" standalone=\"") + standalone + QLatin1Char('"');
    return text + QLatin1String("?>");
}

} // namespace

// Replaces an earlier list for the same key. An empty list means alphabetical order; under a
// "parent/element" key it also keeps the entry of the plain element name from being used.
void TKVRXmlUtils::SetAttributeOrder(const QString& key, const QStringList& names)
{
    TAttributeOrders& orders = AttributeOrders();
    const std::lock_guard<std::mutex> lock(orders.Lock);
    orders.ByKey.insert(key, names);
}

QString TKVRXmlUtils::ToText(const QDomDocument& doc)
{
    QString out;
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isProcessingInstruction()) {
            // The declaration in the form peers and the program's own reader expect; the DOM would
            // write its quotes as apostrophes.
            if (node.toProcessingInstruction().target() == QLatin1String("xml"))
                out += DeclarationText(node.toProcessingInstruction().data());
            else
                AppendNode(out, node);
            // FormatDocument adds nothing outside the root, so the break after a declaration or
            // other instruction is written here.
            out += QLatin1Char('\n');
        } else {
            AppendNode(out, node);
        }
    }
    return out;
}

QByteArray TKVRXmlUtils::ToUtf8(const QDomDocument& doc)
{
    return ToText(doc).toUtf8();
}

bool TKVRXmlUtils::SaveFormatted(QDomDocument& doc, const QString& fileName, QString* errorText)
{
    // Checked before FormatDocument touches the tree, so a refused document is left unchanged.
    // CheckBeforeParse applies the same constant when reading.
    if (ElementDepth(doc) > MaxDepth) {
        const QString reason = QStringLiteral("XML-Dokument ist tiefer als %1 Ebenen verschachtelt und wird nicht gespeichert: ")
                                   .arg(MaxDepth) + fileName;
        Log().Write(1, lkError, reason);
        if (errorText)
            *errorText = reason;
        return false;
    }
    // From here on the caller's document carries the whitespace nodes, whether the write succeeds
    // or not.
    FormatDocument(doc);
    // The whitespace nodes above are the only formatting, written as they are.
    QString reason;
    if (WriteWholeFile(fileName, ToUtf8(doc), &reason))
        return true;
    Log().Write(1, lkError, reason);
    if (errorText)
        *errorText = reason;
    return false;
}

bool TKVRXmlUtils::CheckBeforeParse(const QByteArray& data, TXmlParseError& error)
{
    error = TXmlParseError();
    // ReadForParse has already compared the size of a file, but LoadXml can also be given bytes
    // that come from elsewhere.
    if (data.size() > MaxSize) {
        error.Code = 4;
        error.Reason = QStringLiteral("Das Dokument ist größer als %1 MiB und wird nicht gelesen.").arg(MaxSize / (1024 * 1024));
        return false;
    }
    const TLimitBreach breach = CheckLimits(data, MaxDepth, MaxAttributes, MaxElements);
    if (breach.Code != 0) {
        error.Code = breach.Code;
        error.Reason = breach.Code == 5
                           ? QStringLiteral("Das Dokument ist tiefer als %1 Ebenen verschachtelt und wird nicht gelesen.").arg(MaxDepth)
                       : breach.Code == 7
                           ? QStringLiteral("Das Dokument hat mehr als %1 Elemente und wird nicht gelesen.").arg(MaxElements)
                           : QStringLiteral("Ein Element hat mehr als %1 Attribute; das Dokument wird nicht gelesen.").arg(MaxAttributes);
        error.Line = LineAt(data, breach.Offset);
        // A document may stand on one very long line, so the quoted text is cut.
        error.SrcText = LineOf(data, error.Line).left(200);
        return false;
    }
    return true;
}

bool TKVRXmlUtils::ReadForParse(const QString& fileName, QByteArray& bytes, TXmlParseError& error)
{
    error = TXmlParseError();
    // The size is checked before a byte is read: a huge (or sparse) file is never read whole.
    const QFileInfo info(fileName);
    // A missing file is not a file for isFile, so it passes this check and is left to the read
    // below.
    if (info.isFile() && info.size() > MaxSize) {
        error.Code = 4;
        error.Reason = QStringLiteral("Das Dokument ist größer als %1 MiB und wird nicht gelesen.").arg(MaxSize / (1024 * 1024));
        return false;
    }
    if (!ReadRegularFile(fileName, MaxSize, bytes)) {
        error.Code = 3;
        error.Reason = QStringLiteral("Datei kann nicht gelesen werden: ") + fileName;
        return false;
    }
    return true;
}

// The caller says whether a DOCTYPE was the reason, because to the reader a DTD is an ordinary
// token and no error. The position is where the reader stands at the moment of the call.
void TKVRXmlUtils::SetReaderError(TXmlParseError& error, const QXmlStreamReader& reader, const QByteArray& data, bool doctype)
{
    error.Code = doctype ? 2 : 1;
    error.Reason = doctype ? QStringLiteral("Das Dokument enthält eine DOCTYPE-Deklaration; sie wird nicht verarbeitet.")
                           : reader.errorString();
    error.Line = static_cast<int>(reader.lineNumber());
    error.Column = static_cast<int>(reader.columnNumber());
    error.SrcText = LineOf(data, error.Line);
}

bool TKVRXmlUtils::LoadXml(QDomDocument& doc, const QByteArray& data, TXmlParseError& error)
{
    // Emptied first, so that a failure at any stage leaves no content of an earlier document
    // behind.
    doc = QDomDocument();
    if (!CheckBeforeParse(data, error))
        return false;

    // A first pass refuses a DOCTYPE before the DOM sees the text: no DTD, no entity declaration,
    // no external entity is ever processed.
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            SetReaderError(error, reader, data, true);
            return false;
        }
    }
    // The loop also ends when the reader meets an error, so reaching the end does not yet mean
    // that the text is well-formed.
    if (reader.hasError()) {
        SetReaderError(error, reader, data, false);
        return false;
    }

    QString message;
    int line = 0;
    int column = 0;
    // With namespace processing off a prefixed name such as "a:b" stays one plain name, which is
    // what the name comparisons and the serializer work with.
    if (!doc.setContent(data, false, &message, &line, &column)) {
        doc = QDomDocument();
        error.Code = 1;
        error.Reason = message;
        error.Line = line;
        error.Column = column;
        error.SrcText = LineOf(data, error.Line);
        return false;
    }
    return true;
}

bool TKVRXmlUtils::LoadFile(QDomDocument& doc, const QString& fileName, TXmlParseError& error)
{
    QByteArray bytes;
    if (!ReadForParse(fileName, bytes, error)) {
        // LoadXml, which would empty the document, is not reached on this path.
        doc = QDomDocument();
        return false;
    }
    return LoadXml(doc, bytes, error);
}

QString TKVRXmlUtils::ParseErrorText(const TXmlParseError& error)
{
    // The labels are padded to 15 characters so that the values line up in a fixed-width font. The
    // column is not part of the text.
    return QStringLiteral("Fehlernummer:  ") + QString::number(error.Code) + QLatin1Char('\n')
        + QStringLiteral("Fehlerursache: ") + error.Reason + QLatin1Char('\n')
        + QStringLiteral("Zeile:         ") + QString::number(error.Line) + QLatin1Char('\n')
        + QStringLiteral("Text:          ") + error.SrcText;
}

void TKVRXmlUtils::ResetId()
{
    RunningId() = 0;
}

int TKVRXmlUtils::NextId()
{
    // Counts before returning, so the first id after ResetId is 1.
    return ++RunningId();
}

bool TKVRXmlUtils::GetAttributeFloat(double& value, const QDomNode& node, const QString& name)
{
    // Set first, so that value is defined in every outcome. A node that is not an element, or
    // lacks the attribute, gives false and a log entry; text that is not a number throws
    // EConvertError, so callers have to expect both.
    value = 0.0;
    const QDomElement element = node.toElement();
    if (element.isNull() || !element.hasAttribute(name)) {
        Log().Write(5, lkWarning, QStringLiteral("Attributname not found ") + name);
        return false;
    }
    const QString text = element.attribute(name).trimmed();
    const std::optional<double> parsed = TryStrToFloatEnUS(text);
    if (!parsed)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    value = *parsed;
    return true;
}

bool TKVRXmlUtils::SelectNodeByAttribute(const QDomDocument& doc, const QString& value, const QString& elementName,
                                         const QString& attrName, QDomNode& node)
{
    node = QDomNode();
    // Depth-first in document order, as "//name[@attr=value]" would select.
    QDomNode current = doc.documentElement();
    while (!current.isNull()) {
        if (current.isElement()) {
            const QDomElement e = current.toElement();
            // The test for presence matters when an empty value is searched: attribute() gives an
            // empty text for a missing attribute, so elements without it would match. Names and
            // value are compared with regard to case.
            if (e.tagName() == elementName && e.hasAttribute(attrName) && e.attribute(attrName) == value) {
                node = current;
                return true;
            }
        }
        current = NextInDocumentOrder(current);
    }
    return false;
}

// Gives the first child, else the next sibling, else the next sibling of the nearest ancestor that
// has one. With a holding b and d, and c inside b, the node after c is d; with b as root the walk
// ends at c and the result is a null node.
QDomNode TKVRXmlUtils::NextInDocumentOrder(const QDomNode& node, const QDomNode& root)
{
    if (node.hasChildNodes())
        return node.firstChild();
    QDomNode current = node;
    while (!current.isNull() && current != root && current.nextSibling().isNull())
        current = current.parentNode();
    // Also covers a root without children: the walk ends there instead of going on to the root's
    // sibling.
    if (current.isNull() || current == root)
        return {};
    return current.nextSibling();
}

} // namespace environment
