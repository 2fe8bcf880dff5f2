/*
 * Holds the process-wide folder values and resolves the command line from function-local statics
 * that are built on first use.
 */
#include "modApplicationFileStructure.h"

#include <QCoreApplication>

namespace core {

namespace {

QStringList& Override()
{
    static QStringList arguments;
    return arguments;
}

} // namespace

TApplicationFolders& ApplicationFolders()
{
    static TApplicationFolders folders;
    return folders;
}

QStringList CommandLine()
{
    if (!Override().isEmpty())
        return Override();
    // Without an application object there are no arguments to read.
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

void SetCommandLineOverride(const QStringList& arguments)
{
    Override() = arguments;
}

} // namespace core
