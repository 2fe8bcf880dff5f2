// The file-fault sweep: every writer of a user's file, on a small medium of its own, meets a full disk
// (from the start, and midway through its write), a read-only medium and a kill right before and right
// after its file takes the name (a child process that ends there). Afterwards the file the user had at
// the name is byte for byte as it was, or the new one is complete; what a killed writer left goes with
// the next run; a failure is told with its cause. Prints its reach (writers x steps).

#include "../../mainwindow/tests/MainFilesTestSupport.h"

#include "SmallDisk.h"

#include "MainFileCommands.h"
#include "PdfOutput.h"
#include "PrintDevice.h"
#include "ProjectXml.h"
#include "modVirProject.h"

#include "FileCompanions.h"
#include "IniFile.h"
#include "KVRXmlUtils.h"
#include "MobileDeviceLink.h"

#include <QPainter>
#include <QSqlQuery>

#include <functional>
#include <iostream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using maintest::TMainFilesFixture;

enum class TFault { FullDisk, FullMidway, ReadOnly, KillBeforeName, KillAfterName };

const char* FaultName(TFault fault)
{
    switch (fault) {
    case TFault::FullDisk:
        return "full disk";
    case TFault::FullMidway:
        return "disk full midway";
    case TFault::ReadOnly:
        return "read-only medium";
    case TFault::KillBeforeName:
        return "killed before the name";
    case TFault::KillAfterName:
        return "killed after the name";
    }
    return "";
}

// One writer: writes its file at Target; answers whether it says it did, with what it told the user
// (a message box or its own error text) in Told.
struct TWriter {
    const char* Name;
    std::function<bool(const QString& target, QString& told)> Write;
    // A complete file of this writer, as a later reader checks it.
    std::function<bool(const QString& file)> Complete;
};

class FileFaultSweep : public TMainFilesFixture {
protected:
    // The project file Save As copies from, outside the small medium.
    QString Source;

    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static bool IsProject(const QString& file)
    {
        calc::TModelVirProject project(file);
        project.OpenDatabase();
        if (!project.IsOpen())
            return false;
        QSqlQuery q(project.Database());
        const bool ok = q.exec(QStringLiteral("pragma integrity_check")) && q.next() && q.value(0).toString() == QStringLiteral("ok");
        q.finish();
        project.CloseDatabase();
        return ok;
    }

    static bool IsPdf(const QString& file)
    {
        const QByteArray data = Bytes(file);
        return data.startsWith("%PDF") && data.right(32).contains("%%EOF");
    }

    std::vector<TWriter> Writers()
    {
        std::vector<TWriter> writers;
        writers.push_back({"Speichern unter",
                           [this](const QString& target, QString& told) {
                               calc::TModelVirProject project(Source);
                               project.OpenDatabase();
                               const bool done = project.IsOpen() && mainwindow::CopyOpenDatabase(project, target, &told);
                               project.CloseDatabase();
                               return done;
                           },
                           &IsProject});
        writers.push_back({"XML-Import",
                           [](const QString& target, QString&) {
                               QDomDocument doc;
                               environment::TXmlParseError error;
                               environment::TKVRXmlUtils::LoadXml(
                                   doc,
                                   QByteArray("<project id=\"1\" name=\"Haus\" exporter=\"Virelto\" externalDesignTemperature=\"-12\" "
                                              "averageDesignTemperature=\"8\"><building id=\"1\" name=\"Haus\" idsan=\"0\" "
                                              "sanaltern=\"0\"/></project>"),
                                   error);
                               calc::TXmlImportResult result;
                               return calc::BuildProjectFileFromXml(target, doc, result);
                           },
                           &IsProject});
        writers.push_back({"Neues Projekt",
                           [](const QString& target, QString&) {
                               const bool done = calc::CreateProjectFile(target);
                               calc::SetCurrentProject(nullptr);
                               return done;
                           },
                           &IsProject});
        writers.push_back({"XML-Export",
                           [](const QString& target, QString& told) {
                               calc::TXmlElement project(QStringLiteral("project"));
                               project.AddChild(QStringLiteral("building"));
                               return calc::SaveProjectXml(project, target, &told);
                           },
                           [](const QString& file) {
                               const QByteArray data = Bytes(file);
                               return data.startsWith("<?xml") && data.contains("</project>");
                           }});
        writers.push_back({"Druck in Datei",
                           [](const QString& target, QString& told) {
                               print::TPdfPrintDevice device;
                               device.Directory = QFileInfo(target).absolutePath();
                               device.FileName = QFileInfo(target).fileName();
                               if (device.BeginDoc(QStringLiteral("Bericht"))) {
                                   device.Canvas()->TextOut(100, -100, QStringLiteral("Seite 1"));
                                   device.EndDoc();
                               }
                               told = device.LastError;
                               return device.Written();
                           },
                           &IsPdf});
        // The example house, as the menu makes it: a copy of it stands in the project folder already, so
        // the user names the new one (the file on the small medium).
        writers.push_back({"Beispielhaus",
                           [this](const QString& target, QString&) {
                               StartForm();
                               FileDialogs.Answers = {target};
                               ClickMenu(QStringLiteral("File1"), QStringLiteral("mbExample"));
                               const bool done = calc::CurrentProject() && calc::CurrentProject()->GetFileName() == target;
                               Form.reset();
                               calc::SetCurrentProject(nullptr); // closes the house and gives up its file
                               return done;
                           },
                           &IsProject});
        // The handheld: its folder is the small medium when the desktop sends, a folder beside it when
        // the desktop fetches.
        writers.push_back({"Handheld zum Gerät",
                           [this](const QString& target, QString& told) {
                               UseDeviceFolder(QFileInfo(target).absolutePath());
                               return companion::CopyFileToDevice(Source, QLatin1Char('\\') + QFileInfo(target).fileName(), told);
                           },
                           [this](const QString& file) { return Bytes(file) == Bytes(Source); }});
        writers.push_back({"Handheld vom Gerät",
                           [this](const QString& target, QString& told) {
                               UseDeviceFolder(Temp.filePath(QStringLiteral("Gerät")));
                               return companion::CopyFileFromDevice(QStringLiteral("\\Haus.kvrxml"), target, &told);
                           },
                           [](const QString& file) { return Bytes(file) == DeviceProject(); }});
        return writers;
    }

    void UseDeviceFolder(const QString& folder)
    {
        ASSERT_TRUE(environment::TIniFile(environment::QNIniPath())
                        .WriteString(companion::DeviceSettingsSection, companion::DeviceFolderKey, folder));
    }
    // A device project larger than the room a disk full midway leaves.
    static QByteArray DeviceProject()
    {
        QByteArray text("<?xml version=\"1.0\"?><project>");
        for (int i = 0; i < 2000; ++i)
            text += "<building name=\"Haus " + QByteArray::number(i) + "\"/>";
        return text + "</project>";
    }
};

TEST_F(FileFaultSweep, EveryWriterKeepsTheOldFileOrWritesTheNewOneWholeAndSaysWhy)
{
    Source = MakeProjectFile(QStringLiteral("Quelle"), {{2}});
    QDir().mkpath(Temp.filePath(QStringLiteral("Gerät")));
    Write(Temp.filePath(QStringLiteral("Gerät/Haus.kvrxml")), DeviceProject());
    // The program data with the example house (larger than a disk full midway leaves), one copy of it
    // in the project folder already.
    const QString data = Temp.filePath(QStringLiteral("Programmdaten"));
    QDir().mkpath(data);
    ASSERT_TRUE(QFile::copy(maintest::ProgrammdatenDir() + QStringLiteral("/VRClean.mdb"), data + QStringLiteral("/VRClean.mdb")));
    ASSERT_TRUE(QFile::copy(Source, data + QStringLiteral("/Beispielhaus.virelto")));
    ASSERT_TRUE(QFile::copy(Source, QDir(environment::Path().ProjektdatenDir).filePath(QStringLiteral("Beispielhaus.virelto"))));
    environment::Path().ProgrammdatenDir = data + QLatin1Char('/');
    testsupport::TSmallDisk disk(Temp.filePath(QStringLiteral("Stick")), 2048);
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    QStringList reach;
    int steps = 0;
    for (const TWriter& writer : Writers()) {
        const QString target = disk.Folder() + QStringLiteral("/Ziel");
        for (const TFault fault :
             {TFault::FullDisk, TFault::FullMidway, TFault::ReadOnly, TFault::KillBeforeName, TFault::KillAfterName}) {
            SCOPED_TRACE(std::string(writer.Name) + ", " + FaultName(fault));
            QFile::remove(target);
            Write(target, "die Datei des Nutzers");
            const QByteArray old = Bytes(target);
            Dialogs.Requests.clear();
            QString told;
            bool written = false;
            if (fault != TFault::KillBeforeName && fault != TFault::KillAfterName) {
                if (fault == TFault::FullDisk)
                    disk.Fill();
                else if (fault == TFault::FullMidway)
                    disk.Fill(16 * 1024); // a project's start fits, the rest does not
                else {
                    ASSERT_TRUE(disk.SetReadOnly(true));
                }
                written = writer.Write(target, told);
                disk.SetReadOnly(false);
                disk.Empty();
                for (const environment::TMessageRequest& r : Dialogs.Requests)
                    told += r.Msg;
                if (written && fault == TFault::FullMidway) {
                    // A file small enough for the room that was left is written whole.
                    EXPECT_TRUE(writer.Complete(target)) << "the name holds no complete file";
                } else {
                    EXPECT_FALSE(written);
                    EXPECT_EQ(Bytes(target), old) << "the user's file changed";
                    EXPECT_TRUE(told.contains(fault == TFault::ReadOnly ? QStringLiteral("schreibgeschützten Datenträger")
                                                                        : QStringLiteral("kein Platz mehr frei")))
                        << told.toStdString();
                }
            } else {
                // The writer runs in a child process that ends right there, as a killed program does.
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    environment::TMoveSimulation simulation;
                    (fault == TFault::KillBeforeName ? simulation.BeforeRename : simulation.AfterRename) = [] { ::_exit(9); };
                    environment::SimulateMoves(simulation);
                    QString unused;
                    writer.Write(target, unused);
                    ::_exit(0); // a writer that never took a name
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 9) {
                    ADD_FAILURE() << "the writer takes no name by the one rule";
                    continue;
                }
                if (fault == TFault::KillBeforeName)
                    EXPECT_EQ(Bytes(target), old) << "the user's file changed";
                else
                    EXPECT_TRUE(writer.Complete(target)) << "the name holds no complete file";
                // The next run removes what the killed one left, and writes whole.
                QFile::remove(target);
                EXPECT_TRUE(writer.Write(target, told)) << told.toStdString();
                EXPECT_TRUE(writer.Complete(target));
            }
            EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("Ziel")})
                << "something is left beside the file";
            ++steps;
        }
        reach << QString::fromUtf8(writer.Name);
    }
    std::cout << "[ sweep    ] file faults: " << reach.size() << " writers x 5 steps (" << steps
              << " runs): " << reach.join(QStringLiteral(", ")).toStdString() << " x full disk, disk full midway, read-only medium, "
              << "killed before and after the name" << std::endl;
}

} // namespace
