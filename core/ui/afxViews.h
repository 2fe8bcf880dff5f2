#pragma once

// Base classes of view forms: steps to enable and disable a view, and a per-form help file that
// becomes the application's help file while the form is shown.

#include <QString>
#include <QWidget>

namespace core {

/// The application's current help file (a process-wide value).
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString& fileName);

class TafxBaseForm : public QWidget {
    Q_OBJECT
public:
    explicit TafxBaseForm(QWidget* parent = nullptr) : QWidget(parent) {}

    bool IsInitialized() const { return false; }
    bool IsFinalized() const { return false; }
    virtual void EnableView() = 0;
    virtual void DisableView() = 0;
};

class TafxForm : public TafxBaseForm {
    Q_OBJECT
public:
    /// The form's help file and the saved one := the application's help file now.
    explicit TafxForm(QWidget* parent = nullptr);

    /// Steps 1 to 3, then enabled.
    void EnableView() override;
    /// The disable step, the saved help file back, then disabled.
    void DisableView() override;

    bool IsViewEnabled() const { return FIsViewEnabled; }
    bool IsViewDisabled() const { return FIsViewDisabled; }
    QString HelpFileName() const { return FHelpFileName; }
    /// Only an existing file becomes the form's and the application's help file.
    void SetHelpFileName(const QString& value);

protected:
    virtual void EnableViewStep1() {}
    /// The application's help file := the help file saved when the form was made.
    virtual void RestoreHelpFile();
    virtual void EnableViewStep2() {}
    virtual void EnableViewStep3() {}
    virtual void DisableViewStep() {}

private:
    bool FIsViewEnabled = false;
    bool FIsViewDisabled = false;
    QString FHelpFileName;
    QString FSavedHelpFile;
};

} // namespace core
