#include "CalcEnvironment.h"

#include "logger.h"

namespace calc {

namespace {
TCalcEnvironment gEnvironment;
ICalcTreeSync* gTreeSync = nullptr;
ICalcProgress* gProgress = nullptr;
IElementDataBinding* gElementBinding = nullptr;

QSqlDatabase DatabaseByName(const QString& name)
{
    return name.isEmpty() || !QSqlDatabase::contains(name) ? QSqlDatabase() : QSqlDatabase::database(name, false);
}
} // namespace

void SetCalcEnvironment(const TCalcEnvironment& env) { gEnvironment = env; }
const TCalcEnvironment& CalcEnvironment() { return gEnvironment; }
QSqlDatabase BaseDataDatabase() { return DatabaseByName(gEnvironment.BaseDataConnection); }
QSqlDatabase UserDataDatabase() { return DatabaseByName(gEnvironment.UserDataConnection); }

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
    environment::ShowErrorBox(Txt(txtWriteFailed));
}

void CalcLog(int level, int kind, const QString& message)
{
    environment::Log().Write(level, kind, message);
}

} // namespace calc
