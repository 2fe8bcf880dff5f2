#pragma once

// An edit of a page written through to the project file: when the file refuses the write, the
// object takes back what the file holds, so that the page can show what is stored and screen and
// file never part.

namespace calc {

class TModelVirCore;

/// Saves the object (Save with MarkBuilding). When the write is refused (the user has been told),
/// the object's stored row is read back into it and false is answered: the caller shows the object
/// again.
bool SaveOrRestore(TModelVirCore& object, bool markBuilding);

/// Reads the object's own row back from the project file (project, contact, building, plant,
/// circuit, room, radiator); other objects stay as they are.
void RestoreStored(TModelVirCore& object);

} // namespace calc
