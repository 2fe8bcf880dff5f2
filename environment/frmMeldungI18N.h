#pragma once

// User texts by number from the text database "I18N.MDB", the list of interface languages, and the
// message dialog routines of the whole program. The dialogs are shown through an interface
// (IMessageDialogs) so that model code calls them without linking the GUI: the GUI sets its
// implementation once at start, tests plug in TRecordingMessageDialogs, and without either the
// default one writes the message to the log and gives the cancel answer.

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace environment {

class TDbConnection;
class TKeptStatementHandle;

/// The application name that captions a dialog whose caption is empty.
inline constexpr const char* ApplicationName = "Virelto";

// --- texts ----------------------------------------------------------------------------------------

/// The current interface language code: the name of a language column of table Texte ("GER",
/// "ENG", ...). Empty until the start-up sets it.
QString CurrentLanguage();
void SetCurrentLanguage(const QString& code);

/// A read-only connection to the text database, or why it could not be opened. One serves the
/// language list and the text tables of the start-up, so that the file is opened and its schema
/// read once.
struct TTextDatabase {
    std::shared_ptr<TDbConnection> Connection; ///< null when the file could not be opened
    QString ErrorText;
};
TTextDatabase OpenTextDatabase(const QString& databasePath);

/// Texts of one table of the text database, looked up by number. The table is chosen when the
/// object is made: "SprachenLogik" (key Wert), "Laender" (key ISO3166) or any other (key nr).
class TText {
public:
    TText(const QString& tableName, const QString& databasePath);
    /// The same on a connection opened before (possibly shared with other text objects).
    TText(const QString& tableName, const QString& databasePath, const TTextDatabase& database);
    ~TText();
    TText(const TText&) = delete;
    TText& operator=(const TText&) = delete;

    /// The text of Nr in the current language, else in ENG, else in GER; empty for Nr <= 0,
    /// above the highest number, or unknown. A database error or a missing language column shows
    /// the lookup error box and gives an empty text.
    QString GetText(int nr) const;
    /// From the row whose Wert is Value - 1, the text of Column; "Wert" stands for the current
    /// language code. Empty when Value <= 0 or Value - 1 is above the highest value.
    QString GetTextByValue(int value, const QString& column) const;
    /// The text of Nr from the process-wide text service with its "%s" placeholders filled by up
    /// to three arguments; empty on any error.
    static QString GetTextFmt(int nr, const QString& s1 = {}, const QString& s2 = {},
                              const QString& s3 = {});

    int HighestNumber() const { return FHighest; }
    const QString& TableName() const { return FTableName; }
    /// The object's connection; invalid when the database could not be opened.
    QSqlDatabase GetConnection() const;

private:
    enum class TLookup { Found, Empty, Failed };
    TLookup Lookup(int nr, QString& text) const;
    QString LanguageColumnValue(const QString& keyColumn, int key, const QString& column, bool& failed) const;

    // The statement that reads one column by one key column, made once per column asked for.
    struct TColumnRead {
        QString KeyColumn;
        QString Column;
        QString Sql; // empty: the table has no such column
        std::shared_ptr<TKeptStatementHandle> Handle;
    };
    TColumnRead& ColumnRead(const QString& keyColumn, const QString& column) const;

    QString FTableName;
    QString FDatabasePath;
    QString FKeyColumn;
    QStringList FColumns;
    std::shared_ptr<TDbConnection> FConnection;
    int FHighest = 0;
    // Texts found by GetText, for the language and memo generation they were read under.
    mutable std::mutex FLookedUpLock;
    mutable QHash<int, QString> FLookedUp;
    mutable QString FLookedUpLanguage;
    mutable quint64 FLookedUpGeneration = 0;
    mutable std::mutex FColumnReadsLock;
    mutable std::vector<TColumnRead> FColumnReads;
};

/// One interface language of the text database.
struct TLanguage {
    int Wert = 0;
    QString Sprache;
    QString Iso639_1;
};

/// The interface languages: the official languages of the active countries, each once.
class TLangLogic {
public:
    explicit TLangLogic(const QString& databasePath);
    explicit TLangLogic(const TTextDatabase& database);
    ~TLangLogic();
    TLangLogic(const TLangLogic&) = delete;
    TLangLogic& operator=(const TLangLogic&) = delete;

    const std::vector<TLanguage>& Languages() const { return FLanguages; }
    int ActiveCountries() const { return FActiveCountries; }
    QSqlDatabase GetConnection() const;

private:
    std::vector<TLanguage> FLanguages;
    std::shared_ptr<TDbConnection> FConnection;
    int FActiveCountries = 0;
};

/// Sets the current language from the system locale: the listed language whose ISO 639-1 code is
/// the system's language, else "ENG".
void SelectSystemLanguage(const std::vector<TLanguage>& languages);

/// The process-wide text objects: the start-up creates them, the main window frees them.
struct TTextServices {
    std::unique_ptr<TText> Texte;         // table Texte: every GetText of the program
    std::unique_ptr<TText> SprachenLogik; // language names for the settings dialog
    std::unique_ptr<TLangLogic> Languages;
};
TTextServices& TextServices();

/// The text of Nr from the process-wide text service; empty when there is none.
QString GetText(int nr);
/// The text of Nr from the process-wide text service; `fallback` (the form's own German wording)
/// when the text database has none. The one look-up with a fallback: GetText gives empty instead.
QString TextOrFallback(int nr, const QString& fallback);
QString TextOrFallback(int nr, const char* fallback);

/// Text with its "%s" placeholders filled: up to three "%s" (found without regard to case) take
/// S1, S2, S3 in order; a text with other placeholders gives empty.
QString FormatText(const QString& text, const QString& s1, const QString& s2, const QString& s3);

// --- message dialogs ------------------------------------------------------------------------------

/// The four kinds of the message dialog ("MB_OK", "MB_JN", "MB_OKCANCEL", "MB_OKSTOP").
enum class TMessageKind { Ok, YesNo, OkCancel, OkStop };
/// The kind of a kind text; "MB_OK" for an unknown text.
TMessageKind MessageKindFromText(const QString& kind);

enum class TModalResult { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };
enum class TTextAlignment { Left, Right, Center };

struct TMessageRequest {
    QString Msg;
    QString Caption; // never empty: the routines put ApplicationName in
    TMessageKind Kind = TMessageKind::Ok;
    TTextAlignment Alignment = TTextAlignment::Center;
    QString DontShowText; // not empty: the "do not show again" check box with this caption
    bool DefaultCursor = false; // the error box shows the normal mouse cursor while it is open
    bool DefaultNo = false; // a yes/no question whose safe answer is no (a deletion) has "Nein" as default
};

struct TMessageAnswer {
    TModalResult Result = TModalResult::None;
    bool DontShowChecked = false; // a shown check box was checked
};

/// Shows one modal message dialog.
class IMessageDialogs {
public:
    virtual ~IMessageDialogs() = default;
    virtual TMessageAnswer Show(const TMessageRequest& request) = 0;
};

/// The answer of a dialog closed without a choice: the kind's cancel button.
TModalResult CancelResult(TMessageKind kind);

/// Sets the one dialog implementation (not owned; nullptr restores the default) and answers the
/// previous one.
IMessageDialogs* SetMessageDialogs(IMessageDialogs* dialogs);
IMessageDialogs& MessageDialogs();

/// Records every dialog and answers from a queue (the cancel answer when the queue is empty).
/// Installs itself while it lives.
class TRecordingMessageDialogs : public IMessageDialogs {
public:
    TRecordingMessageDialogs();
    ~TRecordingMessageDialogs() override;
    TMessageAnswer Show(const TMessageRequest& request) override;

    QList<TMessageRequest> Requests;
    QList<TMessageAnswer> Answers;

private:
    IMessageDialogs* FPrevious;
};

TModalResult ShowMessageDialog(const QString& msg, const QString& caption, const QString& kind);
TModalResult ShowMessageDialogAligned(const QString& msg, TTextAlignment alignment,
                                      const QString& caption, const QString& kind);
/// Sets DontShow to true when the shown check box was checked; never sets it to false.
TModalResult ShowMessageDialogEx(const QString& msg, const QString& caption, const QString& kind,
                                 const QString& dontShowText, bool& dontShow);

/// Logs "Fehlerbox mit folgendem Text: " + Msg and shows a "MB_OKSTOP" dialog. Style is the
/// caller's icon wish and is not used.
void ShowErrorBox(const QString& msg, const QString& caption = {}, int style = 48);
/// The text that tells the user an action failed with What and was ended while the program goes on.
QString FailedActionText(const QString& what);
/// A warning ("MB_OK", exclamation picture) captioned with the application name, shown with the
/// normal mouse cursor.
void ShowWarningText(const QString& text);
void ShowTextErrorBox(int nr);
void ShowTextErrorBoxFmt(int nr, const QString& s1 = {}, const QString& s2 = {}, const QString& s3 = {});
void ShowInfoBox(const QString& caption, const QString& msg, TTextAlignment alignment = TTextAlignment::Center);
void ShowProgramInfoBox(const QString& msg, TTextAlignment alignment = TTextAlignment::Center);
void ShowTextInfoBox(int nr, TTextAlignment alignment = TTextAlignment::Center);
bool ConfirmYesNo(const QString& msg, const QString& caption = {});
/// With a DontAskText the question carries the check box, and DontAsk reports it (set to true
/// when checked, never to false).
bool ConfirmYesNoDontAsk(const QString& msg, const QString& caption, const QString& dontAskText,
                         bool& dontAsk);
/// A question that deletes: as ConfirmYesNoDontAsk (an empty DontAskText shows no check box), with
/// "Nein" as the default button, so that Enter keeps what is there.
bool ConfirmDeletion(const QString& msg, const QString& caption, const QString& dontAskText, bool& dontAsk);
bool ConfirmTextFmt(int nr, const QString& s1 = {}, const QString& s2 = {}, const QString& s3 = {});

} // namespace environment
