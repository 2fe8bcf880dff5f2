#pragma once

// The engine-wide settings of the print engine: folders, product word, language and the
// word-processor switch, set once by PrintEngineInit at start-up and released by PrintEngineDone.
// A job that starts before PrintEngineInit ran uses the defaults of TFormStdDruckBase, which lie
// below the program's own folder. Also the files the preview writes into the temporary folder.

#include <QString>
#include <QStringList>

#include <memory>

namespace print {

struct TPrintEngineSettings {
    QString ProgramFolder; ///< empty: the engine was not set up
    QString IniFolder;
    QString TempFolder;
    QString ResourceFolder;
    QString PdfFolder;
    QString ProductWord;
    QString ProjectFile;
    QString SupportAddress;
    QString Language;
    bool WordExport = false;
    /// The name a file saved from the preview proposes (the printed project's name); the caller of
    /// a job sets it, empty gives the product word.
    QString DocumentName;
    /// The printed report's name, which a PDF of it proposes after the project's; the command that
    /// prints sets it each time.
    QString ReportName;
    /// The two shared text lists of the word-processor export; they live from PrintEngineInit to
    /// PrintEngineDone and stay usable from one job to the next.
    std::unique_ptr<QStringList> SharedList1;
    std::unique_ptr<QStringList> SharedList2;
};
TPrintEngineSettings& EngineSettings();
/// Clears every setting (as at program start).
void ResetEngineSettings();

/// Sets the engine settings, creates the shared lists and the PDF folder. Folders end with "/".
/// Raises std::runtime_error when the PDF folder name is empty (after the settings are in place).
void PrintEngineInit(const QString& programFolder, const QString& iniFolder, const QString& temporaryFolder,
                     const QString& resourceFolder, const QString& pdfFolder, const QString& productWord,
                     const QString& projectFile, const QString& supportAddress, const QString& language,
                     bool wordExport);
/// Frees the two shared lists.
void PrintEngineDone();

/// The defaults below the program's folder P: "Resource/DV/", "Resource/DV/PDF/", "Temp/" and
/// "IniDateien/".
class TFormStdDruckBase {
public:
    explicit TFormStdDruckBase(const QString& programFolder);

    QString ProgramFolder;
    QString ResourceFolder;
    QString PdfFolder;
    QString TempFolder;
    QString IniFolder;

    /// Copies the default folders and the language into the engine settings.
    void ApplyDefaults();
    /// Sprache of section "Druckvorschau" of Druck.ini when not empty, else "GER"; read once.
    QString Language();

private:
    QString FLanguage;
};
/// The one defaults object, below the folder of the running program.
TFormStdDruckBase& FormStdDruckBase();

/// The folder of the generated text database that the preview copies into the temporary folder
/// (the program-data folder of the environment unless set).
void SetTextDatabaseSource(const QString& fileName);
QString TextDatabaseSource();

/// The file names the engine writes into its temporary folder.
inline constexpr const char* TextDatabaseFileName = "I18NDV.mdb";
inline constexpr const char* WordInfoFileName = "WordSchnittstelle.rtf";

/// Writes the text database into the temporary folder: an existing file is removed first; a file
/// that cannot be removed (open) is kept. False when there is no source to write from.
bool ExtractTextDatabase();
/// Writes the information document of the word-processor export in the engine's language
/// (German for "GER", after trimming and upper-casing; English otherwise).
bool ExtractWordInfoDocument();

} // namespace print
