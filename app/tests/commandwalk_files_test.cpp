// Command walk: "Speichern unter", and closing and opening again, each followed by a visit of every
// node (the XML import and "Datenbank konvertieren" in files of their own).

#include "CommandWalkFilesSupport.h"

using namespace programtest;

namespace {

class CommandWalkFiles : public TCommandWalkFiles {};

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

} // namespace
