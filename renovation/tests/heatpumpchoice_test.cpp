// The heat-pump choice: the sizes of the catalogue cache in ascending capacity, the type filter, an
// empty list, and the answers of OK and Cancel.

#include "../../catalog/tests/catalog_test_support.h"

#include "formSelectHeatPump.h"

#include "HeatPumpCatalog.h"
#include "RestoreOnExit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace catalog;
using catalogtest::Insert;

namespace {

// Each test gets a fresh cache with one catalogue node and one manufacturer. The members
// initialise in declaration order, so Root must stay ahead of Catalogue and Maker, which are
// inserted below it. A test first adds its sizes with Size(), then calls Cache.TakeFromRoot(), and
// only then builds the form on the cache.
struct HeatPumpChoice : ::testing::Test {
    TCatalog Cache;
    TModelTIM& Root = *Cache.GetMasterData()->GetTIM();
    TModelCatalog* Catalogue = Insert<TModelCatalog>(&Root, &Root);
    TModelCatalogManufacturer* Maker = Insert<TModelCatalogManufacturer>(&Root, &Root);

    // A size of the type with its record: capacity and electric heating in W, flow temperature in degC.
    TModelCatalogHeatPumpDimension* Size(TCatalogHeatPumpBasisType type, const char* name, double capacity,
                                         double flow, double electric)
    {
        // Every call makes its own series, because the type is set on the series and not on the
        // size. Two sizes of one type therefore sit in two series.
        auto* series = Insert<TModelCatalogHeatPumpBasis>(&Root, &Root);
        series->SetManufacturer(Maker);
        series->GetHeatPumpBasis()->SetType(type);
        catalogtest::SystemNode(Root, Catalogue, series);
        // Names may hold umlauts, as in the picture test, so the bytes are decoded as UTF-8.
        auto* size = Insert<TModelCatalogHeatPumpDimension>(series, &Root, QString::fromUtf8(name));
        auto* record = Insert<TModelCatalogHeatPumpTechData>(size, &Root);
        record->MaxThermalCapacity = capacity;
        record->MaxInletTemperature = flow;
        // The flag follows from the value: 6000 W sets it and the list shows "6,0", while 0 clears
        // it and the list shows "nicht vorhanden".
        record->HasAdditionalHeating = electric > 0;
        record->ThermalCapacityAdditionalHeating = electric;
        return size;
    }

    // A cell without an item becomes an empty string, so the result has one entry per column and a
    // gap shows up as a failed comparison, not a null access.
    static QStringList Row(const QTableWidget* grid, int row)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
        return cells;
    }
};

TEST_F(HeatPumpChoice, SizesInAscendingCapacityNarrowedByType)
{
    const testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // the window's numbers have the comma
    // The largest size goes in first, so the expected order 6300, 9000, 12000 can't come from the
    // order of insertion.
    auto* big = Size(hptBrineToWater, "SW 12", 12000, 65, 0);
    auto* small = Size(hptAirToWater, "LW 6", 6300, 58, 6000);
    Size(hptAirToWater, "LW 9", 9000, 60, 0);
    Cache.TakeFromRoot();

    renovation::TformSelectHeatPump form(&Cache);
    ASSERT_EQ(form.StringGrid1->rowCount(), 3);
    // The cells are type, name, flow temperature in degC, then capacity and electric heating in
    // kW: 6300 W reads "6,3".
    EXPECT_EQ(Row(form.StringGrid1, 0),
              (QStringList{"Luft/Wasser", "LW 6", "58", "6,3", "6,0"}));
    EXPECT_EQ(Row(form.StringGrid1, 2),
              (QStringList{"Sole/Wasser", "SW 12", "65", "12,0", "nicht vorhanden"}));
    // The first row is chosen without a click, so OK is enabled from the start.
    EXPECT_EQ(form.Selection(), small);
    EXPECT_TRUE(form.cxButton_OK->isEnabled());
    // The form is never shown here, so isVisible() would be false for any child; isVisibleTo()
    // tells whether the box itself is hidden.
    EXPECT_FALSE(form.cxComboBox_Hersteller->isVisibleTo(&form));

    form.cxComboBox_Bauart->setCurrentIndex(form.cxComboBox_Bauart->findText(QStringLiteral("Sole/Wasser")));
    ASSERT_EQ(form.StringGrid1->rowCount(), 1);
    EXPECT_EQ(form.Selection(), big);

    // A type without sizes: nothing to choose.
    form.cxComboBox_Bauart->setCurrentIndex(form.cxComboBox_Bauart->findText(QStringLiteral("Wasser/Wasser")));
    EXPECT_EQ(form.Selection(), nullptr);
    EXPECT_FALSE(form.cxButton_OK->isEnabled());
    // Row 0 is hidden while the list is empty, and the return to all types below checks that it is
    // shown again.
    EXPECT_TRUE(form.StringGrid1->isRowHidden(0));

    form.cxComboBox_Bauart->setCurrentIndex(0); // <alle>
    ASSERT_EQ(form.StringGrid1->rowCount(), 3);
    EXPECT_EQ(Row(form.StringGrid1, 1)[1], QStringLiteral("LW 9"));
    EXPECT_FALSE(form.StringGrid1->isRowHidden(0));
}

TEST_F(HeatPumpChoice, OkAnswersTheRowCancelAnswersNothing)
{
    Size(hptAirToWater, "LW 6", 6000, 58, 0);
    auto* second = Size(hptAirToWater, "LW 9", 9000, 60, 0);
    Cache.TakeFromRoot();
    renovation::TformSelectHeatPump form(&Cache);
    // Row 1 differs from the row chosen at the start, so the answer must come from this move.
    form.StringGrid1->setCurrentCell(1, 1);
    EXPECT_EQ(form.Selection(), second);
    // exec() blocks in its own event loop, so the click is queued beforehand and runs once the
    // dialog is open.
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(form.cxButton_OK, Qt::LeftButton); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(form.cxButton_CANCEL, Qt::LeftButton); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

// As a user works it by the keyboard: Tab from the type box into the list, Down to a row, then Enter
// takes that row and Esc closes with none.
TEST_F(HeatPumpChoice, EnterTakesTheHighlightedRowEscClosesWithNone)
{
    Size(hptAirToWater, "LW 6", 6000, 58, 0);
    auto* second = Size(hptAirToWater, "LW 9", 9000, 60, 0);
    Cache.TakeFromRoot();
    renovation::TformSelectHeatPump form(&Cache);
    // Key_Return is the main key and Key_Enter the one on the keypad; both must accept. The same
    // form is reopened for each key.
    for (const auto& [key, result] : {std::pair{Qt::Key_Return, int(QDialog::Accepted)}, std::pair{Qt::Key_Enter, int(QDialog::Accepted)},
                                      std::pair{Qt::Key_Escape, int(QDialog::Rejected)}}) {
        // The previous pass left row 1 current. Without the reset, Down would have no row to move
        // to and the check would prove nothing.
        form.StringGrid1->setCurrentCell(0, 0);
        QWidget* inList = nullptr;
        QTimer::singleShot(0, &form, [&form, &inList, key = key] {
            // focusWidget() is null unless a window of the application is active, and the key
            // clicks below need a widget.
            QApplication::setActiveWindow(&form);
            form.cxComboBox_Bauart->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Noted while the dialog is open, since the focus is gone by the time exec() returns.
            inList = QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), key);
            if (form.isVisible()) // a key that closed nothing must not hold the test
                form.done(-1);
        });
        // The fallback -1 is neither Accepted (1) nor Rejected (0), so a key that closes nothing
        // fails here.
        EXPECT_EQ(form.exec(), result) << key;
        EXPECT_EQ(inList, form.StringGrid1);
        // This holds after Esc too: the row stays highlighted, and only the result of exec() tells
        // that nothing was taken.
        EXPECT_EQ(form.Selection(), second) << "the row Down went to";
    }
}

TEST_F(HeatPumpChoice, EmptyCatalogueOffersNothing)
{
    Cache.TakeFromRoot();
    renovation::TformSelectHeatPump form(&Cache);
    EXPECT_EQ(form.Selection(), nullptr);
    EXPECT_FALSE(form.cxButton_OK->isEnabled());
    // A form without a cache must also open with no selection.
    renovation::TformSelectHeatPump none(nullptr);
    EXPECT_EQ(none.Selection(), nullptr);
}

TEST_F(HeatPumpChoice, DialogRendersAsPicture)
{
    // One size with electric heating and one without, so the picture shows both forms of that
    // column.
    Size(hptAirToWater, "Luft/Wasser-Wärmepumpe LW 6", 6000, 58, 6000);
    Size(hptBrineToWater, "Sole/Wasser-Wärmepumpe SW 12", 12000, 65, 0);
    Cache.TakeFromRoot();
    renovation::TformSelectHeatPump form(&Cache);
    // grab() renders the widget without showing it.
    const QPixmap picture = form.grab();
    EXPECT_FALSE(picture.isNull());
    // The picture is written only when the variable names a folder; otherwise the test just checks
    // that rendering gives an image.
    const QString folder = qEnvironmentVariable("VR_PNG_DIR");
    if (!folder.isEmpty())
        picture.save(folder + QStringLiteral("/heatpumpchoice.png"));
}

} // namespace
