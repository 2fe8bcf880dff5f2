// Mail with attachments through the desktop's mail program, and the preview's support mail.

#include "PrintTestSupport.h"

#include "MailSender.h"
#include "PdfOutput.h"

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>

#include "SmallDisk.h"

#include <zip.h>

using namespace print;
using printtest::TPrintTest;

namespace {

// Replaces the launcher of the mail program with a recorder, so sending runs through to the
// finished argument list while no mail program starts. A test sets the exit code to answer with,
// calls the sending function, and then reads the recorded launches and the message dialogs shown
// to the user. The support mail tests go a longer way: they write a project file, name it to
// PrintEngineInit, let OnOtherModal fill in or refuse the support form, and call EMailCommand from
// inside a recorded preview job. PrintEngineInit has to come before that job, since the
// attachments are expected under the temporary folder it is given.
struct TLaunch {
    QString Program;
    QStringList Arguments;
};

class MailTest : public TPrintTest {
protected:
    // The recorder captures this, so it reads ExitCode at the moment of a launch; a test may
    // change the code between two sends without installing a new launcher.
    void SetUp() override
    {
        TPrintTest::SetUp();
        ExtractTextDatabase();
        FPrevious = SetMailLauncher([this](const QString& program, const QStringList& arguments) {
            Launches.push_back({program, arguments});
            return ExitCode;
        });
    }
    // The former launcher goes back in before the fixture dies; the recorder holds a pointer to
    // the fixture and would otherwise dangle in the next test.
    void TearDown() override
    {
        SetMailLauncher(FPrevious);
        PdfUnload();
        TPrintTest::TearDown();
    }

    // Writes the file below Folder() and returns its full path. An existing file is truncated. The
    // local QFile closes on return, so the content is on disk before the caller uses the path. The
    // open is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    QString MakeFile(const QString& name, const QByteArray& content = "x")
    {
        const QString file = Folder() + name;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return file;
    }

    /// The names of a ZIP archive's entries.
    static QStringList ZipEntries(const QString& archive)
    {
        QStringList names;
        int error = 0;
        zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
        // An archive that cannot be opened gives an empty list, the same as one without entries; a
        // test that expects names fails in both cases.
        if (!zip)
            return names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
            names << QString::fromUtf8(zip_get_name(zip, i, 0));
        zip_close(zip);
        return names;
    }

    // In launch order. Every test gets a fresh fixture, so the list starts empty and a size of 1
    // means exactly one launch.
    std::vector<TLaunch> Launches;
    // 0 stands for a successful hand-over; the failure test sets other values.
    int ExitCode = 0;

private:
    TMailLauncher FPrevious;
};

} // namespace

TEST(MapiErrors, TextsByCode)
{
    // 26 is the last code tried that has its own text, 27 the first above it without one. 7 is a
    // gap inside the range, and 0 and -3 lie below it; these fall back to the unknown text, which
    // carries the number with its sign.
    struct TCase {
        int Code;
        const char* Text;
    } cases[] = {{1, "User cancelled request"}, {6, "Access denied"},          {7, "Unknown Error Code: 7"},
                 {8, "Too many sessions"},      {18, "Text too large."},       {26, "Not supported"},
                 {0, "Unknown Error Code: 0"},  {27, "Unknown Error Code: 27"}, {-3, "Unknown Error Code: -3"}};
    for (const TCase& test : cases)
        EXPECT_EQ(MapiErrorText(test.Code), QLatin1String(test.Text)) << test.Code;
    EXPECT_TRUE(DefaultMailProfile().isEmpty());
}

TEST_F(MailTest, OnlyExistingFilesOfTheAttachmentListAreAttached)
{
    const QString pdf = MakeFile(QStringLiteral("ausdruck.pdf"));
    const QString zip = MakeFile(QStringLiteral("sicherung.zip"));
    // The display name is no file and is left out; a missing file too; a trailing "|" adds nothing.
    const QString spec = pdf + QStringLiteral(";Projektausdruck.pdf|") + Folder() + QStringLiteral("fehlt.txt|") + zip
                         + QStringLiteral("|  ");
    // The expected list also fixes the order: the files come out as they stand in the
    // specification, with the skipped entries leaving no empty places.
    EXPECT_EQ(AttachmentFiles(spec), (QStringList{pdf, zip}));
    EXPECT_TRUE(AttachmentFiles(QString()).isEmpty());
}

TEST_F(MailTest, TheMailProgramGetsAnArgumentListWithTheAttachments)
{
    // Removing the semicolon leaves "a b.pdf", a name with a space, which must still arrive as one
    // argument.
    const QString pdf = MakeFile(QStringLiteral("a b;.pdf").remove(QLatin1Char(';')));
    // The subject holds shell syntax and the body a line break. Both are expected unchanged as
    // single arguments, which holds as long as the launcher is given a list and no command line is
    // put together.
    ASSERT_TRUE(SendMailWithAttachments(QStringLiteral("support@example.org"), QStringLiteral("Betreff $(rm -rf /)"),
                                        QStringLiteral("Zeile 1\nZeile 2"), QString(), QString(), false,
                                        pdf + QStringLiteral(";Projektausdruck.pdf")));
    ASSERT_EQ(Launches.size(), 1u);
    EXPECT_EQ(Launches[0].Program, QStringLiteral("xdg-email"));
    EXPECT_EQ(Launches[0].Arguments,
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Betreff $(rm -rf /)"),
                           QStringLiteral("--body"), QStringLiteral("Zeile 1\nZeile 2"), QStringLiteral("--attach"), pdf,
                           QStringLiteral("support@example.org")}));
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(Dialogs.Requests.last().Msg, QStringLiteral("Die E-Mail wurde an Ihr E-Mail-Programm übergeben."));
    EXPECT_TRUE(QFile::exists(pdf)) << "kept without the delete flag";
}

TEST_F(MailTest, AnEmptyAddressLeavesTheRecipientToTheUser)
{
    const QString file = MakeFile(QStringLiteral("weg.txt"));
    // With no recipient the address argument is left out altogether rather than passed empty, so
    // the attachment's path ends the list. The true is the delete flag.
    ASSERT_TRUE(SendMailWithAttachments(QString(), QStringLiteral("S"), QStringLiteral("T"), QString(), QString(), true, file));
    ASSERT_EQ(Launches.size(), 1u);
    EXPECT_EQ(Launches[0].Arguments.last(), file) << "no address after the attachment";
    EXPECT_FALSE(QFile::exists(file)) << "deleted after sending";
}

TEST_F(MailTest, AddressesThatAreNoPlainAddressAreRefused)
{
    // One address per reason: a leading dash that would read as an option, a query part that would
    // add a header or attachment to a mailto address, a space, and a missing at sign.
    for (const QString& address : {QStringLiteral("-x@example.org"), QStringLiteral("a@b.de?attach=/etc/passwd"),
                                   QStringLiteral("a b@c.de"), QStringLiteral("keineadresse")}) {
        EXPECT_FALSE(SendMapiMail(QString(), address, QStringLiteral("S"), {}, QStringLiteral("T"))) << address.toStdString();
        ASSERT_FALSE(Dialogs.Requests.isEmpty());
        EXPECT_EQ(Dialogs.Requests.last().Msg, QStringLiteral("Invalid recipients"));
    }
    EXPECT_TRUE(Launches.empty());
}

TEST_F(MailTest, FailuresOfTheMailProgramAreShownAndReported)
{
    // The messages follow from the exit code alone: 2 reports a missing attachment although this
    // mail has none.
    struct TCase {
        int Exit;
        const char* Message;
    } cases[] = {{-1, "Error while trying to send email"}, {2, "Attachment not found"}, {3, "Logon failure"},
                 {4, "General MAPI failure"}};
    for (const TCase& test : cases) {
        ExitCode = test.Exit;
        Dialogs.Requests.clear();
        EXPECT_FALSE(SendMailWithAttachments(QString(), QStringLiteral("S"), QStringLiteral("T"), QString(), QString(), false,
                                             QString()));
        // Two dialogs per failure, in this order: the cause from the sending layer, then the
        // German summary of SendMailWithAttachments. The list is cleared for each case so that the
        // positions 0 and 1 hold.
        ASSERT_EQ(Dialogs.Requests.size(), 2) << test.Exit;
        EXPECT_EQ(Dialogs.Requests.at(0).Msg, QLatin1String(test.Message));
        EXPECT_EQ(Dialogs.Requests.at(0).Caption, QStringLiteral("Error"));
        EXPECT_EQ(Dialogs.Requests.at(1).Msg, QStringLiteral("Die E-Mail konnte nicht übergeben werden."));
    }
}

TEST_F(MailTest, OneFileIsPackedUnderItsBareName)
{
    const QString file = MakeFile(QStringLiteral("Projekt.virelto"), QByteArray(5000, 'a'));
    const QString archive = Folder() + QStringLiteral("Projekt.zip");
    ASSERT_TRUE(ZipSingleFile(file, archive));
    EXPECT_EQ(ZipEntries(archive), QStringList{QStringLiteral("Projekt.virelto")});
    // A missing source must fail without leaving an empty archive behind.
    EXPECT_FALSE(ZipSingleFile(Folder() + QStringLiteral("fehlt.virelto"), Folder() + QStringLiteral("fehlt.zip")));
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("fehlt.zip")));
}

TEST_F(MailTest, TheSupportMailCarriesThePrintoutAndTheProjectBackup)
{
    const QString project = MakeFile(QStringLiteral("Haus.virelto"), "projekt");
    // A file of the user's with the very name the backup's archive will have. Its 11 bytes are
    // compared after the send, to show that the archive is built in the temporary folder and not
    // beside the project.
    MakeFile(QStringLiteral("Haus.zip"), "des Nutzers");
    PrintEngineInit(Folder(), Folder() + QStringLiteral("Ini/"), Folder() + QStringLiteral("Temp/"),
                    Folder() + QStringLiteral("Resource/"), Folder() + QStringLiteral("PDF/"), QStringLiteral("Virelto"),
                    project, QStringLiteral("support@example.org"), QStringLiteral("GER"), false);
    OnOtherModal = [](QDialog& dialog) {
            auto* form = qobject_cast<TFormErrorReport*>(&dialog);
            if (!form)
                return int(QDialog::Accepted);
            form->MemoError->setPlainText(QStringLiteral("Die Heizlast stimmt nicht."));
            form->ChBoxErrorPrint->setChecked(true);
            form->ChBoxErrorFile->setChecked(true);
            // Saves a picture of the filled form when the variable names a folder; the test's
            // result does not depend on it.
            if (!qEnvironmentVariable("VR_PRINT_SHOTS").isEmpty())
                form->grab().save(qEnvironmentVariable("VR_PRINT_SHOTS") + QStringLiteral("/supportform.png"));
            return int(QDialog::Accepted);
        };
    bool sent = false;
    RecordPreviewJob({[] { PrntCopyTextOut(100, -100, QStringLiteral("Ausdruck")); }}, false,
                     [&](TFormStdDruck& preview) { sent = EMailCommand(preview); });
    EXPECT_TRUE(sent);
    ASSERT_EQ(Launches.size(), 1u);
    const QStringList& a = Launches[0].Arguments;
    EXPECT_TRUE(a.at(2).startsWith(QStringLiteral("Supportanfrage vom "))) << a.at(2).toStdString();
    EXPECT_EQ(a.at(4), QStringLiteral("Die Heizlast stimmt nicht."));
    // Ten arguments: --utf8, two for the subject, two for the body, two for each of the two
    // attachments, and the address. The archive's path is thus at 6, the printout's at 8 and the
    // address at 9.
    ASSERT_EQ(a.size(), 10);
    const QString archive = Folder() + QStringLiteral("Temp/ISend/Haus.zip");
    EXPECT_EQ(a.at(6), archive);
    EXPECT_EQ(QFileInfo(Folder() + QStringLiteral("Haus.zip")).size(), 11) << "the user's file beside the project stays";
    EXPECT_EQ(ZipEntries(archive), QStringList{QStringLiteral("Haus.virelto")});
    EXPECT_TRUE(a.at(8).startsWith(Folder() + QStringLiteral("Temp/ISend/Virelto vom "))) << a.at(8).toStdString();
    EXPECT_TRUE(a.at(8).endsWith(QStringLiteral(".pdf")));
    // "Temp/ISend/" has 11 characters, so what remains is the bare file name. A date written with
    // slashes would show up here as a folder.
    EXPECT_FALSE(a.at(8).mid(int(Folder().size()) + 11).contains(QLatin1Char('/'))) << "no folder from the date";
    EXPECT_TRUE(QFile::exists(a.at(8)));
    EXPECT_EQ(a.at(9), QStringLiteral("support@example.org"));
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("Temp/ISend/Haus.virelto"))) << "the temporary copy is removed";
}

// The project's archive cannot be written (a full disk under the program's temporary folder): the
// user is told which archive is missing, and why; nothing is left of it.
TEST_F(MailTest, AnArchiveThatCannotBeWrittenIsToldWithItsCause)
{
    QByteArray bytes(20000, Qt::Uninitialized); // packs to about its own size
    // A fixed seed gives the same bytes on every run. Each byte is the top eight bits of a linear
    // congruential generator, whose low bits repeat too soon: the first state is 1103527590, which
    // shifted by 24 gives 65.
    quint32 seed = 1;
    for (char& c : bytes)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    const QString project = MakeFile(QStringLiteral("Haus.virelto"), bytes);
    // The small disk covers just the folder the mail's files are built in; the project itself lies
    // outside it and can be read in full.
    testsupport::TSmallDisk disk(Folder() + QStringLiteral("Temp/ISend"), 64);
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    PrintEngineInit(Folder(), Folder() + QStringLiteral("Ini/"), Folder() + QStringLiteral("Temp/"),
                    Folder() + QStringLiteral("Resource/"), Folder() + QStringLiteral("PDF/"), QStringLiteral("Virelto"),
                    project, QStringLiteral("support@example.org"), QStringLiteral("GER"), false);
    OnOtherModal = [](QDialog& dialog) {
        if (auto* form = qobject_cast<TFormErrorReport*>(&dialog))
            form->ChBoxErrorFile->setChecked(true);
        return int(QDialog::Accepted);
    };
    for (const bool copyFits : {false, true}) {
        SCOPED_TRACE(copyFits ? "the copy fits, its archive does not" : "not even the copy fits");
        disk.Empty();
        // The argument is the room left over. With 24576 bytes the copy of 20000 fits and at most
        // 4576 remain, too few for an archive of nearly the same size; with 0 the copy already
        // fails.
        disk.Fill(copyFits ? 24 * 1024 : 0);
        Dialogs.Requests.clear();
        RecordPreviewJob({[] {}}, false, [](TFormStdDruck& preview) { EMailCommand(preview); });
        // The messages are joined because it does not matter which dialog names the archive and
        // which the cause.
        QString told;
        for (const environment::TMessageRequest& r : Dialogs.Requests)
            told += r.Msg;
        EXPECT_TRUE(told.contains(disk.Folder() + QStringLiteral("/Haus.zip"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("kein Platz mehr frei"))) << told.toStdString();
        // The patterns also match names with something added before or after, and hidden files, so
        // a half-written temporary file of the archive or the copy counts as left over.
        EXPECT_EQ(QDir(disk.Folder()).entryList({QStringLiteral("*zip*"), QStringLiteral("*.virelto*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

TEST_F(MailTest, ACancelledSupportFormSendsNothing)
{
    OnOtherModal = [](QDialog&) { return int(QDialog::Rejected); };
    RecordPreviewJob({[] {}}, false, [](TFormStdDruck& preview) { EXPECT_FALSE(EMailCommand(preview)); });
    EXPECT_TRUE(Launches.empty());
}

TEST_F(MailTest, PathsWithSemicolonsOrBarsKeepTheirAttachments)
{
    // In an attachment list the semicolon starts the display name and the bar ends an entry. Here
    // both occur in real paths: in the project's folder, its name and the temporary folder.
    const QString projectFolder = Folder() + QStringLiteral("Kunde;Meier|Nord/");
    QDir().mkpath(projectFolder);
    const QString project = projectFolder + QStringLiteral("Haus;alt.virelto");
    {
        // The block closes the file, so its content is written out before the support mail packs
        // it.
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("projekt");
    }
    PrintEngineInit(Folder(), Folder() + QStringLiteral("Ini/"), Folder() + QStringLiteral("Te;mp|x/"),
                    Folder() + QStringLiteral("Resource/"), Folder() + QStringLiteral("PDF/"), QStringLiteral("Virelto"),
                    project, QStringLiteral("support@example.org"), QStringLiteral("GER"), false);
    OnOtherModal = [](QDialog& dialog) {
        if (auto* form = qobject_cast<TFormErrorReport*>(&dialog)) {
            form->ChBoxErrorPrint->setChecked(true);
            form->ChBoxErrorFile->setChecked(true);
        }
        return int(QDialog::Accepted);
    };
    bool sent = false;
    RecordPreviewJob({[] { PrntCopyTextOut(100, -100, QStringLiteral("Ausdruck")); }}, false,
                     [&](TFormStdDruck& preview) { sent = EMailCommand(preview); });
    EXPECT_TRUE(sent);
    ASSERT_EQ(Launches.size(), 1u);
    const QStringList& a = Launches[0].Arguments;
    // A path split at a semicolon or bar would change this count or drop an attachment as not
    // existing.
    ASSERT_EQ(a.size(), 10) << a.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(a.at(5), QStringLiteral("--attach"));
    EXPECT_EQ(a.at(6), Folder() + QStringLiteral("Te;mp|x/ISend/Haus;alt.zip"));
    EXPECT_EQ(a.at(7), QStringLiteral("--attach"));
    EXPECT_TRUE(a.at(8).startsWith(Folder() + QStringLiteral("Te;mp|x/ISend/"))) << a.at(8).toStdString();
    EXPECT_TRUE(QFile::exists(a.at(8)));
}
