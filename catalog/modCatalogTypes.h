/*
 * Gives catalogue values a compile-time description: for every enumerator a row with its spelling,
 * a numeric code, a German text and, where given, a short text and a flag. Data flows one way: the
 * enumeration fixes the values in memory, the member array describes them, the table joins that
 * array to a type name and a prefix, and the alias hands the table to the enumeration template as
 * a template argument. The pieces must therefore stay in this order, and an enumerator and its row
 * must change together. Everything is inline and constant, so the header can be included in many
 * source files without duplicate definitions or start-up order problems. The one function at the
 * end reduces a raw byte to a known code without using a table.
 */
#pragma once

// The enumerations of the product catalogue: the catalogue core (fuel, content, element, prices,
// units, product category, material, media), the plant classes (nominal size, cross-section, energy
// label, plant group, installation site, application, design, flow type, connections) and the
// families (storage, combined heat and power, medium, pipe, fitting, heat pump, pump). Each is one
// table of members for the enumeration template of the model core; members marked without code are
// kept in memory but stored as 0. The fitting kinds share their prefix with the fuels, so their
// members are scoped.

#include "modEnum.h"

#include <cstdint>

namespace catalog {

// TCatalogFuelEnum
enum TCatalogFuelType : std::uint8_t { cftNone, cftNaturalGasTypeH, cftLiquidGas, cftMineralCoal, cftCoal, cftWood, cftCoke, cftFuelOilTypeEL, cftHeavyOilS4, cftHeavyOilS2, cftHeavyOilS1, cftKerosine, cftNaturalGasTypeL, cftWoodH23, cftWoodH33, cftWoodPellets, cftTownGas, cftWoodChunk, cftWoodChips, cftElectricity, cftElectricityDayTimeRate, cftElectricityNightTimeRate, cftElectricitySpecialRate, cftElectricityHeatPumpSpecialRate, cftRapeOil, cftRapeseedMethylEster, cftBioMethane, cftBioEthanol };
// The fields of a row are the enumerator, its spelling, the code, the text, then an optional short
// text and an optional flag; here the last two are left to their defaults. Codes run from 0 to 27
// and equal the enumerator values, for example cftWoodPellets is 15 in both. Data that holds code
// 15 means pellets, so a new fuel belongs at the end with 28; inserting one in the middle would
// shift the enumerator values behind it away from their codes. The texts contain umlauts in plain
// narrow literals, so saving the file in another encoding can change their bytes.
inline constexpr core::TModelEnumMember<TCatalogFuelType> CatalogFuelTypeMembers[] = {
    {cftNone, "cftNone", 0, "ohne"},
    {cftNaturalGasTypeH, "cftNaturalGasTypeH", 1, "Erdgas H"},
    {cftLiquidGas, "cftLiquidGas", 2, "Flüssiggas"},
    {cftMineralCoal, "cftMineralCoal", 3, "Steinkohle"},
    {cftCoal, "cftCoal", 4, "Braunkohle"},
    {cftWood, "cftWood", 5, "Holz"},
    {cftCoke, "cftCoke", 6, "Koks"},
    {cftFuelOilTypeEL, "cftFuelOilTypeEL", 7, "Heizöl EL"},
    {cftHeavyOilS4, "cftHeavyOilS4", 8, "Schweröl < 4% S"},
    {cftHeavyOilS2, "cftHeavyOilS2", 9, "Schweröl < 2% S"},
    {cftHeavyOilS1, "cftHeavyOilS1", 10, "Schweröl < 1% S"},
    {cftKerosine, "cftKerosine", 11, "Kerosin"},
    {cftNaturalGasTypeL, "cftNaturalGasTypeL", 12, "Erdgas L"},
    {cftWoodH23, "cftWoodH23", 13, "Holz 23;1% Feuchte"},
    {cftWoodH33, "cftWoodH33", 14, "Holz 33;3% Feuchte"},
    {cftWoodPellets, "cftWoodPellets", 15, "Pellets"},
    {cftTownGas, "cftTownGas", 16, "Stadtgas"},
    {cftWoodChunk, "cftWoodChunk", 17, "Stückholz"},
    {cftWoodChips, "cftWoodChips", 18, "Holzhackschnitzel"},
    {cftElectricity, "cftElectricity", 19, "Stromtarif"},
    {cftElectricityDayTimeRate, "cftElectricityDayTimeRate", 20, "Tagstromtarif"},
    {cftElectricityNightTimeRate, "cftElectricityNightTimeRate", 21, "Nachtstromtarif"},
    {cftElectricitySpecialRate, "cftElectricitySpecialRate", 22, "Sondertarif"},
    {cftElectricityHeatPumpSpecialRate, "cftElectricityHeatPumpSpecialRate", 23, "Sondertarif für Wärmepumpe"},
    {cftRapeOil, "cftRapeOil", 24, "Rapsöl"},
    {cftRapeseedMethylEster, "cftRapeseedMethylEster", 25, "Rapsmethylester (RME)"},
    {cftBioMethane, "cftBioMethane", 26, "Biomethan"},
    {cftBioEthanol, "cftBioEthanol", 27, "Bioethanol"},
};
// The first string is the name of the alias below, not that of the raw enumeration, and the second
// is the prefix shared by the enumerators. The array is passed whole, so a new row reaches the
// table without a separate count to adjust. The object has to be constexpr because the alias uses
// it as a template argument, which needs a constant expression.
inline constexpr core::TModelEnumTable<TCatalogFuelType> CatalogFuelTypeTable{"TCatalogFuelEnum", "cft", CatalogFuelTypeMembers};
using TCatalogFuelEnum = core::TModelEnumOf<TCatalogFuelType, CatalogFuelTypeTable>;

// TCatalogContentEnum
enum TCatalogContentType : std::uint8_t { cttNone, cttSystem, cttContent, cttSystemContent };
// The fifth field is the short text, for example "Inhalt" beside "Inhaltsverzeichnis"; cttNone
// gives none. The combined member has its own row and code 3, which happens to be 1 plus 2, but no
// code here treats these values as flags. A test for content must therefore name both cttContent
// and cttSystemContent.
inline constexpr core::TModelEnumMember<TCatalogContentType> CatalogContentTypeMembers[] = {
    {cttNone, "cttNone", 0, "?"},
    {cttSystem, "cttSystem", 1, "Systembeschreibung", "System"},
    {cttContent, "cttContent", 2, "Inhaltsverzeichnis", "Inhalt"},
    {cttSystemContent, "cttSystemContent", 3, "Systeminhaltsverzeichnis", "Systeminhalt"},
};
// The member array has to be complete before this line, since its length is taken from the array
// type when the table is built.
inline constexpr core::TModelEnumTable<TCatalogContentType> CatalogContentTypeTable{"TCatalogContentEnum", "ctt", CatalogContentTypeMembers};
using TCatalogContentEnum = core::TModelEnumOf<TCatalogContentType, CatalogContentTypeTable>;

// TCatalogElementEnum
enum TCatalogElementType : std::uint8_t { cetNone, cetPlant, cetBuilding, cetMedium, cetAccessory };
// cetMedium is displayed as "Material" with the short text "MAT", so the word a user sees differs
// from the word in the enumerator. Search the code by enumerator and the user interface by text.
// The material kinds themselves, such as metal or glass, are a different enumeration with its own
// codes.
inline constexpr core::TModelEnumMember<TCatalogElementType> CatalogElementTypeMembers[] = {
    {cetNone, "cetNone", 0, "ohne", "-"},
    {cetPlant, "cetPlant", 1, "Anlagenelement", "AN"},
    {cetBuilding, "cetBuilding", 2, "Gebäudeelement", "GB"},
    {cetMedium, "cetMedium", 3, "Material", "MAT"},
    {cetAccessory, "cetAccessory", 4, "Zubehöre", "ZUB"},
};
inline constexpr core::TModelEnumTable<TCatalogElementType> CatalogElementTypeTable{"TCatalogElementEnum", "cet", CatalogElementTypeMembers};
using TCatalogElementEnum = core::TModelEnumOf<TCatalogElementType, CatalogElementTypeTable>;

// TCatalogPriceCurrencyEnum
enum TCatalogPriceCurrencyType : std::uint8_t { curNone, curEuro, curUSDollar };
// The short texts EUR and USD are the ISO 4217 letter codes, while the numbers 1 and 2 are the
// catalogue's own and not the numeric ISO codes. Exchange with other systems should therefore go
// by the short text or an explicit mapping, never by the number.
inline constexpr core::TModelEnumMember<TCatalogPriceCurrencyType> CatalogPriceCurrencyTypeMembers[] = {
    {curNone, "curNone", 0, "ohne", "-"},
    {curEuro, "curEuro", 1, "Euro", "EUR"},
    {curUSDollar, "curUSDollar", 2, "US Dollar", "USD"},
};
inline constexpr core::TModelEnumTable<TCatalogPriceCurrencyType> CatalogPriceCurrencyTypeTable{"TCatalogPriceCurrencyEnum", "cur", CatalogPriceCurrencyTypeMembers};
using TCatalogPriceCurrencyEnum = core::TModelEnumOf<TCatalogPriceCurrencyType, CatalogPriceCurrencyTypeTable>;

// TCatalogPriceCurrencyUnitEnum
enum TCatalogPriceCurrencyUnitType : std::uint8_t { cupNone, cupEuroPer100Liter, cupCentPerKilowattHour, cupCentPerKilogram };
// The unit fixes both the currency step and the quantity a price refers to, so prices in different
// units cannot be compared as plain numbers. A price of 95 in cupEuroPer100Liter is 0.95 euro per
// litre, which equals 95 cents per litre; a price of 12 in cupCentPerKilowattHour is 0.12 euro per
// kilowatt-hour. Going from litres or kilograms to energy also needs the heating value of the
// fuel, which this table does not hold.
inline constexpr core::TModelEnumMember<TCatalogPriceCurrencyUnitType> CatalogPriceCurrencyUnitTypeMembers[] = {
    {cupNone, "cupNone", 0, "?"},
    {cupEuroPer100Liter, "cupEuroPer100Liter", 1, "Euro/100 Liter", "€/100l"},
    {cupCentPerKilowattHour, "cupCentPerKilowattHour", 2, "Cent/Kilowattstunde", "ct/kWh"},
    {cupCentPerKilogram, "cupCentPerKilogram", 3, "Cent/Kilogramm", "ct/kg"},
};
inline constexpr core::TModelEnumTable<TCatalogPriceCurrencyUnitType> CatalogPriceCurrencyUnitTypeTable{"TCatalogPriceCurrencyUnitEnum", "cup", CatalogPriceCurrencyUnitTypeMembers};
using TCatalogPriceCurrencyUnitEnum = core::TModelEnumOf<TCatalogPriceCurrencyUnitType, CatalogPriceCurrencyUnitTypeTable>;

// TCatalogPriceEnum
enum TCatalogPriceType : std::uint8_t { cprNone, cprGrosList, cprNetList, cprCalc };
// cprGrosList includes value added tax and cprNetList excludes it, so swapping codes 1 and 2
// changes an amount by the tax without any type error. At a tax rate of 19 percent, a net list
// price of 100 corresponds to 119 as a gross one. The calculation price has its own code 3, and
// its text does not say whether tax is included, so do not assume either.
inline constexpr core::TModelEnumMember<TCatalogPriceType> CatalogPriceTypeMembers[] = {
    {cprNone, "cprNone", 0, "ohne", "-"},
    {cprGrosList, "cprGrosList", 1, "Listenpreis GrosList (inklusive Mehrwertsteuer)", "LPMM"},
    {cprNetList, "cprNetList", 2, "Listenpreis NetList (exklusive Mehrwertsteuer)", "LPOM"},
    {cprCalc, "cprCalc", 3, "Berechnungspreis", "BR"},
};
inline constexpr core::TModelEnumTable<TCatalogPriceType> CatalogPriceTypeTable{"TCatalogPriceEnum", "cpr", CatalogPriceTypeMembers};
using TCatalogPriceEnum = core::TModelEnumOf<TCatalogPriceType, CatalogPriceTypeTable>;

// TCatalogPackageUnitEnum
enum TCatalogPackageUnitType : std::uint8_t { cpuNone };
// The single row is needed because C++ has no arrays of length zero. With this table cpuNone is
// the one named value, and its text "?" marks the package unit as undetermined.
inline constexpr core::TModelEnumMember<TCatalogPackageUnitType> CatalogPackageUnitTypeMembers[] = {
    {cpuNone, "cpuNone", 0, "?"},
};
inline constexpr core::TModelEnumTable<TCatalogPackageUnitType> CatalogPackageUnitTypeTable{"TCatalogPackageUnitEnum", "cpu", CatalogPackageUnitTypeMembers};
using TCatalogPackageUnitEnum = core::TModelEnumOf<TCatalogPackageUnitType, CatalogPackageUnitTypeTable>;

// TCatalogOrderUnitEnum
enum TCatalogOrderUnitType : std::uint8_t { couNone, couLiter, couSquareMeter, couCubicMeter, couKilogram };
// These are the units a quantity is counted in, kept apart from the price units, so a quantity in
// couLiter and a price per 100 litres need a factor of 100 between them. For example, 250 litres
// at 95 euros per 100 litres cost 250 / 100 * 95 = 237.50 euros. The superscripts in the short
// texts for square and cubic metres are not ASCII and depend on the encoding of the source file.
inline constexpr core::TModelEnumMember<TCatalogOrderUnitType> CatalogOrderUnitTypeMembers[] = {
    {couNone, "couNone", 0, "ohne", "-"},
    {couLiter, "couLiter", 1, "Liter", "l"},
    {couSquareMeter, "couSquareMeter", 2, "Quadratmeter", "m²"},
    {couCubicMeter, "couCubicMeter", 3, "Kubikmeter", "m³"},
    {couKilogram, "couKilogram", 4, "Kilogramm", "kg"},
};
inline constexpr core::TModelEnumTable<TCatalogOrderUnitType> CatalogOrderUnitTypeTable{"TCatalogOrderUnitEnum", "cou", CatalogOrderUnitTypeMembers};
using TCatalogOrderUnitEnum = core::TModelEnumOf<TCatalogOrderUnitType, CatalogOrderUnitTypeTable>;

// TCatalogProductCategoryEnum
enum TCatalogProductCategoryType : std::uint8_t { ctcNone, ctcCoreProduct, ctcStandard, ctcStock, ctcOthers, ctcUnavailable };
// The long text is a whole sentence about the product and the short text is the label, for example
// "Lagerartikel" for code 3, so narrow columns need the short form. ctcNone has no short text, and
// code that prints labels must cope with that. The categories exclude one another: a product that
// is both standard and stocked can carry just one of the codes 2 and 3.
inline constexpr core::TModelEnumMember<TCatalogProductCategoryType> CatalogProductCategoryTypeMembers[] = {
    {ctcNone, "ctcNone", 0, "?"},
    {ctcCoreProduct, "ctcCoreProduct", 1, "Das Produkt gehört zum Kernsortiment", "Kernsortiment"},
    {ctcStandard, "ctcStandard", 2, "Das Produkt ist ein Standardartikel", "Standardartikel"},
    {ctcStock, "ctcStock", 3, "Das Produkt ist lagermäßig vorhanden", "Lagerartikel"},
    {ctcOthers, "ctcOthers", 4, "Das Produkt gehört zu einer sonstigen Kategorie", "Sonstige"},
    {ctcUnavailable, "ctcUnavailable", 5, "Das Produkt ist nicht mehr im Sortiment vorhanden", "Zurückgezogen"},
};
inline constexpr core::TModelEnumTable<TCatalogProductCategoryType> CatalogProductCategoryTypeTable{"TCatalogProductCategoryEnum", "ctc", CatalogProductCategoryTypeMembers};
using TCatalogProductCategoryEnum = core::TModelEnumOf<TCatalogProductCategoryType, CatalogProductCategoryTypeTable>;

// TCatalogMaterialEnum
enum TCatalogMaterialType : std::uint8_t { cmdNone, cmdInsulation, cmdCeramic, cmdClay, cmdConcrete, cmdMetal, cmdPlastic, cmdBrick, cmdGlass, cmdLightMetal, cmdAir, cmdGround };
// Air and ground are listed among the materials, with codes 10 and 11, so a loop over this table
// also meets entries that are not solid construction materials. cmdMetal and cmdLightMetal are
// separate codes, 5 and 9, and a query for metals in general has to ask for both. There is no
// short text in this table.
inline constexpr core::TModelEnumMember<TCatalogMaterialType> CatalogMaterialTypeMembers[] = {
    {cmdNone, "cmdNone", 0, "?"},
    {cmdInsulation, "cmdInsulation", 1, "Dämmung"},
    {cmdCeramic, "cmdCeramic", 2, "Keramik"},
    {cmdClay, "cmdClay", 3, "Ton"},
    {cmdConcrete, "cmdConcrete", 4, "Beton"},
    {cmdMetal, "cmdMetal", 5, "Metall"},
    {cmdPlastic, "cmdPlastic", 6, "Kunststoff"},
    {cmdBrick, "cmdBrick", 7, "Stein"},
    {cmdGlass, "cmdGlass", 8, "Glas"},
    {cmdLightMetal, "cmdLightMetal", 9, "Leichtmetall"},
    {cmdAir, "cmdAir", 10, "Luft"},
    {cmdGround, "cmdGround", 11, "Erdreich"},
};
inline constexpr core::TModelEnumTable<TCatalogMaterialType> CatalogMaterialTypeTable{"TCatalogMaterialEnum", "cmd", CatalogMaterialTypeMembers};
using TCatalogMaterialEnum = core::TModelEnumOf<TCatalogMaterialType, CatalogMaterialTypeTable>;

// TCatalogMediaEnum
enum TCatalogMediaType : std::uint8_t { cmtNone, cmtLineDrawingUndimensioned, cmtView, cmtAssemblyPicture, cmtExplodedViewDrawing, cmtDiagram, cmtCatalogPage, cmtSymbol, cmtMisc, cmtLineDrawingDimensioned };
// The two kinds of line drawing are not neighbours: the undimensioned one has code 1 and the
// dimensioned one code 9. A range test cannot select them together, so name both. The short texts
// are two characters long and differ from row to row; they are separate from the numeric code, for
// example "1V" belongs to code 9.
inline constexpr core::TModelEnumMember<TCatalogMediaType> CatalogMediaTypeMembers[] = {
    {cmtNone, "cmtNone", 0, "?"},
    {cmtLineDrawingUndimensioned, "cmtLineDrawingUndimensioned", 1, "Strichzeichnung unbemaßt", "1U"},
    {cmtView, "cmtView", 2, "Ansichtsbild", "1A"},
    {cmtAssemblyPicture, "cmtAssemblyPicture", 3, "Montagebild", "1M"},
    {cmtExplodedViewDrawing, "cmtExplodedViewDrawing", 4, "Explosionszeichnung", "1E"},
    {cmtDiagram, "cmtDiagram", 5, "Diagramm", "1D"},
    {cmtCatalogPage, "cmtCatalogPage", 6, "Katalogseite", "1K"},
    {cmtSymbol, "cmtSymbol", 7, "Symbol", "1Y"},
    {cmtMisc, "cmtMisc", 8, "Sonstiges", "1S"},
    {cmtLineDrawingDimensioned, "cmtLineDrawingDimensioned", 9, "Strichzeichnung bemaßt", "1V"},
};
inline constexpr core::TModelEnumTable<TCatalogMediaType> CatalogMediaTypeTable{"TCatalogMediaEnum", "cmt", CatalogMediaTypeMembers};
using TCatalogMediaEnum = core::TModelEnumOf<TCatalogMediaType, CatalogMediaTypeTable>;

// TCatalogDNEnum
enum TCatalogDNType : std::uint8_t { cdnNone, cdn4, cdn5, cdn6, cdn8, cdn10, cdn15, cdn20, cdn25, cdn32, cdn40, cdn50, cdn65, cdn70, cdn80, cdn100, cdn125, cdn150, cdn200, cdn250, cdn300, cdn350, cdn400, cdn450, cdn500, cdn600, cdn700, cdn800, cdn900, cdn1000, cdn1100, cdn1200, cdn1300, cdn1400, cdn1500 };
// The value is a position in the list, not the nominal size. cdn100 has value and code 15, while
// cdn15 has 6, so casting the number 15 to this type gives DN 100 and not DN 15. The sizes ascend,
// hence comparing two enumerators compares their sizes: cdn65 is 12 and cdn70 is 13. cdnNone sorts
// below every size and must be excluded before looking for a smallest one. A size inserted in the
// middle keeps this order but moves the later values away from their codes, so code and value
// could no longer be used interchangeably.
inline constexpr core::TModelEnumMember<TCatalogDNType> CatalogDNTypeMembers[] = {
    {cdnNone, "cdnNone", 0, "?"},
    {cdn4, "cdn4", 1, "DN 4"},
    {cdn5, "cdn5", 2, "DN 5"},
    {cdn6, "cdn6", 3, "DN 6"},
    {cdn8, "cdn8", 4, "DN 8"},
    {cdn10, "cdn10", 5, "DN 10"},
    {cdn15, "cdn15", 6, "DN 15"},
    {cdn20, "cdn20", 7, "DN 20"},
    {cdn25, "cdn25", 8, "DN 25"},
    {cdn32, "cdn32", 9, "DN 32"},
    {cdn40, "cdn40", 10, "DN 40"},
    {cdn50, "cdn50", 11, "DN 50"},
    {cdn65, "cdn65", 12, "DN 65"},
    {cdn70, "cdn70", 13, "DN 70"},
    {cdn80, "cdn80", 14, "DN 80"},
    {cdn100, "cdn100", 15, "DN 100"},
    {cdn125, "cdn125", 16, "DN 125"},
    {cdn150, "cdn150", 17, "DN 150"},
    {cdn200, "cdn200", 18, "DN 200"},
    {cdn250, "cdn250", 19, "DN 250"},
    {cdn300, "cdn300", 20, "DN 300"},
    {cdn350, "cdn350", 21, "DN 350"},
    {cdn400, "cdn400", 22, "DN 400"},
    {cdn450, "cdn450", 23, "DN 450"},
    {cdn500, "cdn500", 24, "DN 500"},
    {cdn600, "cdn600", 25, "DN 600"},
    {cdn700, "cdn700", 26, "DN 700"},
    {cdn800, "cdn800", 27, "DN 800"},
    {cdn900, "cdn900", 28, "DN 900"},
    {cdn1000, "cdn1000", 29, "DN 1000"},
    {cdn1100, "cdn1100", 30, "DN 1100"},
    {cdn1200, "cdn1200", 31, "DN 1200"},
    {cdn1300, "cdn1300", 32, "DN 1300"},
    {cdn1400, "cdn1400", 33, "DN 1400"},
    {cdn1500, "cdn1500", 34, "DN 1500"},
};
// The table offers the size as text, such as "DN 100", and not as a number field. A calculation
// that needs the size as a number has to obtain it explicitly and must not use the code in its
// place.
inline constexpr core::TModelEnumTable<TCatalogDNType> CatalogDNTypeTable{"TCatalogDNEnum", "cdn", CatalogDNTypeMembers};
using TCatalogDNEnum = core::TModelEnumOf<TCatalogDNType, CatalogDNTypeTable>;

// TCatalogCrossSectionEnum
enum TCatalogCrossSectionType : std::uint8_t { cstNone, cstRound, cstSpuare, cstRectangular, cstOval };
// Square and rectangular are different codes, 2 and 3, although a square is geometrically a
// rectangle. Code that works with side lengths should accept both, and code that works with a
// diameter belongs to code 1. The oval section has its own code 4 and fits neither of these cases
// by itself.
inline constexpr core::TModelEnumMember<TCatalogCrossSectionType> CatalogCrossSectionTypeMembers[] = {
    {cstNone, "cstNone", 0, "-"},
    {cstRound, "cstRound", 1, "Rund"},
    {cstSpuare, "cstSpuare", 2, "Quadrat"},
    {cstRectangular, "cstRectangular", 3, "Rechteckig"},
    {cstOval, "cstOval", 4, "Oval"},
};
inline constexpr core::TModelEnumTable<TCatalogCrossSectionType> CatalogCrossSectionTypeTable{"TCatalogCrossSectionEnum", "cst", CatalogCrossSectionTypeMembers};
using TCatalogCrossSectionEnum = core::TModelEnumOf<TCatalogCrossSectionType, CatalogCrossSectionTypeTable>;

// TCatalogEnergyEfficiencyClassEnum
enum TCatalogEnergyEfficiencyClassType : std::uint8_t { eecNone, eecA, eecB, eecC, eecD, eecE, eecF, eecG };
// The letters ascend with the codes, from A with 1 to G with 7. On the energy label A is the best
// class, so a smaller value means a better one. eecNone is 0 and would win a search for the
// minimum: of none, B and D, the plain minimum is 0, and after leaving out none it is 2, class B.
inline constexpr core::TModelEnumMember<TCatalogEnergyEfficiencyClassType> CatalogEnergyEfficiencyClassTypeMembers[] = {
    {eecNone, "eecNone", 0, "-"},
    {eecA, "eecA", 1, "A"},
    {eecB, "eecB", 2, "B"},
    {eecC, "eecC", 3, "C"},
    {eecD, "eecD", 4, "D"},
    {eecE, "eecE", 5, "E"},
    {eecF, "eecF", 6, "F"},
    {eecG, "eecG", 7, "G"},
};
inline constexpr core::TModelEnumTable<TCatalogEnergyEfficiencyClassType> CatalogEnergyEfficiencyClassTypeTable{"TCatalogEnergyEfficiencyClassEnum", "eec", CatalogEnergyEfficiencyClassTypeMembers};
using TCatalogEnergyEfficiencyClassEnum = core::TModelEnumOf<TCatalogEnergyEfficiencyClassType, CatalogEnergyEfficiencyClassTypeTable>;

// TCatalogPlantGroupEnum
enum TCatalogPlantGroupType : std::uint8_t { cpgNone, cpgFan, cpgHeatPump, cpgPipeline, cpgSilencer, cpgDistributor, cpgShaft, cpgValve, cpgX8, cpgX9, cpgHeatExchanger, cpgX11, cpgX12, cpgPump, cpgFitting, cpgX15, cpgBlackBox, cpgFilter, cpgHeatCounter, cpgHeatingBoiler, cpgPressureTank, cpgRadiator, cpgX22, cpgStorage, cpgX24, cpgBlockTypeThermalPowerStation };
// The members cpgX8, cpgX9, cpgX11, cpgX12, cpgX15, cpgX22 and cpgX24 hold places in the
// enumeration, so that later values still match their codes: cpgHeatExchanger stays at 10, where
// removing X8 and X9 would move it to 8. Their rows carry code 0, the same as cpgNone, and the
// flag tells them apart. The nullptr is there because the flag is the sixth field and the short
// text before it must be filled. Short texts are labels, not keys: "VT" appears for both code 1
// and code 5.
inline constexpr core::TModelEnumMember<TCatalogPlantGroupType> CatalogPlantGroupTypeMembers[] = {
    {cpgNone, "cpgNone", 0, "?"},
    {cpgFan, "cpgFan", 1, "Ventilator", "VT"},
    {cpgHeatPump, "cpgHeatPump", 2, "Wärmepumpe", "WP"},
    {cpgPipeline, "cpgPipeline", 3, "Teilstrecke", "TS"},
    {cpgSilencer, "cpgSilencer", 4, "Schalldämpfer", "SD"},
    {cpgDistributor, "cpgDistributor", 5, "Verteiler", "VT"},
    {cpgShaft, "cpgShaft", 6, "Schacht", "SCH"},
    {cpgValve, "cpgValve", 7, "Ventil", "VE"},
    {cpgX8, "cpgX8", 0, "?", nullptr, core::emfNoCode},
    {cpgX9, "cpgX9", 0, "?", nullptr, core::emfNoCode},
    {cpgHeatExchanger, "cpgHeatExchanger", 10, "Wärmetauscher", "WT"},
    {cpgX11, "cpgX11", 0, "?", nullptr, core::emfNoCode},
    {cpgX12, "cpgX12", 0, "?", nullptr, core::emfNoCode},
    {cpgPump, "cpgPump", 13, "Pumpe", "PU"},
    {cpgFitting, "cpgFitting", 14, "Fitting", "FT"},
    {cpgX15, "cpgX15", 0, "?", nullptr, core::emfNoCode},
    {cpgBlackBox, "cpgBlackBox", 16, "Bekannter Verbraucher", "BV"},
    {cpgFilter, "cpgFilter", 17, "Filter", "FI"},
    {cpgHeatCounter, "cpgHeatCounter", 18, "Wärmemengenzähler", "WMZ"},
    {cpgHeatingBoiler, "cpgHeatingBoiler", 19, "Heizkessel", "KE"},
    {cpgPressureTank, "cpgPressureTank", 20, "Ausdehnungsgefäß;", "MAG;"},
    {cpgRadiator, "cpgRadiator", 21, "Heizkörper", "HK"},
    {cpgX22, "cpgX22", 0, "?", nullptr, core::emfNoCode},
    {cpgStorage, "cpgStorage", 23, "Speicher", "SP"},
    {cpgX24, "cpgX24", 0, "?", nullptr, core::emfNoCode},
    {cpgBlockTypeThermalPowerStation, "cpgBlockTypeThermalPowerStation", 25, "Blockheizkraftwerk", "BHKW"},
};
// Enumerator values run without a gap from 0 to 25, but codes do not, because the place-holding
// members share code 0. Turning a number such as 8 into this type by a cast gives cpgX8, which
// names no real plant group.
inline constexpr core::TModelEnumTable<TCatalogPlantGroupType> CatalogPlantGroupTypeTable{"TCatalogPlantGroupEnum", "cpg", CatalogPlantGroupTypeMembers};
using TCatalogPlantGroupEnum = core::TModelEnumOf<TCatalogPlantGroupType, CatalogPlantGroupTypeTable>;

// TCatalogPlantInstallationSiteEnum
enum TCatalogPlantInstallationSiteType : std::uint8_t { cisNone, cisInside, cisOutside, cisInsideOutside };
// cisInsideOutside means that either site is allowed, so a filter for indoor units must accept
// codes 1 and 3, and one for outdoor units 2 and 3. Comparing with cisInside alone would drop the
// units that suit both.
inline constexpr core::TModelEnumMember<TCatalogPlantInstallationSiteType> CatalogPlantInstallationSiteTypeMembers[] = {
    {cisNone, "cisNone", 0, "-"},
    {cisInside, "cisInside", 1, "Innenaufstellung", "innen"},
    {cisOutside, "cisOutside", 2, "Aussenaufstellung", "aussen"},
    {cisInsideOutside, "cisInsideOutside", 3, "Innen- oder Aussenaufstellung", "innen/aussen"},
};
inline constexpr core::TModelEnumTable<TCatalogPlantInstallationSiteType> CatalogPlantInstallationSiteTypeTable{"TCatalogPlantInstallationSiteEnum", "cis", CatalogPlantInstallationSiteTypeMembers};
using TCatalogPlantInstallationSiteEnum = core::TModelEnumOf<TCatalogPlantInstallationSiteType, CatalogPlantInstallationSiteTypeTable>;

// TCatalogApplicationEnum
enum TCatalogApplicationType : std::uint8_t { capNone, capHeating, capWaterHeating, capHeatingWaterHeating, capCooling, capHeatingCooling, capHeatingCoolingWaterHeating, capWasteGas };
// The combinations look like bit sums at first but are not. Heating 1 plus water heating 2 gives
// 3, and heating 1 plus cooling 4 gives 5, yet heating, cooling and water heating together have 6,
// and 7 is waste gas. A test of the lowest bit would miss heating in 6 and find it wrongly in 7.
// Compare with the named members instead: heating is part of 1, 3, 5 and 6. Cooling with water
// heating but without heating has no member.
inline constexpr core::TModelEnumMember<TCatalogApplicationType> CatalogApplicationTypeMembers[] = {
    {capNone, "capNone", 0, "ohne", "[-]"},
    {capHeating, "capHeating", 1, "Heizung", "[H]"},
    {capWaterHeating, "capWaterHeating", 2, "Trinkwassererwärmung", "[TW]"},
    {capHeatingWaterHeating, "capHeatingWaterHeating", 3, "Heizung, Trinkwassererwärmung", "[H,TW]"},
    {capCooling, "capCooling", 4, "Kühlung", "[K]"},
    {capHeatingCooling, "capHeatingCooling", 5, "Heizung, Kühlung", "[H,K]"},
    {capHeatingCoolingWaterHeating, "capHeatingCoolingWaterHeating", 6, "Heizung, Kühlung, Trinkwassererwärmung", "[H,K,TW]"},
    {capWasteGas, "capWasteGas", 7, "Abgas", "[A]"},
};
// The short texts spell out the parts of a combination in brackets, for example "[H,TW]" for code
// 3. They are whole labels with the brackets included, so putting two of them together does not
// yield the label of a combination.
inline constexpr core::TModelEnumTable<TCatalogApplicationType> CatalogApplicationTypeTable{"TCatalogApplicationEnum", "cap", CatalogApplicationTypeMembers};
using TCatalogApplicationEnum = core::TModelEnumOf<TCatalogApplicationType, CatalogApplicationTypeTable>;

// TCatalogPlantBasisDesignEnum
enum TCatalogPlantBasisDesignType : std::uint8_t { cddNone, cddSingleWall, cddDoubleWall, cddSingleWallConcentric, cddDoubleWallConcentric };
// One value joins two properties, the number of walls and whether the design is concentric. Single
// wall is 1 and 3, double wall is 2 and 4, concentric is 3 and 4. A check on just one property has
// to name two members, and the short texts follow the same pattern, with a K added to EW or DW.
inline constexpr core::TModelEnumMember<TCatalogPlantBasisDesignType> CatalogPlantBasisDesignTypeMembers[] = {
    {cddNone, "cddNone", 0, "ohne", "-"},
    {cddSingleWall, "cddSingleWall", 1, "Einwandig", "EW"},
    {cddDoubleWall, "cddDoubleWall", 2, "Doppelwandig", "DW"},
    {cddSingleWallConcentric, "cddSingleWallConcentric", 3, "Einwandig konzentrisch", "EWK"},
    {cddDoubleWallConcentric, "cddDoubleWallConcentric", 4, "Doppelwandig konzentrisch", "DWK"},
};
inline constexpr core::TModelEnumTable<TCatalogPlantBasisDesignType> CatalogPlantBasisDesignTypeTable{"TCatalogPlantBasisDesignEnum", "cdd", CatalogPlantBasisDesignTypeMembers};
using TCatalogPlantBasisDesignEnum = core::TModelEnumOf<TCatalogPlantBasisDesignType, CatalogPlantBasisDesignTypeTable>;

// TCatalogMediumFlowEnum
enum TCatalogMediumFlowType : std::uint8_t { tcpNone, tcpFittingIn, tcpFittingOut };
// Direction is given as seen from the fitting: "ein" is where the medium enters it and "aus" where
// it leaves. Where two fittings are joined, the outlet of the one faces the inlet of the other, so
// matching ends have different codes, 2 and 1.
inline constexpr core::TModelEnumMember<TCatalogMediumFlowType> CatalogMediumFlowTypeMembers[] = {
    {tcpNone, "tcpNone", 0, "?"},
    {tcpFittingIn, "tcpFittingIn", 1, "Fitting Eingang", "ein"},
    {tcpFittingOut, "tcpFittingOut", 2, "Fitting Ausgang", "aus"},
};
inline constexpr core::TModelEnumTable<TCatalogMediumFlowType> CatalogMediumFlowTypeTable{"TCatalogMediumFlowEnum", "tcp", CatalogMediumFlowTypeMembers};
using TCatalogMediumFlowEnum = core::TModelEnumOf<TCatalogMediumFlowType, CatalogMediumFlowTypeTable>;

// TCatalogConnectionEnum
enum TCatalogConnectionType : std::uint8_t { cctNone, cctAirInlet, cctAirOutlet, cctOutletCondensedWater, cctDripTrayOverflow, cctHeatingSupply, cctHeatingReturn, cctOutletForBrine, cctInletForBrine, cctInletForHotWater, cctOutletForSaftyValve, cctSaftyValve, cctDraining, cctVentilation, cctMeasuringPoint, cctReturn, cctSupply, cctOutletWasteGas, cctExitWasteGas, cctPlug };
// The order within pairs varies, so a partner cannot be found by adding or subtracting one under a
// fixed rule. Heating supply 5 comes before heating return 6, brine outlet 7 before brine inlet 8,
// and the general return 15 before the general supply 16. The general pair is also separate from
// the heating pair, so a search for supplies must name both 5 and 16. Short texts are not unique
// here: "E" belongs to 13 and to 19, which is why a connection has to be identified by its code.
inline constexpr core::TModelEnumMember<TCatalogConnectionType> CatalogConnectionTypeMembers[] = {
    {cctNone, "cctNone", 0, "?"},
    {cctAirInlet, "cctAirInlet", 1, "Eintritt Luft", "ELU"},
    {cctAirOutlet, "cctAirOutlet", 2, "Austritt Luft", "ALU"},
    {cctOutletCondensedWater, "cctOutletCondensedWater", 3, "Austritt Kondensat", "AKO"},
    {cctDripTrayOverflow, "cctDripTrayOverflow", 4, "Kondensat Überlauf", "KU"},
    {cctHeatingSupply, "cctHeatingSupply", 5, "Heizungsvorlauf", "HV"},
    {cctHeatingReturn, "cctHeatingReturn", 6, "Heizungsrücklauf", "HR"},
    {cctOutletForBrine, "cctOutletForBrine", 7, "Sole Austritt", "SA"},
    {cctInletForBrine, "cctInletForBrine", 8, "Sole Eintritt", "SE"},
    {cctInletForHotWater, "cctInletForHotWater", 9, "Warmwasservorlauf", "WWV"},
    {cctOutletForSaftyValve, "cctOutletForSaftyValve", 10, "Austritt Sicherheitsventil", "ASV"},
    {cctSaftyValve, "cctSaftyValve", 11, "Anschluss Sicherheitsventil", "SV"},
    {cctDraining, "cctDraining", 12, "Entleerung", "EL"},
    {cctVentilation, "cctVentilation", 13, "Entlüftung", "E"},
    {cctMeasuringPoint, "cctMeasuringPoint", 14, "Messstelle", "M"},
    {cctReturn, "cctReturn", 15, "Rücklauf", "R"},
    {cctSupply, "cctSupply", 16, "Vorlauf", "V"},
    {cctOutletWasteGas, "cctOutletWasteGas", 17, "Austritt Abgas", "AAB"},
    {cctExitWasteGas, "cctExitWasteGas", 18, "Ausgang Abgas", "MAB"},
    {cctPlug, "cctPlug", 19, "Ende", "E"},
};
// Enumerators and name strings of this table use the same spelling, including the Safty members.
// Code that refers to these members, by identifier or by name, has to use that spelling.
inline constexpr core::TModelEnumTable<TCatalogConnectionType> CatalogConnectionTypeTable{"TCatalogConnectionEnum", "cct", CatalogConnectionTypeMembers};
using TCatalogConnectionEnum = core::TModelEnumOf<TCatalogConnectionType, CatalogConnectionTypeTable>;

// TCatalogConstructionDesignEnum
enum TCatalogConstructionDesignType : std::uint8_t { cdtNone, cdtSleeve, cdtThread, cdtPlain };
// Sleeve, thread and plain exist in memory as 1, 2 and 3, but their rows have code 0 and the text
// "?". Once reduced to its code, a value of cdtThread is the same 0 as cdtNone, and the display
// text does not tell the four apart either. Logic that depends on the design must therefore use
// the enumerator while it is still in memory.
inline constexpr core::TModelEnumMember<TCatalogConstructionDesignType> CatalogConstructionDesignTypeMembers[] = {
    {cdtNone, "cdtNone", 0, "?"},
    {cdtSleeve, "cdtSleeve", 0, "?", nullptr, core::emfNoCode},
    {cdtThread, "cdtThread", 0, "?", nullptr, core::emfNoCode},
    {cdtPlain, "cdtPlain", 0, "?", nullptr, core::emfNoCode},
};
// Giving one of these members a code of its own means changing the number and dropping the flag in
// the same row; the enumerator values can stay as they are.
inline constexpr core::TModelEnumTable<TCatalogConstructionDesignType> CatalogConstructionDesignTypeTable{"TCatalogConstructionDesignEnum", "cdt", CatalogConstructionDesignTypeMembers};
using TCatalogConstructionDesignEnum = core::TModelEnumOf<TCatalogConstructionDesignType, CatalogConstructionDesignTypeTable>;

// TCatalogConnectionDesignEnum
enum TCatalogConnectionDesignType : std::uint8_t { ccdNone };
// With ccdNone as the single member, a field of this type carries no information yet. A further
// member needs an enumerator with the prefix ccd, a row with the identical spelling and a code
// other than 0, since 0 already stands for none.
inline constexpr core::TModelEnumMember<TCatalogConnectionDesignType> CatalogConnectionDesignTypeMembers[] = {
    {ccdNone, "ccdNone", 0, "?"},
};
inline constexpr core::TModelEnumTable<TCatalogConnectionDesignType> CatalogConnectionDesignTypeTable{"TCatalogConnectionDesignEnum", "ccd", CatalogConnectionDesignTypeMembers};
using TCatalogConnectionDesignEnum = core::TModelEnumOf<TCatalogConnectionDesignType, CatalogConnectionDesignTypeTable>;

// TCatalogStorageBasisEnum
enum TCatalogStorageBasisType : std::uint8_t { sbtNone, sbtDrinkingWater, sbtSolar, sbtBuffer, sbtCombination, sbtUserDefined };
// sbtUserDefined is a real choice with code 5, although its short text "-" is what other tables
// print for none. Decide by the enumerator or code, not by the dash, or user-defined storages will
// be taken for missing ones. A combination storage has its own code 4, so a query for 1 or 3 does
// not include it.
inline constexpr core::TModelEnumMember<TCatalogStorageBasisType> CatalogStorageBasisTypeMembers[] = {
    {sbtNone, "sbtNone", 0, "?"},
    {sbtDrinkingWater, "sbtDrinkingWater", 1, "Trinkwasserspeicher", "TWE"},
    {sbtSolar, "sbtSolar", 2, "Solarspeicher", "SS"},
    {sbtBuffer, "sbtBuffer", 3, "Pufferspeicher", "PS"},
    {sbtCombination, "sbtCombination", 4, "Kombispeicher", "KS"},
    {sbtUserDefined, "sbtUserDefined", 5, "benutzerdefiniert", "-"},
};
inline constexpr core::TModelEnumTable<TCatalogStorageBasisType> CatalogStorageBasisTypeTable{"TCatalogStorageBasisEnum", "sbt", CatalogStorageBasisTypeMembers};
using TCatalogStorageBasisEnum = core::TModelEnumOf<TCatalogStorageBasisType, CatalogStorageBasisTypeTable>;

// TCatalogStorageInstallationEnum
enum TCatalogStorageInstallationType : std::uint8_t { sinNone, sinUpright, sinHorizontal };
// The short texts are the lower-case initials of the German words, "s" for upright and "l" for
// horizontal. A bare "l" is also the label for litres in the order units, so a short text has
// meaning just together with its table.
inline constexpr core::TModelEnumMember<TCatalogStorageInstallationType> CatalogStorageInstallationTypeMembers[] = {
    {sinNone, "sinNone", 0, "-"},
    {sinUpright, "sinUpright", 1, "stehend", "s"},
    {sinHorizontal, "sinHorizontal", 2, "liegend", "l"},
};
inline constexpr core::TModelEnumTable<TCatalogStorageInstallationType> CatalogStorageInstallationTypeTable{"TCatalogStorageInstallationEnum", "sin", CatalogStorageInstallationTypeMembers};
using TCatalogStorageInstallationEnum = core::TModelEnumOf<TCatalogStorageInstallationType, CatalogStorageInstallationTypeTable>;

// TCatalogStorageSystemEnum
enum TCatalogStorageSystemType : std::uint8_t { sstNone, sstStorage, sstLoad };
// The two systems exclude each other, and sstNone leaves the question open. Code that handles
// sstStorage and treats everything else as sstLoad would also catch sstNone, so test for 2
// explicitly.
inline constexpr core::TModelEnumMember<TCatalogStorageSystemType> CatalogStorageSystemTypeMembers[] = {
    {sstNone, "sstNone", 0, "ohne", "-"},
    {sstStorage, "sstStorage", 1, "Speichersystem", "S"},
    {sstLoad, "sstLoad", 2, "Speicherladesystem", "L"},
};
inline constexpr core::TModelEnumTable<TCatalogStorageSystemType> CatalogStorageSystemTypeTable{"TCatalogStorageSystemEnum", "sst", CatalogStorageSystemTypeMembers};
using TCatalogStorageSystemEnum = core::TModelEnumOf<TCatalogStorageSystemType, CatalogStorageSystemTypeTable>;

// TCatalogStoragePerformanceEnum
enum TCatalogStoragePerformanceType : std::uint8_t { scdNone, scdFullLoad, scdLowerLoad };
// The enumerators speak of load while the texts speak of the demand for heating water: code 1 is
// high demand, code 2 reduced demand. The larger number thus stands for the smaller demand, and
// sorting by value puts none first, then high, then reduced.
inline constexpr core::TModelEnumMember<TCatalogStoragePerformanceType> CatalogStoragePerformanceTypeMembers[] = {
    {scdNone, "scdNone", 0, "?"},
    {scdFullLoad, "scdFullLoad", 1, "Hoher Heizwasserbedarf", "hoch"},
    {scdLowerLoad, "scdLowerLoad", 2, "Reduzierter Heizwasserbedarf", "reduziert"},
};
// The prefix scd belongs to the storage figures; the heat pumps have a similar pair under the
// prefix hpd, with other texts. Both are unscoped enumerations, so the prefix is what keeps the
// names apart inside the namespace.
inline constexpr core::TModelEnumTable<TCatalogStoragePerformanceType> CatalogStoragePerformanceTypeTable{"TCatalogStoragePerformanceEnum", "scd", CatalogStoragePerformanceTypeMembers};
using TCatalogStoragePerformanceEnum = core::TModelEnumOf<TCatalogStoragePerformanceType, CatalogStoragePerformanceTypeTable>;

// TCatalogBlockTypeThermalPowerStationBasisEnum
enum TCatalogBlockTypeThermalPowerStationBasisType : std::uint8_t { httNone };
// This enumeration has one value, with the text "ohne". It classifies a unit within the plant
// group for combined heat and power; the group itself is the plant group with code 25, so httNone
// does not mean that there is no such unit.
inline constexpr core::TModelEnumMember<TCatalogBlockTypeThermalPowerStationBasisType> CatalogBlockTypeThermalPowerStationBasisTypeMembers[] = {
    {httNone, "httNone", 0, "ohne", "-"},
};
inline constexpr core::TModelEnumTable<TCatalogBlockTypeThermalPowerStationBasisType> CatalogBlockTypeThermalPowerStationBasisTypeTable{"TCatalogBlockTypeThermalPowerStationBasisEnum", "htt", CatalogBlockTypeThermalPowerStationBasisTypeMembers};
using TCatalogBlockTypeThermalPowerStationBasisEnum = core::TModelEnumOf<TCatalogBlockTypeThermalPowerStationBasisType, CatalogBlockTypeThermalPowerStationBasisTypeTable>;

// TCatalogBlockTypeThermalPowerStationModelEnum
enum TCatalogBlockTypeThermalPowerStationModelType : std::uint8_t { htmNone, htmCompact, htmSplit };
// Codes and texts equal those of the heat pump models, but the types are separate. As both
// enumerations are unscoped, their values convert to integers by themselves: htmSplit and hpmSplit
// are both 2 and would compare as equal, at best with a compiler warning. Take care to use the
// prefix of the right family.
inline constexpr core::TModelEnumMember<TCatalogBlockTypeThermalPowerStationModelType> CatalogBlockTypeThermalPowerStationModelTypeMembers[] = {
    {htmNone, "htmNone", 0, "?"},
    {htmCompact, "htmCompact", 1, "Kompaktbauweise", "kompakt"},
    {htmSplit, "htmSplit", 2, "Splitbauweise", "split"},
};
inline constexpr core::TModelEnumTable<TCatalogBlockTypeThermalPowerStationModelType> CatalogBlockTypeThermalPowerStationModelTypeTable{"TCatalogBlockTypeThermalPowerStationModelEnum", "htm", CatalogBlockTypeThermalPowerStationModelTypeMembers};
using TCatalogBlockTypeThermalPowerStationModelEnum = core::TModelEnumOf<TCatalogBlockTypeThermalPowerStationModelType, CatalogBlockTypeThermalPowerStationModelTypeTable>;

// TCatalogMediumCategoryEnum
enum TCatalogMediumCategoryType : std::uint8_t { cbmNone };
// cbmNone is the single category so far. The similar prefix cmb belongs to the medium groups in
// the next table, and both none members are 0, so a mix-up of the two would not show in the value.
inline constexpr core::TModelEnumMember<TCatalogMediumCategoryType> CatalogMediumCategoryTypeMembers[] = {
    {cbmNone, "cbmNone", 0, "ohne", "-"},
};
inline constexpr core::TModelEnumTable<TCatalogMediumCategoryType> CatalogMediumCategoryTypeTable{"TCatalogMediumCategoryEnum", "cbm", CatalogMediumCategoryTypeMembers};
using TCatalogMediumCategoryEnum = core::TModelEnumOf<TCatalogMediumCategoryType, CatalogMediumCategoryTypeTable>;

// TCatalogMediumGroupEnum
enum TCatalogMediumGroupType : std::uint8_t { cmbNone, cmbFuel };
// The group tells that a medium is a fuel, not which one; the fuel kinds have their own
// enumeration and codes. Code 1 here means fuel in general, whereas code 1 among the fuels means
// natural gas H, so the two numbers must not be exchanged.
inline constexpr core::TModelEnumMember<TCatalogMediumGroupType> CatalogMediumGroupTypeMembers[] = {
    {cmbNone, "cmbNone", 0, "ohne", "-"},
    {cmbFuel, "cmbFuel", 1, "Brennstoff", "BR"},
};
inline constexpr core::TModelEnumTable<TCatalogMediumGroupType> CatalogMediumGroupTypeTable{"TCatalogMediumGroupEnum", "cmb", CatalogMediumGroupTypeMembers};
using TCatalogMediumGroupEnum = core::TModelEnumOf<TCatalogMediumGroupType, CatalogMediumGroupTypeTable>;

// TCatalogPipeBasisEnum
enum TCatalogPipeBasisType : std::uint8_t { cptNone, cptCorrugated, cptCoiled, cptStraightLengths, cptProtectiveSheathing, cptPreInsulated };
// The members mix form, delivery and insulation, yet a value holds just one of them. A coiled pipe
// that is also pre-insulated has to be filed under either 2 or 5, so a search for pre-insulated
// pipes by code 5 finds those filed that way and no others. The short texts are labels within this
// table; "L", for example, is used for the load system of storages too.
inline constexpr core::TModelEnumMember<TCatalogPipeBasisType> CatalogPipeBasisTypeMembers[] = {
    {cptNone, "cptNone", 0, "ohne", "-"},
    {cptCorrugated, "cptCorrugated", 1, "Wellrohr", "WR"},
    {cptCoiled, "cptCoiled", 2, "Rohrschlange", "RS"},
    {cptStraightLengths, "cptStraightLengths", 3, "gestreckte Länge", "L"},
    {cptProtectiveSheathing, "cptProtectiveSheathing", 4, "mit Hüllrohr", "SR"},
    {cptPreInsulated, "cptPreInsulated", 5, "vorgedämmt", "D"},
};
inline constexpr core::TModelEnumTable<TCatalogPipeBasisType> CatalogPipeBasisTypeTable{"TCatalogPipeBasisEnum", "cpt", CatalogPipeBasisTypeMembers};
using TCatalogPipeBasisEnum = core::TModelEnumOf<TCatalogPipeBasisType, CatalogPipeBasisTypeTable>;

// TCatalogFittingBasisEnum
enum class TCatalogFittingBasisType : std::uint8_t { cftNone, cftCoupling, cftElbow, cftBow, cftConnectionPiece, cftTPiece, cftPlug, cftCrossPiece, cftBranch, cftBowShort, cftBowLong, cft2SegmentalBow, cft3SegmentalBow, cft4SegmentalBow, cftUBow, cftBranchBow, cftTransitionElbow, cftTransitionBow, cftConnection, cftElbowConnection, cftElbowReduced, cftCouplingReduced, cftDoubleNipple, cftNippleReduced, cftReducer, cftTransitionPiece, cftTransitionCoupling, cftCap, cftTPieceReduced, cftTPieceExpand, cftDoubleCrossTPiece, cftCrossTPiece, cftYPiece, cftAdapter, cftOffset, cftSootPot, cftBrushStopper, cftInspectionOpening, cftRainProofHood, cftTerminalEnPlus, cftDeflectorHood, cftCompensator };
// The scope is required because cftNone is also a fuel, and two unscoped enumerators of that name
// in one namespace would not compile. Without qualification cftNone means the fuel. A scoped value
// does not convert to an integer by itself and needs a static_cast. Codes of their own exist for 1
// to 4 and for cftBranch with 8; the other kinds are flagged as without code. cftTPiece is 5 in
// memory but has code 0, the same as none. The members without code still keep the positions, so
// cftBranch stays at 8 in both numberings.
inline constexpr core::TModelEnumMember<TCatalogFittingBasisType> CatalogFittingBasisTypeMembers[] = {
    {TCatalogFittingBasisType::cftNone, "cftNone", 0, "?"},
    {TCatalogFittingBasisType::cftCoupling, "cftCoupling", 1, "Verbindungsstück"},
    {TCatalogFittingBasisType::cftElbow, "cftElbow", 2, "Winkel"},
    {TCatalogFittingBasisType::cftBow, "cftBow", 3, "Bogen"},
    {TCatalogFittingBasisType::cftConnectionPiece, "cftConnectionPiece", 4, "Doppelnippel"},
    {TCatalogFittingBasisType::cftTPiece, "cftTPiece", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftPlug, "cftPlug", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftCrossPiece, "cftCrossPiece", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftBranch, "cftBranch", 8, "Abzweig", "AZ"},
    {TCatalogFittingBasisType::cftBowShort, "cftBowShort", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftBowLong, "cftBowLong", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cft2SegmentalBow, "cft2SegmentalBow", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cft3SegmentalBow, "cft3SegmentalBow", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cft4SegmentalBow, "cft4SegmentalBow", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftUBow, "cftUBow", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftBranchBow, "cftBranchBow", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftTransitionElbow, "cftTransitionElbow", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftTransitionBow, "cftTransitionBow", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftConnection, "cftConnection", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftElbowConnection, "cftElbowConnection", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftElbowReduced, "cftElbowReduced", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftCouplingReduced, "cftCouplingReduced", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftDoubleNipple, "cftDoubleNipple", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftNippleReduced, "cftNippleReduced", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftReducer, "cftReducer", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftTransitionPiece, "cftTransitionPiece", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftTransitionCoupling, "cftTransitionCoupling", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftCap, "cftCap", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftTPieceReduced, "cftTPieceReduced", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftTPieceExpand, "cftTPieceExpand", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftDoubleCrossTPiece, "cftDoubleCrossTPiece", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftCrossTPiece, "cftCrossTPiece", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftYPiece, "cftYPiece", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftAdapter, "cftAdapter", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftOffset, "cftOffset", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftSootPot, "cftSootPot", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftBrushStopper, "cftBrushStopper", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftInspectionOpening, "cftInspectionOpening", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftRainProofHood, "cftRainProofHood", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftTerminalEnPlus, "cftTerminalEnPlus", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftDeflectorHood, "cftDeflectorHood", 0, "?", nullptr, core::emfNoCode},
    {TCatalogFittingBasisType::cftCompensator, "cftCompensator", 0, "?", nullptr, core::emfNoCode},
};
// The prefix "cft" is the same as in the fuel table, so it does not identify a table on its own;
// the type name in the first string does. A name such as "cftNone" likewise needs its type to be
// unambiguous.
inline constexpr core::TModelEnumTable<TCatalogFittingBasisType> CatalogFittingBasisTypeTable{"TCatalogFittingBasisEnum", "cft", CatalogFittingBasisTypeMembers};
using TCatalogFittingBasisEnum = core::TModelEnumOf<TCatalogFittingBasisType, CatalogFittingBasisTypeTable>;

// TCatalogHeatPumpBasisEnum
enum TCatalogHeatPumpBasisType : std::uint8_t { hptNone, hptBrineToWater, hptWaterToWater, hptAirToWater, hptAirToAir, hptDirectEvaporation, hptUserDefined };
// The names follow the usual order of heat source first and heat sink second, so "SW" takes heat
// from brine and gives it to water. hptAirToWater and hptAirToAir share the source but not the
// sink; a rule about outdoor air as the source must cover both 3 and 4. hptUserDefined is a valid
// choice with code 6, despite the dash as its short text.
inline constexpr core::TModelEnumMember<TCatalogHeatPumpBasisType> CatalogHeatPumpBasisTypeMembers[] = {
    {hptNone, "hptNone", 0, "?"},
    {hptBrineToWater, "hptBrineToWater", 1, "Sole-Wasser", "SW"},
    {hptWaterToWater, "hptWaterToWater", 2, "Wasser-Wasser", "WW"},
    {hptAirToWater, "hptAirToWater", 3, "Luft-Wasser", "LW"},
    {hptAirToAir, "hptAirToAir", 4, "Luft-Luft", "LL"},
    {hptDirectEvaporation, "hptDirectEvaporation", 5, "Direktverdampfung", "DV"},
    {hptUserDefined, "hptUserDefined", 6, "benutzerdefiniert", "-"},
};
inline constexpr core::TModelEnumTable<TCatalogHeatPumpBasisType> CatalogHeatPumpBasisTypeTable{"TCatalogHeatPumpBasisEnum", "hpt", CatalogHeatPumpBasisTypeMembers};
using TCatalogHeatPumpBasisEnum = core::TModelEnumOf<TCatalogHeatPumpBasisType, CatalogHeatPumpBasisTypeTable>;

// TCatalogHeatPumpModelEnum
enum TCatalogHeatPumpModelType : std::uint8_t { hpmNone, hpmCompact, hpmSplit };
// Compact and split describe how the unit is built and are independent of the heat source above:
// an air-to-water pump with code 3 can have code 1 or 2 here. Keep the two values in separate
// fields, since their number ranges overlap.
inline constexpr core::TModelEnumMember<TCatalogHeatPumpModelType> CatalogHeatPumpModelTypeMembers[] = {
    {hpmNone, "hpmNone", 0, "?"},
    {hpmCompact, "hpmCompact", 1, "Kompaktbauweise", "kompakt"},
    {hpmSplit, "hpmSplit", 2, "Splitbauweise", "split"},
};
inline constexpr core::TModelEnumTable<TCatalogHeatPumpModelType> CatalogHeatPumpModelTypeTable{"TCatalogHeatPumpModelEnum", "hpm", CatalogHeatPumpModelTypeMembers};
using TCatalogHeatPumpModelEnum = core::TModelEnumOf<TCatalogHeatPumpModelType, CatalogHeatPumpModelTypeTable>;

// TCatalogHeatPumpCapabilityEnum
enum TCatalogHeatPumpCapabilityType : std::uint8_t { hpdNone, hpdFullLoad, hpdLowerLoad };
// The value says to which operating point a capacity figure belongs, full load "VL" or part load
// "TL". Figures from different points should not be compared directly, and the code 2 of part load
// is a label, not a factor or a percentage.
inline constexpr core::TModelEnumMember<TCatalogHeatPumpCapabilityType> CatalogHeatPumpCapabilityTypeMembers[] = {
    {hpdNone, "hpdNone", 0, "?"},
    {hpdFullLoad, "hpdFullLoad", 1, "Volllast", "VL"},
    {hpdLowerLoad, "hpdLowerLoad", 2, "Teillast", "TL"},
};
inline constexpr core::TModelEnumTable<TCatalogHeatPumpCapabilityType> CatalogHeatPumpCapabilityTypeTable{"TCatalogHeatPumpCapabilityEnum", "hpd", CatalogHeatPumpCapabilityTypeMembers};
using TCatalogHeatPumpCapabilityEnum = core::TModelEnumOf<TCatalogHeatPumpCapabilityType, CatalogHeatPumpCapabilityTypeTable>;

// TCatalogPumpBasisEnum
enum TCatalogPumpBasisType : std::uint8_t { ptbNone, ptbCirculatingHeat, ptbCirculation, ptbBrineCirculating, ptbHorWaterCirculating, ptbSolarThermal, ptbDirtyWater, ptbSewagel, ptbDirtyWaterLiftStation, ptbSewageLiftStation, ptbShaftPumpingStation, ptbGarden, ptbWaterSupply, ptbWaterSupplySystem, ptbBoosterPump, ptbBoosterPumpingStation, ptbFireExtinguishing, ptbFireExtinguishingSystem, ptbUnterWater, ptbRainwaterCollectionSystem };
// Several uses come as a pair with codes of their own: water supply 12 and its system 13, booster
// pump 14 and its station 15, fire extinguishing 16 and its system 17. A selection by use must
// list both codes of such a pair. The codes 1 to 19 follow the enumerators without a gap, so an
// added member belongs at the end.
inline constexpr core::TModelEnumMember<TCatalogPumpBasisType> CatalogPumpBasisTypeMembers[] = {
    {ptbNone, "ptbNone", 0, "-", "-"},
    {ptbCirculatingHeat, "ptbCirculatingHeat", 1, "", ""},
    {ptbCirculation, "ptbCirculation", 2, "", ""},
    {ptbBrineCirculating, "ptbBrineCirculating", 3, "", ""},
    {ptbHorWaterCirculating, "ptbHorWaterCirculating", 4, "", ""},
    {ptbSolarThermal, "ptbSolarThermal", 5, "", ""},
    {ptbDirtyWater, "ptbDirtyWater", 6, "", ""},
    {ptbSewagel, "ptbSewagel", 7, "", ""},
    {ptbDirtyWaterLiftStation, "ptbDirtyWaterLiftStation", 8, "", ""},
    {ptbSewageLiftStation, "ptbSewageLiftStation", 9, "", ""},
    {ptbShaftPumpingStation, "ptbShaftPumpingStation", 10, "", ""},
    {ptbGarden, "ptbGarden", 11, "", ""},
    {ptbWaterSupply, "ptbWaterSupply", 12, "", ""},
    {ptbWaterSupplySystem, "ptbWaterSupplySystem", 13, "", ""},
    {ptbBoosterPump, "ptbBoosterPump", 14, "", ""},
    {ptbBoosterPumpingStation, "ptbBoosterPumpingStation", 15, "", ""},
    {ptbFireExtinguishing, "ptbFireExtinguishing", 16, "", ""},
    {ptbFireExtinguishingSystem, "ptbFireExtinguishingSystem", 17, "", ""},
    {ptbUnterWater, "ptbUnterWater", 18, "", ""},
    {ptbRainwaterCollectionSystem, "ptbRainwaterCollectionSystem", 19, "", ""},
};
inline constexpr core::TModelEnumTable<TCatalogPumpBasisType> CatalogPumpBasisTypeTable{"TCatalogPumpBasisEnum", "ptb", CatalogPumpBasisTypeMembers};
using TCatalogPumpBasisEnum = core::TModelEnumOf<TCatalogPumpBasisType, CatalogPumpBasisTypeTable>;

// TCatalogPumpConstructionEnum
enum TCatalogPumpConstructionType : std::uint8_t { ppoNone, ppoBlock, ppoBasePlate, ppoUnderwater, ppoSubmersible, ppoTwinLine, ppoSingle, ppoTwinSystem, ppoMultibleSystem };
// This is the way a pump is built, apart from its use in the table before. ppoUnderwater has code
// 3 here, while ptbUnterWater is a use with code 18; the two can describe the same pump but sit in
// different fields and must not be compared. ppoTwinLine 5 and ppoTwinSystem 7 are separate
// members, so a test for one does not cover the other.
inline constexpr core::TModelEnumMember<TCatalogPumpConstructionType> CatalogPumpConstructionTypeMembers[] = {
    {ppoNone, "ppoNone", 0, "-", "-"},
    {ppoBlock, "ppoBlock", 1, "", ""},
    {ppoBasePlate, "ppoBasePlate", 2, "", ""},
    {ppoUnderwater, "ppoUnderwater", 3, "", ""},
    {ppoSubmersible, "ppoSubmersible", 4, "", ""},
    {ppoTwinLine, "ppoTwinLine", 5, "", ""},
    {ppoSingle, "ppoSingle", 6, "", ""},
    {ppoTwinSystem, "ppoTwinSystem", 7, "", ""},
    {ppoMultibleSystem, "ppoMultibleSystem", 8, "", ""},
};
inline constexpr core::TModelEnumTable<TCatalogPumpConstructionType> CatalogPumpConstructionTypeTable{"TCatalogPumpConstructionEnum", "ppo", CatalogPumpConstructionTypeMembers};
using TCatalogPumpConstructionEnum = core::TModelEnumOf<TCatalogPumpConstructionType, CatalogPumpConstructionTypeTable>;

// TCatalogPumpDesignEnum
enum TCatalogPumpDesignType : std::uint8_t { dtpNone, dtpWetRotor, dtpDryRotor, dtpMagneticCoupling };
// The drive design is a third independent property of a pump, next to use and construction. All
// three enumerations start at 1 for their first real member, so a bare number 1 says nothing until
// the field it came from is known.
inline constexpr core::TModelEnumMember<TCatalogPumpDesignType> CatalogPumpDesignTypeMembers[] = {
    {dtpNone, "dtpNone", 0, "-", "-"},
    {dtpWetRotor, "dtpWetRotor", 1, "", ""},
    {dtpDryRotor, "dtpDryRotor", 2, "", ""},
    {dtpMagneticCoupling, "dtpMagneticCoupling", 3, "", ""},
};
// The prefix dtp differs from that of the other pump tables and has to match the first letters of
// the enumerators above.
inline constexpr core::TModelEnumTable<TCatalogPumpDesignType> CatalogPumpDesignTypeTable{"TCatalogPumpDesignEnum", "dtp", CatalogPumpDesignTypeMembers};
using TCatalogPumpDesignEnum = core::TModelEnumOf<TCatalogPumpDesignType, CatalogPumpDesignTypeTable>;

// TCatalogPumpHydraulicEnum
enum TCatalogPumpHydraulicType : std::uint8_t { phtNone, phtSingleStep, phtMultiStep, phtMultiPass };
// Here the none member has the text "ohne", while the other pump tables use "-" and many tables
// use "?". Whether a value is unset should therefore be checked against the none member or 0 and
// not against a text. phtMultiStep and phtMultiPass are different codes, 2 and 3, so a test for
// not being single-step also lets none through unless 0 is excluded.
inline constexpr core::TModelEnumMember<TCatalogPumpHydraulicType> CatalogPumpHydraulicTypeMembers[] = {
    {phtNone, "phtNone", 0, "ohne", "-"},
    {phtSingleStep, "phtSingleStep", 1, "", ""},
    {phtMultiStep, "phtMultiStep", 2, "", ""},
    {phtMultiPass, "phtMultiPass", 3, "", ""},
};
inline constexpr core::TModelEnumTable<TCatalogPumpHydraulicType> CatalogPumpHydraulicTypeTable{"TCatalogPumpHydraulicEnum", "pht", CatalogPumpHydraulicTypeMembers};
using TCatalogPumpHydraulicEnum = core::TModelEnumOf<TCatalogPumpHydraulicType, CatalogPumpHydraulicTypeTable>;

/// The code of a capability type of a combined heat-and-power point: 1 and 2 as they are, else 0.
inline int CatalogBlockTypeThermalPowerStationCapabilityTypeToInt(std::uint8_t value)
{
    // The test is written out by hand because this capability type has no member table here. The
    // or binds tighter than the conditional operator, so the line reads as (value is 1 or 2) ?
    // value : 0. For example 2 gives 2, while 3 and 255 both give 0. An unknown value is thus
    // reduced quietly to the code that stands for none elsewhere, and the caller cannot tell it
    // from a real 0. The byte is widened to int, so the result is 0, 1 or 2.
    return value == 1 || value == 2 ? value : 0;
}

} // namespace catalog
