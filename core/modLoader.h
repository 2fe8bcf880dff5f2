#pragma once

// A loader fills one part of a model from a database: one entity kind, one table or one query.

#include "Command.h"
#include "modCore.h"
#include "modException.h"
#include "modUtils.h"

#include <cstdint>
#include <memory>

namespace core {

class TDalCoreList;
class TDalObject;
class TDalProvider;
class TModelDomain;
class TModelManager;

enum TModelLoaderState : std::uint8_t { mltNone = 0, mltFullyLoaded = 1, mltSmartLoaded = 2 };

/// Raised by loaders (a target model of the wrong class, unreadable data).
class EModelLoaderException : public EModelException {
public:
    using EModelException::EModelException;
};

class TModelLoader : public TModelTemplate {
public:
    /// Model, provider and DAL are not owned; DAL may be nil.
    TModelLoader(TModelCore* model, TDalProvider* provider, TDalObject* dal);

    /// Subclasses set their caption and check their target model (EModelLoaderException).
    bool Initialize() override = 0;
    bool Finish() override;
    /// Runs the command list when RunCommands is set: each failing command becomes a report (code 15)
    /// of the DAL and a data-access log line, and the next command still runs. Answers whether the
    /// last command succeeded; false when RunCommands is off or there is no command.
    /// Loaders that read by their own code override it and answer whether they read their data; a
    /// false answer makes the manager's load fail.
    bool Execute() override;
    /// No manager: EModelNullReferenceException "%s.RegisterManager(MM = nil)".
    virtual void RegisterManager(TModelManager* manager);

    void SetLoaderState(TModelLoaderState value);
    TModelLoaderState GetLoaderState() const { return FLoaderState; }
    void SetRunCommands(bool value);
    bool GetRunCommands() const { return FRunCommands; }
    TModelCore* GetModel() const { return FModel; }
    TDalProvider* GetProvider() const { return FProvider; }
    TDalObject* GetDAL() const { return FDAL; }
    TCommandList* GetCommands() { return &FCommands; }

private:
    TModelLoaderState FLoaderState = mltFullyLoaded;
    TModelCore* FModel;
    TDalProvider* FProvider;
    TDalObject* FDAL;
    TCommandList FCommands{true};
    bool FRunCommands = false;
};

class TModelLoaderIterator : public TModelListIterator<TModelLoader> {
public:
    using TModelListIterator::TModelListIterator;
};

/// Owns its loaders; they run in list order.
class TModelLoaderList : public TModelList<TModelLoader> {
public:
    /// The list's own iterator, created on first call; not reset by the call.
    TModelLoaderIterator* GetIterator();

private:
    std::unique_ptr<TModelLoaderIterator> FIterator;
};

/// A loader that fills a whole domain, finding its data-access objects in the manager's list.
class TModelDomainLoader : public TModelLoader {
public:
    TModelDomainLoader(TModelDomain* domain, TDalProvider* provider, TDalCoreList* dals);

    TModelDomain* GetDomain() const { return FDomain; }
    TDalCoreList* GetDALList() const { return FDALs; }

private:
    TModelDomain* FDomain;
    TDalCoreList* FDALs;
};

} // namespace core
