// Enter and Esc in the print engine's remaining windows as a hurried user presses them: the questions
// of the word-processor export and its wait window, the support form, the engine's input box and the
// form editor's grid. Enter takes the highlighted answer; Esc closes without one and writes nothing;
// Ctrl+Tab and Ctrl+Shift+Tab leave the grid. Prints what it reached.

#include "KeySweepPrintSupport.h"

#include "FumDlgs.h"
#include "GridKeys.h"
#include "MailSender.h"
#include "PdfOutput.h"
#include "PrntCopy.h"
#include "StdDruck.h"
#include "WordExport.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>

#include <iostream>

using namespace print;

namespace {

class KeySweepPrintDialogs : public printtest::KeySweepPrint {
protected:
    void SetUp() override
    {
        KeySweepPrint::SetUp();
        // The program makes Ctrl+Tab leave every grid of every window it opens.
        controls::InstallItemViewLeaveKeys();
    }
    static const char* KeyName(Qt::Key key) { return key == Qt::Key_Escape ? "Esc" : "Enter"; }
    void Note(const QString& what)
    {
        if (!Reach.contains(what))
            Reach << what;
    }
    void PrintReach() const
    {
        std::cout << "[ sweep    ] Enter, Esc and Ctrl+Tab tried in " << Reach.size() << " windows of the print engine:\n  "
                  << Reach.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    }
    QStringList Reach;
};

// The export's two questions (own template? keep the former document?): Enter takes the
// highlighted "Ja" to both, Esc answers neither, so the standard template is filled and no copy
// of the former document is written.
TEST_F(KeySweepPrintDialogs, TheWordExportsQuestionsTakeEnterAndEscWritesNoCopy)
{
    const QString word = Folder() + QStringLiteral("Word/");
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        WriteFile(word + QStringLiteral("AusdruckDef/Virelto.rtf"), "{\\rtf1 Standard #NAME#}");
        WriteFile(word + QStringLiteral("AusDruckUser/Virelto.rtf"), "{\\rtf1 Eigen #NAME#}");
        WriteFile(word + QStringLiteral("WordAusgabe/Virelto_Word.rtf"), "alt");
        QFile::remove(word + QStringLiteral("WordAusgabe/Virelto_WordOld.rtf"));
        Met.clear();
        StayedOpen.clear();
        OnOtherModal = [this, key](QDialog& dialog) { return Play(dialog, key, false); };
        const TDocumentOpener opener = SetDocumentOpener([](const QString&) { return true; });
        RecordPreviewJob({[] { PrntCopyTextOut(100, -100, QStringLiteral("#NAME#Meier")); }}, false,
                         [](TFormStdDruck&) { ExportToWord(nullptr, QStringLiteral("Virelto")); });
        SetDocumentOpener(opener);
        OnOtherModal = nullptr;
        EXPECT_EQ(Met.size(), 2) << KeyName(key) << ": " << Met.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(StayedOpen.isEmpty()) << KeyName(key) << " left a question open";
        const bool enter = key == Qt::Key_Return;
        EXPECT_EQ(ReadFile(word + QStringLiteral("WordAusgabe/Virelto_Word.rtf")),
                  enter ? QByteArray("{\\rtf1 Eigen Meier}") : QByteArray("{\\rtf1 Standard Meier}"));
        EXPECT_EQ(QFile::exists(word + QStringLiteral("WordAusgabe/Virelto_WordOld.rtf")), enter)
            << KeyName(key) << (enter ? ": Enter kept no copy" : ": Esc wrote a copy");
        EXPECT_EQ(ReadFile(word + QStringLiteral("AusDruckUser/Virelto.rtf")), QByteArray("{\\rtf1 Eigen #NAME#}"));
    }
    Note(QStringLiteral("word export: template question, former-document question (") + Met.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // The wait window has no choice: Enter leaves it, Esc closes it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        std::unique_ptr<TFormMeldung> wait(ShowWaitWindow(nullptr, QStringLiteral("blau"), QStringLiteral("rot")));
        wait->activateWindow();
        QApplication::setActiveWindow(wait.get());
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && wait->isAncestorOf(focused) ? focused : wait.get(), key);
        QApplication::processEvents();
        EXPECT_EQ(wait->isVisible(), key == Qt::Key_Return) << KeyName(key) << " on the wait window";
    }
    Note(QStringLiteral("word export: wait window (FormMeldung)"));
    PrintReach();
}

// The support form: the user types a description; Esc closes it and nothing is sent or written;
// Enter from a check box sends the typed text (Enter in the description is a new line).
TEST_F(KeySweepPrintDialogs, TheSupportFormSendsOnEnterAndEscSendsAndWritesNothing)
{
    ExtractTextDatabase();
    const QString project = Folder() + QStringLiteral("Haus.virelto");
    WriteFile(project, "projekt");
    PrintEngineInit(Folder(), Folder() + QStringLiteral("Ini/"), Folder() + QStringLiteral("Temp/"),
                    Folder() + QStringLiteral("Resource/"), Folder() + QStringLiteral("PDF/"), QStringLiteral("Virelto"),
                    project, QStringLiteral("support@example.org"), QStringLiteral("GER"), false);
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        QStringList bodies;
        const TMailLauncher launcher = SetMailLauncher([&bodies](const QString&, const QStringList& arguments) {
            bodies << arguments.value(4);
            return 0;
        });
        bool shown = false;
        bool open = false;
        OnOtherModal = [&](QDialog& dialog) {
            auto* form = qobject_cast<TFormErrorReport*>(&dialog);
            if (!form)
                return int(QDialog::Accepted);
            shown = true;
            form->show();
            form->activateWindow();
            QApplication::setActiveWindow(form);
            form->MemoError->setFocus();
            QTest::keyClicks(form->MemoError, QStringLiteral("Falsch"));
            QTest::keyClick(form->MemoError, Qt::Key_Return);
            QTest::keyClicks(form->MemoError, QStringLiteral("gerechnet"));
            QTest::keyClick(form->ChBoxErrorPrint, Qt::Key_Space);
            QTest::keyClick(form->ChBoxErrorPrint, key);
            QApplication::processEvents();
            open = form->isVisible();
            return open ? int(QDialog::Rejected) : form->result();
        };
        bool sent = false;
        RecordPreviewJob({[] { PrntCopyTextOut(100, -100, QStringLiteral("Ausdruck")); }}, false,
                         [&](TFormStdDruck& preview) { sent = EMailCommand(preview); });
        OnOtherModal = nullptr;
        SetMailLauncher(launcher);
        PdfUnload();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(open) << KeyName(key) << " left the support form open";
        const bool enter = key == Qt::Key_Return;
        EXPECT_EQ(sent, enter);
        EXPECT_EQ(bodies, enter ? QStringList{QStringLiteral("Falsch\ngerechnet")} : QStringList());
        if (!enter) {
            EXPECT_TRUE(QDir(Folder() + QStringLiteral("Temp/ISend")).entryList(QDir::Files).isEmpty()) << "Esc wrote a printout";
            EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("Haus.zip"))) << "Esc packed the project";
        }
    }
    Note(QStringLiteral("support form (FormErrorReport)"));
    PrintReach();
}

// The engine's input box: Enter takes the typed text, Esc closes it without.
TEST_F(KeySweepPrintDialogs, TheInputBoxTakesEnterAndEscTakesNothing)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        FumPrepareInput(QStringLiteral("Feldname: Kunde"), 50);
        TFumarDialog* dialog = FumDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->EditEingabe->setText(QStringLiteral("alt"));
        QString answer = QStringLiteral("alt");
        QObject::connect(dialog->EditEingabe, &QLineEdit::textChanged, dialog, [&answer](const QString& text) { answer = text; });
        bool open = false;
        OnModal = [&](QDialog& d) {
            d.show();
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EditEingabe"));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("neu"));
            QTest::keyClick(edit, key);
            QApplication::processEvents();
            open = d.isVisible();
            if (open)
                d.reject();
            return d.result();
        };
        const int result = FumRun();
        OnModal = nullptr;
        EXPECT_FALSE(open) << KeyName(key) << " left the input box open";
        EXPECT_EQ(result, key == Qt::Key_Return ? int(QDialog::Accepted) : int(QDialog::Rejected)) << KeyName(key);
        EXPECT_EQ(answer, QStringLiteral("neu"));
    }
    Note(QStringLiteral("input box (FumarDialog, Eingabe)"));
    PrintReach();
}

// The form editor's grid: Ctrl+Tab and Ctrl+Shift+Tab leave it; Esc in an open cell drops what was
// typed; Esc in the form editor or the picture export closes that panel (not the preview) and writes
// nothing.
TEST_F(KeySweepPrintDialogs, TheFormGridIsLeftByCtrlTabAndEscClosesOpenPanelsWithoutWriting)
{
    const QString form = Folder() + QStringLiteral("Formular.frm");
    WriteFile(form, "Line|0|0|10|10|\nTextOut|5|5|0|0|Titel\n");
    WriteDruckIni(QStringLiteral("[Druckvorschau]\nEditForm=1\n"));
    RecordPreviewJob({[] {}}, false, [&](TFormStdDruck& preview) {
        preview.PreviewLoadForm(form);
        preview.resize(800, 600);
        preview.show();
        preview.activateWindow();
        QApplication::setActiveWindow(&preview);
        QApplication::processEvents();
        preview.findChild<QAction*>(QStringLiteral("MPEditForm"))->trigger();
        auto* panel = preview.findChild<QWidget*>(QStringLiteral("PanelFormEdit"));
        auto* grid = preview.findChild<QTableWidget*>(QStringLiteral("DBGridFormular"));
        ASSERT_TRUE(panel && grid && panel->isVisible());
        for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            grid->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(grid->hasFocus());
            QTest::keyClick(grid, Qt::Key_Tab, keys);
            QWidget* now = QApplication::focusWidget();
            EXPECT_TRUE(now && now != grid && !grid->isAncestorOf(now)) << "the grid kept the focus";
        }
        const QByteArray before = ReadFile(form);
        // Esc in an open cell: the editor closes, the typed value is not stored.
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCurrentCell(1, 5);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && grid->isAncestorOf(editor));
        QTest::keyClicks(editor, QStringLiteral("xyz"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(preview.isVisible()) << "Esc in a cell closed the preview";
        EXPECT_TRUE(panel->isVisible()) << "Esc in a cell closed the editor";
        EXPECT_EQ(ReadFile(form), before) << "Esc in a cell wrote the form";
        // Esc in a panel the user opened closes that panel, not the preview, and writes nothing.
        struct TPanelCase {
            const char* Open;
            const char* Panel;
            QWidget* Focus;
        };
        const TPanelCase panels[] = {
            {"MPEditForm", "PanelFormEdit", grid},
            {"MPExportImage", "PanelExportImage", preview.findChild<QWidget*>(QStringLiteral("EditExportLinks"))},
        };
        for (const TPanelCase& c : panels) {
            preview.findChild<QAction*>(QLatin1String(c.Open))->trigger();
            QApplication::processEvents();
            auto* shown = preview.findChild<QWidget*>(QLatin1String(c.Panel));
            ASSERT_TRUE(shown && shown->isVisible() && c.Focus) << c.Panel;
            const QByteArray ini = IniBytes();
            c.Focus->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(c.Focus, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_TRUE(preview.isVisible()) << c.Panel << ": Esc closed the preview";
            EXPECT_FALSE(shown->isVisible()) << c.Panel << ": Esc left it open";
            EXPECT_TRUE(preview.ScrollBox1->isVisible()) << c.Panel << ": the page is not shown again";
            EXPECT_EQ(ReadFile(form), before) << c.Panel << ": Esc wrote the form";
            EXPECT_TRUE(IniBytes() == ini) << c.Panel << ": Esc wrote Druck.ini";
            Note(QStringLiteral("panel ") + QLatin1String(c.Panel) + QStringLiteral(" (Esc)"));
        }
        preview.close();
    });
    Note(QStringLiteral("form editor grid (PanelFormEdit/DBGridFormular QTableWidget)"));
    PrintReach();
}

} // namespace
