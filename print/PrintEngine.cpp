/*
 * Keeps the print engine's settings in one object shared by the whole program and writes two
 * support files into its temporary folder. The settings are filled either by PrintEngineInit from
 * its arguments or by ApplyDefaults from folders below the program folder. That has to happen
 * before the Extract functions run, since they take the temporary folder from the settings, and
 * the info document its language too.
 */
#include "PrintEngine.h"

#include "WordExport.h"

#include "ApplData.h"
#include "FileUtils.h"
#include "ForAll.h"
#include "logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace print {

namespace {

QString& TextDatabaseSourceOverride()
{
    static QString source;
    return source;
}

QString Folder(const QString& folder)
{
    // An empty folder stays empty, so the test for a missing PDF folder in PrintEngineInit still
    // works.
    return folder.isEmpty() ? folder : environment::WithSlash(folder);
}

/// Removes an existing file (kept when it cannot be removed) and writes Data when no file of that
/// name is left.
bool WriteTempFile(const QString& fileName, const QByteArray& data)
{
    if (QFile::exists(fileName))
        QFile::remove(fileName);
    // A file that could not be removed counts as success and keeps its old content, so true does
    // not mean that data was written.
    if (QFile::exists(fileName))
        return true;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(data) == data.size();
}

// The umlaut is written as the RTF escape \'fc, which keeps the text plain ASCII, so its bytes do
// not depend on the encoding of the source.
const char* const WordInfoGer =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 "
    "{\\b Schnittstelle zur Textverarbeitung}\\par\\par "
    "Der Ausdruck kann als Dokument der Textverarbeitung gespeichert werden. "
    "Die Vorlagen enthalten Platzhalter zwischen zwei Rautenzeichen (#NAME#), die beim Export "
    "mit den Werten des Ausdrucks gef\\'fcllt werden.\\par}";
const char* const WordInfoEng =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 "
    "{\\b Word-processor interface}\\par\\par "
    "The printout can be saved as a word-processor document. The templates hold placeholders "
    "between two hash signs (#NAME#) that the export fills with the values of the printout.\\par}";

} // namespace

TPrintEngineSettings& EngineSettings()
{
    static TPrintEngineSettings settings;
    return settings;
}

void ResetEngineSettings()
{
    // The object is assigned, not replaced, so references from EngineSettings() stay valid, but
    // the two shared lists are freed.
    EngineSettings() = TPrintEngineSettings();
}

void PrintEngineInit(const QString& programFolder, const QString& iniFolder, const QString& temporaryFolder,
                     const QString& resourceFolder, const QString& pdfFolder, const QString& productWord,
                     const QString& projectFile, const QString& supportAddress, const QString& language,
                     bool wordExport)
{
    TPrintEngineSettings& s = EngineSettings();
    s.WordExport = wordExport;
    s.ProgramFolder = Folder(programFolder);
    s.IniFolder = Folder(iniFolder);
    s.TempFolder = Folder(temporaryFolder);
    s.ResourceFolder = Folder(resourceFolder);
    s.PdfFolder = Folder(pdfFolder);
    s.ProductWord = productWord;
    s.ProjectFile = projectFile;
    s.SupportAddress = supportAddress;
    s.Language = language;
    s.SharedList1 = std::make_unique<QStringList>();
    s.SharedList2 = std::make_unique<QStringList>();
    // The check comes after the assignments, so when it throws, the settings already hold the new
    // values and new empty lists.
    if (s.PdfFolder.isEmpty())
        throw std::runtime_error("PrintEngineInit: kein PDF-Ordner angegeben");
    QDir().mkpath(s.PdfFolder); // a folder that cannot be made is not reported
    if (wordExport)
        CreateWordFolders();
}

void PrintEngineDone()
{
    // Just the lists are freed; folders and language stay set, and a second call does no harm.
    EngineSettings().SharedList1.reset();
    EngineSettings().SharedList2.reset();
}

TFormStdDruckBase::TFormStdDruckBase(const QString& programFolder)
    : ProgramFolder(Folder(programFolder))
{
    // For the program folder /opt/p this gives /opt/p/Resource/DV/ and, from it,
    // /opt/p/Resource/DV/PDF/. The paths are built once, so a later change to ProgramFolder does
    // not move the others.
    ResourceFolder = ProgramFolder + QStringLiteral("Resource/DV/");
    PdfFolder = ResourceFolder + QStringLiteral("PDF/");
    TempFolder = ProgramFolder + QStringLiteral("Temp/");
    IniFolder = ProgramFolder + QStringLiteral("IniDateien/");
}

void TFormStdDruckBase::ApplyDefaults()
{
    TPrintEngineSettings& s = EngineSettings();
    s.ProgramFolder = ProgramFolder;
    s.IniFolder = IniFolder;
    s.TempFolder = TempFolder;
    s.ResourceFolder = ResourceFolder;
    s.PdfFolder = PdfFolder;
    s.Language = Language();
}

QString TFormStdDruckBase::Language()
{
    // The first answer is kept, including the fallback GER for a missing or empty entry, so a
    // later change of the ini file is not seen by this object.
    if (FLanguage.isEmpty()) {
        const QString value = DruckIniReadString(QStringLiteral("Druckvorschau"), QStringLiteral("Sprache"), QString());
        FLanguage = value.isEmpty() ? QStringLiteral("GER") : value;
    }
    return FLanguage;
}

TFormStdDruckBase& FormStdDruckBase()
{
    // The folder is settled at the first call; if no application object exists by then, the
    // current directory is used for the rest of the run.
    static TFormStdDruckBase base(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                               : QDir::currentPath());
    return base;
}

void SetTextDatabaseSource(const QString& fileName)
{
    TextDatabaseSourceOverride() = fileName;
}

QString TextDatabaseSource()
{
    if (!TextDatabaseSourceOverride().isEmpty())
        return TextDatabaseSourceOverride();
    return environment::JoinPath(environment::Path().ProgrammdatenDir, QStringLiteral("I18NDV.MDB"));
}

bool ExtractTextDatabase()
{
    QFile source(TextDatabaseSource());
    if (!source.open(QIODevice::ReadOnly)) {
        environment::Log().Write(1, environment::lkError,
                                 QStringLiteral("Druckvorschau: Textdatenbank ") + source.fileName()
                                     + QStringLiteral(" nicht vorhanden"));
        return false;
    }
    return WriteTempFile(EngineSettings().TempFolder + QLatin1String(TextDatabaseFileName), source.readAll());
}

bool ExtractWordInfoDocument()
{
    // Case and outer spaces do not matter, so " ger " counts as German; other values, also an
    // empty one, give the English text.
    const bool german = EngineSettings().Language.trimmed().toUpper() == QLatin1String("GER");
    return WriteTempFile(EngineSettings().TempFolder + QLatin1String(WordInfoFileName),
                         QByteArray(german ? WordInfoGer : WordInfoEng));
}

} // namespace print
