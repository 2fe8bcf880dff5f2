/*
 * Holds the process-wide hooks through which the calculation model reaches its databases and the
 * user interface, and reports failed writes. Setters store connection names and three interface
 * pointers in file-level variables; getters hand them back, null until set. The two database
 * getters resolve their connection anew at each call, so a changed environment takes effect at
 * once.
 */
#include "CalcEnvironment.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "WriteTransaction.h"
#include "ApplData.h"
#include "logger.h"

namespace calc {

namespace {
TCalcEnvironment gEnvironment;
// Borrowed pointers: nothing here deletes them, so whoever registers an object must set null again
// before destroying it.
ICalcTreeSync* gTreeSync = nullptr;
ICalcProgress* gProgress = nullptr;
IElementDataBinding* gElementBinding = nullptr;
QSqlDatabase DatabaseOf(const QString& name, environment::TDbConnection* fallback)
{
    // A given name is binding: if no such connection is registered, the result is an invalid
    // database, not the fallback. Passing false keeps Qt from opening the connection here.
    if (!name.isEmpty())
        return QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false) : QSqlDatabase();
    return fallback ? fallback->Database() : QSqlDatabase();
}
} // namespace

void SetCalcEnvironment(const TCalcEnvironment& env) { gEnvironment = env; }
const TCalcEnvironment& CalcEnvironment() { return gEnvironment; }
QSqlDatabase BaseDataDatabase() { return DatabaseOf(gEnvironment.BaseDataConnection, environment::BaseDataConnection()); }
QSqlDatabase UserDataDatabase() { return DatabaseOf(gEnvironment.UserDataConnection, environment::UserDataConnection()); }

void SetCalcTreeSync(ICalcTreeSync* sync) { gTreeSync = sync; }
ICalcTreeSync* CalcTreeSync() { return gTreeSync; }
void SetCalcProgress(ICalcProgress* progress) { gProgress = progress; }
ICalcProgress* CalcProgress() { return gProgress; }
void SetElementDataBinding(IElementDataBinding* binding) { gElementBinding = binding; }
IElementDataBinding* ElementDataBinding() { return gElementBinding; }

TProgressScope::TProgressScope(const QString& text)
{
    if (gProgress)
        gProgress->ShowProgress(text);
}

TProgressScope::~TProgressScope()
{
    if (gProgress)
        gProgress->HideProgress();
}

void TProgressScope::Set(int position)
{
    // Kept even without a progress object, so Position() still answers the last value set.
    FPosition = position;
    if (gProgress)
        gProgress->SetProgress(position);
}

int TProgressScope::Position() const
{
    return FPosition;
}

void ReportWriteFailure()
{
    // A project file moved or replaced outside the program takes no write any more: the user hears
    // that once for the connection, not the general failure at every edit.
    static QString toldConnection;
    if (const TModelVirProject* project = CurrentProject(); project && project->IsOpen()) {
        const QSqlDatabase db = project->Database();
        if (environment::DatabaseFileMoved(db)) {
            // Only the latest connection told is remembered: after A and then B, a failure on A is
            // told again.
            if (toldConnection != db.connectionName()) {
                toldConnection = db.connectionName();
                environment::ShowErrorBox(environment::MovedDatabaseText(project->GetFileName()));
            }
            // Also reached when the box was shown earlier, which keeps the general message away.
            return;
        }
    }
    environment::ShowErrorBox(environment::GetText(txtWriteFailed));
}

void CalcLog(int level, int kind, const QString& message)
{
    environment::Log().Write(level, kind, message);
}

} // namespace calc
