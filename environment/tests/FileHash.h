#pragma once

// The SHA-256 of a file's bytes: tests compare it before and after an operation that must leave
// the file untouched.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace envtest {

inline QByteArray FileHash(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace envtest
