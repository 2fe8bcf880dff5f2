#pragma once

// Small pieces shared by the model core and the data-access layer: class names for messages, the
// missing-value test, the model and data-access logs, the owning object list under the data-access
// and loader lists, and a few value records.

#include <QString>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

namespace core {

/// The bare class name of a type ("TModelCore"), without namespaces, as messages and log lines show it.
QString ClassName(const std::type_info& type);

/// The class name of an object's dynamic type; "nil" for no object.
template <class T>
QString ClassNameOf(const T* object)
{
    return object ? ClassName(typeid(*object)) : QStringLiteral("nil");
}

/// The message of any exception as text.
QString ExceptionMessage(const std::exception& error);

/// The generic model marks a float without value with a sentinel.
class TModelCoreConst {
public:
    static constexpr double NullValue = -987654321.99;
    /// True when |Value - sentinel| is below 0.01, computed in extended precision.
    static bool IsNull(double value);
};

// ---------------------------------------------------------------------------------------------
// Logs

/// Kinds of model and data-access log lines.
enum TModelLogKind : int { mlkError = 1, mlkWarning = 2, mlkInfo = 3, mlkDebug = 4 };

/// Receives the model's or the data-access layer's log lines. None is attached by default, so the
/// lines are dropped; tests and a diagnostic front end can attach one.
class TModelLogger {
public:
    virtual ~TModelLogger() = default;
    virtual void Log(const QString& text, int kind, std::uint8_t level, int code, int category) = 0;
};

/// A manager that initialises once.
class TModelBaseManager {
public:
    virtual ~TModelBaseManager() = default;

    /// Runs DoInitialize once; any failure in it becomes EModelClassException "Initialize failed!".
    void Initialize();
    bool IsInitialized() const { return FInitialized; }
    bool IsFinalized() const { return FFinalized; }

protected:
    virtual void DoInitialize() = 0;
    virtual void DoFinalize() = 0;

private:
    bool FInitialized = false;
    bool FFinalized = false;
};

/// What the two log managers share: an optional logger that receives every line.
class TModelLoggingManager : public TModelBaseManager {
public:
    void SetLogger(TModelLogger* logger) { FLogger = logger; }
    TModelLogger* GetLogger() const { return FLogger; }
    /// Hands the line to the logger; without one nothing happens.
    void Log(const QString& text, int kind, std::uint8_t level, int code, int category) const;

protected:
    void DoInitialize() override {}
    void DoFinalize() override {}

private:
    TModelLogger* FLogger = nullptr;
};

/// One process-wide instance per log manager class. Constructing a second one directly raises
/// (TSelf::RaiseDuplicate); GetManagerInstance creates the instance on first use.
template <class TSelf>
class TProcessLogManager : public TModelLoggingManager {
public:
    static TSelf* GetManagerInstance()
    {
        if (!FInstance) {
            Held().reset(new TSelf());
            FInstance->Initialize();
        }
        return static_cast<TSelf*>(FInstance);
    }
    static bool HasManagerInstance() { return FInstance != nullptr; }

    ~TProcessLogManager() override
    {
        if (FInstance == this)
            FInstance = nullptr;
    }

protected:
    TProcessLogManager()
    {
        if (FInstance)
            TSelf::RaiseDuplicate();
        // Kept as the base: the derived part does not exist yet while this constructor runs.
        FInstance = this;
    }

private:
    static std::unique_ptr<TSelf>& Held()
    {
        static std::unique_ptr<TSelf> held;
        return held;
    }
    static inline TProcessLogManager* FInstance = nullptr;
};

/// The model log manager; a duplicate raises EModelException.
class TModelLogManager : public TProcessLogManager<TModelLogManager> {
public:
    TModelLogManager() = default;
    [[noreturn]] static void RaiseDuplicate();
};

/// The data-access log manager; a duplicate raises EModelCoreException (which logs itself).
class TDalLogManager : public TProcessLogManager<TDalLogManager> {
public:
    TDalLogManager() = default;
    [[noreturn]] static void RaiseDuplicate();
};

void ModelLog(const QString& text, int kind, std::uint8_t level, int code, int category);
void ModelLogError(const QString& text);
void ModelLogWarning(const QString& text);
void ModelLogInfo(const QString& text);
void ModelLogDebug(const QString& text);
void DalLog(const QString& text, int kind, std::uint8_t level, int code, int category);
void DalLogError(const QString& text);
void DalLogDebug(const QString& text);

// ---------------------------------------------------------------------------------------------
// Owning list and its iterator (base of the data-access and loader lists)

template <class T>
class TModelList {
public:
    virtual ~TModelList() = default;

    std::vector<std::unique_ptr<T>>& GetList() { return FList; }
    const std::vector<std::unique_ptr<T>>& GetList() const { return FList; }
    int Count() const { return static_cast<int>(FList.size()); }
    /// Appends and answers the new index.
    int Add(std::unique_ptr<T> item)
    {
        FList.push_back(std::move(item));
        return Count() - 1;
    }
    /// The item at Index; none outside 0..Count-1.
    T* Items(int index) const { return index >= 0 && index < Count() ? FList[index].get() : nullptr; }
    /// Frees every item.
    void Clear() { FList.clear(); }

private:
    std::vector<std::unique_ptr<T>> FList;
};

/// Forward walk over a TModelList: Reset, then Next/Current until Next answers false.
template <class T>
class TModelListIterator {
public:
    explicit TModelListIterator(const TModelList<T>* list) : FList(list) {}
    virtual ~TModelListIterator() = default;

    void Reset() { FPosition = -1; }
    bool Next()
    {
        if (!FList || FPosition >= FList->Count() - 1)
            return false;
        ++FPosition;
        return true;
    }
    T* Current() const { return FList ? FList->Items(FPosition) : nullptr; }
    int Position() const { return FPosition; }

private:
    const TModelList<T>* FList;
    int FPosition = -1;
};

// ---------------------------------------------------------------------------------------------

/// A named step with Initialize, Finish and Execute; the loaders derive from it.
class TModelTemplate {
public:
    virtual ~TModelTemplate() = default;
    QString GetCaption() const { return FCaption; }
    void SetCaption(const QString& value)
    {
        if (FCaption != value)
            FCaption = value;
    }
    virtual bool Initialize() = 0;
    virtual bool Finish() = 0;
    virtual bool Execute() = 0;

private:
    QString FCaption;
};

/// Base of the model visitors.
class TModelVisitor {
public:
    virtual ~TModelVisitor() = default;
};

/// Four version numbers; -1 means unset.
class TModelVersionInfo {
public:
    virtual ~TModelVersionInfo() = default;
    /// False for no source; otherwise copies the four numbers.
    virtual bool Assign(const TModelVersionInfo* source);
    /// All four to -1.
    virtual void Clear();

    int Major = -1;
    int Minor = -1;
    int Release = -1;
    int Build = -1;
};

/// A point in space.
struct TModPoint3D {
    double X = 0;
    double Y = 0;
    double Z = 0;

    void Clear() { X = Y = Z = 0; }
    void Assign(const TModPoint3D& source) { *this = source; }
    void SetX(double value) { X = value; }
    double GetX() const { return X; }
    void SetY(double value) { Y = value; }
    double GetY() const { return Y; }
    void SetZ(double value) { Z = value; }
    double GetZ() const { return Z; }
};

/// A stopwatch on the monotonic high-resolution clock.
struct TModPerformanceCounter {
    std::int64_t Frequency = 0;  // ticks per second
    std::int64_t StartCount = 0;
    std::int64_t StopCount = 0;
    QString Text;

    void Start();
    void Stop();
    /// Stops, then "Zeit in [ms] = " and the milliseconds since Start; std::overflow_error when the
    /// tick difference times 1000 leaves the 64-bit range.
    QString ElapsedText();
};

} // namespace core
