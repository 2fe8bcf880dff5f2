// The file-fault sweep: every writer of a user's file, on a small medium of its own, meets a full disk
// (from the start, and midway through its write), a read-only medium, the system's refusal of one
// kind of file operation from the moment its working file has its name (an open that creates a file,
// a write, a sync, a rename: a child process under a filter of the kernel's), and a kill right before
// and right after its file takes the name (a child process that ends there). Afterwards the file the
// user had at the name is byte for byte as it was, or the new one is complete; nothing is left beside
// it (what a killed writer left goes with the next run); a failure is told with its cause. Prints its
// reach (writers x steps).

#include "../../mainwindow/tests/MainFilesTestSupport.h"
#include "../../print/tests/PrintTestSupport.h"

#include "SmallDisk.h"
#include "SyscallRefusal.h"

#include "MainFileCommands.h"
#include "I18NDV.h"
#include "ImageExport.h"
#include "PdfOutput.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "PrntCopy.h"
#include "StdDruck.h"
#include "MailSender.h"
#include "WordExport.h"
#include "ProjectXml.h"
#include "modVirProject.h"

#include "FileCompanions.h"
#include "IniFile.h"
#include "KVRXmlUtils.h"
#include "MobileDeviceLink.h"
#include "PlanerAdapter.h"
#include "PlanerPlugger.h"
#include "dalADOBuildingMedia.h"

#include "ADOHelper.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>

#include <cstring>
#include <functional>
#include <iostream>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using maintest::TMainFilesFixture;

enum class TFault { FullDisk, FullMidway, ReadOnly, Refused, KillBeforeName, KillAfterName };

// One step of the sweep: a fault, and for a refusal what is refused, with which errno, and the words
// the user reads for it.
struct TStep {
    const char* Name;
    TFault Fault;
    testsupport::TRefusedOperation Refused = testsupport::TRefusedOperation::Write;
    int Error = 0;
};

const TStep Steps[] = {
    {"full disk", TFault::FullDisk},
    {"disk full midway", TFault::FullMidway},
    {"read-only medium", TFault::ReadOnly},
    {"refused open", TFault::Refused, testsupport::TRefusedOperation::CreatingOpen, EACCES},
    {"refused write", TFault::Refused, testsupport::TRefusedOperation::Write, EIO},
    {"refused sync", TFault::Refused, testsupport::TRefusedOperation::Sync, EIO},
    {"refused rename", TFault::Refused, testsupport::TRefusedOperation::Rename, EACCES},
    {"killed before the name", TFault::KillBeforeName},
    {"killed after the name", TFault::KillAfterName},
};

// The words a failure is told with: the cause in words, or the system's own text where there are none.
QString CauseWords(const TStep& step)
{
    switch (step.Fault) {
    case TFault::FullDisk:
    case TFault::FullMidway:
        return QStringLiteral("kein Platz mehr frei");
    case TFault::ReadOnly:
        return QStringLiteral("schreibgeschützten Datenträger");
    default:
        return step.Error == EACCES ? QStringLiteral("keine Schreibberechtigung") : QString::fromLocal8Bit(std::strerror(step.Error));
    }
}

// One writer: writes its file at Target; answers whether it says it did, with what it told the user
// (a message box or its own error text) in Told.
struct TWriter {
    const char* Name;
    std::function<bool(const QString& target, QString& told)> Write;
    // A complete file of this writer, as a later reader checks it.
    std::function<bool(const QString& file)> Complete;
    // The name its file gets on the medium (the planner export adds its extension).
    const char* FileName = "Ziel";
};

// Keeps a child process's dialogs (a wait window) from being painted: the painter's helper threads
// stayed behind in the parent, and a child that waits for them waits for ever. What a child checks
// is its files.
class TNoPainting : public QObject {
public:
    TNoPainting() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint && event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose)
            return false;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(window) &&
                (window->windowHandle() == object || (object->isWidgetType() && static_cast<QWidget*>(object)->window() == window)))
                return true;
        return false;
    }
};

// The step of a child's writer at which Act runs: when its working file beside Target has its name,
// right before that file takes Target's name, or right after. Moves of the writer's other files (a
// copy in a folder of its own) pass.
enum class TAt { WorkingMade, BeforeRename, AfterRename };
void ActInChild(const QString& target, TAt at, const std::function<void()>& act)
{
    static bool ours = false;
    ours = false;
    const QString folder = QFileInfo(target).absoluteDir().canonicalPath();
    environment::TMoveSimulation simulation;
    simulation.AfterWorkingFile = [folder, at, act](const QString& name) {
        if (ours || QFileInfo(name).absoluteDir().canonicalPath() != folder)
            return;
        ours = true;
        if (at == TAt::WorkingMade)
            act();
    };
    (at == TAt::AfterRename ? simulation.AfterRename : simulation.BeforeRename) = [at, act] {
        if (ours && at != TAt::WorkingMade)
            act();
    };
    environment::SimulateMoves(simulation);
}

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
        // The planner export: the project's stored plan to the file the user names.
        writers.push_back({"Raumplaner-Export",
                           [this](const QString& target, QString&) {
                               maintest::TQueuedFileDialogs answers;
                               answers.Answers << target;
                               Dialogs.Answers = {environment::TMessageAnswer{environment::TModalResult::Yes, false}};
                               companion::TPlanerPlugger plugger(PlannerProject->Database(), PlannerWork, QString(), &answers, nullptr);
                               plugger.LoadBuildingMedia();
                               const bool done = plugger.ExportPlannerFile();
                               Dialogs.Answers.clear();
                               return done;
                           },
                           [](const QString& file) { return Bytes(file) == QByteArray("<plan>5</plan>"); }, "Ziel.xml"});
        // The Word export: the report's template filled into the document of the report's name in the
        // export's folder, which is the small medium here; a former document is not kept as "Old".
        writers.push_back({"Word-Export",
                           [this](const QString& target, QString&) {
                               const QString former = print::EngineSettings().ProgramFolder;
                               print::EngineSettings().ProgramFolder = WordProgram;
                               const print::TModalRunner runner = print::SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
                               const print::TDocumentOpener opener = print::SetDocumentOpener([](const QString&) { return true; });
                               const QString written = print::ExportToWord(nullptr, QStringLiteral("Ziel"));
                               print::SetDocumentOpener(opener);
                               print::SetModalRunner(runner);
                               print::EngineSettings().ProgramFolder = former;
                               return !written.isEmpty() && QFileInfo(written).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
                           },
                           [](const QString& file) { return Bytes(file) == WordTemplate(); }, "Ziel_Word.rtf"});
        // "Ausschnitt als Bilddatei exportieren": a page area of a report's preview as a picture (larger
        // than the room a disk full midway leaves).
        writers.push_back({"Bildexport",
                           [this](const QString& target, QString&) { return ExportPicture(target); },
                           [](const QString& file) {
                               const QImage picture(file, "BMP");
                               return picture.width() == 600 && picture.height() == 600;
                           },
                           "Ziel.bmp"});
        // The support mail's archive of the project.
        writers.push_back({"Support-Mail-Archiv",
                           [this](const QString& target, QString& told) { return print::ZipSingleFile(Source, target, &told); },
                           [](const QString& file) {
                               const QByteArray data = Bytes(file);
                               return data.startsWith("PK\x03\x04") && data.right(22).startsWith("PK\x05\x06");
                           },
                           "Ziel.zip"});
        return writers;
    }

    // Shows a report's preview, as the print engine does at a print, and exports an area of its page
    // to Target from it; the engine is given back as it was.
    bool ExportPicture(const QString& target)
    {
        const QString folder = Temp.filePath(QStringLiteral("Druck")) + QLatin1Char('/');
        printtest::InitPrintEngineIn(folder, maintest::ProgrammdatenDir() + QStringLiteral("/I18NDV.MDB"));
        print::TRecordingPrintDevice device;
        print::IPrintDevice* formerDevice = print::SetPrintDevice(&device);
        bool done = false;
        print::TModalRunner formerRunner = print::SetModalRunner([&done, target](QDialog& dialog) {
            if (auto* preview = qobject_cast<print::TFormStdDruck*>(&dialog))
                done = print::ExportBitmap(*preview, 1, 0, 0, 600, 600, target);
            return int(QDialog::Accepted);
        });
        if (print::PrntCopyBeginJob(QStringLiteral("V"), false, QStringLiteral("Virelto"))) {
            print::PrntCopyTextOut(100, -100, QStringLiteral("Seite 1"));
            print::PrntCopyEndJob();
        }
        printtest::RestorePrintEngine(std::move(formerRunner), formerDevice);
        return done;
    }

    // The program folder of the Word export: its template of the report "Ziel", and its folder of
    // documents on the medium.
    void PlaceWordExport(const QString& medium)
    {
        WordProgram = Temp.filePath(QStringLiteral("Programm")) + QLatin1Char('/');
        QDir().mkpath(WordProgram + QStringLiteral("Word/AusdruckDef"));
        Write(WordProgram + QStringLiteral("Word/AusdruckDef/Ziel.rtf"), WordTemplate());
        ASSERT_TRUE(QFile::link(medium, WordProgram + QStringLiteral("Word/WordAusgabe")));
    }
    // A template larger than the room a disk full midway leaves.
    static QByteArray WordTemplate()
    {
        QByteArray text("{\\rtf1\\ansi ");
        for (int i = 0; i < 2000; ++i)
            text += "Zeile " + QByteArray::number(i) + "\\par ";
        return text + "}";
    }
    QString WordProgram;

    // A project whose planner record holds a plan, for the planner export.
    void StorePlan()
    {
        PlannerWork = Temp.filePath(QStringLiteral("Planerarbeit")) + QLatin1Char('/');
        QDir().mkpath(PlannerWork);
        QDir().mkpath(Temp.filePath(QStringLiteral("Medien")));
        projectdb::TDalADOBuildingMedia::SetWorkFolder(Temp.filePath(QStringLiteral("Medien")));
        environment::Path().PlannerProgramDir = Temp.filePath(QStringLiteral("nirgends")) + QLatin1Char('/');
        const QString project = Temp.filePath(QStringLiteral("Planer.virelto"));
        ASSERT_TRUE(QFile::copy(maintest::ProgrammdatenDir() + QStringLiteral("/VRClean.mdb"), project));
        QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
        PlannerProject = environment::OpenJetDatabase(project, false);
        ASSERT_TRUE(PlannerProject);
        companion::TPlanerInvoker invoker(QStringLiteral("Planer.virelto"), false, QStringLiteral("DIN12831"), PlannerWork,
                                          PlannerProject->Database());
        invoker.LoadBuildingMedia();
        ASSERT_TRUE(invoker.Prepare());
        Write(PlannerWork + QStringLiteral("Planer.xml"), "<plan>5</plan>");
        ASSERT_TRUE(invoker.Adapter() && invoker.StoreMediaFile());
    }
    void TearDown() override
    {
        PlannerProject.reset();
        projectdb::TDalADOBuildingMedia::SetWorkFolder(QString());
        environment::Path().PlannerProgramDir.clear();
        TMainFilesFixture::TearDown();
    }
    QString PlannerWork;
    std::unique_ptr<environment::TDbConnection> PlannerProject;

    // A child's report to the test over a pipe: written whole, or the child ends with 4.
    static void SendReport(int out, const QByteArray& bytes)
    {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(out, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                ::_exit(4);
            done += n;
        }
    }
    // Reads the report until the child closes the pipe, and closes it.
    static QByteArray ReceiveReport(int in)
    {
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) != 0;)
            if (n > 0)
                bytes.append(buffer, n);
            else if (errno != EINTR)
                break;
        ::close(in);
        return bytes;
    }

    // Runs the writer in a child process in which the system refuses Step's operation from the moment
    // the writer's working file beside Target has its name (a rename: from the move on). Answers
    // whether the writer said it wrote, with what it told the user in Told; nothing when the child
    // did not report.
    std::optional<bool> WriteRefused(const TWriter& writer, const QString& target, const TStep& step, QString& told)
    {
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            return std::nullopt;
        const pid_t child = ::fork();
        if (child == 0) {
            const TNoPainting noPainting;
            ::close(report[0]);
            const int out = report[1];
            ActInChild(target, step.Refused == testsupport::TRefusedOperation::Rename ? TAt::BeforeRename : TAt::WorkingMade,
                       [step, out] {
                           if (!testsupport::RefuseFromNowOn(step.Refused, step.Error, out))
                               ::_exit(3);
                       });
            QString text;
            const bool written = writer.Write(target, text);
            for (const environment::TMessageRequest& r : Dialogs.Requests)
                text += r.Msg;
            SendReport(out, (written ? QByteArray("1") : QByteArray("0")) + text.toUtf8());
            ::_exit(0);
        }
        ::close(report[1]);
        const QByteArray bytes = ReceiveReport(report[0]);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.isEmpty()) {
            told = QStringLiteral("status %1").arg(status);
            return std::nullopt;
        }
        told = QString::fromUtf8(bytes.mid(1));
        return bytes.startsWith('1');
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
    StorePlan();
    testsupport::TSmallDisk disk(Temp.filePath(QStringLiteral("Stick")), 2048);
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    PlaceWordExport(disk.Folder());
    QStringList reach;
    int runs = 0;
    for (const TWriter& writer : Writers()) {
        const QString target = disk.Folder() + QLatin1Char('/') + QString::fromLatin1(writer.FileName);
        for (const TStep& step : Steps) {
            SCOPED_TRACE(std::string(writer.Name) + ", " + step.Name);
            for (const QString& name : QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(disk.Folder() + QLatin1Char('/') + name);
            Write(target, "die Datei des Nutzers");
            const QByteArray old = Bytes(target);
            Dialogs.Requests.clear();
            QString told;
            if (step.Fault == TFault::KillBeforeName || step.Fault == TFault::KillAfterName) {
                // The writer runs in a child process that ends right there, as a killed program does.
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    const TNoPainting noPainting;
                    ActInChild(target, step.Fault == TFault::KillBeforeName ? TAt::BeforeRename : TAt::AfterRename, [] { ::_exit(9); });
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
                if (step.Fault == TFault::KillBeforeName)
                    EXPECT_EQ(Bytes(target), old) << "the user's file changed";
                else
                    EXPECT_TRUE(writer.Complete(target)) << "the name holds no complete file";
                // The next run removes what the killed one left, and writes whole.
                QFile::remove(target);
                EXPECT_TRUE(writer.Write(target, told)) << told.toStdString();
                EXPECT_TRUE(writer.Complete(target));
            } else {
                bool written = false;
                if (step.Fault == TFault::Refused) {
                    const std::optional<bool> refused = WriteRefused(writer, target, step, told);
                    if (!refused) {
                        ADD_FAILURE() << "the refusal could not be set up or the writer ended early: " << told.toStdString();
                        continue;
                    }
                    written = *refused;
                } else {
                    if (step.Fault == TFault::FullDisk)
                        disk.Fill();
                    else if (step.Fault == TFault::FullMidway)
                        disk.Fill(16 * 1024); // a project's start fits, the rest does not
                    else {
                        ASSERT_TRUE(disk.SetReadOnly(true));
                    }
                    written = writer.Write(target, told);
                    disk.SetReadOnly(false);
                    disk.Empty();
                    for (const environment::TMessageRequest& r : Dialogs.Requests)
                        told += r.Msg;
                }
                if (written && step.Fault == TFault::FullMidway) {
                    // A file small enough for the room that was left is written whole.
                    EXPECT_TRUE(writer.Complete(target)) << "the name holds no complete file";
                } else {
                    EXPECT_FALSE(written);
                    EXPECT_EQ(Bytes(target), old) << "the user's file changed";
                    EXPECT_TRUE(told.contains(CauseWords(step))) << told.toStdString();
                }
            }
            EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QString::fromLatin1(writer.FileName)})
                << "something is left beside the file";
            ++runs;
        }
        reach << QString::fromUtf8(writer.Name);
    }
    QStringList stepNames;
    for (const TStep& step : Steps)
        stepNames << QString::fromLatin1(step.Name);
    std::cout << "[ sweep    ] file faults: " << reach.size() << " writers x " << std::size(Steps) << " steps (" << runs
              << " runs): " << reach.join(QStringLiteral(", ")).toStdString() << " x "
              << stepNames.join(QStringLiteral(", ")).toStdString() << std::endl;
}

// "Konvertieren" moves an old file with its journal to the program's name beside it, a name that
// must be free: so each step meets the old file, and afterwards the old file and its journal are as
// they were, with the cause told, or the converted file and its journal are whole at the new name.
// A kill is met by what it leaves: before the file's name changed, its journal already at the new
// name (the next run refuses and names that journal); after, the file converted whole.
TEST_F(FileFaultSweep, ConvertKeepsTheOldFileAndItsJournalOrMovesThemWholeAndSaysWhy)
{
    Source = MakeProjectFile(QStringLiteral("Quelle"), {{2}});
    testsupport::TSmallDisk disk(Temp.filePath(QStringLiteral("Stick")), 2048);
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    const QString old = disk.Folder() + QStringLiteral("/Alt.mdb");
    const QString target = disk.Folder() + QStringLiteral("/Alt.virelto");
    const QString oldJournal = old + QStringLiteral("-journal");
    const QString targetJournal = target + QStringLiteral("-journal");
    const QByteArray project = Bytes(Source);
    const QByteArray journal("das Journal der alten Datei");
    StartForm();
    const auto convert = [this, old] {
        FileDialogs.Answers = {old};
        ClickMenu(QStringLiteral("File1"), QStringLiteral("ConvertDB"));
    };
    QStringList stepNames;
    for (const TStep& step : Steps) {
        SCOPED_TRACE(step.Name);
        stepNames << QString::fromLatin1(step.Name);
        for (const QString& name : QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(disk.Folder() + QLatin1Char('/') + name);
        Write(old, project);
        Write(oldJournal, journal);
        Dialogs.Requests.clear();
        QString told;
        QString cause = CauseWords(step);
        switch (step.Fault) {
        case TFault::FullDisk:
        case TFault::FullMidway:
        case TFault::ReadOnly:
            if (step.Fault == TFault::ReadOnly)
                ASSERT_TRUE(disk.SetReadOnly(true));
            else
                disk.Fill(step.Fault == TFault::FullMidway ? 16 * 1024 : 0);
            convert();
            disk.SetReadOnly(false);
            disk.Empty();
            break;
        case TFault::Refused: {
            int report[2];
            ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const TNoPainting noPainting;
                ::close(report[0]);
                if (!testsupport::RefuseFromNowOn(step.Refused, step.Error, report[1]))
                    ::_exit(3);
                convert();
                QByteArray text;
                for (const environment::TMessageRequest& r : Dialogs.Requests)
                    text += r.Msg.toUtf8();
                SendReport(report[1], text);
                ::_exit(0);
            }
            ::close(report[1]);
            const QByteArray bytes = ReceiveReport(report[0]);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            told = QString::fromUtf8(bytes);
            break;
        }
        case TFault::KillBeforeName:
            // The journal went ahead, the file did not follow.
            ASSERT_TRUE(QFile::rename(oldJournal, targetJournal));
            convert();
            cause = QDir::toNativeSeparators(targetJournal);
            break;
        case TFault::KillAfterName:
            ASSERT_TRUE(QFile::rename(oldJournal, targetJournal));
            ASSERT_TRUE(QFile::rename(old, target));
            break;
        }
        for (const environment::TMessageRequest& r : Dialogs.Requests)
            told += r.Msg;
        if (QFileInfo::exists(target)) {
            EXPECT_EQ(Bytes(target), project) << "the converted file is not whole";
            EXPECT_EQ(Bytes(targetJournal), journal) << "the journal did not follow its file";
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      (QStringList{QStringLiteral("Alt.virelto"), QStringLiteral("Alt.virelto-journal")}))
                << "something is left beside the file";
            EXPECT_TRUE(IsProject(target));
        } else {
            EXPECT_EQ(Bytes(old), project) << "the user's file changed";
            EXPECT_EQ(Bytes(step.Fault == TFault::KillBeforeName ? targetJournal : oldJournal), journal) << "the journal changed";
            EXPECT_TRUE(told.contains(cause)) << told.toStdString();
            EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2)
                << "something is left beside the file";
        }
    }
    std::cout << "[ sweep    ] file faults: Konvertieren x " << std::size(Steps) << " steps: " << stepNames.join(QStringLiteral(", ")).toStdString()
              << std::endl;
}

} // namespace
