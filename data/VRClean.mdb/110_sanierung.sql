-- Renovation presets of the variant buildings: one row per variant, one column per preset.
-- Booleans are stored as -1/0, GUIDs as upper-case text in braces.

CREATE TABLE SanierungVorgaben (
    LfdNr INTEGER PRIMARY KEY AUTOINCREMENT,
    GebID INTEGER DEFAULT 0,
    UUID VARCHAR(38) COLLATE NOCASE,
    IsSanierAW BOOLEAN DEFAULT 0,
    IsSanierDA BOOLEAN DEFAULT 0,
    IsSanierAF BOOLEAN DEFAULT 0,
    IsSanierAT BOOLEAN DEFAULT 0,
    IsSanierFB BOOLEAN DEFAULT 0,
    IsSanierDE BOOLEAN DEFAULT 0,
    IsSanierIW BOOLEAN DEFAULT 0,
    AWErsetz BOOLEAN DEFAULT 0,
    IWErsetz BOOLEAN DEFAULT 0,
    DAErsetz BOOLEAN DEFAULT 0,
    DEErsetz BOOLEAN DEFAULT 0,
    FBErsetz BOOLEAN DEFAULT 0,
    AWDicke DOUBLE DEFAULT 0,
    DADicke DOUBLE DEFAULT 0,
    IWDicke DOUBLE DEFAULT 0,
    DEDicke DOUBLE DEFAULT 0,
    FBDicke DOUBLE DEFAULT 0,
    AFUWert DOUBLE DEFAULT 0,
    ATUWert DOUBLE DEFAULT 0,
    AFKatalogID INTEGER DEFAULT 0,
    ATKatalogID INTEGER DEFAULT 0,
    IsSpreizung BOOLEAN DEFAULT -1,
    Spreizung DOUBLE DEFAULT 30,
    KesselNr INTEGER DEFAULT 0,
    KesselTabID INTEGER DEFAULT 0,
    Vorlauftemperatur DOUBLE DEFAULT 55,
    HKTyp INTEGER DEFAULT 2,
    HKHoeheMax INTEGER DEFAULT 0,
    HKHoeheMin INTEGER DEFAULT 0,
    HKTiefeMax INTEGER DEFAULT 0,
    HKTiefeMin INTEGER DEFAULT 0,
    HKLaengeMax INTEGER DEFAULT 0,
    HKLaengeMin INTEGER DEFAULT 0,
    IsGliedLaenge BOOLEAN DEFAULT -1,
    IsTiefeTyp BOOLEAN DEFAULT -1,
    IsHoehe BOOLEAN DEFAULT -1,
    KesselGUID VARCHAR(38) COLLATE NOCASE DEFAULT '{00000000-0000-0000-0000-000000000000}'
);
CREATE UNIQUE INDEX SanierungVorgaben_UUID ON SanierungVorgaben (UUID);
CREATE INDEX SanierungVorgaben_GebID ON SanierungVorgaben (GebID);

INSERT INTO KVRTABLES (Tabellenname, Version) VALUES ('SanierungVorgaben', '1.048');
