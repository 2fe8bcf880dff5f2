#pragma once

// The folder words and folders of the application base, and the abstract registration steps that
// a program's start-up class fills in. Folders use "/" and end with "/" unless stated.

#include <QString>
#include <QStringList>

namespace core {

/// Process-wide folder values of the application base.
struct TApplicationFolders {
    QString CompanyWord;          ///< set by the program before the start; must not be blank
    QString SoftwareWord;         ///< set by the program before the start; must not be blank
    QString CompanyCommonFilesDir;
    QString CompanyCommonDataDir;
    QString CommonFilesDir;
    QString CommonDocumentsDir;
    QString WindowsDir;
    QString SystemDir;
    QString ProgramFilesDir;
    QString ExeDir;
    QString PersonalProgramDir;   ///< no trailing "/"
    QString AppDataProgramDir;    ///< no trailing "/"
    QString CommonProgramDir;     ///< no trailing "/"
    QString TempProgramDir;       ///< no trailing "/"
    QString LoggingDir;
};
TApplicationFolders& ApplicationFolders();

/// The command line the start-up reads: the override when one is set, else the process's own.
QStringList CommandLine();
/// Sets (or with an empty list removes) the override (tests).
void SetCommandLineOverride(const QStringList& arguments);

/// The registration steps a program's start-up class provides. It has no state; the program keeps
/// one instance, which stands for the class.
class TApplicationFileStructure {
public:
    virtual ~TApplicationFileStructure() = default;
    virtual void RegisterPaths() = 0;
    virtual void RegisterDefaultFiles() = 0;
    virtual void ReadPathOverrides() = 0;
};

} // namespace core
