// Named pump curves: saving, loading and deleting them in the user database, the "(mod)" mark and
// sorting the stages of a circuit's curve.

#include "ViewTestSupport.h"

#include "NamedCurves.h"
#include "PumpSelect.h"
#include "vHeizkreis.h"

#include "modCatalogFamilies.h"

#include "frmMeldungI18N.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

using namespace calc;
using views_circuit::TCurveDialogMode;
using views_circuit::TfrmPumpen;

namespace {

// Runs the curve dialog and the circuit page against two databases: a user database built afresh
// in SetUp, which holds the named curves, and the project, which holds the points of a circuit.
// The first three tests click through TfrmPumpen directly. The others click buttons on
// TfrHeizKreis; where a name is needed, a function given to SetCurveNamePrompt answers in place of
// the dialog. Outcomes are mostly read back with SQL, so a test sees what was stored. The user
// connection, the prompt and OverwrittenCurveNumber live outside the fixture, so SetUp and
// TearDown have to set and reset them.
class NamedCurves : public viewtest::TViewFixture {
protected:
    void SetUp() override
    {
        TViewFixture::SetUp();
        const QString path = Temp.filePath(QStringLiteral("user.db"));
        {
            // The handle and its queries live in this block so that they are gone before
            // removeDatabase; Qt warns and leaves queries unusable when a connection is removed
            // while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("namedcurves"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            // Fest tells the kinds apart: 0 is a stage pump, -1 a controlled one. The name "Alt"
            // therefore stands for two records, 1 and 2, with different points. Ids 1 to 3 are
            // taken here, so the next name saved gets 4.
            for (const char* sql :
                 {"CREATE TABLE KennlinienNamen (NameID INTEGER PRIMARY KEY AUTOINCREMENT, KennName VARCHAR(255), "
                  "Fest BOOLEAN DEFAULT 0, HerstellerID INTEGER DEFAULT 0, HerstellerName VARCHAR(255), EnergieLabel "
                  "VARCHAR(50), Nennweite VARCHAR(50), MaxVolumenstrom DOUBLE DEFAULT 0, MinFoerdehoehe DOUBLE DEFAULT 0, "
                  "MaxFoerdehoehe DOUBLE DEFAULT 0, ImageName VARCHAR(255))",
                  "CREATE TABLE Kennlinien (NameID INTEGER, KennId INTEGER, Volumenstrom DOUBLE DEFAULT 0, Stufe1 DOUBLE "
                  "DEFAULT -1, Stufe2 DOUBLE DEFAULT -1, Stufe3 DOUBLE DEFAULT -1, Stufe4 DOUBLE DEFAULT -1, Stufe5 DOUBLE "
                  "DEFAULT -1, Stufe6 DOUBLE DEFAULT -1, Stufe7 DOUBLE DEFAULT -1, Stufe8 DOUBLE DEFAULT -1)",
                  // "Alt" exists for both kinds; "Nur geregelt" for controlled pumps only.
                  "INSERT INTO KennlinienNamen (NameID, KennName, Fest) VALUES (1, 'Alt', 0), (2, 'Alt', -1), "
                  "(3, 'Nur geregelt', -1)",
                  "INSERT INTO Kennlinien (NameID, KennId, Volumenstrom, Stufe1, Stufe2, Stufe3) VALUES "
                  "(1, 1, 0, 7, 5, 3), (1, 2, 2.5, 2, 1, 0.5), (2, 1, 0, 1, 6, -1)"}) {
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << q.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("namedcurves"));
        // The same file is opened again under a connection that the fixture owns for the length of
        // the test.
        UserData = environment::OpenJetDatabase(path, false);
        ASSERT_TRUE(UserData);
        TCalcEnvironment env = CalcEnvironment();
        // The page is handed no user database; it is named here in the shared environment, so this
        // must come before a page loads or saves a curve.
        env.UserDataConnection = UserData->ConnectionName();
        SetCalcEnvironment(env);
        // The number is reached by reference and outlives a test, so a value left by an earlier
        // one would break the check for 0 after saving a new name.
        views_circuit::OverwrittenCurveNumber() = 0;
    }
    void TearDown() override
    {
        // The prompt may hold references to locals of the finished test, so it is dropped first.
        // The connection name leaves the environment before UserData closes the connection, so the
        // environment never names a closed one.
        views_circuit::SetCurveNamePrompt(nullptr);
        TCalcEnvironment env = CalcEnvironment();
        env.UserDataConnection.clear();
        SetCalcEnvironment(env);
        UserData.reset();
        TViewFixture::TearDown();
    }

    // Gives one string for each row with its cells joined by "|", such as "4|Meine Kurve|0". A
    // NULL becomes an empty cell. A failing query fails the test and gives an empty list.
    QStringList UserRows(const QString& sql) const
    {
        QStringList rows;
        QSqlQuery q(UserData->Database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // A stage pump with three stages and the curve rows given as "flow:s1/s2/s3".
    TModelVirCircuit* StagePump(const QStringList& rows)
    {
        // Each row needs its colon, since flowHeads[1] is read unchecked. Heads may be missing at
        // the end: "0:2/5" stores 2, 5 and NULL, which is how the sorting test gets its empty
        // stage.
        TModelVirCircuit* c = AddCircuit();
        c->IsPumpControlled = false;
        c->IsProduced = false;
        c->CountSteps = 3;
        c->PumpName = QStringLiteral("Eigene");
        EXPECT_TRUE(c->Save(false));
        for (const QString& row : rows) {
            const QStringList flowHeads = row.split(QLatin1Char(':'));
            const QStringList heads = flowHeads[1].split(QLatin1Char('/'));
            // The five values go into one arg call, which fills the places in a single pass. The
            // heads are put in as bare SQL text, so they need a decimal point and the word NULL
            // works unquoted.
            Exec(Project->Database(),
                 QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4, "
                                "Stufe5, Stufe6, Stufe7, Stufe8) VALUES ('%1', 0, %2, %3, %4, %5, -0.001, -0.001, -0.001, "
                                "-0.001, -0.001)")
                     .arg(c->GetGuid().ToString(), flowHeads[0], heads.value(0, QStringLiteral("NULL")),
                          heads.value(1, QStringLiteral("NULL")), heads.value(2, QStringLiteral("NULL"))));
        }
        return c;
    }

    // Reads the points back in the notation StagePump takes, in the order they were inserted. A
    // NULL head shows as nothing, so 2, 5 and NULL at flow 0 give "0:2/5/".
    QStringList CurveRows(const TModelVirCircuit* c) const
    {
        QStringList rows;
        QSqlQuery q(Project->Database());
        EXPECT_TRUE(q.exec(QStringLiteral("select Volumenstrom, Stufe1, Stufe2, Stufe3 from Kennlinien where CircuitUUID = "
                                          "'%1' order by rowid")
                               .arg(c->GetGuid().ToString())));
        while (q.next())
            rows << QStringLiteral("%1:%2/%3/%4")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return rows;
    }

    // Joins the name and its changed mark, for example "Alt(mod)|1". Comparing Modif with 0 makes
    // the result 1 whether true is stored as 1 or as -1.
    QString NameRecord(const TModelVirCircuit* c) const
    {
        return Column(QStringLiteral("select KennName || '|' || (Modif <> 0) from KennlinienNamen where CircuitUUID = '%1'")
                          .arg(c->GetGuid().ToString()))
            .toString();
    }

    // The page has no parent, so the caller owns it through the returned pointer. To show another
    // circuit on it, tests repeat the last two calls in the same order.
    std::unique_ptr<views_circuit::TfrHeizKreis> CurvePage(TModelVirCircuit* c)
    {
        auto page = std::make_unique<views_circuit::TfrHeizKreis>(nullptr);
        page->resize(760, 620);
        page->show();
        page->ShowCircuit(c);
        page->SetActivePage(page->tabKennlinie);
        return page;
    }

    std::unique_ptr<environment::TDbConnection> UserData;
};

// With the kind set to true the list holds records 2 and 3 and leaves out the stage pump's "Alt",
// hence two entries and not three.
TEST_F(NamedCurves, TheDialogListsTheCurvesOfOneKindAndSaveRefusesAnEmptyName)
{
    TfrmPumpen load(TCurveDialogMode::Load, true, UserData->Database());
    EXPECT_EQ(load.windowTitle(), QStringLiteral("Kennlinie laden"));
    ASSERT_EQ(load.LBoxPumpe->count(), 2);
    EXPECT_EQ(load.LBoxPumpe->item(1)->text(), QStringLiteral("Nur geregelt"));
    EXPECT_EQ(load.LBoxPumpe->currentRow(), 0);
    EXPECT_TRUE(load.edName->isHidden());
    load.btnOk->click();
    EXPECT_EQ(load.Result(), QStringLiteral("Alt"));

    environment::TRecordingMessageDialogs dialogs;
    TfrmPumpen save(TCurveDialogMode::Save, false, UserData->Database());
    save.show();
    EXPECT_FALSE(save.edName->isHidden());
    // The signal is emitted directly in place of a real double click. In Save mode it copies the
    // entry into the name field and leaves the dialog open.
    save.LBoxPumpe->itemDoubleClicked(save.LBoxPumpe->item(0));
    EXPECT_EQ(save.edName->text(), QStringLiteral("Alt"));
    // Blanks count as no name: one message is shown, the dialog stays open and the result stays
    // empty.
    save.edName->setText(QStringLiteral("   "));
    save.btnOk->click();
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_EQ(dialogs.Requests[0].Msg, QStringLiteral("Bitte geben Sie einen Namen für die Kennlinie ein."));
    EXPECT_TRUE(save.isVisible());
    EXPECT_EQ(save.Result(), QString());
    viewtest::TViewFixture::Picture(&save, QStringLiteral("named_curves_save"));
}

TEST_F(NamedCurves, SavingUnderAnExistingNameAsksAndKeepsItsRecordWhileANameOfTheOtherKindIsNew)
{
    environment::TRecordingMessageDialogs dialogs;
    {
        // "Nur geregelt" exists for controlled pumps only: a stage pump's curve of that name is new.
        TfrmPumpen save(TCurveDialogMode::Save, false, UserData->Database());
        save.edName->setText(QStringLiteral(" Nur geregelt "));
        save.btnOk->click();
        // The dialog hands the name back with its blanks; they are gone by the time the page has
        // stored a curve, as the test with " Meine Kurve " shows.
        EXPECT_EQ(save.Result(), QStringLiteral(" Nur geregelt "));
        EXPECT_EQ(views_circuit::OverwrittenCurveNumber(), 0);
        EXPECT_TRUE(dialogs.Requests.isEmpty());
    }
    TfrmPumpen save(TCurveDialogMode::Save, false, UserData->Database());
    save.show();
    save.edName->setText(QStringLiteral("Alt"));
    // The answers are used up in order: the first click on OK meets No, the second Yes.
    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No}
                    << environment::TMessageAnswer{environment::TModalResult::Yes};
    save.btnOk->click();
    EXPECT_TRUE(save.isVisible());
    // After No, both points of record 1 are still there.
    EXPECT_EQ(UserRows(QStringLiteral("select count(*) from Kennlinien where NameID = 1")), QStringList{QStringLiteral("2")});
    save.btnOk->click();
    EXPECT_EQ(dialogs.Requests.size(), 2);
    EXPECT_TRUE(dialogs.Requests.front().DefaultNo) << "a stray Enter keeps the stored curve";
    EXPECT_EQ(views_circuit::OverwrittenCurveNumber(), 1);
    EXPECT_EQ(save.Result(), QStringLiteral("Alt"));
    // After Yes the dialog itself has removed the old points but kept the name record, whose
    // number 1 is left in OverwrittenCurveNumber. The check below finds both "Alt" records, so the
    // other kind is untouched.
    EXPECT_EQ(UserRows(QStringLiteral("select count(*) from Kennlinien where NameID = 1")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(UserRows(QStringLiteral("select NameID from KennlinienNamen where KennName = 'Alt' order by NameID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(NamedCurves, DeleteAsksFirstAndLoadWithAnEmptyListStaysOpen)
{
    environment::TRecordingMessageDialogs dialogs;
    TfrmPumpen remove(TCurveDialogMode::Delete, true, UserData->Database());
    remove.show();
    remove.LBoxPumpe->setCurrentRow(0);
    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No};
    remove.btnOk->click();
    EXPECT_TRUE(remove.isVisible());
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_TRUE(dialogs.Requests.front().DefaultNo) << "a stray Enter keeps the curve";
    remove.btnAbbr->click();
    EXPECT_EQ(remove.Result(), QString());
    EXPECT_EQ(UserRows(QStringLiteral("select count(*) from KennlinienNamen")), QStringList{QStringLiteral("3")});

    // No row is picked this time: the deletion relies on the first entry, "Alt" with number 2,
    // being current when the dialog opens.
    TfrmPumpen again(TCurveDialogMode::Delete, true, UserData->Database());
    again.show();
    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes};
    again.btnOk->click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.Result(), QStringLiteral("Alt"));
    // Deleting reports its number through the same variable as overwriting. Record 1 shares the
    // name "Alt" but is of the other kind, so it survives.
    EXPECT_EQ(views_circuit::OverwrittenCurveNumber(), 2);
    EXPECT_EQ(UserRows(QStringLiteral("select NameID from KennlinienNamen order by NameID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(UserRows(QStringLiteral("select count(*) from Kennlinien where NameID = 2")), QStringList{QStringLiteral("0")});

    Exec(UserData->Database(), QStringLiteral("DELETE FROM KennlinienNamen"));
    TfrmPumpen empty(TCurveDialogMode::Load, false, UserData->Database());
    empty.show();
    empty.btnOk->click();
    EXPECT_TRUE(empty.isVisible());
    EXPECT_EQ(empty.Result(), QString());
}

TEST_F(NamedCurves, SavingACurveCopiesItsPointsNamesThePumpAndOffersItInTheChoice)
{
    environment::TRecordingMessageDialogs dialogs;
    TModelVirCircuit* empty = StagePump({});
    auto page = CurvePage(empty);
    int asked = 0;
    // The blanks around the name test the trimming, and the counter shows whether the page asked
    // at all. A curve without points is refused before the prompt, so the count is still 0 after
    // the first click.
    views_circuit::SetCurveNamePrompt([&](TCurveDialogMode mode, bool kind) {
        ++asked;
        EXPECT_EQ(mode, TCurveDialogMode::Save);
        EXPECT_FALSE(kind);
        return QStringLiteral(" Meine Kurve ");
    });
    Find<QPushButton>(page.get(), "btnSpeich")->click();
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_EQ(dialogs.Requests[0].Msg, QStringLiteral("Die Kennlinie hat noch keine Punkte und kann nicht gespeichert werden."));
    EXPECT_EQ(asked, 0);

    TModelVirCircuit* c = StagePump({QStringLiteral("0:6/4/2"), QStringLiteral("3:1.5/1/0.5")});
    page->ShowCircuit(c);
    page->SetActivePage(page->tabKennlinie);
    Find<QPushButton>(page.get(), "btnSpeich")->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(UserRows(QStringLiteral("select NameID, KennName, Fest <> 0 from KennlinienNamen where NameID > 3")),
              QStringList{QStringLiteral("4|Meine Kurve|0")});
    // KennId numbers the points from 1 in the saved curve. Stufe4 shows that the stages beyond the
    // pump's three are copied as they stand.
    EXPECT_EQ(UserRows(QStringLiteral("select KennId, Volumenstrom, Stufe1, Stufe2, Stufe3, Stufe4 from Kennlinien where "
                                      "NameID = 4 order by KennId")),
              (QStringList{QStringLiteral("1|0|6|4|2|-0.001"), QStringLiteral("2|3|1.5|1|0.5|-0.001")}));
    EXPECT_EQ(Installation(c, "PumpName").toString(), QStringLiteral("Meine Kurve"));
    EXPECT_EQ(NameRecord(c), QStringLiteral("Meine Kurve|0"));
    bool offered = false;
    for (catalog::TModelCatalogPumpDimension* size : views_circuit::CataloguePumps(*Project))
        offered = offered || size->GetLongDescription() == QStringLiteral("Meine Kurve");
    EXPECT_TRUE(offered);
    Picture(page.get(), QStringLiteral("circuit_curve_named"));
}

TEST_F(NamedCurves, ALoadedCurveReplacesThePointsAndItsFirstChangeMarksItOnce)
{
    // The point at flow 9 must vanish on loading; were the loaded points merely added, it would
    // still be among the rows.
    TModelVirCircuit* c = StagePump({QStringLiteral("9:9/9/9")});
    auto page = CurvePage(c);
    views_circuit::SetCurveNamePrompt([](TCurveDialogMode mode, bool) {
        EXPECT_EQ(mode, TCurveDialogMode::Load);
        return QStringLiteral("Alt");
    });
    Find<QPushButton>(page.get(), "btnLad")->click();
    // These are the points of record 1. The prompt gives just the name, so the circuit's own kind
    // decides between the two "Alt" curves; record 2 would have given "0:1/6/-1".
    EXPECT_EQ(CurveRows(c), (QStringList{QStringLiteral("0:7/5/3"), QStringLiteral("2.5:2/1/0.5")}));
    EXPECT_EQ(Installation(c, "PumpName").toString(), QStringLiteral("Alt"));
    EXPECT_EQ(NameRecord(c), QStringLiteral("Alt|0"));

    // Grid column 1 shows the weakest stage (field Stufe3). A cell takes a value as when an edit ends.
    auto* grid = Find<QTableWidget>(page.get(), "dbGrKenn");
    // Setting the item's text makes the table report a change, as a finished edit does. The number
    // is written in the current locale so that its decimal sign is the one a user would type.
    auto type = [grid](int row, int column, double value) { grid->item(row, column)->setText(QLocale().toString(value)); };
    type(1, 1, 0.5);
    EXPECT_EQ(NameRecord(c), QStringLiteral("Alt|0")) << "the same value is no change";
    type(0, 1, 3.5);
    EXPECT_EQ(CurveRows(c)[0], QStringLiteral("0:7/5/3.5"));
    EXPECT_EQ(NameRecord(c), QStringLiteral("Alt(mod)|1"));
    // Column 2 is Stufe2, which goes from 1 to 0.25. The name already carries its mark, so a
    // second change must not make it "Alt(mod)(mod)".
    type(1, 2, 0.25);
    EXPECT_EQ(CurveRows(c)[1], QStringLiteral("2.5:2/0.25/0.5"));
    EXPECT_EQ(NameRecord(c), QStringLiteral("Alt(mod)|1"));
    EXPECT_EQ(Installation(c, "PumpName").toString(), QStringLiteral("Alt(mod)"));

    // A name found nowhere leaves the points as they are.
    views_circuit::SetCurveNamePrompt([](TCurveDialogMode, bool) { return QStringLiteral("Gibt es nicht"); });
    Find<QPushButton>(page.get(), "btnLad")->click();
    EXPECT_EQ(CurveRows(c).size(), 2);
    EXPECT_EQ(Installation(c, "PumpName").toString(), QStringLiteral("Alt(mod)"));
}

TEST_F(NamedCurves, SortingPutsTheStageWithTheHighestHeadFirstAndAnEmptyStageRollsBack)
{
    // The highest head is in Stufe2, then Stufe3, then Stufe1, in both rows: 2/5/3 becomes 5/3/2
    // and 1/4/2.5 becomes 4/2.5/1.
    TModelVirCircuit* c = StagePump({QStringLiteral("0:2/5/3"), QStringLiteral("1:1/4/2.5")});
    auto page = CurvePage(c);
    Find<QPushButton>(page.get(), "btnSort")->click();
    EXPECT_EQ(CurveRows(c), (QStringList{QStringLiteral("0:5/3/2"), QStringLiteral("1:4/2.5/1")}));

    // Stufe3 is NULL in both rows here. Sorted, the first row would start with 5; it must still
    // read 2/5 afterwards, with nothing half moved.
    TModelVirCircuit* gap = StagePump({QStringLiteral("0:2/5"), QStringLiteral("1:1/4")});
    page->ShowCircuit(gap);
    page->SetActivePage(page->tabKennlinie);
    Find<QPushButton>(page.get(), "btnSort")->click();
    EXPECT_EQ(CurveRows(gap), (QStringList{QStringLiteral("0:2/5/"), QStringLiteral("1:1/4/")}));
    // SQLite refuses a commit when no transaction is open, so a commit that succeeds here would
    // mean the sort had left one behind.
    EXPECT_FALSE(Project->Database().commit()) << "no transaction left open";
}

} // namespace
