#include "StoredEdit.h"

#include "CalcEnvironment.h"
#include "modVirContact.h"
#include "modVirProject.h"

#include "logger.h"

#include <exception>

namespace calc {

bool SaveOrRestore(TModelVirCore& object, bool markBuilding)
{
    if (object.Save(markBuilding))
        return true;
    RestoreStored(object);
    return false;
}

void RestoreStored(TModelVirCore& object)
{
    try {
        if (auto* project = dynamic_cast<TModelVirProject*>(&object))
            project->LoadProjectData();
        else if (auto* contact = dynamic_cast<TModelVirContact*>(&object))
            contact->LoadByRecordId(contact->Number);
        else
            object.LoadByGuid(object.GetGuid());
    } catch (const std::exception& e) {
        // The file cannot be read either: the object keeps what it has.
        CalcLog(2, environment::lkError, QStringLiteral("Gespeicherte Werte nicht gelesen: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace calc
