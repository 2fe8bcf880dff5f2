/*
 * Runs the commands of a loader in order and answers whether the load succeeded. Errors are
 * collected from the commands after they ran and go to the log and, if there is one, to the
 * reports of the data-access object.
 */
#include "modLoader.h"

#include "dalObject.h"

namespace core {

TModelLoader::TModelLoader(TModelCore* model, TDalProvider* provider, TDalObject* dal)
    : FModel(model)
    , FProvider(provider)
    , FDAL(dal)
{
}

bool TModelLoader::Finish()
{
    return true;
}

bool TModelLoader::Execute()
{
    if (!FRunCommands)
        return false;
    // Every command runs; the loader has read its data only when each of them succeeded, so a
    // failed table is never hidden by a later one that loads.
    bool ran = false;
    bool failed = false;
    TCommandIterator it(&FCommands);
    while (it.Next()) {
        TCommand* command = it.Current();
        // Failure is read from HasError afterwards; an exception thrown here is not caught and
        // ends the run.
        command->Execute();
        ran = true;
        if (command->HasError()) {
            if (FDAL)
                FDAL->GetReports()->Add(command->GetError(), 1, rcLoad);
            DalLogError(command->GetError());
            failed = true;
        }
    }
    // Without commands ran stays false, so an empty loader answers false, just like one with a
    // failed command.
    return ran && !failed;
}

void TModelLoader::RegisterManager(TModelManager* manager)
{
    if (!manager)
        throw EModelNullReferenceException(typeid(*this),
                                           QStringLiteral("%1.RegisterManager(MM = nil)").arg(ClassNameOf(this)), 0);
}

void TModelLoader::SetLoaderState(TModelLoaderState value)
{
    if (FLoaderState != value)
        FLoaderState = value;
}

void TModelLoader::SetRunCommands(bool value)
{
    if (FRunCommands != value)
        FRunCommands = value;
}

TModelLoaderIterator* TModelLoaderList::GetIterator()
{
    // Later calls get the same iterator at its present position, so two overlapping walks would
    // share one position.
    if (!FIterator)
        FIterator = std::make_unique<TModelLoaderIterator>(this);
    return FIterator.get();
}

TModelDomainLoader::TModelDomainLoader(TModelDomain* domain, TDalProvider* provider, TDalCoreList* dals)
    : TModelLoader(nullptr, provider, nullptr)
    , FDomain(domain)
    , FDALs(dals)
{
}

} // namespace core
