#pragma once

// What a write the project file refuses leaves behind: nothing in the model or on a page that the file
// does not hold. An edit takes the object back to its stored row and the page shows it again; a command
// that makes objects takes them out of the model again and stops.

#include <functional>
#include <vector>

class QObject;

namespace calc {

class TModelVirCore;
class TModelVirCoreList;
class TModelVirProject;

/// Saves the object (Save with MarkBuilding). When the write is refused (the user has been told),
/// the object's stored row is read back into it and false is answered: the caller shows the object
/// again (a caller that shows it only afterwards need not look at the answer).
bool SaveOrRestore(TModelVirCore& object, bool markBuilding);

/// SaveOrRestore for a page's edit: when the file refused it, showStored runs once the edit's
/// handlers are done (queued on page, and not at all once the page is gone), so that the page shows
/// what the file holds, never what was typed.
bool SaveOrShowStored(TModelVirCore& object, bool markBuilding, QObject& page, std::function<void()> showStored);

/// Reads the object's own row back from the project file (project, contact, building, plant,
/// circuit, room, radiator); other objects stay as they are.
void RestoreStored(TModelVirCore& object);

/// The objects made from a moment on: Discard takes every building, circuit, plant, room, radiator and
/// preset made since the snapshot out of every list that refers to it and frees it. The project's
/// lists only grow at their ends while objects are made, so the snapshot is the length of each list
/// (a copy of every list per circuit would make the import of a large building quadratic).
class TCreatedObjects
{
public:
    explicit TCreatedObjects(TModelVirProject& project);
    void Discard();

private:
    std::vector<TModelVirCoreList*> Lists();

    TModelVirProject& FProject;
    std::vector<int> FBefore; // the length of each list of Lists()
};

/// Runs write, the rows of one command that makes objects (inserts, and the saves that go with them),
/// in one write transaction. When the file refuses any of it (write answers false, or raises a
/// database error), none of it stays in the file, every object made since made was taken leaves the
/// model again, the user is told once, and false is answered: the command stops there.
[[nodiscard]] bool WriteOrDiscard(TModelVirProject& project, TCreatedObjects& made, const std::function<bool()>& write);

/// WriteOrDiscard for one new object's row (Insert).
[[nodiscard]] bool InsertOrDiscard(TModelVirCore& object, TCreatedObjects& made);

} // namespace calc
