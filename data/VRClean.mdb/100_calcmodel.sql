-- The project's own data, its buildings, their plants and the address rows of owner and buildings.
-- Booleans are stored as -1/0, GUIDs as upper-case text in braces, date-times as day numbers.

CREATE TABLE Projekt (
    LfdNr INTEGER PRIMARY KEY AUTOINCREMENT,
    Projektbezeichnung VARCHAR(255),
    UUID VARCHAR(38) COLLATE NOCASE,
    ProjektAdrID INTEGER DEFAULT 0,
    Normaussentemperatur DOUBLE DEFAULT 0,
    JahresmittelAussentemp DOUBLE DEFAULT 0,
    KlimaOrt VARCHAR(255),
    KlimaOrt_ID INTEGER DEFAULT 0,
    Sachbearbeiter VARCHAR(255),
    Programmversion VARCHAR(100),
    LastChange DATETIME,
    ErstelltAm DATETIME,
    Erfassung BOOLEAN DEFAULT 0,
    PowerFaktor INTEGER DEFAULT 100
);

CREATE TABLE Gebaeude (
    LfdNr INTEGER PRIMARY KEY AUTOINCREMENT,
    GebaeudeNr INTEGER DEFAULT 0,
    Ordnungsnummer INTEGER DEFAULT 0,
    KurzBezeichnung VARCHAR(255),
    UUID VARCHAR(38) COLLATE NOCASE,
    AdrID INTEGER DEFAULT 0,
    GebKatName VARCHAR(255),
    BildPfad VARCHAR(255),
    Sanierungsalternative BOOLEAN DEFAULT 0,
    GebIDSan INTEGER DEFAULT 0,
    EigenesBild BOOLEAN DEFAULT 0,
    EigenesBildPfad VARCHAR(255),
    Baujahr INTEGER DEFAULT 0,
    hpGUID VARCHAR(38) COLLATE NOCASE,
    Neuberechnen BOOLEAN DEFAULT 0
);
CREATE UNIQUE INDEX Gebaeude_UUID ON Gebaeude (UUID);
CREATE INDEX Gebaeude_GebaeudeNr ON Gebaeude (GebaeudeNr);

CREATE TABLE Anlage (
    LfdNr INTEGER PRIMARY KEY AUTOINCREMENT,
    GebaeudeNr INTEGER DEFAULT 0,
    AnlageTyp INTEGER DEFAULT 0,
    WarmErzTyp INTEGER DEFAULT 1,
    MaxTemper DOUBLE DEFAULT 0,
    MinTemper DOUBLE DEFAULT 45,
    RuckTemper DOUBLE DEFAULT 0,
    MinTemperGef BOOLEAN DEFAULT 0,
    UUID VARCHAR(38) COLLATE NOCASE
);
CREATE UNIQUE INDEX Anlage_UUID ON Anlage (UUID);
CREATE INDEX Anlage_GebaeudeNr ON Anlage (GebaeudeNr);

CREATE TABLE Contacts (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Title VARCHAR(50),
    FirstName VARCHAR(100),
    LastName VARCHAR(100),
    Address VARCHAR(255),
    City VARCHAR(100),
    Zip VARCHAR(20),
    Country VARCHAR(10),
    Note VARCHAR(255),
    Phone1 VARCHAR(50),
    Phone2 VARCHAR(50),
    Category INTEGER DEFAULT 0,
    EMail VARCHAR(255),
    HouseNo VARCHAR(20),
    Company VARCHAR(255),
    PathCompanyLogo VARCHAR(255),
    LogoAusrichtung INTEGER DEFAULT 0,
    UUID VARCHAR(38) COLLATE NOCASE
);

INSERT INTO KVRTABLES (Tabellenname, Version) VALUES
    ('Projekt', '1.048'),
    ('Gebaeude', '1.051'),
    ('Anlage', '1.048'),
    ('Contacts', '1.048');
