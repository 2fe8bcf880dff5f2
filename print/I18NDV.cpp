/*
 * Looks up numbered texts in a database table and shows them in message boxes. The free functions
 * go through DVTextInstance, which makes one shared TDVText on demand; that object keeps the
 * connection and the highest number, and GetText reads one row for each call. When the object or
 * the database is lacking, an error text with the number takes the place of the wanted text, so a
 * message still appears. The Show and Ask functions pass the resulting string on to the
 * environment's boxes.
 */
#include "I18NDV.h"

#include "ADOHelper.h"
#include "PrintEngine.h"
#include "frmMeldungI18N.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace print {

namespace {

std::unique_ptr<TDVText>& Instance()
{
    static std::unique_ptr<TDVText> instance;
    return instance;
}

QString ErrorText(int number)
{
    return QStringLiteral("Fehler I18NDV Nr ") + QString::number(number);
}

} // namespace

TDVText::TDVText(const QString& tableName, const QString& folder)
    : FTableName(tableName)
    , FFileName(folder + QLatin1String(TextDatabaseFileName))
{
    QString error;
    if (QFile::exists(FFileName))
        FConnection = environment::OpenJetDatabase(FFileName, true, true, &error);
    // FHighest stays 0 on this way out, so GetText turns every number away before it touches the
    // null connection.
    if (!FConnection) {
        ShowWarningText(QStringLiteral("Dateifehler: Verbindung zur Textdatenbanktabelle ") + folder
                        + QStringLiteral("I18NDV.MDB konnte nicht hergestellt werden"));
        return;
    }
    try {
        const QSqlDatabase db = FConnection->Database();
        // A table name cannot be bound as a parameter; it is put into the statement as text and
        // goes through CheckedTable first.
        const QString table = environment::CheckedTable(db, FTableName);
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT nr FROM ") + table + QStringLiteral(" ORDER BY nr DESC LIMIT 1")))
            throw environment::EDatabaseError(query.lastError().text());
        if (query.next())
            FHighest = query.value(0).toInt();
    } catch (const std::exception&) {
        FHighest = 0;
        ShowWarningText(QStringLiteral("Dateifehler: Textdatenbanktabelle ") + folder
                        + QStringLiteral("I18NDV.MDB konnte nicht geöffnet werden"));
    }
}

TDVText::~TDVText() = default;

void TDVText::GetText(int number, QString& text) const
{
    if (number <= 0 || number > FHighest) {
        text = ErrorText(number);
        return;
    }
    try {
        const QSqlDatabase db = FConnection->Database();
        const QString table = environment::CheckedTable(db, FTableName);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE nr = :nr"));
        query.bindValue(QStringLiteral(":nr"), number);
        if (!query.exec())
            throw environment::EDatabaseError(query.lastError().text());
        if (!query.next())
            return;
        // A language the table has no column for reads as empty, so the fallbacks apply.
        const QSqlRecord record = query.record();
        auto column = [&](const QString& name) {
            for (int i = 0; i < record.count(); ++i)
                if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                    return query.value(i).toString();
            return QString();
        };
        // Column names are compared without regard to case, so "eng" finds ENG. An untranslated,
        // empty cell falls through to the next language in the same way as a missing column.
        QString value = column(EngineSettings().Language.trimmed());
        if (value.isEmpty())
            value = column(QStringLiteral("ENG"));
        if (value.isEmpty())
            value = column(QStringLiteral("GER"));
        text = value;
    } catch (const std::exception&) {
        // The pieces of this message cannot come from the table that just failed.
        ShowWarningText(QStringLiteral("Fehler beim Lesen der Texttabelle I18NDV.MDB"));
    }
}

QString TDVText::Text(int number) const
{
    QString text;
    GetText(number, text);
    return text;
}

void TDVText::GetTextFmt(int number, const QString& s1, const QString& s2, const QString& s3, QString& text) const
{
    // A number without a row leaves raw alone, so what the caller passed in Text then serves as
    // the pattern.
    QString raw = text;
    GetText(number, raw);
    text = environment::FormatText(raw, s1, s2, s3);
}

TDVText* DVTextInstance()
{
    if (!Instance()) {
        // Nothing is stored while the folder is not there, so a later call tries again. An object
        // once made stays until FreeDVTextInstance, with its folder and even without a database;
        // that keeps the warning about opening it to one.
        const QString folder = EngineSettings().TempFolder;
        if (folder.isEmpty() || !QDir(folder).exists())
            return nullptr;
        Instance() = std::make_unique<TDVText>(QStringLiteral("Texte"), folder);
    }
    return Instance().get();
}

void FreeDVTextInstance()
{
    Instance().reset();
}

QString DVString(int number)
{
    TDVText* texts = DVTextInstance();
    return texts ? texts->Text(number) : ErrorText(number);
}

QString DVStringFmt(int number, const QString& s1, const QString& s2, const QString& s3)
{
    TDVText* texts = DVTextInstance();
    if (!texts)
        return ErrorText(number);
    QString text;
    texts->GetTextFmt(number, s1, s2, s3, text);
    return text;
}

void ShowWarningText(const QString& text)
{
    // The qualified name is needed: without it the function would call itself.
    environment::ShowWarningText(text);
}

bool AskYesNo(const QString& text, const QString& caption)
{
    return environment::ConfirmYesNo(text, caption);
}

void ShowDVWarning(int number)
{
    // DVString can show a box of its own first: if this call is the one that fails to open the
    // database, the constructor's warning comes before the error text.
    ShowWarningText(DVString(number));
}

void ShowDVWarningFmt(int number, const QString& s1, const QString& s2, const QString& s3)
{
    ShowWarningText(DVStringFmt(number, s1, s2, s3));
}

bool AskDVText(int number)
{
    return AskYesNo(DVString(number));
}

bool AskDVTextFmt(int number, const QString& s1, const QString& s2, const QString& s3)
{
    return AskYesNo(DVStringFmt(number, s1, s2, s3));
}

void ShowDVInfo(int number)
{
    environment::ShowInfoBox(QString::fromLatin1(environment::ApplicationName), DVString(number));
}

void ShowDVInfoFmt(int number, const QString& s1, const QString& s2, const QString& s3)
{
    environment::ShowInfoBox(QString::fromLatin1(environment::ApplicationName), DVStringFmt(number, s1, s2, s3));
}

} // namespace print
