#pragma once

// The log window: a plain window whose memo echoes every line the process-wide log writes while the
// window exists, with one tool button that clears the memo. Esc closes it, as it does a dialog.

#include "logger.h"

#include <QWidget>

class QPlainTextEdit;
class QToolBar;
class QToolButton;

namespace environment {

class TLogWindow : public QWidget, public ILogMemo {
    Q_OBJECT
public:
    /// Attaches itself to the log as its memo.
    explicit TLogWindow(QWidget* parent = nullptr);
    /// Detaches itself from the log (when it is still the attached memo).
    ~TLogWindow() override;

    void AppendLine(const QString& line) override;
    void ToolButton1Click();

    QPlainTextEdit* Memo1;
    QToolBar* ToolBar1;
    QToolButton* ToolButton1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace environment
