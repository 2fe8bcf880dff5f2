/*
 * Drives the address book page through the widgets of the main form, with clicks, typed text and
 * keys, and checks the result in the database as well as on the screen. Two databases are in play:
 * the project file of the base fixture, read back through File, and a fresh copy of the user
 * database per test, which holds the address book. A test that needs a listed person calls
 * AddPerson before OpenBook, so that the page finds the row when it opens. BookRows then asks the
 * user database directly, so a change that merely shows in the form does not pass.
 */
#include "Pictures.h"
#include "BuildingViewsTestSupport.h"

#include "vContact.h"

#include "CalcEnvironment.h"
#include "modVirContact.h"

#include <QListWidget>
#include <QPushButton>

using namespace buildingtest;

namespace {

class AddressBookTest : public TBuildingViewsFixture {
protected:
    // The base fixture goes first, since Temp and BaseData come from it. A failed ASSERT_ here
    // makes GoogleTest skip the test body, so no test runs without its user database.
    void SetUp() override
    {
        TBuildingViewsFixture::SetUp();
        const QString file = Temp.filePath(QStringLiteral("DEDeri.vid"));
        ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/VRUserClean.mdb"), file));
        // QFile::copy carries the permissions of the source over; a read-only template would
        // otherwise give a copy that takes no contacts.
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        UserData = environment::OpenJetDatabase(file, false);
        ASSERT_TRUE(UserData);
        // The environment gets the names of the two connections, not the objects, so both must
        // stay open while the calculation code works with them.
        calc::SetCalcEnvironment({BaseData->ConnectionName(), UserData->ConnectionName()});
    }

    // UserData closes last, so the user connection is still open while the base fixture clears up.
    void TearDown() override
    {
        TBuildingViewsFixture::TearDown();
        UserData.reset();
    }

    // Writes through the model, not the form. The category matters: BookRows selects Category = 1,
    // and a contact of another category would not appear in its list. A failed ASSERT_ leaves this
    // helper, not the calling test.
    void AddPerson(const QString& first, const QString& last)
    {
        calc::TModelVirContact c(nullptr);
        c.FirstName = first;
        c.LastName = last;
        c.Category = calc::ccPerson;
        ASSERT_TRUE(c.AddToAddressBook(UserData->Database()));
    }

    // Takes the user's way: the project node has to be selected first, because the button that
    // opens the book sits on the project page. The checks are EXPECT_ because ASSERT_ needs a
    // function that returns void.
    views::TfrContacts* OpenBook()
    {
        OpenHouse();
        ClickNode(Form->TreeFrame()->FindNode(calc::CurrentProject()));
        QTest::mouseClick(Find<QPushButton>(ProjectPage(), "btnAddressDatenbank"), Qt::LeftButton);
        views::TfrContacts* book = views::ContactsFrame(Form->Page(mainwindow::TPageSlot::Contacts));
        EXPECT_NE(book, nullptr);
        EXPECT_TRUE(Form->findChild<QWidget*>(QStringLiteral("pnlContact"))->isVisible());
        return book;
    }

    QStringList BookRows() const
    {
        QStringList rows;
        QSqlQuery q(UserData->Database());
        // Ordered by RecordID, so that tests can compare the whole list and not just its members.
        q.exec(QStringLiteral("select FirstName || ' ' || LastName from Contacts where Category = 1 order by RecordID"));
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }

    std::unique_ptr<environment::TDbConnection> UserData;
};

TEST_F(AddressBookTest, EmptyBookOffersOnlyANewEntryOnceBothNamesAreTyped)
{
    environment::TRecordingMessageDialogs dialogs;
    views::TfrContacts* book = OpenBook();
    EXPECT_EQ(book->Count(), 0);
    EXPECT_FALSE(book->btnApply->isEnabled());
    EXPECT_FALSE(book->btnDel->isEnabled());
    TypeInto(book->efirstName, QStringLiteral("Erika"));
    QTest::mouseClick(book->btnNew, Qt::LeftButton);
    EXPECT_EQ(dialogs.Requests.size(), 1); // a last name is missing
    EXPECT_TRUE(BookRows().isEmpty());
    // The refused click has left the first name in the form; typing the last name alone completes
    // "Erika Muster".
    TypeInto(book->elastName, QStringLiteral("Muster"));
    QTest::mouseClick(book->btnNew, Qt::LeftButton);
    EXPECT_EQ(BookRows(), QStringList{QStringLiteral("Erika Muster")});
    EXPECT_EQ(book->ListView1->count(), 1);
}

TEST_F(AddressBookTest, TypedTextsStopAtTheirColumnWidths)
{
    views::TfrContacts* book = OpenBook();
    // Twelve digits go in and the first ten stay: the surplus is cut off, the entry is not refused
    // as a whole.
    TypeInto(book->eZip, QStringLiteral("123456789012"));
    EXPECT_EQ(book->eZip->text(), QStringLiteral("1234567890"));
    TypeInto(book->eHouseNo, QString(30, QLatin1Char('7')));
    EXPECT_EQ(book->eHouseNo->text().size(), 20); // Contacts.HouseNo VARCHAR(20)
    EXPECT_EQ(book->elastName->maxLength(), 100);  // Contacts.LastName VARCHAR(100)
}

TEST_F(AddressBookTest, NewEntryNeverOverwritesTheSelectedPerson)
{
    AddPerson(QStringLiteral("Hans"), QStringLiteral("Alt"));
    views::TfrContacts* book = OpenBook();
    ASSERT_EQ(book->Count(), 1);
    // The same button does two things. While a listed person is shown it clears the form and
    // stores nothing; with both names typed into the fresh form, the second click below stores
    // them.
    QTest::mouseClick(book->btnNew, Qt::LeftButton); // a fresh form
    EXPECT_TRUE(book->elastName->text().isEmpty());
    TypeInto(book->efirstName, QStringLiteral("Greta"));
    TypeInto(book->elastName, QStringLiteral("Neu"));
    QTest::mouseClick(book->btnNew, Qt::LeftButton);
    // Had the typed names gone to the selected person, the list would hold "Greta Neu" alone.
    EXPECT_EQ(BookRows(), (QStringList{QStringLiteral("Hans Alt"), QStringLiteral("Greta Neu")}));
}

TEST_F(AddressBookTest, EditingAListedPersonSavesAtOnceAndDeletingTheLastLeavesAnEmptyForm)
{
    AddPerson(QStringLiteral("Hans"), QStringLiteral("Alt"));
    views::TfrContacts* book = OpenBook();
    // Nothing is selected by hand: the book opens with its one person current, and the typed name
    // reaches the table without any button.
    TypeInto(book->elastName, QStringLiteral("Alter"));
    EXPECT_EQ(BookRows(), QStringList{QStringLiteral("Hans Alter")});
    EXPECT_TRUE(book->ListView1->item(0)->text().contains(QStringLiteral("Alter, Hans")));
    QTest::mouseClick(book->btnDel, Qt::LeftButton);
    EXPECT_TRUE(BookRows().isEmpty());
    EXPECT_TRUE(book->elastName->text().isEmpty());
    EXPECT_FALSE(book->btnDel->isEnabled());
    // The name field stays usable with no person left, or the next entry could not be typed.
    EXPECT_TRUE(book->elastName->isEnabled());
}

TEST_F(AddressBookTest, ApplyMakesTheSelectedPersonTheProjectOwner)
{
    AddPerson(QStringLiteral("Hans"), QStringLiteral("Alt"));
    views::TfrContacts* book = OpenBook();
    TypeInto(book->eStreet, QStringLiteral("Ringstraße"));
    QTest::mouseClick(book->btnApply, Qt::LeftButton);
    EXPECT_FALSE(Form->findChild<QWidget*>(QStringLiteral("pnlContact"))->isVisible());
    // The owner's number is looked up as a RecordID in the Contacts table of the project file, not
    // in the address book. Finding name and street there shows that Apply has copied the person
    // across, including the street typed just before.
    const int owner = calc::CurrentProject()->Owner().Number;
    EXPECT_EQ(ReadBack(File, QStringLiteral("select LastName from Contacts where RecordID = %1").arg(owner)).toString(),
              QStringLiteral("Alt"));
    EXPECT_EQ(ReadBack(File, QStringLiteral("select Address from Contacts where RecordID = %1").arg(owner)).toString(),
              QStringLiteral("Ringstraße"));
    EXPECT_EQ(Find<QLineEdit>(ProjectPage(), "eName")->text(), QStringLiteral("Alt"));
}

TEST_F(AddressBookTest, ButtonsReadWhatTheyDoAndClosingReturnsToTheProjectPage)
{
    // The two captions are read before the book opens, so the first steps of OpenBook are done
    // here by hand; OpenBook repeats them later.
    OpenHouse();
    ClickNode(Form->TreeFrame()->FindNode(calc::CurrentProject()));
    EXPECT_EQ(Find<QPushButton>(ProjectPage(), "btnAddressDatenbank")->text(), QStringLiteral("Adressbuch"));
    EXPECT_EQ(Find<QPushButton>(ProjectPage(), "btnAddToContacts")->text(), QStringLiteral("Zum Adressbuch hinzufügen"));
    views::TfrContacts* book = OpenBook();
    auto* close = book->findChild<QPushButton*>(QStringLiteral("btnExit"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Schließen")) << "not the start page's \"Startseite\"";
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(Form->findChild<QWidget*>(QStringLiteral("pnlContact"))->isVisible());
    EXPECT_TRUE(ProjectPage()->isVisible());
}

TEST_F(AddressBookTest, EscClosesTheBookFromItsListAndFieldsAndReturnsToTheProjectPage)
{
    AddPerson(QStringLiteral("Hans"), QStringLiteral("Alt"));
    views::TfrContacts* book = OpenBook();
    QWidget* panel = Form->findChild<QWidget*>(QStringLiteral("pnlContact"));
    // A list, a text field and a combo box treat keys differently, so each has to let Esc through
    // to the page. The same pointers serve all three rounds, which means that closing may hide the
    // book but not destroy it.
    for (QWidget* field : std::initializer_list<QWidget*>{book->ListView1, book->elastName, book->cmbTitel}) {
        // The first round finds the book open from OpenBook; the later ones find it closed by the
        // Esc before and open it again.
        if (!panel->isVisible())
            QTest::mouseClick(Find<QPushButton>(ProjectPage(), "btnAddressDatenbank"), Qt::LeftButton);
        ASSERT_TRUE(panel->isVisible());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible()) << field->objectName().toStdString();
        EXPECT_TRUE(ProjectPage()->isVisible()) << field->objectName().toStdString();
    }
}

// Opened by the keyboard and closed by Esc or "Schließen", the book leaves the focus on the button
// that opened it, so that the next key goes on from there.
TEST_F(AddressBookTest, ClosingTheBookGivesTheFocusBackToItsButton)
{
    OpenHouse();
    ClickNode(Form->TreeFrame()->FindNode(calc::CurrentProject()));
    // QApplication::focusWidget() reports a widget only while its window is active; without this
    // the last check would see null.
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
    auto* opener = Find<QPushButton>(ProjectPage(), "btnAddressDatenbank");
    QWidget* panel = Form->findChild<QWidget*>(QStringLiteral("pnlContact"));
    // Esc comes first, then the close button. The second round starts from the state the first one
    // left, so the opener must work again after Esc.
    for (const bool byEsc : {true, false}) {
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        ASSERT_TRUE(panel->isVisible());
        views::TfrContacts* book = views::ContactsFrame(Form->Page(mainwindow::TPageSlot::Contacts));
        if (byEsc) {
            book->ListView1->setFocus();
            QTest::keyClick(book->ListView1, Qt::Key_Escape);
        } else {
            auto* close = book->findChild<QPushButton*>(QStringLiteral("btnExit"));
            // Here the focus sits on a button that vanishes with the panel, so it has to be handed
            // back on purpose; Qt alone could move it to some other widget.
            close->setFocus(Qt::TabFocusReason);
            QTest::keyClick(close, Qt::Key_Space);
        }
        ASSERT_FALSE(panel->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), opener) << (byEsc ? "Esc" : "Schließen");
    }
}

TEST_F(AddressBookTest, OwnerJoinsTheAddressBookAndIsSelectedThere)
{
    OpenHouse();
    ClickNode(Form->TreeFrame()->FindNode(calc::CurrentProject()));
    TypeInto(Find<QLineEdit>(ProjectPage(), "efirstname"), QStringLiteral("Ida"));
    TypeInto(Find<QLineEdit>(ProjectPage(), "eName"), QStringLiteral("Bauherr"));
    QTest::mouseClick(Find<QPushButton>(ProjectPage(), "btnAddToContacts"), Qt::LeftButton);
    EXPECT_EQ(BookRows(), QStringList{QStringLiteral("Ida Bauherr")});
    // The address book button is not clicked here: the page is taken as btnAddToContacts left it,
    // with the new person already current.
    views::TfrContacts* book = views::ContactsFrame(Form->Page(mainwindow::TPageSlot::Contacts));
    ASSERT_NE(book->CurrentContact(), nullptr);
    EXPECT_EQ(book->CurrentContact()->LastName, QStringLiteral("Bauherr"));
    // A fixed size keeps the saved picture independent of the size of the form.
    book->resize(800, 480);
    const QImage image = book->grab().toImage();
    testsupport::SavePicture(image, QStringLiteral("contacts"));
    EXPECT_FALSE(image.isNull());
}

} // namespace
