-- Heating circuits and radiators of a project: the circuit rows (Regelgruppe), their installation
-- data, the header and points of the circuit's pump curve, the special fittings (keyed by building
-- and circuit number) and the radiators.
-- Booleans are stored as -1/0, GUIDs as upper-case text in braces.

CREATE TABLE Regelgruppe (
    lfdNr INTEGER PRIMARY KEY AUTOINCREMENT,
    GebaeudeNr INTEGER DEFAULT 0,
    OrdnungsNummer INTEGER DEFAULT 0,
    KurzBezeichnung VARCHAR(255),
    RegelgruppeNr INTEGER DEFAULT 0,
    VorlaufTemperatur DOUBLE DEFAULT 70,
    RuecklaufTemperatur DOUBLE DEFAULT 55,
    UUID VARCHAR(38) COLLATE NOCASE,
    Neuberechnen BOOLEAN DEFAULT 0,
    Berechnungsstand TEXT
);
CREATE UNIQUE INDEX Regelgruppe_UUID ON Regelgruppe (UUID);
CREATE INDEX Regelgruppe_GebaeudeNr ON Regelgruppe (GebaeudeNr);

CREATE TABLE CircuitInstallation (
    UUID VARCHAR(38) COLLATE NOCASE,
    MaxLaenge INTEGER DEFAULT 0,
    HasPump BOOLEAN DEFAULT -1,
    HasDDR BOOLEAN DEFAULT 0,
    HasOverflowValve BOOLEAN DEFAULT 0,
    IsTempControlled BOOLEAN DEFAULT 0,
    HasHeatGenerator BOOLEAN DEFAULT 0,
    IsPumpReplaceable BOOLEAN DEFAULT 0,
    CountSteps INTEGER DEFAULT 3,
    IsPumpControlled BOOLEAN DEFAULT -1,
    PumpControlledFrom DOUBLE DEFAULT 0,
    PumpControlledTo DOUBLE DEFAULT 0,
    DisplayUnitControlledPump VARCHAR(10) DEFAULT 'mbar',
    WorkingPointOverflowValve DOUBLE DEFAULT 0,
    DisplayUnitOverflowValve VARCHAR(10) DEFAULT 'mbar',
    DDRRangeFrom DOUBLE DEFAULT 0,
    DDRRangeTo DOUBLE DEFAULT 0,
    NewDDRIfNecessary BOOLEAN DEFAULT 0,
    SonderEinb DOUBLE DEFAULT 0,
    ZusDrVerl DOUBLE DEFAULT 0,
    Volumenstrom DOUBLE DEFAULT 0,
    IsProduced BOOLEAN DEFAULT 0,
    DBName VARCHAR(255),
    PumpName VARCHAR(255),
    IsVorlTemp BOOLEAN DEFAULT 0,
    VorlTemp INTEGER DEFAULT 0,
    IsSEBEinmalig BOOLEAN DEFAULT 0,
    Foerderhoehe DOUBLE DEFAULT 0
);
CREATE UNIQUE INDEX CircuitInstallation_UUID ON CircuitInstallation (UUID);

CREATE TABLE KennlinienNamen (
    CircuitUUID VARCHAR(38) COLLATE NOCASE,
    KennName VARCHAR(255),
    Fest BOOLEAN DEFAULT 0,
    Modif BOOLEAN DEFAULT 0,
    HerstellerID INTEGER DEFAULT 0,
    HerstellerName VARCHAR(255),
    EnergieLabel VARCHAR(50),
    Nennweite VARCHAR(50),
    MaxVolumenstrom DOUBLE DEFAULT 0,
    MinFoerdehoehe DOUBLE DEFAULT 0,
    MaxFoerdehoehe DOUBLE DEFAULT 0,
    ImageName VARCHAR(255)
);
CREATE INDEX KennlinienNamen_CircuitUUID ON KennlinienNamen (CircuitUUID);

CREATE TABLE Kennlinien (
    CircuitUUID VARCHAR(38) COLLATE NOCASE,
    Fest BOOLEAN DEFAULT 0,
    Stufe1 DOUBLE DEFAULT 0,
    Stufe2 DOUBLE DEFAULT 0,
    Stufe3 DOUBLE DEFAULT 0,
    Stufe4 DOUBLE DEFAULT 0,
    Stufe5 DOUBLE DEFAULT 0,
    Stufe6 DOUBLE DEFAULT 0,
    Stufe7 DOUBLE DEFAULT 0,
    Stufe8 DOUBLE DEFAULT 0,
    Volumenstrom DOUBLE DEFAULT 0
);
CREATE INDEX Kennlinien_CircuitUUID ON Kennlinien (CircuitUUID);

CREATE TABLE Sondereinbauten (
    LfdNr INTEGER PRIMARY KEY AUTOINCREMENT,
    GebID INTEGER DEFAULT 0,
    CircuitID INTEGER DEFAULT 0,
    Typ VARCHAR(255),
    DeltaP DOUBLE DEFAULT 0,
    KvWert DOUBLE DEFAULT 0,
    WMZ BOOLEAN DEFAULT 0,
    SprachID INTEGER DEFAULT 0
);
CREATE INDEX Sondereinbauten_Circuit ON Sondereinbauten (GebID, CircuitID);

CREATE TABLE Heizkoerper (
    LfdNr INTEGER PRIMARY KEY AUTOINCREMENT,
    Bezeichnung VARCHAR(255),
    GebaeudeNr INTEGER DEFAULT 0,
    GeschossNr INTEGER DEFAULT 0,
    RegelgruppenNr INTEGER DEFAULT 0,
    RaumNr INTEGER DEFAULT 0,
    HeizkoerperNr INTEGER DEFAULT 0,
    OrdnungsNummer INTEGER DEFAULT 0,
    Typ INTEGER DEFAULT 1,
    Hoehe INTEGER DEFAULT 0,
    Breite INTEGER DEFAULT 0,
    Tiefe INTEGER DEFAULT 0,
    Gliedanzahl INTEGER DEFAULT 0,
    Exponent DOUBLE DEFAULT 0,
    Auslastung DOUBLE DEFAULT 0,
    Leistung DOUBLE DEFAULT 0,
    MassenStrom DOUBLE DEFAULT 0,
    VorlaufTemperatur DOUBLE DEFAULT 0,
    RuecklaufTemperatur DOUBLE DEFAULT 0,
    NormLeistung75_65_20 DOUBLE DEFAULT 0,
    EntfernungZurPumpe INTEGER DEFAULT 2,
    PlattenArt VARCHAR(50),
    UUID VARCHAR(38) COLLATE NOCASE,
    Korrekturfaktor DOUBLE DEFAULT 1,
    Anschlussgroesse VARCHAR(10),
    VentilHersteller VARCHAR(100),
    VentilHerstellerTyp VARCHAR(100),
    Fix BOOLEAN DEFAULT 0,
    Saniert BOOLEAN DEFAULT 0
);
CREATE UNIQUE INDEX Heizkoerper_UUID ON Heizkoerper (UUID);
CREATE INDEX Heizkoerper_Raum ON Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr);

INSERT INTO KVRTABLES (Tabellenname, Version) VALUES
    ('Regelgruppe', '1.052'),
    ('CircuitInstallation', '1.048'),
    ('KennlinienNamen', '1.048'),
    ('Kennlinien', '1.048'),
    ('Sondereinbauten', '1.048'),
    ('Heizkoerper', '1.048');
