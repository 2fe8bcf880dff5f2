/*
 * Builds the log window's tool bar and memo by hand and ties the window's lifetime to the
 * process-wide log: the constructor registers the window as its last step, the destructor takes it
 * out again. In between, lines come in through AppendLine, the window's side of ILogMemo, while
 * the tool button and Esc act on the view alone.
 */
#include "FormLog.h"
#include "AccessKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace environment {

namespace {
// The memo keeps the newest lines; a long session must not grow it without end.
constexpr int MaxMemoLines = 10000;
} // namespace

TLogWindow::TLogWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("LogWindow"));
    setWindowTitle(QStringLiteral("Protokoll")); // the user reads the title, not the object's name
    resize(700, 400);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    QAction* clear = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("Leeren"));
    clear->setToolTip(QStringLiteral("Protokoll leeren"));
    // The tool bar creates the button itself when the action is added; it is fetched here to give
    // it a name. The click is connected through the action.
    ToolButton1 = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(clear));
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    connect(clear, &QAction::triggered, this, &TLogWindow::ToolButton1Click);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMaximumBlockCount(MaxMemoLines);
    MarkFocusRoundArea(Memo1); // a read-only text shows no cursor
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Memo1);
    // Registered last: AppendLine uses Memo1, which must exist before a line can arrive.
    Log().SetLogWindow(this);
}

TLogWindow::~TLogWindow()
{
    // Another window may have taken over as memo meanwhile, and its registration must survive this
    // destructor.
    if (Log().LogWindow() == this)
        Log().SetLogWindow(nullptr);
}

void TLogWindow::AppendLine(const QString& line)
{
    Memo1->appendPlainText(line);
}

void TLogWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Unless Qt::WA_DeleteOnClose is set, close() merely hides the window, so it stays
        // registered and goes on collecting lines.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TLogWindow::ToolButton1Click()
{
    Memo1->clear();
}

} // namespace environment

#include "moc_FormLog.cpp"
