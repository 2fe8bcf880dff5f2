#include "FileChecker.h"

#include "ADOHelper.h"
#include "WriteTransaction.h"
#include "logger.h"

#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace environment {

namespace {

// --- a small reader of SQLite's schema text -----------------------------------------------------

struct TToken {
    // Quoted is a name in double quotes, backticks or brackets, String a literal in single quotes.
    // Keeping them apart lets names be compared without case while literals keep theirs.
    enum TKind { Word, Quoted, String, Number, Punct };
    TKind Kind;
    // The source slice as written, quotes included, so a quoted name such as "(" can't be taken
    // for a parenthesis when Text is compared.
    QString Text;
    // Begin and End are offsets into the tokenized string, End being one past the last character.
    // ParseCreateTable uses them to cut out original text with its spacing and comments.
    qsizetype Begin;
    qsizetype End;
};

// Walks the text once; each branch moves i forward by at least one character, so the loop ends on
// malformed text too. Comments and white space yield no token, and an unclosed comment or quote
// runs to the end of the text instead of failing.
std::vector<TToken> Tokenize(const QString& sql)
{
    std::vector<TToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // Stops on the newline itself, which the white space branch then skips.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar closing = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == closing) {
                    // A doubled quote stands for one quote inside the token, so both characters
                    // are passed over: 'it''s' becomes one String token. Brackets have no such
                    // escape, hence the exception for the closing bracket.
                    if (closing != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == closing) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j has reached n, and j + 1 would lie past the end.
            const qsizetype end = qMin(j + 1, n);
            tokens.push_back({c == QLatin1Char('\'') ? TToken::String : TToken::Quoted, sql.mid(i, end - i), i, end});
            i = end;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            // A sign belongs to the number just after an exponent letter: 1.5e-3 is one token,
            // while 5-3 gives the three tokens 5, - and 3. A leading sign is a separate Punct
            // token, which IsConstantDefault allows for.
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('.') ||
                             ((sql.at(j) == QLatin1Char('+') || sql.at(j) == QLatin1Char('-')) &&
                              (sql.at(j - 1) == QLatin1Char('e') || sql.at(j - 1) == QLatin1Char('E')))))
                ++j;
            tokens.push_back({TToken::Number, sql.mid(i, j - i), i, j});
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            tokens.push_back({TToken::Word, sql.mid(i, j - i), i, j});
            i = j;
        } else {
            // Punctuation goes one character at a time, so >= becomes two tokens. Both sides of a
            // comparison are split the same way, so this does not disturb it.
            tokens.push_back({TToken::Punct, QString(c), i, i + 1});
            ++i;
        }
    }
    return tokens;
}

// Changes Quoted tokens only; a String literal keeps its quotes. The outer pair is cut off and
// doubled inner quotes are halved, so "a""b" gives a"b.
QString Unquote(const TToken& token)
{
    if (token.Kind != TToken::Quoted)
        return token.Text;
    const QChar open = token.Text.at(0);
    QString inner = token.Text.mid(1, token.Text.size() - 2);
    if (open != QLatin1Char('['))
        inner.replace(QString(2, open), QString(open));
    return inner;
}

// A quoted name does not match, so a column called "check" in quotes is not mistaken for the
// keyword.
bool IsWord(const TToken& token, const char* word)
{
    return token.Kind == TToken::Word && token.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Names are compared without regard to case and quoting; literals stay as written.
QString NormalToken(const TToken& token)
{
    switch (token.Kind) {
    case TToken::Word:
    case TToken::Quoted:
        return Unquote(token).toUpper();
    default:
        return token.Text;
    }
}

// Joins tokens from up to, but not including, to with single blanks. [Id]  integer and "ID"
// INTEGER both give ID INTEGER, so layout, case and quoting cause no difference between template
// and target.
QString Normalise(const std::vector<TToken>& tokens, size_t from, size_t to)
{
    QStringList parts;
    for (size_t i = from; i < to; ++i)
        parts << NormalToken(tokens[i]);
    return parts.join(QLatin1Char(' '));
}

// A null or empty text gives an empty result, so "no options" compares equal however it is held.
QString Normalise(const QString& sql)
{
    const auto tokens = Tokenize(sql);
    return Normalise(tokens, 0, tokens.size());
}

// A constant default (a literal, possibly signed or in parentheses): the only kind that ALTER TABLE
// ADD COLUMN accepts.
bool IsConstantDefault(const QString& defaultSql)
{
    // Outer parentheses are peeled off pair by pair: (-1) leaves the tokens - and 1 and counts as
    // constant. (1)+(2) loses its outer characters, leaves five tokens and is refused, as is
    // CURRENT_TIMESTAMP, a single word not in the list below.
    auto tokens = Tokenize(defaultSql);
    while (tokens.size() >= 2 && tokens.front().Text == QLatin1String("(") && tokens.back().Text == QLatin1String(")"))
        tokens = std::vector<TToken>(tokens.begin() + 1, tokens.end() - 1);
    if (tokens.size() == 2 && (tokens[0].Text == QLatin1String("-") || tokens[0].Text == QLatin1String("+")))
        return tokens[1].Kind == TToken::Number;
    // A blob literal such as X'00' is read by Tokenize as the word X followed by a String.
    if (tokens.size() == 2)
        return (IsWord(tokens[0], "X")) && tokens[1].Kind == TToken::String;
    if (tokens.size() != 1)
        return false;
    return tokens[0].Kind == TToken::Number || tokens[0].Kind == TToken::String || IsWord(tokens[0], "NULL") ||
           IsWord(tokens[0], "TRUE") || IsWord(tokens[0], "FALSE");
}

// A column without a DEFAULT clause has a null QString here, as set in ReadTableDef; an explicit
// DEFAULT NULL arrives as text. Both mean that a row which leaves the column out gets null.
bool IsNullDefault(const QString& defaultSql)
{
    return defaultSql.isNull() || defaultSql.trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}


// --- case-insensitive name lists ----------------------------------------------------------------

bool HasName(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

// Takes out the first match and reports whether there was one; RunChecks treats false as an error.
bool RemoveName(QStringList& list, const QString& name)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

// The names of the first list that the second lacks, in the order and spelling of the first.
QStringList Missing(const QStringList& from, const QStringList& in)
{
    QStringList result;
    for (const QString& name : from)
        if (!HasName(in, name))
            result << name;
    return result;
}

// --- reading the schema -------------------------------------------------------------------------

const QStringList& ColumnConstraintStarts()
{
    // A type may consist of several words, as in DOUBLE PRECISION. It ends at the first of these
    // words, or at a token that is neither a word nor a quoted name.
    static const QStringList words{QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("NOT"),
                                   QStringLiteral("NULL"),       QStringLiteral("UNIQUE"),  QStringLiteral("CHECK"),
                                   QStringLiteral("DEFAULT"),    QStringLiteral("COLLATE"), QStringLiteral("REFERENCES"),
                                   QStringLiteral("GENERATED"),  QStringLiteral("AS")};
    return words;
}

// Tells a table constraint from a column by the first token of an item. A quoted token does not
// match, so it starts a column.
bool IsTableConstraintStart(const TToken& token)
{
    return IsWord(token, "CONSTRAINT") || IsWord(token, "PRIMARY") || IsWord(token, "UNIQUE") ||
           IsWord(token, "CHECK") || IsWord(token, "FOREIGN");
}

// Parses the column definitions of CREATE TABLE; fills what PRAGMA table_info does not report.
bool ParseCreateTable(TTableDef& def, std::vector<TColumnDef>& parsed)
{
    const auto tokens = Tokenize(def.Sql);
    size_t open = 0;
    while (open < tokens.size() && tokens[open].Text != QLatin1String("("))
        ++open;
    if (open >= tokens.size())
        return false;
    size_t close = open + 1;
    int depth = 1;
    std::vector<std::pair<size_t, size_t>> items;
    size_t itemStart = open + 1;
    // Cuts the list at commas of depth 1 only, so the commas inside DECIMAL(10, 2) or a CHECK
    // expression do not split an item. The loop leaves close on the matching parenthesis.
    for (; close < tokens.size(); ++close) {
        const QString& t = tokens[close].Text;
        if (tokens[close].Kind != TToken::Punct)
            continue;
        if (t == QLatin1String("(")) {
            ++depth;
        } else if (t == QLatin1String(")")) {
            if (--depth == 0)
                break;
        } else if (t == QLatin1String(",") && depth == 1) {
            items.emplace_back(itemStart, close);
            itemStart = close + 1;
        }
    }
    if (close >= tokens.size())
        return false;
    // The last item has no comma after it and is added here.
    items.emplace_back(itemStart, close);
    // Body is the original text between the outer parentheses and Options what follows them, such
    // as WITHOUT ROWID. CreateStatement puts both together again under another table name.
    def.Body = def.Sql.mid(tokens[open].End, tokens[close].Begin - tokens[open].End);
    def.Options = def.Sql.mid(tokens[close].End).trimmed();
    const QString options = Normalise(tokens, close + 1, tokens.size());
    def.WithoutRowid = options.contains(QLatin1String("WITHOUT ROWID"));

    QStringList tableConstraints;
    for (const auto& [from, to] : items) {
        if (from >= to)
            continue;
        if (IsTableConstraintStart(tokens[from])) {
            tableConstraints << Normalise(tokens, from, to);
            continue;
        }
        TColumnDef column;
        column.Name = Unquote(tokens[from]);
        // Kept as written because AlterTable places it unchanged after ADD COLUMN.
        column.Definition = def.Sql.mid(tokens[from].Begin, tokens[to - 1].End - tokens[from].Begin);
        size_t i = from + 1;
        QStringList typeWords;
        while (i < to && (tokens[i].Kind == TToken::Word || tokens[i].Kind == TToken::Quoted) &&
               !ColumnConstraintStarts().contains(tokens[i].Text.toUpper()))
            typeWords << Unquote(tokens[i++]).toUpper();
        if (i < to && tokens[i].Text == QLatin1String("(")) {
            bool first = true;
            for (++i; i < to && tokens[i].Text != QLatin1String(")"); ++i) {
                // The first number is the size; in DECIMAL(10, 2) that is 10, and the scale 2 is
                // not compared.
                if (first && tokens[i].Kind == TToken::Number) {
                    column.DefinedSize = tokens[i].Text.toInt();
                    first = false;
                }
            }
            ++i;
        }
        column.DeclaredType = typeWords.join(QLatin1Char(' '));
        QStringList constraints;
        for (; i < to; ++i) {
            // NOT NULL and a lone NULL are left out of Constraints because nullability is compared
            // through NotNull. The NULL of DEFAULT NULL is part of the default and stays. The
            // default itself therefore remains in Constraints, so a different default shows up as
            // a different constraint text.
            if (IsWord(tokens[i], "NOT") && i + 1 < to && IsWord(tokens[i + 1], "NULL")) {
                ++i;
            } else if (IsWord(tokens[i], "NULL") && !(i > from && IsWord(tokens[i - 1], "DEFAULT"))) {
            } else if (IsWord(tokens[i], "COLLATE") && i + 1 < to) {
                column.Collation = Unquote(tokens[++i]).toUpper();
            } else {
                constraints << NormalToken(tokens[i]);
            }
        }
        column.Constraints = constraints.join(QLatin1Char(' '));
        // BINARY is SQLite's default collation, so naming it must not differ from naming none.
        if (column.Collation == QLatin1String("BINARY"))
            column.Collation.clear();
        parsed.push_back(column);
    }
    def.TableConstraints = tableConstraints.join(QLatin1String(", "));
    return true;
}

bool ReadIndexes(const QSqlDatabase& db, TTableDef& def, QString& error)
{
    // Indexes that SQLite makes by itself for UNIQUE or PRIMARY KEY have a null sql. They are
    // skipped, as they come and go with the table definition and cannot be created by a statement
    // of their own.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                 "COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid"));
    query.addBindValue(def.Name);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        TIndexDef index;
        index.Name = query.value(0).toString();
        index.Sql = query.value(1).toString();
        const auto tokens = Tokenize(index.Sql);
        size_t on = 0;
        while (on < tokens.size() && !IsWord(tokens[on], "ON"))
            ++on;
        // Runs from ON to the end, so it covers the table, column order, DESC, collations and a
        // WHERE clause, but not the index name. UNIQUE stands before ON and is recorded separately
        // below.
        index.Shape = Normalise(tokens, on, tokens.size());
        index.Unique = tokens.size() > 1 && IsWord(tokens[1], "UNIQUE");
        def.Indexes.push_back(index);
    }
    for (TIndexDef& index : def.Indexes) {
        QSqlQuery columns(db);
        // key = 1 keeps the columns the index was declared on and leaves out the row number that
        // SQLite appends. An expression has no column name and yields an empty string, which
        // IndexUsesColumns passes over.
        columns.prepare(QStringLiteral("SELECT name FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"));
        columns.addBindValue(index.Name);
        if (!columns.exec()) {
            error = columns.lastError().text();
            return false;
        }
        while (columns.next())
            index.Columns << columns.value(0).toString();
    }
    return true;
}

} // namespace

// A range test, which relies on the ADO codes for variable-length text being adjacent.
bool IsTextType(int dataType)
{
    return dataType >= adVarChar && dataType <= adLongVarWChar;
}

// The order of the tests decides, since a type name can match several: BOOL goes before INT, and
// INT before the text types. Spellings with the same result count as the same type in PlanTable,
// so INT against BIGINT is no change. Names that match nothing, such as DECIMAL, end as adNumeric.
int DataTypeOfDeclaredType(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("BOOL")) || t == QLatin1String("BIT") || t == QLatin1String("YESNO"))
        return adBoolean;
    if (t.contains(QLatin1String("INT")))
        return adInteger;
    if (t.contains(QLatin1String("GUID")) || t.contains(QLatin1String("UUID")))
        return adGUID;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return adVarWChar;
    if (t.contains(QLatin1String("MEMO")))
        return adLongVarWChar;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return adLongVarBinary;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return adDouble;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return adDate;
    return adNumeric;
}

// Points into Columns, so the result is valid while this definition exists and its column list is
// unchanged; nullptr when no column has the name. Index below works the same way.
const TColumnDef* TTableDef::Column(const QString& name) const
{
    for (const TColumnDef& column : Columns)
        if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

const TIndexDef* TTableDef::Index(const QString& name) const
{
    for (const TIndexDef& index : Indexes)
        if (index.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

QStringList TTableDef::ColumnNames() const
{
    QStringList names;
    for (const TColumnDef& column : Columns)
        names << column.Name;
    return names;
}

QStringList TTableDef::IndexNames() const
{
    QStringList names;
    for (const TIndexDef& index : Indexes)
        names << index.Name;
    return names;
}

QString TTableDef::CreateStatement(const QString& tableName) const
{
    // One arg call with all three texts replaces the markers in a single pass, so a %1 that
    // happens to stand inside Body is not replaced in turn.
    return QStringLiteral("CREATE TABLE %1 (%2)%3")
        .arg(QuoteIdentifier(tableName), Body, Options.isEmpty() ? QString() : QLatin1Char(' ') + Options);
}

bool ReadTableNames(const QSqlDatabase& db, QStringList& names, QString& error)
{
    names.clear();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))) {
        error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        const QString name = query.value(0).toString();
        // Tables with these prefixes are neither compared nor dropped. That keeps sqlite_sequence,
        // which SQLite manages itself, out of RunChecks.
        if (!name.startsWith(QLatin1String("MSYS"), Qt::CaseInsensitive) &&
            !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            names << name;
    }
    return true;
}

bool ReadTableDef(const QSqlDatabase& db, const QString& table, TTableDef& def, QString& error)
{
    def = TTableDef();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    query.addBindValue(table);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    if (!query.next()) {
        error = QStringLiteral("Tabelle \"%1\" nicht gefunden").arg(table);
        return false;
    }
    // Takes the stored spelling, which can differ in case from the requested one.
    def.Name = query.value(0).toString();
    def.Sql = query.value(1).toString();
    query.finish();

    std::vector<TColumnDef> parsed;
    if (!ParseCreateTable(def, parsed)) {
        error = QStringLiteral("Definition der Tabelle \"%1\" nicht lesbar").arg(def.Name);
        return false;
    }
    query.prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid"));
    query.addBindValue(def.Name);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    int keyColumns = 0;
    while (query.next()) {
        TColumnDef column;
        const QString name = query.value(0).toString();
        for (const TColumnDef& candidate : parsed)
            if (candidate.Name.compare(name, Qt::CaseInsensitive) == 0)
                column = candidate;
        // No parsed column had this name, so the two sources disagree and the definition is not
        // used.
        if (column.Name.isEmpty()) {
            error = QStringLiteral("Definition der Spalte \"%1\" in Tabelle \"%2\" nicht lesbar").arg(name, def.Name);
            return false;
        }
        column.Name = name;
        column.NotNull = query.value(2).toInt() != 0;
        // The default is SQL text, quotes included for a string, so RebuildTable can place it in a
        // statement. A null QString marks a column without one.
        column.Default = query.value(3).isNull() ? QString() : query.value(3).toString();
        // The position within the primary key, counted from 1; 0 means that the column is not part
        // of it.
        column.PrimaryKey = query.value(4).toInt();
        column.Type = DataTypeOfDeclaredType(column.DeclaredType);
        if (column.PrimaryKey > 0)
            ++keyColumns;
        def.Columns.push_back(column);
    }
    // The one column that stands for the row number numbers new rows by itself.
    for (TColumnDef& column : def.Columns)
        column.AutoIncrement = !def.WithoutRowid && keyColumns == 1 && column.PrimaryKey == 1 &&
                               column.DeclaredType == QLatin1String("INTEGER");
    return ReadIndexes(db, def, error);
}

bool IndexUsesColumns(const TIndexDef& index, const QStringList& list)
{
    for (const QString& column : index.Columns)
        if (!column.isEmpty() && HasName(list, column))
            return true;
    return false;
}

// --- TFileChecker -------------------------------------------------------------------------------

struct TFileChecker::TTablePlan {
    QStringList AddList;         // template columns missing in the target
    QStringList DropColumns;     // target columns missing in the template
    // Each entry also adds a reason, so a table with a changed column is rebuilt, not altered.
    QStringList ChangedColumns;  // columns whose definition differs
    QStringList Reasons;         // why ALTER TABLE cannot do it; empty: it can
    QStringList DropIndexes;     // target indexes to drop
    QStringList AddIndexes;      // template indexes to (re)create
};

TFileChecker::TFileChecker(const QString& templateFile, const QString& targetFile)
    : FTemplateFile(templateFile), FTargetFile(targetFile)
{
    // Lock and journal files of the target are left alone: the engine rolls back a journal left by
    // a crash when the file is opened, and a lock held by another program makes the open fail.
    FTemplateConnection = std::make_unique<TCheckConnection>(templateFile, TCheckConnection::cmReadOnly);
    FTargetConnection = std::make_unique<TCheckConnection>(targetFile, TCheckConnection::cmExclusive);
}

TFileChecker::~TFileChecker()
{
    // Explicit resets close the target before the template, whatever order the members are
    // declared in.
    FTargetConnection.reset();
    FTemplateConnection.reset();
}

QSqlDatabase TFileChecker::Template() const
{
    return FTemplateConnection->Database();
}

// QSqlDatabase copies share one connection, so queries built from this one run inside the open
// transaction and see its uncommitted changes.
QSqlDatabase TFileChecker::Target() const
{
    return FTargetConnection->Database();
}

// More than a message: once FErrors has an entry, ExecuteSQL refuses further statements and
// Equalize rolls back. Do not use it for mere notes.
void TFileChecker::Record(const QString& entry)
{
    FErrors << entry;
}

bool TFileChecker::ExecuteSQL(const QString& statement, const QVariantList& values)
{
    // The run stops at its first failure: it is rolled back as a whole, and a statement run after
    // SQLite ended the transaction on its own (a full disk) would commit by itself.
    if (!FErrors.isEmpty())
        return false;
    if (!TransactionActive(Target())) {
        Record(QStringLiteral("Fehler in ExecuteSQL vor der Anweisung \"%1\": die Transaktion ist beendet").arg(statement));
        return false;
    }
    QSqlQuery query(Target());
    bool ok = query.prepare(statement);
    if (ok) {
        // Values are bound in order to the ? markers. Names of tables and columns cannot be bound,
        // so callers put them into the statement through QuoteIdentifier.
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        Record(QStringLiteral("Fehler in ExecuteSQL beim Ausführen der Anweisung \"%1\": %2")
                   .arg(statement, query.lastError().text()));
    return ok;
}

// False for a failed query and for an empty table. It records nothing itself, as Equalize throws
// in both cases.
bool TFileChecker::ReadSystemVersion(const QSqlDatabase& db, QString& version)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT Version FROM KVRSystem")) || !query.next())
        return false;
    version = query.value(0).toString();
    return true;
}

// An empty result means either that the table has no row or that the query failed; only the
// failure is recorded, which then ends the run in a rollback. The operation goes into the error
// text and nowhere else.
QString TFileChecker::GetTableVersion(const QSqlDatabase& db, const QString& table, const QString& operation)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT Version FROM KVRTABLES WHERE Tabellenname = ? COLLATE NOCASE"));
    query.addBindValue(table);
    if (!query.exec()) {
        Record(QStringLiteral("Fehler in %1 bei Tabelle \"%2\"").arg(operation, table));
        return {};
    }
    return query.next() ? query.value(0).toString().trimmed() : QString();
}

void TFileChecker::SetTableVersionProjekt(const QString& table, const QString& version)
{
    // A missing row stays missing: the table is then examined again at the next run.
    if (!ExecuteSQL(QStringLiteral("UPDATE KVRTABLES SET Version = ? WHERE Tabellenname = ? COLLATE NOCASE"),
                    {version, table}))
        Record(QStringLiteral("Fehler in SetTableVersionProjekt bei Tabelle \"%1\"").arg(table));
}

// Nothing here clears FErrors, so a checker serves one run, and EqualizeDatabase makes a new one
// for each call. Both system versions must be readable, otherwise it throws before any change.
TEqualizeOutcome TFileChecker::Equalize()
{
    QString templateVersion;
    QString targetVersion;
    if (!ReadSystemVersion(Template(), templateVersion))
        throw EDatabaseCheckError(QStringLiteral("Fehler in Equalize: keine Version in KVRSystem von \"%1\"").arg(FTemplateFile));
    if (!ReadSystemVersion(Target(), targetVersion))
        throw EDatabaseCheckError(QStringLiteral("Fehler in Equalize: keine Version in KVRSystem von \"%1\"").arg(FTargetFile));
    // Tests for equality, not for newer or older: any difference moves the target to the
    // template's version. When they are equal, table versions are not looked at and the rollback
    // just ends the transaction.
    if (templateVersion == targetVersion) {
        FTargetConnection->Rollback();
        return TEqualizeOutcome::Unchanged;
    }

    RunChecks();
    // Comes after all table work and in the same transaction, so the new version cannot be stored
    // without the schema it stands for.
    if (FErrors.isEmpty())
        ExecuteSQL(QStringLiteral("UPDATE KVRSystem SET Version = ?"), {templateVersion});
    QString commitError;
    // A failed commit is recorded like any other error and so falls into the rollback branch
    // below.
    if (FErrors.isEmpty() && !FTargetConnection->Commit(commitError))
        Record(QStringLiteral("Fehler in Equalize beim Abschluss: %1").arg(commitError));
    if (!FErrors.isEmpty()) {
        // Nothing of the run stays: the file keeps its old schema, rows and version.
        FTargetConnection->Rollback();
        for (const QString& entry : FErrors)
            Log().Write(1, lkError, entry);
        // Carries the entries twice: joined in the message text and as a list for the caller.
        throw EDatabaseCheckError(QStringLiteral("Fehler in Equalize: \"%1\" bleibt auf Version %2\n%3")
                                      .arg(FTargetFile, targetVersion, FErrors.join(QLatin1Char('\n'))),
                                  FErrors);
    }
    Log().Write(3, lkInfo,
                QStringLiteral("Datenbank \"%1\" von Version %2 auf %3 aktualisiert").arg(FTargetFile, targetVersion, templateVersion));
    return TEqualizeOutcome::Upgraded;
}

void TFileChecker::RunChecks()
{
    QString error;
    // The template is read first, and the || skips the target when that fails, so error belongs to
    // the list that failed.
    if (!ReadTableNames(Template(), FTemplateTables, error) || !ReadTableNames(Target(), FTargetTables, error)) {
        Record(QStringLiteral("Fehler in Equalize: %1").arg(error));
        return;
    }
    // The version tables are kept by this run itself, never compared.
    for (QStringList* list : {&FTemplateTables, &FTargetTables}) {
        for (const QString& name : {QStringLiteral("KVRTABLES"), QStringLiteral("KVRSystem")}) {
            if (!RemoveName(*list, name)) {
                Record(QStringLiteral("Fehler in Equalize"));
                return;
            }
        }
    }
    // New tables are collected and added after the obsolete ones are dropped. Index names are
    // unique within a SQLite database, so an index that moves from an obsolete table to a new one
    // can be created only once the old table is gone.
    QStringList newTables;
    for (const QString& table : FTemplateTables) {
        if (HasName(FTargetTables, table))
            CheckTable(table);
        else
            newTables << table;
    }
    for (const QString& table : FTargetTables)
        if (!HasName(FTemplateTables, table))
            DropTable(table);
    for (const QString& table : newTables)
        AddTable(table);
}

void TFileChecker::AddTable(const QString& table)
{
    TTableDef templ;
    QString error;
    if (!ReadTableDef(Template(), table, templ, error)) {
        Record(QStringLiteral("Fehler in AddTable beim Hinzufügen von Tabelle \"%1\": %2").arg(table, error));
        return;
    }
    // The new table starts empty, with the template's own definition and indexes.
    if (!ExecuteSQL(templ.Sql))
        return;
    // The result can be ignored: a failure is in FErrors, and the two steps below then change
    // nothing.
    CreateIndexes(templ, templ.IndexNames());
    ExecuteSQL(QStringLiteral("INSERT INTO KVRTABLES (Tabellenname, Version) VALUES (?, ?)"),
               {templ.Name, QStringLiteral("1.000")});
    // Overwrites the starting 1.000 at once with the template's version: with 1.030 there, the row
    // ends at 1.030 and the next CheckTable finds both sides equal.
    SetTableVersionProjekt(templ.Name, GetTableVersion(Template(), templ.Name, QStringLiteral("GetTableVersionClean")));
}

void TFileChecker::DropTable(const QString& table)
{
    // SQLite removes the table's indexes along with it. The name is quoted into this statement,
    // while the DELETE can bind it as a value.
    ExecuteSQL(QStringLiteral("DROP TABLE ") + QuoteIdentifier(table));
    ExecuteSQL(QStringLiteral("DELETE FROM KVRTABLES WHERE Tabellenname = ? COLLATE NOCASE"), {table});
}

void TFileChecker::CheckTable(const QString& table)
{
    const QString templateVersion = GetTableVersion(Template(), table, QStringLiteral("GetTableVersionClean"));
    const QString targetVersion = GetTableVersion(Target(), table, QStringLiteral("GetTableVersionProjekt"));
    // Versions are compared as text, so 1.0 and 1.00 differ. Two empty versions are equal, so a
    // table listed in neither file is skipped.
    if (templateVersion == targetVersion)
        return;

    TTableDef templ;
    TTableDef target;
    TTablePlan plan;
    QString error;
    if (!ReadTableDef(Template(), table, templ, error) || !ReadTableDef(Target(), table, target, error) ||
        !PlanTable(templ, target, plan)) {
        Record(QStringLiteral("Fehler in CheckTable beim Prüfen von Tabelle \"%1\": %2").arg(table, error));
        return;
    }
    bool done;
    // When the versions differ but the definitions match, the plan is empty, AlterTable runs no
    // statement and returns true, and just the version is updated.
    if (plan.Reasons.isEmpty()) {
        done = AlterTable(templ, target, plan);
    } else {
        Log().Write(3, lkInfo,
                    QStringLiteral("Tabelle \"%1\" wird neu aufgebaut: %2").arg(table, plan.Reasons.join(QStringLiteral(", "))));
        done = RebuildTable(templ, target, plan);
    }
    if (done)
        SetTableVersionProjekt(table, templateVersion);
}

bool TFileChecker::PlanTable(const TTableDef& templ, const TTableDef& target, TTablePlan& plan)
{
    // Columns are matched by name alone. A renamed column therefore appears in both lists, once as
    // new and once as dropped, and its values are not carried over.
    plan.AddList = Missing(templ.ColumnNames(), target.ColumnNames());
    plan.DropColumns = Missing(target.ColumnNames(), templ.ColumnNames());

    for (const TColumnDef& tc : templ.Columns) {
        const TColumnDef* gc = target.Column(tc.Name);
        if (!gc)
            continue;
        // Jet never let a boolean or a key column change its nullability; that alone is no reason to
        // rebuild a column here either.
        const bool mayBeNullable = tc.Type != adBoolean && tc.PrimaryKey == 0;
        // VARCHAR(50) against VARCHAR(80) differs in DefinedSize and makes the column changed; the
        // continue below then skips the finer tests, as a rebuild is already certain.
        const bool equal = tc.AutoIncrement == gc->AutoIncrement && tc.Type == gc->Type &&
                           tc.DefinedSize == gc->DefinedSize && tc.Collation == gc->Collation &&
                           (tc.NotNull == gc->NotNull || !mayBeNullable);
        if (!equal) {
            plan.ChangedColumns << tc.Name;
            continue;
        }
        // Constraints holds the default, CHECK and REFERENCES parts, so a difference in any of
        // them leads to a rebuild; the ALTER statements used here cannot change an existing
        // column.
        if (tc.Constraints != gc->Constraints || tc.PrimaryKey != gc->PrimaryKey)
            plan.Reasons << QStringLiteral("Eigenschaften von Spalte \"%1\"").arg(tc.Name);
        // A text column that stays NOT NULL without a default against a template that allows null
        // would refuse every new row that leaves it out.
        if (IsTextType(tc.Type) && gc->NotNull && !tc.NotNull && IsNullDefault(gc->Default))
            plan.Reasons << QStringLiteral("Nullable von Spalte \"%1\"").arg(tc.Name);
    }
    for (const QString& name : plan.ChangedColumns)
        plan.Reasons << QStringLiteral("Spalte \"%1\" geändert").arg(name);
    if (Normalise(templ.TableConstraints) != Normalise(target.TableConstraints) ||
        Normalise(templ.Options) != Normalise(target.Options))
        plan.Reasons << QStringLiteral("Tabellendefinition");

    for (const QString& name : plan.AddList) {
        // Not null, because AddList was drawn from the template's own column names.
        const TColumnDef* tc = templ.Column(name);
        // Mirrors what SQLite accepts in ADD COLUMN. INTEGER NOT NULL DEFAULT 0 can be added; the
        // same without a default cannot, since existing rows would hold null, and DEFAULT
        // CURRENT_TIMESTAMP cannot, being no constant. The word tests may match too much, which
        // costs a rebuild but no failure.
        const bool addable = tc->PrimaryKey == 0 && !tc->Constraints.contains(QLatin1String("UNIQUE")) &&
                             !tc->Constraints.contains(QLatin1String("GENERATED")) &&
                             !tc->Constraints.startsWith(QLatin1String("AS ")) &&
                             (tc->Default.isNull() || IsConstantDefault(tc->Default)) &&
                             !(tc->NotNull && IsNullDefault(tc->Default));
        if (!addable)
            plan.Reasons << QStringLiteral("neue Spalte \"%1\"").arg(name);
    }
    for (const QString& name : plan.DropColumns) {
        const TColumnDef* gc = target.Column(name);
        const QString upper = name.toUpper();
        // SQLite refuses DROP COLUMN for a key or UNIQUE column and for one that other constraints
        // use. The normalised texts hold names in upper case with blanks between tokens, so
        // dropping Kunde is caught by FOREIGN KEY ( KUNDE ).
        bool referenced = gc->PrimaryKey != 0 || gc->Constraints.contains(QLatin1String("UNIQUE")) ||
                          Normalise(target.TableConstraints).split(QLatin1Char(' ')).contains(upper);
        for (const TColumnDef& other : target.Columns)
            if (&other != gc && other.Constraints.split(QLatin1Char(' ')).contains(upper))
                referenced = true;
        if (referenced)
            plan.Reasons << QStringLiteral("Spalte \"%1\" entfällt").arg(name);
    }

    // Indexes: obsolete ones go, missing ones come, and one that differs from the template is made
    // anew from it (SQLite cannot change an index in place, not even its Unique flag).
    for (const TIndexDef& gi : target.Indexes) {
        const TIndexDef* ti = templ.Index(gi.Name);
        const bool sameColumns = ti && ti->Columns == gi.Columns && ti->PrimaryKey == gi.PrimaryKey &&
                                 ti->Shape == gi.Shape;
        if (!ti || !sameColumns || ti->Unique != gi.Unique || IndexUsesColumns(gi, plan.DropColumns) ||
            IndexUsesColumns(gi, plan.ChangedColumns)) {
            plan.DropIndexes << gi.Name;
            if (ti)
                plan.AddIndexes << ti->Name;
        }
    }
    for (const TIndexDef& ti : templ.Indexes)
        if (!target.Index(ti.Name))
            plan.AddIndexes << ti.Name;
    return true;
}

// Runs the template's stored CREATE INDEX text, which names its table, so that table must already
// exist in the target under the template's name. Each entry in names must be an index of templ, as
// the lookup result is used without a null test.
bool TFileChecker::CreateIndexes(const TTableDef& templ, const QStringList& names)
{
    bool ok = true;
    for (const QString& name : names) {
        if (!ExecuteSQL(templ.Index(name)->Sql)) {
            Record(QStringLiteral("Fehler in CheckTable bei Tabelle \"%1\" beim Hinzufügen von Index \"%2\"").arg(templ.Name, name));
            ok = false;
        }
    }
    return ok;
}

// The order of steps matters: indexes go first, because SQLite refuses to drop a column that is
// still indexed, and new columns come before new indexes, which may cover them.
bool TFileChecker::AlterTable(const TTableDef& templ, const TTableDef& target, const TTablePlan& plan)
{
    const QString table = QuoteIdentifier(target.Name);
    bool ok = true;
    for (const QString& name : plan.DropIndexes) {
        if (!ExecuteSQL(QStringLiteral("DROP INDEX ") + QuoteIdentifier(target.Index(name)->Name))) {
            Record(QStringLiteral("Fehler in CheckTable bei Tabelle \"%1\" beim Löschen von Index \"%2\"").arg(target.Name, name));
            ok = false;
        }
    }
    // A new column takes the template's definition with its default, which every existing row
    // then reads.
    for (const QString& name : plan.AddList) {
        if (!ExecuteSQL(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, templ.Column(name)->Definition))) {
            Record(QStringLiteral("Fehler in CheckTable bei Tabelle \"%1\" beim Hinzufügen von Spalte \"%2\"").arg(target.Name, name));
            ok = false;
        }
    }
    // The call stands left of && so that it is made even when ok is already false.
    ok = CreateIndexes(templ, plan.AddIndexes) && ok;
    for (const QString& name : plan.DropColumns) {
        if (!ExecuteSQL(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, QuoteIdentifier(target.Column(name)->Name)))) {
            Record(QStringLiteral("Fehler in CheckTable bei Tabelle \"%1\" beim Löschen von Spalte \"%2\"").arg(target.Name, name));
            ok = false;
        }
    }
    return ok;
}

bool TFileChecker::RebuildTable(const TTableDef& templ, const TTableDef& target, const TTablePlan& plan)
{
    // Adds the step that failed to whatever ExecuteSQL recorded. The half-built copy needs no
    // removal, as the rollback in Equalize takes it away.
    auto fail = [&](const QString& step) {
        Record(QStringLiteral("Fehler in CheckTable bei Tabelle \"%1\" beim Neuaufbau: %2").arg(target.Name, step));
        return false;
    };
    QStringList allNames;
    {
        // Reads all names, not just tables, because tables and indexes share one name space in
        // SQLite.
        QSqlQuery query(Target());
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master")))
            return fail(query.lastError().text());
        while (query.next())
            allNames << query.value(0).toString();
    }
    QString newName = target.Name + QStringLiteral("CopyX");
    // Tries KundenCopyX, then KundenCopyX2, KundenCopyX3 and so on for a table Kunden until a name
    // is free.
    for (int n = 2; HasName(allNames, newName); ++n)
        newName = target.Name + QStringLiteral("CopyX") + QString::number(n);

    // Every column that both hold keeps its values, key values included; a text column the template
    // made shorter keeps its first characters; a column the template made NOT NULL takes its
    // default where the row had none. New columns are left out and so take the template's default.
    QStringList into;
    // Parallel to into: entry k is the expression that fills column k, so both lists must grow at
    // the same end together.
    QStringList from;
    for (const TColumnDef& tc : templ.Columns) {
        const TColumnDef* gc = target.Column(tc.Name);
        if (!gc)
            continue;
        QString value = QuoteIdentifier(gc->Name);
        // For a column changed to VARCHAR(50) NOT NULL DEFAULT '-' the expression for Name becomes
        // substr(Name, 1, 50) and then COALESCE(substr(Name, 1, 50), '-'), with the name quoted.
        // substr of null stays null, so COALESCE must be the outer call.
        if (HasName(plan.ChangedColumns, tc.Name) && IsTextType(tc.Type) && tc.DefinedSize > 0)
            value = QStringLiteral("substr(%1, 1, %2)").arg(value).arg(tc.DefinedSize);
        // Without a usable default the value is copied as it is; a null then violates NOT NULL,
        // the INSERT fails and the whole run is rolled back.
        if (tc.NotNull && !IsNullDefault(tc.Default))
            value = QStringLiteral("COALESCE(%1, %2)").arg(value, tc.Default);
        into << QuoteIdentifier(tc.Name);
        from << value;
    }
    // Without a row-number column of its own the table still keeps its hidden row numbers.
    const bool templHasRowNumber =
        std::any_of(templ.Columns.begin(), templ.Columns.end(), [](const TColumnDef& c) { return c.AutoIncrement; });
    // A row-number column of the template is itself the hidden number, so it must not be set a
    // second time under an alias.
    if (!templ.WithoutRowid && !target.WithoutRowid && !templHasRowNumber) {
        for (const char* alias : {"rowid", "_rowid_", "oid"}) {
            const QString name = QString::fromLatin1(alias);
            // A real column called rowid hides that alias, so an alias is taken only if neither
            // table has a column of that name.
            if (!templ.Column(name) && !target.Column(name)) {
                into.prepend(name);
                from.prepend(name);
                break;
            }
        }
    }

    qint64 rows = -1;
    QVariant oldSequence;
    {
        QSqlQuery query(Target());
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdentifier(target.Name)) || !query.next())
            return fail(query.lastError().text());
        rows = query.value(0).toLongLong();
        query.finish();
        // sqlite_sequence exists only once the file has had an AUTOINCREMENT table. The counter
        // must be read now, because DROP TABLE deletes its row; with no row found, oldSequence
        // stays invalid and the restoring step is skipped.
        if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'")) && query.next()) {
            query.finish();
            query.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"));
            query.addBindValue(target.Name);
            if (query.exec() && query.next())
                oldSequence = query.value(0);
        }
    }

    if (!ExecuteSQL(templ.CreateStatement(newName)))
        return fail(QStringLiteral("neue Tabelle"));
    // With no shared column and no usable alias nothing is copied. The row count below then stops
    // the run, unless the old table was empty.
    if (!into.isEmpty() &&
        !ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                        .arg(QuoteIdentifier(newName), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")),
                             QuoteIdentifier(target.Name))))
        return fail(QStringLiteral("Umkopieren der Zeilen"));
    {
        // Compares the copy with the old table before that is dropped. The query sits in its own
        // block so that its statement has ended by then: SQLite refuses DROP TABLE while a read is
        // still open.
        QSqlQuery query(Target());
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QuoteIdentifier(newName)) || !query.next() ||
            query.value(0).toLongLong() != rows)
            return fail(QStringLiteral("Zeilenzahl"));
    }
    // The name becomes free only with the drop, which also removes the old indexes and so frees
    // their names for CreateIndexes. The result takes the template's spelling of the name.
    if (!ExecuteSQL(QStringLiteral("DROP TABLE ") + QuoteIdentifier(target.Name)) ||
        !ExecuteSQL(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteIdentifier(newName), QuoteIdentifier(templ.Name))))
        return fail(QStringLiteral("Umbenennen"));
    // Numbers handed out before stay used, also those of rows deleted since: nothing may reuse them.
    if (oldSequence.isValid() && templ.Sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
        // Leaves the higher of the two counters. If the old one was 120 and the highest copied key
        // is 90, the DELETE removes the 90, the INSERT writes 120 and the next row gets 121. A
        // counter already at 120 or above stays, and an absent one is created.
        if (!ExecuteSQL(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ? COLLATE NOCASE AND seq < ?"),
                        {templ.Name, oldSequence}) ||
            !ExecuteSQL(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? WHERE NOT EXISTS "
                                       "(SELECT 1 FROM sqlite_sequence WHERE name = ? COLLATE NOCASE)"),
                        {templ.Name, oldSequence, templ.Name}))
            return fail(QStringLiteral("Zähler"));
    }
    // Comes last because the stored index statements refer to the final table name, which exists
    // only after the rename.
    return CreateIndexes(templ, templ.IndexNames());
}

// Returns Unchanged or Upgraded; a failed run leaves as an EDatabaseCheckError. The checker is
// local, so both connections are released in either case.
TEqualizeOutcome EqualizeDatabase(const QString& templateFile, const QString& targetFile)
{
    TFileChecker checker(templateFile, targetFile);
    return checker.Equalize();
}

} // namespace environment
