// The edit menu on the element tab and the switch to simple entry.

#include "MainTestSupport.h"

#include "PageControl.h"

#include "NumEdit.h"
#include "RestoreOnExit.h"

#include "frmMeldungI18N.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

using namespace mainwindow;
using maintest::TMainFixture;

namespace {

// Returns the first column of the first row. Without a row it returns -1, also after a failed
// statement, which is recorded as a test failure but does not end the test. The callers expect 0,
// 1 or 70, so -1 cannot pass for a result.
int IntValue(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    return q.next() ? q.value(0).toInt() : -1;
}

class ElementCommands : public TMainFixture {
protected:
    // Looks the connection up anew at each call, so it belongs to the project open at that moment;
    // one must be open.
    QSqlDatabase Db() const { return calc::CurrentProject()->Database(); }
    bool Visible(const char* name) const { return Form->Command(QString::fromLatin1(name))->isVisible(); }
};

TEST_F(ElementCommands, TheEditMenuShowsTheElementItemsOnlyOnTheElementTab)
{
    const QString file = MakeProjectFile(QStringLiteral("Menue"), {{1}});
    StartForm();
    Form->OpenProject(file);
    const char* general[] = {"EditCut1", "EditCopy1", "EditPaste1"};
    const char* element[] = {"acAppendBauteil", "acInsertBauteil", "acDeleteBauteil", "acMoveUp", "acMoveDown",
                             "acBauteilCopy", "acBauteilCut", "acBauteilPasteAppend", "acBauteilPasteNotAppend"};

    // The tab is chosen before the popup handler runs, so the handler sees the element tab as the
    // active one.
    Form->SetActiveTab(Form->tabBegrFlaechen);
    Form->Edit1Popup();
    for (const char* name : general)
        EXPECT_FALSE(Visible(name)) << name;
    for (const char* name : element)
        EXPECT_TRUE(Visible(name)) << name;
    // In Qt a hidden action does not answer to its shortcut, so with one group hidden the usual
    // copy key has a single receiver.
    EXPECT_EQ(Form->Command(QStringLiteral("acBauteilCopy"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(Form->Command(QStringLiteral("acInsertBauteil"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));

    // The switch follows the tab without the menu being opened, so that Ctrl+C reaches the right item.
    Form->SetActiveTab(Form->tabRaum);
    for (const char* name : general)
        EXPECT_TRUE(Visible(name)) << name;
    for (const char* name : element)
        EXPECT_FALSE(Visible(name)) << name;
}

TEST_F(ElementCommands, AClipboardCommandTheGridDoesNotTakeGoesToTheFocusedField)
{
    StartForm();
    QStringList asked;
    bool take = false;
    // The answer decides who gets the command: true means the grid has dealt with it, false passes
    // it on to the focused field. The lambda holds take by reference, so each case below can
    // change the answer without a new runner.
    Form->SetElementCommandRunner([&](const QString& command) {
        asked << command;
        return take;
    });
    QLineEdit edit(Form.get());
    edit.show();
    edit.setFocus();
    // Qt reports a focus widget only inside the active window, so the form is activated before the
    // check.
    QApplication::setActiveWindow(Form.get());
    ASSERT_EQ(QApplication::focusWidget(), &edit);
    QApplication::clipboard()->setText(QStringLiteral("Außenwand"));

    struct TCase {
        const char* Command;
        bool Taken;
        QString Before;
        QString After;
    };
    // Pasting into an empty field gives "Außenwand" when the grid declines and leaves it empty
    // when the grid takes the command. Each command appears with the text the field must hold
    // afterwards.
    const TCase cases[] = {
        {"acBauteilPasteNotAppend", true, QString(), QString()},
        {"acBauteilPasteNotAppend", false, QString(), QStringLiteral("Außenwand")},
        {"acDeleteBauteil", false, QStringLiteral("Wand"), QString()}, // the selected text goes
        {"acDeleteBauteil", true, QStringLiteral("Wand"), QStringLiteral("Wand")},
        {"acMoveUp", false, QStringLiteral("Wand"), QStringLiteral("Wand")}, // no text command behind it
    };
    for (const TCase& c : cases) {
        edit.setText(c.Before);
        // Setting the text clears any selection, so selecting has to come second; deleting then
        // removes the whole of "Wand".
        edit.selectAll();
        take = c.Taken;
        asked.clear();
        Form->Command(QString::fromLatin1(c.Command))->trigger();
        // The grid is asked first and exactly once, also in the cases where the field ends up with
        // the command.
        EXPECT_EQ(asked, QStringList{QString::fromLatin1(c.Command)});
        EXPECT_EQ(edit.text(), c.After) << c.Command << " taken " << c.Taken;
    }
}

TEST_F(ElementCommands, TheEditMenusPasteIntoANumberFieldPassesItsFilter)
{
    // The guard puts the default locale back for later tests. The German one makes the comma the
    // decimal sign, so "12,5" is read as 12.5.
    testsupport::TDefaultLocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // as the program's start makes it
    StartForm();
    controls::TNumEdit edit(Form.get());
    edit.SetIntegers(3);
    edit.SetDecimals(2);
    edit.SetAllowNegative(false);
    edit.SetValue(5);
    edit.show();
    edit.setFocus();
    QApplication::setActiveWindow(Form.get());
    ASSERT_EQ(QApplication::focusWidget(), &edit);
    environment::TRecordingMessageDialogs dialogs;
    // Messages is a running total, because the recorder is not emptied between the cases.
    // "98765,4321" exceeds 3 integers and 2 decimals and "-12" has a forbidden sign: each adds a
    // message and leaves the 5. "12,5" fits and the total stays at 2.
    const struct {
        const char* Clipboard;
        double Value;
        int Messages;
    } cases[] = {{"98765,4321", 5, 1}, {"-12", 5, 2}, {"12,5", 12.5, 2}};
    for (const auto& c : cases) {
        // With everything selected an accepted paste replaces the old number instead of being
        // inserted into it.
        edit.selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(c.Clipboard));
        Form->Command(QStringLiteral("EditPaste1"))->trigger();
        EXPECT_DOUBLE_EQ(edit.Value(), c.Value) << c.Clipboard;
        EXPECT_EQ(dialogs.Requests.size(), c.Messages) << c.Clipboard;
    }
}

TEST_F(ElementCommands, SimpleEntryIsSwitchedOnOnlyWhenTheUserAgrees)
{
    const QString file = MakeProjectFile(QStringLiteral("Einfach"), {{1}});
    StartForm();
    Form->OpenProject(file);
    QAction* simple = Form->Command(QStringLiteral("dxBBtnErfassung"));
    ASSERT_NE(simple, nullptr);
    EXPECT_FALSE(simple->isVisible());
    // The factor is cleared in the table and in the loaded project alike, so the 70 read at the
    // end comes from the switch and not from the project file.
    Exec(Db(), QStringLiteral("UPDATE Projekt SET PowerFaktor = 0"));
    calc::CurrentProject()->PowerFactor = 0;

    environment::TRecordingMessageDialogs dialogs;
    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No};
    simple->trigger();
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_EQ(dialogs.Requests[0].Caption, QStringLiteral("Einfache Erfassung"));
    EXPECT_EQ(dialogs.Requests[0].Kind, environment::TMessageKind::YesNo);
    EXPECT_TRUE(dialogs.Requests[0].Msg.startsWith(QStringLiteral("In diesem Modus werden Vereinfachungen")));
    EXPECT_TRUE(dialogs.Requests[0].DefaultNo) << "what cannot come back is kept by a stray Enter";
    EXPECT_FALSE(calc::CurrentProject()->SimpleEntry);
    // The comparison in the query yields 0 or 1, so the check does not depend on which non-zero
    // number stands for simple entry.
    EXPECT_EQ(IntValue(Db(), QStringLiteral("SELECT Erfassung <> 0 FROM Projekt")), 0);

    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes};
    simple->trigger();
    EXPECT_TRUE(calc::CurrentProject()->SimpleEntry);
    EXPECT_EQ(IntValue(Db(), QStringLiteral("SELECT Erfassung <> 0 FROM Projekt")), 1);
    EXPECT_EQ(IntValue(Db(), QStringLiteral("SELECT PowerFaktor FROM Projekt")), 70);

    // Once in simple entry the switch asks nothing more.
    simple->trigger();
    // One request came from the refusal and one from the consent; the third trigger adds none.
    EXPECT_EQ(dialogs.Requests.size(), 2);
}

} // namespace
