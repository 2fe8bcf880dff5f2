-- The pump curves the user defines: one name row per pump, one row per flow with the heads of up to
-- eight speed stages (a negative head: no point).

CREATE TABLE KennlinienNamen (NameID INTEGER PRIMARY KEY AUTOINCREMENT, KennName VARCHAR(255), Fest BOOLEAN DEFAULT 0,
    HerstellerID INTEGER DEFAULT 0, HerstellerName VARCHAR(255), EnergieLabel VARCHAR(50), Nennweite VARCHAR(50),
    MaxVolumenstrom DOUBLE DEFAULT 0, MinFoerdehoehe DOUBLE DEFAULT 0, MaxFoerdehoehe DOUBLE DEFAULT 0,
    ImageName VARCHAR(255));
CREATE TABLE Kennlinien (NameID INTEGER, KennId INTEGER, Volumenstrom DOUBLE DEFAULT 0,
    Stufe1 DOUBLE DEFAULT -1, Stufe2 DOUBLE DEFAULT -1, Stufe3 DOUBLE DEFAULT -1, Stufe4 DOUBLE DEFAULT -1,
    Stufe5 DOUBLE DEFAULT -1, Stufe6 DOUBLE DEFAULT -1, Stufe7 DOUBLE DEFAULT -1, Stufe8 DOUBLE DEFAULT -1);
CREATE INDEX Kennlinien_NameID ON Kennlinien (NameID, KennId);

INSERT INTO KVRTABLES (Tabellenname, Version) VALUES ('KennlinienNamen', '1.049'), ('Kennlinien', '1.049');
-- New tables: files made before them are upgraded when opened.
UPDATE KVRSystem SET Version = '1.049';
