-- Room types of the base data: design inside temperatures and minimum air-change rates in the
-- style of the German national annex of EN 12831 (living and sleeping rooms 20 degC, baths 24 degC,
-- heated side rooms 15 degC; air change 0.5 1/h for living rooms, 1.5 1/h for baths and WCs;
-- kitchens 1.0 1/h up to 20 m3 and 0.5 1/h above, which the program applies for key 1011).
-- Hidden standard rows are the usual temperatures of neighbouring spaces that are offered as
-- neighbour temperatures of inside elements. SprachID is the number of the translated name.
-- Key 99999 is the user-defined type: the room carries its own temperature and air change.
-- Keys 1001 and 1021 are the general types that the ready-made flat and the mapping of room
-- usages give to every living or sleeping room and to every bath or WC; their names say so.

CREATE TABLE Raumart (
    lfdNr INTEGER PRIMARY KEY,
    RaumArt VARCHAR(40),
    NormInnenTemp INTEGER DEFAULT 20,
    Beheizt BOOLEAN DEFAULT -1,
    TextId INTEGER DEFAULT 0,
    Standard BOOLEAN DEFAULT 0,
    Unsichtbar BOOLEAN DEFAULT 0,
    MindestLuftwechsel REAL DEFAULT 0.5,
    Verwenden BOOLEAN DEFAULT -1,
    SprachID INTEGER DEFAULT 0,
    StandardBezeichnungen VARCHAR(255),
    UpdateFlag INTEGER DEFAULT 0
);

INSERT INTO Raumart (lfdNr, RaumArt, NormInnenTemp, Beheizt, TextId, Standard, Unsichtbar, MindestLuftwechsel, Verwenden, SprachID) VALUES
    (1001, 'Wohn-/Schlafraum', 20, -1, 0, -1, 0, 0.5, -1, 8101),
    (1002, 'Schlafzimmer', 20, -1, 0, -1, 0, 0.5, -1, 8102),
    (1003, 'Kinderzimmer', 20, -1, 0, -1, 0, 0.5, -1, 8103),
    (1004, 'Arbeitszimmer', 20, -1, 0, -1, 0, 0.5, -1, 8104),
    (1011, 'Küche', 20, -1, 0, -1, 0, 0.5, -1, 8105),
    (1021, 'Bad/WC', 24, -1, 0, -1, 0, 1.5, -1, 8106),
    (1022, 'WC', 20, -1, 0, -1, 0, 1.5, -1, 8107),
    (1031, 'Flur', 15, -1, 0, -1, 0, 0.5, -1, 8108),
    (1032, 'HWR', 20, -1, 0, -1, 0, 0.5, -1, 8109),
    (1033, 'Treppenhaus', 15, -1, 0, -1, 0, 0.5, -1, 8110),
    (1041, 'Büro', 20, -1, 0, -1, 0, 1.0, -1, 8111),
    (2001, 'Nachbarraum beheizt', 20, -1, 0, -1, -1, 0.5, 0, 8112),
    (2002, 'Treppenhaus beheizt', 15, -1, 0, -1, -1, 0.5, 0, 8113),
    (2011, 'Keller unbeheizt', 6, 0, 0, -1, -1, 0.0, 0, 8114),
    (2012, 'Dachraum unbeheizt', 2, 0, 0, -1, -1, 0.0, 0, 8115),
    (2013, 'Treppenhaus unbeheizt', 10, 0, 0, -1, -1, 0.0, 0, 8116),
    (99999, 'Benutzerdefiniert', 20, -1, 0, 0, 0, 0.5, -1, 8117);
