#pragma once

// The VDI 3805 pump catalogues the user installs beside the program: files the program only reads.

#include <QString>

#include <optional>

namespace catalogdb {

/// The maker and revision date of a pump catalogue, from its header table T010.
struct TPumpCatalogueHeader
{
    QString Maker;
    QString RevisionDate;
};

/// Opens FileName read-only and reads its header's first row; nullopt when the file cannot be
/// opened or read (both logged) or holds no header row.
std::optional<TPumpCatalogueHeader> ReadPumpCatalogueHeader(const QString& fileName);

} // namespace catalogdb
