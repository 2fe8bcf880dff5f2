/*
 * Reads numbered interface texts from a text database, keeps the current language code, and routes
 * the program's message dialogs. A text number passes from the free function to the process-wide
 * TText, which tries its kept texts first and then reads language columns in a fixed order;
 * placeholders are filled afterwards. The language list is built from the active countries and
 * settles the language if no listed one is set. The dialog helpers build a request, fill in an
 * empty caption and hand it to the installed implementation, or to one that only logs. Database
 * failures end in an error box and empty results.
 */
#include "frmMeldungI18N.h"

#include "ADOHelper.h"
#include "KeptStatements.h"
#include "logger.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace environment {

namespace {

// Fixed wording, because this message is needed exactly when the text database cannot supply one.
const QString FileErrorText =
    QStringLiteral("Dateifehler: Textdatenbanktabelle I18N.MDBkonnte nicht geöffnet werden");

// Holds the one language code behind the getter and setter. As a function-local static it is
// constructed at first use, so it exists whichever code asks first.
QString& CurrentLanguageRef()
{
    static QString code;
    return code;
}

// Chooses the key column by table name, without regard to case. The constructor later replaces the
// name by the schema's own spelling.
QString KeyColumnOf(const QString& tableName)
{
    if (tableName.compare(QStringLiteral("SprachenLogik"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Wert");
    if (tableName.compare(QStringLiteral("Laender"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ISO3166");
    return QStringLiteral("nr");
}

// Returns the column name as the schema writes it, for example "ENG" for "eng". An empty result
// means that there is no such column, and ColumnRead relies on that.
QString SchemaSpelling(const QStringList& columns, const QString& name)
{
    for (const QString& c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

// The message of a connection that could not be opened, in the three-line form of the log.
QString ConnectionFailureText(const QString& description)
{
    return QStringLiteral("Description : ") + description + QStringLiteral("\r\n")
        + QStringLiteral("ClassName   : EDatabaseError\r\n") + QStringLiteral("HelpContext : 0");
}

} // namespace

QString CurrentLanguage()
{
    return CurrentLanguageRef();
}

// Setting the code that is already current keeps the memos, so repeated calls cost no new reads.
void SetCurrentLanguage(const QString& code)
{
    // Texts and base data read for the former language are read again.
    if (CurrentLanguageRef() != code)
        ClearRowMemos();
    CurrentLanguageRef() = code;
}

// --- TText -------------------------------------------------------------------------------------

TTextDatabase OpenTextDatabase(const QString& databasePath)
{
    TTextDatabase database;
    database.Connection = OpenJetDatabase(databasePath, true, true, &database.ErrorText);
    return database;
}

// Opens a connection of its own for this one table. Objects that should share a connection take
// the constructor with a TTextDatabase.
TText::TText(const QString& tableName, const QString& databasePath)
    : TText(tableName, databasePath, OpenTextDatabase(databasePath))
{
}

// No database failure leaves this constructor as a standard exception: it shows a box and the
// object stays usable. FHighest is then 0, which makes Lookup answer Empty for every number
// without touching the file.
TText::TText(const QString& tableName, const QString& databasePath, const TTextDatabase& database)
    : FTableName(tableName), FDatabasePath(databasePath), FKeyColumn(KeyColumnOf(tableName)),
      FConnection(database.Connection)
{
    if (!FConnection) {
        ShowMessageDialog(ConnectionFailureText(database.ErrorText), QString(), QStringLiteral("MB_OK"));
        ShowErrorBox(FileErrorText, QString(), 48);
        return;
    }
    try {
        const QSqlDatabase db = FConnection->Database();
        JoinReadBurst(db);
        const QString table = CheckedTable(db, tableName);
        FColumns = TableColumns(db, tableName);
        const QString key = CheckedColumn(db, tableName, FKeyColumn);
        // From here on the key column carries the schema's spelling. ColumnRead compares key
        // columns exactly, so one constant spelling keeps one entry per column.
        FKeyColumn = SchemaSpelling(FColumns, FKeyColumn);
        QSqlQuery q(db);
        // For the ISO3166 key the number of rows serves as the upper limit instead of the largest
        // key: a Laender table with 5 rows gives FHighest 5.
        const bool byCount = FKeyColumn.compare(QStringLiteral("ISO3166"), Qt::CaseInsensitive) == 0;
        const QString sql = byCount ? QStringLiteral("SELECT COUNT(*) FROM ") + table
                                    : QStringLiteral("SELECT MAX(") + key + QStringLiteral(") FROM ") + table;
        if (!q.exec(sql))
            throw EDatabaseError(q.lastError().text(), sql);
        FHighest = q.next() ? SafeVarToInt(q.value(0)) : 0;
    } catch (const std::exception&) {
        // A limit of 0 closes the lookup range, so later calls return empty texts instead of
        // failing again at each number.
        FHighest = 0;
        ShowErrorBox(FileErrorText, QString(), 48);
    }
}

TText::~TText() = default;

QSqlDatabase TText::GetConnection() const
{
    return FConnection ? FConnection->Database() : QSqlDatabase();
}

// Finds or creates the statement entry for a pair of key and text column. The caller must hold
// FColumnReadsLock for as long as it uses the reference, since a later push_back can move the
// vector's elements.
TText::TColumnRead& TText::ColumnRead(const QString& keyColumn, const QString& column) const
{
    for (TColumnRead& read : FColumnReads)
        if (read.KeyColumn == keyColumn && read.Column == column)
            return read;
    TColumnRead read{keyColumn, column, {}, std::make_shared<TKeptStatementHandle>()};
    const QString schemaColumn = SchemaSpelling(FColumns, column);
    // Only a column found in the schema gets a statement; the key is bound as a parameter. For
    // column "eng" and key nr in Texte this selects ENG where nr = ?. A missing column is stored
    // too, with empty Sql, so it is not searched for again.
    if (!schemaColumn.isEmpty())
        read.Sql = QStringLiteral("SELECT ") + QuoteIdentifier(schemaColumn) + QStringLiteral(" FROM ")
            + QuoteIdentifier(FTableName) + QStringLiteral(" WHERE ") + QuoteIdentifier(keyColumn)
            + QStringLiteral(" = ?");
    FColumnReads.push_back(std::move(read));
    return FColumnReads.back();
}

// Sets failed to true on an error but never resets it, so the caller has to start with false. An
// empty result without failed means that the row or its text is empty.
QString TText::LanguageColumnValue(const QString& keyColumn, int key, const QString& column, bool& failed) const
{
    // Held through the database read as well, so that two threads neither change the entry list
    // nor use one statement handle at the same time.
    const std::lock_guard<std::mutex> lock(FColumnReadsLock);
    TColumnRead& read = ColumnRead(keyColumn, column);
    if (read.Sql.isEmpty() || !FConnection) {
        failed = true;
        return {};
    }
    // The text database is open read-only, so each text is read from the file once.
    try {
        return MemoisedText(FConnection->Database(), read.Sql, key, *read.Handle);
    } catch (const EDatabaseError&) {
        failed = true;
        return {};
    }
}

// Tells "no text" (Empty) from "could not read" (Failed), because GetText keeps the first result
// but shows an error box for the second. It shows no box itself, which lets GetText use it while
// building its error message.
TText::TLookup TText::Lookup(int nr, QString& text) const
{
    text.clear();
    if (nr <= 0 || nr > FHighest)
        return TLookup::Empty;
    bool failed = false;
    // Current language, then English, then German; each column is read only when needed. Before
    // a language is chosen (empty code) the lookup starts with English.
    for (const QString& column : {CurrentLanguage(), QStringLiteral("ENG"), QStringLiteral("GER")}) {
        if (column.isEmpty())
            continue;
        text = LanguageColumnValue(FKeyColumn, nr, column, failed);
        // An error stops the search at once. A current language without a column in this table
        // therefore gives Failed and does not fall back to ENG; only an empty text moves on to the
        // next language.
        if (failed) {
            text.clear();
            return TLookup::Failed;
        }
        if (!text.isEmpty())
            return TLookup::Found;
    }
    return TLookup::Empty;
}

QString TText::GetText(int nr) const
{
    // Texts are looked up again and again (a name per radiator, a line per message): each number
    // is looked up once while the language and the memo of the text file stay the same.
    const quint64 generation = RowMemoGeneration();
    {
        // The lock covers only the kept texts and is released before Lookup, so a slow file read
        // does not block threads whose text is already there.
        const std::lock_guard<std::mutex> lock(FLookedUpLock);
        if (FLookedUpGeneration != generation || FLookedUpLanguage != CurrentLanguage()) {
            FLookedUp.clear();
            FLookedUpGeneration = generation;
            FLookedUpLanguage = CurrentLanguage();
        }
        // An entry may be an empty text: numbers without a text are kept too and are not looked up
        // again.
        if (const auto found = FLookedUp.constFind(nr); found != FLookedUp.cend())
            return found.value();
    }
    QString text;
    if (Lookup(nr, text) != TLookup::Failed) {
        // A lookup that read the file may have dropped a memo of a changed file: keep the text
        // only when the memo it came from still stands.
        const std::lock_guard<std::mutex> lock(FLookedUpLock);
        // Generation and language are compared again because both may have changed while the lock
        // was free. Storing without this check could file a text of the former language under the
        // new one. The text is still returned to this caller.
        if (RowMemoGeneration() == generation && FLookedUpGeneration == generation
            && FLookedUpLanguage == CurrentLanguage())
            FLookedUp.insert(nr, text);
        return text;
    }
    // The parts of the error message are read without this handling: no second box.
    QString part10, part11, part16;
    // Results are ignored on purpose: Lookup clears its output first, so a part that cannot be
    // read is just empty and the box still names I18N.MDB. A failure is not kept, so the next call
    // for the same number tries the file again.
    Lookup(10, part10);
    Lookup(11, part11);
    Lookup(16, part16);
    ShowErrorBox(part10 + QLatin1Char(' ') + part11 + QStringLiteral(" I18N.MDB ") + part16, QString(), 48);
    return {};
}

// Value counts from 1 while Wert counts from 0: value 1 reads the row with Wert 0, and with a
// highest value of 4 the values 1 to 5 are accepted. Unlike GetText there is no fallback to ENG or
// GER, and an error gives an empty text without a box.
QString TText::GetTextByValue(int value, const QString& column) const
{
    if (value <= 0 || value - 1 > FHighest)
        return {};
    const QString wanted =
        column.compare(QStringLiteral("Wert"), Qt::CaseInsensitive) == 0 ? CurrentLanguage() : column;
    bool failed = false;
    const QString text = LanguageColumnValue(QStringLiteral("Wert"), value - 1, wanted, failed);
    return failed ? QString() : text;
}

QString TText::GetTextFmt(int nr, const QString& s1, const QString& s2, const QString& s3)
{
    // The qualified name is needed: inside the class a plain GetText would find the member
    // function, which a static method cannot call without an object.
    return FormatText(environment::GetText(nr), s1, s2, s3);
}

QString GetText(int nr)
{
    // Before the start-up has created the service, and after it was freed, there is no object and
    // the text is empty.
    const TText* texts = TextServices().Texte.get();
    return texts ? texts->GetText(nr) : QString();
}

// Any empty result takes the fallback, whether the number is unknown, the service is missing or
// the read failed. In the last case GetText has already shown its error box.
QString TextOrFallback(int nr, const QString& fallback)
{
    const QString text = GetText(nr);
    return text.isEmpty() ? fallback : text;
}

QString TextOrFallback(int nr, const char* fallback)
{
    // The literal is read as UTF-8, so umlauts in a fallback need a UTF-8 encoded source.
    const QString text = GetText(nr);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Works in two passes: the first counts the "%s" up to three, the second copies the text and fills
// them in. "%s von %s" with "3" and "7" gives "3 von 7". Inserted arguments are not scanned again,
// so a percent sign inside one stays as it is.
QString FormatText(const QString& text, const QString& s1, const QString& s2, const QString& s3)
{
    int hits = 0;
    {
        QString rest = text.toLower();
        for (; hits < 3; ++hits) {
            const qsizetype at = rest.indexOf(QStringLiteral("%s"));
            if (at < 0)
                break;
            rest = rest.mid(at + 2);
        }
    }
    // A text without "%s" comes back untouched, so "100 %" is fine here, whereas the second pass
    // would reject its lone percent sign.
    if (hits == 0)
        return text;
    const QString args[3] = {s1, s2, s3};
    QString result;
    int next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%')) {
            result += c;
            continue;
        }
        // A percent sign at the very end has no specifier and makes the whole format fail.
        if (i + 1 >= text.size())
            return {};
        const QChar spec = text.at(++i);
        if (spec == QLatin1Char('%'))
            result += spec;
        else if ((spec == QLatin1Char('s') || spec == QLatin1Char('S')) && next < hits)
            result += args[next++];
        else
            return {}; // another placeholder, or more "%s" than arguments: the format fails
    }
    return result;
}

// --- TLangLogic --------------------------------------------------------------------------------

TLangLogic::TLangLogic(const QString& databasePath) : TLangLogic(OpenTextDatabase(databasePath))
{
}

// Collects the languages country by country, then makes sure a current language is set. A missing
// connection is turned into an exception so that all failures share one handler.
TLangLogic::TLangLogic(const TTextDatabase& database) : FConnection(database.Connection)
{
    try {
        if (!FConnection)
            throw EDatabaseError(database.ErrorText);
        const QSqlDatabase db = FConnection->Database();
        JoinReadBurst(db);
        const QString laender = CheckedTable(db, QStringLiteral("Laender"));
        const QString sprachen = CheckedTable(db, QStringLiteral("SprachenLogik"));
        // This column name holds a space and a hyphen, so it cannot stand bare in the SQL text.
        const QString iso = CheckedColumn(db, QStringLiteral("SprachenLogik"), QStringLiteral("ISO 639-1"));

        QSqlQuery countries(db);
        countries.setForwardOnly(true);
        const QString countrySql = QStringLiteral("SELECT Officialese FROM ") + laender
            + QStringLiteral(" WHERE Active <> 0 ORDER BY ISO3166");
        if (!countries.exec(countrySql))
            throw EDatabaseError(countries.lastError().text(), countrySql);
        const QString languageSql = QStringLiteral("SELECT Wert, Sprache, ") + iso + QStringLiteral(" FROM ")
            + sprachen + QStringLiteral(" WHERE Sprache = ? ORDER BY Wert LIMIT 1");
        // Prepared at the first country and run again for each further one.
        QSqlQuery language(db);
        bool prepared = false;
        while (countries.next()) {
            // Counts the country before its language is looked up, so countries whose language has
            // no row are included in ActiveCountries.
            ++FActiveCountries;
            const QString officialese = countries.value(0).toString();
            if (!prepared && !language.prepare(languageSql))
                throw EDatabaseError(language.lastError().text(), languageSql);
            prepared = true;
            language.bindValue(0, officialese);
            if (!language.exec())
                throw EDatabaseError(language.lastError().text(), languageSql);
            if (!language.next())
                continue;
            const QString sprache = language.value(1).toString();
            // Several countries may share a language: two active ones with GER count as two
            // countries but add one entry. The list keeps the order in which the countries first
            // bring up each language.
            const bool listed = std::any_of(FLanguages.begin(), FLanguages.end(),
                                            [&](const TLanguage& l) { return l.Sprache == sprache; });
            if (!listed)
                FLanguages.push_back({SafeVarToInt(language.value(0)), sprache, language.value(2).toString()});
        }
    } catch (const std::exception&) {
        ShowErrorBox(FileErrorText, QString(), 48);
        // Leaves the current language as it was, since the list may be empty or incomplete at this
        // point.
        return;
    }

    // A code that names a listed language (by its column name or its ISO 639-1 code) is kept.
    const QString code = CurrentLanguage();
    const bool known = !code.isEmpty()
        && std::any_of(FLanguages.begin(), FLanguages.end(), [&](const TLanguage& l) {
               return l.Iso639_1.compare(code, Qt::CaseInsensitive) == 0
                   || l.Sprache.compare(code, Qt::CaseInsensitive) == 0;
           });
    if (!known)
        SelectSystemLanguage(FLanguages);
}

TLangLogic::~TLangLogic() = default;

QSqlDatabase TLangLogic::GetConnection() const
{
    return FConnection ? FConnection->Database() : QSqlDatabase();
}

// Compares the language part of the system locale with the ISO 639-1 codes: "de_DE" gives "de",
// and the Sprache of the matching entry becomes the current code. With an empty list the result is
// ENG.
void SelectSystemLanguage(const std::vector<TLanguage>& languages)
{
    SetCurrentLanguage(QString());
    const QString system = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    for (const TLanguage& l : languages) {
        if (l.Iso639_1.compare(system, Qt::CaseInsensitive) == 0) {
            SetCurrentLanguage(l.Sprache);
            return;
        }
    }
    SetCurrentLanguage(QStringLiteral("ENG"));
}

namespace {

void FreeTextServices()
{
    // Assigning a fresh structure destroys the old text objects; a connection they share goes with
    // its last holder.
    TextServices() = TTextServices();
}

} // namespace

TTextServices& TextServices()
{
    static TTextServices services;
    // Connections must be closed while QtSql still exists: at the latest when the application
    // object goes, should the main window not have freed them before.
    static const bool registered = [] {
        // Runs once, at the first call of TextServices. The application object has to exist by
        // then, otherwise no clean-up routine is registered, and later calls do not try again.
        if (QCoreApplication::instance())
            qAddPostRoutine(FreeTextServices);
        return true;
    }();
    Q_UNUSED(registered);
    return services;
}

// --- dialogs -----------------------------------------------------------------------------------

TMessageKind MessageKindFromText(const QString& kind)
{
    // The comparison is exact, so "mb_jn" would fall through to the plain OK kind.
    if (kind == QLatin1String("MB_JN"))
        return TMessageKind::YesNo;
    if (kind == QLatin1String("MB_OKCANCEL"))
        return TMessageKind::OkCancel;
    if (kind == QLatin1String("MB_OKSTOP"))
        return TMessageKind::OkStop;
    return TMessageKind::Ok;
}

// ConfirmYesNo depends on this mapping: a question nobody can answer yields No, so the action
// asked about does not go ahead.
TModalResult CancelResult(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::YesNo:
        return TModalResult::No;
    case TMessageKind::OkCancel:
        return TModalResult::Cancel;
    case TMessageKind::Ok:
    case TMessageKind::OkStop:
        break;
    }
    return TModalResult::Ok;
}

namespace {

// Without a GUI the message goes to the log and the dialog answers as if it was closed.
class TLoggingMessageDialogs : public IMessageDialogs {
public:
    TMessageAnswer Show(const TMessageRequest& request) override
    {
        Log().Write(3, lkInfo, QStringLiteral("Meldung (nicht angezeigt): ") + request.Caption
                                   + QStringLiteral(": ") + request.Msg);
        return {CancelResult(request.Kind), false};
    }
};

IMessageDialogs*& CurrentDialogs()
{
    static IMessageDialogs* dialogs = nullptr;
    return dialogs;
}

// Single way to the dialogs for the helpers here. The request is taken by value so that the
// caption can be filled in without changing the caller's copy.
TMessageAnswer ShowRequest(TMessageRequest request)
{
    if (request.Caption.isEmpty())
        request.Caption = QString::fromLatin1(ApplicationName);
    return MessageDialogs().Show(request);
}

// Leaves DefaultCursor and DefaultNo at false; callers that need them set them on the returned
// request.
TMessageRequest MakeRequest(const QString& msg, const QString& caption, TMessageKind kind,
                            TTextAlignment alignment = TTextAlignment::Center,
                            const QString& dontShowText = {})
{
    TMessageRequest request;
    request.Msg = msg;
    request.Caption = caption;
    request.Kind = kind;
    request.Alignment = alignment;
    request.DontShowText = dontShowText;
    return request;
}

} // namespace

IMessageDialogs* SetMessageDialogs(IMessageDialogs* dialogs)
{
    IMessageDialogs* previous = CurrentDialogs();
    CurrentDialogs() = dialogs;
    return previous;
}

// Looks up the implementation at each call, so a change through SetMessageDialogs takes effect
// with the next dialog. The logging fallback is static, so the returned reference stays valid.
IMessageDialogs& MessageDialogs()
{
    static TLoggingMessageDialogs fallback;
    IMessageDialogs* dialogs = CurrentDialogs();
    return dialogs ? *dialogs : fallback;
}

TRecordingMessageDialogs::TRecordingMessageDialogs() : FPrevious(SetMessageDialogs(this)) {}

// Restores the former implementation only while this object is still the installed one; a recorder
// installed later is not pushed out. Nested recorders should therefore end in reverse order.
TRecordingMessageDialogs::~TRecordingMessageDialogs()
{
    if (CurrentDialogs() == this)
        SetMessageDialogs(FPrevious);
}

TMessageAnswer TRecordingMessageDialogs::Show(const TMessageRequest& request)
{
    // Recorded before answering, with the caption already filled in when the call came through the
    // helpers. Queued answers are used from the front, one per dialog.
    Requests << request;
    if (!Answers.isEmpty())
        return Answers.takeFirst();
    return {CancelResult(request.Kind), false};
}

TModalResult ShowMessageDialog(const QString& msg, const QString& caption, const QString& kind)
{
    return ShowRequest(MakeRequest(msg, caption, MessageKindFromText(kind))).Result;
}

TModalResult ShowMessageDialogAligned(const QString& msg, TTextAlignment alignment, const QString& caption,
                                      const QString& kind)
{
    return ShowRequest(MakeRequest(msg, caption, MessageKindFromText(kind), alignment)).Result;
}

TModalResult ShowMessageDialogEx(const QString& msg, const QString& caption, const QString& kind,
                                 const QString& dontShowText, bool& dontShow)
{
    const TMessageAnswer answer =
        ShowRequest(MakeRequest(msg, caption, MessageKindFromText(kind), TTextAlignment::Center, dontShowText));
    // Without a check box text the flag is ignored, whatever the implementation reports.
    if (answer.DontShowChecked && !dontShowText.isEmpty())
        dontShow = true;
    return answer.Result;
}

// Logs before showing, so the entry is written even while the dialog is still waiting for the
// user. The constructors above call this with ready text, because no text service may exist yet.
void ShowErrorBox(const QString& msg, const QString& caption, int style)
{
    Q_UNUSED(style);
    Log().Write(2, lkError, QStringLiteral("Fehlerbox mit folgendem Text: ") + msg);
    TMessageRequest request = MakeRequest(msg, caption, TMessageKind::OkStop);
    request.DefaultCursor = true;
    ShowRequest(request);
}

// Uses text 9855 with What as its first argument and falls back to the German sentence when that
// comes out empty. If reading the text itself fails, the lookup error box appears first.
QString FailedActionText(const QString& what)
{
    const QString text = TText::GetTextFmt(9855, what);
    if (!text.isEmpty())
        return text;
    return QStringLiteral("Bei dieser Aktion ist ein Fehler aufgetreten (%1). Die Aktion wurde abgebrochen, das "
                          "Programm läuft weiter.")
        .arg(what);
}

// Unlike ShowErrorBox it writes no log entry of its own.
void ShowWarningText(const QString& text)
{
    TMessageRequest request = MakeRequest(text, QString(), TMessageKind::Ok);
    request.DefaultCursor = true;
    ShowRequest(request);
}

void ShowTextErrorBox(int nr)
{
    ShowErrorBox(GetText(nr), QString(), 48);
}

// A text that is missing or whose placeholders do not fit comes out empty, and the box is then
// shown with an empty message.
void ShowTextErrorBoxFmt(int nr, const QString& s1, const QString& s2, const QString& s3)
{
    ShowErrorBox(TText::GetTextFmt(nr, s1, s2, s3), QString(), 48);
}

// Takes the caption first, the reverse of ShowMessageDialog; both are plain strings, so the
// compiler does not notice a mix-up.
void ShowInfoBox(const QString& caption, const QString& msg, TTextAlignment alignment)
{
    ShowMessageDialogAligned(msg, alignment, caption, QStringLiteral("MB_OK"));
}

void ShowProgramInfoBox(const QString& msg, TTextAlignment alignment)
{
    ShowInfoBox(QString::fromLatin1(ApplicationName), msg, alignment);
}

void ShowTextInfoBox(int nr, TTextAlignment alignment)
{
    ShowProgramInfoBox(GetText(nr), alignment);
}

// Only an explicit Yes gives true; a closed dialog counts as no.
bool ConfirmYesNo(const QString& msg, const QString& caption)
{
    return ShowMessageDialog(msg, caption, QStringLiteral("MB_JN")) == TModalResult::Yes;
}

bool ConfirmYesNoDontAsk(const QString& msg, const QString& caption, const QString& dontAskText, bool& dontAsk)
{
    // Without a check box text dontAsk is left untouched.
    if (dontAskText.isEmpty())
        return ConfirmYesNo(msg, caption);
    return ShowMessageDialogEx(msg, caption, QStringLiteral("MB_JN"), dontAskText, dontAsk) == TModalResult::Yes;
}

// Builds its own request because ShowMessageDialogEx offers no way to set DefaultNo.
bool ConfirmDeletion(const QString& msg, const QString& caption, const QString& dontAskText, bool& dontAsk)
{
    TMessageRequest request = MakeRequest(msg, caption, TMessageKind::YesNo, TTextAlignment::Center, dontAskText);
    request.DefaultNo = true;
    const TMessageAnswer answer = ShowRequest(request);
    if (!dontAskText.isEmpty() && answer.DontShowChecked)
        dontAsk = true;
    return answer.Result == TModalResult::Yes;
}

bool ConfirmTextFmt(int nr, const QString& s1, const QString& s2, const QString& s3)
{
    return ConfirmYesNo(TText::GetTextFmt(nr, s1, s2, s3), QString());
}

} // namespace environment
