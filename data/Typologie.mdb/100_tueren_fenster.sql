-- Door and window types offered for the element catalogue and the renovation variants.
-- BautNr: 1 outer door, 2 inner door, 3 outer window, 4 inner window. LanguageID 0: Beschr is shown
-- as it stands; a text number shows that text in the user's language.
-- U-values in W/(m²K), typical values of the construction periods (tables of the German building
-- typology and the energy-saving ordinance's rules of thumb).

CREATE TABLE TuerenFenster (
    LfNr INTEGER PRIMARY KEY,
    Beschr VARCHAR(255),
    Uwert DOUBLE DEFAULT 0,
    BautNr INTEGER DEFAULT 0,
    LanguageID INTEGER DEFAULT 0
);

INSERT INTO TuerenFenster (LfNr, Beschr, Uwert, BautNr, LanguageID) VALUES
    (1,  'Holztür, massiv',                        2.9, 1, 0),
    (2,  'Holz- oder Kunststofftür, gedämmt',      1.8, 1, 0),
    (3,  'Haustür, wärmegedämmt (Neubau)',         1.3, 1, 0),
    (4,  'Haustür, Passivhausstandard',            0.8, 1, 0),
    (5,  'Innentür, Holz',                         2.0, 2, 0),
    (6,  'Innentür, mit Glasausschnitt',           2.5, 2, 0),
    (7,  'Einfachverglasung, Holzrahmen',          5.0, 3, 0),
    (8,  'Kastenfenster / Verbundfenster',         2.7, 3, 0),
    (9,  'Isolierverglasung, zwei Scheiben (alt)', 2.8, 3, 0),
    (10, 'Wärmeschutzverglasung, zwei Scheiben',   1.3, 3, 0),
    (11, 'Wärmeschutzverglasung, drei Scheiben',   0.9, 3, 0),
    (12, 'Innenfenster, Einfachverglasung',        5.0, 4, 0),
    (13, 'Innenfenster, Isolierverglasung',        2.8, 4, 0);

INSERT INTO KVRTABLES (Tabellenname, Version) VALUES ('TuerenFenster', '1.000');
