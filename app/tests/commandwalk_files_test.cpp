// Command walk: the file commands that put another file under the window ("Speichern unter",
// closing and opening again, the XML import), each followed by a visit of every node.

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

} // namespace
