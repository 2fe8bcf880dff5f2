// Enter and Esc over the user database, which all projects share: the named pump curves of a
// circuit's own curve (save, load, delete) and the address book. Enter takes the highlighted
// choice; Esc closes without one, and neither the project file nor the user database changes.
// Prints what it reached.

#include "DialogPlayer.h"
#include "KeySweepSupport.h"

#include "vContact.h"

#include "modVirContact.h"
#include "modVirCircuit.h"

#include "ApplData.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

using namespace programtest;

namespace {

class KeySweepUserData : public TKeySweepFixture {
protected:
    // The user database as the program reads it.
    static TTables UserTables() { return ReadTables(calc::UserDataDatabase()); }

    // Both files before and after a step, line by line.
    QStringList Changed(const TTables& project, const TTables& user) const
    {
        QStringList lines = Differences(project, ReadTables(calc::CurrentProject()->GetFileName()));
        for (const QString& line : Differences(user, UserTables()))
            lines << QStringLiteral("user database: ") + line;
        return lines;
    }

    static qsizetype Rows(const TTables& tables, const QString& table) { return tables.value(table).Rows.size(); }
};

// One button of the curve page and what its dialog took, read from the files after the key.
struct TCurveCase {
    const char* Name;
    const char* Button;
    QString Typed; // the name typed into the dialog first
    std::function<bool(const TTables& userBefore, const TTables& userAfter, const QString& highlighted)> Took;
};

TEST_F(KeySweepUserData, EnterTakesAndEscWritesNothingInTheNamedCurvesDialog)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QWidget* page = OwnCurvePage();
    ASSERT_NE(page, nullptr) << "no circuit takes an own pump curve";
    auto* grid = page->findChild<QTableWidget*>(QStringLiteral("dbGrKenn"));
    ASSERT_TRUE(grid && grid->rowCount() > 0) << "the own curve has no points to save";
    auto* circuit = dynamic_cast<calc::TModelVirCircuit*>(mainwindow::TreeNodeObject(Tree()->currentItem()).Model);
    ASSERT_NE(circuit, nullptr);
    const QString names = QStringLiteral("KennlinienNamen");
    const TCurveCase cases[] = {
        // Two curves saved under names typed, so that the other dialogs list more than one.
        {"save", "btnSpeich", QStringLiteral("Kennlinie A"),
         [&](const TTables& was, const TTables& now, const QString&) { return Rows(now, names) == Rows(was, names) + 1; }},
        {"save another", "btnSpeich", QStringLiteral("Kennlinie B"),
         [&](const TTables& was, const TTables& now, const QString&) { return Rows(now, names) == Rows(was, names) + 1; }},
        {"load", "btnLad", QString(),
         [&](const TTables&, const TTables&, const QString& highlighted) {
             return !highlighted.isEmpty() && circuit->PumpName == highlighted;
         }},
        {"delete", "btnKennDel", QString(),
         [&](const TTables& was, const TTables& now, const QString&) { return Rows(now, names) == Rows(was, names) - 1; }},
    };
    QStringList reach;
    for (const TCurveCase& c : cases) {
        auto* button = page->findChild<QPushButton*>(QLatin1String(c.Button));
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << c.Button;
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            // The load starts from another curve name, so that taking the highlighted one shows.
            circuit->PumpName = QStringLiteral("vorher");
            const TTables project = ReadTables(circuit->Project->GetFileName());
            const TTables user = UserTables();
            // Delete asks once more; the user agrees.
            Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
            QString met, highlighted;
            PlayDialog([button] { button->click(); QApplication::processEvents(); return true; }, key, &met,
                       [&c](QWidget* dialog) {
                           if (c.Typed.isEmpty())
                               return;
                           auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edName"));
                           ASSERT_TRUE(name && name->isVisible()) << c.Name << ": no name field";
                           name->setFocus(Qt::MouseFocusReason);
                           QTest::keyClicks(name, c.Typed);
                       },
                       &highlighted);
            Dialogs.Answers.clear();
            EXPECT_FALSE(met.isEmpty()) << c.Name << " did not show";
            EXPECT_FALSE(met.contains(QStringLiteral("stayed"))) << c.Name << ": " << met.toStdString();
            const bool took = c.Took(user, UserTables(), highlighted);
            EXPECT_EQ(took, key == Qt::Key_Return) << c.Name << (key == Qt::Key_Return ? ": Enter took nothing" : ": Esc took a choice");
            if (key == Qt::Key_Escape) {
                const QStringList changed = Changed(project, user);
                EXPECT_TRUE(changed.isEmpty()) << c.Name << ": Esc wrote\n" << changed.join(QLatin1Char('\n')).toStdString();
            } else {
                reach << QString::fromLatin1(c.Name) + QStringLiteral(" (") + met + QLatin1Char(')');
            }
        }
    }
    std::cout << "[ sweep    ] Enter and Esc tried in the named curves dialog: " << reach.join(QStringLiteral(", ")).toStdString()
              << std::endl;
}

// The address book stands in the window's place: Ctrl+Tab leaves its list, Esc closes it without
// writing, Enter in its list takes the highlighted person as the project's owner.
TEST_F(KeySweepUserData, TheAddressBookClosesByEscAndTakesTheHighlightedPersonByEnter)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    for (const char* last : {"Albrecht", "Brandt"}) {
        calc::TModelVirContact person(nullptr);
        person.FirstName = QStringLiteral("Eva");
        person.Category = calc::ccPerson;
        person.LastName = QLatin1String(last);
        ASSERT_TRUE(person.AddToAddressBook(calc::UserDataDatabase()));
    }
    ClickNode(Tree()->topLevelItem(0));
    auto* open = Form->MainPageControl()->ActivePage()->findChild<QPushButton*>(QStringLiteral("btnAddressDatenbank"));
    ASSERT_TRUE(open && open->isVisible()) << "the project page shows no address book button";
    auto* book = Form->findChild<views::TfrContacts*>();
    ASSERT_NE(book, nullptr);
    calc::TModelVirProject* project = calc::CurrentProject();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        const TTables before = ReadTables(project->GetFileName());
        const TTables user = UserTables();
        open->click();
        QApplication::processEvents();
        ASSERT_TRUE(book->isVisible()) << "the address book did not open";
        ASSERT_GE(book->ListView1->count(), 2);
        LeaveByKeys(book->ListView1, QStringLiteral("Adressbuch"));
        book->ListView1->setFocus(Qt::MouseFocusReason);
        book->ListView1->setCurrentRow(0);
        QTest::keyClick(book->ListView1, Qt::Key_Down);
        const QString highlighted = book->ListView1->currentItem()->text();
        QTest::keyClick(book->ListView1, key);
        QApplication::processEvents();
        EXPECT_FALSE(book->isVisible()) << (key == Qt::Key_Escape ? "Esc" : "Enter") << " left the address book open";
        const QStringList changed = Changed(before, user);
        const QString owner = project->Owner().LastName;
        if (key == Qt::Key_Escape) {
            EXPECT_TRUE(changed.isEmpty()) << "Esc wrote\n" << changed.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_TRUE(highlighted.contains(owner) && !owner.isEmpty())
                << "Enter took " << owner.toStdString() << ", not the highlighted " << highlighted.toStdString();
            EXPECT_FALSE(changed.isEmpty()) << "Enter wrote nothing into the project";
        }
        if (book->isVisible())
            book->btnExit->click();
    }
    ExpectLeftAndReached({QStringLiteral("ListView1")});
}

} // namespace

namespace {

// Opened by Space on its button, the address book takes the focus where the user starts (the list,
// or the form while the list is empty), and Esc gives it back to the button.
TEST_F(KeySweepUserData, TheAddressBookOpenedByKeyTakesTheFocus)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    ClickNode(Tree()->topLevelItem(0));
    auto* open = Form->MainPageControl()->ActivePage()->findChild<QPushButton*>(QStringLiteral("btnAddressDatenbank"));
    ASSERT_TRUE(open && open->isVisible()) << "the project page shows no address book button";
    auto* book = Form->findChild<views::TfrContacts*>();
    ASSERT_NE(book, nullptr);
    for (const bool withPeople : {false, true}) {
        if (withPeople) {
            calc::TModelVirContact person(nullptr);
            person.FirstName = QStringLiteral("Eva");
            person.LastName = QStringLiteral("Albrecht");
            person.Category = calc::ccPerson;
            ASSERT_TRUE(person.AddToAddressBook(calc::UserDataDatabase()));
        }
        open->setFocus(Qt::TabFocusReason);
        QTest::keyClick(open, Qt::Key_Space);
        QApplication::processEvents();
        ASSERT_TRUE(book->isVisible()) << "Space did not open the address book";
        ASSERT_EQ(book->ListView1->count() > 0, withPeople);
        QWidget* focus = Focused();
        QWidget* expected = withPeople ? static_cast<QWidget*>(book->ListView1) : book->findChild<QWidget*>(QStringLiteral("cmbTitel"));
        EXPECT_EQ(focus, expected) << (withPeople ? "with people" : "empty") << ": the focus is on "
                                   << (focus ? (focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className()).toStdString() : std::string("nothing"))
                                   << (focus && !focus->isVisible() ? " (hidden)" : "");
        QTest::keyClick(Focused() ? Focused() : book, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(book->isVisible()) << "Esc left the address book open";
        EXPECT_EQ(Focused(), open) << "the focus did not go back to the button";
    }
}

} // namespace
