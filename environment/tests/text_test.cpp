/*
 * Checks the lookup of numbered texts, the list of languages and the message box routines. For the
 * lookup tests the fixture builds a small text database in a temporary folder and sets the
 * language to German; a test then opens TText or TLangLogic on that file and compares the results.
 * The current language and the text service are global state, so TearDown clears both. A
 * TRecordingMessageDialogs created before the calls under test collects the requested boxes, and
 * their number and text are checked as part of the result.
 */
#include "frmMeldungI18N.h"
#include "KeptStatements.h"
#include "RestoreOnExit.h"
#include "tempdb.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace environment;

namespace {

// Compared as a whole, so every character counts. The name I18N.MDB in it is fixed: the tests
// expect the same text for files called garbage.mdb or nolaender.mdb.
const QString FileError =
    QStringLiteral("Dateifehler: Textdatenbanktabelle I18N.MDBkonnte nicht geöffnet werden");

// GoogleTest makes a new fixture object for each test, so each one gets its own folder and
// database and may change the rows freely.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Path = Dir.filePath(QStringLiteral("I18N.MDB"));
        // The gaps in the rows are the test cases. Text 2 has empty strings and text 3 has NULL
        // where a translation is missing, text 5 lacks only French, number 4 has no row, and 20 is
        // the highest number. Among the countries, AT and DE share one language, GB is active with
        // 1 instead of -1, FR is inactive, and XX names a language that SprachenLogik does not
        // hold.
        testdb::CreateDatabase(Path, {
            QStringLiteral("CREATE TABLE Texte (nr INTEGER PRIMARY KEY, GER TEXT, ENG TEXT, FRA TEXT)"),
            QStringLiteral("INSERT INTO Texte VALUES (1, 'Eins', 'One', 'Un')"),
            QStringLiteral("INSERT INTO Texte VALUES (2, 'Zwei', '', '')"),
            QStringLiteral("INSERT INTO Texte VALUES (3, 'Drei', NULL, NULL)"),
            QStringLiteral("INSERT INTO Texte VALUES (5, 'Fünf', 'Five', '')"),
            QStringLiteral("INSERT INTO Texte VALUES (10, 'Fehler:', NULL, NULL)"),
            QStringLiteral("INSERT INTO Texte VALUES (11, 'Text nicht lesbar aus', NULL, NULL)"),
            QStringLiteral("INSERT INTO Texte VALUES (16, '(Lesefehler)', NULL, NULL)"),
            QStringLiteral("INSERT INTO Texte VALUES (20, 'Raum %s in %S von %s', NULL, NULL)"),
            QStringLiteral("CREATE TABLE SprachenLogik (Wert INTEGER PRIMARY KEY, Sprache TEXT, "
                           "\"ISO 639-1\" TEXT, GER TEXT, ENG TEXT)"),
            QStringLiteral("INSERT INTO SprachenLogik VALUES (0, 'GER', 'de', 'Deutsch', 'German')"),
            QStringLiteral("INSERT INTO SprachenLogik VALUES (1, 'ENG', 'en', 'Englisch', 'English')"),
            QStringLiteral("INSERT INTO SprachenLogik VALUES (2, 'FRA', 'fr', 'Französisch', 'French')"),
            QStringLiteral("CREATE TABLE Laender (ISO3166 TEXT PRIMARY KEY, Active INTEGER, Officialese TEXT)"),
            QStringLiteral("INSERT INTO Laender VALUES ('AT', -1, 'GER')"),
            QStringLiteral("INSERT INTO Laender VALUES ('DE', -1, 'GER')"),
            QStringLiteral("INSERT INTO Laender VALUES ('GB', 1, 'ENG')"),
            QStringLiteral("INSERT INTO Laender VALUES ('FR', 0, 'FRA')"),
            QStringLiteral("INSERT INTO Laender VALUES ('XX', -1, 'KLINGONISCH')"),
        });
        SetCurrentLanguage(QStringLiteral("GER"));
    }
    void TearDown() override
    {
        // The service may hold a TText on the file in Dir, so it goes before the fixture and its
        // folder are destroyed. Here it is also cleared when a test ends early.
        TextServices().Texte.reset();
        SetCurrentLanguage(QString());
    }

    // Owns the folder: its destructor deletes the database together with any other file a test put
    // there.
    QTemporaryDir Dir;
    QString Path;
};

} // namespace

TEST_F(TextTest, LooksUpByNumberWithFallbackToEnglishThenGerman)
{
    // Stands before TText, so that a box requested while the table is being opened would be
    // recorded too.
    TRecordingMessageDialogs dialogs;
    TText texts(QStringLiteral("Texte"), Path);
    // The highest number in use, not the count of rows: eight rows, but the last is number 20.
    EXPECT_EQ(texts.HighestNumber(), 20);
    // With French chosen, text 1 is found directly and text 5 falls back to English because its
    // French text is empty. Texts 2 and 3 have neither and end at German, so NULL and an empty
    // string are treated alike.
    SetCurrentLanguage(QStringLiteral("FRA"));
    const struct {
        int Nr;
        const char* Text;
    } cases[] = {
        {1, "Un"}, {2, "Zwei"}, {3, "Drei"}, {5, "Five"}, {4, ""}, // 4: a gap in the numbers
        {0, ""}, {-1, ""}, {21, ""}, {20, "Raum %s in %S von %s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts.GetText(c.Nr), QString::fromUtf8(c.Text)) << c.Nr;
    for (const char* language : {"ENG", ""}) { // no language chosen yet: English first
        SetCurrentLanguage(QString::fromLatin1(language));
        EXPECT_EQ(texts.GetText(2), QStringLiteral("Zwei"));
        EXPECT_EQ(texts.GetText(1), QStringLiteral("One"));
    }
    // Neither a missing translation, a gap nor a number out of range counts as an error.
    EXPECT_TRUE(dialogs.Requests.isEmpty());
}

TEST_F(TextTest, ATextLooksUpAgainAfterTheLanguageOrTheFileChanged)
{
    TRecordingMessageDialogs dialogs;
    // One object serves the whole test, so a text remembered for one language must not answer for
    // another: going back to German has to give "Eins" again, not the "One" read just before.
    TText texts(QStringLiteral("Texte"), Path);
    EXPECT_EQ(texts.GetText(1), QStringLiteral("Eins"));
    SetCurrentLanguage(QStringLiteral("ENG"));
    EXPECT_EQ(texts.GetText(1), QStringLiteral("One"));
    SetCurrentLanguage(QStringLiteral("GER"));
    EXPECT_EQ(texts.GetText(1), QStringLiteral("Eins"));

    // The file is changed behind the program's back; once its change is seen (as at the start of
    // a calculation) or every memo is dropped, the new texts count.
    testdb::RunStatements(Path, {QStringLiteral("UPDATE Texte SET GER = 'Eins neu' WHERE nr = 1")});
    // RunStatements wrote through a connection of its own, so the helpers were not told of the
    // change. Without this call the lookup may still answer with the remembered "Eins".
    RevalidateRowMemos();
    EXPECT_EQ(texts.GetText(1), QStringLiteral("Eins neu"));
    testdb::RunStatements(Path, {QStringLiteral("UPDATE Texte SET GER = 'Eins alt' WHERE nr = 1")});
    ClearRowMemos();
    EXPECT_EQ(texts.GetText(1), QStringLiteral("Eins alt"));
    EXPECT_TRUE(dialogs.Requests.isEmpty());
}

TEST_F(TextTest, MissingLanguageColumnShowsTheLookupErrorOnceAndGivesEmpty)
{
    TRecordingMessageDialogs dialogs;
    TText texts(QStringLiteral("Texte"), Path);
    // The language serves as a column name. With its quote and comment mark the whole string must
    // count as one unknown column; if the quote ended the name, the rest would be read as SQL and
    // the lookup might not fail.
    SetCurrentLanguage(QStringLiteral("ITA\" FROM Texte --"));
    EXPECT_EQ(texts.GetText(1), QString());
    // ASSERT, because the first request is read next. The blanks expected around the file name are
    // the separators left over when the texts beside it come back empty.
    ASSERT_EQ(dialogs.Requests.size(), 1);
    // The parts of the message fail the same way and stay empty, without a second box.
    EXPECT_EQ(dialogs.Requests[0].Msg, QStringLiteral("  I18N.MDB "));
    EXPECT_EQ(dialogs.Requests[0].Kind, TMessageKind::OkStop);
    EXPECT_EQ(texts.GetText(0), QString()); // out of range: no lookup, no box
    EXPECT_EQ(dialogs.Requests.size(), 1);
}

TEST_F(TextTest, UnreadableDatabaseShowsTheFileErrorAndGivesEmptyLookups)
{
    const QString garbage = Dir.filePath(QStringLiteral("garbage.mdb"));
    {
        // The inner scope closes the file, so that its bytes are on disk before TText opens it.
        // The file exists but has no SQLite header, unlike the missing one below.
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, '\x13'));
    }
    // The first two files fail on connecting, which gives two boxes: the description, then the
    // file error. The third connects and only lacks the table, so the file error comes alone.
    const struct {
        QString Path;
        QString Table;
        int Dialogs; // a failed connection first shows its description
    } cases[] = {
        {garbage, QStringLiteral("Texte"), 2},
        {Dir.filePath(QStringLiteral("missing.mdb")), QStringLiteral("Texte"), 2},
        {Path, QStringLiteral("Keine"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        // A new recorder for each case, so that the boxes are counted from zero.
        TRecordingMessageDialogs dialogs;
        TText texts(c.Table, c.Path);
        // After a failed opening the highest number is 0, which puts number 1 out of range; the
        // lookup that follows therefore adds no box to the count.
        EXPECT_EQ(texts.HighestNumber(), 0);
        EXPECT_EQ(texts.GetText(1), QString());
        ASSERT_EQ(dialogs.Requests.size(), c.Dialogs);
        EXPECT_EQ(dialogs.Requests.last().Msg, FileError);
        EXPECT_EQ(dialogs.Requests.last().Caption, QStringLiteral("Virelto"));
        if (c.Dialogs == 2) {
            EXPECT_TRUE(dialogs.Requests[0].Msg.startsWith(QStringLiteral("Description : ")));
        }
    }
}

TEST_F(TextTest, FormatFillsUpToThreePlaceholders)
{
    // "%S" is filled like "%s", and "%%" shrinks to one percent sign. A format that fails gives an
    // empty text, not one filled halfway.
    const struct {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"a %s b %s", "a 1 b 2"},  // two placeholders, three arguments: the first two
        {"%S und %s", "1 und 2"},
        {"ohne", "ohne"},
        {"100 %% von %s", "100 % von 1"},
        {"%d Stück", "%d Stück"},   // no "%s": left as it is
        {"%s und %d", ""},          // another placeholder: the format fails
        {"%s %s %s %s", ""},        // more placeholders than arguments
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf8(c.Text), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")),
                  QString::fromUtf8(c.Expected))
            << c.Text;

    // GetTextFmt is static and takes its text from this service, in the current language, which
    // SetUp made German. Text 20 has three placeholders, filled from left to right.
    TextServices().Texte = std::make_unique<TText>(QStringLiteral("Texte"), Path);
    EXPECT_EQ(TText::GetTextFmt(20, QStringLiteral("Bad"), QStringLiteral("EG"), QStringLiteral("Haus")),
              QStringLiteral("Raum Bad in EG von Haus"));
    TextServices().Texte.reset();
    EXPECT_EQ(TText::GetTextFmt(20, QStringLiteral("Bad")), QString()); // no text service
}

TEST_F(TextTest, TextByValueReadsTheRowBeforeTheValue)
{
    TText values(QStringLiteral("SprachenLogik"), Path);
    // The highest Wert, which starts at 0; the numbers passed below start at 1. So 1 reads the row
    // with Wert 0, "Deutsch", and 3 reads Wert 2, "Französisch". 0 and 4 would need Wert -1 and 3,
    // which have no row, and give an empty text.
    EXPECT_EQ(values.HighestNumber(), 2);
    EXPECT_EQ(values.GetTextByValue(1, QStringLiteral("Wert")), QStringLiteral("Deutsch"));
    EXPECT_EQ(values.GetTextByValue(2, QStringLiteral("ENG")), QStringLiteral("English"));
    EXPECT_EQ(values.GetTextByValue(3, QStringLiteral("GER")), QStringLiteral("Französisch"));
    EXPECT_EQ(values.GetTextByValue(0, QStringLiteral("GER")), QString());
    EXPECT_EQ(values.GetTextByValue(4, QStringLiteral("GER")), QString());
    EXPECT_EQ(values.GetTextByValue(1, QStringLiteral("Sprache")), QStringLiteral("GER"));
}

TEST_F(TextTest, LanguagesAreTheOfficialLanguagesOfActiveCountriesOnce)
{
    TRecordingMessageDialogs dialogs;
    TLangLogic languages(Path);
    // AT, DE, GB and XX: -1 and 1 both count as active. Only two languages come of them, since AT
    // and DE both give GER and the language of XX has no row in SprachenLogik. FRA has a row, but
    // its only country is inactive.
    EXPECT_EQ(languages.ActiveCountries(), 4);
    ASSERT_EQ(languages.Languages().size(), 2u);
    EXPECT_EQ(languages.Languages()[0].Sprache, QStringLiteral("GER"));
    EXPECT_EQ(languages.Languages()[0].Iso639_1, QStringLiteral("de"));
    EXPECT_EQ(languages.Languages()[0].Wert, 0);
    EXPECT_EQ(languages.Languages()[1].Sprache, QStringLiteral("ENG"));
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("GER")); // a listed language is kept
    EXPECT_TRUE(dialogs.Requests.isEmpty());
}

TEST_F(TextTest, SystemLanguageIsAListedLanguageOrEnglish)
{
    // The language part of the locale name, such as "de" from "de_DE".
    const QString system = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    SelectSystemLanguage({});
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("ENG"));
    // The code is passed in upper case, so the comparison with the system language has to ignore
    // case. The result is the Sprache of the entry, not its code.
    SelectSystemLanguage({{0, QStringLiteral("XYZ"), system.toUpper()}});
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("XYZ"));

    // With no language set, building the list has to choose one. Which one depends on the machine,
    // so only an empty result is ruled out.
    SetCurrentLanguage(QString());
    TLangLogic languages(Path);
    EXPECT_FALSE(CurrentLanguage().isEmpty());
}

TEST_F(TextTest, LanguageListOfABrokenDatabaseShowsTheFileError)
{
    const QString path = Dir.filePath(QStringLiteral("nolaender.mdb"));
    // This file opens but has no Laender table, so there is one box and no connection description
    // before it.
    testdb::CreateDatabase(path, {QStringLiteral("CREATE TABLE Texte (nr INTEGER PRIMARY KEY, GER TEXT)")});
    TRecordingMessageDialogs dialogs;
    TLangLogic languages(path);
    EXPECT_TRUE(languages.Languages().empty());
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_EQ(dialogs.Requests[0].Msg, FileError);
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("GER")); // unchanged
}

TEST(ShippedTextDatabase, HoldsAGermanTextForEveryBaseNumber)
{
    TRecordingMessageDialogs dialogs;
    // This test runs without the fixture, so it clears the language itself on leaving.
    testsupport::TRestoreOnExit restoreLanguage([] { SetCurrentLanguage(QString()); });
    SetCurrentLanguage(QStringLiteral("GER"));
    TText texts(QStringLiteral("Texte"), QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18N.MDB"));
    for (int nr : {10, 11, 16, 66, 67, 149, 1752, 1753, 2059, 5601, 6158, 6249, 6250, 6251, 6252, 6253,
                   6254, 6255, 6256, 6257})
        EXPECT_FALSE(texts.GetText(nr).isEmpty()) << nr;
    EXPECT_EQ(texts.GetText(0), QString());
    EXPECT_EQ(texts.GetText(texts.HighestNumber() + 1), QString());
    // Together with the line above this fixes the upper bound: the highest number still has a
    // text, the next one gives an empty string.
    EXPECT_FALSE(texts.GetText(texts.HighestNumber()).isEmpty());

    TLangLogic languages(QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18N.MDB"));
    EXPECT_GE(languages.Languages().size(), 2u);
    EXPECT_TRUE(dialogs.Requests.isEmpty());
}

// --- dialog routines -----------------------------------------------------------------------------

TEST(MessageDialogs, ErrorBoxLogsAndUsesTheApplicationNameForAnEmptyCaption)
{
    TRecordingMessageDialogs dialogs;
    // Takes over the log callback until the end of the test, so the two lines counted below belong
    // to the two boxes.
    testdb::TLogCapture log;
    ShowErrorBox(QStringLiteral("Platte voll"), QString(), 16);
    ShowErrorBox(QStringLiteral("Zweiter"), QStringLiteral("Eigene"), 48);
    ASSERT_EQ(dialogs.Requests.size(), 2);
    EXPECT_EQ(dialogs.Requests[0].Caption, QStringLiteral("Virelto"));
    EXPECT_EQ(dialogs.Requests[0].Kind, TMessageKind::OkStop);
    EXPECT_TRUE(dialogs.Requests[0].DefaultCursor);
    EXPECT_EQ(dialogs.Requests[1].Caption, QStringLiteral("Eigene"));
    ASSERT_EQ(log.Lines.size(), 2);
    // Only the end is compared, since the line may begin with other details.
    EXPECT_TRUE(log.Lines[0].endsWith(QStringLiteral("Error  : Fehlerbox mit folgendem Text: Platte voll")))
        << log.Lines[0].toStdString();
}

TEST(MessageDialogs, QuestionsAnswerByTheChosenButtonAndReportDontAsk)
{
    TRecordingMessageDialogs dialogs;
    // The flag is reported whichever button was chosen: No with the mark set gives false and still
    // turns it on. An answer without the mark leaves a flag that was already on as it is.
    const struct {
        TMessageAnswer Answer;
        QString DontAskText;
        bool DontAskBefore;
        bool Result;
        bool DontAskAfter;
    } cases[] = {
        {{TModalResult::Yes, true}, QStringLiteral("Nicht mehr fragen"), false, true, true},
        {{TModalResult::No, true}, QStringLiteral("Nicht mehr fragen"), false, false, true},
        {{TModalResult::No, false}, QStringLiteral("Nicht mehr fragen"), true, false, true}, // never reset
        {{TModalResult::Yes, true}, QString(), false, true, false}, // no box, nothing reported
    };
    for (const auto& c : cases) {
        // One recorder serves all cases, so its requests are cleared and one answer is queued for
        // each.
        dialogs.Requests.clear();
        dialogs.Answers = {c.Answer};
        bool dontAsk = c.DontAskBefore;
        EXPECT_EQ(ConfirmYesNoDontAsk(QStringLiteral("Löschen?"), QString(), c.DontAskText, dontAsk), c.Result);
        EXPECT_EQ(dontAsk, c.DontAskAfter);
        // The box appears even when the flag was already on, as in the third case; a caller that
        // wants to skip the question has to test the flag itself.
        ASSERT_EQ(dialogs.Requests.size(), 1);
        EXPECT_EQ(dialogs.Requests[0].Kind, TMessageKind::YesNo);
        EXPECT_EQ(dialogs.Requests[0].DontShowText, c.DontAskText);
        EXPECT_EQ(dialogs.Requests[0].Caption, QStringLiteral("Virelto"));
    }
}

TEST(MessageDialogs, RoutinesPassKindAlignmentAndCaption)
{
    TRecordingMessageDialogs dialogs;
    // The caption comes first here and the message second; the two calls after it pass a message
    // alone and get the application name as caption.
    ShowInfoBox(QStringLiteral("Titel"), QStringLiteral("Info"), TTextAlignment::Left);
    ShowProgramInfoBox(QStringLiteral("P"));
    ShowWarningText(QStringLiteral("W"));
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("M"), QStringLiteral("C"), QStringLiteral("MB_OKCANCEL")),
              TModalResult::Cancel); // no answer queued: closed without a choice
    ASSERT_EQ(dialogs.Requests.size(), 4);
    EXPECT_EQ(dialogs.Requests[0].Kind, TMessageKind::Ok);
    EXPECT_EQ(dialogs.Requests[0].Alignment, TTextAlignment::Left);
    EXPECT_EQ(dialogs.Requests[0].Caption, QStringLiteral("Titel"));
    EXPECT_EQ(dialogs.Requests[1].Caption, QStringLiteral("Virelto"));
    EXPECT_EQ(dialogs.Requests[2].Kind, TMessageKind::Ok);
    EXPECT_EQ(dialogs.Requests[2].Caption, QStringLiteral("Virelto"));
    EXPECT_TRUE(dialogs.Requests[2].DefaultCursor);
    EXPECT_EQ(dialogs.Requests[3].Kind, TMessageKind::OkCancel);
}

TEST(MessageDialogs, WithoutAnImplementationTheMessageIsLoggedAndCancelled)
{
    // Returns the implementation that was set before. Null shows that no recorder of an earlier
    // test is still installed; otherwise that one would answer the question below.
    ASSERT_EQ(SetMessageDialogs(nullptr), nullptr);
    testdb::TLogCapture log;
    // A question that nobody could answer counts as No, so the action it guards is not carried
    // out.
    EXPECT_FALSE(ConfirmYesNo(QStringLiteral("Wirklich?")));
    ASSERT_EQ(log.Lines.size(), 1);
    EXPECT_TRUE(log.Lines[0].contains(QStringLiteral("Wirklich?")));
}
