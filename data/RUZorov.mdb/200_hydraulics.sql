-- Base data of the radiator and valve calculation.
--
-- HeizkoerperDaten: rated outputs at 75/65/20 degC and radiator exponents in the style of EN 442
-- test reports. Sectional radiators (cast "Guss-Radiator", steel "Stahl-Radiator") give the output of
-- one section per overall height and depth; panel radiators ("Platten-HK") the output of one radiator
-- per height, length and panel type, from typical outputs per metre of length. "Anderer Typ" carries
-- only the default exponent: such radiators are rated by the user.
-- VentilDaten: presetting steps of thermostatic valve bodies (kv in m3/h at each step, "N" fully
-- open, KvGrenz the kv limit of the valve); Prio 1 is a maker's first choice per connection size,
-- Prio 2 the larger body.
-- SonderEinbKVWert: the kinds of special fittings in a circuit with their kv values, in two groups
-- (WMZ: the heat meter's parts, the other fittings). A row with AusnNr > 0 stands for a device that
-- is rated by a fixed pressure drop up to its largest volume flow Maxim.

CREATE TABLE HeizkoerperDaten (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    HKArt VARCHAR(50),
    HKHoehe INTEGER DEFAULT 0,
    HKTiefe INTEGER DEFAULT 0,
    HKLaenge INTEGER DEFAULT 0,
    PlattenTyp VARCHAR(10),
    Leistung DOUBLE DEFAULT 0,
    Exponent DOUBLE DEFAULT 1.3
);
CREATE INDEX HeizkoerperDaten_Art ON HeizkoerperDaten (HKArt, HKHoehe);

-- Cast-iron column radiators, output per section.
INSERT INTO HeizkoerperDaten (HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung, Exponent) VALUES
    ('Guss-Radiator', 300, 160, 0, '', 49, 1.30),
    ('Guss-Radiator', 300, 220, 0, '', 67, 1.30),
    ('Guss-Radiator', 450, 110, 0, '', 50, 1.30),
    ('Guss-Radiator', 450, 160, 0, '', 73, 1.30),
    ('Guss-Radiator', 450, 220, 0, '', 99, 1.30),
    ('Guss-Radiator', 600, 110, 0, '', 68, 1.30),
    ('Guss-Radiator', 600, 160, 0, '', 94, 1.30),
    ('Guss-Radiator', 600, 220, 0, '', 126, 1.30),
    ('Guss-Radiator', 750, 110, 0, '', 84, 1.30),
    ('Guss-Radiator', 750, 160, 0, '', 115, 1.30),
    ('Guss-Radiator', 750, 220, 0, '', 152, 1.30),
    ('Guss-Radiator', 900, 110, 0, '', 99, 1.30),
    ('Guss-Radiator', 900, 160, 0, '', 136, 1.30),
    ('Guss-Radiator', 900, 220, 0, '', 178, 1.30),
    ('Guss-Radiator', 1000, 160, 0, '', 149, 1.30);

-- Steel column radiators, output per section.
INSERT INTO HeizkoerperDaten (HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung, Exponent) VALUES
    ('Stahl-Radiator', 300, 160, 0, '', 37, 1.28),
    ('Stahl-Radiator', 300, 220, 0, '', 50, 1.28),
    ('Stahl-Radiator', 450, 110, 0, '', 37, 1.28),
    ('Stahl-Radiator', 450, 160, 0, '', 52, 1.28),
    ('Stahl-Radiator', 450, 220, 0, '', 70, 1.28),
    ('Stahl-Radiator', 600, 110, 0, '', 48, 1.29),
    ('Stahl-Radiator', 600, 160, 0, '', 67, 1.29),
    ('Stahl-Radiator', 600, 220, 0, '', 89, 1.29),
    ('Stahl-Radiator', 900, 110, 0, '', 70, 1.30),
    ('Stahl-Radiator', 900, 160, 0, '', 96, 1.30),
    ('Stahl-Radiator', 900, 220, 0, '', 127, 1.30),
    ('Stahl-Radiator', 1000, 160, 0, '', 105, 1.30);

-- Panel radiators: every height, panel type and length of the tables below, output per radiator =
-- output per metre x length. Types: first digit the panels, second the convector sheets (10, 11,
-- 20, 21, 22, 30, 33). Outputs per metre and exponents are of the order of EN 442 test reports of
-- the usual makers (e.g. type 22, 600 mm: about 1850 W/m, n 1.33); the 300 mm row is the
-- conservative figure of older, shallower panels.
WITH
    PanelOutput (HKHoehe, PlattenTyp, WattPerMetre, Exponent) AS (VALUES
        (300, '10', 330, 1.26), (300, '11', 500, 1.27), (300, '20', 530, 1.27), (300, '21', 680, 1.28),
        (300, '22', 840, 1.30), (300, '30', 760, 1.29), (300, '33', 1200, 1.31),
        (400, '10', 440, 1.27), (400, '11', 740, 1.28), (400, '20', 720, 1.28), (400, '21', 960, 1.29),
        (400, '22', 1330, 1.31), (400, '30', 1010, 1.30), (400, '33', 1900, 1.32),
        (500, '10', 540, 1.28), (500, '11', 900, 1.29), (500, '20', 870, 1.29), (500, '21', 1140, 1.30),
        (500, '22', 1600, 1.32), (500, '30', 1220, 1.31), (500, '33', 2290, 1.33),
        (600, '10', 630, 1.29), (600, '11', 1046, 1.30), (600, '20', 1010, 1.30), (600, '21', 1310, 1.31),
        (600, '22', 1846, 1.33), (600, '30', 1410, 1.32), (600, '33', 2640, 1.34),
        (900, '10', 880, 1.30), (900, '11', 1460, 1.31), (900, '20', 1400, 1.31), (900, '21', 1800, 1.32),
        (900, '22', 2560, 1.34), (900, '30', 1960, 1.33), (900, '33', 3650, 1.35)),
    PanelLength (HKLaenge) AS (VALUES (400), (500), (600), (700), (800), (900), (1000), (1100), (1200), (1400),
        (1600), (1800), (2000), (2200), (2400), (2600), (2800), (3000))
INSERT INTO HeizkoerperDaten (HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung, Exponent)
SELECT 'Platten-HK', o.HKHoehe, 0, l.HKLaenge, o.PlattenTyp, o.WattPerMetre * l.HKLaenge / 1000.0, o.Exponent
FROM PanelOutput o CROSS JOIN PanelLength l
ORDER BY o.HKHoehe, o.PlattenTyp, l.HKLaenge;

INSERT INTO HeizkoerperDaten (HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung, Exponent) VALUES
    ('Anderer Typ', 0, 0, 0, '', 0, 1.3);

CREATE TABLE VentilDaten (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Hersteller VARCHAR(100),
    Typ VARCHAR(100),
    Anschluss VARCHAR(10),
    Prio INTEGER DEFAULT 1,
    Stufe1 DOUBLE DEFAULT 0,
    Stufe2 DOUBLE DEFAULT 0,
    Stufe3 DOUBLE DEFAULT 0,
    Stufe4 DOUBLE DEFAULT 0,
    Stufe5 DOUBLE DEFAULT 0,
    Stufe6 DOUBLE DEFAULT 0,
    Stufe7 DOUBLE DEFAULT 0,
    Stufe8 DOUBLE DEFAULT 0,
    StufeN DOUBLE DEFAULT 0,
    KvGrenz DOUBLE DEFAULT 0
);
CREATE INDEX VentilDaten_Hersteller ON VentilDaten (Hersteller, Anschluss, Prio);

INSERT INTO VentilDaten (Hersteller, Typ, Anschluss, Prio, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, Stufe6, Stufe7, Stufe8, StufeN, KvGrenz) VALUES
    ('Heimeier', 'V-exact II', '3/8', 1, 0.049, 0.09, 0.15, 0.24, 0.34, 0.48, 0, 0, 0.67, 0.41),
    ('Heimeier', 'V-exact II', '1/2', 1, 0.049, 0.09, 0.15, 0.24, 0.34, 0.48, 0, 0, 0.86, 0.41),
    ('Heimeier', 'V-exact II', '3/4', 1, 0.049, 0.09, 0.15, 0.24, 0.34, 0.48, 0, 0, 0.86, 0.41),
    ('Heimeier', 'Standard', '3/8', 2, 0.09, 0.17, 0.28, 0.42, 0.58, 0.74, 0, 0, 1.1, 0.6),
    ('Heimeier', 'Standard', '1/2', 2, 0.09, 0.17, 0.28, 0.42, 0.58, 0.74, 0, 0, 1.4, 0.6),
    ('Heimeier', 'Standard', '3/4', 2, 0.1, 0.2, 0.33, 0.5, 0.7, 0.9, 0, 0, 1.7, 0.7),
    ('Danfoss', 'RA-N', '3/8', 1, 0.04, 0.08, 0.12, 0.19, 0.25, 0.33, 0.42, 0, 0.56, 0.41),
    ('Danfoss', 'RA-N', '1/2', 1, 0.04, 0.08, 0.12, 0.19, 0.25, 0.33, 0.42, 0, 0.73, 0.41),
    ('Danfoss', 'RA-N', '3/4', 1, 0.1, 0.15, 0.17, 0.26, 0.35, 0.5, 0.65, 0.75, 1.04, 0.6),
    ('Danfoss', 'RA-UN', '1/2', 2, 0.08, 0.14, 0.22, 0.32, 0.45, 0.6, 0.75, 0.9, 1.2, 0.7),
    ('Oventrop', 'AV 9', '3/8', 1, 0.05, 0.09, 0.14, 0.21, 0.3, 0.4, 0, 0, 0.6, 0.41),
    ('Oventrop', 'AV 9', '1/2', 1, 0.05, 0.09, 0.14, 0.21, 0.3, 0.4, 0, 0, 0.65, 0.41),
    ('Oventrop', 'AV 9', '3/4', 1, 0.05, 0.09, 0.14, 0.21, 0.3, 0.4, 0, 0, 0.8, 0.41),
    ('Oventrop', 'AV 6', '1/2', 2, 0.09, 0.16, 0.26, 0.39, 0.53, 0.7, 0, 0, 1.0, 0.6);

CREATE TABLE SonderEinbKVWert (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    SName VARCHAR(100),
    KVWert DOUBLE DEFAULT 0,
    Minim DOUBLE DEFAULT 0,
    Maxim DOUBLE DEFAULT 0,
    AusnNr INTEGER DEFAULT 0,
    SprachID INTEGER DEFAULT 0,
    "Index" INTEGER DEFAULT 0,
    WMZ BOOLEAN DEFAULT 0
);
CREATE INDEX SonderEinbKVWert_SprachID ON SonderEinbKVWert (SprachID);

-- SprachID is the text number of the kind's name (texts 5921 to 5924, the heat meters 6227, 6231 and 6232, then 9553 onwards); 480 is the
-- kind of the user's own, offered in both groups. WMZ -1: the kind belongs to the heat meter.
INSERT INTO SonderEinbKVWert (SName, KVWert, Minim, Maxim, AusnNr, SprachID, "Index", WMZ) VALUES
    ('Wärmemengenzähler', 1.36, 0, 0, 0, 5921, 1, -1),
    ('Wärmemengenzähler Qn 0,6', 1.2, 0, 0.6, 5, 6227, 2, -1),
    ('Wärmemengenzähler Qn 1,5', 3.0, 0, 1.5, 5, 6231, 3, -1),
    ('Wärmemengenzähler Qn 2,5', 5.0, 0, 2.5, 6, 6232, 4, -1),
    ('Benutzerdefiniert', 0, 0, 0, 0, 480, 5, -1),
    ('Filter', 5.0, 0, 0, 0, 5922, 6, 0),
    ('Schmutzfänger DN 20', 6.3, 0, 0, 0, 9553, 7, 0),
    ('Schmutzfänger DN 25', 10.5, 0, 0, 0, 9554, 8, 0),
    ('Rückschlagventil', 4.0, 0, 0, 0, 5923, 9, 0),
    ('Rückschlagventil DN 20', 4.0, 0, 0, 0, 9555, 10, 0),
    ('Rückschlagventil DN 25', 7.5, 0, 0, 0, 9556, 11, 0),
    ('Rückschlagklappe', 12.0, 0, 0, 0, 5924, 12, 0),
    ('Kugelhahn DN 20', 29.0, 0, 0, 0, 9557, 13, 0),
    ('Strangregulierventil DN 20', 5.7, 0, 0, 0, 9558, 14, 0),
    ('Dreiwegemischer DN 20', 6.3, 0, 0, 0, 9559, 15, 0),
    ('Dreiwegemischer DN 25', 10.0, 0, 0, 0, 9560, 16, 0),
    ('Wasserzähler Qn 2,5', 5.0, 0, 2.5, 7, 9561, 17, 0),
    ('Durchflussbegrenzer', 2.5, 0, 2.0, 8, 9562, 18, 0),
    ('Sonstiger Einbau', 0, 0, 0, 0, 9563, 19, 0),
    ('Benutzerdefiniert', 0, 0, 0, 0, 480, 20, 0);
