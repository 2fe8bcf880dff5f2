#include "XmlReadTree.h"

#include "ADOHelper.h"
#include "Numbers.h"
#include "logger.h"

#include <QDomDocument>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <vector>

namespace calc {

using environment::TKVRXmlUtils;
using environment::TXmlParseError;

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

namespace {

// The error of a refused document as the reader gives it for the whole text at once: given the text
// in parts it tells a wrongly encoded byte as a premature end, where it is met, instead of as wrong
// content. A damaged file is read a second time for it; the parts' error stays when this finds none.
bool Refuse(const QByteArray& data, const QXmlStreamReader& inParts, bool doctype, TXmlParseError& error)
{
    QXmlStreamReader whole(data);
    while (!whole.atEnd())
        if (whole.readNext() == QXmlStreamReader::DTD) {
            TKVRXmlUtils::SetReaderError(error, whole, data, true);
            return false;
        }
    TKVRXmlUtils::SetReaderError(error, whole.hasError() ? whole : inParts, data, whole.hasError() ? false : doctype);
    return false;
}

} // namespace

bool TXmlReadDocument::Load(TXmlReadDocument& doc, const QByteArray& data, TXmlParseError& error,
                            const std::function<void(int)>& progress)
{
    doc = TXmlReadDocument();
    error = TXmlParseError();

    if (!TKVRXmlUtils::CheckBeforeParse(data, error))
        return false;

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
    // The reader is given the text in parts as it asks for more: given all of it at once, it decodes
    // the whole text before the first element, 0.2 s and more for a large file without a progress
    // step. The parts give the same tokens (the reader waits for a token's end).
    constexpr qsizetype PartSize = 256 * 1024;
    QXmlStreamReader reader;
    qsizetype given = 0;
    auto giveNextPart = [&] {
        const qsizetype size = std::min(PartSize, data.size() - given);
        reader.addData(data.mid(given, size));
        given += size;
    };
    giveNextPart();
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && given < data.size()) {
                giveNextPart();
                continue;
            }
            break;
        }
        switch (token) {
        case QXmlStreamReader::DTD:
            return Refuse(data, reader, true, error);
        case QXmlStreamReader::StartElement: {
            // 4,096 elements take about 10 ms to parse: often enough for the window's 100 ms.
            if (progress && (nodes->size() & 4095) == 4095)
                progress(int(std::min<qint64>(100, reader.characterOffset() * 100 / std::max<qint64>(1, data.size()))));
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
        if (reader.atEnd())
            break;
    }
    if (reader.hasError())
        return Refuse(data, reader, false, error);
    doc.FNodes = std::move(nodes);
    return true;
}

bool TXmlReadDocument::LoadFile(TXmlReadDocument& doc, const QString& fileName, TXmlParseError& error,
                                const std::function<void(int)>& progress)
{
    QByteArray bytes;
    if (!TKVRXmlUtils::ReadForParse(fileName, bytes, error)) {
        doc = TXmlReadDocument();
        return false;
    }
    return Load(doc, bytes, error, progress);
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
