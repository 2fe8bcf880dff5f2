#include "FieldHint.h"

#include "ToolsQN.h"
#include "frmMeldungI18N.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace environment {

namespace {

const char* const HintName = "FieldHint";

// Hides the hint when its field loses the focus or goes.
class THintCloser : public QObject {
public:
    THintCloser(QLabel* hint) : QObject(hint), FHint(hint) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)
            FHint->hide();
        return false;
    }

private:
    QLabel* FHint;
};

// Tells what a field's validator would drop: the text a key or a paste would make is checked as the
// field will check it, before the field sees the key. A number beyond the range that the validator
// would still let stand half-typed ("9999" where 1000 is the highest: more digits only make it
// larger) is refused here too, so that no field is left holding a value it does not take. After a
// refused separator or sign the digits that follow are refused with it, so that "2,5" never
// becomes 25 nor "-5" 5; any other key ends that. A list that offers only its own entries refuses
// every typed key, so that no letter picks an entry by its first character.
class TRefusalTeller : public QObject {
public:
    /// Allowed: what the field takes, as the hint tells it of a refused text ("%s": that text);
    /// empty for the hint that suits the field's kind.
    explicit TRefusalTeller(QWidget* field, QString allowed = {}) : QObject(field), FField(field), FAllowed(std::move(allowed)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            FRefusedTail = false;
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QString inserted;
        if (key->matches(QKeySequence::Paste))
            inserted = QApplication::clipboard()->text();
        else if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            inserted = key->text();
        const bool digit = !inserted.isEmpty() && inserted.at(0).isDigit() && !key->matches(QKeySequence::Paste);
        if (!IsModifier(key->key()) && !digit)
            FRefusedTail = false;
        if (inserted.isEmpty())
            return false;
        // The refusal holds while the field stands as the refused key left it: a click elsewhere in
        // it or a selection starts the typing afresh.
        if (FRefusedTail) {
            const QLineEdit* line = LineOf(FField);
            if (line && line->text() == FTailText && line->cursorPosition() == FTailAt && !line->hasSelectedText()) {
                QApplication::beep(); // the hint of the separator or sign still stands
                return true;
            }
            FRefusedTail = false;
        }
        // A list of entries (a pick list) finds an entry by the first letters of its text: a key
        // that begins none is refused.
        if (auto* view = qobject_cast<QAbstractItemView*>(FField); view && view->model()) {
            if (inserted == QLatin1String(" ") || key->matches(QKeySequence::Paste))
                return false;
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                if (model->index(row, 0, view->rootIndex()).data().toString().trimmed().startsWith(inserted, Qt::CaseInsensitive))
                    return false;
            Refuse(FormatText(TextOrFallback(9917, "\"%s\" wurde nicht übernommen: diese Liste bietet nur ihre "
                                                   "Einträge an; die Pfeiltasten wählen einen."),
                              inserted.trimmed(), {}, {}));
            return true;
        }
        if (auto* list = qobject_cast<QComboBox*>(FField); list && !list->isEditable()) {
            if (inserted == QLatin1String(" "))
                return false; // opens the list
            Refuse(FormatText(TextOrFallback(9917, "\"%s\" wurde nicht übernommen: diese Liste bietet nur ihre "
                                                   "Einträge an; die Pfeiltasten wählen einen."),
                              inserted.trimmed(), {}, {}));
            return true;
        }
        auto* spin = qobject_cast<QAbstractSpinBox*>(FField);
        auto* edit = spin ? spin->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(FField);
        if (!edit)
            return false;
        QString text = edit->text();
        int at = edit->cursorPosition();
        if (edit->hasSelectedText()) {
            at = edit->selectionStart();
            text.remove(at, edit->selectedText().size());
        }
        text.insert(at, inserted);
        at += int(inserted.size());
        const QString number = spin ? Unwrapped(spin, text) : text;
        QValidator::State state = QValidator::Acceptable;
        std::optional<std::pair<int, int>> range;
        if (auto* whole = qobject_cast<QSpinBox*>(FField)) {
            range = {whole->minimum(), whole->maximum()};
            state = spin->validate(text, at);
        } else if (spin) {
            state = spin->validate(text, at);
        } else if (auto* bounds = qobject_cast<const QIntValidator*>(edit->validator())) {
            range = {bounds->bottom(), bounds->top()};
            state = bounds->validate(text, at);
        } else if (const QValidator* validator = edit->validator()) {
            state = validator->validate(text, at);
        } else {
            return false;
        }
        // A whole number is digits and a sign: a group separator the validator's locale would pass
        // ("2.5" as 25) is refused like a comma.
        if (range && std::any_of(inserted.begin(), inserted.end(), [](QChar c) {
                return !c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+') && !c.isSpace();
            }))
            state = QValidator::Invalid;
        bool isWhole = false;
        const int value = number.trimmed().toInt(&isWhole);
        const bool beyond = range && isWhole && ((value > range->second && value > 0) || (value < range->first && value < 0));
        if (state != QValidator::Invalid && !beyond)
            return false;
        if (!FAllowed.isEmpty() && key->matches(QKeySequence::Paste))
            Refuse(PasteRefusal(inserted, text));
        else if (!FAllowed.isEmpty())
            Refuse(FormatText(FAllowed, inserted.trimmed(), {}, {}));
        else if (range)
            Refuse(FormatText(TextOrFallback(9900, "\"%s\" wurde nicht übernommen: dieses Feld nimmt "
                                                   "ganze Zahlen von %s bis %s auf."),
                              inserted.trimmed(), QString::number(range->first), QString::number(range->second)));
        else if (key->matches(QKeySequence::Paste))
            Refuse(NoNumberMessage(inserted));
        else
            Refuse(FormatText(TextOrFallback(9880, "\"%s\" wurde nicht übernommen: dieses Feld nimmt nur Ziffern auf."),
                              inserted, {}, {}));
        if (inserted.size() == 1 && QStringLiteral(",.-+").contains(inserted.at(0))) {
            FRefusedTail = true;
            FTailText = edit->text();
            FTailAt = edit->cursorPosition();
        }
        return true;
    }

private:
    static QLineEdit* LineOf(QWidget* field)
    {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
            return spin->findChild<QLineEdit*>();
        return qobject_cast<QLineEdit*>(field);
    }
    static bool IsModifier(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
               key == Qt::Key_AltGr || key == 0;
    }
    // A paste: why it was not put in (no number, or one that would leave none, "-18" behind "-18"),
    // then what the field takes.
    QString PasteRefusal(const QString& inserted, const QString& result) const
    {
        const QLineEdit* line = LineOf(FField);
        QString pasted = inserted.trimmed();
        int at = 0;
        const bool number = line && line->validator() && !pasted.isEmpty()
                            && line->validator()->validate(pasted, at) == QValidator::Acceptable;
        const QString why =
            number ? FormatText(TextOrFallback(9944, "\"%s\" wurde nicht eingefügt: das Feld hielte dann \"%s\", und das ist keine Zahl."),
                                inserted.trimmed(), result, {})
                   : NoNumberMessage(inserted);
        // What the field takes, as its hint of a typed key says it after the colon.
        QString takes = FAllowed.mid(FAllowed.indexOf(QStringLiteral(": ")) + 2);
        if (!takes.isEmpty())
            takes[0] = takes[0].toUpper();
        return why + QLatin1Char(' ') + takes;
    }
    static QString Unwrapped(const QAbstractSpinBox* spin, QString text)
    {
        if (const auto* whole = qobject_cast<const QSpinBox*>(spin)) {
            if (text.startsWith(whole->prefix()))
                text.remove(0, whole->prefix().size());
            if (text.endsWith(whole->suffix()))
                text.chop(whole->suffix().size());
        }
        return text;
    }
    void Refuse(const QString& message)
    {
        QApplication::beep();
        ShowFieldHint(FField, message);
    }
    QWidget* FField;
    QString FAllowed;
    bool FRefusedTail = false;
    QString FTailText; // the field as the refused key left it
    int FTailAt = 0;
};

} // namespace

void TellRefusedInput(QWidget* field)
{
    auto* teller = new TRefusalTeller(field);
    field->installEventFilter(teller);
    if (auto* list = qobject_cast<QComboBox*>(field); list && !list->isEditable())
        list->view()->installEventFilter(teller); // the open list, too
}

void AcceptOnlyCharacters(QLineEdit* field, const QString& characters)
{
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QLatin1Char('[') + QRegularExpression::escape(characters) + QStringLiteral("]*")), field));
    TellRefusedInput(field);
}

void AcceptOnlyDecimalNumber(QLineEdit* field, bool negative)
{
    // One number: a minus only in front, one decimal comma (a point passes, for the field's own
    // check on leaving to tell rather than "1.5" becoming 15). A typed or pasted text that would
    // leave anything else is refused at once, with what the field takes.
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(negative ? QStringLiteral("-?[0-9]*([,.][0-9]*)?") : QStringLiteral("[0-9]*([,.][0-9]*)?")), field));
    const QString allowed =
        negative ? TextOrFallback(9941, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus Ziffern mit "
                                        "höchstens einem Komma und einem Minus am Anfang auf.")
                 : TextOrFallback(9942, "\"%s\" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus Ziffern mit "
                                        "höchstens einem Komma auf.");
    field->installEventFilter(new TRefusalTeller(field, allowed));
}

void ShowFieldHint(QWidget* field, const QString& text)
{
    auto* hint = field->findChild<QLabel*>(QLatin1String(HintName), Qt::FindDirectChildrenOnly);
    if (!hint) {
        hint = new QLabel(field, Qt::ToolTip);
        hint->setObjectName(QLatin1String(HintName));
        hint->setForegroundRole(QPalette::ToolTipText);
        hint->setBackgroundRole(QPalette::ToolTipBase);
        hint->setAutoFillBackground(true);
        hint->setFrameShape(QFrame::Box);
        hint->setMargin(3);
        hint->setWordWrap(true);
        hint->setMaximumWidth(360);
        field->installEventFilter(new THintCloser(hint));
    }
    hint->setText(text);
    // As wide as the text needs, up to its widest, so that a short message stands on one line.
    hint->setFixedWidth(std::min(360, hint->fontMetrics().horizontalAdvance(text) + 2 * hint->margin() + 8));
    hint->adjustSize();
    // Below the field, kept on its screen: moved left at the right edge, above the field at the
    // bottom edge, so that no part of the text is cut off; placed again once shown, when the
    // window's frame is known.
    const auto place = [field, hint](QSize size) {
        QPoint at = field->mapToGlobal(QPoint(0, field->height()));
        if (const QScreen* screen = field->screen()) {
            const QRect room = screen->availableGeometry();
            at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
            if (at.y() + size.height() > room.bottom() + 1)
                at.setY(field->mapToGlobal(QPoint(0, 0)).y() - size.height());
        }
        hint->move(at);
    };
    place(hint->size());
    hint->show();
    place(hint->frameGeometry().size());
}

QLabel* ShownFieldHint(const QWidget* field)
{
    auto* hint = field->findChild<QLabel*>(QLatin1String(HintName), Qt::FindDirectChildrenOnly);
    return hint && hint->isVisible() ? hint : nullptr;
}

} // namespace environment
