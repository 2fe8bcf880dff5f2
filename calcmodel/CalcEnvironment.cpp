#include "CalcEnvironment.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "logger.h"

namespace calc {

namespace {
TCalcEnvironment gEnvironment;
ICalcTreeSync* gTreeSync = nullptr;
ICalcProgress* gProgress = nullptr;
IElementDataBinding* gElementBinding = nullptr;
QSqlDatabase DatabaseOf(const QString& name, environment::TDbConnection* fallback)
{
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
    environment::ShowErrorBox(environment::GetText(txtWriteFailed));
}

void CalcLog(int level, int kind, const QString& message)
{
    environment::Log().Write(level, kind, message);
}

} // namespace calc
