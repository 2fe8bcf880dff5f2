/*
 * Reads pictures into the caller's QImage from disk or from a database row. Each loader decodes
 * into a local image and assigns the caller's bitmap only after success, so a failed call leaves
 * the earlier picture in place.
 */
#include "GlobalQNPictures.h"

#include "ADOHelper.h"
#include "GlobalQN.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace environment {

bool LoadJpegIntoBitmap(QImage& bitmap, const QString& fileName)
{
    QImage image;
    if (!image.load(fileName, "JPG"))
        return false;
    bitmap = image;
    return true;
}

bool LoadBitmapFromFile(QImage& bitmap, const QString& fileName)
{
    // The cut to 255 characters comes before the extension and folder are added, so the final path
    // can be longer. "plan" becomes "plan.bmp" and then TempDir + "plan.bmp"; no separator is
    // inserted, so TempDir has to end with one.
    QString name = fileName.left(255);
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".bmp");
    if (QDir::isRelativePath(name))
        name = SharedFolders().TempDir + name;
    if (name.toUpper().contains(QStringLiteral(".JP")))
        return LoadJpegIntoBitmap(bitmap, name);
    QImage image;
    if (!image.load(name, "BMP"))
        return false;
    bitmap = image;
    return true;
}

bool LoadBitmapFromPictureTable(QImage& bitmap, const QString& name, const QSqlDatabase& db, const QString& table)
{
    try {
        QString key = name.trimmed();
        for (const QString& prefix : {QStringLiteral("Typologie\\"), QStringLiteral("Typologie/")})
            if (key.contains(prefix)) {
                key = key.mid(prefix.size());
                break;
            }
        // Only the last dot counts: "Haus.1.jpg" is looked up as "Haus.1".
        const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            key.truncate(dot);

        QSqlQuery q(db);
        q.setForwardOnly(true);
        // A table name cannot be a bound value, so it passes through CheckedTable; a
        // std::exception from there ends in the catch below as false.
        if (!q.prepare(QStringLiteral("SELECT BildTyp, Bild FROM ") + CheckedTable(db, table)
                       + QStringLiteral(" WHERE BildName = ?")))
            return false;
        q.addBindValue(key);
        if (!q.exec() || !q.next())
            return false;
        const QString type = q.value(0).toString().trimmed().toLower();
        const QByteArray data = q.value(1).toByteArray();
        const char* format = type == QLatin1String("bmp") ? "BMP" : type == QLatin1String("jpg") ? "JPG" : nullptr;
        if (!format)
            return false;
        QImage image;
        if (!image.loadFromData(data, format))
            return false;
        bitmap = image;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace environment
