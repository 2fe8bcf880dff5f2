#include "FieldHint.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace controls {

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

} // namespace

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
    hint->move(field->mapToGlobal(QPoint(0, field->height())));
    hint->show();
}

QLabel* ShownFieldHint(const QWidget* field)
{
    auto* hint = field->findChild<QLabel*>(QLatin1String(HintName), Qt::FindDirectChildrenOnly);
    return hint && hint->isVisible() ? hint : nullptr;
}

} // namespace controls
