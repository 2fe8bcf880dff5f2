#include "XmlReadTree.h"

#include "ADOHelper.h"
#include "Numbers.h"
#include "logger.h"

#include <QDomDocument>
#include <QHash>
#include <QXmlStreamReader>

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

bool TXmlReadDocument::Load(TXmlReadDocument& doc, const QByteArray& data, TXmlParseError& error)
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
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            TKVRXmlUtils::SetReaderError(error, reader, data, true);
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
        TKVRXmlUtils::SetReaderError(error, reader, data, false);
        return false;
    }
    doc.FNodes = std::move(nodes);
    return true;
}

bool TXmlReadDocument::LoadFile(TXmlReadDocument& doc, const QString& fileName, TXmlParseError& error)
{
    QByteArray bytes;
    if (!TKVRXmlUtils::ReadForParse(fileName, bytes, error)) {
        doc = TXmlReadDocument();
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
