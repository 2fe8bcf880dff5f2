#include "KVRXmlUtils.h"

#include "ADOHelper.h"
#include "Numbers.h"
#include "logger.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace environment {

namespace {

int& RunningId()
{
    static int id = 0;
    return id;
}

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

} // namespace

QString TKVRXmlUtils::FloatToText(double x)
{
    return FloatToStrEnUS(x);
}

void TKVRXmlUtils::AddAttribute(QDomDocument& doc, QDomElement& element, const QString& name, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return;
    QString text;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        text = FloatToText(value.toDouble());
        break;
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

void TKVRXmlUtils::IndentChildren(QDomDocument& doc, QDomNode node, const QString& indent)
{
    bool hadElement = false;
    QDomNode child = node.firstChild();
    while (!child.isNull()) {
        const QDomNode next = child.nextSibling();
        if (child.isElement()) {
            hadElement = true;
            node.insertBefore(doc.createTextNode(QStringLiteral("\n") + indent + QStringLiteral("  ")), child);
            IndentChildren(doc, child, indent + QStringLiteral("  "));
        }
        child = next;
    }
    if (node.isElement() && hadElement)
        node.appendChild(doc.createTextNode(QStringLiteral("\n") + indent));
}

void TKVRXmlUtils::FormatDocument(QDomDocument& doc)
{
    const QDomElement root = doc.documentElement();
    if (!root.isNull())
        IndentChildren(doc, root, QString());
}

bool TKVRXmlUtils::SaveFormatted(QDomDocument& doc, const QString& fileName)
{
    FormatDocument(doc);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Indent -1: the whitespace nodes above are the only formatting, written as they are.
    file.write(doc.toByteArray(-1));
    return file.commit();
}

bool TKVRXmlUtils::LoadXml(QDomDocument& doc, const QByteArray& data, TXmlParseError& error)
{
    doc = QDomDocument();
    error = TXmlParseError();

    // A first pass refuses a DOCTYPE before the DOM sees the text: no DTD, no entity declaration,
    // no external entity is ever processed.
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            error.Code = 2;
            error.Reason = QStringLiteral("Das Dokument enthält eine DOCTYPE-Deklaration; sie wird nicht verarbeitet.");
            error.Line = static_cast<int>(reader.lineNumber());
            error.Column = static_cast<int>(reader.columnNumber());
            error.SrcText = LineOf(data, error.Line);
            return false;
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

    QString message;
    int line = 0;
    int column = 0;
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
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        doc = QDomDocument();
        error = TXmlParseError();
        error.Code = 3;
        error.Reason = QStringLiteral("Datei kann nicht gelesen werden: ") + fileName;
        return false;
    }
    return LoadXml(doc, file.readAll(), error);
}

QString TKVRXmlUtils::ParseErrorText(const TXmlParseError& error)
{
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
    return ++RunningId();
}

bool TKVRXmlUtils::GetAttributeFloat(double& value, const QDomNode& node, const QString& name)
{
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
            if (e.tagName() == elementName && e.hasAttribute(attrName) && e.attribute(attrName) == value) {
                node = current;
                return true;
            }
        }
        if (current.hasChildNodes()) {
            current = current.firstChild();
            continue;
        }
        while (!current.isNull() && current.nextSibling().isNull())
            current = current.parentNode();
        if (!current.isNull())
            current = current.nextSibling();
    }
    return false;
}

} // namespace environment
