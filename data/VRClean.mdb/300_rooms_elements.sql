-- Rooms of a project, the building elements of each room and the element catalogue of each building.
-- Booleans are stored as -1/0, GUIDs as upper-case text in braces.
-- An element row belongs to the room whose GebaeudeNr and RaumNr it carries; GeschossNr of an
-- element row is always 0.

CREATE TABLE Raum (
    lfdNr INTEGER PRIMARY KEY AUTOINCREMENT,
    GebaeudeNr INTEGER DEFAULT 0,
    GeschossNr INTEGER DEFAULT 0,
    Geschoss VARCHAR(255),
    RegelgruppeNr INTEGER DEFAULT 0,
    RaumNr INTEGER DEFAULT 0,
    OrdnungsNummer INTEGER DEFAULT 0,
    AnwenderRaumNummer VARCHAR(255),
    KurzBezeichnung VARCHAR(255),
    Laenge DOUBLE DEFAULT 0,
    Breite DOUBLE DEFAULT 0,
    RaumHoehe DOUBLE DEFAULT 0,
    IstUeberallGleichHoch BOOLEAN DEFAULT -1,
    GrundFlaeche DOUBLE DEFAULT 0,
    Volumen DOUBLE DEFAULT 0,
    Raumart INTEGER DEFAULT 0,
    Beheizt BOOLEAN DEFAULT -1,
    NormInnenTemperatur INTEGER DEFAULT 20,
    manuelleEingabeHL BOOLEAN DEFAULT 0,
    NormHeizlast DOUBLE DEFAULT 0,
    TransmissionsWaermeverlust DOUBLE DEFAULT 0,
    NettoHeizlast DOUBLE DEFAULT 0,
    UUID VARCHAR(38) COLLATE NOCASE,
    LuftdurchlaessigkeitswertN50 DOUBLE DEFAULT 0
);
CREATE UNIQUE INDEX Raum_UUID ON Raum (UUID);
CREATE INDEX Raum_GebaeudeNr ON Raum (GebaeudeNr, RaumNr);

CREATE TABLE Bauteil (
    LfdNr INTEGER PRIMARY KEY AUTOINCREMENT,
    GebaeudeNr SMALLINT DEFAULT 0,
    GeschossNr SMALLINT DEFAULT 0,
    RaumNr SMALLINT DEFAULT 0,
    BauteilNr SMALLINT DEFAULT 0,
    OrdnungsNummer SMALLINT DEFAULT 0,
    KurzBezeichnung VARCHAR(40),
    Himmelsrichtung SMALLINT DEFAULT 0,
    BauteilTyp INTEGER DEFAULT 0,
    AngrenzArt INTEGER DEFAULT 0,
    AngrenzTemperatur DOUBLE DEFAULT 0,
    Breite DOUBLE DEFAULT 0,
    Laenge DOUBLE DEFAULT 0,
    IstRaumhoch BOOLEAN DEFAULT 0,
    IstRechteckig BOOLEAN DEFAULT -1,
    IstAbzugsflaeche BOOLEAN DEFAULT 0,
    BruttoFlaecheEinzeln DOUBLE DEFAULT 0,
    ParentBauteilNr INTEGER DEFAULT 0,
    BruttoFlaeche DOUBLE DEFAULT 0,
    AbzugsFlaeche DOUBLE DEFAULT 0,
    NettoFlaeche DOUBLE DEFAULT 0,
    Katalog_ID SMALLINT DEFAULT 0,
    U_Wert DOUBLE DEFAULT 0,
    InnenTemperatur SMALLINT DEFAULT 0,
    TransmissionsWaermeVerlust DOUBLE DEFAULT 0,
    Lambda DOUBLE DEFAULT 0,
    Dicke DOUBLE DEFAULT 0,
    UUID VARCHAR(38) COLLATE NOCASE,
    xmlRefId INTEGER,
    AngrenzGeschNr INTEGER DEFAULT 0,
    AngrenzRaumNr INTEGER DEFAULT 0,
    Neigung DOUBLE DEFAULT 0,
    AbmessungString VARCHAR(255),
    StatusHL INTEGER DEFAULT 0,
    U_Wert_korrigiert DOUBLE DEFAULT 0
);
CREATE INDEX Bauteil_Raum ON Bauteil (GebaeudeNr, RaumNr, OrdnungsNummer);

CREATE TABLE BauteilKatalog (
    Bauteil_ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Kennzeichen VARCHAR(10),
    Angrenzbedingung VARCHAR(10),
    Kennung VARCHAR(25),
    Bauteilbezeichnung VARCHAR(100),
    Beschreibung TEXT,
    "U-Wert" DOUBLE DEFAULT 0,
    Schichten TEXT,
    Editierbar BOOLEAN DEFAULT 0,
    F_GWert DOUBLE DEFAULT 0,
    F_Sonne DOUBLE DEFAULT 0,
    F_Rahmen DOUBLE DEFAULT 0,
    BauteilDicke DOUBLE DEFAULT 0,
    OrgKatalog VARCHAR(255),
    OrgKatalogID INTEGER DEFAULT 0,
    GebKatName VARCHAR(255),
    GebUUID VARCHAR(38) COLLATE NOCASE,
    ImportAusXML BOOLEAN DEFAULT 0,
    DefaultBauteil BOOLEAN DEFAULT 0,
    EigenBauteil BOOLEAN DEFAULT 0,
    FensterTuer BOOLEAN DEFAULT 0,
    Geaendert BOOLEAN DEFAULT 0,
    "U-WertStandard" DOUBLE DEFAULT 0,
    Verwendet BOOLEAN DEFAULT 0
);
CREATE INDEX BauteilKatalog_GebUUID ON BauteilKatalog (GebUUID, Kennzeichen);

INSERT INTO KVRTABLES (Tabellenname, Version) VALUES
    ('Raum', '1.048'),
    ('Bauteil', '1.048'),
    ('BauteilKatalog', '1.048');
