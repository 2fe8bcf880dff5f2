// The element grid's commands in the window's edit menu, and the switch to simple entry.

#include "AccessKeys.h"
#include "StoredEdit.h"
#include "Main.h"
#include "PageControl.h"
#include "fraTreeView.h"

#include "modVirProject.h"
#include "modVirRoom.h"

#include "frmMeldungI18N.h"
#include "logger.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QTreeWidget>

#include <memory>
#include <tuple>

namespace mainwindow {

namespace {

struct TElementItem {
    const char* Name;
    int Caption;
    const char* Fallback;
    int Hint;
    QKeyCombination Key;
    // The clipboard command of a text field that gets the command when the grid does not take it.
    const char* TextCommand;
};

const TElementItem ElementItems[] = {
    {"acAppendBauteil", 6190, "Neues &anhängen", 2012, Qt::CTRL | Qt::Key_A, nullptr},
    {"acInsertBauteil", 6189, "Neues &einfügen", 2005, Qt::CTRL | Qt::Key_I, nullptr},
    {"acDeleteBauteil", 274, "&Löschen", 1997, Qt::CTRL | Qt::Key_Delete, "delete"},
    {"acMoveUp", 1982, "nach oben", 1986, Qt::CTRL | Qt::Key_U, nullptr},
    {"acMoveDown", 1983, "nach unten", 1987, Qt::CTRL | Qt::Key_D, nullptr},
    {"acBauteilCopy", 272, "&Kopieren", 6193, Qt::CTRL | Qt::Key_C, "copy"},
    {"acBauteilCut", 5840, "&Ausschneiden", 6194, Qt::CTRL | Qt::Key_X, "cut"},
    {"acBauteilPasteAppend", 3099, "Einfügen &anhängen", 6191, Qt::CTRL | Qt::Key_B, nullptr},
    {"acBauteilPasteNotAppend", 273, "&Einfügen", 6192, Qt::CTRL | Qt::Key_V, "paste"},
};

} // namespace

void TVireltoMainForm::BindElementCommands()
{
    if (Command(QStringLiteral("acAppendBauteil")))
        return;
    QMenu* edit = Menu(QStringLiteral("Edit1"));
    auto* separator = new QAction(this);
    separator->setObjectName(QStringLiteral("Edit1ElementSeparator"));
    FCommandNames.insert(separator->objectName(), separator);
    separator->setSeparator(true);
    if (edit)
        edit->addAction(separator);
    for (const TElementItem& item : ElementItems) {
        const QString name = QString::fromLatin1(item.Name);
        QAction* action = AddCommand(name, environment::TextOrFallback(item.Caption, item.Fallback),
                                     [this, name] { RunElementCommand(name); });
        action->setShortcut(QKeySequence(item.Key));
        const QString hint = environment::GetText(item.Hint);
        if (!hint.isEmpty())
            action->setStatusTip(hint);
        if (edit)
            edit->addAction(action);
    }
    // Ordinary entry is the rule; simple entry is reached through this hidden item only.
    QAction* simple = AddCommand(QStringLiteral("dxBBtnErfassung"), QStringLiteral("Einfache Erfassung"),
                                 [this] { dxBBtnErfassungClick(); });
    simple->setVisible(false);
    if (edit) {
        connect(edit, &QMenu::aboutToShow, this, &TVireltoMainForm::Edit1Popup);
        GreyInsertCommandsWhileShown(edit);
    }
    if (FPageControl)
        connect(FPageControl, &TPageControl::Changed, this, &TVireltoMainForm::Edit1Popup);
    Edit1Popup();
}

void TVireltoMainForm::GreyInsertCommandsWhileShown(QMenu* edit)
{
    // A new object needs its parent selected (a room its circuit, a radiator its room); an item that
    // would do nothing shows so while the menu is open, as it was in the state before.
    auto before = std::make_shared<QHash<QAction*, bool>>();
    connect(edit, &QMenu::aboutToShow, this, [this, before] {
        // Each with what it needs, which its letter tells while it is off.
        const std::tuple<const char*, bool, const char*> items[] = {
            {"acGebaeudeEinfuegen", FTree && FTree->RootNode(), "es ist kein Projekt geöffnet"},
            {"acRegelgruppeEinfuegen", FindParentBuilding(nullptr) != nullptr,
             "wählen Sie im Baum zuerst ein Gebäude oder einen seiner Heizkreise"},
            {"acRaumEinfuegen", FindParentCircuit(nullptr) != nullptr, "wählen Sie im Baum zuerst einen Heizkreis oder einen seiner Räume"},
            {"acNeuerRadiator",
             [this] {
                 TTreeNode* node = ParentNodeFor(nullptr, tabHeizkoerper, tabRaum, QString(), 4, QString());
                 return node && node->Object().As<calc::TModelVirRoom>();
             }(),
             "wählen Sie im Baum zuerst einen Raum oder seine Heizkörper"},
        };
        before->clear();
        for (const auto& [name, canAct, why] : items)
            if (QAction* action = Command(QString::fromLatin1(name))) {
                before->insert(action, action->isEnabled());
                action->setEnabled(action->isEnabled() && canAct);
                action->setProperty(environment::RefusalReasonProperty, canAct ? QString() : QString::fromUtf8(why));
            }
    });
    connect(edit, &QMenu::aboutToHide, this, [before] {
        for (auto i = before->cbegin(); i != before->cend(); ++i) {
            i.key()->setEnabled(i.value());
            i.key()->setProperty(environment::RefusalReasonProperty, QVariant());
        }
        before->clear();
    });
}

void TVireltoMainForm::Edit1Popup()
{
    const bool elements = FPageControl && tabBegrFlaechen && FPageControl->ActivePage() == tabBegrFlaechen;
    for (const char* name : {"EditCut1", "EditCopy1", "EditPaste1"})
        if (QAction* action = Command(QString::fromLatin1(name)))
            action->setVisible(!elements);
    for (const TElementItem& item : ElementItems)
        if (QAction* action = Command(QString::fromLatin1(item.Name)))
            action->setVisible(elements);
    if (QAction* separator = Command(QStringLiteral("Edit1ElementSeparator")))
        separator->setVisible(elements);
}

void TVireltoMainForm::RunElementCommand(const QString& command)
{
    const bool taken = FElementCommands && FElementCommands(command);
    if (taken)
        return;
    for (const TElementItem& item : ElementItems)
        if (command == QLatin1String(item.Name) && item.TextCommand && FocusedTextCommand(QString::fromLatin1(item.TextCommand)))
            return;
    // Neither the grid nor a text field took it: the key says why it does nothing.
    const QAction* action = Command(command);
    if (!action)
        return;
    QApplication::beep();
    QString why = QStringLiteral("„%1“ ist hier nicht möglich").arg(QString(action->text()).remove(u'&'));
    if (command == QLatin1String("acBauteilPasteNotAppend") || command == QLatin1String("acBauteilPasteAppend"))
        why += QStringLiteral(": es ist kein Bauteil kopiert oder ausgeschnitten");
    TellAboutKey(why + QLatin1Char('.'));
}

void TVireltoMainForm::dxBBtnErfassungClick()
{
    calc::TModelVirProject* project = calc::CurrentProject();
    if (!project || project->SimpleEntry)
        return;
    bool unused = false; // what the simplification drops cannot come back: Enter keeps it
    if (!environment::ConfirmDeletion(QStringLiteral("In diesem Modus werden Vereinfachungen durchgeführt, die später nicht "
                                                     "mehr rückgängig gemacht werden können. Möchten Sie diese Änderungen "
                                                     "durchführen?"),
                                      QStringLiteral("Einfache Erfassung"), QString(), unused))
        return;
    environment::Log().Add(QStringLiteral("Aktion: einfache Erfassung"));
    project->SimpleEntry = true;
    if (!calc::SaveOrRestore(*project, false))
        return; // told; the project stays as the file holds it
    // The defaults save the project again when they change a value, and every building takes the
    // power factor over and derives its loads.
    project->ApplySimpleEntryDefaults();
    // The shown page takes the derived loads.
    if (FTree && FTree->TreeView1()->currentItem())
        TreeSelectionChanged(FTree->TreeView1()->currentItem());
}

} // namespace mainwindow
