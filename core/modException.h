#pragma once

// The exception families of the generic model and of its data-access layer. Every class derives from
// std::runtime_error and carries its message as UTF-8 (ExceptionMessage gives it back as QString).

#include "modUtils.h"

#include <QString>

#include <stdexcept>
#include <typeinfo>

namespace core {

/// Mementos without object, a manager that failed to initialise. Message only.
class EModelClassException : public std::runtime_error {
public:
    explicit EModelClassException(const QString& message);
};

/// Unsupported conversions of typed properties. Message only.
class EModelMetaError : public std::runtime_error {
public:
    explicit EModelMetaError(const QString& message);
};

/// A model failure with an error number (0 unless a constructor sets it).
class EModelException : public std::runtime_error {
public:
    explicit EModelException(const QString& message, int errorNumber = 0);
    int GetErrorNumber() const { return FErrorNumber; }

private:
    int FErrorNumber;
};

/// The model core's exceptions. The plain constructor carries only the message (number 0) and logs
/// nothing; the three constructors naming a sender set the number and write one ModelLogError line.
class EModelCoreException : public EModelException {
public:
    /// Plain: message only, number 0, no log line.
    explicit EModelCoreException(const QString& message);
    /// Message; log "(%d) - %s.(%s)".
    EModelCoreException(const std::type_info& sender, const QString& message, int errorNumber);
    /// Message; log "(%d) - %s.(%s) (%s)" with the other object's class.
    EModelCoreException(const std::type_info& sender, const std::type_info& other, const QString& message,
                        int errorNumber);
    /// Message; log "(%d) - %s.(%s) (%s) (%s)" with the actual object's and the expected class.
    EModelCoreException(const std::type_info& sender, const std::type_info& actual, const std::type_info& expected,
                        const QString& message, int errorNumber);
};

#define VR_CORE_EXCEPTION(Name, Base)                                                                      \
    class Name : public Base {                                                                             \
    public:                                                                                                \
        using Base::Base;                                                                                  \
    }

VR_CORE_EXCEPTION(EModelDeleteException, EModelCoreException);
VR_CORE_EXCEPTION(EModelInsertException, EModelCoreException);
VR_CORE_EXCEPTION(EModelCopyException, EModelCoreException);
VR_CORE_EXCEPTION(EModelInitException, EModelCoreException);
VR_CORE_EXCEPTION(EModelCastException, EModelCoreException);
VR_CORE_EXCEPTION(EModelParentException, EModelCoreException);
VR_CORE_EXCEPTION(EModelOwnerException, EModelCoreException);
VR_CORE_EXCEPTION(EModelNotImplementedException, EModelCoreException);
VR_CORE_EXCEPTION(EModelNullReferenceException, EModelCoreException);
VR_CORE_EXCEPTION(EModelDALNotExistsException, EModelCoreException);
VR_CORE_EXCEPTION(EModelListException, EModelCoreException);
VR_CORE_EXCEPTION(EModelListCopyException, EModelListException);
VR_CORE_EXCEPTION(EModelListCastException, EModelListException);
VR_CORE_EXCEPTION(EModelListDALNotExistsException, EModelListException);
VR_CORE_EXCEPTION(EModelIteratorException, EModelCoreException);
VR_CORE_EXCEPTION(EModelIteratorListCountChangedException, EModelIteratorException);
VR_CORE_EXCEPTION(EModelIteratorListNilException, EModelIteratorException);

/// A parent of the wrong class (number 1005 from the model classes). The "unexpected" constructor
/// builds the German sentence and logs it like the sender constructor.
class EModelParentUnexpectedException : public EModelParentException {
public:
    using EModelParentException::EModelParentException;
    EModelParentUnexpectedException(const std::type_info& sender, const std::type_info& actual,
                                    const std::type_info& expected, const QString& message, int errorNumber);
};

/// An owner of the wrong class (number 2205 from the model classes).
class EModelOwnerUnexpectedException : public EModelOwnerException {
public:
    using EModelOwnerException::EModelOwnerException;
    EModelOwnerUnexpectedException(const std::type_info& sender, const std::type_info& actual,
                                   const std::type_info& expected, const QString& message, int errorNumber);
};

inline constexpr int ParentUnexpectedErrorNumber = 1005;
inline constexpr int OwnerUnexpectedErrorNumber = 2205;

/// An exception class passed as a value (the purpose of a link check): raises its plain form.
using TModelExceptionClass = void (*)(const QString& message);

template <class E>
[[noreturn]] void RaisePlain(const QString& message)
{
    throw E(message);
}

template <class E>
inline constexpr TModelExceptionClass ExceptionClassOf = &RaisePlain<E>;

// ---------------------------------------------------------------------------------------------
// Data-access exceptions

/// A data-access failure with a code (0 in every raise of the program).
class EDalCoreException : public std::runtime_error {
public:
    explicit EDalCoreException(const QString& message, int code = 0);
    int GetCode() const { return FCode; }

private:
    int FCode;
};

VR_CORE_EXCEPTION(EDalCoreDeleteException, EDalCoreException);
VR_CORE_EXCEPTION(EDalCoreSaveException, EDalCoreException);
VR_CORE_EXCEPTION(EDalCoreInsertException, EDalCoreException);
VR_CORE_EXCEPTION(EDalCoreNewIDException, EDalCoreException);
VR_CORE_EXCEPTION(EDalCoreLoadException, EDalCoreException);
VR_CORE_EXCEPTION(EDalCoreInitializeException, EDalCoreException);
VR_CORE_EXCEPTION(EDalCoreCheckException, EDalCoreException);
VR_CORE_EXCEPTION(EDalCoreRepairException, EDalCoreException);
VR_CORE_EXCEPTION(EDalCoreDalNotFoundException, EDalCoreException);

/// A data-access object handed an object of a class it does not serve.
class EDalCoreCastException : public EDalCoreException {
public:
    using EDalCoreException::EDalCoreException;
    /// "Falsches Parameterobjekt in "%s". Klasse "%s" wurde übergeben. Klasse "%s" erwartet!"
    EDalCoreCastException(const std::type_info& dal, const std::type_info& passed, const std::type_info& expected,
                          int code = 0);
};

#undef VR_CORE_EXCEPTION

} // namespace core
