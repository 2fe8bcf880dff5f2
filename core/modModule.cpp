/*
 * Gives a module its GUID and frees its view manager on destruction.
 */
#include "modModule.h"

namespace core {

TModelModule::TModelModule(const TGuid& guid)
{
    SetUUID(guid);
}

TModelModule::~TModelModule()
{
    ReleaseViewManager();
}

} // namespace core
