// Hostile sizes of exchange documents: refused before they cost time or memory.

#include "KVRXmlUtils.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace environment;

namespace {

TEST(XmlFileLimits, AFloodOfEmptyElementsIsRefusedBeforeItIsParsed)
{
    QByteArray many = "<project>";
    many += QByteArray("<a/>").repeated(TKVRXmlUtils::MaxElements + 1);
    many += "</project>";
    QDomDocument doc;
    TXmlParseError error;
    EXPECT_FALSE(TKVRXmlUtils::LoadXml(doc, many, error));
    EXPECT_EQ(error.Code, 7);
    EXPECT_TRUE(error.Reason.contains(QStringLiteral("Elemente"))) << error.Reason.toStdString();
    EXPECT_TRUE(doc.documentElement().isNull());

    // Within the bound the same shape is read.
    QByteArray fewer = "<project>" + QByteArray("<a/>").repeated(1000) + "</project>";
    EXPECT_TRUE(TKVRXmlUtils::LoadXml(doc, fewer, error)) << error.Reason.toStdString();
}

TEST(XmlFileLimits, AHugeFileIsRefusedByItsSizeWithoutBeingRead)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("riesig.kvrxml"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1024) * 1024 * 1024)); // sparse: costs no disk
    }
    // Refused by its size (4); a read of it would be refused by the read's own bound (3).
    QDomDocument doc;
    TXmlParseError error;
    EXPECT_FALSE(TKVRXmlUtils::LoadFile(doc, file, error));
    EXPECT_EQ(error.Code, 4);
    EXPECT_TRUE(doc.documentElement().isNull());
}

} // namespace
