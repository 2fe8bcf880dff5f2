-- The tables of a product catalogue database. GUIDs are upper-case text in braces, date-times day
-- numbers, booleans -1/0.

CREATE TABLE TcCatalog (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, SortNum INTEGER,
    ShortDesc VARCHAR(255), LongDesc VARCHAR(255), InfoDesc VARCHAR(255), StampCreate DOUBLE, StampEdit DOUBLE,
    ManufacturerUId VARCHAR(38) COLLATE NOCASE);
CREATE TABLE TcMedia (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, SortNum INTEGER,
    ShortDesc VARCHAR(255), LongDesc VARCHAR(255), InfoDesc VARCHAR(255), MediaName VARCHAR(255),
    MediaLink VARCHAR(255), MediaType INTEGER, CatalogMediaType INTEGER, StampCreate DOUBLE, StampEdit DOUBLE, Media BLOB);
CREATE TABLE TcMediaReference (UId VARCHAR(38) COLLATE NOCASE, MediaUId VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcManufacturer (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255), InfoDesc VARCHAR(255), ContactUId VARCHAR(38) COLLATE NOCASE, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcMaterial (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, SortNum INTEGER,
    ShortDesc VARCHAR(255), LongDesc VARCHAR(255), InfoDesc VARCHAR(255), TemperatureMax DOUBLE, Roughness DOUBLE,
    Class VARCHAR(255), ElasticConstant DOUBLE, LinearExtensionCoefficient DOUBLE, HeatConductivity DOUBLE,
    Density DOUBLE, HeatCapacity DOUBLE, VapourDiffusionCoefficient DOUBLE, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcMaterialTemperature (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, MaterialUId VARCHAR(38) COLLATE NOCASE,
    OId INTEGER, Temperature DOUBLE, HeatConductivity DOUBLE, Density DOUBLE, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcFuel (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, SortNum INTEGER, ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255), InfoDesc VARCHAR(255), FuelType INTEGER, NetCalorificValue DOUBLE,
    GrossCalorificValue DOUBLE, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcColour (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255), InfoDesc VARCHAR(255), StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcStandard (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255), InfoDesc VARCHAR(255), StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcCraft (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255), InfoDesc VARCHAR(255), StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcArticle (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, SortNum INTEGER,
    ShortDesc VARCHAR(255), LongDesc VARCHAR(255), InfoDesc VARCHAR(255), OrderUnit DOUBLE, PackageUnit DOUBLE,
    OrderQuantityMin DOUBLE, RegistrationNumber VARCHAR(255), ArticleNumber VARCHAR(255), ArticleNumberAlt VARCHAR(255),
    MatchCode VARCHAR(255), EanNumber VARCHAR(255), DatanormNumber VARCHAR(255), GroupBuyer VARCHAR(255),
    ColourUId VARCHAR(38) COLLATE NOCASE, MaterialUId VARCHAR(38) COLLATE NOCASE,
    ManufacturerUId VARCHAR(38) COLLATE NOCASE, ValidStartDate DOUBLE, ValidEndDate DOUBLE, PackageUnitType INTEGER,
    OrderUnitType INTEGER, ProductCategoryType INTEGER, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcArticleReference (UId VARCHAR(38) COLLATE NOCASE, ArticleUId VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcArticlePrice (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, ArticleUId VARCHAR(38) COLLATE NOCASE,
    OId INTEGER, SortNum INTEGER, ShortDesc VARCHAR(255), LongDesc VARCHAR(255), InfoDesc VARCHAR(255), Price DOUBLE,
    PriceType INTEGER, PriceCurrencyType INTEGER, PriceCurrencyUnitType INTEGER, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcBasis (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, OId INTEGER, SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255), LongDesc VARCHAR(255), InfoDesc VARCHAR(255), ElementType INTEGER, CategoryType INTEGER,
    GroupType INTEGER, BasisType INTEGER, SubType INTEGER, ApplicationType INTEGER, InstallationSiteType INTEGER,
    InstallationType INTEGER, MaterialUId VARCHAR(38) COLLATE NOCASE, MaterialCasingUId VARCHAR(38) COLLATE NOCASE,
    MaterialOId INTEGER, MaterialCasingOId INTEGER, ManufacturerUId VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcDimension (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, BasisUId VARCHAR(38) COLLATE NOCASE,
    OId INTEGER, SortNum INTEGER, ShortDesc VARCHAR(255), LongDesc VARCHAR(255), InfoDesc VARCHAR(255),
    Thickness DOUBLE, Width DOUBLE, Height DOUBLE, Area DOUBLE, Volume DOUBLE, PnType INTEGER,
    FuelUId VARCHAR(38) COLLATE NOCASE, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcDimensionCalculation (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY,
    DimensionUId VARCHAR(38) COLLATE NOCASE, FlowInletType INTEGER, FlowOutletType INTEGER, Zeta DOUBLE);
CREATE TABLE TcDimensionConnection (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, ShortDesc VARCHAR(255),
    DimensionUId VARCHAR(38) COLLATE NOCASE, ConnectionType INTEGER, Dn VARCHAR(50), DnType INTEGER,
    ConstructionDesignType INTEGER, ConnectionDesignType INTEGER, MajorDiameter DOUBLE, MajorDiameterCasing DOUBLE,
    InnerDiameter DOUBLE, InnerDiameterCasing DOUBLE, Inlet BOOLEAN, Outlet BOOLEAN, ConnectionDesignCollectionOId INTEGER);
CREATE TABLE TcHeatPumpTechData (UId VARCHAR(38) COLLATE NOCASE, DimensionUId VARCHAR(38) COLLATE NOCASE,
    MaxThermalCapacity DOUBLE, MinThermalCapacity DOUBLE, MaxInletTemperature DOUBLE, MinHeatSourceTemperature DOUBLE,
    VariationInHotWaterTemperature DOUBLE, HeatingWaterVolume DOUBLE, VolumetricFlowOnHeatingSide DOUBLE,
    HasAdditionalHeating BOOLEAN, ThermalCapacityAdditionalHeating DOUBLE, StampCreate DOUBLE, StampEdit DOUBLE,
    PRIMARY KEY (UId, DimensionUId));
CREATE TABLE TcHeatPumpCapabilityCurve (OId INTEGER, DimensionUId VARCHAR(38) COLLATE NOCASE, CapabilityType INTEGER,
    ThermalCapacity DOUBLE, ElectricPower DOUBLE, HeatSourceTemperature DOUBLE, InletTemperature DOUBLE,
    StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcBlockTypeThermalPowerStationTechData (UId VARCHAR(38) COLLATE NOCASE,
    DimensionUId VARCHAR(38) COLLATE NOCASE, MaxThermalCapacity DOUBLE, MinThermalCapacity DOUBLE,
    MaxInletTemperature DOUBLE, VariationInHotWaterTemperature DOUBLE, MaxElectricalCapacity DOUBLE,
    MinElectricalCapacity DOUBLE, StampCreate DOUBLE, StampEdit DOUBLE, PRIMARY KEY (UId, DimensionUId));
CREATE TABLE TcBlockTypeThermalPowerStationCapabilityCurve (OId INTEGER, DimensionUId VARCHAR(38) COLLATE NOCASE,
    CapabilityType INTEGER, ThermalCapacity DOUBLE, ElectricPower DOUBLE, HeatSourceTemperature DOUBLE,
    InletTemperature DOUBLE, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcStorageTechData (UId VARCHAR(38) COLLATE NOCASE, DimensionUId VARCHAR(38) COLLATE NOCASE,
    StorageWaterVolume DOUBLE, StorageWaterHeight DOUBLE, StorageTankDiameter DOUBLE, InsulateThickness DOUBLE,
    HeatingWaterVolume DOUBLE, DrinkingWaterVolume DOUBLE, StandbyHeatLoss DOUBLE, StandbyVolume DOUBLE,
    StampCreate DOUBLE, StampEdit DOUBLE, PRIMARY KEY (UId, DimensionUId));
CREATE TABLE TcStoragePerformanceIndexCurve (OId INTEGER, DimensionUId VARCHAR(38) COLLATE NOCASE,
    PerformanceType INTEGER, PerformanceIndex DOUBLE, ContinuousRating DOUBLE, HotWaterVolumeFlow DOUBLE,
    HeatingCircuitWaterVolumeFlow DOUBLE, HeatingCircuitWaterFeedTemperature DOUBLE, ColdWaterTemperature DOUBLE,
    HotWaterOutletTemperature DOUBLE, PressureLost DOUBLE, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcCatalogContent (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY, ReferenceUId VARCHAR(38) COLLATE NOCASE,
    CatalogUId VARCHAR(38) COLLATE NOCASE, ContentLevel INTEGER, SortNum INTEGER, ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255), InfoDesc VARCHAR(255), ContentType INTEGER, StampCreate DOUBLE, StampEdit DOUBLE);
CREATE TABLE TcCatalogContents (UId VARCHAR(38) COLLATE NOCASE PRIMARY KEY,
    CatalogContentUId VARCHAR(38) COLLATE NOCASE, BasisUId VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE, StampEdit DOUBLE);
