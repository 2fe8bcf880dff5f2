#pragma once

// The generic start-up frame of a program on the model framework. A program derives its start-up
// class from TApplicationBase, keeps one stateless instance of it, sets the company and software
// words and calls Initialize; then its own RegisterPaths and RegisterDefaultFiles, then
// TAppData::Initialize.

#include "CatalogCache.h"
#include "modAppDomain.h"
#include "modApplication.h"
#include "modApplicationFileStructure.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace core {

class TDalCoreList;
class TModelCore;
class TModelDomain;

/// Failures of the application base. Message only.
class EafxBaseException : public std::runtime_error {
public:
    explicit EafxBaseException(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};
class EafxBaseInitializeException : public EafxBaseException {
public:
    using EafxBaseException::EafxBaseException;
};

/// GUIDs of the base registry.
namespace BaseGuids {
inline constexpr TGuid CompanyCommonFiles{{0x20, 0xAD, 0x0B, 0x29, 0x02, 0x9B, 0x4C, 0xF6, 0x8E, 0x45, 0xF7, 0xB2, 0x8E, 0x80, 0xB3, 0xF2}};
inline constexpr TGuid CompanyCommonData{{0x44, 0x4E, 0x0A, 0x3A, 0x32, 0xE4, 0x42, 0x48, 0x84, 0x32, 0x42, 0xFA, 0x8B, 0xEB, 0x7D, 0x80}};
inline constexpr TGuid CommonFiles{{0x41, 0x90, 0x80, 0xFD, 0x48, 0x3E, 0x4F, 0x9D, 0xAA, 0x70, 0xB6, 0x71, 0x23, 0xC3, 0x78, 0x0F}};
inline constexpr TGuid CommonDocuments{{0x9D, 0x8A, 0xBD, 0x88, 0xC6, 0x69, 0x4D, 0x6B, 0x88, 0x8B, 0x37, 0x91, 0x51, 0x88, 0x26, 0x13}};
inline constexpr TGuid Windows{{0x5F, 0xDC, 0x09, 0x29, 0xC6, 0x32, 0x4A, 0x19, 0xA4, 0x4B, 0xC2, 0xF3, 0xD9, 0xA5, 0xE0, 0xF1}};
inline constexpr TGuid System{{0x3D, 0xA6, 0x11, 0xCA, 0xF1, 0x6B, 0x46, 0xCF, 0x8E, 0xED, 0x1D, 0xE7, 0x14, 0xF1, 0xE3, 0x59}};
inline constexpr TGuid ProgramFiles{{0xAD, 0xDF, 0xEB, 0xA0, 0x26, 0xE1, 0x47, 0x3C, 0x80, 0xFD, 0x41, 0x9B, 0xF6, 0x1D, 0xED, 0xFA}};
inline constexpr TGuid ExeFolder{{0xB4, 0x42, 0x0F, 0xCD, 0xA0, 0x80, 0x45, 0x62, 0x8B, 0x02, 0xB4, 0x6D, 0x26, 0x3A, 0xFB, 0x39}};
inline constexpr TGuid BaseFile{{0x8D, 0xFC, 0xC0, 0xE8, 0xBA, 0xB2, 0x46, 0x39, 0xBA, 0x3B, 0xDB, 0xE4, 0x8E, 0x27, 0x09, 0x37}};
/// The heat-pump catalogue file that the catalogue step loads.
inline constexpr TGuid HeatPumpCatalogFile{{0x08, 0x65, 0x55, 0x0A, 0xCF, 0xBB, 0x4A, 0x69, 0x82, 0xFC, 0x65, 0xA8, 0x74, 0x38, 0x9C, 0x93}};
} // namespace BaseGuids

/// The common documents folder registered when the system has none.
QString CommonDocumentsFallback();

class TApplicationBase : public TApplicationFileStructure {
public:
    /// Raises EafxBaseInitializeException "Invalidate Company or Software" when either word is
    /// blank.
    static void CheckCompanyAndSoftware();
    /// The level after the first "-explevel" (resp. "-loglevel", exact) that is not the last
    /// parameter: the next parameter as a decimal integer, 4 when it is no number; 4 without.
    static int ReadExpLevelSwitch(const QStringList& arguments);
    static int ReadLogLevelSwitch(const QStringList& arguments);
    /// True when a parameter equals "-svn_path_structure" exactly.
    static bool HasSvnPathStructureSwitch(const QStringList& arguments);

    /// The base start: words checked, levels, crash reports, application object, version, base
    /// folders and the base file.
    virtual void Initialize();
    /// Hook after the start; nothing here.
    virtual void Run() {}
    /// Frees the process-wide module manager.
    virtual void FreeModuleManager();
    /// The shutdown counterpart of Initialize.
    virtual void Finalize();

    /// The application object the base keeps (none before Initialize).
    static TModelApplication* Application();
    /// The registry of the application object; raises EafxBaseException before Initialize.
    static TModelPathList* Paths();
    static TModelFileList* Files();
};

/// The base services: the heat-pump catalogue cache. The cache is made at once; its heat pumps are
/// read by LoadCatalog, which the main window calls once it is on the screen, or by the first
/// GetCatalog before that.
class TmainBuServ {
public:
    /// Makes the cache; a failure shows "Fehler bei: " + the step text and start-up goes on.
    void PrepareCatalog();
    /// Loads the heat pumps unless that step already ran; a failure shows "Fehler bei: " + the
    /// step text (once) and the program goes on.
    void LoadCatalog();
    /// The cache with its heat pumps loaded.
    ICatalogCache* GetCatalog();

private:
    std::unique_ptr<ICatalogCache> FCatalog;
    bool FLoadDone = false;
};

/// Application-data initialisation.
class TAppData {
public:
    TAppData() = delete;
    /// The application domain and the base services with the catalogue cache, whose heat pumps
    /// are loaded later (TmainBuServ::LoadCatalog).
    static void Initialize();
    /// Stores the data-access list and domain of an opened project (none: no project).
    static void SetDomain(TDalCoreList* dals, TModelDomain* domain);
    static TModelDomain* GetDomain();
    static TDalCoreList* GetDals();
    static TModelAppDomain* Domain();
    static TmainBuServ* BaseServices();
};

} // namespace core
