#pragma once

// A table of media entries whose files are kept in a BLOB column of their row (the catalogue's
// pictures and drawings, the building planner's file in a project). The bytes never pass through
// the model: they are copied between the BLOB and a file. A file is written only into a private
// work folder, under a plain base name, so that no stored text can steer where bytes are written.

#include "CatalogTable.h"
#include "dalADOProvider.h"

namespace catalogdb {

/// Where the bytes of an entry live: the table, its key column and the BLOB column.
struct TMediaBlob {
    core::TSqlName Table;
    core::TSqlName KeyField;
    core::TSqlName BlobField;
};

class TDalADOMediaTable : public TDalADOCatalogTable {
public:
    TDalADOMediaTable(core::TDalProvider* provider, const TTableDescription& table, TMediaBlob blob);

    /// The folder the media files are written to; created for the account alone on first use.
    static QString WorkFolder();
    /// Replaces the work folder (tests); empty: the default again.
    static void SetWorkFolder(const QString& folder);
    /// The file of a base name in the work folder; empty for a name with a folder part.
    static QString WorkFile(const QString& baseName);

    /// Writes the entry's BLOB to the file BaseName of the work folder, replacing an older one.
    /// False when the name is not a plain file name, the row does not exist or the file cannot be
    /// written; an empty BLOB gives an empty file. A model of another class raises, no model
    /// EDalCoreSaveException (and the other way round for SaveMediaFile), as callers expect.
    bool LoadMediaFile(core::TModelCore* model, const QString& baseName);
    /// Stores the file into the entry's BLOB; false when the file is missing or the row does not
    /// exist yet (the row is never created here). A model of another class raises.
    bool SaveMediaFile(core::TModelCore* model, const QString& fileName);

protected:
    /// EModelParentException "Model.Parent = nil" for a model without parent.
    static void RequireParent(core::TModelCore& model);

private:
    TMediaBlob FBlob;
};

} // namespace catalogdb
