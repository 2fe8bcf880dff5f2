#include "AccessKeys.h"

#include "FieldHint.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QScrollArea>
#include <QTabBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace environment {

QChar MarkedLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        ++i; // "&&" is a plain ampersand
    }
    return {};
}

namespace {

// The caption without its mark; a plain ampersand ("&&") stays.
QString Unmarked(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            text += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            text += QStringLiteral("&&");
            ++i;
        }
    }
    return text;
}

// Where a free letter stands in Text (no mark in it): a word's first letter first, else any.
qsizetype FreeLetterAt(const QString& text, const QSet<QChar>& taken)
{
    const auto usable = [&](qsizetype i) {
        return text[i].isLetterOrNumber() && !taken.contains(text[i].toLower()) &&
               !(text[i] == QLatin1Char('&') || (i > 0 && text[i - 1] == QLatin1Char('&')));
    };
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((i == 0 || !text[i - 1].isLetterOrNumber()) && usable(i))
            return i;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (usable(i))
            return i;
    return -1;
}

bool Empty(const QAbstractItemView& view)
{
    return !view.model() || view.model()->rowCount(view.rootIndex()) == 0;
}

// Marks every menu as it is shown (Qt's own menus, an edit's, mark their entries already), and
// lets Return and Enter press every focused button, as Space does (a tool button in a dialog
// pressed the dialog's default button instead).
// The control that had the focus when a modal dialog opened, kept with the dialog.
class TDialogOpener : public QObject {
public:
    explicit TDialogOpener(QDialog* dialog) : QObject(dialog) { setObjectName(Name()); }
    static QString Name() { return QStringLiteral("DialogOpener"); }
    static TDialogOpener* Of(const QDialog& dialog)
    {
        return dynamic_cast<TDialogOpener*>(dialog.findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly));
    }
    QPointer<QWidget> Control;
};

// A modal dialog that opens remembers the control the user worked in; closed, it gives the focus
// back there: widgets the dialog's work hid or showed meanwhile would leave the window's focus on
// whatever comes first (a logo), or nowhere. What the caller focuses after the dialog still wins.
void RememberOpener(QDialog& dialog)
{
    QWidget* focus = QApplication::focusWidget();
    if (!dialog.isModal() || !focus || focus->window() == &dialog)
        return;
    TDialogOpener* opener = TDialogOpener::Of(dialog);
    if (!opener)
        opener = new TDialogOpener(&dialog);
    opener->Control = focus;
}

void GiveFocusBackToOpener(QDialog& dialog)
{
    TDialogOpener* opener = TDialogOpener::Of(dialog);
    if (!opener)
        return;
    QWidget* control = opener->Control;
    opener->Control.clear();
    if (!control || !control->isVisible() || !control->isEnabled() || control->window() == &dialog)
        return;
    control->window()->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

// A menu bar that a closed menu left holding the focus (Esc closes the menu but leaves the bar's
// titles in keyboard mode, with no title marked) gives it back to the control the user came from,
// as its own Esc would.
void LeaveMenuBarOnceMenusClosed()
{
    QTimer::singleShot(0, qApp, [] {
        auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
        if (!bar || QApplication::activePopupWidget())
            return;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
    });
}

// The letter of an open menu that only switched-off entries carry: the menus close and the control
// the user came from tells why the entry does nothing; false when an entry that is on has it.
bool TellSwitchedOffEntry(QMenu& menu, const QKeyEvent& key)
{
    if (key.text().size() != 1 || (key.modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier)))
        return false;
    const QChar letter = key.text().at(0).toLower();
    QAction* off = nullptr;
    for (QAction* entry : menu.actions()) {
        if (entry->isSeparator() || !entry->isVisible() || MarkedLetter(entry->text()) != letter)
            continue;
        if (entry->isEnabled())
            return false;
        if (!off)
            off = entry;
    }
    if (!off)
        return false;
    const QString why = off->property(RefusalReasonProperty).toString();
    const QString text = QStringLiteral("„%1“ ist hier nicht möglich").arg(Unmarked(off->text()).remove(QStringLiteral("...")).replace(QStringLiteral("&&"), QStringLiteral("&"))) +
                         (why.isEmpty() ? QString() : QStringLiteral(": ") + why) + QLatin1Char('.');
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QApplication::beep();
    // Told once the focus is back where the user came from.
    QTimer::singleShot(0, qApp, [text] {
        QWidget* focus = QApplication::focusWidget();
        if (auto* bar = qobject_cast<QMenuBar*>(focus)) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &escape);
            focus = QApplication::focusWidget();
        }
        if (!focus)
            focus = QApplication::activeWindow();
        if (focus)
            ShowFieldHint(focus, text);
    });
    return true;
}

// The caption a dialog's push button had when its letters were last given; a button whose caption the
// dialog changed since ("Weiter" to "Fertig") has none of its own or one another button has.
constexpr const char* MarkedCaptionProperty = "accessKeyCaption";

void MarkDialogButtons(QDialog& dialog)
{
    GiveAccessKeys(dialog);
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->window() == &dialog)
            b->setProperty(MarkedCaptionProperty, b->text());
}

// The dialog of a push button whose caption changed since its letters were given, while it is shown.
QDialog* DialogWithChangedButton(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* dialog = widget ? qobject_cast<QDialog*>(widget->window()) : nullptr;
    if (!dialog || !dialog->isVisible())
        return nullptr;
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return !button->isHidden() && button->property(MarkedCaptionProperty).toString() != button->text() ? dialog : nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->window() == dialog && !b->isHidden() && b->property(MarkedCaptionProperty).toString() != b->text())
            return dialog;
    return nullptr;
}

class TKeyboardRules : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A caption the dialog changes while it is shown gets a letter of its own too: before it is
        // drawn, and before an Alt key is matched against the buttons' letters.
        if (event->type() == QEvent::Paint && qobject_cast<QPushButton*>(watched)) {
            if (QDialog* dialog = DialogWithChangedButton(watched))
                MarkDialogButtons(*dialog);
        } else if (event->type() == QEvent::ShortcutOverride && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier)) {
            if (QDialog* dialog = DialogWithChangedButton(watched))
                MarkDialogButtons(*dialog);
        }
        if (event->type() == QEvent::KeyPress) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Escape)
                    LeaveMenuBarOnceMenusClosed();
                else if (TellSwitchedOffEntry(*menu, *key))
                    return true;
            }
        }
        if (event->type() == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched))
                GiveAccessKeys(*menu);
            else if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                RememberOpener(*dialog);
                MarkDialogButtons(*dialog);
            }
        } else if (event->type() == QEvent::Hide) {
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                GiveFocusBackToOpener(*dialog);
        } else if (event->type() == QEvent::Paint) {
            // A grid or list without rows has no item to mark: its area is marked while it has the focus.
            auto* view = watched->parent() ? qobject_cast<QAbstractItemView*>(watched->parent()) : nullptr;
            if (view && view->viewport() == watched && view->hasFocus() && Empty(*view)) {
                QPainter painter(view->viewport());
                QStyleOptionFocusRect focus;
                focus.initFrom(view->viewport());
                focus.rect = view->viewport()->rect().adjusted(2, 2, -2, -2);
                view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, view);
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (auto* view = qobject_cast<QAbstractItemView*>(watched); view && Empty(*view))
                view->viewport()->update();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & ~Qt::KeypadModifier) && !key->isAutoRepeat()) {
                auto* push = qobject_cast<QPushButton*>(watched);
                auto* tool = qobject_cast<QToolButton*>(watched);
                QAbstractButton* button = push ? static_cast<QAbstractButton*>(push) : tool;
                // A push button that is (auto-)default presses itself; in a dialog the default button
                // takes the key only while no other button has the focus.
                if (button && button->hasFocus() && button->isEnabled() && !(push && (push->autoDefault() || push->isDefault()))) {
                    button->click();
                    return true;
                }
            }
        }
        return false;
    }
};

} // namespace

QStringList WithAccessKeys(const QStringList& captions, const QList<QChar>& wishes)
{
    QStringList marked = captions;
    QSet<QChar> taken;
    QList<qsizetype> unmarked;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QChar m = MarkedLetter(captions[i]);
        if (!m.isNull() && !taken.contains(m))
            taken.insert(m);
        else if (!captions[i].trimmed().isEmpty())
            unmarked << i;
    }
    for (qsizetype i : unmarked) {
        QString text = Unmarked(captions[i]);
        const QChar wish = i < wishes.size() ? wishes[i].toLower() : QChar();
        qsizetype at = wish.isNull() || taken.contains(wish) ? -1 : text.indexOf(wish, 0, Qt::CaseInsensitive);
        if (at < 0)
            at = FreeLetterAt(text, taken);
        if (at >= 0) {
            taken.insert(text[at].toLower());
            text.insert(at, QLatin1Char('&'));
        }
        marked[i] = text;
    }
    return marked;
}

namespace {

void MarkEntries(const QList<QAction*>& actions, bool hiddenLoseTheirs)
{
    QList<QAction*> entries;
    QStringList captions;
    for (QAction* a : actions) {
        if (hiddenLoseTheirs && !a->isVisible() && !MarkedLetter(a->text()).isNull())
            a->setText(Unmarked(a->text()));
        if (a->isSeparator() || !a->isVisible() || a->text().isEmpty())
            continue;
        entries << a;
        captions << a->text();
    }
    const QStringList marked = WithAccessKeys(captions);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i]->text() != marked[i])
            entries[i]->setText(marked[i]);
}

} // namespace

void GiveAccessKeys(QMenu& menu)
{
    MarkEntries(menu.actions(), false);
}

void GiveAccessKeys(QMenuBar& bar)
{
    MarkEntries(bar.actions(), true); // a bar's hidden menu would still take its letter
}

void GiveAccessKeys(QWidget& dialog)
{
    // The letters the dialog's other controls mark come first and stay theirs.
    QStringList captions;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (w->window() != &dialog || qobject_cast<QPushButton*>(w))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w); box && box->isCheckable())
            text = box->title();
        if (!MarkedLetter(text).isNull())
            captions << text;
    }
    const qsizetype others = captions.size();
    QList<QPushButton*> buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->window() == &dialog && !b->isHidden() && !b->text().trimmed().isEmpty()) {
            buttons << b;
            captions << b->text();
        }
    const QStringList marked = WithAccessKeys(captions);
    for (qsizetype i = 0; i < buttons.size(); ++i)
        if (buttons[i]->text() != marked[others + i])
            buttons[i]->setText(marked[others + i]);
}

void InstallKeyboardRules()
{
    static QPointer<TKeyboardRules> rules; // goes with its application object
    if (rules || !qApp)
        return;
    rules = new TKeyboardRules(qApp);
    qApp->installEventFilter(rules);
}

namespace {

QWidget* FirstField(QWidget* area)
{
    if (!area)
        return nullptr;
    // The focus chain runs in Tab order; it leaves Area somewhere and comes back to it.
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        if (!area->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
            w->focusProxy() || qobject_cast<QTabBar*>(w) || qobject_cast<QTabBar*>(w->parentWidget()) ||
            qobject_cast<QScrollArea*>(w))
            continue;
        return w;
    }
    return nullptr;
}

// A field where a paging or arrow key only moves the cursor: it changes no value by itself.
bool IsTextField(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) &&
               !qobject_cast<const QComboBox*>(w->parentWidget());
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return false;
}

} // namespace

bool FocusFirstField(QWidget* area)
{
    QWidget* field = FirstField(area);
    if (field)
        field->setFocus(Qt::TabFocusReason);
    return field;
}

namespace {

// The focus frame round an area that holds the focus itself, drawn over its fields, which cover the
// area's own painting; shown only while the area has the focus, and never in the mouse's way.
class TAreaFocusMark : public QWidget {
public:
    explicit TAreaFocusMark(QWidget* area) : QWidget(area)
    {
        setObjectName(AreaFocusMarkName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        area->installEventFilter(this);
    }

    static constexpr const char* AreaFocusMarkName = "AreaFocusMark";

    void Follow()
    {
        QWidget* area = parentWidget();
        if (!area->hasFocus()) {
            hide();
            return;
        }
        setGeometry(area->rect());
        // Only the edge: what lies inside is painted and reached as before.
        const QRect inner = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
        setMask(QRegion(rect()).subtracted(QRegion(inner)));
        raise();
        show();
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
                                          event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Follow();
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(parentWidget());
        focus.rect = rect();
        focus.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, parentWidget());
    }

private:
    static constexpr int FrameWidth = 3;
};

} // namespace

void FocusObjectPage(QWidget* area)
{
    if (!area)
        return;
    QWidget* field = FirstField(area);
    if (field && IsTextField(field)) {
        field->setFocus(Qt::TabFocusReason);
        return;
    }
    // A combo box, a spin box or a check box would take the user's next key (a paging key meant to
    // scroll) as a new value: the page itself holds the focus until the user picks a field, and
    // shows it round its edge.
    MarkFocusRoundArea(area);
    area->setFocus(Qt::OtherFocusReason);
}

void MarkFocusRoundArea(QWidget* area)
{
    if (!area)
        return;
    auto* mark = area->findChild<QWidget*>(QLatin1String(TAreaFocusMark::AreaFocusMarkName), Qt::FindDirectChildrenOnly);
    if (!mark)
        mark = new TAreaFocusMark(area);
    static_cast<TAreaFocusMark*>(mark)->Follow();
}

void PaintFocusFrame(QWidget& widget)
{
    if (!widget.hasFocus())
        return;
    QPainter painter(&widget);
    QStyleOptionFocusRect focus;
    focus.initFrom(&widget);
    // A label's frame goes round its text, not round the room its layout gives it (a link stretched
    // across the page would be framed to the window's edge).
    if (const auto* label = qobject_cast<const QLabel*>(&widget);
        label && !label->text().isEmpty() && !label->wordWrap() && label->textFormat() != Qt::RichText
        && !Qt::mightBeRichText(label->text())) {
        const QRect text = widget.style()->itemTextRect(label->fontMetrics(), label->contentsRect(), label->alignment(), true,
                                                        label->text());
        focus.rect = text.adjusted(-2, -2, 2, 2).intersected(widget.rect());
    }
    widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &widget);
}

} // namespace environment
