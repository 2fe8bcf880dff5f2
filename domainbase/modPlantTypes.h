/*
 * Holds the vocabulary of the plant model as constant data; nothing runs here and no state
 * changes. Each kind of thing has an unscoped enumeration, an array with one row per enumerator, a
 * table that ties the array to a class name and a prefix, and an alias that feeds enumeration and
 * table into TModelEnumOf. The parts must stand in this order, because the later ones name the
 * earlier ones. A row gives the enumerator, its name as text, the code, a German text and, in many
 * cases, a short text. New members are appended, so that codes already stored keep their meaning.
 */
#pragma once

// The enumerations of the plant model: kinds of plant, elements, devices, generators, pipelines,
// fittings, connection points, controls, measuring points and device units. Each is one table of
// members for the enumeration template of the model core; the stored code is the ordinal, and the
// members marked without code are kept in memory but stored as 0.

#include "modEnum.h"

#include <cstdint>

namespace domain {

// TPlantEnum
enum TPlantType : std::uint8_t { ptlNone, ptlHVAC, ptlChimney };
// The HVAC row has no short text, whereas none and the chimney do, so code that shows short texts
// has to cope with a row without one.
inline constexpr core::TModelEnumMember<TPlantType> PlantTypeMembers[] = {
    {ptlNone, "ptlNone", 0, "ohne", "-"},
    {ptlHVAC, "ptlHVAC", 1, "HVAC"},
    {ptlChimney, "ptlChimney", 2, "Abgasanlage", "A"},
};
// The first string is the name of the alias below, the second the prefix of the enumerators; both
// are plain text, so a renaming has to change them by hand. No row count is stated, as the array
// is passed whole.
inline constexpr core::TModelEnumTable<TPlantType> PlantTypeTable{"TPlantEnum", "ptl", PlantTypeMembers};
using TPlantEnum = core::TModelEnumOf<TPlantType, PlantTypeTable>;

// TPlantElementEnum
enum TPlantElementType : std::uint8_t { petNone, petDevice, petPipeline, petFitting };
// The three kinds after none have finer enumerations of their own further down: devices, pipelines
// and fittings. Those number their members from 0 again, so a code means nothing without its
// enumeration.
inline constexpr core::TModelEnumMember<TPlantElementType> PlantElementTypeMembers[] = {
    {petNone, "petNone", 0, "?"},
    {petDevice, "petDevice", 1, "Apparat", "AP"},
    {petPipeline, "petPipeline", 2, "Teilstrecke", "TS"},
    {petFitting, "petFitting", 3, "Fitting", "FT"},
};
inline constexpr core::TModelEnumTable<TPlantElementType> PlantElementTypeTable{"TPlantElementEnum", "pet", PlantElementTypeMembers};
using TPlantElementEnum = core::TModelEnumOf<TPlantElementType, PlantElementTypeTable>;

// TPlantDeviceEnum
enum TPlantDeviceType : std::uint8_t { pdtNone, pdtDistributor, pdtValve, pdtHeatExchanger, pdtPump, pdtBlackBox, pdtFilter, pdtCounter, pdtPressureTank, pdtRadiator, pdtStorage, pdtHeatGenerator, pdtCircuit, pdtCollector, pdtWell, pdtSanitary, pdtBurner, pdtSilencer, pdtFan };
// Codes run from 0 to 18. A short text does not identify a row: BR stands at 14 for the well and
// at 16 for the burner, so a lookup has to go by value or code. Some rows, such as heat generator,
// storage and burner, are split further by enumerations below.
inline constexpr core::TModelEnumMember<TPlantDeviceType> PlantDeviceTypeMembers[] = {
    {pdtNone, "pdtNone", 0, "ohne", "-"},
    {pdtDistributor, "pdtDistributor", 1, "Verteiler", "VT"},
    {pdtValve, "pdtValve", 2, "Ventil", "VE"},
    {pdtHeatExchanger, "pdtHeatExchanger", 3, "Wärmeübertrager", "WT"},
    {pdtPump, "pdtPump", 4, "Pumpe", "PU"},
    {pdtBlackBox, "pdtBlackBox", 5, "bekannter Verbraucher", "BV"},
    {pdtFilter, "pdtFilter", 6, "Filter", "FL"},
    {pdtCounter, "pdtCounter", 7, "Zähler", "Z"},
    {pdtPressureTank, "pdtPressureTank", 8, "Druckgefäß", "DG"},
    {pdtRadiator, "pdtRadiator", 9, "Heizkörper", "HK"},
    {pdtStorage, "pdtStorage", 10, "Speicher", "SP"},
    {pdtHeatGenerator, "pdtHeatGenerator", 11, "Wärmeerzeuger", "WE"},
    {pdtCircuit, "pdtCircuit", 12, "Kreis", "KR"},
    {pdtCollector, "pdtCollector", 13, "Kollektor", "KL"},
    {pdtWell, "pdtWell", 14, "Brunnenanlage", "BR"},
    {pdtSanitary, "pdtSanitary", 15, "Sanitäreinrichtung", "SE"},
    {pdtBurner, "pdtBurner", 16, "Brenner", "BR"},
    {pdtSilencer, "pdtSilencer", 17, "Schalldämpfer", "SD"},
    {pdtFan, "pdtFan", 18, "Ventilator", "VEN"},
};
// inline makes this one object for the whole program, however many source files include the
// header, and constexpr has it ready before any code runs.
inline constexpr core::TModelEnumTable<TPlantDeviceType> PlantDeviceTypeTable{"TPlantDeviceEnum", "pdt", PlantDeviceTypeMembers};
using TPlantDeviceEnum = core::TModelEnumOf<TPlantDeviceType, PlantDeviceTypeTable>;

// TPlantHeatingGeneratorEnum
enum TPlantHeatingGeneratorType : std::uint8_t { phgNone, phgHeatingBoiler, phgHeatPump, phgAdditionalHeater, phgBlockTypeThermalPowerStation, phgFireplace };
// HK means the boiler here but the radiator in the device table, so a short text can be read only
// together with its enumeration. Code 1, the boiler, is split further by the table after this one.
inline constexpr core::TModelEnumMember<TPlantHeatingGeneratorType> PlantHeatingGeneratorTypeMembers[] = {
    {phgNone, "phgNone", 0, "?"},
    {phgHeatingBoiler, "phgHeatingBoiler", 1, "Heizkessel", "HK"},
    {phgHeatPump, "phgHeatPump", 2, "Wärmepumpe", "WP"},
    {phgAdditionalHeater, "phgAdditionalHeater", 3, "Zusatzheizung", "ZH"},
    {phgBlockTypeThermalPowerStation, "phgBlockTypeThermalPowerStation", 4, "Blockheizkraftwerk", "BHKW"},
    {phgFireplace, "phgFireplace", 5, "Kamin (offen)", "KM"},
};
inline constexpr core::TModelEnumTable<TPlantHeatingGeneratorType> PlantHeatingGeneratorTypeTable{"TPlantHeatingGeneratorEnum", "phg", PlantHeatingGeneratorTypeMembers};
using TPlantHeatingGeneratorEnum = core::TModelEnumOf<TPlantHeatingGeneratorType, PlantHeatingGeneratorTypeTable>;

// TPlantHeatingBoilerEnum
enum TPlantHeatingBoilerType : std::uint8_t { pbtNone, pbtStandard, pbtLowTemperature, pbtCondensing, pbtStandardCombi, pbtLowTemperatureCombi, pbtCombiCondensing, pbtBioMass, pbtBioMassCombi, pbtHeater, pbtHeaterCombi, pbtHeaterCondensing, pbtHeaterCombiCondensing, pbtStove };
// The first three kinds and their combined versions lie 3 apart: standard 1 and 4, low temperature
// 2 and 5, condensing 3 and 6. From 7 on the pairs are neighbours: biomass 7 and 8, heater 9 and
// 10, condensing heater 11 and 12. The combined kind therefore cannot be computed from the code by
// one offset, and the stove at 13 has none.
inline constexpr core::TModelEnumMember<TPlantHeatingBoilerType> PlantHeatingBoilerTypeMembers[] = {
    {pbtNone, "pbtNone", 0, "?"},
    {pbtStandard, "pbtStandard", 1, "Standard-Kessel", "ST"},
    {pbtLowTemperature, "pbtLowTemperature", 2, "Niedertemperatur-Kessel", "NT"},
    {pbtCondensing, "pbtCondensing", 3, "Brennwert-Kessel", "BW"},
    {pbtStandardCombi, "pbtStandardCombi", 4, "Standard-Kombi-Kessel", "STK"},
    {pbtLowTemperatureCombi, "pbtLowTemperatureCombi", 5, "Niedertemperatur-Kombi-Kessel", "NTK"},
    {pbtCombiCondensing, "pbtCombiCondensing", 6, "Brennwert-Kombi-Kessel", "BWK"},
    {pbtBioMass, "pbtBioMass", 7, "Biomasse-Kessel", "BM"},
    {pbtBioMassCombi, "pbtBioMassCombi", 8, "Biomasse-Kombi-Kessel", "BMK"},
    {pbtHeater, "pbtHeater", 9, "Therme", "TH"},
    {pbtHeaterCombi, "pbtHeaterCombi", 10, "Therme-Kombi", "THK"},
    {pbtHeaterCondensing, "pbtHeaterCondensing", 11, "Brennwert-Therme", "BWT"},
    {pbtHeaterCombiCondensing, "pbtHeaterCombiCondensing", 12, "Brennert-Kombi-Therme", "BKT"},
    {pbtStove, "pbtStove", 13, "Kaminofen", "KAM"},
};
inline constexpr core::TModelEnumTable<TPlantHeatingBoilerType> PlantHeatingBoilerTypeTable{"TPlantHeatingBoilerEnum", "pbt", PlantHeatingBoilerTypeMembers};
using TPlantHeatingBoilerEnum = core::TModelEnumOf<TPlantHeatingBoilerType, PlantHeatingBoilerTypeTable>;

// TPlantStorageEnum
enum TPlantStorageType : std::uint8_t { pstNone, pstDrinkingWater, pstSolar, pstBuffer, pstCombination, pstUserDefined };
// The user-defined storage has the same dash as none for its short text. A dash is thus no proof
// that nothing was chosen; compare with pstNone instead.
inline constexpr core::TModelEnumMember<TPlantStorageType> PlantStorageTypeMembers[] = {
    {pstNone, "pstNone", 0, "ohne", "-"},
    {pstDrinkingWater, "pstDrinkingWater", 1, "Trinkwasserspeicher", "TWE"},
    {pstSolar, "pstSolar", 2, "Solarspeicher", "SS"},
    {pstBuffer, "pstBuffer", 3, "Pufferspeicher", "PS"},
    {pstCombination, "pstCombination", 4, "Kombispeicher", "KS"},
    {pstUserDefined, "pstUserDefined", 5, "benutzerdefiniert", "-"},
};
inline constexpr core::TModelEnumTable<TPlantStorageType> PlantStorageTypeTable{"TPlantStorageEnum", "pst", PlantStorageTypeMembers};
using TPlantStorageEnum = core::TModelEnumOf<TPlantStorageType, PlantStorageTypeTable>;

// TPlantStorageSystemEnum
enum TPlantStorageSystemType : std::uint8_t { pssNone, pssStorage, pssLoad };
// A choice beside the storage kind, with a type of its own: codes 1 and 2 tell a storage system
// from a loading system and have nothing to do with codes 1 and 2 above.
inline constexpr core::TModelEnumMember<TPlantStorageSystemType> PlantStorageSystemTypeMembers[] = {
    {pssNone, "pssNone", 0, "ohne", "-"},
    {pssStorage, "pssStorage", 1, "Speichersystem", "S"},
    {pssLoad, "pssLoad", 2, "Speicherladesystem", "L"},
};
inline constexpr core::TModelEnumTable<TPlantStorageSystemType> PlantStorageSystemTypeTable{"TPlantStorageSystemEnum", "pss", PlantStorageSystemTypeMembers};
using TPlantStorageSystemEnum = core::TModelEnumOf<TPlantStorageSystemType, PlantStorageSystemTypeTable>;

// TPlantGroundCollectorEnum
enum TPlantGroundCollectorType : std::uint8_t { pgcNone, pgcProbeDoubleU, pgcProbeCoaxial, pgcCollectorFlat };
// None of the rows gives a short text. Codes 1 and 2 are the two probes and 3 is the flat
// collector; another probe would still be appended as 4, because inserting it after 2 would turn a
// stored 3 into a probe.
inline constexpr core::TModelEnumMember<TPlantGroundCollectorType> PlantGroundCollectorTypeMembers[] = {
    {pgcNone, "pgcNone", 0, "?"},
    {pgcProbeDoubleU, "pgcProbeDoubleU", 1, "Erdwärmesonde Doppel U"},
    {pgcProbeCoaxial, "pgcProbeCoaxial", 2, "Erdwärmesonde Koaxial"},
    {pgcCollectorFlat, "pgcCollectorFlat", 3, "Erdkollektor flach"},
};
inline constexpr core::TModelEnumTable<TPlantGroundCollectorType> PlantGroundCollectorTypeTable{"TPlantGroundCollectorEnum", "pgc", PlantGroundCollectorTypeMembers};
using TPlantGroundCollectorEnum = core::TModelEnumOf<TPlantGroundCollectorType, PlantGroundCollectorTypeTable>;

// TPlantBurnerEnum
enum TPlantBurnerType : std::uint8_t { butNone, butFan, butAtmospheric, butUserDefined };
// Here the user-defined kind has a short text of its own, BD, unlike the one for storage. AB is
// the atmospheric burner in this table and the waste gas line in the pipeline table.
inline constexpr core::TModelEnumMember<TPlantBurnerType> PlantBurnerTypeMembers[] = {
    {butNone, "butNone", 0, "?"},
    {butFan, "butFan", 1, "Gebläsebrenner", "GB"},
    {butAtmospheric, "butAtmospheric", 2, "atmosphärischer Brenner", "AB"},
    {butUserDefined, "butUserDefined", 3, "benutzerdefiniert", "BD"},
};
inline constexpr core::TModelEnumTable<TPlantBurnerType> PlantBurnerTypeTable{"TPlantBurnerEnum", "but", PlantBurnerTypeMembers};
using TPlantBurnerEnum = core::TModelEnumOf<TPlantBurnerType, PlantBurnerTypeTable>;

// TRadiatorEnum
enum TRadiatorType : std::uint8_t { ratNone, ratSteelPanel, ratColumn, ratTowelWarmer, ratConvector };
inline constexpr core::TModelEnumMember<TRadiatorType> RadiatorTypeMembers[] = {
    {ratNone, "ratNone", 0, "?"},
    {ratSteelPanel, "ratSteelPanel", 1, "Flachheizkörper", "FH"},
    {ratColumn, "ratColumn", 2, "Gliederheizkörper", "GL"},
    {ratTowelWarmer, "ratTowelWarmer", 3, "Badheizkörper", "BH"},
    {ratConvector, "ratConvector", 4, "Konvektor", "KV"},
};
// The alias below takes this table as a template argument, which has to be usable at compile time;
// a table filled while the program runs could not stand here.
inline constexpr core::TModelEnumTable<TRadiatorType> RadiatorTypeTable{"TRadiatorEnum", "rat", RadiatorTypeMembers};
using TRadiatorEnum = core::TModelEnumOf<TRadiatorType, RadiatorTypeTable>;

// TCircuitEnum
enum TCircuitType : std::uint8_t { pciNone, pciFloorHeating, pciWallHeating };
// None has the dash as its long text here, where other tables write "ohne" or a question mark.
// Whether a kind was chosen is thus to be asked of the value 0, not of the text.
inline constexpr core::TModelEnumMember<TCircuitType> CircuitTypeMembers[] = {
    {pciNone, "pciNone", 0, "-"},
    {pciFloorHeating, "pciFloorHeating", 1, "Fußbodenheizung", "FBH"},
    {pciWallHeating, "pciWallHeating", 2, "Wandheizung", "WDH"},
};
inline constexpr core::TModelEnumTable<TCircuitType> CircuitTypeTable{"TCircuitEnum", "pci", CircuitTypeMembers};
using TCircuitEnum = core::TModelEnumOf<TCircuitType, CircuitTypeTable>;

// TCircuitInstallationEnum
enum TCircuitInstallationType : std::uint8_t { citNone, citAZ, citRZ, citKZM, citKZS };
// The long texts after none begin with the short one, as in "RZ Randzone" and RZ; a display that
// joins short and long text would show it twice.
inline constexpr core::TModelEnumMember<TCircuitInstallationType> CircuitInstallationTypeMembers[] = {
    {citNone, "citNone", 0, "-"},
    {citAZ, "citAZ", 1, "AZ Einfacher Heizkreis in der Aufenthaltszone", "AZ"},
    {citRZ, "citRZ", 2, "RZ Randzone", "RZ"},
    {citKZM, "citKZM", 3, "KZM Kombizone ( integrierter Heizkreis, mäanderförmig )", "KZM"},
    {citKZS, "citKZS", 4, "KZS Kombizone ( integrierter Heizkreis, schneckenförmig )", "KZS"},
};
inline constexpr core::TModelEnumTable<TCircuitInstallationType> CircuitInstallationTypeTable{"TCircuitInstallationEnum", "cit", CircuitInstallationTypeMembers};
using TCircuitInstallationEnum = core::TModelEnumOf<TCircuitInstallationType, CircuitInstallationTypeTable>;

// TPlantPipelineEnum
enum TPlantPipelineType : std::uint8_t { lptNone, lptHeatingSupply, lptHeatingReturn, lptHeatingSingle, lptAir, lptSolarSupply, lptSolarReturn, lptSolarConnection, lptWasteGas, lptCombustionAir, lptBrineSupply, lptBrineReturn, lptSafty, lptBypass, lptCondensate, lptDrinkingWaterCold, lptDrinkingWaterWarm, lptDrinkingWaterCirculation };
// Supply and return are neighbours for heating (1, 2), solar (5, 6) and brine (10, 11), so return
// is supply plus 1 in these three pairs. That is no rule for the whole table: 3 is the single-pipe
// heating, 4 is air, and 15 to 17 are the three drinking water lines. A further medium is appended
// from 18 on.
inline constexpr core::TModelEnumMember<TPlantPipelineType> PlantPipelineTypeMembers[] = {
    {lptNone, "lptNone", 0, "ohne", "-"},
    {lptHeatingSupply, "lptHeatingSupply", 1, "Heizungsvorlauf", "HVL"},
    {lptHeatingReturn, "lptHeatingReturn", 2, "Heizungsrücklauf", "HRL"},
    {lptHeatingSingle, "lptHeatingSingle", 3, "Einrohrheizung", "ERH"},
    {lptAir, "lptAir", 4, "Luft", "LU"},
    {lptSolarSupply, "lptSolarSupply", 5, "Solar Vorlauf", "SVL"},
    {lptSolarReturn, "lptSolarReturn", 6, "Solar Rücklauf", "SRL"},
    {lptSolarConnection, "lptSolarConnection", 7, "Solar Elementverbindung", "SEV"},
    {lptWasteGas, "lptWasteGas", 8, "Abgasleitung", "AB"},
    {lptCombustionAir, "lptCombustionAir", 9, "Verbrennungsluftleitung", "VL"},
    {lptBrineSupply, "lptBrineSupply", 10, "Sole Vorlauf", "SOVL"},
    {lptBrineReturn, "lptBrineReturn", 11, "Sole Rücklauf", "SORL"},
    {lptSafty, "lptSafty", 12, "Sicherheitsleitung", "SL"},
    {lptBypass, "lptBypass", 13, "Überbrückungsleitung", "BL"},
    {lptCondensate, "lptCondensate", 14, "Kondensatleitung", "KL"},
    {lptDrinkingWaterCold, "lptDrinkingWaterCold", 15, "Trinkwasser kalt", "TWK"},
    {lptDrinkingWaterWarm, "lptDrinkingWaterWarm", 16, "Trinkwasser warm", "TWW"},
    {lptDrinkingWaterCirculation, "lptDrinkingWaterCirculation", 17, "Trinkwasser Zirkulation", "TWZ"},
};
inline constexpr core::TModelEnumTable<TPlantPipelineType> PlantPipelineTypeTable{"TPlantPipelineEnum", "lpt", PlantPipelineTypeMembers};
using TPlantPipelineEnum = core::TModelEnumOf<TPlantPipelineType, PlantPipelineTypeTable>;

// TPlantPipelineDesignEnum
enum TPlantPipelineDesignType : std::uint8_t { ptdNone, ptdCorrugated, ptdCoiled, ptdStraightLengths, ptdProtectiveSheathing, ptdPreInsulated };
// Describes how the pipe is made, not what it carries, and is therefore kept apart from the
// pipeline kinds. The short text L for straight lengths is also that of the storage loading
// system.
inline constexpr core::TModelEnumMember<TPlantPipelineDesignType> PlantPipelineDesignTypeMembers[] = {
    {ptdNone, "ptdNone", 0, "ohne", "-"},
    {ptdCorrugated, "ptdCorrugated", 1, "Wellrohr", "WR"},
    {ptdCoiled, "ptdCoiled", 2, "Rohrschlange", "RS"},
    {ptdStraightLengths, "ptdStraightLengths", 3, "gestreckte Länge", "L"},
    {ptdProtectiveSheathing, "ptdProtectiveSheathing", 4, "mit Hüllrohr", "SR"},
    {ptdPreInsulated, "ptdPreInsulated", 5, "vorgedämmt", "D"},
};
inline constexpr core::TModelEnumTable<TPlantPipelineDesignType> PlantPipelineDesignTypeTable{"TPlantPipelineDesignEnum", "ptd", PlantPipelineDesignTypeMembers};
using TPlantPipelineDesignEnum = core::TModelEnumOf<TPlantPipelineDesignType, PlantPipelineDesignTypeTable>;

// TPlantFittingEnum
enum TPlantFittingType : std::uint8_t { pftNone, pftCoupling, pftElbow, pftBow, pftConnectionPiece, pftTPiece, pftPlug, pftCrossPiece, pftBranch, pftYPiece, pftAdapter, pftOffset, pftInspectionOpening, pftOutlet };
// Rows 1 to 7 have codes; the six from pftBranch on carry emfNoCode. pftBranch is 8 in memory but
// 0 in its row, the code of pftNone, so a stored branch cannot be told from none. The nullptr
// fills the place of the short text, because the flag comes after it and cannot be reached
// otherwise. Value and code differ here, so neither may be cast into the other.
inline constexpr core::TModelEnumMember<TPlantFittingType> PlantFittingTypeMembers[] = {
    {pftNone, "pftNone", 0, "?"},
    {pftCoupling, "pftCoupling", 1, "Kupplung", "KU"},
    {pftElbow, "pftElbow", 2, "Winkel", "WI"},
    {pftBow, "pftBow", 3, "Bogen", "BO"},
    {pftConnectionPiece, "pftConnectionPiece", 4, "Verbindungsstück", "VB"},
    {pftTPiece, "pftTPiece", 5, "T-Stück", "T"},
    {pftPlug, "pftPlug", 6, "Endstück", "E"},
    {pftCrossPiece, "pftCrossPiece", 7, "Kreuz T-Stück", "KT"},
    {pftBranch, "pftBranch", 0, "?", nullptr, core::emfNoCode},
    {pftYPiece, "pftYPiece", 0, "?", nullptr, core::emfNoCode},
    {pftAdapter, "pftAdapter", 0, "?", nullptr, core::emfNoCode},
    {pftOffset, "pftOffset", 0, "?", nullptr, core::emfNoCode},
    {pftInspectionOpening, "pftInspectionOpening", 0, "?", nullptr, core::emfNoCode},
    {pftOutlet, "pftOutlet", 0, "?", nullptr, core::emfNoCode},
};
// For an uncoded fitting to survive storing, its row needs a code of its own and no emfNoCode; 8
// is the first free number and would match the value of pftBranch.
inline constexpr core::TModelEnumTable<TPlantFittingType> PlantFittingTypeTable{"TPlantFittingEnum", "pft", PlantFittingTypeMembers};
using TPlantFittingEnum = core::TModelEnumOf<TPlantFittingType, PlantFittingTypeTable>;

// TPlantElementConnectionEnum
enum TPlantElementConnectionType : std::uint8_t { cotNone, cotAirInlet, cotAirOutlet, cotOutletCondensedWater, cotDripTrayOverflow, cotHeatingSupply, cotHeatingReturn, cotOutletForBrine, cotInletForBrine, cotInletForHotWater, cotOutletForSaftyValve, cotConnectionForSaftyValve, cotDraining, cotVentilation, cotMeasuringPoint, cotReturn, cotSupply, cotOutletWasteGas, cotInlet, cotOutlet, cotBranch, cotInletForHeatSource, cotOutletForHeatSource, cotPlug, cotExitWasteGas, cotSlideValve01, cotSlideValve02, cotSlideValve03, cotSlideValve04, cotXPiece01, cotXPiece02, cotXPiece03, cotXPiece04, cotInletCombustionAir, cotExitCombustionAir };
// Codes run from 0 to 34. The short text E stands for venting at 13 and for the inlet at 18, and
// rows 25 to 32 have none. The numbered members follow their number: slide valve n has code 24 +
// n, so 04 is 28, and X piece n has 28 + n, so 01 is 29. A fifth slide valve could not keep this,
// since 29 is taken.
inline constexpr core::TModelEnumMember<TPlantElementConnectionType> PlantElementConnectionTypeMembers[] = {
    {cotNone, "cotNone", 0, "ohne", "-"},
    {cotAirInlet, "cotAirInlet", 1, "Eintritt Luft", "ELU"},
    {cotAirOutlet, "cotAirOutlet", 2, "Austritt Luft", "ALU"},
    {cotOutletCondensedWater, "cotOutletCondensedWater", 3, "Austritt Kondensat", "AKO"},
    {cotDripTrayOverflow, "cotDripTrayOverflow", 4, "Kondensat Überlauf", "KU"},
    {cotHeatingSupply, "cotHeatingSupply", 5, "Heizungsvorlauf", "HV"},
    {cotHeatingReturn, "cotHeatingReturn", 6, "Heizungsrücklauf", "HR"},
    {cotOutletForBrine, "cotOutletForBrine", 7, "Sole Austritt", "SA"},
    {cotInletForBrine, "cotInletForBrine", 8, "Sole Eintritt", "SE"},
    {cotInletForHotWater, "cotInletForHotWater", 9, "Warmwasservorlauf", "WWV"},
    {cotOutletForSaftyValve, "cotOutletForSaftyValve", 10, "Austritt Sicherheitsventil", "ASV"},
    {cotConnectionForSaftyValve, "cotConnectionForSaftyValve", 11, "Anschluss Sicherheitsventil", "SV"},
    {cotDraining, "cotDraining", 12, "Entleerung", "EL"},
    {cotVentilation, "cotVentilation", 13, "Entlüftung", "E"},
    {cotMeasuringPoint, "cotMeasuringPoint", 14, "Messstelle", "M"},
    {cotReturn, "cotReturn", 15, "Rücklauf", "R"},
    {cotSupply, "cotSupply", 16, "Vorlauf", "V"},
    {cotOutletWasteGas, "cotOutletWasteGas", 17, "Austritt Abgas", "AAB"},
    {cotInlet, "cotInlet", 18, "Eingang", "E"},
    {cotOutlet, "cotOutlet", 19, "Ausgang", "A"},
    {cotBranch, "cotBranch", 20, "Abzweig", "AZ"},
    {cotInletForHeatSource, "cotInletForHeatSource", 21, "Wärmequelle Eintritt", "WQE"},
    {cotOutletForHeatSource, "cotOutletForHeatSource", 22, "Wärmequelle Austritt", "WQA"},
    {cotPlug, "cotPlug", 23, "Kappe", "ED"},
    {cotExitWasteGas, "cotExitWasteGas", 24, "Ausgang Abgas", "AUB"},
    {cotSlideValve01, "cotSlideValve01", 25, "Mischer 1"},
    {cotSlideValve02, "cotSlideValve02", 26, "Mischer 2"},
    {cotSlideValve03, "cotSlideValve03", 27, "Mischer 3"},
    {cotSlideValve04, "cotSlideValve04", 28, "Mischer 4"},
    {cotXPiece01, "cotXPiece01", 29, "Abzweig 1"},
    {cotXPiece02, "cotXPiece02", 30, "Abzweig 2"},
    {cotXPiece03, "cotXPiece03", 31, "Abzweig 3"},
    {cotXPiece04, "cotXPiece04", 32, "Abzweig 4"},
    {cotInletCombustionAir, "cotInletCombustionAir", 33, "Verbrennungsluft Eintritt", "VLE"},
    {cotExitCombustionAir, "cotExitCombustionAir", 34, "Verbrennungsluft Austritt", "VLA"},
};
// The general pair is reversed against the heating pair: heating supply is 5 and return 6, but the
// general return is 15 and supply 16. Waste gas has two outgoing members, 17 and 24, with separate
// texts, so a test for one misses the other.
inline constexpr core::TModelEnumTable<TPlantElementConnectionType> PlantElementConnectionTypeTable{"TPlantElementConnectionEnum", "cot", PlantElementConnectionTypeMembers};
using TPlantElementConnectionEnum = core::TModelEnumOf<TPlantElementConnectionType, PlantElementConnectionTypeTable>;

// TPlantElementConnectionFlowEnum
enum TPlantElementConnectionFlowType : std::uint8_t { cofNone, cofIn, cofOut, cofInOut };
// The codes can be read as bits, since 1 | 2 is 3, in and out together. They are ordinals all the
// same, and a member added as 4 would have no in or out part.
inline constexpr core::TModelEnumMember<TPlantElementConnectionFlowType> PlantElementConnectionFlowTypeMembers[] = {
    {cofNone, "cofNone", 0, "ohne", "-"},
    {cofIn, "cofIn", 1, "Eingang", "E"},
    {cofOut, "cofOut", 2, "Ausgang", "A"},
    {cofInOut, "cofInOut", 3, "Eingang/Ausgang", "E/A"},
};
inline constexpr core::TModelEnumTable<TPlantElementConnectionFlowType> PlantElementConnectionFlowTypeTable{"TPlantElementConnectionFlowEnum", "cof", PlantElementConnectionFlowTypeMembers};
using TPlantElementConnectionFlowEnum = core::TModelEnumOf<TPlantElementConnectionFlowType, PlantElementConnectionFlowTypeTable>;

// TPlantElementConnectionFlowDirectionEnum
enum TPlantElementConnectionFlowDirectionType : std::uint8_t { codNone, codRoot, codBranch };
// A is the branch here but the outlet in the flow table above, while the branch among the
// connection kinds has AZ. Root and branch are thus a statement separate from in and out.
inline constexpr core::TModelEnumMember<TPlantElementConnectionFlowDirectionType> PlantElementConnectionFlowDirectionTypeMembers[] = {
    {codNone, "codNone", 0, "ohne", "-"},
    {codRoot, "codRoot", 1, "Wurzel", "W"},
    {codBranch, "codBranch", 2, "Abzweig", "A"},
};
inline constexpr core::TModelEnumTable<TPlantElementConnectionFlowDirectionType> PlantElementConnectionFlowDirectionTypeTable{"TPlantElementConnectionFlowDirectionEnum", "cod", PlantElementConnectionFlowDirectionTypeMembers};
using TPlantElementConnectionFlowDirectionEnum = core::TModelEnumOf<TPlantElementConnectionFlowDirectionType, PlantElementConnectionFlowDirectionTypeTable>;

// TPlantControlEnum
enum TPlantControlType : std::uint8_t { pccNone, pccHeatPump };
// Beside none there is a single kind, so the value works like a yes or no for the heat pump plant.
// A test for anything but pccNone would change its meaning once a second kind is appended.
inline constexpr core::TModelEnumMember<TPlantControlType> PlantControlTypeMembers[] = {
    {pccNone, "pccNone", 0, "ohne", "-"},
    {pccHeatPump, "pccHeatPump", 1, "Wärmepumpenanlage", "WPA"},
};
inline constexpr core::TModelEnumTable<TPlantControlType> PlantControlTypeTable{"TPlantControlEnum", "pcc", PlantControlTypeMembers};
using TPlantControlEnum = core::TModelEnumOf<TPlantControlType, PlantControlTypeTable>;

// TPlantControlOperationEnum
enum TPlantControlOperationType : std::uint8_t { pcoNone, pcoMonovalent, pcoMonoenergetic, pcoBivalentAlternative, pcoBivalentParallel };
// The short texts are in small letters, unlike the capitals of the tables above, which matters to
// a comparison that respects case. The two bivalent kinds are separate values, so a test for
// bivalent operation has to name both 3 and 4.
inline constexpr core::TModelEnumMember<TPlantControlOperationType> PlantControlOperationTypeMembers[] = {
    {pcoNone, "pcoNone", 0, "ohne", "-"},
    {pcoMonovalent, "pcoMonovalent", 1, "monovalent", "mv"},
    {pcoMonoenergetic, "pcoMonoenergetic", 2, "monoenergetisch", "me"},
    {pcoBivalentAlternative, "pcoBivalentAlternative", 3, "bivalent-alternativ ", "ba "},
    {pcoBivalentParallel, "pcoBivalentParallel", 4, "bivalent-parallel", "bp"},
};
inline constexpr core::TModelEnumTable<TPlantControlOperationType> PlantControlOperationTypeTable{"TPlantControlOperationEnum", "pco", PlantControlOperationTypeMembers};
using TPlantControlOperationEnum = core::TModelEnumOf<TPlantControlOperationType, PlantControlOperationTypeTable>;

// TPlantMeasurePointEnum
enum TPlantMeasurePointType : std::uint8_t { pmpNone, pmpHotWaterOutlet, pmpCirculationInlet, pmpColdWaterInlet, pmpHeatingInlet, pmpHeatingOutlet, pmpSolarInlet, pmpSolarOutlet };
// After none the short texts start with A for Austritt or E for Eintritt, then the medium: AWW is
// hot water out, EKW cold water in. The codes carry no such pattern: hot water has its outlet at
// 1, heating its inlet at 4 and its outlet at 5.
inline constexpr core::TModelEnumMember<TPlantMeasurePointType> PlantMeasurePointTypeMembers[] = {
    {pmpNone, "pmpNone", 0, "ohne", "-"},
    {pmpHotWaterOutlet, "pmpHotWaterOutlet", 1, "Warmwasser Austritt", "AWW"},
    {pmpCirculationInlet, "pmpCirculationInlet", 2, "Zirkulation Eintritt", "EZI"},
    {pmpColdWaterInlet, "pmpColdWaterInlet", 3, "Kaltwasser Eintritt", "EKW"},
    {pmpHeatingInlet, "pmpHeatingInlet", 4, "Heizmittel Eintritt", "EHM"},
    {pmpHeatingOutlet, "pmpHeatingOutlet", 5, "Heizmittel Austritt", "AHM"},
    {pmpSolarInlet, "pmpSolarInlet", 6, "Solar Eintritt", "ESO"},
    {pmpSolarOutlet, "pmpSolarOutlet", 7, "Solar Austritt", "ASO"},
};
inline constexpr core::TModelEnumTable<TPlantMeasurePointType> PlantMeasurePointTypeTable{"TPlantMeasurePointEnum", "pmp", PlantMeasurePointTypeMembers};
using TPlantMeasurePointEnum = core::TModelEnumOf<TPlantMeasurePointType, PlantMeasurePointTypeTable>;

// TDeviceUnitEnum
enum TDeviceUnitType : std::uint8_t { puuNone, puuHeatingGenerator, puuDistribution, puuHeatSource, puuHeatEmission, puuSanitary };
// Five kinds of unit follow none, and for each of them an enumeration of its own stands further
// down: generator, distribution, heat source, heat emission and sanitary unit. WE is heat
// generation here and the heat generator, code 11, in the device table.
inline constexpr core::TModelEnumMember<TDeviceUnitType> DeviceUnitTypeMembers[] = {
    {puuNone, "puuNone", 0, "ohne", "-"},
    {puuHeatingGenerator, "puuHeatingGenerator", 1, "Wärmeerzeugung", "WE"},
    {puuDistribution, "puuDistribution", 2, "Verteilung", "V"},
    {puuHeatSource, "puuHeatSource", 3, "Wärmequelle", "WQ"},
    {puuHeatEmission, "puuHeatEmission", 4, "Wärmeabgabe", "WA"},
    {puuSanitary, "puuSanitary", 5, "Sanitär", "SA"},
};
inline constexpr core::TModelEnumTable<TDeviceUnitType> DeviceUnitTypeTable{"TDeviceUnitEnum", "puu", DeviceUnitTypeMembers};
using TDeviceUnitEnum = core::TModelEnumOf<TDeviceUnitType, DeviceUnitTypeTable>;

// TPlantBlockTypeThermalPowerStationEnum
enum TPlantBlockTypeThermalPowerStationType : std::uint8_t { hpsNone };
// With one row, 0 is the sole member, and a first real kind takes code 1. A cast from another
// number still compiles, because the underlying type is fixed as std::uint8_t, but no row
// describes the result.
inline constexpr core::TModelEnumMember<TPlantBlockTypeThermalPowerStationType> PlantBlockTypeThermalPowerStationTypeMembers[] = {
    {hpsNone, "hpsNone", 0, "?"},
};
inline constexpr core::TModelEnumTable<TPlantBlockTypeThermalPowerStationType> PlantBlockTypeThermalPowerStationTypeTable{"TPlantBlockTypeThermalPowerStationEnum", "hps", PlantBlockTypeThermalPowerStationTypeMembers};
using TPlantBlockTypeThermalPowerStationEnum = core::TModelEnumOf<TPlantBlockTypeThermalPowerStationType, PlantBlockTypeThermalPowerStationTypeTable>;

// TPlantWellEnum
enum TPlantWellType : std::uint8_t { pweNone };
// The well, 14 in the device table, has no finer kinds here: the row for none stands alone, with a
// question mark as its text.
inline constexpr core::TModelEnumMember<TPlantWellType> PlantWellTypeMembers[] = {
    {pweNone, "pweNone", 0, "?"},
};
inline constexpr core::TModelEnumTable<TPlantWellType> PlantWellTypeTable{"TPlantWellEnum", "pwe", PlantWellTypeMembers};
using TPlantWellEnum = core::TModelEnumOf<TPlantWellType, PlantWellTypeTable>;

// TGeneratorUnitEnum
enum TGeneratorUnitType : std::uint8_t { pguNone };
// An array needs at least one element in C++, so the row for none also keeps this declaration
// valid while there are no generator unit kinds to list.
inline constexpr core::TModelEnumMember<TGeneratorUnitType> GeneratorUnitTypeMembers[] = {
    {pguNone, "pguNone", 0, "?"},
};
inline constexpr core::TModelEnumTable<TGeneratorUnitType> GeneratorUnitTypeTable{"TGeneratorUnitEnum", "pgu", GeneratorUnitTypeMembers};
using TGeneratorUnitEnum = core::TModelEnumOf<TGeneratorUnitType, GeneratorUnitTypeTable>;

// TDistributionUnitEnum
enum TDistributionUnitType : std::uint8_t { pduNone };
// The prefix pdu differs by one letter from pdt of the devices. The enumerators are unscoped in
// one namespace, so two enumerations with the same prefix would both declare the same None and not
// compile.
inline constexpr core::TModelEnumMember<TDistributionUnitType> DistributionUnitTypeMembers[] = {
    {pduNone, "pduNone", 0, "?"},
};
inline constexpr core::TModelEnumTable<TDistributionUnitType> DistributionUnitTypeTable{"TDistributionUnitEnum", "pdu", DistributionUnitTypeMembers};
using TDistributionUnitEnum = core::TModelEnumOf<TDistributionUnitType, DistributionUnitTypeTable>;

// THeatSourceUnitEnum
enum THeatSourceUnitType : std::uint8_t { phuNone };
// A type of its own though it looks like its neighbours: phuNone cannot be assigned to a
// TDistributionUnitType variable, even though both stand for 0.
inline constexpr core::TModelEnumMember<THeatSourceUnitType> HeatSourceUnitTypeMembers[] = {
    {phuNone, "phuNone", 0, "?"},
};
inline constexpr core::TModelEnumTable<THeatSourceUnitType> HeatSourceUnitTypeTable{"THeatSourceUnitEnum", "phu", HeatSourceUnitTypeMembers};
using THeatSourceUnitEnum = core::TModelEnumOf<THeatSourceUnitType, HeatSourceUnitTypeTable>;

// THeatEmissionUnitEnum
enum THeatEmissionUnitType : std::uint8_t { pheNone };
inline constexpr core::TModelEnumMember<THeatEmissionUnitType> HeatEmissionUnitTypeMembers[] = {
    {pheNone, "pheNone", 0, "?"},
};
inline constexpr core::TModelEnumTable<THeatEmissionUnitType> HeatEmissionUnitTypeTable{"THeatEmissionUnitEnum", "phe", HeatEmissionUnitTypeMembers};
using THeatEmissionUnitEnum = core::TModelEnumOf<THeatEmissionUnitType, HeatEmissionUnitTypeTable>;

// TSanitaryUnitEnum
enum TSanitaryUnitType : std::uint8_t { pseNone };
inline constexpr core::TModelEnumMember<TSanitaryUnitType> SanitaryUnitTypeMembers[] = {
    {pseNone, "pseNone", 0, "?"},
};
// A new sanitary kind needs an enumerator and a row with the same number, starting at 1; this line
// stays as it is, because it passes the array whatever its length.
inline constexpr core::TModelEnumTable<TSanitaryUnitType> SanitaryUnitTypeTable{"TSanitaryUnitEnum", "pse", SanitaryUnitTypeMembers};
using TSanitaryUnitEnum = core::TModelEnumOf<TSanitaryUnitType, SanitaryUnitTypeTable>;

} // namespace domain
