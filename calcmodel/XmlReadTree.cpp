#include "XmlReadTree.h"

#include "ADOHelper.h"
#include "FileWriting.h"
#include "Numbers.h"
#include "logger.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

namespace calc {

using environment::TKVRXmlUtils;
using environment::TXmlParseError;

namespace {

QString LineOf(const QByteArray& data, int line)
{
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

// The same pre-parse check of the limits as TKVRXmlUtils::LoadXml: the deepest nesting, the
// number of elements and the most attributes (a "=" outside quotes) of one start tag, found in one
// pass over the bytes. Comments, CDATA sections, processing instructions and declarations are
// stepped over; text that is not well-formed is left to the parser.
struct TLimitBreach
{
    int Code = 0;
    qsizetype Offset = 0;
};

TLimitBreach CheckLimits(const QByteArray& data, int maxDepth, int maxAttributes, int maxElements)
{
    int elements = 0;
    const char* p = data.constData();
    const qsizetype n = data.size();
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
            if (++elements > maxElements)
                return {7, start};
            int attributes = 0;
            char quote = 0;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                const char c = p[j];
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

QString TooLargeText()
{
    return QStringLiteral("Das Dokument ist größer als %1 MiB und wird nicht gelesen.").arg(TKVRXmlUtils::MaxSize / (1024 * 1024));
}

} // namespace

const QString* TXmlReadElement::Find(const QString& name) const
{
    if (!FNode)
        return nullptr;
    for (const auto& [key, value] : FNode->Attributes)
        if (key == name)
            return &value;
    return nullptr;
}

QString TXmlReadElement::text() const
{
    if (!FNode)
        return {};
    // An element without text has an empty text, not a null one, as in the DOM: a field read from it
    // stores "", not NULL.
    QString all = QStringLiteral("");
    all += FNode->Text;
    for (const TXmlReadNode* c = FNode->FirstChild; c; c = c->NextSibling) {
        all += TXmlReadElement(c).text();
        all += c->Tail;
    }
    return all;
}

TXmlReadElement TXmlReadElement::firstChildElement(const QString& tag) const
{
    if (!FNode)
        return {};
    for (const TXmlReadNode* c = FNode->FirstChild; c; c = c->NextSibling)
        if (tag.isEmpty() || c->Name == tag)
            return TXmlReadElement(c);
    return {};
}

TXmlReadElement TXmlReadElement::nextSiblingElement(const QString& tag) const
{
    if (!FNode)
        return {};
    for (const TXmlReadNode* c = FNode->NextSibling; c; c = c->NextSibling)
        if (tag.isEmpty() || c->Name == tag)
            return TXmlReadElement(c);
    return {};
}

TXmlReadElement TXmlReadDocument::documentElement() const
{
    return isNull() ? TXmlReadElement() : TXmlReadElement(&FNodes->front());
}

const std::deque<TXmlReadNode>& TXmlReadDocument::Elements() const
{
    static const std::deque<TXmlReadNode> none;
    return FNodes ? *FNodes : none;
}

bool TXmlReadDocument::Load(TXmlReadDocument& doc, const QByteArray& data, TXmlParseError& error)
{
    doc = TXmlReadDocument();
    error = TXmlParseError();

    if (data.size() > TKVRXmlUtils::MaxSize) {
        error.Code = 4;
        error.Reason = TooLargeText();
        return false;
    }
    const TLimitBreach breach = CheckLimits(data, TKVRXmlUtils::MaxDepth, TKVRXmlUtils::MaxAttributes, TKVRXmlUtils::MaxElements);
    if (breach.Code != 0) {
        error.Code = breach.Code;
        error.Reason = breach.Code == 5
                           ? QStringLiteral("Das Dokument ist tiefer als %1 Ebenen verschachtelt und wird nicht gelesen.").arg(TKVRXmlUtils::MaxDepth)
                       : breach.Code == 7
                           ? QStringLiteral("Das Dokument hat mehr als %1 Elemente und wird nicht gelesen.").arg(TKVRXmlUtils::MaxElements)
                           : QStringLiteral("Ein Element hat mehr als %1 Attribute; das Dokument wird nicht gelesen.").arg(TKVRXmlUtils::MaxAttributes);
        error.Line = LineAt(data, breach.Offset);
        error.SrcText = LineOf(data, error.Line).left(200);
        return false;
    }

    // One pass both refuses a DOCTYPE (no DTD, no entity declaration, no external entity is ever
    // processed) and builds the tree.
    auto nodes = std::make_shared<std::deque<TXmlReadNode>>();
    QHash<QString, QString> names; // one string per name, shared by every element and attribute
    auto shared = [&names](QStringView name) -> QString {
        QString key = name.toString();
        auto it = names.constFind(key);
        if (it == names.constEnd())
            it = names.insert(key, key);
        return *it;
    };
    struct TLevel
    {
        TXmlReadNode* Node;
        TXmlReadNode* LastChild;
    };
    std::vector<TLevel> open;
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            error.Code = 2;
            error.Reason = QStringLiteral("Das Dokument enthält eine DOCTYPE-Deklaration; sie wird nicht verarbeitet.");
            error.Line = static_cast<int>(reader.lineNumber());
            error.Column = static_cast<int>(reader.columnNumber());
            error.SrcText = LineOf(data, error.Line);
            return false;
        case QXmlStreamReader::StartElement: {
            TXmlReadNode& node = nodes->emplace_back();
            node.Name = shared(reader.qualifiedName());
            const QXmlStreamAttributes attributes = reader.attributes();
            node.Attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute& a : attributes)
                node.Attributes.emplace_back(shared(a.qualifiedName()), a.value().toString());
            if (!open.empty()) {
                TLevel& parent = open.back();
                node.Parent = parent.Node;
                if (parent.LastChild)
                    parent.LastChild->NextSibling = &node;
                else
                    parent.Node->FirstChild = &node;
                parent.LastChild = &node;
            }
            open.push_back({&node, nullptr});
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty() && (reader.isCDATA() || !reader.isWhitespace()))
                (open.back().LastChild ? open.back().LastChild->Tail : open.back().Node->Text) += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        error.Code = 1;
        error.Reason = reader.errorString();
        error.Line = static_cast<int>(reader.lineNumber());
        error.Column = static_cast<int>(reader.columnNumber());
        error.SrcText = LineOf(data, error.Line);
        return false;
    }
    doc.FNodes = std::move(nodes);
    return true;
}

bool TXmlReadDocument::LoadFile(TXmlReadDocument& doc, const QString& fileName, TXmlParseError& error)
{
    // The size is checked before a byte is read: a huge (or sparse) file is never read whole.
    const QFileInfo info(fileName);
    if (info.isFile() && info.size() > TKVRXmlUtils::MaxSize) {
        doc = TXmlReadDocument();
        error = TXmlParseError();
        error.Code = 4;
        error.Reason = TooLargeText();
        return false;
    }
    QByteArray bytes;
    if (!environment::ReadRegularFile(fileName, TKVRXmlUtils::MaxSize, bytes)) {
        doc = TXmlReadDocument();
        error = TXmlParseError();
        error.Code = 3;
        error.Reason = QStringLiteral("Datei kann nicht gelesen werden: ") + fileName;
        return false;
    }
    return Load(doc, bytes, error);
}

TXmlReadDocument TXmlReadDocument::FromDom(const QDomDocument& dom)
{
    TXmlReadDocument doc;
    TXmlParseError error;
    Load(doc, TKVRXmlUtils::ToUtf8(dom), error);
    return doc;
}

bool GetXmlAttributeFloat(double& value, const TXmlReadElement& element, const QString& name)
{
    value = 0.0;
    if (element.isNull() || !element.hasAttribute(name)) {
        environment::Log().Write(5, environment::lkWarning, QStringLiteral("Attributname not found ") + name);
        return false;
    }
    const QString text = element.attribute(name).trimmed();
    const std::optional<double> parsed = environment::TryStrToFloatEnUS(text);
    if (!parsed)
        throw environment::EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    value = *parsed;
    return true;
}

} // namespace calc
