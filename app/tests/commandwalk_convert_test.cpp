// Command walk: "Datenbank konvertieren" moves an old file beside the open project; then every node
// of the open project and of the converted one visited.

#include "CommandWalkFilesSupport.h"

using namespace programtest;

namespace {

class CommandWalkConvert : public TCommandWalkFiles {};

TEST_F(CommandWalkConvert, AfterConvertingAnOldFileTheOpenProjectAndTheConvertedOneShowWhatTheirFilesHold)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    const QString open = FileName();
    const QString old = Temp.filePath(QStringLiteral("Projekte/Altbau.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/Beispielhaus.virelto"), old));
    QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner);
    FileDialogs.Answers << old;
    ClickMenu(QStringLiteral("File1"), QStringLiteral("ConvertDB"));
    QApplication::processEvents();
    const QString converted = Temp.filePath(QStringLiteral("Projekte/Altbau.virelto"));
    ASSERT_TRUE(QFileInfo::exists(converted));
    ASSERT_FALSE(QFileInfo::exists(old));
    ASSERT_EQ(FileName(), open) << "the window stays on its project";
    WalkAndAddAfter(QStringLiteral("convert (the open project)"));

    Run("acStartPage");
    Form->OpenProject(converted);
    ASSERT_EQ(QFileInfo(FileName()).absoluteFilePath(), QFileInfo(converted).absoluteFilePath());
    WalkAndAddAfter(QStringLiteral("convert (the converted file)"));
}

} // namespace
