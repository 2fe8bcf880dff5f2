#pragma once

// The data manager of a project's generic domain model: registers, in their fixed order, the
// loaders of the project record, the project's catalogue tables and the building, profile, contact,
// site and plant tables of the project file.

#include "modWPManager.h"

namespace projectdb {

class TDalADOWPManager : public domain::TDalWPManager {
public:
    using TDalWPManager::TDalWPManager;

    /// The number of loaders with all six containers.
    static constexpr int LoaderCount = 53;

    /// Public for the tests and the load run: clears the list, then appends the loaders. A missing
    /// profile, building, contact, site or plant container raises EDalCoreInitializeException
    /// "TDalADOWPManager.InitLoaderList() PDM = nil!" (and so on); the loaders appended before stay.
    void InitLoaderList() override;
};

/// One value of an INI file, at most 255 characters; a missing file or key, or a value of blanks
/// only, gives Default. Section, key and default are cut to 255 characters as well.
QString ReadIniShortString(const QString& section, const QString& ident, const QString& defaultValue,
                           const QString& fileName);

} // namespace projectdb
