/*
 * Tests the settings dialog against real storage: a settings file, a copied user database and
 * small catalogue files made on the spot. A test stores values first, opens the dialog through the
 * fixture, works its child widgets found by object name, clicks OK or Cancel, and then reads the
 * settings or the contacts table back. Values must be written before the dialog is opened, because
 * the showing is what loads them. The catalogue folder is a process-wide path, so the fixture
 * swaps it for a temporary one and puts the former one back afterwards.
 */
#include "Pictures.h"
#include "MainTestSupport.h"

#include "QNSettings.h"
#include "vPreferences.h"

#include "GroupBoxQD.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace mainwindow;

namespace {

class Preferences : public calctest::TModelTestBase {
protected:
    void SetUp() override
    {
        calctest::TModelTestBase::SetUp();
        environment::Path().IniDateienDir = environment::SharedFolders().IniDateienDir;
        // The closing slash is needed because MakeCatalogue forms a file's path as Vdi + file.
        Vdi = Temp.filePath(QStringLiteral("VDI")) + QLatin1Char('/');
        QDir().mkpath(Vdi);
        FormerVdi = environment::Path().HerstellerVDI3805Dir;
        environment::Path().HerstellerVDI3805Dir = Vdi;
        // The user database from its clean template, with the own company of a user.
        const QString user = Temp.filePath(QStringLiteral("DEDeri.vid"));
        ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/VRUserClean.mdb"), user));
        // QFile::copy takes over the permissions of the source, so a write-protected template
        // would give a copy that the inserts below could not change.
        QFile::setPermissions(user, QFile::permissions(user) | QFileDevice::WriteOwner);
        User = environment::OpenJetDatabase(user, false);
        ASSERT_TRUE(User);
        QSqlQuery q(User->Database());
        // IF NOT EXISTS leaves a Contacts table that the template already holds as it is; the
        // columns listed here count only when there is none.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS Contacts (RecordID INTEGER PRIMARY KEY AUTOINCREMENT, Title VARCHAR(50), "
            "FirstName VARCHAR(100), LastName VARCHAR(100), Address VARCHAR(255), City VARCHAR(100), Zip VARCHAR(20), "
            "Country VARCHAR(10), Note VARCHAR(255), Phone1 VARCHAR(50), Phone2 VARCHAR(50), Category INTEGER DEFAULT 0, "
            "EMail VARCHAR(255), HouseNo VARCHAR(20), Company VARCHAR(255), PathCompanyLogo VARCHAR(255), "
            "LogoAusrichtung INTEGER DEFAULT 0, UUID VARCHAR(38) COLLATE NOCASE)")));
    }
    // Runs in the reverse order of SetUp: the dialog works on the connection that User owns, so it
    // goes first, and the base class cleans up last.
    void TearDown() override
    {
        Dialog.reset();
        User.reset();
        environment::Path().HerstellerVDI3805Dir = FormerVdi;
        calctest::TModelTestBase::TearDown();
    }

    // Writes a one-row SQLite database under the given name, whatever its extension. The maker is
    // pasted into the SQL text, so it must not contain a single quote. The connection is named
    // after the file, which keeps several catalogues apart.
    void MakeCatalogue(const QString& file, const QString& maker)
    {
        // The inner block ends the lives of q and db before removeDatabase; Qt warns that a
        // connection is still in use if a query or a handle to it is left at that point.
        const QString name = QStringLiteral("vdi_") + file;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(Vdi + file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("create table T010 (SA010 integer, Herstellername text, RevDatum text)")));
            ASSERT_TRUE(q.exec(QStringLiteral("insert into T010 values (1, '%1', '2009-03-01')").arg(maker)));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Opens a fresh dialog by calling FormShow directly, so no window has to appear. The database
    // must be set before that, as the showing reads the own company from it. The fixture owns the
    // result, and the next call destroys the previous dialog, so pointers to it or its widgets
    // must not be kept across calls.
    TvPreferenves* Show()
    {
        Dialog = std::make_unique<TvPreferenves>();
        Dialog->SetUserDatabase(User->Database());
        Dialog->FormShow();
        return Dialog.get();
    }

    // File names of the ticked catalogues in row order. Row 0 holds no catalogue, so counting
    // starts at 1; column 0 carries the check mark and column 2 the file name.
    QStringList Ticked() const
    {
        QStringList files;
        const QTableWidget* grid = Dialog->findChild<QTableWidget*>(QStringLiteral("SGrPumpHerst"));
        for (int row = 1; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->checkState() == Qt::Checked)
                files << grid->item(row, 2)->text();
        return files;
    }

    // A settings file that cannot be opened reads as an empty string, so a file that does not
    // exist yet compares equal before and after.
    QString IniText() const
    {
        QFile file(QNIniFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString Vdi;
    QString FormerVdi;
    std::unique_ptr<environment::TDbConnection> User;
    // Declared after User so that it is also destroyed before it.
    std::unique_ptr<TvPreferenves> Dialog;
};

TEST_F(Preferences, UntickingAutomaticBackupsAndOkStoresNoBackupAndHeimeier)
{
    QNWriteString(QStringLiteral("Back"), QStringLiteral("Auto_Back"), QStringLiteral("-1"));
    QNWriteInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), 0);
    QNWriteString(QStringLiteral("Valve"), QStringLiteral("Valve_Producer"), QStringLiteral("Danfoss"));
    TvPreferenves* dialog = Show();
    auto* backups = dialog->findChild<QCheckBox*>(QStringLiteral("cbAutoBackups"));
    auto* periods = dialog->findChild<controls::TRadioGroupQD*>(QStringLiteral("rgBackPeriods"));
    ASSERT_TRUE(backups && periods);
    EXPECT_TRUE(backups->isChecked());
    EXPECT_EQ(periods->ItemIndex(), 0);

    backups->click();
    EXPECT_FALSE(periods->isEnabled());
    dialog->findChild<QPushButton*>(QStringLiteral("ntOk"))->click();

    // The default of 99 tells a stored -1 from an entry that is absent.
    EXPECT_EQ(QNReadInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), 99), -1);
    EXPECT_EQ(QNReadString(QStringLiteral("Back"), QStringLiteral("Auto_Back"), QString()), QStringLiteral("0"));
    EXPECT_EQ(QNReadString(QStringLiteral("Valve"), QStringLiteral("Valve_Producer"), QString()), QStringLiteral("Heimeier"));
    EXPECT_EQ(ReadBackupPeriod(), -1);
}

// Both cases begin with period -1 and must end with 0: once because the click on the box selects
// the first period, once because loading a ticked box without a period does.
TEST_F(Preferences, TickedAutomaticBackupsComeWithAPeriodAndOkStoresIt)
{
    struct TCase
    {
        const char* Why;
        const char* AutoBack; // stored before the dialog opens
        bool Tick;            // the user ticks the box
    } cases[] = {{"ticked by the user", "0", true}, {"stored ticked without a period", "-1", false}};
    for (const TCase& c : cases) {
        QNWriteString(QStringLiteral("Back"), QStringLiteral("Auto_Back"), QString::fromLatin1(c.AutoBack));
        // Needed in each pass, since OK in the first pass stores period 0 and the second would
        // then no longer start without one.
        QNWriteInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), -1);
        TvPreferenves* dialog = Show();
        // A picture of the page: shown (which loads the settings again) before the box is ticked.
        const bool picture = c.Tick && !testsupport::PictureFolder().isEmpty();
        if (picture) {
            auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
            dialog->resize(700, 520);
            dialog->show();
        }
        auto* backups = dialog->findChild<QCheckBox*>(QStringLiteral("cbAutoBackups"));
        auto* periods = dialog->findChild<controls::TRadioGroupQD*>(QStringLiteral("rgBackPeriods"));
        ASSERT_TRUE(backups && periods);
        // A click toggles, so it is right only for the case stored as unticked; in the other it
        // would clear the box.
        if (c.Tick)
            backups->click();
        EXPECT_TRUE(backups->isChecked()) << c.Why;
        EXPECT_TRUE(periods->isEnabled()) << c.Why;
        EXPECT_EQ(periods->ItemIndex(), 0) << c.Why << ": before opening the project";
        if (picture)
            testsupport::SavePicture(*dialog, QStringLiteral("settings_backups"));
        dialog->findChild<QPushButton*>(QStringLiteral("ntOk"))->click();

        EXPECT_EQ(QNReadString(QStringLiteral("Back"), QStringLiteral("Auto_Back"), QString()), QStringLiteral("-1")) << c.Why;
        EXPECT_EQ(ReadBackupPeriod(), 0) << c.Why;
    }
}

TEST_F(Preferences, PumpCataloguesAreTickedFromTheSettings)
{
    MakeCatalogue(QStringLiteral("a.mdb"), QStringLiteral("Wexlar"));
    MakeCatalogue(QStringLiteral("b.mdb"), QStringLiteral("Pumpen AG"));
    MakeCatalogue(QStringLiteral("c.mdb"), QStringLiteral("Umwälz GmbH"));

    // Never stored: the first catalogue is ticked, and OK stores it.
    Show();
    const QTableWidget* grid = Dialog->findChild<QTableWidget*>(QStringLiteral("SGrPumpHerst"));
    // Three catalogues and the row 0 that Ticked skips. Row 2 is therefore the second catalogue,
    // b.mdb, with its maker in column 1 and its date in column 3.
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("Pumpen AG"));
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("2009-03-01"));
    EXPECT_EQ(Ticked(), QStringList{QStringLiteral("a.mdb")});
    Dialog->findChild<QPushButton*>(QStringLiteral("ntOk"))->click();
    EXPECT_EQ(QNReadString(QStringLiteral("Pump"), QStringLiteral("Pump_Producer"), QString()), QStringLiteral("a.mdb"));
    EXPECT_EQ(QNReadString(QStringLiteral("Pump"), QStringLiteral("Pump_Value"), QString()), QStringLiteral("true"));

    // Stored: exactly the named files.
    QNWriteString(QStringLiteral("Pump"), QStringLiteral("Pump_Producer"), QStringLiteral("b.mdb|c.mdb"));
    // OK has just stored a.mdb, so finding only the two files after the bar-separated value is
    // written shows that a new dialog reads the settings again.
    Show();
    EXPECT_EQ(Ticked(), (QStringList{QStringLiteral("b.mdb"), QStringLiteral("c.mdb")}));
}

TEST_F(Preferences, OkKeepsTheOwnCompanyAddressAndCancelWritesNothing)
{
    {
        QSqlQuery q(User->Database());
        ASSERT_TRUE(q.exec(QStringLiteral("insert into Contacts (Company, LastName, Address, City, Zip, Phone1, EMail, "
                                          "Category) values ('Müller Heizung', 'Müller', 'Hauptstraße', 'Kassel', '34117', "
                                          "'0561 1234', 'info@mueller.example', 2)")));
    }
    // Starts from level 0 so that the 1 chosen below is a real change, both for Cancel to drop and
    // for OK to store.
    QNWriteInteger(QStringLiteral("Load"), QStringLiteral("Level"), 0);
    TvPreferenves* dialog = Show();
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("eCompany"))->text(), QStringLiteral("Müller Heizung"));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("eCity"))->text(), QStringLiteral("Kassel"));

    // Cancel: neither the settings file nor the contact changes.
    auto* expand = dialog->findChild<controls::TRadioGroupQD*>(QStringLiteral("rgAufklappung"));
    expand->SetItemIndex(1);
    // Taken after the dialog was shown and changed, so the comparison covers only what Cancel
    // itself writes.
    const QString iniBefore = IniText();
    dialog->findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
    EXPECT_EQ(IniText(), iniBefore);

    // OK: the tree expansion is stored and the address stays the user's own.
    dialog = Show();
    dialog->findChild<controls::TRadioGroupQD*>(QStringLiteral("rgAufklappung"))->SetItemIndex(1);
    dialog->findChild<QPushButton*>(QStringLiteral("ntOk"))->click();
    EXPECT_EQ(ReadTreeExpandLevel(), 1);
    QSqlQuery q(User->Database());
    // SQLite allows plain columns beside count(*). The aggregate gives one row even when no
    // contact matches, so next() proves nothing by itself; the count of 1 at the end rules out
    // both a lost contact and a second one added by OK.
    ASSERT_TRUE(q.exec(QStringLiteral("select Company, Address, City, Zip, Phone1, EMail, count(*) from Contacts where Category = 2")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Müller Heizung"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Hauptstraße"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Kassel"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("34117"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("0561 1234"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("info@mueller.example"));
    EXPECT_EQ(q.value(6).toInt(), 1);
}

// Category 2 marks the own company. The count is 1 after the first showing and must still be 1
// after the second, which uses a new dialog on the same database.
TEST_F(Preferences, WithoutAnOwnCompanyTheFirstShowingMakesOne)
{
    Show();
    QSqlQuery q(User->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Contacts where Category = 2")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    Show();
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Contacts where Category = 2")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1) << "the second showing finds it";
}

TEST_F(Preferences, ThePageTreeShowsTheProgramSettings)
{
    TvPreferenves* dialog = Show();
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* program = tree->topLevelItem(0)->child(0);
    ASSERT_NE(program, nullptr);
    // isVisible is true only when the parents are shown too; without this the first check would
    // fail and the two negative ones would pass for any page.
    dialog->show();
    tree->setCurrentItem(program);
    EXPECT_TRUE(dialog->fraProgrammEinst->isVisible());
    EXPECT_FALSE(dialog->pnlEmpty->isVisible());
    EXPECT_FALSE(dialog->fraCompanyAddress->isVisible());
}

} // namespace
