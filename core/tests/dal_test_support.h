#pragma once

// Shared pieces of the data-access, bus and loader tests.

#include "QtPrinters.h"
#include <QString>
#include <QTemporaryDir>

#include "dalProvider.h"
#include "logger.h"
#include "modUtils.h"

#include <ostream>
#include <vector>

// Collects what reaches the program's log while it lives, with the threshold raised to Level.
class TLogCapture
{
public:
    explicit TLogCapture(int level = environment::TLog::DefaultLogLevel)
        : FOldLevel(environment::Log().LogLevel())
    {
        environment::Log().SetLogLevel(level);
        environment::Log().SetOnLogEntry([this](const QString& msg, int kind, const QString& category, const QDateTime&) {
            Entries.push_back({msg, kind, category});
        });
    }
    ~TLogCapture()
    {
        environment::Log().SetOnLogEntry(nullptr);
        environment::Log().SetLogLevel(FOldLevel);
    }
    std::vector<QString> Messages() const
    {
        std::vector<QString> result;
        for (const TEntry& e : Entries)
            result.push_back(e.Msg);
        return result;
    }

    struct TEntry
    {
        QString Msg;
        int Kind;
        QString Category;
    };
    std::vector<TEntry> Entries;

private:
    int FOldLevel;
};

// One provider for the data-access objects of a test that never reach a database.
inline core::TDalProvider* TheProvider()
{
    static core::TDalProvider provider;
    return &provider;
}

// Collects the lines of the data-access log while it lives.
class TRecordingDalLogger : public core::TModelLogger
{
public:
    TRecordingDalLogger() { core::TDalLogManager::GetManagerInstance()->SetLogger(this); }
    ~TRecordingDalLogger() override { core::TDalLogManager::GetManagerInstance()->SetLogger(nullptr); }
    void Log(const QString& text, int kind, std::uint8_t level, int code, int category) override
    {
        Lines.push_back({text, kind, level});
    }

    struct TLine
    {
        QString Text;
        int Kind;
        int Level;
    };
    std::vector<TLine> Lines;
};

#include "ADOHelper.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <memory>

// A database file in a temporary folder, made from the given statements and opened read-write.
class TTestDatabase
{
public:
    explicit TTestDatabase(const QStringList& statements, const QString& fileName = QStringLiteral("test.db"))
    {
        Path = Dir.filePath(fileName);
        {
            const QString name = environment::UniqueConnectionName(QStringLiteral("setup"));
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(Path);
                db.open();
                for (const QString& statement : statements) {
                    QSqlQuery q(db);
                    if (!q.exec(statement))
                        throw std::runtime_error(("setup failed: " + statement).toStdString());
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        Connection = environment::OpenJetDatabase(Path, false);
    }
    QSqlDatabase Db() const { return Connection->Database(); }
    QVariant Scalar(const QString& statement) const
    {
        QSqlQuery q(Db());
        q.exec(statement);
        return q.next() ? q.value(0) : QVariant();
    }

    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<environment::TDbConnection> Connection;
};
