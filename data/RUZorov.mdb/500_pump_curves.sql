-- Pump curves of common circulating pumps for the pump choice. The model names are generic size
-- designations (wet-rotor pump, nominal width, greatest head in m), not products; the heads (m) per
-- speed stage over the volume flow (m3/h) follow the orders of magnitude of public data sheets of
-- small wet-rotor circulators. A negative head means that the stage has no point at that flow. The
-- maker numbers are those the program's maker table names (1 and 2), so that the pump choice and the
-- pump page show a maker for every shipped pump.

CREATE TABLE KennlinienFestNamen (NameID INTEGER PRIMARY KEY, KennName VARCHAR(255), Fest BOOLEAN DEFAULT 0,
    BasisGUID VARCHAR(38) COLLATE NOCASE, DimGUID VARCHAR(38) COLLATE NOCASE, HerstellerID INTEGER DEFAULT 0,
    SortID INTEGER DEFAULT 0, EnergieLabel VARCHAR(50), Nennweite VARCHAR(50), MaxVolumenstrom DOUBLE DEFAULT 0,
    MinFoerdehoehe DOUBLE DEFAULT 0, MaxFoerdehoehe DOUBLE DEFAULT 0, Zwillingspumpe BOOLEAN DEFAULT 0,
    ImageName VARCHAR(255));
CREATE TABLE KennlinienFest (NameID INTEGER, KennId INTEGER, Volumenstrom DOUBLE DEFAULT 0,
    Stufe1 DOUBLE DEFAULT -1, Stufe2 DOUBLE DEFAULT -1, Stufe3 DOUBLE DEFAULT -1, Stufe4 DOUBLE DEFAULT -1,
    Stufe5 DOUBLE DEFAULT -1, Stufe6 DOUBLE DEFAULT -1, Stufe7 DOUBLE DEFAULT -1, Stufe8 DOUBLE DEFAULT -1);
CREATE INDEX KennlinienFest_NameID ON KennlinienFest (NameID, KennId);

INSERT INTO KennlinienFestNamen VALUES (1, 'Nassläufer 25-4', 0, '{4768EDBB-90AC-5C7F-8F6C-5F2CA11B3026}', '{B2E7278F-A9D8-5A5F-AE38-B04296E2562C}', 1, 1, 'A', 'DN 25', 3, 0.0, 4.0, 0, 'Nasslaeufer_25.jpg');
INSERT INTO KennlinienFest VALUES (1, 1, 0, 2.0, 3.0, 4.0, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (1, 2, 0.5, 1.7, 2.7, 3.7, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (1, 3, 1, 1.2, 2.2, 3.2, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (1, 4, 1.5, 0.5, 1.5, 2.5, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (1, 5, 2, -1, 0.7, 1.7, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (1, 6, 2.5, -1, -1, 0.8, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (1, 7, 3, -1, -1, 0.0, -1, -1, -1, -1, -1);

INSERT INTO KennlinienFestNamen VALUES (2, 'Nassläufer 25-6', 0, '{0CE958EA-843B-5A62-87C8-4F0DBB1C482A}', '{EE79495D-6C62-5B08-9ADC-8F0A7811E914}', 1, 2, 'A', 'DN 25', 3.5, 0.1, 6.0, 0, 'Nasslaeufer_25.jpg');
INSERT INTO KennlinienFest VALUES (2, 8, 0, 3.0, 4.5, 6.0, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (2, 9, 0.5, 2.6, 4.1, 5.6, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (2, 10, 1, 2.0, 3.5, 5.0, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (2, 11, 1.5, 1.1, 2.6, 4.2, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (2, 12, 2, 0.1, 1.5, 3.2, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (2, 13, 2.5, -1, 0.2, 2.0, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (2, 14, 3, -1, -1, 0.6, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (2, 15, 3.5, -1, -1, -1, -1, -1, -1, -1, -1);

INSERT INTO KennlinienFestNamen VALUES (3, 'Nassläufer 32-8', 0, '{0AAF9928-7CD6-5C14-8AFA-5CAEDAD75E83}', '{F22CD6A0-4353-57CE-AA49-F9DFAE59573D}', 2, 1, 'B', 'DN 32', 4, 0.0, 8.0, 0, 'Nasslaeufer_32.jpg');
INSERT INTO KennlinienFest VALUES (3, 16, 0, 4.0, 6.0, 8.0, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (3, 17, 0.5, 3.7, 5.7, 7.7, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (3, 18, 1, 3.2, 5.2, 7.2, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (3, 19, 1.5, 2.5, 4.5, 6.5, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (3, 20, 2, 1.6, 3.6, 5.6, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (3, 21, 2.5, 0.5, 2.5, 4.5, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (3, 22, 3, -1, 1.2, 3.2, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (3, 23, 3.5, -1, -1, 1.7, -1, -1, -1, -1, -1);
INSERT INTO KennlinienFest VALUES (3, 24, 4, -1, -1, 0.0, -1, -1, -1, -1, -1);
