#pragma once

// The print library's own texts by number: the database "I18NDV.mdb" in the engine's temporary
// folder, table "Texte" (key "nr", one text column per language code), read in the engine's
// language with "ENG" and then "GER" as fallbacks. Also the message helpers of the library.

#include <QString>

#include <memory>

namespace environment {
class TDbConnection;
}

namespace print {

class TDVText {
public:
    /// Opens the table of the database in Folder (ending with "/"). A database that cannot be
    /// opened shows a warning once; the object is still made and every number then yields the
    /// error text.
    TDVText(const QString& tableName, const QString& folder);
    ~TDVText();
    TDVText(const TDVText&) = delete;
    TDVText& operator=(const TDVText&) = delete;

    /// The text of Number; "Fehler I18NDV Nr " + number for a number <= 0 or above the highest
    /// one; Text is left as it was for a number that has no row.
    void GetText(int number, QString& text) const;
    QString Text(int number) const;
    /// The text with up to three "%s" (any case) filled with S1..S3 in order.
    void GetTextFmt(int number, const QString& s1, const QString& s2, const QString& s3, QString& text) const;

    int HighestNumber() const { return FHighest; }

private:
    QString FTableName;
    QString FFileName;
    std::unique_ptr<environment::TDbConnection> FConnection;
    int FHighest = 0;
};

/// The engine-wide text object; made on first use when the temporary folder exists, else none.
TDVText* DVTextInstance();
/// Frees it (the preview does so when it is destroyed, which releases the database file).
void FreeDVTextInstance();
/// The text of Number through DVTextInstance; the error text when there is no text object.
QString DVString(int number);
QString DVStringFmt(int number, const QString& s1 = {}, const QString& s2 = {}, const QString& s3 = {});

void ShowDVWarning(int number);
void ShowDVWarningFmt(int number, const QString& s1 = {}, const QString& s2 = {}, const QString& s3 = {});
bool AskDVText(int number);
bool AskDVTextFmt(int number, const QString& s1 = {}, const QString& s2 = {}, const QString& s3 = {});
void ShowDVInfo(int number);
void ShowDVInfoFmt(int number, const QString& s1 = {}, const QString& s2 = {}, const QString& s3 = {});
/// A warning box captioned with the application's name.
void ShowWarningText(const QString& text);
/// With a caption a Yes/No question box, else the confirmation dialog; true for Yes.
bool AskYesNo(const QString& text, const QString& caption = {});

} // namespace print
