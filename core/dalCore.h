#pragma once

// Base of every data-access object and the manager's list of them, found by class GUID.

#include "dalProvider.h"
#include "modReport.h"
#include "modUtils.h"

#include <memory>

namespace core {

/// Writes a data-access failure to the data-access log and to the program's log, so that no
/// recorded failure is lost; the statement (with its parameters named, not their values) is added
/// when given.
void LogDalFailure(const QString& text, const QString& statement = QString());

class TDalCore : public TModelBase {
public:
    explicit TDalCore(TDalProvider* provider);

    virtual bool Initialize() = 0;
    virtual bool Finalize() = 0;

    TReportList* GetReports() const { return FReports.get(); }
    TDalProvider* GetProvider() const { return FProvider; }
    /// False when there is no report list.
    bool ClearReports();
    bool HasReports() const;
    /// Records a failure as a report of level 1 with the operation's code and writes it to the logs.
    void RecordFailure(const QString& text, int code, const QString& statement = QString());

protected:
    /// The model object as the class this data-access object serves; another class raises
    /// EDalCoreCastException.
    template <class TModel>
    TModel* CastModel(TModelBase* model) const
    {
        auto* typed = dynamic_cast<TModel*>(model);
        if (!typed)
            throw EDalCoreCastException(typeid(*this), model ? typeid(*model) : typeid(std::nullptr_t),
                                        typeid(TModel));
        return typed;
    }

private:
    std::unique_ptr<TReportList> FReports;
    TDalProvider* FProvider;
};

class TDalCoreIterator : public TModelListIterator<TDalCore> {
public:
    using TModelListIterator::TModelListIterator;
};

/// Owns its data-access objects.
class TDalCoreList : public TModelList<TDalCore> {
public:
    /// The first object whose GUID equals Guid; none: EDalCoreDalNotFoundException
    /// "TDalCoreList.DAL not found (DAL = {...})".
    TDalCore* FindByGUID(const TGuid& guid) const;
    /// Initialize on every object in order; one that raises makes the answer false and the walk
    /// goes on.
    bool InitializeAll();
    /// The list's own iterator, reset.
    TDalCoreIterator* GetIterator();

    /// FindByGUID as the class the caller expects; another class raises EDalCoreCastException.
    template <class TDal>
    TDal* Find(const TGuid& guid) const
    {
        TDalCore* dal = FindByGUID(guid);
        auto* typed = dynamic_cast<TDal*>(dal);
        if (!typed)
            throw EDalCoreCastException(typeid(*this), typeid(*dal), typeid(TDal));
        return typed;
    }

private:
    std::unique_ptr<TDalCoreIterator> FIterator;
};

} // namespace core
