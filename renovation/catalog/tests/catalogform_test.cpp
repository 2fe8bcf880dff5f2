// The catalogue browser driven as a user drives it: kinds, search, filters, keys, details,
// manufacturer information, branches and the maintenance of the rows.

#include "CatalogueTestSupport.h"
#include "HerstellerInfo_form.h"
#include "GlobalQN.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace renovation;

namespace {

// Keeps one browser window open during the test. The helpers find widgets by object name and raise
// the signals that a user's action would raise, so the form reacts through its own slots. Tests
// then compare the model, the labels, the current statement and the recorded messages with what
// the action should have caused.
class CatalogForm : public cattest::TCatalogueFixture {
protected:
    void SetUp() override
    {
        TCatalogueFixture::SetUp();
        // Connections() dereferences the database pointers, so the form can be built only after
        // the base SetUp has opened them.
        Form = std::make_unique<TFormHerstKatalog>(Connections());
        Form->PrepareCatalogue(QLatin1Char('A'));
        Form->show();
    }
    void TearDown() override
    {
        // The form is destroyed while the text service and the folders it was built with are still
        // in place.
        Form.reset();
        TCatalogueFixture::TearDown();
    }

    template <class T>
    T* Find(const char* name) const
    {
        // ASSERT_NE cannot be used in a function that returns a value, so a missing widget is
        // reported by its name and the null pointer is handed on.
        T* w = Form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QStringList Names() const
    {
        QStringList out;
        for (const TProductRow& r : Form->Model().Rows())
            out << r.Text(QStringLiteral("Bezeichnung"));
        return out;
    }

    QString Line(int i) const
    {
        // The index must be 0 to 5 and is not checked: Line(1) reads LabelInfoBezeichnung and
        // Line(5) reads LabelInfoSonstiges.
        static const char* names[6] = {"LabelInfoHersteller", "LabelInfoBezeichnung", "LabelInfoTyp",
                                       "LabelInfoWert1", "LabelInfoWert2", "LabelInfoSonstiges"};
        return Find<QLabel>(names[i])->text();
    }

    // The keys pass the field's own input checks as real typing does. The focus stays in the field
    // afterwards, so editingFinished is emitted by hand. With an empty text just the clearing
    // remains, which is how the tests lift a search or a bound.
    void Type(const char* name, const QString& text)
    {
        auto* edit = Find<QLineEdit>(name);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        emit edit->editingFinished();
    }

    void Choose(const char* combo, int index)
    {
        auto* c = Find<QComboBox>(combo);
        c->setCurrentIndex(index);
        // QComboBox emits activated when a user picks an entry and not when setCurrentIndex is
        // called, so the helper emits it.
        emit c->activated(index);
    }

    void Save(const QString& name)
    {
        // Pictures are written when VR_FORM_PNG_DIR names a folder; without the variable the call
        // does nothing, so tests may call it freely.
        const QByteArray dir = qgetenv("VR_FORM_PNG_DIR");
        if (!dir.isEmpty())
            Form->grab().save(QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".png"));
    }

    // Records each message request and hands out the answers queued in Answers. A question without
    // a queued answer counts as declined, which the removal test relies on. Declared before Form,
    // it also outlives the form.
    environment::TRecordingMessageDialogs Dialogs;
    std::unique_ptr<TFormHerstKatalog> Form;
};

TEST_F(CatalogForm, TheKindShownFirstComesFromTheSettingsWhichClosingSetsBackToZero)
{
    const QString ini = environment::QNIniPath();
    ASSERT_FALSE(ini.isEmpty());
    // The kinds run from 0 to 12, so 12 is the largest stored value that is taken over; 13 and -1,
    // one step outside at either end, fall back to 0.
    const struct {
        int Stored;
        int Shown;
    } cases[] = {{1, 1}, {12, 12}, {13, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        ASSERT_TRUE(environment::SharedIniWriteInteger(QStringLiteral("Virelto"), QStringLiteral("HerstKatalogTabreiter"),
                                                       c.Stored, ini));
        auto form = std::make_unique<TFormHerstKatalog>(Connections());
        form->PrepareCatalogue(QLatin1Char('A'));
        form->show();
        EXPECT_EQ(form->CurrentKind(), c.Shown);
        form->accept();
        // The default of -5 would come back if the entry were missing, so reading 0 proves that
        // closing the window wrote it.
        EXPECT_EQ(environment::SharedIniReadInteger(QStringLiteral("Virelto"), QStringLiteral("HerstKatalogTabreiter"), -5, ini), 0);
    }
}

TEST_F(CatalogForm, OpensOnTheMakersWithTheThirteenKindsInCodeOrder)
{
    auto* kinds = Find<QListWidget>("lvKessel");
    ASSERT_EQ(kinds->count(), 13);
    EXPECT_EQ(kinds->item(0)->text(), QStringLiteral("Hersteller- Adressen"));
    EXPECT_EQ(kinds->item(1)->text(), QStringLiteral("Heizkessel"));
    EXPECT_EQ(kinds->item(6)->text(), QStringLiteral("Wärmepumpe Wasser/Wasser"));
    EXPECT_EQ(kinds->item(12)->text(), QStringLiteral("Biomassekessel"));
    EXPECT_FALSE(kinds->item(1)->icon().isNull());
    // The INI folder is new for each test, so no kind is stored and the first one is shown.
    EXPECT_EQ(Form->CurrentKind(), 0);
    // The makers in the list's order; the first is current and chosen.
    ASSERT_EQ(Form->Model().Rows().size(), 4);
    EXPECT_EQ(Form->Model().Rows()[0].Text(QStringLiteral("Hersteller")), QStringLiteral("Kelmor"));
    EXPECT_EQ(ChosenProductId(), 4);
    EXPECT_EQ(Line(1), QStringLiteral("Kelmor Speichertechnik GmbH"));
    EXPECT_EQ(Line(5), QStringLiteral("www.kelmor.example"));
    EXPECT_FALSE(Find<QToolButton>("SBtnEditTabelle")->isVisible());
    Save(QStringLiteral("catalogue_makers"));
}

TEST_F(CatalogForm, ShowProductCatalogueAnswersTheKindLastChosenAndTheCurrentProduct)
{
    // ShowProductCatalogue opens a browser of its own on the same connections, so the fixture's
    // window is taken away first.
    Form.reset();
    int kindAtClose = -1;
    // The runner replaces the modal loop: it receives the finished dialog, acts as the user and
    // returns the dialog's result. The last kind is noted before the window closes, so that it can
    // be compared with the function's answer.
    SetCatalogueModalRunner([&kindAtClose](QDialog& dialog) {
        auto& form = static_cast<TFormHerstKatalog&>(dialog);
        form.show();
        form.SelectKind(7);
        kindAtClose = form.CurrentKind();
        form.reject(); // the close box counts as OK
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(ShowProductCatalogue(700, 1000, QLatin1Char('A'), Connections()), 7);
    EXPECT_EQ(kindAtClose, 7);
    // ChosenProductId is a free function, so the choice can still be asked for after the browser
    // has closed.
    EXPECT_EQ(ChosenProductId(), 1); // Sunplate 2.3 leads the collectors
    EXPECT_FALSE(Catalogue->Database().isOpen()); // the browser closes the connection it used

    SetCatalogueModalRunner([](QDialog& dialog) {
        dialog.show();
        dialog.reject();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(ShowProductCatalogue(0, 0, QLatin1Char('A'), Connections()), 0); // closed at once: the first kind
}

TEST_F(CatalogForm, SearchWithPowerBoundFiltersTheBoilers)
{
    Form->SelectKind(1);
    EXPECT_EQ(Names(), (QStringList{"Ecotop 9", "D'Accord 20", "Basis 8", "EcoCondens 12", "EcoCondens 24 S", "Northerm NT 18"}));
    Type("EditSuchen", QStringLiteral("eco 12"));
    Type("numedQmin", QStringLiteral("10"));
    EXPECT_EQ(Names(), QStringList{"EcoCondens 12"});
    // Each search word is put into upper case and bound twice, as "%ECO%" for a match inside the
    // text and "ECO%" for one at its start, after the power bound 10. A row must match every word:
    // EcoCondens 24 S is above 10 kW and contains "eco" but has no 12, so it drops out.
    EXPECT_EQ(Form->CurrentStatement().Binds, (QVariantList{10, "%ECO%", "ECO%", "%12%", "12%"}));
    EXPECT_EQ(Find<QLabel>("LabelTitel")->text(), QStringLiteral("Heizkessel von 10 kW  Suchen  'eco 12'"));
    Save(QStringLiteral("catalogue_boilers_search"));

    // An apostrophe finds what it should and breaks nothing.
    Type("numedQmin", QString());
    Type("EditSuchen", QStringLiteral("d'acc"));
    EXPECT_EQ(Names(), QStringList{"D'Accord 20"});
    // A failing statement would show a message box, as the test with the broken catalogue
    // demonstrates, so an empty list of requests means that the apostrophe reached the database
    // intact.
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    // Emptying the search shows every boiler again.
    Find<QToolButton>("SBtnNoSuche")->click();
    EXPECT_EQ(Names().size(), 6);
}

TEST_F(CatalogForm, FilterListsNarrowTheList)
{
    Form->SelectKind(1);
    auto* makers = Find<QComboBox>("ComboBoxHersteller");
    EXPECT_EQ(makers->count(), 4); // "all" and three makers of boilers
    Choose("ComboBoxHersteller", makers->findText(QStringLiteral("Ovaldo Wärme")));
    EXPECT_EQ(Names(), (QStringList{"D'Accord 20", "Basis 8"}));
    Choose("ComboBoxHersteller", 0);
    Choose("ComboBoxBrennstoff", 1); // fuel oil
    EXPECT_EQ(Names(), QStringList{"Northerm NT 18"});
    EXPECT_EQ(Find<QLabel>("LabelTitel")->text(), QStringLiteral("Heizkessel mit 'Heizöl'"));
    Choose("ComboBoxBrennstoff", 0);
    // The index is one ahead of the code, because entry 0 of the list lifts the filter.
    Choose("ComboBoxKesselTypDIN", 4); // condensing boilers (code 3)
    EXPECT_EQ(Names(), (QStringList{"D'Accord 20", "EcoCondens 12"}));

    // The power bounds stay when the kind changes and filter the next kind's list too.
    Choose("ComboBoxKesselTypDIN", 0);
    Type("numedQca", QStringLiteral("25"));
    EXPECT_EQ(Find<QLineEdit>("numedQmin")->text(), QStringLiteral("22"));
    EXPECT_EQ(Find<QLineEdit>("numedQmax")->text(), QStringLiteral("38"));
    EXPECT_EQ(Names(), QStringList{"EcoCondens 24 S"});
    Form->SelectKind(12);
    // The range 22 to 38 set for the boilers still applies, which leaves out Pelletino 15, the
    // first biomass boiler of the unfiltered list.
    EXPECT_EQ(Names(), QStringList{"Holzvik 30"});
    EXPECT_TRUE(Find<QWidget>("RowPower")->isVisible());
    EXPECT_FALSE(Find<QWidget>("RowKesselTypDIN")->isVisible());
    Find<QToolButton>("SBtnQBereichPlus")->click(); // 22..38 -> 20..42
    EXPECT_EQ(Find<QLineEdit>("numedQmin")->text(), QStringLiteral("20"));
    EXPECT_EQ(Find<QLineEdit>("numedQmax")->text(), QStringLiteral("42"));
    Form->SelectKind(7);
    EXPECT_FALSE(Find<QWidget>("RowPower")->isVisible());
    EXPECT_TRUE(Find<QWidget>("RowKollektorTyp")->isVisible());
    EXPECT_EQ(Names().size(), 2); // no power column: the bounds do not filter collectors
    Choose("ComboBoxKollektorTyp", 2);
    EXPECT_EQ(Names(), QStringList{"Tubeline 20"});
}

TEST_F(CatalogForm, PowerBoundsAreWholeKilowattsTypedOverTheirValue)
{
    Form->SelectKind(1);
    Type("numedQca", QStringLiteral("25")); // from 22 to 38
    auto* from = Find<QLineEdit>("numedQmin");
    struct TCase {
        const char* Typed;
        const char* Shown;
        int Bound;
    };
    // A click selects the bound, which the typing replaces; a sign is refused with the digit after
    // it (the bound stays), and so is a comma with the digit after it (never ten times the bound).
    const TCase cases[] = {{"10", "10", 10}, {"-8", "10", 10}, {"1,5", "1", 1}};
    // Keyboard focus is given to widgets of the active window, so without this call the focus
    // changes below would not take place.
    QApplication::setActiveWindow(Form.get());
    auto* to = Find<QLineEdit>("numedQmax");
    // The user clicks into the field from another one, types, and leaves it.
    const auto typeIntoFrom = [&](const char* typed) {
        QTest::mouseClick(from, Qt::LeftButton);
        QTest::keyClicks(from, QString::fromLatin1(typed));
        // Moving the focus makes the field finish its editing by itself, unlike Type, which emits
        // the signal while the focus stays.
        to->setFocus();
    };
    for (const TCase& c : cases) {
        typeIntoFrom(c.Typed);
        EXPECT_EQ(from->text(), QString::fromLatin1(c.Shown)) << c.Typed;
        // QList::value answers an invalid QVariant for an index beyond the end, so a bound missing
        // from the statement fails the comparison instead of stopping the run.
        EXPECT_EQ(Form->CurrentStatement().Binds.value(0), QVariant(c.Bound)) << c.Typed;
    }
    // Zero is shown blank and bounds nothing.
    typeIntoFrom("0");
    EXPECT_EQ(from->text(), QString());
    Save(QStringLiteral("catalogue_power_bounds"));
    EXPECT_EQ(Form->CurrentStatement().Binds.value(0), QVariant(38)); // the upper bound alone
}

// Every bound the form shows can be typed back as it stands: the upper bound set from the largest
// "about" has six places, and a range widened again and again stops where the field's places end.
TEST_F(CatalogForm, ABoundTheFormShowsCanBeTypedBack)
{
    Form->SelectKind(1);
    QApplication::setActiveWindow(Form.get());
    auto* from = Find<QLineEdit>("numedQmin");
    auto* to = Find<QLineEdit>("numedQmax");
    Type("numedQca", QStringLiteral("99999"));
    // One and a half times 99999 is 149998.5, expected here as 149998, while the 25 of the other
    // tests gives 38 from 37.5. Both fit a half that is rounded to the even neighbour.
    ASSERT_EQ(to->text(), QStringLiteral("149998"));
    const auto typeBack = [&](const char* when) {
        const QString shown = to->text();
        ASSERT_FALSE(shown.isEmpty()) << when;
        QTest::mouseClick(to, Qt::LeftButton); // selects the bound, which the typing replaces
        QTest::keyClicks(to, shown);
        from->setFocus();
        EXPECT_EQ(to->text(), shown) << when;
        // The "about" value also sets the lower bound, which takes place 0, so the upper bound is
        // found at place 1.
        EXPECT_EQ(Form->CurrentStatement().Binds.value(1), QVariant(shown.toInt())) << when;
    };
    typeBack("set from the about");
    // Thirty clicks are enough to run into the limit. The bound has to stop at 999999, the largest
    // number of six digits, because a seventh digit could not be typed back into the field.
    for (int click = 0; click < 30; ++click)
        Find<QToolButton>("SBtnQBereichPlus")->click();
    EXPECT_EQ(to->text(), QStringLiteral("999999"));
    typeBack("widened to the end");
    Save(QStringLiteral("catalogue_power_bounds_six_places"));
}

TEST_F(CatalogForm, ClosedWhileAPowerBoundHasTheFocus)
{
    // The window goes away while the user is still in a bound: leaving it must not reach the
    // form that is being freed (which read freed memory).
    Form->SelectKind(1);
    QApplication::setActiveWindow(Form.get());
    auto* from = Find<QLineEdit>("numedQmin");
    QTest::mouseClick(from, Qt::LeftButton);
    QTest::keyClicks(from, QStringLiteral("12"));
    // This secures the premise of the test: if the field did not have the focus, destroying the
    // form would not make the user leave it and the test would show nothing.
    ASSERT_TRUE(from->hasFocus());
    Form.reset();
    EXPECT_EQ(Form, nullptr);
}

TEST_F(CatalogForm, KeysInTheSearchFieldMoveTheListAndPastTheEndChooseNothing)
{
    Form->SelectKind(1);
    auto* search = Find<QLineEdit>("EditSuchen");
    search->setFocus();
    QTest::keyClick(search, Qt::Key_End);
    EXPECT_EQ(Form->CurrentRow(), 5);
    EXPECT_EQ(ChosenProductId(), 3); // Northerm NT 18
    EXPECT_EQ(Find<QLineEdit>("EditDatensaetze")->text(), QStringLiteral("6"));
    // Past the end is a state of its own. The current row stays 5 while AtEnd() turns true and the
    // chosen product becomes 0. The first Up therefore just leaves this state and chooses row 5
    // again; a second Up is needed to reach row 4.
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(Form->CurrentRow(), 5);
    EXPECT_TRUE(Form->AtEnd());
    EXPECT_EQ(ChosenProductId(), 0);
    QTest::keyClick(search, Qt::Key_Up);
    EXPECT_EQ(Form->CurrentRow(), 5);
    EXPECT_EQ(ChosenProductId(), 3);
    QTest::keyClick(search, Qt::Key_Home);
    EXPECT_EQ(ChosenProductId(), 6); // Ecotop 9
    // The move starts at row 0 of six rows, so 15 rows on it ends in the same state as Down on the
    // last row and not in an error.
    QTest::keyClick(search, Qt::Key_PageDown); // 15 rows on: past the end
    EXPECT_EQ(Form->CurrentRow(), 5);
    EXPECT_TRUE(Form->AtEnd());
    QTest::keyClick(search, Qt::Key_Up); // back on the last row
    EXPECT_EQ(Form->CurrentRow(), 5);
    EXPECT_FALSE(Form->AtEnd());
    QTest::keyClick(search, Qt::Key_Up);
    EXPECT_EQ(Form->CurrentRow(), 4);
    EXPECT_TRUE(search->text().isEmpty()); // the keys are consumed
}

TEST_F(CatalogForm, SharedListKeepsTheRowOfTheSameIdnrAcrossKinds)
{
    Form->SelectKind(2);
    Find<QToolButton>("DBNavigator2_0")->click(); // next: IDNR 1 -> second row
    const int id = ChosenProductId();
    // After a change of kind the new list is searched for the IDNR that was current, so the same
    // number stays chosen. When the new list lacks it, as the one-row list of kind 6 does, the
    // choice falls on a row that exists.
    Form->SelectKind(3);
    EXPECT_EQ(ChosenProductId(), id);
    Form->SelectKind(6); // one row only, IDNR 1
    EXPECT_EQ(ChosenProductId(), 1);
}

TEST_F(CatalogForm, TitleClickReordersAndACalculatedColumnOrdersByItsCode)
{
    Form->SelectKind(1);
    auto* grid = Find<QTableView>("DBGridHerstDaten");
    const int qn = Form->Model().Fields().indexOf(QStringLiteral("Qn"));
    // indexOf answers -1 for a field that is not shown, and such a number must not be sent on as a
    // header section.
    ASSERT_GE(qn, 0);
    EXPECT_EQ(Form->Model().headerData(qn, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("QN"));
    // The signal is emitted directly, so the test does not depend on where the column lies in the
    // visible part of the header.
    emit grid->horizontalHeader()->sectionClicked(qn);
    EXPECT_EQ(Names(), (QStringList{"Basis 8", "Ecotop 9", "EcoCondens 12", "Northerm NT 18", "D'Accord 20", "EcoCondens 24 S"}));
    const int type = Form->Model().Fields().indexOf(QStringLiteral("TypDINCalc"));
    ASSERT_GE(type, 0);
    emit grid->horizontalHeader()->sectionClicked(type);
    // Rows with code 1 lead whatever text the calculated column shows for them. If the statement
    // named a column that the table does not have, the failure would appear in Dialogs, which is
    // checked next.
    EXPECT_EQ(Names().first(), QStringLiteral("Basis 8")); // code 1 first
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    // Codes, keys and pictures are not shown.
    for (const char* hidden : {"IDNR", "NrTypDIN", "NrBrennstoff", "Image", "Kosten"})
        EXPECT_EQ(Form->Model().Fields().indexOf(QLatin1String(hidden)), -1) << hidden;
}

TEST_F(CatalogForm, ColumnWidthsAreKeptPerKindAfterAUsersResize)
{
    Form->SelectKind(1);
    auto* grid = Find<QTableView>("DBGridHerstDaten");
    grid->horizontalHeader()->resizeSection(0, 157); // as the user drags it
    // The file is read after the kind has been left, so the dragged width must have been written
    // by then, without the window being closed.
    Form->SelectKind(2);
    QFile ini(Temp.filePath(QStringLiteral("Ini/QN.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[KesselKatalog]")));
    // Section 0 comes first in the stored value, and the bar after it ends the number, so a width
    // of 1570 would not match.
    EXPECT_TRUE(text.contains(QStringLiteral("DBGridHerstDaten1_Width=157|")));

    // A new window applies them to the boilers' grid; another kind keeps its own widths.
    Form = std::make_unique<TFormHerstKatalog>(Connections());
    Form->PrepareCatalogue(QLatin1Char('A'));
    Form->show();
    Form->SelectKind(1);
    EXPECT_EQ(Find<QTableView>("DBGridHerstDaten")->columnWidth(0), 157);
}

TEST_F(CatalogForm, DetailsShowLinesPanelAndPicture)
{
    Form->SelectKind(1);
    Type("EditSuchen", QStringLiteral("EcoCondens"));
    ASSERT_EQ(Names(), (QStringList{"EcoCondens 12", "EcoCondens 24 S"}));
    EXPECT_EQ(Line(0), QStringLiteral("Thermavik"));
    EXPECT_EQ(Line(2), QStringLiteral("Brennwertkessel"));
    EXPECT_EQ(Line(4), QStringLiteral("12 kW"));
    EXPECT_EQ(Find<QLineEdit>("pnlKessel_Eta100")->text(), QStringLiteral("98"));
    EXPECT_FALSE(Find<QLabel>("ImageKessel")->pixmap().isNull());
    // Moves from EcoCondens 12 to EcoCondens 24 S, the second of the two rows found.
    Form->MoveBy(1);
    EXPECT_EQ(Line(5), QStringLiteral("Speicher: 60 L mit Bereitschaftsverlust"));
    // "EcoCondens.jpg" names the same picture as "EcoCondens": same bytes shown.
    EXPECT_FALSE(Find<QLabel>("ImageKessel")->pixmap().isNull());
    Save(QStringLiteral("catalogue_boiler_details"));

    // A png picture leaves the shown one; a row without picture clears it.
    Type("EditSuchen", QStringLiteral("Basis"));
    EXPECT_FALSE(Find<QLabel>("ImageKessel")->pixmap().isNull());
    Type("EditSuchen", QStringLiteral("Ecotop"));
    EXPECT_TRUE(Find<QLabel>("ImageKessel")->pixmap().isNull());

    // Closing the column and changing a filter shows it again.
    Find<QToolButton>("SBtnCloseDetails")->click();
    EXPECT_FALSE(Find<QWidget>("PanelDetails")->isVisible());
    Type("EditSuchen", QString());
    EXPECT_TRUE(Find<QWidget>("PanelDetails")->isVisible());

    // Biomass uses the boiler panel without its boiler rows.
    Form->SelectKind(12);
    EXPECT_TRUE(Find<QWidget>("pnlKessel")->isVisible());
    EXPECT_FALSE(Find<QLineEdit>("pnlKessel_QB70")->isVisible());
    EXPECT_EQ(Find<QLineEdit>("pnlKessel_BrennstoffCalc")->text(), QStringLiteral("Holzpellets")); // Pelletino 15
    // Both kinds share one panel, so going back to the boilers has to show the rows again that
    // biomass had hidden.
    Form->SelectKind(1);
    EXPECT_TRUE(Find<QLineEdit>("pnlKessel_QB70")->isVisible());
    Form->SelectKind(11);
    EXPECT_EQ(Line(5), QStringLiteral("300 L  Gesamtvolumen"));
    Save(QStringLiteral("catalogue_bivalent"));
    Form->SelectKind(3);
    Save(QStringLiteral("catalogue_heatpump"));
    Form->SelectKind(7);
    Save(QStringLiteral("catalogue_collector"));
}

TEST_F(CatalogForm, EmptyListAndAFailingStatement)
{
    Form->SelectKind(1);
    Type("EditSuchen", QStringLiteral("nothing-like-this"));
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_EQ(Line(0), QStringLiteral("Keine Produkte gefunden"));
    EXPECT_EQ(ChosenProductId(), 0);

    // A catalogue without the boiler table: the error box shows the statement, the filters stay.
    QSqlDatabase broken = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("broken_catalogue"));
    {
        broken.setDatabaseName(Temp.filePath(QStringLiteral("broken.mdb")));
        ASSERT_TRUE(broken.open());
        // Just the makers' table is created, so the form can open on kind 0 and fails first when
        // the boilers are chosen.
        QSqlQuery(broken).exec(QStringLiteral("CREATE TABLE Hersteller (IDNR INTEGER, Hersteller TEXT, Name TEXT)"));
        TFormHerstKatalog form({broken, broken, BaseData->Database()});
        form.PrepareCatalogue(QLatin1Char('A'));
        form.show();
        // Clearing the list makes the count below refer to SelectKind alone, whatever was reported
        // while the window opened.
        Dialogs.Requests.clear();
        form.SelectKind(1);
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Die Produktliste kann nicht geöffnet werden:\r\nSELECT * FROM Kessel")));
        EXPECT_TRUE(form.Model().Rows().isEmpty());
    }
    // QSqlDatabase::removeDatabase expects that no copy of the connection is in use any more.
    // Assigning an empty object gives up the last one held here.
    broken = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("broken_catalogue"));
}

TEST_F(CatalogForm, ManufacturerInformationLinksAndBranches)
{
    QList<QUrl> opened;
    // Collects the addresses instead of opening a browser or mail program; the answer true reports
    // each one as opened.
    environment::SetOpenUrlHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Removes the handler even when an ASSERT leaves the test early. Declared after the list that
    // the handler refers to, this guard runs before the list is destroyed.
    testsupport::TRestoreOnExit restore([] { environment::SetOpenUrlHandler(nullptr); });
    QStringList shown;
    bool branchesButton = false;
    // One runner serves both windows, so it tells them apart by object name. It records each name
    // in shown and notes whether the branches button is visible, for the checks made after the
    // call returns.
    SetCatalogueModalRunner([&](QDialog& dialog) {
        dialog.show();
        shown << dialog.objectName();
        if (dialog.objectName() == QLatin1String("formHerstellerInfo")) {
            branchesButton = dialog.findChild<QPushButton*>(QStringLiteral("BitBtnNiederl"))->isVisible();
            const QByteArray dir = qgetenv("VR_FORM_PNG_DIR");
            if (!dir.isEmpty())
                dialog.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/manufacturer_info.png"));
            auto* web = dialog.findChild<QLineEdit*>(QStringLiteral("DBEditInternet"));
            QTest::mouseClick(web, Qt::LeftButton);
            auto* mail = dialog.findChild<QLineEdit*>(QStringLiteral("DBEditEMail"));
            // Each answer is queued directly before the click that asks the question, so No
            // belongs to the first click on the mail address and Yes to the second.
            Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No, false};
            QTest::mouseClick(mail, Qt::LeftButton); // declined: nothing opens
            Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
            QTest::mouseClick(mail, Qt::LeftButton);
        }
        if (dialog.objectName() == QLatin1String("FormNiederl")) {
            dialog.resize(720, 400);
            const QByteArray dir = qgetenv("VR_FORM_PNG_DIR");
            if (!dir.isEmpty())
                dialog.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/branches.png"));
            // A width of 720 px has room for two tiles of 310 px but not for three, which would
            // need 930.
            EXPECT_EQ(static_cast<TFormNiederl&>(dialog).TileColumns(), 2);
            EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("Image0"))->pixmap().isNull());
            EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("Image2"))->pixmap().isNull());
        }
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ShowManufacturerInfo(Catalogue2->Database(), QStringLiteral("thermavik"), BaseData->Database()));
    EXPECT_TRUE(branchesButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("http://www.thermavik.example"));
    EXPECT_EQ(opened[1].toString(), QStringLiteral("mailto:info@thermavik.example"));
    EXPECT_TRUE(ShowManufacturerInfo(Catalogue2->Database(), QStringLiteral("Kelmor"), BaseData->Database()));
    // The runner sets the variable anew for every information window, so false is the result for
    // Kelmor and not the initial value.
    EXPECT_FALSE(branchesButton);
    EXPECT_FALSE(ShowManufacturerInfo(Catalogue2->Database(), QStringLiteral("Nobody"), BaseData->Database()));

    // From the browser: the branches button of the details, and a maker the table lacks.
    ASSERT_EQ(Form->Model().Rows()[3].Text(QStringLiteral("Hersteller")), QStringLiteral("Thermavik"));
    Form->MoveLast();
    EXPECT_TRUE(Find<QToolButton>("SBtnNiederlassungen")->isVisible());
    Find<QToolButton>("SBtnNiederlassungen")->click();
    EXPECT_EQ(shown.last(), QStringLiteral("FormNiederl"));
    Find<QLabel>("LabelInfoSonstiges")->setFocus();
    QTest::mouseClick(Find<QLabel>("LabelInfoSonstiges"), Qt::LeftButton);
    EXPECT_EQ(opened.last().toString(), QStringLiteral("http://www.thermavik.example"));
    Form->MoveFirst();
    EXPECT_FALSE(Find<QToolButton>("SBtnNiederlassungen")->isVisible());
}

TEST_F(CatalogForm, BranchTilesFollowTheGridSize)
{
    struct TCase {
        int Width, Height, Columns, Rows;
    };
    // 700 div 310 and 250 div 120 are both 2. A quotient of 0, as in 300 div 310 or 100 div 120,
    // is raised to 1, while 40000 div 310 = 129 and 20000 div 120 = 166 are cut to 100.
    for (const TCase& c : {TCase{700, 250, 2, 2}, TCase{300, 500, 1, 4}, TCase{1000, 100, 3, 1}, TCase{40000, 20000, 100, 100}}) {
        const QPair<int, int> layout = TFormNiederl::TileLayout(c.Width, c.Height);
        EXPECT_EQ(layout.first, c.Columns) << c.Width;
        EXPECT_EQ(layout.second, c.Rows) << c.Height;
    }
}

TEST_F(CatalogForm, MaintenanceKeysDoNothingWithoutTheDeveloperFlag)
{
    Form->SelectKind(8);
    const int rows = static_cast<int>(Form->Model().Rows().size());
    QTest::keyClick(Form.get(), Qt::Key_F7);
    // A direct call must be refused just like the key. F7 is pressed once more afterwards, to show
    // that the refused call has left nothing switched on.
    Form->EnterMaintenance();
    EXPECT_FALSE(Find<QWidget>("PanelEdit")->isVisible());
    QTest::keyClick(Form.get(), Qt::Key_F7);
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(Form->Model().Rows().size(), rows);
}

// The row editor reads what the user typed: "0.350" would be 350. It is refused with a message, the
// editor comes back with the typed text, and the row keeps its value until a number is typed right
// or the editor is cancelled.
TEST_F(CatalogForm, TheRowEditorRefusesAGroupSeparatorAndTheRowKeepsItsValue)
{
    // The flag has to be set before EnterMaintenance, which does nothing without it; the base
    // TearDown puts the old value back.
    environment::ApplValues().DeveloperFlag = true;
    Form->EnterMaintenance();
    Form->SelectKind(1);
    Form->MoveFirst();
    struct TCase {
        const char* Typed;
        const char* Then; // typed at the second showing; empty: cancelled
        bool Changed;
    };
    for (const TCase& c : {TCase{"2.500", "", false}, TCase{"0.350", "0,35", true}}) {
        const QStringList before = Column(QStringLiteral("Kessel"), QStringLiteral("QB70"));
        // If 0.35 were already stored in some row, finding it afterwards would not prove that the
        // editor had written it.
        ASSERT_FALSE(before.contains(QStringLiteral("0.35"))) << c.Typed;
        QStringList shown;
        // Runs once for each showing of the editor, and the length of shown tells which one it is:
        // the first types c.Typed, the second c.Then. An empty text cancels. So does a third
        // showing, so an editor that kept coming back could not loop without end.
        SetCatalogueModalRunner([&](QDialog& dialog) {
            dialog.show();
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtQB70"));
            if (!edit)
                return int(QDialog::Rejected);
            shown << edit->text();
            const QString typed = QString::fromLatin1(shown.size() == 1 ? c.Typed : c.Then);
            if (typed.isEmpty() || shown.size() > 2)
                return int(QDialog::Rejected);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BitBtnOk")), Qt::LeftButton);
            // The click on BitBtnOk decides how the dialog ends, so its own result is passed on
            // instead of a fixed one.
            return dialog.result();
        });
        Dialogs.Requests.clear();
        Find<QToolButton>("SBtnEdit")->click();
        ASSERT_EQ(shown.size(), 2) << c.Typed;
        EXPECT_EQ(shown[1], QString::fromLatin1(c.Typed)) << "the editor comes back with what was typed";
        ASSERT_EQ(Dialogs.Requests.size(), 1) << c.Typed;
        EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QString::fromLatin1(c.Typed))) << c.Typed;
        const QStringList after = Column(QStringLiteral("Kessel"), QStringLiteral("QB70"));
        EXPECT_EQ(after != before, c.Changed) << c.Typed;
        EXPECT_EQ(after.contains(QStringLiteral("0.35")), c.Changed) << c.Typed;
        // 350 and 2500 are what the typed texts would become if the dot were dropped as a group
        // separator.
        EXPECT_FALSE(after.contains(QStringLiteral("350")) || after.contains(QStringLiteral("2500"))) << c.Typed;
    }
}

// Runs the browser with the developer flag on and replaces the editor dialog by a function. A test
// puts the fields to enter into Typed, triggers an append, insert or edit, and finds in Edited
// what the form offered. Setting Accept to false cancels the editor.
class CatalogMaintenance : public CatalogForm {
protected:
    void SetUp() override
    {
        // Skips CatalogForm::SetUp on purpose: that would build the form while the flag is still
        // false. The flag can be set only after the fixture's SetUp, which resets it to false.
        cattest::TCatalogueFixture::SetUp();
        environment::ApplValues().DeveloperFlag = true;
        Form = std::make_unique<TFormHerstKatalog>(Connections());
        Form->PrepareCatalogue(QLatin1Char('A'));
        Form->show();
        Form->SetRowEditor([this](QWidget*, int, const QStringList&, QList<QPair<QString, QVariant>>& values) {
            // Copied before the changes, so Edited shows the defaults or row values as the form
            // passed them in.
            Edited = values;
            for (const auto& [field, value] : Typed) {
                bool replaced = false;
                for (auto& v : values)
                    if (v.first.compare(field, Qt::CaseInsensitive) == 0) {
                        v.second = value;
                        replaced = true;
                    }
                // A field that the form did not offer is added at the end. An append needs this,
                // because it offers just the kind's defaults and the maker, name and figures come
                // from Typed.
                if (!replaced)
                    values << qMakePair(field, value);
            }
            // Read through this at the time of the call, so a test can change Accept or Typed
            // after SetUp.
            return Accept;
        });
    }
    QList<QPair<QString, QVariant>> Edited;
    QList<QPair<QString, QVariant>> Typed;
    bool Accept = true;
};

TEST_F(CatalogMaintenance, RemoveLeavesTheFollowerOrTheNewLastRowAndAsksFirst)
{
    EXPECT_TRUE(Find<QToolButton>("SBtnEditTabelle")->isVisible());
    Find<QToolButton>("SBtnEditTabelle")->click();
    EXPECT_TRUE(Find<QWidget>("PanelEdit")->isVisible());
    EXPECT_FALSE(Find<QLineEdit>("dbeImage")->isReadOnly());
    Save(QStringLiteral("catalogue_maintenance"));
    Form->SelectKind(1);
    // Declined: nothing changes.
    QTest::keyClick(Form.get(), Qt::Key_F7);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Aktuellen Datensatz entfernen?"));
    EXPECT_TRUE(Dialogs.Requests[0].DefaultNo) << "a stray Enter keeps the row";
    EXPECT_EQ(Names().size(), 6);
    // The second row (D'Accord 20) goes; the row that followed it is current.
    Form->MoveBy(1);
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    QTest::keyClick(Form.get(), Qt::Key_F7);
    EXPECT_EQ(Names(), (QStringList{"Ecotop 9", "Basis 8", "EcoCondens 12", "EcoCondens 24 S", "Northerm NT 18"}));
    // The index stays 1 because Basis 8 has moved up into the place of the removed row.
    EXPECT_EQ(Form->CurrentRow(), 1);
    EXPECT_EQ(Column(QStringLiteral("Kessel"), QStringLiteral("Bezeichnung")).size(), 5);
    // The last row goes: the new last row is current.
    Form->MoveLast();
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    Find<QToolButton>("SBtnDelete")->click();
    EXPECT_EQ(Names().size(), 4);
    // Row 4, Northerm NT 18, had no follower, so the index drops to 3, where EcoCondens 24 S with
    // IDNR 2 now ends the list.
    EXPECT_EQ(Form->CurrentRow(), 3);
    EXPECT_EQ(ChosenProductId(), 2);
}

TEST_F(CatalogMaintenance, AppendStoresACheckedRowWithTheKindsDefaults)
{
    Form->EnterMaintenance();
    Form->SelectKind(1);
    Typed = {{"Hersteller", "Thermavik"}, {"Bezeichnung", "EcoCondens 35"}, {"Qn", 35.0}, {"QB70", 0.8}, {"Eta100", 98.0}};
    QTest::keyClick(Form.get(), Qt::Key_F5);
    // These are the defaults alone, as Edited is taken before the typed fields are laid over them.
    EXPECT_EQ(Edited, (QList<QPair<QString, QVariant>>{{"NrTypDIN", 0}, {"TypDIN", "unbekannt"}, {"NrBrennstoff", 3}}));
    EXPECT_TRUE(Names().contains(QStringLiteral("EcoCondens 35")));
    // The stored row becomes the current one at once, with IDNR 7 after the six boilers that the
    // table held before.
    EXPECT_EQ(ChosenProductId(), 7);
    EXPECT_EQ(Line(1), QStringLiteral("EcoCondens 35"));

    // A value outside its range is refused and nothing is stored.
    Dialogs.Requests.clear();
    // Apart from the name, just the power differs from the row accepted above, so 6000 must be the
    // reason for the refusal.
    Typed = {{"Hersteller", "Thermavik"}, {"Bezeichnung", "Too big"}, {"Qn", 6000.0}, {"QB70", 0.8}, {"Eta100", 98.0}};
    Form->AppendRow();
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_FALSE(Names().contains(QStringLiteral("Too big")));
    // A missing required value too.
    Dialogs.Requests.clear();
    // Eta100 is left out and the other figures are in order, so the missing value is what the
    // message is about.
    Typed = {{"Hersteller", "Thermavik"}, {"Bezeichnung", "No efficiency"}, {"Qn", 20.0}, {"QB70", 0.8}};
    Form->AppendRow();
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_FALSE(Names().contains(QStringLiteral("No efficiency")));
    // Cancelled: nothing stored.
    Accept = false;
    Form->AppendRow();
    // Seven rows are the six original boilers and EcoCondens 35, so neither the two refused rows
    // nor the cancelled one was stored.
    EXPECT_EQ(Names().size(), 7);
}

TEST_F(CatalogMaintenance, InsertOnAnEmptyListAppendsAndEditChangesTheRow)
{
    Form->EnterMaintenance();
    Form->SelectKind(9);
    Type("EditSuchen", QStringLiteral("nothing-like-this"));
    ASSERT_TRUE(Names().isEmpty());
    // The name contains the search text, because the filter is still active: a row that did not
    // match it would be stored but not appear in the list checked below.
    Typed = {{"Hersteller", "Kelmor"}, {"Bezeichnung", "nothing-like-this 1"}, {"V", 120.0}, {"QBS", 1.0}};
    QTest::keyClick(Form.get(), Qt::Key_F6);
    EXPECT_EQ(Names(), QStringList{"nothing-like-this 1"});
    EXPECT_EQ(Edited, (QList<QPair<QString, QVariant>>{{"NrTyp", 1}}));
    // Edit: the row's values come in and the changed ones are stored.
    Typed = {{"V", 150.0}};
    Find<QToolButton>("SBtnEdit")->click();
    EXPECT_EQ(Form->Model().Rows()[0].Text(QStringLiteral("V")), QStringLiteral("150"));
    // The picture name can be typed in the maintenance mode.
    Type("dbeImage", QStringLiteral("Speicher"));
    EXPECT_EQ(Form->Model().Rows()[0].Text(QStringLiteral("Image")), QStringLiteral("Speicher"));
}

} // namespace
