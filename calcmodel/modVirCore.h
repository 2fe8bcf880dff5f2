#pragma once

#include "ProgrammMeldungen.h"

#include "Guid.h"
#include "modCore.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <stdexcept>
#include <vector>

namespace calc {

using environment::TGuid;

class TModelVirProject;
class TModelVirCoreList;

// Object states of the last check.
enum : unsigned char { stNotChecked = 0, stOk = 1, stWarning = 2, stError = 3 };

// Base of every object of the calculation model: identity, record keys, name, project, check state
// and messages. Subclasses fill in persistence and checks.
class TModelVirCore
{
public:
    explicit TModelVirCore(TModelVirProject* project);
    virtual ~TModelVirCore();

    TModelVirCore(const TModelVirCore&) = delete;
    TModelVirCore& operator=(const TModelVirCore&) = delete;

    const TGuid& GetGuid() const { return FGuid; }
    // Every change of identity passes here, so that GUID-indexed lists stay consistent.
    void SetGuid(const TGuid& guid);

    void MakeUniqueName(const TModelVirCoreList& list, const QString& baseName);

    virtual bool LoadByGuid(const TGuid& guid);
    virtual bool Delete() = 0;
    virtual void SaveChildren() = 0;
    // Both answer whether the row was written; a failure is logged (and, outside a multi-row write,
    // told) where it happens.
    [[nodiscard]] virtual bool Save(bool markBuilding) = 0;
    [[nodiscard]] virtual bool Insert() = 0;
    virtual unsigned char Check();
    virtual void Assign(const TModelVirCore& source);
    virtual void NewIdentity();

    TMeldungsListe& Messages() { return FMessages; }
    const TMeldungsListe& Messages() const { return FMessages; }

    // A calculation's findings on an object (state, short text, messages, also those that lead to
    // another object) are told by every later check until the next calculation or an edit forgets
    // them: the pages and the tree re-check what they show, and a look must not wipe what the run found.
    void KeepCalculationFindings();
    // For an object a run tells by messages alone (the building): its state and short text stay
    // those of its checks, which also tell a pending recalculation that the run's end lifts.
    void KeepCalculationMessages();
    void ForgetCalculationFindings();
    bool HasCalculationFindings() const { return FFindingsKept; }
    unsigned char KeptCalculationState() const { return FFindingsKept ? FKeptState : static_cast<unsigned char>(stNotChecked); }
    // The kept findings as the project file stores them (an empty object when none are kept), and
    // taken back from there: a project opened again tells what its last calculation found.
    QJsonObject KeptFindingsToJson() const;
    void RestoreCalculationFindings(const QJsonObject& stored);
    // Adds the messages of a stored outcome to those kept, state and short text left as they are
    // (a building's messages about each of its circuits, stored with that circuit's outcome).
    void AddRestoredMessages(const QJsonObject& stored);

    int Number = 0;
    int RunningNumber = 0;
    int Position = 0;
    QString Name;
    TModelVirProject* Project = nullptr;
    unsigned char State = stNotChecked;
    QString LastMessageText;
    // Set by the last check when it told that the object's results wait for a new calculation
    // (an edit since the last one): that warning is no result of a calculation.
    bool AwaitsCalculation = false;
    int XmlId = 0;

protected:
    // Puts the object into its project's list of its kind (when it has a project); from then on a new
    // GUID is re-keyed in that list.
    void JoinProjectList(TModelVirCoreList TModelVirProject::*list);
    // Called with the new GUID while the object still carries the old one.
    virtual void GuidChanging(const TGuid& newGuid);
    // Helper for the finding pattern of the checks: raises the state, notes the short text and
    // adds the message (when text is not empty).
    void AddFinding(unsigned char state, const QString& shortText, const QString& message, unsigned char kind,
                    int page);
    // The end of a check: adds the kept findings of the last calculation the check did not find itself.
    void TellCalculationFindings();
    // Adds the kept findings' messages the list does not hold yet; state and short text untouched.
    void TellKeptMessages();

private:
    struct TKeptFinding
    {
        QString Text;
        unsigned char Kind = 0;
        int Page = 0;
        // The object the message leads to, by its list and identity: it may be gone when the
        // finding is told again, and then so is the message.
        TModelVirCoreList TModelVirProject::*TargetList = nullptr;
        TGuid Target;
    };
    bool FFindingsKept = false;
    unsigned char FKeptState = stOk;
    QString FKeptShortText;
    std::vector<TKeptFinding> FKeptFindings;
    TGuid FGuid;
    TMeldungsListe FMessages;
    TModelVirCoreList TModelVirProject::*FProjectList = nullptr;
};

// A row a calculation changed: saved, and when that fails the calculation ends here (ERowNotSaved),
// so that its write-back rolls back as a whole and the user is told once.
class ERowNotSaved : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
void SaveCalculated(TModelVirCore& object);
// Insert as a step of a sequence of new rows (a copy, a ready-made circuit): false, and logged as the
// end of that sequence, when the row was not written (the failure itself is told where it happened).
bool InsertOrStop(TModelVirCore& object, const char* sequence);

// Ordered list of model objects; owning or referring, optionally indexed by GUID.
class TModelVirCoreList
{
public:
    TModelVirCoreList(bool ownsObjects, bool indexed);
    ~TModelVirCoreList();

    TModelVirCoreList(const TModelVirCoreList&) = delete;
    TModelVirCoreList& operator=(const TModelVirCoreList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool OwnsObjects() const { return FOwnsObjects; }
    bool Indexed() const { return FIndexed; }

    int Add(TModelVirCore* obj);
    void InsertAt(int position, TModelVirCore* obj);
    TModelVirCore* GetItem(int position) const;
    int IndexOf(const TModelVirCore* obj) const;
    int Remove(TModelVirCore* obj);
    TModelVirCore* Extract(TModelVirCore* obj);
    TModelVirCore* FindByGuid(const TGuid& guid) const;
    TModelVirCore* First() const;
    TModelVirCore* Last() const;
    void Rekey(TModelVirCore* obj, const TGuid& newGuid);
    // Destroys owned objects and empties the list.
    void Clear();

    template <class T> T* Item(int position) const { return static_cast<T*>(GetItem(position)); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    // The GUID itself: one key per GUID as its text would be, without making the text.
    static const TGuid& Key(const TGuid& guid) { return guid; }

    // Forgets the kept positions: an item moved.
    void PositionsMoved();

    std::vector<TModelVirCore*> FItems;
    QHash<TGuid, TModelVirCore*> FIndex;
    // Each item's first position, made once a long list is looked up repeatedly and kept while items
    // are only appended (a load, a save): looking each item up no longer grows with the list.
    mutable QHash<const TModelVirCore*, int> FPositions;
    mutable bool FPositionsKept = false;
    mutable int FLookUps = 0; // look-ups since an item last moved
    bool FOwnsObjects;
    bool FIndexed;
};

// GUID routines of the calculation model: those of the generic model under the names used here.
class TModGuid : public core::TModGuid
{
public:
    // Null GUID (all 0xAA) for empty text and for text that is not a GUID.
    static TGuid StringToGuidOrNull(const QString& text) { return FromString(text); }
};

// Display units of pump and valve pressures.
QString PressureUnitToText(int unit);
int PressureUnitFromText(const QString& text);

} // namespace calc
