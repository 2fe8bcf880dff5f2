#pragma once

// One command object per SQL statement. The statement text is a constant of the command class with
// placeholders; every value is bound. A failing statement never raises: the command keeps an error
// text, which is logged, and its caller records it as a report of its data-access object.

#include "Command.h"
#include "modCore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace core {

class TDalCore;
class TDalObject;
class TModelDomain;

class TSQLCommand : public TCommand {
};

class TSQLADOCommand : public TSQLCommand {
public:
    /// An invalid connection raises ECommandException "CMDConnection = nil".
    explicit TSQLADOCommand(const QSqlDatabase& connection);

    /// Runs Text with the bound values. On success the result rows become the record set; on failure
    /// Error := class name, Name and the error text, written to the logs, and the record set stays.
    void Execute() override;

    /// Values for the statement's placeholders, in order.
    void AddParameter(const QVariant& value) { FParameters.append(value); }
    void SetParameters(const QVariantList& values) { FParameters = values; }
    const QVariantList& GetParameters() const { return FParameters; }

    /// The rows of the last successful Execute (forward only); none before.
    QSqlQuery* GetRecordset() const { return FRecordset.get(); }
    QSqlDatabase GetConnection() const { return FConnection; }

private:
    QSqlDatabase FConnection;
    QVariantList FParameters;
    std::unique_ptr<QSqlQuery> FRecordset;
};

class TADODMLCommand : public TSQLADOCommand {
public:
    TADODMLCommand(const QSqlDatabase& connection, const QString& name, const QString& sql, TModelBase* model,
                   TDalObject* dal, int32_t value, TModelDomain* domain);

    /// Executes and frees the command; false (logged) when there is no command or it failed.
    static bool RunAndLog(std::unique_ptr<TADODMLCommand> command);
    /// Executes and frees the command; a failure becomes a report of DAL with the code of the
    /// command's operation (ReportCode). No command or no DAL: nothing runs, false.
    static bool RunAndReport(std::unique_ptr<TADODMLCommand> command, TDalCore* dal);

    /// The report code of the operation, from the name's prefix: "Delete." 12, "Insert." 13,
    /// "Update." 14, "Select." and "SelectSingle." 15, "NewID." 16; any other 14.
    virtual int ReportCode() const;

    TModelDomain* GetDomain() const { return FDomain; }
    TModelBase* GetModel() const { return FModel; }
    TDalObject* GetDAL() const { return FDAL; }
    int32_t GetValue() const { return FValue; }

private:
    TModelDomain* FDomain;
    TModelBase* FModel;
    TDalObject* FDAL;
    int32_t FValue;
};

class TADODomainCommand : public TSQLADOCommand {
public:
    TADODomainCommand(const QSqlDatabase& connection, const QString& name, const QString& sql, TModelBase* object,
                      TModelDomain* domain);

    TModelDomain* GetDomain() const { return FDomain; }
    TModelBase* GetObject() const { return FObject; }

private:
    TModelDomain* FDomain;
    TModelBase* FObject;
};

} // namespace core
