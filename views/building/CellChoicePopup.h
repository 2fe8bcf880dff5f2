#pragma once
// A pop-up under a grid cell that writes its choice into the cell's field when it closes (Enter, a
// click on a choice or elsewhere), once; Esc closes it and writes nothing.

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace views {

class TCellChoicePopup : public QWidget {
public:
    using QWidget::QWidget;

protected:
    /// Writes the choice shown into the field (nothing when it is the value at opening).
    virtual void WriteChoice() = 0;
    /// Writes the choice unless it was written, or dropped by Esc, before.
    void WriteOnce()
    {
        if (!std::exchange(FDone, true))
            WriteChoice();
    }
    void closeEvent(QCloseEvent* event) override
    {
        WriteOnce();
        QWidget::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            FDone = true;
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool FDone = false;
};

} // namespace views
