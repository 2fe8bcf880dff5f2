/*
 * Runs a model's loaders one after another and turns their failures into log lines and a false
 * answer. Load needs a successful Initialize first; PrepareLoad then sets up the loader list, Load
 * walks it, and FinishLoad empties it again. Loaders therefore serve a single load, while the DAL
 * list stays and only loses its reports.
 */
#include "modManager.h"

#include "StatusProvider.h"

#include "logger.h"

namespace core {

namespace {

void logLoadFailure(const QString& text)
{
    ModelLogError(text);
    environment::Log().Write(1, environment::lkError, text, -1, QStringLiteral("Loader"));
}

} // namespace

TModelManager::TModelManager()
    : FLoaders(std::make_unique<TModelLoaderList>())
    , FDALs(std::make_unique<TDalCoreList>())
{
}

TModelManager::~TModelManager()
{
    // Loaders still listed here outlive the DALs, so a loader's destructor must not use its DAL
    // pointer.
    FDALs.reset();
    FLoaders.reset();
}

void TModelManager::Initialize()
{
    if (FIsInitialized)
        return;
    try {
        DoInitialize();
        // Runs second so that DALs added by DoInitialize are covered too.
        FDALs->InitializeAll();
    } catch (const std::exception& error) {
        logLoadFailure(QStringLiteral("%1.Initialize: %2").arg(ClassNameOf(this), ExceptionMessage(error)));
        throw EModelManagerInitializeException(QStringLiteral("Initialize failed!"));
    }
    // Reached only when both steps succeeded; after a failure the next call repeats DoInitialize
    // from the start.
    FIsInitialized = true;
    FIsFinalized = false;
}

void TModelManager::Finalize()
{
    // The flag starts false, so a manager that was never initialised still runs DoFinalize once.
    if (FIsFinalized)
        return;
    try {
        DoFinalize();
    } catch (const std::exception& error) {
        logLoadFailure(QStringLiteral("%1.Finalize: %2").arg(ClassNameOf(this), ExceptionMessage(error)));
        throw EModelManagerFinalizeException(QStringLiteral("Finalize failed!"));
    }
    FIsInitialized = false;
    FIsFinalized = true;
}

bool TModelManager::Load()
{
    if (!FIsInitialized)
        throw EModelManagerInitializeException(QStringLiteral("TModelManager.IsInitialized = false"));

    bool result = true;
    try {
        // A failure up to here reaches the caller as an exception, unlike a loader failure, which
        // becomes a false answer.
        PrepareLoad();
        ShowStatus(QStringLiteral("%1 wird inisialisiert ...").arg(GetCaption()));
    } catch (...) {
        // The loaders and the reports of this load go in every case.
        FinishLoad();
        throw;
    }
    QString caption;
    try {
        TModelLoaderIterator* it = FLoaders->GetIterator();
        // The list keeps one iterator, so without the reset the walk would resume where an earlier
        // one stopped.
        it->Reset();
        int i = 1;
        while (it->Next()) {
            TModelLoader* loader = it->Current();
            // Read before Initialize so that a failure there is logged under some caption, and
            // again afterwards because Initialize may set it.
            caption = loader->GetCaption();
            loader->RegisterManager(this);
            loader->Initialize();
            caption = loader->GetCaption();
            ShowProgress(QStringLiteral("%1 wird geladen ...").arg(caption),
                         TStatusProvider::CalcPercent(i, FLoaders->Count()));
            TModPerformanceCounter counter;
            counter.Start();
            // Set after Initialize, so the manager's state replaces one the loader chose there.
            loader->SetLoaderState(FLoaderState);
            const bool executed = loader->Execute();
            ModelLogDebug(QStringLiteral("Lader(%1) (%2)").arg(caption, counter.ElapsedText()));
            if (!executed) {
                result = false;
                logLoadFailure(QStringLiteral("Lader(%1) hat seine Daten nicht gelesen").arg(caption));
            }
            loader->Finish();
            ++i;
        }
        // Also runs when a loader answered false, but not after an exception.
        AfterLoad();
    } catch (const std::exception& error) {
        result = false;
        logLoadFailure(QStringLiteral("Lader(%1) abgebrochen: %2").arg(caption, ExceptionMessage(error)));
    }
    FinishLoad();
    return result;
}

void TModelManager::ShowProgress(const QString& text, int percent)
{
    if (FStatus)
        FStatus->ShowProgress(text, percent);
}

void TModelManager::ShowStatus(const QString& text)
{
    if (FStatus)
        FStatus->ShowStatus(text);
}

void TModelManager::ClearLoaders()
{
    FLoaders->Clear();
    ClearDALReports();
}

void TModelManager::ClearDALReports()
{
    // Load clears reports while handling an exception; an error escaping from here would replace
    // the original one.
    try {
        for (const auto& dal : FDALs->GetList())
            if (dal->HasReports())
                dal->ClearReports();
    } catch (const std::exception&) {
    }
}

void TModelManager::SetLoaderState(TModelLoaderState value)
{
    if (FLoaderState != value)
        FLoaderState = value;
}

bool TModelManager::PrepareLoad()
{
    InitLoaderList();
    return true;
}

bool TModelManager::FinishLoad()
{
    ClearLoaders();
    return true;
}

void TModelManager::InitLoaderList()
{
    // Drops loaders left from before. A subclass that added its own before calling this would lose
    // them.
    ClearLoaders();
}

} // namespace core
