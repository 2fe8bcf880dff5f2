/*
 * Keeps the model in step with the project file when a write is refused. Edits of an existing
 * object go through SaveOrRestore, which reloads the stored row. Commands that make objects take a
 * TCreatedObjects snapshot first and run their writes through WriteOrDiscard, which on failure
 * calls Discard to remove what was appended to the project's lists since then.
 */
#include "StoredEdit.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirContact.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "WriteTransaction.h"
#include "logger.h"

#include <QMetaObject>
#include <QObject>

#include <exception>
#include <set>

namespace calc {

bool SaveOrRestore(TModelVirCore& object, bool markBuilding)
{
    if (object.Save(markBuilding))
        return true;
    RestoreStored(object);
    return false;
}

bool SaveOrShowStored(TModelVirCore& object, bool markBuilding, QObject& page, std::function<void()> showStored)
{
    if (SaveOrRestore(object, markBuilding))
        return true;
    if (showStored)
        QMetaObject::invokeMethod(&page, std::move(showStored), Qt::QueuedConnection);
    return false;
}

void RestoreStored(TModelVirCore& object)
{
    try {
        // The project and contacts have their own loaders, a contact being found by its Number;
        // the rest are found by GUID.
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

TCreatedObjects::TCreatedObjects(TModelVirProject& project) : FProject(project)
{
    for (auto* list : Lists())
        FBefore.push_back(list->Count());
}

// FBefore is matched to this list by position, so the constructor and Discard must both see the
// same order.
std::vector<TModelVirCoreList*> TCreatedObjects::Lists()
{
    return {&FProject.Buildings, &FProject.Circuits,  &FProject.Plants,
            &FProject.Rooms,     &FProject.Radiators, &FProject.RenovationPresets};
}

namespace {

void ForgetIn(TModelVirCoreList& list, const std::set<TModelVirCore*>& gone)
{
    // Collected first because Extract changes the list being walked; the objects are only unlinked
    // here, and Discard frees them later.
    std::vector<TModelVirCore*> drop;
    for (TModelVirCore* o : list)
        if (gone.count(o))
            drop.push_back(o);
    for (TModelVirCore* o : drop)
        list.Extract(o);
}

} // namespace

void TCreatedObjects::Discard()
{
    std::vector<TModelVirCore*> created;
    const std::vector<TModelVirCoreList*> lists = Lists();
    // With 3 rooms at the snapshot and 5 now, positions 3 and 4 are the new ones.
    for (std::size_t l = 0; l < lists.size(); ++l)
        for (int i = FBefore[l]; i < lists[l]->Count(); ++i)
            created.push_back(lists[l]->GetItem(i));
    // The set serves the lookups below, while the vector keeps the order of making for the deletes
    // at the end.
    const std::set<TModelVirCore*> gone(created.begin(), created.end());
    // Survivors first forget the objects that go.
    for (TModelVirCore* o : FProject.Buildings)
        if (!gone.count(o)) {
            auto* b = static_cast<TModelVirBuilding*>(o);
            for (TModelVirCoreList* l : {&b->Circuits(), &b->Plants(), &b->RenovationPresets()})
                ForgetIn(*l, gone);
        }
    for (TModelVirCore* o : FProject.Circuits)
        if (!gone.count(o))
            ForgetIn(static_cast<TModelVirCircuit*>(o)->Rooms(), gone);
    for (TModelVirCore* o : FProject.Rooms)
        if (!gone.count(o))
            ForgetIn(static_cast<TModelVirRoom*>(o)->Radiators(), gone);
    // Those that refer first, as the project frees them.
    for (auto* list : {&FProject.RenovationPresets, &FProject.Radiators, &FProject.Rooms, &FProject.Plants,
                       &FProject.Circuits, &FProject.Buildings})
        for (TModelVirCore* o : created)
            if (list->IndexOf(o) >= 0)
                delete list->Extract(o);
}

bool WriteOrDiscard(TModelVirProject& project, TCreatedObjects& made, const std::function<bool()>& write)
{
    bool written = false;
    {
        // The inner scope ends the transaction before Discard and the report run.
        environment::TWriteTransaction transaction(project.Database());
        try {
            written = write();
        } catch (const environment::EDatabaseError& e) {
            CalcLog(2, environment::lkError, QStringLiteral("Neues Objekt nicht gespeichert: ") + SqlFailureText(e));
        }
        if (!written)
            transaction.Fail(QStringLiteral("Neues Objekt nicht gespeichert"));
        // Finish stands on the left so that it runs even after a failed write; its own false also
        // counts as a failure.
        written = transaction.Finish() && written;
    }
    if (written)
        return true;
    made.Discard();
    ReportWriteFailure();
    return false;
}

bool InsertOrDiscard(TModelVirCore& object, TCreatedObjects& made)
{
    // On false, an object that the snapshot counts as new has been freed, so the caller must not
    // use its reference again.
    return WriteOrDiscard(*object.Project, made, [&object] { return object.Insert(); });
}

} // namespace calc
