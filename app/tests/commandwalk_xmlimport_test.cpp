// Command walk: the XML import puts another file under the window; then every node visited.

#include "CommandWalkFilesSupport.h"

using namespace programtest;

namespace {

class CommandWalkXmlImport : public TCommandWalkFiles {};

TEST_F(CommandWalkXmlImport, AfterAnXmlImportEveryPageShowsWhatTheFileHolds)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    const QString xml = Temp.filePath(QStringLiteral("XML/Haus.kvrxml"));
    FileDialogs.Answers << xml;
    Run("KVRExport");
    ASSERT_TRUE(QFileInfo::exists(xml));
    const QString target = Temp.filePath(QStringLiteral("Projekte/Eingelesen.virelto"));
    FileDialogs.Answers << xml << target;
    Run("KVRImport");
    QApplication::processEvents();
    ASSERT_EQ(QFileInfo(FileName()).absoluteFilePath(), QFileInfo(target).absoluteFilePath());
    WalkAndAddAfter(QStringLiteral("XML import"));
}

} // namespace
