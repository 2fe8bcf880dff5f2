// Command walk: the file commands that put another file under the window ("Speichern unter",
// closing and opening again, the XML import) or move one beside it ("Datenbank konvertieren"), each
// followed by a visit of every node.

#include "CommandWalkSupport.h"

#include "XmlExchange.h"

using namespace programtest;

namespace {

class CommandWalkFiles : public TCommandWalk {
protected:
    void SetUp() override
    {
        TCommandWalk::SetUp();
        QDir(Temp.path()).mkpath(QStringLiteral("XML"));
        environment::Path().XmlDir = Temp.filePath(QStringLiteral("XML")) + QLatin1Char('/');
        app::RegisterXmlExchange(*Form);
    }
};

TEST_F(CommandWalkFiles, AfterSaveAsAndAfterClosingAndOpeningAgainEveryPageShowsWhatTheFileHolds)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    const QString copy = Temp.filePath(QStringLiteral("Projekte/Kopie.virelto"));
    FileDialogs.Answers << copy;
    Run("FileSaveAs1");
    QApplication::processEvents();
    ASSERT_EQ(QFileInfo(FileName()).absoluteFilePath(), QFileInfo(copy).absoluteFilePath());
    WalkAndAddAfter(QStringLiteral("save as"));

    Run("acStartPage");
    ASSERT_EQ(calc::CurrentProject(), nullptr);
    Form->OpenProject(copy);
    WalkAfter(QStringLiteral("close and open again"));
}

TEST_F(CommandWalkFiles, AfterAnXmlImportEveryPageShowsWhatTheFileHolds)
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

TEST_F(CommandWalkFiles, AfterConvertingAnOldFileTheOpenProjectAndTheConvertedOneShowWhatTheirFilesHold)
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
