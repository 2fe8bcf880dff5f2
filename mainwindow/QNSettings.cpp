/*
 * Reads and writes single keys of one INI file through the shared routines of environment, and
 * builds the window placement, backup, tree and calculation settings on top of that. The four QN
 * read and write functions ask for the path anew on each call and test it for empty before the
 * shared routine is reached. The functions below them go through these four and so need no test of
 * their own.
 */
#include "QNSettings.h"

#include "GlobalQN.h"

namespace mainwindow {

namespace {

const QString SecWindow = QStringLiteral("WindowSettings");

} // namespace

QString QNIniFile()
{
    return environment::QNIniPath();
}

int QNReadInteger(const QString& section, const QString& key, int defaultValue)
{
    // Without a settings folder the shared routine would fall back to another file.
    const QString file = QNIniFile();
    return file.isEmpty() ? defaultValue : environment::SharedIniReadInteger(section, key, defaultValue, file);
}

QString QNReadString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QString file = QNIniFile();
    if (file.isEmpty())
        return defaultValue;
    QString value;
    environment::SharedIniReadString(section, key, defaultValue, value, file);
    return value;
}

bool QNWriteInteger(const QString& section, const QString& key, int value)
{
    const QString file = QNIniFile();
    return !file.isEmpty() && environment::SharedIniWriteInteger(section, key, value, file);
}

bool QNWriteString(const QString& section, const QString& key, const QString& value)
{
    const QString file = QNIniFile();
    return !file.isEmpty() && environment::SharedIniWriteString(section, key, value, file);
}

QRect ReadWindowPlacement()
{
    return QRect(QNReadInteger(SecWindow, QStringLiteral("Left"), 50), QNReadInteger(SecWindow, QStringLiteral("Top"), 50),
                 QNReadInteger(SecWindow, QStringLiteral("Width"), 1024),
                 QNReadInteger(SecWindow, QStringLiteral("Height"), 768));
}

bool WriteWindowPlacement(const QRect& rect)
{
    bool ok = QNWriteInteger(SecWindow, QStringLiteral("Left"), rect.left());
    // The call stands before "&& ok" so that a failed key does not stop the ones after it: if Left
    // cannot be written, Top, Width and Height are still tried and the result is false.
    ok = QNWriteInteger(SecWindow, QStringLiteral("Top"), rect.top()) && ok;
    ok = QNWriteInteger(SecWindow, QStringLiteral("Width"), rect.width()) && ok;
    ok = QNWriteInteger(SecWindow, QStringLiteral("Height"), rect.height()) && ok;
    return ok;
}

int ReadBackupPeriod()
{
    return QNReadInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), -1);
}

int ReadTreeExpandLevel()
{
    return QNReadInteger(QStringLiteral("Load"), QStringLiteral("Level"), -1);
}

void ResetLastCalculated()
{
    // Both results are dropped: without a settings folder nothing is written and the caller is not
    // told.
    QNWriteString(QStringLiteral("Calc"), QStringLiteral("Lastbuilding"), QStringLiteral("NONE"));
    QNWriteString(QStringLiteral("Calc"), QStringLiteral("Lastcircuit"), QStringLiteral("NONE"));
}

} // namespace mainwindow
