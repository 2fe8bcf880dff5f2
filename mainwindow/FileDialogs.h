#pragma once

// The file dialogs of the file commands, shown through a presenter so that tests answer them.

#include <QString>

class QWidget;

namespace mainwindow {

struct TFileDialogRequest {
    QString Title;
    QString Folder;
    QString FileName; // proposed name (save dialogs)
    QString Filter;   // "Text (*.ext)|*.ext|..." as the commands spell it
    bool Save = false;
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    /// The chosen file; empty when the dialog was cancelled. Save dialogs ask before replacing.
    virtual QString Execute(QWidget* parent, const TFileDialogRequest& request) = 0;
};

/// The desktop's file dialogs.
class TQtFileDialogs : public IFileDialogs {
public:
    QString Execute(QWidget* parent, const TFileDialogRequest& request) override;
};

/// "Name (*.x)|*.x|Other (*.*)|*.*" in the form of Qt's name filters.
QString QtNameFilters(const QString& filter);

} // namespace mainwindow
