#pragma once

// Shared set-up of the calculation-model tests: temporary folders, the generated template and text
// databases, recorded dialogs and log lines.

#include "CalcEnvironment.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "GlobalQN.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace calctest {

// The folder comes from a macro that the build has to define as a string literal. It is expected
// without a closing slash, which the callers add.
inline QString ProgrammdatenDir()
{
    return QStringLiteral(VR_PROGRAMMDATEN_DIR);
}

// Records the tree re-checks the model asks for.
class TRecordingTreeSync : public calc::ICalcTreeSync
{
public:
    // Pointers are stored as given and not owned, so an entry may outlive its object; compare
    // addresses, and dereference only objects that still exist.
    void RecheckState(calc::TModelVirCore* object) override { Rechecked.push_back(object); }
    void SelectObject(calc::TModelVirCore* object) override { Selected.push_back(object); }
    void RenameNode(calc::TModelVirCore* object) override { Renamed.push_back(object); }
    void NamePastedObject(calc::TModelVirCore* object) override { Named.push_back(object); }
    std::vector<calc::TModelVirCore*> Rechecked;
    std::vector<calc::TModelVirCore*> Selected;
    std::vector<calc::TModelVirCore*> Renamed;
    std::vector<calc::TModelVirCore*> Named;
};

// Records what the project asks of the building-element subsystem.
class TRecordingElements : public calc::IElementDataBinding
{
public:
    void SetConnection(calc::TModelVirProject&) override { ++Bound; }
    void LoadBauteilKatalog(calc::TModelVirProject&) override { ++Loaded; }
    void SetAngrenzTemperaturen(calc::TModelVirProject&, double outdoor, double mean) override
    {
        Calls.push_back({outdoor, mean});
    }
    void RefreshRoomUValues(calc::TModelVirRoom& room, bool force) override
    {
        // The count is taken before the room is recorded: with FailAt = 2 the first room is
        // recorded and the second throws without being recorded. As the size then stays at 1, a
        // repeated call throws again until FailAt or Refreshed is changed.
        if (FailAt && Refreshed.size() + 1 == FailAt)
            throw std::runtime_error("element failure");
        Refreshed.push_back({&room, force});
    }
    int Bound = 0;
    int Loaded = 0;
    size_t FailAt = 0; // 1-based room that fails; 0 for none
    std::vector<std::pair<double, double>> Calls;
    std::vector<std::pair<calc::TModelVirRoom*, bool>> Refreshed;
};

// Records the progress display.
class TRecordingProgress : public calc::ICalcProgress
{
public:
    void ShowProgress(const QString& text) override
    {
        Texts << text;
        Visible = true;
    }
    void SetProgress(int position) override { Positions.push_back(position); }
    // Answers the last recorded position, or 0 before the first. Hiding the display keeps texts
    // and positions, so a test can examine them afterwards.
    int Progress() const override { return Positions.empty() ? 0 : Positions.back(); }
    void HideProgress() override { Visible = false; }
    QStringList Texts;
    std::vector<int> Positions;
    bool Visible = false;
};

// Temporary project and INI folders, the generated text database and the recorded log lines: the
// set-up of every test of the model and of the windows above it.
class TModelTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves this method at once, so no path is pointed at an invalid folder.
        ASSERT_TRUE(Temp.isValid());
        QDir(Temp.path()).mkpath(QStringLiteral("Projekte"));
        QDir(Temp.path()).mkpath(QStringLiteral("Ini"));
        environment::TPath& path = environment::Path();
        // The directory settings are stored with a closing slash. Only Projekte and Ini are
        // created above; Backup is merely named.
        path.ProgrammdatenDir = ProgrammdatenDir() + QLatin1Char('/');
        path.ProjektdatenDir = Temp.filePath(QStringLiteral("Projekte")) + QLatin1Char('/');
        path.BackupDir = Temp.filePath(QStringLiteral("Backup")) + QLatin1Char('/');
        environment::SharedFolders().IniDateienDir = Temp.filePath(QStringLiteral("Ini")) + QLatin1Char('/');
        environment::SetCurrentLanguage(QStringLiteral("GER"));
        environment::TextServices().Texte =
            std::make_unique<environment::TText>(QStringLiteral("Texte"), ProgrammdatenDir() + QStringLiteral("/I18N.MDB"));
        // The callback holds this test's address, which is why TearDown has to remove it before
        // the object goes away.
        environment::Log().SetOnLog([this](const QString& line, int) { LogLines << line; });
    }

    void TearDown() override
    {
        // The project goes first, while log and texts are still in place for anything it does on
        // closing.
        calc::SetCurrentProject(nullptr);
        environment::Log().SetOnLog(nullptr);
        environment::TextServices().Texte.reset();
    }

    // Looks for a case-sensitive part of a line, so a test need not know the whole wording.
    bool LogContains(const QString& text) const
    {
        for (const QString& line : LogLines)
            if (line.contains(text))
                return true;
        return false;
    }

    // The folder and its contents are removed when this member is destroyed, after TearDown has
    // let go of the project.
    QTemporaryDir Temp;
    QStringList LogLines;
};

class TCalcFixture : public TModelTestBase
{
protected:
    void SetUp() override
    {
        TModelTestBase::SetUp();
        calc::SetCalcTreeSync(&Tree);
    }

    void TearDown() override
    {
        // The base drops the project first, so tree calls made while it closes still reach a
        // living recorder; only then is the tree taken out.
        TModelTestBase::TearDown();
        calc::SetCalcTreeSync(nullptr);
    }

    // A new project file from the template, opened and loaded.
    calc::TModelVirProject* NewProject(const QString& name = QStringLiteral("Haus"))
    {
        // Uses EXPECT because a fatal ASSERT is possible only in functions that return void. After
        // a failure the method still returns whatever project is current, so callers should test
        // the pointer before use.
        const QString path = calc::UniqueProjectFileName(name);
        EXPECT_TRUE(calc::CreateProjectFile(path));
        return calc::CurrentProject();
    }

    // The tables of circuits, rooms, radiators and presets in the form the loader reads them.
    static void AddChildTables(const QSqlDatabase& db)
    {
        // Tables that already exist are left as they are, columns included; only missing ones are
        // created. The first failing statement ends the helper, but not the test that called it.
        for (const char* sql : {
                 "CREATE TABLE IF NOT EXISTS Regelgruppe (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, GebaeudeNr INTEGER,"
                 " RegelgruppeNr INTEGER, OrdnungsNummer INTEGER, KurzBezeichnung TEXT, UUID TEXT COLLATE NOCASE,"
                 " VorlaufTemperatur DOUBLE, RuecklaufTemperatur DOUBLE)",
                 "CREATE TABLE IF NOT EXISTS Raum (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, GebaeudeNr INTEGER,"
                 " RegelgruppeNr INTEGER, RaumNr INTEGER, OrdnungsNummer INTEGER, KurzBezeichnung TEXT,"
                 " UUID TEXT COLLATE NOCASE, GrundFlaeche DOUBLE, NormHeizlast DOUBLE, Beheizt BOOLEAN)",
                 "CREATE TABLE IF NOT EXISTS Heizkoerper (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, GebaeudeNr INTEGER,"
                 " RegelgruppenNr INTEGER, RaumNr INTEGER, HeizkoerperNr INTEGER, OrdnungsNummer INTEGER,"
                 " Bezeichnung TEXT, UUID TEXT COLLATE NOCASE, NormLeistung75_65_20 DOUBLE, Leistung DOUBLE)",
                 "CREATE TABLE IF NOT EXISTS Sanierungvorgaben (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " GebID INTEGER, UUID TEXT COLLATE NOCASE, Vorlauftemperatur DOUBLE)"}) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql)));
        }
    }

    // Runs a statement on its own connection to a file, as another reader of the file would.
    static QVariant ReadBack(const QString& file, const QString& sql)
    {
        // Three outcomes can be told apart: the text "<no connection>" when the file does not
        // open, an invalid QVariant when the statement fails or finds no row, and otherwise the
        // first column of the first row. A separate connection sees only committed changes.
        auto conn = environment::OpenJetDatabase(file, true);
        if (!conn)
            return QVariant(QStringLiteral("<no connection>"));
        QSqlQuery q(conn->Database());
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

    static void Exec(const QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q(db);
        // On failure the statement is printed with the assertion, so the log shows which one was
        // refused.
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }

    TRecordingTreeSync Tree;
    environment::TRecordingMessageDialogs Dialogs;
};

} // namespace calctest
