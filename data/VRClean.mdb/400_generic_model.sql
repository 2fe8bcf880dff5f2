-- The tables of the generic domain model in the project file: project record and options (Pr),
-- building model with its media files (Bm), contacts (Cm), plant model (Pm), profiles (Pd) and
-- sites (Sm). GUIDs are upper-case text in braces; date-times day numbers; booleans -1/0.
-- The planner's file is kept in the BLOB column Media of BmMedia.

CREATE TABLE PrProject (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PrProject_UUID ON PrProject (UUID);

CREATE TABLE PrProjectOption (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    ProjectUUID VARCHAR(38) COLLATE NOCASE,
    ClassType VARCHAR(255),
    ClassValue TEXT,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PrProjectOption_UUID ON PrProjectOption (UUID);

CREATE TABLE BmBuilding (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    BIMUUID VARCHAR(38) COLLATE NOCASE,
    ElevationOfTerrain DOUBLE DEFAULT 0,
    ElevationOfRefHeight DOUBLE DEFAULT 0,
    YearOfConstruction DOUBLE DEFAULT 0,
    HeatableLivingArea DOUBLE DEFAULT 0,
    HeatedVolumeOfBuilding DOUBLE DEFAULT 0,
    BuildingType INTEGER DEFAULT 0,
    BuildingLocationType INTEGER DEFAULT 0,
    BuildingAdditionType INTEGER DEFAULT 0,
    BuildingSurfaceShapeType INTEGER DEFAULT 0,
    BuildingRoofType INTEGER DEFAULT 0,
    BuildingFacadeType INTEGER DEFAULT 0,
    HasSkylight BOOLEAN DEFAULT 0,
    RoofHeatingType INTEGER DEFAULT 0,
    BasementIsHeated BOOLEAN DEFAULT 0,
    HasBasement BOOLEAN DEFAULT 0,
    FloorHeight DOUBLE DEFAULT 0,
    BuildingBasicFloorArea DOUBLE DEFAULT 0,
    NumberOfCompleteStoreys INTEGER DEFAULT 0,
    NumberOfApartments INTEGER DEFAULT 0,
    WindowIsoType INTEGER DEFAULT 0,
    SkylightIsoType INTEGER DEFAULT 0,
    UsefulFloorArea DOUBLE DEFAULT 0,
    Length DOUBLE DEFAULT 0,
    Width DOUBLE DEFAULT 0,
    CharacteristicLength03 DOUBLE DEFAULT 0,
    CharacteristicLength04 DOUBLE DEFAULT 0,
    CharacteristicLength05 DOUBLE DEFAULT 0,
    CharacteristicLength06 DOUBLE DEFAULT 0,
    CharacteristicLength07 DOUBLE DEFAULT 0,
    CharacteristicLength08 DOUBLE DEFAULT 0,
    Height DOUBLE DEFAULT 0,
    Perimeter DOUBLE DEFAULT 0,
    BuildingConstructionType INTEGER DEFAULT 0,
    BuildingHeatingType INTEGER DEFAULT 0,
    InsideTemperature DOUBLE DEFAULT 0,
    AmbientTemperature DOUBLE DEFAULT 0,
    PartOfUnheatedArea DOUBLE DEFAULT 0,
    NumberOfRoofStoreys INTEGER DEFAULT 0,
    AtticHeight DOUBLE DEFAULT 0,
    BasementHeight DOUBLE DEFAULT 0,
    JambWallHeight DOUBLE DEFAULT 0,
    RoofSlope DOUBLE DEFAULT 0,
    RoofGableSlope DOUBLE DEFAULT 0,
    H1 DOUBLE DEFAULT 0,
    H2 DOUBLE DEFAULT 0,
    S1 DOUBLE DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX BmBuilding_UUID ON BmBuilding (UUID);

CREATE TABLE BmMedia (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    MediaName VARCHAR(255),
    MediaLink VARCHAR(255),
    MediaType INTEGER DEFAULT 0,
    BuildingMediaType INTEGER DEFAULT 0,
    Media BLOB,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX BmMedia_UUID ON BmMedia (UUID);

CREATE TABLE BmMediaReference (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    MediaUUID VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX BmMediaReference_UUID ON BmMediaReference (UUID);

CREATE TABLE BmZone (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    BIMUUID VARCHAR(38) COLLATE NOCASE,
    ParentUUID VARCHAR(38) COLLATE NOCASE,
    ZoneType INTEGER DEFAULT 0,
    HeatingType INTEGER DEFAULT 0,
    InsideTemperature DOUBLE DEFAULT 0,
    Length DOUBLE DEFAULT 0,
    Width DOUBLE DEFAULT 0,
    Area DOUBLE DEFAULT 0,
    Height DOUBLE DEFAULT 0,
    Volume DOUBLE DEFAULT 0,
    AreaType INTEGER DEFAULT 0,
    VolumeType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX BmZone_UUID ON BmZone (UUID);

CREATE TABLE BmZoneReference (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    ReferenceToUUID VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX BmZoneReference_UUID ON BmZoneReference (UUID);

CREATE TABLE BmElement (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    BIMUUID VARCHAR(38) COLLATE NOCASE,
    ParentUUID VARCHAR(38) COLLATE NOCASE,
    ReferenceUUID VARCHAR(38) COLLATE NOCASE,
    ElementType INTEGER DEFAULT 0,
    -- The element's uninterpreted values; the defaults are the model's, so that rows of files
    -- made before these columns read back as new elements.
    Value8 INTEGER DEFAULT 0,
    Value9 INTEGER DEFAULT 0,
    Value11 DOUBLE DEFAULT (-987654321.99),
    Value12 DOUBLE DEFAULT (-987654321.99),
    Value14 DOUBLE DEFAULT 0,
    Value15 DOUBLE DEFAULT 0,
    Value16 DOUBLE DEFAULT 0,
    Value17 DOUBLE DEFAULT 0,
    Value18 DOUBLE DEFAULT 0,
    Value19 DOUBLE DEFAULT 0,
    Value20 DOUBLE DEFAULT 0,
    Value21 DOUBLE DEFAULT 0,
    Value22 DOUBLE DEFAULT (-987654321.99),
    Value23 DOUBLE DEFAULT 0,
    Value24 DOUBLE DEFAULT 0,
    Value25 DOUBLE DEFAULT (-987654321.99),
    Value26 INTEGER DEFAULT 1,
    Text27 TEXT,
    Value28 INTEGER DEFAULT 0,
    Text29 TEXT,
    Value30 INTEGER DEFAULT 0,
    Value33 DOUBLE DEFAULT 0,
    Value34 DOUBLE DEFAULT (-987654321.99),
    Value35 DOUBLE DEFAULT (-987654321.99),
    Value36 DOUBLE DEFAULT (-987654321.99),
    Value37 DOUBLE DEFAULT (-987654321.99),
    Value38 DOUBLE DEFAULT (-987654321.99),
    Value39 DOUBLE DEFAULT 0,
    Value40 DOUBLE DEFAULT 0,
    Value41 DOUBLE DEFAULT 0,
    Value42 DOUBLE DEFAULT 0,
    Value43 DOUBLE DEFAULT 0,
    Value44 DOUBLE DEFAULT 0,
    Value45 DOUBLE DEFAULT 0,
    Value46 DOUBLE DEFAULT (-987654321.99),
    Value47 DOUBLE DEFAULT (-987654321.99),
    Value48 INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX BmElement_UUID ON BmElement (UUID);

CREATE TABLE BmElementReference (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    ReferenceFromUUID VARCHAR(38) COLLATE NOCASE,
    ReferenceType INTEGER DEFAULT 0,
    ReferenceToUUID VARCHAR(38) COLLATE NOCASE,
    LocalReferenceUUID VARCHAR(38) COLLATE NOCASE,
    AssigmentDirectionType INTEGER DEFAULT 0,
    Orientation INTEGER DEFAULT 0,
    AdjacentType INTEGER DEFAULT 0,
    AdjacentTemperature DOUBLE DEFAULT 0,
    CharacteristicLength DOUBLE DEFAULT 0,
    CharacteristicArea DOUBLE DEFAULT 0,
    Rsi DOUBLE DEFAULT 0,
    Rse DOUBLE DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX BmElementReference_UUID ON BmElementReference (UUID);

CREATE TABLE BmElementEnergyConsulting (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    CladdingSurface BOOLEAN DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX BmElementEnergyConsulting_UUID ON BmElementEnergyConsulting (UUID);

CREATE TABLE CmContact (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    CIMUUID VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX CmContact_UUID ON CmContact (UUID);

CREATE TABLE CmConnect (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    ContactUUID VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX CmConnect_UUID ON CmConnect (UUID);

CREATE TABLE CmAddress (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    ContactUUID VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX CmAddress_UUID ON CmAddress (UUID);

CREATE TABLE PmPlant (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    PIMUUID VARCHAR(38) COLLATE NOCASE,
    CategoryType INTEGER DEFAULT 0,
    GroupType INTEGER DEFAULT 0,
    BasisType INTEGER DEFAULT 0,
    SubType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PmPlant_UUID ON PmPlant (UUID);

CREATE TABLE PmDevice (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    PlantUUID VARCHAR(38) COLLATE NOCASE,
    ParentUUID VARCHAR(38) COLLATE NOCASE,
    EnvironmentUUID VARCHAR(38) COLLATE NOCASE,
    CategoryType INTEGER DEFAULT 0,
    GroupType INTEGER DEFAULT 0,
    BasisType INTEGER DEFAULT 0,
    SubType INTEGER DEFAULT 0,
    ManufactureDate DOUBLE DEFAULT 0,
    CatalogUUID VARCHAR(38) COLLATE NOCASE,
    CatalogSystemUUID VARCHAR(38) COLLATE NOCASE,
    CatalogBasisUUID VARCHAR(38) COLLATE NOCASE,
    CatalogDimensionUUID VARCHAR(38) COLLATE NOCASE,
    InternalVolume DOUBLE DEFAULT 0,
    RatedFlowTemperature DOUBLE DEFAULT 0,
    RatedReturnTemperature DOUBLE DEFAULT 0,
    RatedAmbientTemperature DOUBLE DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PmDevice_UUID ON PmDevice (UUID);

CREATE TABLE PmDeviceUnit (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    PlantUUID VARCHAR(38) COLLATE NOCASE,
    CategoryType INTEGER DEFAULT 0,
    GroupType INTEGER DEFAULT 0,
    BasisType INTEGER DEFAULT 0,
    SubType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PmDeviceUnit_UUID ON PmDeviceUnit (UUID);

CREATE TABLE PmDeviceUnitReference (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    ReferenceToUUID VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PmDeviceUnitReference_UUID ON PmDeviceUnitReference (UUID);

CREATE TABLE PmPipeline (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    PlantUUID VARCHAR(38) COLLATE NOCASE,
    ParentUUID VARCHAR(38) COLLATE NOCASE,
    EnvironmentUUID VARCHAR(38) COLLATE NOCASE,
    CategoryType INTEGER DEFAULT 0,
    GroupType INTEGER DEFAULT 0,
    BasisType INTEGER DEFAULT 0,
    SubType INTEGER DEFAULT 0,
    ManufactureDate DOUBLE DEFAULT 0,
    CatalogUUID VARCHAR(38) COLLATE NOCASE,
    CatalogSystemUUID VARCHAR(38) COLLATE NOCASE,
    CatalogBasisUUID VARCHAR(38) COLLATE NOCASE,
    CatalogDimensionUUID VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PmPipeline_UUID ON PmPipeline (UUID);

CREATE TABLE PmControl (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    PIMUUID VARCHAR(38) COLLATE NOCASE,
    CategoryType INTEGER DEFAULT 0,
    GroupType INTEGER DEFAULT 0,
    BasisType INTEGER DEFAULT 0,
    SubType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PmControl_UUID ON PmControl (UUID);

CREATE TABLE PmEnvironment (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    PIMUUID VARCHAR(38) COLLATE NOCASE,
    HeatingType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PmEnvironment_UUID ON PmEnvironment (UUID);

CREATE TABLE PmConnection (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    PIMUUID VARCHAR(38) COLLATE NOCASE,
    ElementUUID VARCHAR(38) COLLATE NOCASE,
    ConnectionType INTEGER DEFAULT 0,
    FlowType INTEGER DEFAULT 0,
    FlowDirectionType INTEGER DEFAULT 0,
    ConnectedToUUID VARCHAR(38) COLLATE NOCASE,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PmConnection_UUID ON PmConnection (UUID);

CREATE TABLE PdProfile (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    PDMUUID VARCHAR(38) COLLATE NOCASE,
    ProfileType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PdProfile_UUID ON PdProfile (UUID);

CREATE TABLE PdProfileUsage (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    UsageType INTEGER DEFAULT 0,
    DayType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PdProfileUsage_UUID ON PdProfileUsage (UUID);

CREATE TABLE PdProfileTariff (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    TariffType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PdProfileTariff_UUID ON PdProfileTariff (UUID);

CREATE TABLE PdProfileContractRateTariff (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    TariffUUID VARCHAR(38) COLLATE NOCASE,
    CatalogUUID VARCHAR(38) COLLATE NOCASE,
    CatalogSystemUUID VARCHAR(38) COLLATE NOCASE,
    CatalogBasisUUID VARCHAR(38) COLLATE NOCASE,
    CatalogDimensionUUID VARCHAR(38) COLLATE NOCASE,
    TimeRateFrom DOUBLE DEFAULT 0,
    TimeRateTo DOUBLE DEFAULT 0,
    ProfileContractRateTariffType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PdProfileContractRateTariff_UUID ON PdProfileContractRateTariff (UUID);

CREATE TABLE PdProfileReference (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    ReferenceToUUID VARCHAR(38) COLLATE NOCASE,
    ReferenceClassType INTEGER DEFAULT 0,
    ReferenceClass VARCHAR(255),
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX PdProfileReference_UUID ON PdProfileReference (UUID);

CREATE TABLE SmSite (
    UUID VARCHAR(38) COLLATE NOCASE,
    Id INTEGER DEFAULT 0,
    SortNum INTEGER DEFAULT 0,
    ShortDesc VARCHAR(255),
    LongDesc VARCHAR(255),
    InfoDesc TEXT,
    SIMUUID VARCHAR(38) COLLATE NOCASE,
    SiteType INTEGER DEFAULT 0,
    StampCreate DOUBLE,
    StampEdit DOUBLE
);
CREATE INDEX SmSite_UUID ON SmSite (UUID);

INSERT INTO KVRTABLES (Tabellenname, Version) VALUES
    ('PrProject', '1.049'),
    ('PrProjectOption', '1.049'),
    ('BmBuilding', '1.049'),
    ('BmMedia', '1.049'),
    ('BmMediaReference', '1.049'),
    ('BmZone', '1.049'),
    ('BmZoneReference', '1.049'),
    ('BmElement', '1.050'),
    ('BmElementReference', '1.049'),
    ('BmElementEnergyConsulting', '1.049'),
    ('CmContact', '1.049'),
    ('CmConnect', '1.049'),
    ('CmAddress', '1.049'),
    ('PmPlant', '1.049'),
    ('PmDevice', '1.049'),
    ('PmDeviceUnit', '1.049'),
    ('PmDeviceUnitReference', '1.049'),
    ('PmPipeline', '1.049'),
    ('PmControl', '1.049'),
    ('PmEnvironment', '1.049'),
    ('PmConnection', '1.049'),
    ('PdProfile', '1.049'),
    ('PdProfileUsage', '1.049'),
    ('PdProfileTariff', '1.049'),
    ('PdProfileContractRateTariff', '1.049'),
    ('PdProfileReference', '1.049'),
    ('SmSite', '1.049');
