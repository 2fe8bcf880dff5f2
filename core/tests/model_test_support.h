#pragma once

// Shared pieces of the model core tests: a recording model log, small model classes and a data-access
// object that records what the model asked of it.

#include "QtPrinters.h"
#include "dalObject.h"
#include "dalObjectList.h"
#include "modList.h"
#include "modReference.h"
#include "modUtils.h"

#include <QString>

#include <ostream>
#include <vector>

namespace modeltest {

// Collects the lines of the model log while it lives.
class TRecordingModelLog : public core::TModelLogger {
public:
    TRecordingModelLog() { core::TModelLogManager::GetManagerInstance()->SetLogger(this); }
    ~TRecordingModelLog() override { core::TModelLogManager::GetManagerInstance()->SetLogger(nullptr); }
    void Log(const QString& text, int kind, std::uint8_t level, int code, int category) override
    {
        Lines.push_back({text, kind, level, code, category});
    }
    bool Contains(const QString& text) const
    {
        for (const auto& line : Lines)
            if (line.Text == text)
                return true;
        return false;
    }

    struct TLine {
        QString Text;
        int Kind;
        int Level;
        int Code;
        int Category;
    };
    std::vector<TLine> Lines;
};

// Model classes with a place in a small tree: a container holds rooms in its flat lists.
class TProbeContainer : public core::TModelCore {
public:
    using TModelCore::TModelCore;
    core::TModelCoreList Rooms{true, true};    // owning, indexed
    core::TModelCoreList Heated{false, false};  // referencing
    std::vector<std::pair<core::TModelCore*, core::TModelBase*>> Changes;
    void OnModelChange(core::TModelCore* sender, core::TModelBase* obj, bool) override
    {
        Changes.emplace_back(sender, obj);
    }
};

class TProbeStorey : public core::TModelCore {
public:
    using TModelCore::TModelCore;
};

class TProbeRoom : public core::TModelCore {
public:
    using TModelCore::TModelCore;
    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override
    {
        return CheckLinkClasses<TProbeStorey, TProbeContainer>(exceptionClass);
    }
    // The links are checked before the owner is taken as a container: a missing or foreign owner
    // raises instead of being reached through.
    bool DeleteObject() override
    {
        CheckParentOwner(core::ExceptionClassOf<core::EModelDeleteException>);
        return DeleteFromList(static_cast<TProbeContainer*>(GetOwner())->Rooms);
    }
    bool InsertObject() override
    {
        CheckParentOwner(core::ExceptionClassOf<core::EModelInsertException>);
        return InsertIntoList(static_cast<TProbeContainer*>(GetOwner())->Rooms);
    }
};

// Answers with preset results and counts what it was asked.
class TRecordingDal : public core::TDalObject {
public:
    TRecordingDal() : TDalObject(nullptr) {}
    bool Result = true;
    int NextNumber = 41;
    std::vector<QString> Calls;

    bool Load(core::TModelCore*) override { return Record("Load"); }
    bool Delete(core::TModelCore*) override { return Record("Delete"); }
    bool Save(core::TModelCore*) override { return Record("Save"); }
    bool Insert(core::TModelCore*) override { return Record("Insert"); }
    bool InsertVariant(core::TModelCore*) override { return Record("InsertVariant"); }
    int32_t NewID(core::TModelCore*) override
    {
        Record("NewID");
        return NextNumber;
    }
    bool LoadReference(core::TModelCore*, core::TModelReference*) override { return Record("LoadReference"); }
    bool DeleteReference(core::TModelCore*, core::TModelReference*) override { return Record("DeleteReference"); }
    bool SaveReference(core::TModelCore*, core::TModelReference*) override { return Record("SaveReference"); }
    bool InsertReference(core::TModelCore*, core::TModelReference*) override { return Record("InsertReference"); }
    bool InsertReferenceVariant(core::TModelCore*, core::TModelReference*) override
    {
        return Record("InsertReferenceVariant");
    }

private:
    bool Record(const char* operation)
    {
        Calls.push_back(QString::fromLatin1(operation));
        return Result;
    }
};

// A list DAL that records which walk reached it.
class TRecordingListDal : public core::TDalObjectList {
public:
    TRecordingListDal() : TDalObjectList(nullptr, 0) {}
    std::vector<QString> Calls;

    bool LoadList(core::TModelCoreList*) override { return Record("LoadList"); }
    bool LoadListByOwner(core::TModelCoreList*, core::TModelCore*) override { return Record("LoadListByOwner"); }
    bool DeleteList(core::TModelCoreList*) override { return Record("DeleteList"); }
    bool SaveList(core::TModelCoreList*) override { return Record("SaveList"); }
    bool InsertList(core::TModelCoreList*) override { return Record("InsertList"); }
    bool LoadReferenceList(core::TModelCoreList*, core::TModelReference*) override
    {
        return Record("LoadReferenceList");
    }
    bool DeleteReferenceList(core::TModelCoreList*, core::TModelReference*) override
    {
        return Record("DeleteReferenceList");
    }
    bool SaveReferenceList(core::TModelCoreList*, core::TModelReference*) override
    {
        return Record("SaveReferenceList");
    }
    bool InsertReferenceList(core::TModelCoreList*, core::TModelReference*) override
    {
        return Record("InsertReferenceList");
    }

private:
    bool Record(const char* operation)
    {
        Calls.push_back(QString::fromLatin1(operation));
        return true;
    }
};

// The message of an exception as QString.
inline QString MessageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace modeltest
