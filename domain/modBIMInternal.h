#pragma once

// What both files of the building model use; only modBIM*.cpp include it.

#include "modBIM.h"

namespace domain::bimdetail {

/// Appends Object to List unless an object with its GUID is there; true when appended. An owning
/// list takes the object: its creator lets it go after a true answer.
template <class TList, class T>
bool AdoptOnce(TList& list, T* object)
{
    if (list.FindByGUID(object->GetUUID()))
        return false;
    list.Adopt(object);
    return true;
}

} // namespace domain::bimdetail
