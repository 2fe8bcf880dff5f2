/*
 * Gives data-access objects their failure reporting and their lookup by GUID. A failure handed to
 * RecordFailure goes into the object's own report list first and then, through LogDalFailure, to
 * the logs. The list part finds and initializes its objects and lends out one shared iterator.
 */
#include "dalCore.h"

#include "logger.h"

namespace core {

void LogDalFailure(const QString& text, const QString& statement)
{
    DalLogError(text);
    environment::Log().Write(1, environment::lkError,
                             statement.isEmpty() ? text : text + QStringLiteral(" SQL = ") + statement, -1,
                             QStringLiteral("DAL"));
}

// The provider is kept as a plain pointer and not deleted here, so it has to outlive its use by
// this object.
TDalCore::TDalCore(TDalProvider* provider)
    : FReports(std::make_unique<TReportList>())
    , FProvider(provider)
{
}

bool TDalCore::ClearReports()
{
    if (!FReports)
        return false;
    FReports->Clear();
    return true;
}

bool TDalCore::HasReports() const
{
    return FReports && FReports->Count() > 0;
}

void TDalCore::RecordFailure(const QString& text, int code, const QString& statement)
{
    FReports->Add(text, 1, code);
    LogDalFailure(text, statement);
}

TDalCore* TDalCoreList::FindByGUID(const TGuid& guid) const
{
    for (const auto& dal : GetList())
        if (dal && dal->GetUUID() == guid)
            return dal.get();
    throw EDalCoreDalNotFoundException(
        QStringLiteral("%1.DAL not found (DAL = %2)").arg(QStringLiteral("TDalCoreList"), guid.ToString()));
}

bool TDalCoreList::InitializeAll()
{
    bool result = true;
    for (const auto& dal : GetList()) {
        try {
            dal->Initialize();
        } catch (const std::exception&) {
            result = false;
        }
    }
    return result;
}

TDalCoreIterator* TDalCoreList::GetIterator()
{
    if (!FIterator)
        FIterator = std::make_unique<TDalCoreIterator>(this);
    // Each call returns the same iterator rewound, so calling this during a walk restarts that
    // walk.
    FIterator->Reset();
    return FIterator.get();
}

} // namespace core
