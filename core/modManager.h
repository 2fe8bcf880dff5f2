#pragma once

// A model manager owns the data-access objects of one database and the loaders that fill one model
// from it, and runs the loaders in their registered order with progress text and timing.

#include "dalCore.h"
#include "modCore.h"
#include "modException.h"
#include "modLoader.h"

#include <memory>

namespace core {

class TStatusProvider;

class EModelManagerException : public EModelException {
public:
    using EModelException::EModelException;
};

class EModelManagerInitializeException : public EModelManagerException {
public:
    using EModelManagerException::EModelManagerException;
};

class EModelManagerFinalizeException : public EModelManagerException {
public:
    using EModelManagerException::EModelManagerException;
};

class TModelManager : public TModelBase {
public:
    TModelManager();
    ~TModelManager() override;

    /// Once: DoInitialize, then InitializeAll of the DALs. Any failure becomes
    /// EModelManagerInitializeException "Initialize failed!" and the flags stay.
    void Initialize();
    /// Once until the next Initialize: DoFinalize. Failure: EModelManagerFinalizeException.
    void Finalize();
    /// Runs every loader (register, initialise, progress, execute, timing, finish), then AfterLoad.
    /// A loader that raises stops the load; one whose Execute answers false lets the others run.
    /// Either way the answer is false, and it is logged. Loaders and DAL reports are cleared at the
    /// end in every case. Before Initialize: EModelManagerInitializeException
    /// "TModelManager.IsInitialized = false".
    bool Load();

    /// Pass text to the status receiver when one is set.
    void ShowProgress(const QString& text, int percent);
    void ShowStatus(const QString& text);
    /// Frees the loaders, then clears the reports of the DALs.
    void ClearLoaders();
    void ClearDALReports();

    bool GetIsInitialized() const { return FIsInitialized; }
    bool GetIsFinalized() const { return FIsFinalized; }
    TModelLoaderList* GetLoaders() const { return FLoaders.get(); }
    TDalCoreList* GetDALs() const { return FDALs.get(); }
    TModelLoaderState GetLoaderState() const { return FLoaderState; }
    void SetLoaderState(TModelLoaderState value);
    void SetStatusProvider(TStatusProvider* value) { FStatus = value; }
    TStatusProvider* GetStatusProvider() const { return FStatus; }

protected:
    virtual void DoInitialize() = 0;
    virtual void DoFinalize() = 0;
    /// InitLoaderList; true.
    virtual bool PrepareLoad();
    /// ClearLoaders; true.
    virtual bool FinishLoad();
    /// Subclasses call the base, then add their loaders in run order.
    virtual void InitLoaderList();
    /// Data-access managers hand their list DALs to the model's lists.
    virtual void AfterLoad() {}
    /// Data-access managers create their DAL objects into GetDALs().
    virtual void CreateDALs() {}

private:
    bool FIsInitialized = false;
    bool FIsFinalized = false;
    std::unique_ptr<TModelLoaderList> FLoaders;
    std::unique_ptr<TDalCoreList> FDALs;
    TModelLoaderState FLoaderState = mltFullyLoaded;
    TStatusProvider* FStatus = nullptr;
};

} // namespace core
