/*
 * Runs one SQL statement per command object and turns database failures into an error text instead
 * of an exception. Execute prepares, binds and runs the statement, and the two static runners call
 * it, check the error and destroy the command on return. They differ in where a failure goes: to
 * the log, or to the reports of the data-access object under a code taken from the command name.
 */
#include "ADODMLCommand.h"

#include "dalADOProvider.h"
#include "dalCore.h"

namespace core {

TSQLADOCommand::TSQLADOCommand(const QSqlDatabase& connection)
    : FConnection(connection)
{
    if (!connection.isValid())
        throw ECommandException(QStringLiteral("CMDConnection = nil"));
}

void TSQLADOCommand::Execute()
{
    ClearError();
    // The query stays local until it has succeeded, so a failed run cannot disturb the rows of an
    // earlier one.
    auto query = std::make_unique<QSqlQuery>(FConnection);
    // Qt expects this mode to be chosen before the query is prepared.
    query->setForwardOnly(true);
    bool ok = query->prepare(GetText());
    if (ok) {
        for (const QVariant& value : FParameters)
            query->addBindValue(value);
        // Skipped when preparing failed, so the error read below is still the one from that step.
        ok = query->exec();
    }
    if (!ok) {
        SetError(QStringLiteral("%1 %2 %3").arg(
            ClassNameOf(this), GetName(), TDalADOProvider::GetADOErrorsText(query->lastError(), true, true, true)));
        LogDalFailure(GetError(), GetText());
        return;
    }
    FRecordset = std::move(query);
}

TADODMLCommand::TADODMLCommand(const QSqlDatabase& connection, const QString& name, const QString& sql,
                               TModelBase* model, TDalObject* dal, int32_t value, TModelDomain* domain)
    : TSQLADOCommand(connection)
    , FDomain(domain)
    , FModel(model)
    , FDAL(dal)
    , FValue(value)
{
    SetName(name);
    SetText(sql);
}

bool TADODMLCommand::RunAndLog(std::unique_ptr<TADODMLCommand> command)
{
    if (!command)
        return false;
    command->Execute();
    if (command->HasError()) {
        DalLogError(command->GetError());
        return false;
    }
    return true;
}

bool TADODMLCommand::RunAndReport(std::unique_ptr<TADODMLCommand> command, TDalCore* dal)
{
    if (!command || !dal)
        return false;
    command->Execute();
    if (command->HasError()) {
        // Execute has already written the failure to the logs.
        dal->GetReports()->Add(command->GetError(), 1, command->ReportCode());
        return false;
    }
    return true;
}

int TADODMLCommand::ReportCode() const
{
    struct TPrefix
    {
        const char* Text;
        int Code;
    };
    // The dot is part of each prefix, so "SelectSingle.X" does not match "Select." and the order
    // of the rows does not matter. Matching is case-sensitive.
    static constexpr TPrefix prefixes[] = {
        {"Delete.", rcDelete}, {"Insert.", rcInsert}, {"Update.", rcSave},
        {"SelectSingle.", rcLoad}, {"Select.", rcLoad}, {"NewID.", rcNewID},
    };
    const QString name = GetName();
    for (const TPrefix& prefix : prefixes)
        if (name.startsWith(QLatin1String(prefix.Text)))
            return prefix.Code;
    return rcSave;
}

TADODomainCommand::TADODomainCommand(const QSqlDatabase& connection, const QString& name, const QString& sql,
                                     TModelBase* object, TModelDomain* domain)
    : TSQLADOCommand(connection)
    , FDomain(domain)
    , FObject(object)
{
    SetName(name);
    SetText(sql);
}

} // namespace core
