#pragma once

// Loading pictures for the typology, building and climate pages: from a file (BMP or JPEG) or from
// a picture table (columns BildName, BildTyp, Bild). They answer false instead of raising.

#include <QImage>
#include <QSqlDatabase>
#include <QString>

namespace environment {

/// Name without "." gets ".bmp"; a relative name is taken from TempDir (SharedFolders()); a name
/// containing ".JP" (any case) loads as JPEG, anything else as BMP.
bool LoadBitmapFromFile(QImage& bitmap, const QString& fileName);
/// Loads a JPEG file; false when it is none.
bool LoadJpegIntoBitmap(QImage& bitmap, const QString& fileName);
/// The picture whose BildName is Name (trimmed, a leading "Typologie\" or "Typologie/" and the
/// extension removed) in Table; BildTyp "bmp" or "jpg" (any case). The table name is checked
/// against the schema; the name is a bound value.
bool LoadBitmapFromPictureTable(QImage& bitmap, const QString& name, const QSqlDatabase& db,
                                const QString& table);

} // namespace environment
