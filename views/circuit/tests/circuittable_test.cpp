#include "FieldHint.h"
#include "ViewTestSupport.h"
#include "QtWarnings.h"
#include "RestoreOnExit.h"
#include "frmMeldungI18N.h"

#include "vTable.h"

#include "modVirRoomType.h"

#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>

using namespace calc;
using views_circuit::TCircuitTable;

namespace {

class CircuitTable : public viewtest::TViewFixture {
protected:
    void SetUp() override
    {
        TViewFixture::SetUp();
        ASSERT_TRUE(LoadRoomTypes(BaseData->Database()));
        Circuit = AddCircuit();
        Table = std::make_unique<TCircuitTable>(nullptr);
        Table->resize(900, 400);
        Table->show();
    }
    void TearDown() override
    {
        Table.reset();
        TViewFixture::TearDown();
    }

    void TypeCell(int row, int column, const QString& text) { TViewFixture::TypeCell(Table->cxVireltoGrid, row, column, text); }

    TModelVirCircuit* Circuit = nullptr;
    std::unique_ptr<TCircuitTable> Table;
};

TEST_F(CircuitTable, TypingARoomNameInTheAppendRowCreatesARoomWithAnOtherRadiator)
{
    Table->ShowCircuit(Circuit);
    ASSERT_EQ(Table->cxVireltoGrid->rowCount(), 1); // only the append row
    TypeCell(0, TCircuitTable::colRoom, QStringLiteral("Wohnen"));

    ASSERT_EQ(Circuit->Rooms().Count(), 1);
    auto* room = Circuit->Rooms().Item<TModelVirRoom>(0);
    EXPECT_EQ(room->Name, QStringLiteral("Wohnen"));
    EXPECT_TRUE(room->ManuelleEingabeHL);
    EXPECT_EQ(room->GrundFlaeche, 20.0);
    EXPECT_EQ(room->RaumHoehe, 2.5);
    EXPECT_EQ(room->Volumen, 50.0);
    ASSERT_EQ(room->Radiators().Count(), 1);
    auto* r = room->Radiators().Item<TModelVirRadiator>(0);
    EXPECT_EQ(r->RadiatorType, rtOther);
    EXPECT_EQ(r->Exponent, 1.3);
    EXPECT_EQ(Column(QStringLiteral("select KurzBezeichnung from Raum where UUID = '%1'").arg(room->GetGuid().ToString()))
                  .toString(),
              QStringLiteral("Wohnen"));
    EXPECT_EQ(Table->cxVireltoGrid->rowCount(), 2);
    Picture(Table.get(), QStringLiteral("circuit_table"));

    // the second new row copies the radiator before it
    r->Anschlussgroesse = QStringLiteral("3/4");
    ASSERT_TRUE(r->Save(false));
    TypeCell(1, TCircuitTable::colRoom, QStringLiteral("Bad"));
    ASSERT_EQ(Circuit->Rooms().Count(), 2);
    auto* second = Circuit->Rooms().Item<TModelVirRoom>(1)->Radiators().Item<TModelVirRadiator>(0);
    EXPECT_EQ(second->Anschlussgroesse, QStringLiteral("3/4"));
    EXPECT_EQ(second->RadiatorType, rtOther);
}

// A project file that refuses writes: a name typed into the append row is told of the refusal and
// makes no room or radiator, in the model, the table or the file.
TEST_F(CircuitTable, ANewRowTheFileRefusesLeavesNoRoomOrRadiator)
{
    Table->ShowCircuit(Circuit);
    environment::TRecordingMessageDialogs dialogs;
    const int rooms = Project->Rooms.Count();
    const int radiators = Project->Radiators.Count();
    QSqlQuery refuse(Project->Database());
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 1")));
    TypeCell(0, TCircuitTable::colRoom, QStringLiteral("Wohnen"));
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 0")));

    EXPECT_FALSE(dialogs.Requests.isEmpty()) << "the refusal is told";
    EXPECT_EQ(Circuit->Rooms().Count(), 0);
    EXPECT_EQ(Project->Rooms.Count(), rooms);
    EXPECT_EQ(Project->Radiators.Count(), radiators);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Raum")).toInt(), rooms);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Heizkoerper")).toInt(), radiators);
    ASSERT_EQ(Table->cxVireltoGrid->rowCount(), 1) << "only the append row";
    EXPECT_TRUE(Table->cxVireltoGrid->item(0, TCircuitTable::colRoom)->text().isEmpty());
}

TEST_F(CircuitTable, RatedOutputDerivesTheRoomLoadAndOtherMakersShowAsHeimeier)
{
    TModelVirRoom* room = AddRoom(Circuit, 0.0);
    room->ManuelleEingabeHL = true;
    ASSERT_TRUE(room->Save(false));
    TModelVirRadiator* r = AddRadiator(room, rtOther, 0, 0, "");
    r->VentilHersteller = QStringLiteral("Danfoss");
    r->VentilHerstellerTyp.clear();
    ASSERT_TRUE(r->Save(false));
    Project->PowerFactor = 100;
    Table->ShowCircuit(Circuit);
    EXPECT_EQ(Table->cxVireltoGrid->item(0, TCircuitTable::colValveMaker)->text(), QStringLiteral("Heimeier"));
    EXPECT_EQ(Table->cxVireltoGrid->item(0, TCircuitTable::colValveType)->text(), QStringLiteral("auto"));

    TypeCell(0, TCircuitTable::colOutput, QStringLiteral("1500"));
    EXPECT_EQ(r->NormLeistung75_65_20, 1500.0);
    EXPECT_EQ(room->NormHeizlast, 1500.0);
}

// "1.500", letters or a minus typed for a rated output are refused at the key and told below the
// cell: the radiator keeps its output, and the append row makes no room for them.
TEST_F(CircuitTable, AGroupSeparatorLettersOrANegativeNumberTypedAsOutputAreRefusedAndTheOutputKept)
{
    testsupport::TDefaultLocaleGuard restoreLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TModelVirRoom* room = AddRoom(Circuit, 0.0);
    TModelVirRadiator* r = AddRadiator(room, rtOther, 0, 0, "");
    r->NormLeistung75_65_20 = 1500.0;
    ASSERT_TRUE(r->Save(false));
    Table->ShowCircuit(Circuit);
    const QString output = QStringLiteral("select NormLeistung75_65_20 from Heizkoerper where UUID = '%1'").arg(r->GetGuid().ToString());
    ASSERT_EQ(Column(output).toDouble(), 1500.0);
    // Letters too: the output became 0 (and the append row a new room).
    // A negative output neither (it was taken).
    for (const auto& [row, typed] : {std::pair{0, "0.750"}, std::pair{1, "2.500"}, std::pair{0, "abc"}, std::pair{1, "x"},
                                     std::pair{0, "-500"}, std::pair{1, "-5"}}) {
        Dialogs.Requests.clear();
        // Refused at the key with the rest of the number, and told below the cell; Esc keeps the output.
        QLineEdit* editor = TypeIntoEditor(Table->cxVireltoGrid, row, TCircuitTable::colOutput, QString::fromLatin1(typed));
        ASSERT_NE(editor, nullptr) << typed;
        EXPECT_NE(editor->text(), QString::fromLatin1(typed)) << typed;
        ASSERT_NE(environment::ShownFieldHint(editor), nullptr) << typed << ": not told at the key";
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(Dialogs.Requests.isEmpty()) << typed;
        EXPECT_EQ(r->NormLeistung75_65_20, 1500.0) << typed;
        EXPECT_EQ(Column(output).toDouble(), 1500.0) << typed;
        EXPECT_EQ(Circuit->Rooms().Count(), 1) << typed;
        EXPECT_EQ(Table->cxVireltoGrid->rowCount(), 2) << typed;
        EXPECT_EQ(Table->cxVireltoGrid->item(0, TCircuitTable::colOutput)->text(), QStringLiteral("1500")) << typed;
    }
}

// A typed cell ends with the table showing what was stored, a new row, a taken value or a refused
// one; the editor is closed by the view that holds it, so Qt never warns that a view was asked to
// close an editor it no longer knows (cells cleared under the open editor).
TEST_F(CircuitTable, ATypedCellClosesItsEditorWithoutAQtWarning)
{
    Table->ShowCircuit(Circuit);
    testsupport::TQtWarnings warnings;
    TypeCell(0, TCircuitTable::colRoom, QStringLiteral("Wohnen"));
    TypeCell(0, TCircuitTable::colOutput, QStringLiteral("1500"));
    TypeCell(0, TCircuitTable::colOutput, QStringLiteral("abc")); // refused
    ASSERT_EQ(Circuit->Rooms().Count(), 1);
    EXPECT_EQ(Circuit->Rooms().Item<TModelVirRoom>(0)->Name, QStringLiteral("Wohnen"));
    EXPECT_EQ(Table->cxVireltoGrid->item(0, TCircuitTable::colOutput)->text(), QStringLiteral("1500"));
    EXPECT_EQ(Table->cxVireltoGrid->rowCount(), 2);
    const QStringList foreign = warnings.Containing(QStringLiteral("does not belong to this view"));
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(u'\n').toStdString();
}

TEST_F(CircuitTable, DeletingTheOnlyRadiatorOfARoomDeletesTheRoom)
{
    TModelVirRoom* room = AddRoom(Circuit);
    AddRadiator(room);
    Table->ShowCircuit(Circuit);
    ASSERT_EQ(Table->cxVireltoGrid->rowCount(), 2);
    Table->cxVireltoGrid->setFocus();
    Table->cxVireltoGrid->setCurrentCell(0, TCircuitTable::colRoom);
    QTest::keyClick(Table->cxVireltoGrid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Circuit->Rooms().Count(), 0);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Raum")).toInt(), 0);
    EXPECT_EQ(Table->cxVireltoGrid->rowCount(), 1);
}

TEST_F(CircuitTable, TheNavigatorMovesThroughTheRecordsAndDeletesTheCurrentOne)
{
    for (int i = 0; i < 25; ++i)
        AddRadiator(AddRoom(Circuit));
    Table->ShowCircuit(Circuit);
    QTableWidget* grid = Table->cxVireltoGrid;
    ASSERT_EQ(grid->rowCount(), 26); // 25 records and the append row
    Picture(Table.get(), QStringLiteral("circuit_table_navigator"));
    auto click = [this](const char* name) {
        auto* button = Table->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    grid->setCurrentCell(0, TCircuitTable::colRoom);
    click("NavLast");
    EXPECT_EQ(grid->currentRow(), 24); // the last record, not the append row
    click("NavNext");
    EXPECT_EQ(grid->currentRow(), 24);
    click("NavPrior");
    EXPECT_EQ(grid->currentRow(), 23);
    click("NavFirst");
    EXPECT_EQ(grid->currentRow(), 0);
    click("NavPrior");
    EXPECT_EQ(grid->currentRow(), 0);
    // A page is what the grid shows; forward and back again lands where it started.
    click("NavNextPage");
    const int page = grid->currentRow();
    EXPECT_GT(page, 1);
    EXPECT_LT(page, 24);
    click("NavPriorPage");
    EXPECT_EQ(grid->currentRow(), 0);

    click("NavLast");
    click("NavDelete"); // no question
    EXPECT_EQ(Circuit->Rooms().Count(), 24);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Heizkoerper")).toInt(), 24);
    EXPECT_EQ(grid->rowCount(), 25);
}

} // namespace
