/*
 * Builds the preview window's menus and tool bars and puts the texts on them. BuildMenus and
 * BuildToolBars create the controls without captions, name them and tie them to methods of the
 * window; PreviewTranslate then sets captions and hints by text number. It touches the controls of
 * both builders as well as SBtnEditModus and SBtnDesignMode, so all of these must exist before it
 * is called. The handlers read the member pointers when they are triggered, not when they are
 * connected, which lets a menu entry use a button that is created later. FToolActions links each
 * button made by AddButton to the action that shows or hides it.
 */
#include "StdDruck.h"
#include "AccessKeys.h"
#include "FieldHint.h"

#include "DlgDruck.h"
#include "FktDruck.h"
#include "FieldEditors.h"
#include "FormLayer.h"
#include "ImageExport.h"
#include "MailSender.h"
#include "PdfOutput.h"
#include "WordExport.h"
#include "ForAll.h"
#include "I18NDV.h"
#include "Numbers.h"
#include "PrintEngine.h"
#include "PrintIcons.h"
#include "PrntCopy.h"
#include "RichTextBox.h"
#include "RichTextToolBar.h"
#include "logger.h"

#include <QAction>
#include <QBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace print {

// --- menus and tool bars ----------------------------------------------------------------------------

QToolButton* TFormStdDruck::AddButton(QToolBar* bar, const QString& name, const std::function<void()>& handler)
{
    // The button has no text or icon yet: BuildToolBars adds icons, PreviewTranslate the texts.
    // Icon only is the starting style, which some buttons change afterwards.
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // A tool bar shows and hides an embedded widget through the action that addWidget gives back,
    // so that action is kept under the button for SetToolVisible.
    FToolActions.insert(button, bar->addWidget(button));
    connect(button, &QToolButton::clicked, this, handler);
    return button;
}

void TFormStdDruck::BuildMenus()
{
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("mainMenuBarManagerBar1"));
    mainMenuBarManagerBar1 = menuBar;
    // The menu bar is hung into the window's layout, so the window must have one before this is
    // called.
    layout()->setMenuBar(menuBar);
    // Titles stay empty until PreviewTranslate; the object name is what identifies a menu until
    // then and in every language.
    auto menu = [&](const char* name) {
        QMenu* m = menuBar->addMenu(QString());
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // Makes one menu entry with its name, key and handler. An empty key, written {}, leaves the
    // entry without a shortcut.
    auto action = [&](QMenu* m, const char* name, QKeySequence key, const std::function<void()>& handler) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        // The key works wherever the focus is within the window. Adding the action to the window
        // itself, not just to its menu, ties the shortcut to the window even while the menu is
        // closed or hidden.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, handler);
        addAction(a);
        return a;
    };
    dxDatei = menu("dxDatei");
    // Menu and entry are hidden and the entry does nothing, but PreviewTranslate sets the texts of
    // both, so the objects have to be there.
    dxDatei->menuAction()->setVisible(false);
    MPSaveDV = action(dxDatei, "MPSaveDV", {}, [] {});
    MPSaveDV->setVisible(false);

    dxDrucken = menu("dxDrucken");
    MPStarten = action(dxDrucken, "MPStarten", Qt::Key_F10, [this] { DruckerAusgabe(); });
    // Goes through the button, so key, menu and button end the window in the same way, and a
    // disabled button blocks the key too. SBtnEnde is made by BuildToolBars and has to exist by
    // the time F3 is pressed.
    MPBeenden = action(dxDrucken, "MPBeenden", Qt::Key_F3, [this] { SBtnEnde->click(); });
    MPDruckerEinrichten = action(dxDrucken, "MPDruckerEinrichten", Qt::Key_F11, [this] { DruckerEinrichten(MPDruckerEinrichten); });

    dxBearbeiten = menu("dxBearbeiten");
    MPEditForm = action(dxBearbeiten, "MPEditForm", Qt::Key_F12, [this] { FFormEditPanel->MPEditFormClick(); });
    // F4, beside the other commands' function keys: the export has no button of its own.
    MPExportImage = action(dxBearbeiten, "MPExportImage", Qt::Key_F4, [this] { FImageExportPanel->MPExportImageClick(); });

    dxEinstellungen = menu("dxEinstellungen");
    // The zoom commands share one method and pass themselves as its sender; the tool bar buttons
    // do the same with their own pointers. DruckerEinrichten is called in this way as well. A new
    // entry has to pass its own pointer, not that of its neighbour.
    MPGanzeSeite = action(dxEinstellungen, "MPGanzeSeite", Qt::Key_F5, [this] { NeuSkalierung(MPGanzeSeite); });
    MPSeitenbreite = action(dxEinstellungen, "MPSeitenbreite", Qt::Key_F6, [this] { NeuSkalierung(MPSeitenbreite); });
    MPZoomPlus = action(dxEinstellungen, "MPZoomPlus", Qt::Key_F7, [this] { NeuSkalierung(MPZoomPlus); });
    MPZoomMinus = action(dxEinstellungen, "MPZoomMinus", Qt::Key_F8, [this] { NeuSkalierung(MPZoomMinus); });
    dxEinstellungen->addSeparator();
    MPDrucker = action(dxEinstellungen, "MPDrucker", {}, [this] { DruckerEinrichten(MPDrucker); });
    MPPapiertyp = action(dxEinstellungen, "MPPapiertyp", {}, [this] { DruckerEinrichten(MPPapiertyp); });
    MPPositionierung = action(dxEinstellungen, "MPPositionierung", {}, [this] { DruckerEinrichten(MPPositionierung); });
    MPFarben = action(dxEinstellungen, "MPFarben", {}, [this] { DruckerEinrichten(MPFarben); });
    MPZeichensatz = action(dxEinstellungen, "MPZeichensatz", {}, [this] { DruckerEinrichten(MPZeichensatz); });

    dxFenster = menu("dxFenster");
    // A checkable action changes its mark before it is triggered, so isChecked() is already the
    // state the user wants.
    MPToolbar = action(dxFenster, "MPToolbar", {}, [this] { mainMenuBarManagerBar2->setVisible(MPToolbar->isChecked()); });
    MPToolbar->setCheckable(true);
    MPToolbar->setChecked(true);
    MPStatusbar = action(dxFenster, "MPStatusbar", {}, [this] { StatusBar1->setVisible(MPStatusbar->isChecked()); });
    MPStatusbar->setCheckable(true);
    MPStatusbar->setChecked(true);
    // The marks are read from the bars each time the menu opens, in case a bar was shown or hidden
    // in another way. isHidden() tells whether the bar itself was hidden, whereas isVisible()
    // would also be false while the window is not on screen. setChecked does not trigger the
    // action, so nothing is switched here.
    connect(dxFenster, &QMenu::aboutToShow, this, [this] {
        MPToolbar->setChecked(!mainMenuBarManagerBar2->isHidden());
        MPStatusbar->setChecked(!StatusBar1->isHidden());
    });

    dxHelp = menu("dxHelp");
    MPHilfe = action(dxHelp, "MPHilfe", Qt::Key_F1, [] {});
    environment::InstallKeyboardRules(); // each entry by its letter once its menu is open
}

void TFormStdDruck::BuildToolBars()
{
    mainMenuBarManagerBar2 = new QToolBar(this);
    mainMenuBarManagerBar2->setObjectName(QStringLiteral("mainMenuBarManagerBar2"));
    mainMenuBarManagerBar2->setIconSize(QSize(20, 20));
    QToolBar* bar = mainMenuBarManagerBar2;
    // The lambda holds the window, not the button: the member is still being assigned on this line
    // and is read at the click.
    SBtnGanzeSeite = AddButton(bar, QStringLiteral("SBtnGanzeSeite"), [this] { NeuSkalierung(SBtnGanzeSeite); });
    SBtnSeitenBreite = AddButton(bar, QStringLiteral("SBtnSeitenBreite"), [this] { NeuSkalierung(SBtnSeitenBreite); });
    SBtnZoomPlus = AddButton(bar, QStringLiteral("SBtnZoomPlus"), [this] { NeuSkalierung(SBtnZoomPlus); });
    SBtnZoomMinus = AddButton(bar, QStringLiteral("SBtnZoomMinus"), [this] { NeuSkalierung(SBtnZoomMinus); });
    bar->addSeparator();
    SBtnDruckerEinrichten = AddButton(bar, QStringLiteral("SBtnDruckerEinrichten"), [this] { DruckerEinrichten(SBtnDruckerEinrichten); });
    SBtnPapierEinrichten = AddButton(bar, QStringLiteral("SBtnPapierEinrichten"), [this] { DruckerEinrichten(SBtnPapierEinrichten); });
    SBtnPositionierung = AddButton(bar, QStringLiteral("SBtnPositionierung"), [this] { DruckerEinrichten(SBtnPositionierung); });
    SBtnFarbenEinrichten = AddButton(bar, QStringLiteral("SBtnFarbenEinrichten"), [this] { DruckerEinrichten(SBtnFarbenEinrichten); });
    SBtnFontsEinrichten = AddButton(bar, QStringLiteral("SBtnFontsEinrichten"), [this] { DruckerEinrichten(SBtnFontsEinrichten); });
    // The table copies the button pointers, so it has to stand after the AddButton calls above;
    // earlier it would hold unset ones.
    const struct {
        QToolButton* Button;
        TPrintIcon Icon;
    } icons[] = {{SBtnGanzeSeite, TPrintIcon::WholePage}, {SBtnSeitenBreite, TPrintIcon::PageWidth},
                 {SBtnZoomPlus, TPrintIcon::ZoomIn},       {SBtnZoomMinus, TPrintIcon::ZoomOut},
                 {SBtnDruckerEinrichten, TPrintIcon::Printer}, {SBtnPapierEinrichten, TPrintIcon::Paper},
                 {SBtnPositionierung, TPrintIcon::Position},   {SBtnFarbenEinrichten, TPrintIcon::Colors},
                 {SBtnFontsEinrichten, TPrintIcon::Fonts}};
    for (const auto& i : icons)
        i.Button->setIcon(PrintIcon(i.Icon));

    // The page navigation is one group that is shown only for more than one page.
    FNavigationSeparator = bar->addSeparator();
    // Buttons, page field and label sit in one widget, so a single action shows or hides them
    // together. The separator before them has an action of its own and is kept separately.
    FNavigation = new QWidget(bar);
    FNavigation->setObjectName(QStringLiteral("PanelNavigation"));
    auto* nav = new QHBoxLayout(FNavigation);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(2);
    // These buttons belong to the group's layout, not to the bar. They are not in FToolActions, so
    // SetToolVisible does not reach them one by one, and they set the icon size themselves because
    // the bar's size is not passed on to them.
    auto navButton = [&](const char* name, TPrintIcon icon, const std::function<void()>& handler) {
        auto* button = new QToolButton(FNavigation);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setIcon(PrintIcon(icon));
        button->setIconSize(QSize(20, 20));
        connect(button, &QToolButton::clicked, this, handler);
        return button;
    };
    SBtnSeiteAnfang = navButton("SBtnSeiteAnfang", TPrintIcon::First, [this] { SBtnSeiteSkipClick(SBtnSeiteAnfang); });
    SBtnSeiteVorher = navButton("SBtnSeiteVorher", TPrintIcon::Prior, [this] { SBtnSeiteSkipClick(SBtnSeiteVorher); });
    EditSeite = new QLineEdit(FNavigation);
    EditSeite->setObjectName(QStringLiteral("EditSeite"));
    // QLineEdit sends returnPressed only for input its validator accepts, so an empty field does
    // not reach PreviewGotoPage. A 0 or a number beyond the last page does and has to be dealt
    // with there.
    EditSeite->setValidator(new QIntValidator(0, 99999, EditSeite));
    environment::TellRefusedInput(EditSeite);
    EditSeite->setFixedWidth(44);
    EditSeite->setAlignment(Qt::AlignRight);
    connect(EditSeite, &QLineEdit::returnPressed, this, [this] { PreviewGotoPage(); });
    SBtnSeiteNachher = navButton("SBtnSeiteNachher", TPrintIcon::Next, [this] { SBtnSeiteSkipClick(SBtnSeiteNachher); });
    SBtnSeiteEnde = navButton("SBtnSeiteEnde", TPrintIcon::Last, [this] { SBtnSeiteSkipClick(SBtnSeiteEnde); });
    LabelAnzSeiten = new QLabel(FNavigation);
    LabelAnzSeiten->setObjectName(QStringLiteral("LabelAnzSeiten"));
    LabelAnzSeiten->setContentsMargins(6, 0, 6, 0);
    // This list sets the order from left to right, with the page field between the buttons for
    // back and forward.
    for (QWidget* w : std::initializer_list<QWidget*>{SBtnSeiteAnfang, SBtnSeiteVorher, EditSeite, SBtnSeiteNachher,
                                                      SBtnSeiteEnde, LabelAnzSeiten})
        nav->addWidget(w);
    FNavigationAction = bar->addWidget(FNavigation);

    mainMenuBarManagerBar3 = new QToolBar(this);
    mainMenuBarManagerBar3->setObjectName(QStringLiteral("mainMenuBarManagerBar3"));
    mainMenuBarManagerBar3->setIconSize(QSize(20, 20));
    // From here on bar means the second tool bar, so the buttons below land there.
    bar = mainMenuBarManagerBar3;
    SBtnWordInfo = AddButton(bar, QStringLiteral("SBtnWordInfo"), [this] { ShowWordInfo(this); });
    SBtnWordExport = AddButton(bar, QStringLiteral("SBtnWordExport"), [this] { ExportToWord(this, Description); });
    FBtnPDF = AddButton(bar, QStringLiteral("FBtnPDF"), [this] { PdfCommand(*this); });
    FBtnEMail = AddButton(bar, QStringLiteral("FBtnEMail"), [this] { EMailCommand(*this); });
    // PDF and e-mail start hidden; SetToolVisible brings them up again through the same actions.
    SetToolVisible(FBtnPDF, false);
    SetToolVisible(FBtnEMail, false);
    SBtnHilfe = AddButton(bar, QStringLiteral("SBtnHilfe"), [] {});
    SetToolVisible(SBtnHilfe, false); // the preview has no help file here
    SBtnStartDruck = AddButton(bar, QStringLiteral("SBtnStartDruck"), [this] { DruckerAusgabe(); });
    SBtnEnde = AddButton(bar, QStringLiteral("SBtnEnde"), [this] { SBtnEndeClick(); });
    SBtnStartDruck->setIcon(PrintIcon(TPrintIcon::Printer));
    SBtnEnde->setIcon(PrintIcon(TPrintIcon::Close));
    // These replace the icon-only style of AddButton: print and close show icon and caption, and
    // the two Word buttons show text because they are given no icon.
    SBtnStartDruck->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SBtnEnde->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SBtnWordInfo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SBtnWordExport->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TFormStdDruck::SetToolVisible(QWidget* widget, bool visible)
{
    // A widget that was not added by AddButton has no entry, value() then gives null, and nothing
    // happens. Hiding the widget directly would not last, as the tool bar follows the action.
    if (QAction* action = FToolActions.value(widget))
        action->setVisible(visible);
}

bool TFormStdDruck::NavigationShown() const
{
    // Asks the action, not the widget, so the answer is right even before the window is on screen.
    return FNavigationAction->isVisible();
}

void TFormStdDruck::PreviewTranslate()
{
    // The numbers are those of the text table behind DVString. Menus take a title and entries a
    // text, hence two small helpers.
    auto caption = [](QMenu* m, int n) { m->setTitle(DVString(n)); };
    auto text = [](QAction* a, int n) { a->setText(DVString(n)); };
    caption(dxDatei, 13);
    text(MPSaveDV, 14);
    caption(dxDrucken, 15);
    text(MPStarten, 16);
    text(MPBeenden, 17);
    text(MPDruckerEinrichten, 18);
    caption(dxBearbeiten, 19);
    text(MPEditForm, 20);
    text(MPExportImage, 30);
    caption(dxEinstellungen, 31);
    caption(dxFenster, 32);
    // The help menu and its one entry share text 33.
    text(MPHilfe, 33);
    caption(dxHelp, 33);
    text(MPGanzeSeite, 34);
    text(MPSeitenbreite, 35);
    text(MPZoomPlus, 36);
    text(MPZoomMinus, 37);
    text(MPDrucker, 11);
    text(MPPapiertyp, 41);
    text(MPPositionierung, 42);
    text(MPFarben, 43);
    text(MPZeichensatz, 44);
    text(MPToolbar, 46);
    text(MPStatusbar, 47);
    // Each menu opens with Alt and a letter of its own (F10 starts the print here).
    if (auto* bar = qobject_cast<QMenuBar*>(mainMenuBarManagerBar1))
        environment::GiveAccessKeys(*bar);
    // These two buttons have no icon, so the caption is all the user sees of them.
    SBtnWordExport->setText(DVString(87));
    SBtnWordInfo->setText(DVString(88));
    SBtnStartDruck->setText(DVString(15).remove(QLatin1Char('&'))); // Alt+D is the print menu's; F10 prints
    // Qt turns an '&' in a button's text into an Alt shortcut, which would compete with the
    // letters of the menus. Without it "&Ende" becomes plain "Ende".
    SBtnEnde->setText(DVString(17).remove(QLatin1Char('&')));
    // Icon buttons: the caption of their menu entry serves screen readers and tests.
    // Tool buttons without a caption of their own show the caption of their menu entry.
    SBtnGanzeSeite->setText(DVString(34).remove(QLatin1Char('&')));
    SBtnSeitenBreite->setText(DVString(35).remove(QLatin1Char('&')));
    SBtnZoomPlus->setText(DVString(36));
    SBtnZoomMinus->setText(DVString(37));
    SBtnDruckerEinrichten->setText(DVString(11));
    SBtnPapierEinrichten->setText(DVString(41));
    SBtnPositionierung->setText(DVString(42));
    SBtnFarbenEinrichten->setText(DVString(43));
    SBtnFontsEinrichten->setText(DVString(44));

    // Actions and widgets both have setToolTip but no common base class that declares it, so the
    // helper tries one and then the other. A null pointer fits neither and is passed over.
    auto hint = [](QObject* o, int n) {
        if (auto* a = qobject_cast<QAction*>(o))
            a->setToolTip(DVString(n));
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setToolTip(DVString(n));
    };
    hint(MPStarten, 48);
    hint(MPBeenden, 49);
    // This entry uses its caption, text 18, as its hint too, while the button for the same command
    // has a hint of its own, text 61.
    hint(MPDruckerEinrichten, 18);
    // A menu entry and its tool button take the same hint number here and in the pairs below, so a
    // change of number belongs in both lines.
    hint(MPGanzeSeite, 51);
    hint(SBtnGanzeSeite, 51);
    hint(MPSeitenbreite, 52);
    hint(SBtnSeitenBreite, 52);
    hint(MPZoomPlus, 53);
    hint(SBtnZoomPlus, 53);
    hint(MPZoomMinus, 54);
    hint(SBtnZoomMinus, 54);
    hint(MPPapiertyp, 57);
    hint(SBtnPapierEinrichten, 57);
    hint(MPPositionierung, 58);
    hint(SBtnPositionierung, 58);
    hint(MPFarben, 59);
    hint(SBtnFarbenEinrichten, 59);
    hint(SBtnFontsEinrichten, 60);
    hint(SBtnDruckerEinrichten, 61);
    // The navigation buttons have an icon and no caption, so the hint is the only text that
    // explains them.
    hint(SBtnSeiteAnfang, 62);
    hint(SBtnSeiteVorher, 63);
    hint(SBtnSeiteNachher, 64);
    hint(SBtnSeiteEnde, 65);
    hint(SBtnWordExport, 89);
    hint(SBtnWordInfo, 90);
    hint(SBtnEnde, 91);
    hint(SBtnStartDruck, 48);
    // The hint keeps the whole of text 92 with its key; the caption set below loses it, so "Edit
    // F9" would show as "Edit" on the button.
    hint(SBtnEditModus, 92);
    // The mode buttons carry their names as captions (the edit button without its key).
    SBtnEditModus->setText(DVString(92).remove(QStringLiteral(" F9")).trimmed());
    SBtnDesignMode->setText(DVString(93));
    // Caption and hint are the same text here.
    hint(SBtnDesignMode, 93);
    hint(SBtnHilfe, 94);
}

} // namespace print
