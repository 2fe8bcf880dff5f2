/*
 * Declares small enumerations with their text tables and a family of devices whose device type is
 * fixed by a template argument. TModelFixedDevice sets that type on construction and again after a
 * reset, and carries an array of numbers whose length is the second argument. The concrete classes
 * add their own type fields and extend Copy, and where needed Reinitialize, along the base chain.
 * Getters return pointers to the enum members inside the object, so callers change them in place
 * and must not outlive or free them.
 */
#pragma once

// The heat-pump side of the plant model: heat generators (heat pump, heating boiler with its burner,
// combined heat-and-power unit), storage tanks, wells, ground collectors and the heat-pump control.

#include "modPIM.h"

namespace domain {

// The enumerators carry no explicit values, so they count up from 0 and agree with the IDs written
// in FuelTypeMembers, for example mtfWoodPellets = 15 in both. A new fuel belongs at the end: one
// put in the middle would shift the later enumerators while the written IDs stayed.
enum TFuelType : std::uint8_t { mtfNone, mtfNaturalGasTypeH, mtfLiquidGas, mtfMineralCoal, mtfCoal, mtfWood, mtfCoke, mtfFuelOilTypeEL, mtfHeavyOilS4, mtfHeavyOilS2, mtfHeavyOilS1, mtfKerosine, mtfNaturalGasTypeL, mtfWoodH23, mtfWoodH33, mtfWoodPellets, mtfTownGas, mtfWoodChunk, mtfWoodChips, mtfElectricity, mtfElectricityDayTimeRate, mtfElectricityNightTimeRate, mtfElectricitySpecialRate, mtfElectricityHeatPumpSpecialRate, mtfRapeOil, mtfRapeseedMethylEster, mtfBioMethane, mtfBioEthanol };
// One row for each enumerator: value, name as text, ID and German label. Rows stand in enumerator
// order, from ID 0 to ID 27.
inline constexpr core::TModelEnumMember<TFuelType> FuelTypeMembers[] = {
    {mtfNone, "mtfNone", 0, "ohne"}, {mtfNaturalGasTypeH, "mtfNaturalGasTypeH", 1, "Erdgas H"},
    {mtfLiquidGas, "mtfLiquidGas", 2, "Flüssiggas"}, {mtfMineralCoal, "mtfMineralCoal", 3, "Steinkohle"},
    {mtfCoal, "mtfCoal", 4, "Braunkohle"}, {mtfWood, "mtfWood", 5, "Holz"}, {mtfCoke, "mtfCoke", 6, "Koks"},
    {mtfFuelOilTypeEL, "mtfFuelOilTypeEL", 7, "Heizöl EL"}, {mtfHeavyOilS4, "mtfHeavyOilS4", 8, "Schweröl < 4% S"},
    {mtfHeavyOilS2, "mtfHeavyOilS2", 9, "Schweröl < 2% S"}, {mtfHeavyOilS1, "mtfHeavyOilS1", 10, "Schweröl < 1% S"},
    {mtfKerosine, "mtfKerosine", 11, "Kerosin"}, {mtfNaturalGasTypeL, "mtfNaturalGasTypeL", 12, "Erdgas L"},
    {mtfWoodH23, "mtfWoodH23", 13, "Holz 23;1% Feuchte"}, {mtfWoodH33, "mtfWoodH33", 14, "Holz 33;3% Feuchte"},
    {mtfWoodPellets, "mtfWoodPellets", 15, "Pellets"}, {mtfTownGas, "mtfTownGas", 16, "Stadtgas"},
    {mtfWoodChunk, "mtfWoodChunk", 17, "Stückholz"}, {mtfWoodChips, "mtfWoodChips", 18, "Holzhackschnitzel"},
    {mtfElectricity, "mtfElectricity", 19, "Stromtarif"},
    {mtfElectricityDayTimeRate, "mtfElectricityDayTimeRate", 20, "Tagstromtarif"},
    {mtfElectricityNightTimeRate, "mtfElectricityNightTimeRate", 21, "Nachtstromtarif"},
    {mtfElectricitySpecialRate, "mtfElectricitySpecialRate", 22, "Sondertarif"},
    {mtfElectricityHeatPumpSpecialRate, "mtfElectricityHeatPumpSpecialRate", 23, "Sondertarif für Wärmepumpe"},
    {mtfRapeOil, "mtfRapeOil", 24, "Rapsöl"}, {mtfRapeseedMethylEster, "mtfRapeseedMethylEster", 25, "Rapsmethylester (RME)"},
    {mtfBioMethane, "mtfBioMethane", 26, "Biomethan"}, {mtfBioEthanol, "mtfBioEthanol", 27, "Bioethanol"},
};
// Binds the rows to the class name and to the prefix mtf, which every enumerator name in the table
// carries.
inline constexpr core::TModelEnumTable<TFuelType> FuelTypeTable{"TFuelEnum", "mtf", FuelTypeMembers};
using TFuelEnum = core::TModelEnumOf<TFuelType, FuelTypeTable>;

// Values again count up from 0 and match the table IDs. The digits in a name are not the ID:
// mtgSpez04 is 8 and mtgAreaSpez01 is 17.
enum TGroundType : std::uint8_t { mtgNone, mtgClaySilt, mtgSandGravel, mtgHomogeneousRock, mtgUserDefined, mtgAllg01, mtgAllg02, mtgAllg03, mtgSpez04, mtgSpez05, mtgSpez06, mtgSpez07, mtgSpez08, mtgSpez09, mtgSpez10, mtgSpez11, mtgSpez12, mtgAreaSpez01, mtgAreaSpez02, mtgAreaSpez03 };
// The three mtgAllg rows split the ground by conductivity in W/(m*K): below 1.5, from 1.5 to 3.0,
// and above 3.0. The mtgSpez and mtgAreaSpez rows name concrete kinds of soil or rock instead.
inline constexpr core::TModelEnumMember<TGroundType> GroundTypeMembers[] = {
    {mtgNone, "mtgNone", 0, "ohne"}, {mtgClaySilt, "mtgClaySilt", 1, "Ton oder Schluff"},
    {mtgSandGravel, "mtgSandGravel", 2, "Sand oder Kies"}, {mtgHomogeneousRock, "mtgHomogeneousRock", 3, "homogener Felsen"},
    {mtgUserDefined, "mtgUserDefined", 4, "benutzerdefiniert"},
    {mtgAllg01, "mtgAllg01", 5, "Schlechter Untergrund (trockenes Sediment) (<1.5W/(m*K))"},
    {mtgAllg02, "mtgAllg02", 6, "Normaler Festgesteins-Untergrund und wassergesättigtes Sediment (1.5-3.0 W/(m*k))"},
    {mtgAllg03, "mtgAllg03", 7, "Festgestein mit hoher Wärmeleitfähigkeit (>3.0 W/(m*K))"},
    {mtgSpez04, "mtgSpez04", 8, "Kies, Sand, trocken"}, {mtgSpez05, "mtgSpez05", 9, "Kies, Sand, wasserführend"},
    {mtgSpez06, "mtgSpez06", 10, "Bei starkem Gundwasserfluss in Kies und Sand, für Einzelanlagen"},
    {mtgSpez07, "mtgSpez07", 11, "Ton, Lehm, feucht"}, {mtgSpez08, "mtgSpez08", 12, "Kalstein (massiv)"},
    {mtgSpez09, "mtgSpez09", 13, "Sandstein"}, {mtgSpez10, "mtgSpez10", 14, "saure Magnetite (z.B. Granit)"},
    {mtgSpez11, "mtgSpez11", 15, "basische Magnetite (z.B Basalt)"}, {mtgSpez12, "mtgSpez12", 16, "Gneis"},
    {mtgAreaSpez01, "mtgAreaSpez01", 17, "Trockener, nichtbindiger Boden"},
    {mtgAreaSpez02, "mtgAreaSpez02", 18, "Bindiger Boden, feucht"},
    {mtgAreaSpez03, "mtgAreaSpez03", 19, "Wassergesättigter Sand/Kies"},
};
inline constexpr core::TModelEnumTable<TGroundType> GroundTypeTable{"TGroundEnum", "mtg", GroundTypeMembers};
using TGroundEnum = core::TModelEnumOf<TGroundType, GroundTypeTable>;

// omelNone means that nothing was chosen and is distinct from omelDISABLED, which is an explicit
// off; code that tests for off must not treat the two as one.
enum TOperatingModeElHeaterType : std::uint8_t { omelNone, omelDISABLED, omelENABLED };
// These rows have a fifth column with a short text, such as "an" beside "aktiviert".
inline constexpr core::TModelEnumMember<TOperatingModeElHeaterType> OperatingModeElHeaterTypeMembers[] = {
    {omelNone, "omelNone", 0, "ohne", "-"}, {omelDISABLED, "omelDISABLED", 1, "deaktiviert", "aus"},
    {omelENABLED, "omelENABLED", 2, "aktiviert", "an"},
};
// Unlike the two tables above, this one passes its own message text for an undefined ID; %1 is the
// place of that ID.
inline constexpr core::TModelEnumTable<TOperatingModeElHeaterType> OperatingModeElHeaterTypeTable{
    "TOperatingModeElHeaterEnum", "omel", OperatingModeElHeaterTypeMembers,
    "TOperatingModeElHeaterEnum ID = %1 nicht definiert"};
using TOperatingModeElHeaterEnum = core::TModelEnumOf<TOperatingModeElHeaterType, OperatingModeElHeaterTypeTable>;

/// A device with a fixed device type and its own values, copied and reset with it.
template <TPlantDeviceType Code, std::size_t ValueCount>
class TModelFixedDevice : public TModelDevice {
public:
    TModelFixedDevice() { GetDeviceType()->SetType(Code); }
    TModelFixedDevice(core::TModelCore* parent, core::TModelCore* owner) : TModelDevice(parent, owner)
    {
        GetDeviceType()->SetType(Code);
    }
    // TModelDevice::Reinitialize sets the device type to pdtNone, so Code is set again after it.
    // With a ValueCount of 0, as for the burner, fill does nothing.
    void Reinitialize() override
    {
        TModelDevice::Reinitialize();
        GetDeviceType()->SetType(Code);
        Values.fill(0);
    }
    // Zero from construction on, through the empty braces. The template has no Copy, so a derived
    // class that uses the numbers has to assign them in its own Copy.
    std::array<double, ValueCount> Values{};
};

// Common base of heat pump, boiler and power station, with four numbers of its own. The device
// type says only that it is a heat generator; FGeneratorType tells which kind.
class TModelHeatingGenerator : public TModelFixedDevice<pdtHeatGenerator, 4> {
public:
    TModelHeatingGenerator() = default;
    TModelHeatingGenerator(core::TModelCore* parent, core::TModelCore* owner) : TModelFixedDevice(parent, owner) {}
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    TPlantHeatingGeneratorEnum* GetHeatingGeneratorType() { return &FGeneratorType; }
    TFuelEnum* GetFuelType() { return &FFuel; }

protected:
    // Protected, not private, because the derived constructors and resets set their own generator
    // code here.
    TPlantHeatingGeneratorEnum FGeneratorType;
    TFuelEnum FFuel;
};

class TModelHeatPump : public TModelHeatingGenerator {
public:
    TModelHeatPump() { FGeneratorType.SetType(phgHeatPump); }
    TModelHeatPump(core::TModelCore* parent, core::TModelCore* owner) : TModelHeatingGenerator(parent, owner)
    {
        FGeneratorType.SetType(phgHeatPump);
    }
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
};

// Has no numbers of its own (ValueCount 0), so its Copy adds just the burner type. A boiler holds
// one as a private part and passes itself as the parent.
class TModelBurner : public TModelFixedDevice<pdtBurner, 0> {
public:
    TModelBurner() = default;
    TModelBurner(core::TModelCore* parent, core::TModelCore* owner) : TModelFixedDevice(parent, owner) {}
    bool Copy(const core::TModelBase* source) override;
    TPlantBurnerEnum* GetBurnerType() { return &FBurnerType; }

private:
    TPlantBurnerEnum FBurnerType;
};

// A generator that owns exactly one burner. The unique_ptr rules out the compiler's copy
// constructor, so contents are carried over with Copy into an existing boiler.
class TModelHeatingBoiler : public TModelHeatingGenerator {
public:
    TModelHeatingBoiler();
    TModelHeatingBoiler(core::TModelCore* parent, core::TModelCore* owner);
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    TPlantHeatingBoilerEnum* GetBoilerType() { return &FBoilerType; }
    /// Lives and dies with the boiler; in no list of the plant model.
    TModelBurner* GetBurner() { return FBurner.get(); }

private:
    TPlantHeatingBoilerEnum FBoilerType;
    // Created by both constructors and replaced by no method, which is why Copy and Reinitialize
    // use it without a null test.
    std::unique_ptr<TModelBurner> FBurner;
};

// Adds no fields to the generator, so the inherited Copy covers it; only the reset is overridden,
// to restore the generator code.
class TModelBlockTypeThermalPowerStation : public TModelHeatingGenerator {
public:
    TModelBlockTypeThermalPowerStation() { FGeneratorType.SetType(phgBlockTypeThermalPowerStation); }
    TModelBlockTypeThermalPowerStation(core::TModelCore* parent, core::TModelCore* owner)
        : TModelHeatingGenerator(parent, owner)
    {
        FGeneratorType.SetType(phgBlockTypeThermalPowerStation);
    }
    void Reinitialize() override;
};

// The constructors are inherited from the template, so the device type pdtStorage is set without
// any code here.
class TModelStorage : public TModelFixedDevice<pdtStorage, 5> {
public:
    using TModelFixedDevice::TModelFixedDevice;
    bool Copy(const core::TModelBase* source) override;
    TPlantStorageEnum* GetStorageType() { return &FStorageType; }
    TPlantStorageSystemEnum* GetStorageSystem() { return &FSystem; }

private:
    TPlantStorageEnum FStorageType;
    TPlantStorageSystemEnum FSystem;
};

// Beside the five numbers it has two public flags, which start as false and are carried over by
// Copy.
class TModelWell : public TModelFixedDevice<pdtWell, 5> {
public:
    using TModelFixedDevice::TModelFixedDevice;
    bool Copy(const core::TModelBase* source) override;
    TPlantWellEnum* GetWellType() { return &FWellType; }
    bool Flag1 = false;
    bool Flag2 = false;

private:
    TPlantWellEnum FWellType;
};

// Holds the collector's type and the kind of ground it lies in as two separate choices; Copy takes
// over both with the five numbers.
class TModelGroundCollector : public TModelFixedDevice<pdtCollector, 5> {
public:
    using TModelFixedDevice::TModelFixedDevice;
    bool Copy(const core::TModelBase* source) override;
    TPlantGroundCollectorEnum* GetGroundCollectorType() { return &FCollectorType; }
    TGroundEnum* GetGroundType() { return &FGround; }

private:
    TPlantGroundCollectorEnum FCollectorType;
    TGroundEnum FGround;
};

/// The control of a heat-pump plant.
class TModelHeatPumpControl : public TModelControl {
public:
    // Both constructors set the control type, because the base object does not know which control
    // it is part of.
    TModelHeatPumpControl() { GetControlType()->SetType(pccHeatPump); }
    TModelHeatPumpControl(core::TModelCore* parent, core::TModelCore* owner) : TModelControl(parent, owner)
    {
        GetControlType()->SetType(pccHeatPump);
    }
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    TOperatingModeElHeaterEnum* OperatingModeElHeaterType() { return &FMode; }

private:
    // Reset to omelNone, the state without a choice, not to omelDISABLED.
    TOperatingModeElHeaterEnum FMode;
};

} // namespace domain
