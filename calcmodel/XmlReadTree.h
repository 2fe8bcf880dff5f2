#pragma once

// A light read-only tree of an XML document for the import: each element keeps its name, its
// attributes as (name, value) pairs, its text and its place among its relatives; names are shared
// strings. A DOM costs about thirty times the file's size; this tree a small multiple of it.
// Elements are handles in the style of QDomElement, so that the import reads it the same way.

#include "KVRXmlUtils.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QDomDocument;

namespace calc {

struct TXmlReadNode
{
    QString Name;
    std::vector<std::pair<QString, QString>> Attributes;
    // Text before the first child, and after this element up to its next sibling (inside the
    // parent); whitespace-only runs are left out as the DOM leaves them out.
    QString Text;
    QString Tail;
    const TXmlReadNode* Parent = nullptr;
    const TXmlReadNode* FirstChild = nullptr;
    const TXmlReadNode* NextSibling = nullptr;
};

class TXmlReadElement
{
public:
    TXmlReadElement() = default;
    explicit TXmlReadElement(const TXmlReadNode* node) : FNode(node) {}

    bool isNull() const { return FNode == nullptr; }
    QString tagName() const { return FNode ? FNode->Name : QString(); }
    bool hasAttribute(const QString& name) const { return Find(name) != nullptr; }
    QString attribute(const QString& name, const QString& defaultValue = QString()) const
    {
        const QString* value = Find(name);
        return value ? *value : defaultValue;
    }
    // All text below the element: its own, then its children's in order.
    QString text() const;
    // The first child (next sibling) element of the tag, of any tag when it is empty.
    TXmlReadElement firstChildElement(const QString& tag = QString()) const;
    TXmlReadElement nextSiblingElement(const QString& tag = QString()) const;
    // The parent element; a null element above the document element.
    TXmlReadElement parentNode() const { return TXmlReadElement(FNode ? FNode->Parent : nullptr); }
    TXmlReadElement toElement() const { return *this; }
    const TXmlReadNode* Node() const { return FNode; }

    friend bool operator==(const TXmlReadElement& a, const TXmlReadElement& b) { return a.FNode == b.FNode; }

private:
    const QString* Find(const QString& name) const;
    const TXmlReadNode* FNode = nullptr;
};

// A parsed document. Copies share the tree; it lives as long as any copy.
class TXmlReadDocument
{
public:
    TXmlReadDocument() = default;

    bool isNull() const { return !FNodes || FNodes->empty(); }
    TXmlReadElement documentElement() const;
    // Every element in document order.
    const std::deque<TXmlReadNode>& Elements() const;

    // Parses XML text under the limits and with the error texts of TKVRXmlUtils::LoadXml: a document
    // larger than MaxSize, nested deeper than MaxDepth, with too many elements or with an element of
    // more than MaxAttributes attributes is refused before it is parsed; a DOCTYPE is refused. On
    // failure the document is left empty and Error tells why.
    // Progress, when given, hears every few thousand elements how far the parse is (0 to 100), so that
    // a window can let its events through during a long file.
    static bool Load(TXmlReadDocument& doc, const QByteArray& data, environment::TXmlParseError& error,
                     const std::function<void(int)>& progress = {});
    // The same for a file, whose size is checked before a byte is read.
    static bool LoadFile(TXmlReadDocument& doc, const QString& fileName, environment::TXmlParseError& error,
                         const std::function<void(int)>& progress = {});
    // The tree of a DOM, through its text.
    static TXmlReadDocument FromDom(const QDomDocument& dom);

private:
    std::shared_ptr<std::deque<TXmlReadNode>> FNodes;
};

// The attribute's trimmed text read in US notation, as TKVRXmlUtils::GetAttributeFloat: a missing
// attribute gives false and 0 and a log line; a text that is no number raises EConvertError.
bool GetXmlAttributeFloat(double& value, const TXmlReadElement& element, const QString& name);

} // namespace calc
