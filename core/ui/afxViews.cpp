/*
 * Keeps one process-wide help file that forms replace for a while: the constructor saves the
 * current value, SetHelpFileName sets a new one and DisableView puts the saved one back.
 */
#include "afxViews.h"

#include <QFileInfo>

namespace core {

namespace {

QString& HelpFile()
{
    static QString file;
    return file;
}

} // namespace

QString ApplicationHelpFile()
{
    return HelpFile();
}

void SetApplicationHelpFile(const QString& fileName)
{
    HelpFile() = fileName;
}

TafxForm::TafxForm(QWidget* parent) : TafxBaseForm(parent), FHelpFileName(HelpFile()), FSavedHelpFile(HelpFile())
{
}

void TafxForm::EnableView()
{
    EnableViewStep1();
    EnableViewStep2();
    EnableViewStep3();
    FIsViewEnabled = true;
    FIsViewDisabled = false;
}

void TafxForm::DisableView()
{
    // Runs before the help file is restored, so an override still finds the value used while the
    // form was enabled.
    DisableViewStep();
    RestoreHelpFile();
    // A disabled view says so (the flags otherwise would still claim an enabled view).
    FIsViewEnabled = false;
    FIsViewDisabled = true;
}

void TafxForm::SetHelpFileName(const QString& value)
{
    if (!QFileInfo(value).isFile())
        return;
    FHelpFileName = value;
    SetApplicationHelpFile(value);
}

void TafxForm::RestoreHelpFile()
{
    SetApplicationHelpFile(FSavedHelpFile);
}

} // namespace core

#include "moc_afxViews.cpp"
