// The word-processor export through an RTF template with #field# placeholders.

#include "PrintTestSupport.h"

#include "FileSizeLimit.h"
#include "SmallDisk.h"
#include "WordExport.h"

#include <QApplication>
#include <QTextEdit>
#include <QToolButton>

using namespace print;
using printtest::TPrintTest;

namespace {

// The fixture replaces the program that would open a finished document with a recorder, so no test
// starts a real word processor. Opened collects the paths handed over, in order, and the recorder
// answers true, which the export sees as a document opened.
class WordExportTest : public TPrintTest {
protected:
    void SetUp() override
    {
        // The base class is set up first and torn down last, so the opener is exchanged only while
        // the base's own set-up stands.
        TPrintTest::SetUp();
        FPreviousOpener = SetDocumentOpener([this](const QString& file) {
            Opened << file;
            return true;
        });
    }
    void TearDown() override
    {
        // The recorder holds this fixture's address. The former opener has to return before the
        // fixture is destroyed, or a later call would write into a dead object.
        SetDocumentOpener(FPreviousOpener);
        TPrintTest::TearDown();
    }

    // Ends with a slash, as Folder() does, so callers append the relative name directly.
    QString Word() const { return Folder() + QStringLiteral("Word/"); }

    /// Two pages: page 1 names "Meier" twice over, page 2 another name and a street.
    void RecordTwoPages(const std::function<void(TFormStdDruck&)>& body)
    {
        RecordPreviewJob({[] {
                              PrntCopyTextOut(100, -100, QStringLiteral("#NAME#Meier"));
                              // The value carries an umlaut and braces, which would damage an RTF
                              // file if they went in unescaped.
                              PrntCopyTextOut(100, -200, QStringLiteral("#ORT#Köln {Süd}"));
                              // A field with an empty value: its placeholder disappears, while one
                              // that no page names stays in the text.
                              PrntCopyTextOut(100, -300, QStringLiteral("#LEER#"));
                              // A name that begins with a blank is special: its placeholder
                              // becomes a single blank, not "weg", so "/# X#/" in a template ends
                              // as "/ /".
                              PrntCopyTextOut(100, -400, QStringLiteral("# X#weg"));
                          },
                          [] {
                              // NAME comes again with another value, which must lose against page
                              // 1. STRASSE stands on this page alone and is found only if the
                              // search goes past the first page.
                              PrntCopyTextOut(100, -100, QStringLiteral("#NAME#Schulz"));
                              PrntCopyTextOut(100, -200, QStringLiteral("#STRASSE#Hauptstr. 1"));
                          }},
                         false, body);
    }

    QStringList Opened;

private:
    TDocumentOpener FPreviousOpener;
};

} // namespace

TEST(WordExportText, PlaceholdersAndRtfEscapes)
{
    // The name has to match all that stands between the two signs: A fills "#A#" but leaves
    // "#AB#".
    QString text = QStringLiteral("#A# und #A#, nicht #AB#");
    ReplacePlaceholder(text, QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_EQ(text, QStringLiteral("x und x, nicht #AB#"));
    struct TCase {
        QString Value;
        QString Rtf;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a\\b{c}"), QStringLiteral("a\\\\b\\{c\\}")},
        {QStringLiteral("Köln"), QStringLiteral("K\\u246?ln")},
        {QStringLiteral("Zeile1\r\nZeile2"), QStringLiteral("Zeile1\\par Zeile2")},
        {QStringLiteral("€"), QStringLiteral("\\u8364?")},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(RtfEscape(test.Value), test.Rtf) << test.Value.toStdString();
}

TEST(WordExportText, ADescriptionNeverLeadsOutOfTheFolders)
{
    // Each slash and the leading dot become "_", and the other dots stay: without a separator they
    // cannot climb to a parent folder.
    EXPECT_EQ(WordFileNamePart(QStringLiteral("../../etc/x")), QStringLiteral("_._.._etc_x"));
    EXPECT_EQ(WordFileNamePart(QStringLiteral("Heizlastberechnung")), QStringLiteral("Heizlastberechnung"));
    EXPECT_EQ(WordFileNamePart(QStringLiteral("a\\b")), QStringLiteral("a_b"));
}

TEST(WordExportText, RtfAsPlainText)
{
    EXPECT_EQ(RtfToPlainText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Titel}\\par gef\\'fcllt \\u8364? \\{x\\}}"),
              QStringLiteral("Titel\ngefüllt € {x}"));
}

TEST_F(WordExportTest, TheFirstPagesValueFillsEveryPlaceholder)
{
    const QString copy = Folder() + QStringLiteral("vorlage.rtf");
    WriteFile(copy, "{\\rtf1 #NAME# / #NAME# / #ORT# / #STRASSE# / #LEER#. /# X#/ #UNBEKANNT#}");
    RecordTwoPages([&](TFormStdDruck& preview) {
        preview.PageCount = 2;
        // Filling has to look at each page for values, so the preview starts on page 2 here to
        // prove that the user's page is the current one again afterwards.
        preview.CurrentPage = 2;
        // The file is filled in place: the path passed here is the one read back below. A failing
        // ASSERT leaves just this lambda, and the test goes on after RecordTwoPages.
        ASSERT_TRUE(FillPlaceholdersFromPages(copy));
        EXPECT_EQ(preview.CurrentPage, 2);
    });
    EXPECT_EQ(ReadFile(copy), QByteArray("{\\rtf1 Meier / Meier / K\\u246?ln \\{S\\u252?d\\} / Hauptstr. 1 / . / / #UNBEKANNT#}"));
}

TEST_F(WordExportTest, PlaceholdersAreFilledInOnePass)
{
    // A value that brings placeholders along is not searched again, and "##" names no field: lines
    // that doubled the text once per line leave it as it was.
    const QString copy = Folder() + QStringLiteral("vorlage.rtf");
    WriteFile(copy, "{\\rtf1 ## #A# #B#}");
    RecordPreviewJob({[] {
                          // The value of A is the text "#B#". It stays as it is in the result,
                          // although B has a value and the template's own "#B#" becomes "zwei".
                          PrntCopyTextOut(100, -100, QStringLiteral("#A##B#"));
                          PrntCopyTextOut(100, -200, QStringLiteral("#B#zwei"));
                          // If each of these 24 lines doubled the text, it would grow by 2^24,
                          // more than 16 million times.
                          for (int i = 0; i < 24; ++i)
                              PrntCopyTextOut(100, -300 - 10 * i, QStringLiteral("######"));
                      }},
                     false, [&](TFormStdDruck& preview) {
                         preview.PageCount = 1;
                         ASSERT_TRUE(FillPlaceholdersFromPages(copy));
                     });
    EXPECT_EQ(ReadFile(copy), QByteArray("{\\rtf1 ## #B# zwei}"));

    QHash<QString, QString> values{{QStringLiteral("X"), QStringLiteral("#X##X#")}};
    // Y has no value and the last "#" has no partner, so both remain as written.
    EXPECT_EQ(ReplacePlaceholders(QStringLiteral("#X#-#X#-#Y#-#"), values), QStringLiteral("#X##X#-#X##X#-#Y#-#"));
}

TEST_F(WordExportTest, AFilledTemplateCutShortByAFullDiskIsAFailure)
{
    const QString copy = Folder() + QStringLiteral("vorlage.rtf");
    // About 100000 bytes, far over the limit of 12288 set below, so the filled text cannot be
    // written whole.
    const QByteArray big = "{\\rtf1 #NAME# " + QByteArray(100000, 'x') + "}";
    WriteFile(copy, big);
    // Starts as true, so the test also fails if the lambda never runs.
    bool filled = true;
    RecordTwoPages([&](TFormStdDruck& preview) {
        preview.PageCount = 2;
        // The limit begins after the template has been written in full and lives in the lambda's
        // scope, so just the filling meets it.
        testsupport::TFileSizeLimit disk(12288);
        filled = FillPlaceholdersFromPages(copy);
    });
    EXPECT_FALSE(filled);
    // A failed filling must leave the former file whole, not a cut one in its place.
    EXPECT_EQ(ReadFile(copy), big);
}

TEST_F(WordExportTest, TheExportWritesTheFilledDocumentAndOpensIt)
{
    // WithTheSwitchOffTheGroupStaysHidden leaves this call out and expects the export buttons to
    // be hidden.
    PrintEngineInit(Folder(), Folder() + QStringLiteral("Ini/"), Folder() + QStringLiteral("Temp/"),
                    Folder() + QStringLiteral("Resource/"), Folder() + QStringLiteral("PDF/"), QStringLiteral("Virelto"),
                    QString(), QString(), QStringLiteral("GER"), true);
    EXPECT_TRUE(QFileInfo(Word() + QStringLiteral("WordAusgabe")).isDir());
    WriteFile(Word() + QStringLiteral("AusdruckDef/Virelto.rtf"), "{\\rtf1 Kunde: #NAME#}");
    bool groupShown = false;
    QString written;
    RecordTwoPages([&](TFormStdDruck& preview) {
        preview.show();
        // The window's pending events are handled before the button's visibility is read.
        QApplication::processEvents();
        groupShown = preview.findChild<QToolButton*>(QStringLiteral("SBtnWordExport"))->isVisible();
        preview.findChild<QToolButton*>(QStringLiteral("SBtnWordExport"))->click();
    });
    EXPECT_TRUE(groupShown);
    const QString output = Word() + QStringLiteral("WordAusgabe/Virelto_Word.rtf");
    EXPECT_EQ(ReadFile(output), QByteArray("{\\rtf1 Kunde: Meier}"));
    EXPECT_EQ(Opened, QStringList{output});
    EXPECT_FALSE(QFile::exists(Word() + QStringLiteral("WordTemp/Virelto.rtf"))) << "working copy removed";
    // The export fills a working copy. The template itself must keep its placeholders, or the next
    // export would find nothing to fill.
    EXPECT_EQ(ReadFile(Word() + QStringLiteral("AusdruckDef/Virelto.rtf")), QByteArray("{\\rtf1 Kunde: #NAME#}"));
}

TEST_F(WordExportTest, TheUsersOwnTemplateAndTheOldDocumentOnRequest)
{
    WriteFile(Word() + QStringLiteral("AusdruckDef/Virelto.rtf"), "{\\rtf1 Standard #NAME#}");
    // A template of the same name in both folders: the one in AusDruckUser is used once the user
    // has agreed.
    WriteFile(Word() + QStringLiteral("AusDruckUser/Virelto.rtf"), "{\\rtf1 Eigen #NAME#}");
    WriteFile(Word() + QStringLiteral("WordAusgabe/Virelto_Word.rtf"), "alt");
    int questions = 0;
    OnOtherModal = [&](QDialog&) {
        ++questions;
        return int(QDialog::Accepted); // Yes to both questions
    };
    // The export runs inside the body because its values come from the pages recorded for this
    // preview.
    RecordTwoPages([](TFormStdDruck&) { ExportToWord(nullptr, QStringLiteral("Virelto")); });
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(ReadFile(Word() + QStringLiteral("WordAusgabe/Virelto_Word.rtf")), QByteArray("{\\rtf1 Eigen Meier}"));
    EXPECT_EQ(ReadFile(Word() + QStringLiteral("WordAusgabe/Virelto_WordOld.rtf")), QByteArray("alt"));
}

TEST_F(WordExportTest, AMissingTemplateEndsTheExportWithAMessage)
{
    // The "-" tells an empty answer from the export apart from a variable that was never assigned.
    QString written = QStringLiteral("-");
    RecordTwoPages([&](TFormStdDruck&) { written = ExportToWord(nullptr, QStringLiteral("Fehlt")); });
    EXPECT_TRUE(written.isEmpty());
    // An ASSERT, because last() must not be called on an empty list.
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(Dialogs.Requests.last().Msg, QStringLiteral("Es ist ein Fehler beim Öffnen der Dokumentvorlage \"Fehlt\" "
                                                          "aufgetreten. Bitte überprüfen Sie Pfad und Dateinamen!"));
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(WordExportTest, WithTheSwitchOffTheGroupStaysHidden)
{
    // The template is in place, so a missing file cannot be what hides the buttons.
    WriteFile(Word() + QStringLiteral("AusdruckDef/Virelto.rtf"), "{\\rtf1 #NAME#}");
    bool shown = true;
    RecordTwoPages([&](TFormStdDruck& preview) {
        preview.show();
        QApplication::processEvents();
        // Either button being visible is enough to fail the test.
        shown = preview.findChild<QToolButton*>(QStringLiteral("SBtnWordExport"))->isVisible()
                || preview.findChild<QToolButton*>(QStringLiteral("SBtnWordInfo"))->isVisible();
    });
    EXPECT_FALSE(shown);
}

TEST_F(WordExportTest, TheInformationWindowShowsTheDocument)
{
    QString shown;
    // The handler runs while the window is open, so the text is copied out here for the checks
    // that follow.
    OnModal = [&](QDialog& dialog) {
        if (auto* edit = dialog.findChild<QTextEdit*>(QStringLiteral("RichEdit1")))
            shown = edit->toPlainText();
        // With VR_PRINT_SHOTS set to a folder, a picture of the window is saved there as well.
        if (!qEnvironmentVariable("VR_PRINT_SHOTS").isEmpty())
            dialog.grab().save(qEnvironmentVariable("VR_PRINT_SHOTS") + QStringLiteral("/wordinfo.png"));
        return int(QDialog::Accepted);
    };
    // Both extractions come before the window, which shows what they have put in place.
    ExtractTextDatabase();
    ExtractWordInfoDocument();
    ShowWordInfo(nullptr);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Schnittstelle zur Textverarbeitung\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("gefüllt")));
    EXPECT_EQ(Dialogs.Requests.size(), 0);
}

// The user wants the former document kept as "...Old", but that copy cannot be written: the former
// document is not replaced either, and the user is told which file failed.
TEST_F(WordExportTest, AnOldCopyThatCannotBeWrittenKeepsTheFormerDocument)
{
    WriteFile(Word() + QStringLiteral("AusdruckDef/Virelto.rtf"), "{\\rtf1 Standard #NAME#}");
    const QString output = Word() + QStringLiteral("WordAusgabe/Virelto_Word.rtf");
    WriteFile(output, "alt");
    const QString old = Word() + QStringLiteral("WordAusgabe/Virelto_WordOld.rtf");
    // The subfolder keeps the folder from being empty, so a plain removal of an empty folder does
    // not free the name either.
    ASSERT_TRUE(QDir().mkpath(old + QStringLiteral("/belegt"))); // a folder holds the name
    OnOtherModal = [](QDialog&) { return int(QDialog::Accepted); };
    QString written = QStringLiteral("-");
    RecordTwoPages([&](TFormStdDruck&) { written = ExportToWord(nullptr, QStringLiteral("Virelto")); });
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(ReadFile(output), QByteArray("alt"));
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_TRUE(Dialogs.Requests.last().Msg.contains(old)) << Dialogs.Requests.last().Msg.toStdString();
    EXPECT_TRUE(Opened.isEmpty());
}

// The working copy of the template cannot be made or filled (the folder of working copies is full):
// the export ends with a message that says why, and the former document stays.
TEST_F(WordExportTest, AWorkingCopyThatCannotBeWrittenSaysWhy)
{
    const QByteArray templateText = "{\\rtf1 #NAME# " + QByteArray(20000, 'x') + "}";
    WriteFile(Word() + QStringLiteral("AusdruckDef/Virelto.rtf"), templateText);
    const QString output = Word() + QStringLiteral("WordAusgabe/Virelto_Word.rtf");
    WriteFile(output, "alt");
    testsupport::TSmallDisk disk(Word() + QStringLiteral("WordTemp"), 64);
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    // The template has 20015 bytes. With no room the copy already fails; with 24 * 1024 = 24576
    // bytes left it fits, but its filled text of 20014 bytes does not fit beside it.
    for (const bool copyFits : {false, true}) {
        SCOPED_TRACE(copyFits ? "the copy fits, its filled text does not" : "not even the copy fits");
        disk.Empty();
        disk.Fill(copyFits ? 24 * 1024 : 0);
        // Cleared for each round, so the second cannot pass on the first one's message.
        Dialogs.Requests.clear();
        QString written = QStringLiteral("-");
        RecordTwoPages([&](TFormStdDruck&) { written = ExportToWord(nullptr, QStringLiteral("Virelto")); });
        EXPECT_TRUE(written.isEmpty());
        EXPECT_EQ(ReadFile(output), QByteArray("alt"));
        ASSERT_FALSE(Dialogs.Requests.isEmpty());
        EXPECT_TRUE(Dialogs.Requests.last().Msg.contains(QStringLiteral("kein Platz mehr frei"))) << Dialogs.Requests.last().Msg.toStdString();
        // Apart from the file that fills the disk nothing may remain: neither the working copy nor
        // a half-written text.
        EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".fill")});
    }
}
