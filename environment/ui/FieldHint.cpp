#include "FieldHint.h"

#include "frmMeldungI18N.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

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

// Tells what a whole-number field's validator would drop: the text a key or a paste would make is
// checked as the field will check it, before the field sees the key. A number beyond the range that
// the validator would still let stand half-typed ("9999" where 1000 is the highest: more digits
// only make it larger) is refused here too, so that no field is left holding a value it does not
// take.
class TRefusalTeller : public QObject {
public:
    explicit TRefusalTeller(QWidget* field) : QObject(field), FField(field) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QString inserted;
        if (key->matches(QKeySequence::Paste))
            inserted = QApplication::clipboard()->text();
        else if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            inserted = key->text();
        if (inserted.isEmpty())
            return false;
        auto* spin = qobject_cast<QSpinBox*>(FField);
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
        int low = 0, high = 0;
        QValidator::State state = QValidator::Acceptable;
        QString number = text;
        if (spin) {
            low = spin->minimum();
            high = spin->maximum();
            state = static_cast<QAbstractSpinBox*>(spin)->validate(text, at);
            if (number.startsWith(spin->prefix()))
                number.remove(0, spin->prefix().size());
            if (number.endsWith(spin->suffix()))
                number.chop(spin->suffix().size());
        } else if (auto* range = qobject_cast<const QIntValidator*>(edit->validator())) {
            low = range->bottom();
            high = range->top();
            state = range->validate(text, at);
        } else {
            return false;
        }
        bool whole = false;
        const int value = number.trimmed().toInt(&whole);
        const bool beyond = whole && ((value > high && value > 0) || (value < low && value < 0));
        if (state == QValidator::Invalid || beyond)
            ShowFieldHint(FField, FormatText(TextOrFallback(9900, "\"%s\" wurde nicht übernommen: dieses Feld nimmt "
                                                                  "ganze Zahlen von %s bis %s auf."),
                                             inserted.trimmed(), QString::number(low), QString::number(high)));
        // The validator drops what is invalid; a number beyond the range is dropped here.
        return state != QValidator::Invalid && beyond;
    }

private:
    QWidget* FField;
};

} // namespace

void TellRefusedInput(QWidget* field)
{
    field->installEventFilter(new TRefusalTeller(field));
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
