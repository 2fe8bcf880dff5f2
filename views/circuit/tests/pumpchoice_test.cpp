// The pump choice over the project's catalogue pumps and taking a chosen pump into a circuit.

#include "ViewTestSupport.h"

#include "PumpSelect.h"
#include "QNSettings.h"
#include "vHeizkreis.h"

#include "modVirPumpLoader.h"

#include "modCatalogBasis.h"
#include "modCatalogFamilies.h"

#include "frmMeldungI18N.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

using namespace calc;
using catalog::TModelCatalogPumpDimension;
using views_circuit::TPumpDataSource;

namespace {

// Fixture for the pump choice. Each test starts from a project whose catalogue holds just the five
// pumps written in SetUp; three of them pass the exclusion rules, which is where the counts of 3
// in the tests come from.
class PumpChoice : public viewtest::TViewFixture {
protected:
    void SetUp() override
    {
        TViewFixture::SetUp();
        const QString path = Temp.filePath(QStringLiteral("pumps.db"));
        {
            // The handle lives in this inner block because Qt wants no QSqlDatabase object left on
            // a connection when removeDatabase is called for it below.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pumpchoice"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            // In the curve rows a stage value of -1 means the stage has no point: pump 1 has at
            // flow 0 the heads 6 (stage 1) and 4 (stage 2) and nothing from stage 3 on. Fest is 0
            // for an adjustable pump and -1 for a controlled one. Each header's NameID ties it to
            // its curve rows.
            const char* statements[] = {
                "CREATE TABLE KennlinienFestNamen (NameID INTEGER, KennName TEXT, Fest BOOLEAN, BasisGUID TEXT, "
                "DimGUID TEXT, HerstellerID INTEGER, SortID INTEGER, EnergieLabel TEXT, Nennweite TEXT, "
                "MaxVolumenstrom DOUBLE, MinFoerdehoehe DOUBLE, MaxFoerdehoehe DOUBLE, Zwillingspumpe BOOLEAN, "
                "ImageName TEXT)",
                "CREATE TABLE KennlinienFest (NameID INTEGER, KennId INTEGER, Volumenstrom DOUBLE, Stufe1 DOUBLE, "
                "Stufe2 DOUBLE, Stufe3 DOUBLE, Stufe4 DOUBLE, Stufe5 DOUBLE, Stufe6 DOUBLE, Stufe7 DOUBLE, Stufe8 DOUBLE)",
                // Wilo: a stage pump with two stages, a name of the excluded list and the same name in
                // lower case; Grundfos: a controlled pump; Biral: left out whatever its name.
                "INSERT INTO KennlinienFestNamen VALUES (1, 'Wilo Stufe 25-6', 0, '{00000000-0000-0000-0000-0000000000A1}', "
                "'{00000000-0000-0000-0000-0000000000D1}', 1, 1, 'B', 'DN 25', 3.5, 0.5, 6, 0, 'wilo.jpg')",
                "INSERT INTO KennlinienFestNamen VALUES (2, 'Wilo-Star-E 25/1-3', 0, '{00000000-0000-0000-0000-0000000000A2}', "
                "'{00000000-0000-0000-0000-0000000000D2}', 1, 2, 'C', 'DN 25', 3, 0.5, 4, 0, '')",
                "INSERT INTO KennlinienFestNamen VALUES (3, 'wilo-star-e 25/1-3', 0, '{00000000-0000-0000-0000-0000000000A3}', "
                "'{00000000-0000-0000-0000-0000000000D3}', 1, 3, 'C', 'DN 30', 3, 0.5, 4, 0, '')",
                "INSERT INTO KennlinienFestNamen VALUES (4, 'Alpha 32-60', -1, '{00000000-0000-0000-0000-0000000000A4}', "
                "'{00000000-0000-0000-0000-0000000000D4}', 2, 1, 'A', 'DN 32', 4, 1, 6, 0, '')",
                "INSERT INTO KennlinienFestNamen VALUES (5, 'Biral AX 12', 0, '{00000000-0000-0000-0000-0000000000A5}', "
                "'{00000000-0000-0000-0000-0000000000D5}', 3, 1, 'A', 'DN 25', 3, 0.5, 4, 0, '')",
                "INSERT INTO KennlinienFest VALUES (1, 1, 0, 6, 4, -1, -1, -1, -1, -1, -1)",
                "INSERT INTO KennlinienFest VALUES (1, 2, 3.5, 1.5, 0.5, -1, -1, -1, -1, -1, -1)",
                "INSERT INTO KennlinienFest VALUES (2, 1, 0, 4, -1, -1, -1, -1, -1, -1, -1)",
                "INSERT INTO KennlinienFest VALUES (3, 1, 0, 4, -1, -1, -1, -1, -1, -1, -1)",
                "INSERT INTO KennlinienFest VALUES (4, 1, 0, 1, 6, -1, -1, -1, -1, -1, -1)",
                "INSERT INTO KennlinienFest VALUES (5, 1, 0, 4, -1, -1, -1, -1, -1, -1, -1)",
            };
            for (const char* sql : statements) {
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << q.lastError().text().toStdString();
            }
            // Only this test's pumps: what the project read when it opened goes.
            catalog::TModelCatalogList* catalogs = Project->Catalogue()->GetCatalogs();
            // RemoveUserPumps goes by this description, so every catalogue is marked "User" first;
            // otherwise the pumps the project brought along would stay and shift every count
            // below.
            for (int i = 0; i < catalogs->Count(); ++i)
                catalogs->GetItem(i)->SetInfoDescription(QStringLiteral("User"));
            catalogdb::TModelVireltoUserPumpLoader::RemoveUserPumps(*Project->Catalogue());
            // Checked before loading, so that a leftover pump is reported here and not as a
            // puzzling row in a later test.
            ASSERT_EQ(views_circuit::LoadPumps(Project->Catalogue()).size(), 0u);
            // The second database is a default-constructed, invalid connection: all pumps of these
            // tests come from the first one.
            ASSERT_TRUE(catalogdb::LoadPumps(*Project->Catalogue(), db, QSqlDatabase()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pumpchoice"));
        // The choice list is kept per project. It is dropped here so that the first CataloguePumps
        // call of a test builds it from the pumps just loaded.
        views_circuit::ForgetPumps(*Project);
    }
    // The prompts are set through free functions and so outlast a test, while the lambdas given to
    // them capture the test's local variables by reference. They must be taken out before another
    // test runs.
    void TearDown() override
    {
        views_circuit::SetPumpPrompt(nullptr);
        views_circuit::SetPictureFilePrompt(nullptr);
        TViewFixture::TearDown();
    }

    // Finds a pump by its exact, case-sensitive name among all loaded pumps, including those the
    // choice leaves out. An unknown name is recorded as a failure and answered with nullptr; the
    // test itself runs on.
    TModelCatalogPumpDimension* Pump(const QString& name)
    {
        for (TModelCatalogPumpDimension* size : views_circuit::LoadPumps(Project->Catalogue()))
            if (size->GetLongDescription() == name)
                return size;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }

    // The building is marked and saved as a renovation variant before the circuit is added to it.
    // EXPECT_TRUE is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    TModelVirCircuit* VariantCircuit()
    {
        TModelVirBuilding* variant = AddBuilding();
        variant->Sanierungsalternative = true;
        EXPECT_TRUE(variant->Save(false));
        return AddCircuit(variant);
    }

    // Reads one column of the circuit's pump header from the database, not from the object in
    // memory, so the tests see what was really stored. Everything comes back as text; a NULL
    // compares equal to an empty QString.
    QString Header(const TModelVirCircuit* c, const char* column) const
    {
        return Column(QStringLiteral("select %1 from KennlinienNamen where CircuitUUID = '%2'")
                          .arg(QLatin1String(column), c->GetGuid().ToString()))
            .toString();
    }

    // The curve rows of a circuit as "flow:stage1/stage2/stage3", in their stored order.
    QStringList CurveRows(const TModelVirCircuit* c) const
    {
        QStringList rows;
        QSqlQuery q(Project->Database());
        // Ordering by rowid gives the order of insertion. "Fest <> 0" makes true of 1 as well as
        // of -1, so the check does not depend on how the flag is written.
        EXPECT_TRUE(q.exec(QStringLiteral("select Volumenstrom, Stufe1, Stufe2, Stufe3, Fest <> 0 from Kennlinien "
                                          "where CircuitUUID = '%1' order by rowid")
                               .arg(c->GetGuid().ToString())));
        while (q.next())
            rows << QStringLiteral("%1:%2/%3/%4%5")
                        .arg(q.value(0).toDouble())
                        .arg(q.value(1).toDouble())
                        .arg(q.value(2).toDouble())
                        .arg(q.value(3).toDouble())
                        .arg(q.value(4).toBool() ? QStringLiteral(" fest") : QString());
        return rows;
    }
};

TEST_F(PumpChoice, TheListLeavesBiralAndTheExcludedNamesOutAndShowsMakerTypeWidthLabelAndName)
{
    TPumpDataSource source(views_circuit::CataloguePumps(*Project));
    // Five pumps less "Biral AX 12", left out by its maker, and "Wilo-Star-E 25/1-3", left out by
    // its name. The lower-case "wilo-star-e 25/1-3" stays because names are compared exactly.
    ASSERT_EQ(source.rowCount(), 3);
    QStringList rows;
    for (int r = 0; r < source.rowCount(); ++r) {
        QStringList cells;
        for (int c : {TPumpDataSource::colManufacturer, TPumpDataSource::colType, TPumpDataSource::colDN,
                      TPumpDataSource::colEnergyLabel, TPumpDataSource::colName})
            cells << source.data(source.index(r, c)).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    // The source keeps the catalogue's order, Wilo before Grundfos; sorting is left to the dialog.
    // The list stands in extra parentheses because the macro would otherwise split it at its
    // commas.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Wilo|einstellbar|DN 25|B|Wilo Stufe 25-6"),
                                 QStringLiteral("Wilo|einstellbar|DN 30|C|wilo-star-e 25/1-3"),
                                 QStringLiteral("Grundfos|geregelt|DN 32|A|Alpha 32-60")}));
    // The hidden columns hold nothing.
    EXPECT_FALSE(source.data(source.index(0, TPumpDataSource::colUUID)).isValid());

    struct TCase {
        const char* Maker;
        const char* Name;
        bool Excluded;
    };
    // Maker and name are both matched to the letter: "biral" is not "Biral", and one trailing
    // blank is enough to let "Wilo-TOP-S 30/7 3~ " through. For Biral the name plays no part.
    const TCase cases[] = {
        {"Biral", "anything", true},          {"biral", "anything", false},
        {"Wilo", "Wilo-TOP-S 30/7 3~", true}, {"Wilo", "Wilo-TOP-S 30/7 3~ ", false},
        {"Grundfos", "Grundfos UPS 25-20", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(views_circuit::IsExcludedPump(QString::fromUtf8(c.Maker), QString::fromUtf8(c.Name)), c.Excluded)
            << c.Maker << " " << c.Name;
}

TEST_F(PumpChoice, TheListIsMadeOnceAndOnlyMadeAgainWhenForgotten)
{
    const views_circuit::TPumpList& first = views_circuit::CataloguePumps(*Project);
    ASSERT_EQ(first.size(), 3u);
    // A pump that joins the catalogue later is not seen until the list is made again.
    Pump(QStringLiteral("Alpha 32-60"))->SetLongDescription(QStringLiteral("Biral"));
    // Both renamed pumps are already in the kept list, so its size stays 3 at first. Made again it
    // has 2: this pump now bears an excluded name, while the other one, though named "Biral",
    // still has Grundfos as its maker.
    Pump(QStringLiteral("Wilo Stufe 25-6"))->SetLongDescription(QStringLiteral("Wilo-Star-E 30/1-5"));
    EXPECT_EQ(views_circuit::CataloguePumps(*Project).size(), 3u);
    views_circuit::ForgetPumps(*Project);
    EXPECT_EQ(views_circuit::CataloguePumps(*Project).size(), 2u);
}

TEST_F(PumpChoice, TheDialogSortsByCatalogueAnswersTheFocusedRowAndKeepsItsColumnWidths)
{
    // Opening for writing empties the settings file, so no column width or sort order from an
    // earlier dialog can decide the result.
    QFile ini(mainwindow::QNIniFile());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    {
        views_circuit::TfrmPumpeSelect dialog(views_circuit::CataloguePumps(*Project));
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pumpenauswahl"));
        QAbstractItemModel* model = dialog.grdPump->model();
        EXPECT_EQ(model->index(0, TPumpDataSource::colManufacturer).data().toString(), QStringLiteral("Grundfos"));
        // Row 2 is a row of the sorted view: Grundfos, then the two Wilo pumps. In the unsorted
        // source row 2 would be "Alpha 32-60", so the expected pump also proves that the row is
        // mapped back.
        dialog.grdPump->setCurrentIndex(model->index(2, TPumpDataSource::colName));
        EXPECT_EQ(dialog.SelectedPump(), Pump(QStringLiteral("wilo-star-e 25/1-3")));
        dialog.grdPump->horizontalHeader()->resizeSection(TPumpDataSource::colDN, 161);
        dialog.grdPump->sortByColumn(TPumpDataSource::colName, Qt::DescendingOrder);
        Picture(&dialog, QStringLiteral("pump_choice"));
    }
    // Created only after the first dialog has been destroyed at the end of the block above, so the
    // layout can reach it only through what was saved.
    views_circuit::TfrmPumpeSelect again(views_circuit::CataloguePumps(*Project));
    EXPECT_EQ(again.grdPump->horizontalHeader()->sectionSize(TPumpDataSource::colDN), 161);
    EXPECT_EQ(again.grdPump->horizontalHeader()->sortIndicatorSection(), int(TPumpDataSource::colName));
    // Checks the saved direction too: descending by name puts "wilo-star-e 25/1-3" first,
    // ascending would put "Alpha 32-60" there.
    EXPECT_EQ(again.grdPump->model()->index(0, TPumpDataSource::colName).data().toString(),
              QStringLiteral("wilo-star-e 25/1-3"));
}

TEST_F(PumpChoice, CancellingTheModalChoiceAnswersNothingAndOkTheFocusedPump)
{
    for (const char* button : {"btnAbbr", "btnOk"}) {
        // SelectPump blocks in the dialog's own event loop, so the click has to be queued before
        // the call. The timer fires once that loop runs, and pressing the button lets SelectPump
        // return.
        QTimer::singleShot(0, [button] {
            views_circuit::TfrmPumpeSelect* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<views_circuit::TfrmPumpeSelect*>(w); d && d->isVisible())
                    dialog = d;
            if (!dialog) {
                ADD_FAILURE() << "no dialog";
                return;
            }
            QAbstractItemModel* model = dialog->grdPump->model();
            // The row is looked up by name because its position depends on the sort order the
            // dialog opens with.
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->index(r, TPumpDataSource::colName).data().toString() == QStringLiteral("Wilo Stufe 25-6"))
                    dialog->grdPump->setCurrentIndex(model->index(r, TPumpDataSource::colName));
            dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        TModelCatalogPumpDimension* chosen = views_circuit::SelectPump(Project);
        // The pump was focused in both rounds, so the nullptr after "btnAbbr" comes from
        // cancelling and not from a missing selection.
        if (QLatin1String(button) == QLatin1String("btnAbbr"))
            EXPECT_EQ(chosen, nullptr);
        else
            EXPECT_EQ(chosen, Pump(QStringLiteral("Wilo Stufe 25-6")));
    }
    // Without pumps the grid is empty and OK answers nothing.
    views_circuit::TfrmPumpeSelect empty({});
    EXPECT_EQ(empty.grdPump->model()->rowCount(), 0);
    EXPECT_EQ(empty.SelectedPump(), nullptr);
}

// Follows one circuit from an own pump to a catalogue pump and back. The catalogue's two flow rows
// with two stages each become four stored rows, one per point: flow 0 with heads 6 and 4 gives
// "0:6/-0.001/-0.001" and "0:-0.001/4/-0.001", and flow 3.5 gives two more in the same way.
TEST_F(PumpChoice, AChosenCataloguePumpBringsItsDataAndPointsAndTheResetLeavesAControlledUserPump)
{
    TModelVirCircuit* c = VariantCircuit();
    c->IsProduced = false;
    ASSERT_TRUE(c->Save(false));
    // A point of the old pump with values found in no catalogue row. If taking a pump only added
    // points, this one would show up in CurveRows.
    Exec(Project->Database(), QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2) VALUES ('%1', 0, 9, 9, 9)")
             .arg(c->GetGuid().ToString()));
    views_circuit::TfrHeizKreis page(nullptr);
    page.resize(760, 620);
    page.show();
    page.ShowCircuit(c);
    // The pump's tab must be in front: widgets on a hidden tab report isVisible() as false, and
    // the visibility checks below would then say nothing.
    page.pcHeizkreis->setCurrentWidget(page.TabSheet4);
    int asked = 0;
    // Stands in for the modal dialog. It counts its calls and checks that the page offers the
    // filtered list of three, not all five pumps.
    views_circuit::SetPumpPrompt([&](const views_circuit::TPumpList& pumps) {
        ++asked;
        EXPECT_EQ(pumps.size(), 3u);
        return Pump(QStringLiteral("Wilo Stufe 25-6"));
    });

    // Ticking the catalogue for a pump of the user's own opens the choice at once.
    Find<QRadioButton>(&page, "cxRBPumpKatalog")->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Installation(c, "PumpName").toString(), QStringLiteral("Wilo Stufe 25-6"));
    EXPECT_TRUE(Installation(c, "IsProduced").toBool());
    EXPECT_FALSE(Installation(c, "IsPumpControlled").toBool());
    // Stages 1 and 2 have points in the catalogue; the -1 entries of the others are not counted.
    EXPECT_EQ(Installation(c, "CountSteps").toInt(), 2);
    EXPECT_EQ(Header(c, "HerstellerID"), QStringLiteral("1"));
    EXPECT_EQ(Header(c, "EnergieLabel"), QStringLiteral("B"));
    EXPECT_EQ(Header(c, "Nennweite"), QStringLiteral("DN 25"));
    EXPECT_EQ(Header(c, "MaxVolumenstrom").toDouble(), 3.5);
    EXPECT_EQ(Header(c, "MinFoerdehoehe").toDouble(), 0.5);
    EXPECT_EQ(Header(c, "MaxFoerdehoehe").toDouble(), 6.0);
    EXPECT_EQ(Header(c, "ImageName"), QStringLiteral("wilo.jpg"));
    // One row per point, the old points gone; the other stages hold "no point".
    EXPECT_EQ(CurveRows(c), (QStringList{QStringLiteral("0:6/-0.001/-0.001"), QStringLiteral("0:-0.001/4/-0.001"),
                                         QStringLiteral("3.5:1.5/-0.001/-0.001"), QStringLiteral("3.5:-0.001/0.5/-0.001")}));
    // A catalogue pump is shown read-only and brings its own picture.
    EXPECT_FALSE(Find<QLineEdit>(&page, "vgPumpName")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(&page, "vgPumpName")->text(), QStringLiteral("Wilo Stufe 25-6"));
    EXPECT_FALSE(Find<QPushButton>(&page, "btnPumpBildLoad")->isVisible());
    // The button is hidden while a catalogue pump is shown, yet the click further down still
    // works, since QAbstractButton::click() asks only whether the button is enabled.
    EXPECT_FALSE(Find<QRadioButton>(&page, "cxRBBenutzerdefiniert")->isVisible());
    Picture(&page, QStringLiteral("circuit_pump_catalogue"));

    // Back to a pump of the user's own.
    Find<QRadioButton>(&page, "cxRBBenutzerdefiniert")->click();
    EXPECT_EQ(Installation(c, "PumpName").toString(), QStringLiteral("Benutzerdefiniert"));
    EXPECT_FALSE(Installation(c, "IsProduced").toBool());
    EXPECT_TRUE(Installation(c, "IsPumpControlled").toBool());
    EXPECT_EQ(Installation(c, "CountSteps").toInt(), 2);
    EXPECT_EQ(Header(c, "HerstellerID"), QStringLiteral("0"));
    EXPECT_EQ(Header(c, "Nennweite"), QString());
    EXPECT_EQ(Header(c, "ImageName"), QString());
    EXPECT_EQ(CurveRows(c), QStringList());
    EXPECT_TRUE(Find<QPushButton>(&page, "btnPumpBildLoad")->isVisible());
    // Still the one call from before: going back to an own pump must not open the choice.
    EXPECT_EQ(asked, 1);
}

TEST_F(PumpChoice, AControlledCataloguePumpStoresItsPointsAsControlledAndACancelledChoiceChangesNothing)
{
    TModelVirCircuit* c = VariantCircuit();
    // The circuit already has a catalogue pump, so the choice is opened by the select button here
    // and not by ticking the catalogue.
    c->IsProduced = true;
    c->PumpName = QStringLiteral("Alt");
    ASSERT_TRUE(c->Save(false));
    views_circuit::TfrHeizKreis page(nullptr);
    page.ShowCircuit(c);
    // Captured by reference: as nullptr it plays the cancelled dialog, and once it is set below
    // the same prompt answers with a pump.
    TModelCatalogPumpDimension* answer = nullptr;
    views_circuit::SetPumpPrompt([&](const views_circuit::TPumpList&) { return answer; });
    Find<QPushButton>(&page, "btnPumpSelect")->click();
    EXPECT_EQ(Installation(c, "PumpName").toString(), QStringLiteral("Alt"));

    answer = Pump(QStringLiteral("Alpha 32-60"));
    Find<QPushButton>(&page, "btnPumpSelect")->click();
    EXPECT_TRUE(Installation(c, "IsPumpControlled").toBool());
    EXPECT_EQ(Header(c, "HerstellerID"), QStringLiteral("2"));
    // One catalogue row, flow 0 with heads 1 and 6, gives two stored rows. Both carry the Fest
    // flag because the pump's header has Fest -1.
    EXPECT_EQ(CurveRows(c), (QStringList{QStringLiteral("0:1/-0.001/-0.001 fest"), QStringLiteral("0:-0.001/6/-0.001 fest")}));
}

TEST_F(PumpChoice, AnOwnPictureMustBeAJpegFile)
{
    TModelVirCircuit* c = VariantCircuit();
    c->IsProduced = false;
    ASSERT_TRUE(c->Save(false));
    views_circuit::TfrHeizKreis page(nullptr);
    page.resize(760, 620);
    page.show();
    page.ShowCircuit(c);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString jpg = Temp.filePath(QStringLiteral("pumpe.jpg"));
    ASSERT_TRUE(image.save(jpg, "JPG"));
    const QString jpeg = Temp.filePath(QStringLiteral("pumpe.jpeg"));
    // Both files hold the same JPEG data, as the format is given explicitly. Any difference in how
    // they are treated comes from the file name alone.
    ASSERT_TRUE(image.save(jpeg, "JPG"));

    // Records the messages in Requests instead of opening a box that would wait for the user.
    environment::TRecordingMessageDialogs dialogs;
    QString file = Temp.filePath(QStringLiteral("pumpe.png"));
    // The lambda reads the variable at each click, so assigning a new path to it is all that is
    // needed to choose another file.
    views_circuit::SetPictureFilePrompt([&file] { return file; });
    auto* load = Find<QPushButton>(&page, "btnPumpBildLoad");
    auto* picture = Find<QLabel>(&page, "imPicture");
    load->click();
    // A fatal check, because the next line reads the first entry.
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_EQ(dialogs.Requests[0].Msg, QStringLiteral("Die gewählte Datei hat nicht das verlangte Bildformat. "
                                                       "Bitte wählen Sie eine JPEG-Datei (*.jpg, *.jpeg)."));
    // The refusal comes before anything is stored: the header still has no picture name.
    EXPECT_EQ(Header(c, "ImageName"), QString());

    // ".jpeg" is taken but not shown; ".jpg" is shown.
    file = jpeg;
    load->click();
    EXPECT_EQ(Header(c, "ImageName"), jpeg);
    EXPECT_TRUE(picture->pixmap().isNull());
    file = jpg;
    load->click();
    EXPECT_EQ(Header(c, "ImageName"), jpg);
    EXPECT_FALSE(picture->pixmap().isNull());
    // The count is still 1 from the PNG, so neither JPEG name raised a message.
    EXPECT_EQ(dialogs.Requests.size(), 1);
}

} // namespace
