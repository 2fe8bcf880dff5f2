-- The typology base data, opened read-only at start. This file gives the database its version
-- tables; the typology tables (GebTyp..., Bilder, TuerenFenster) are added in files of their own.

CREATE TABLE KVRSystem (
    DBTyp VARCHAR(50),
    Version VARCHAR(10)
);

CREATE TABLE KVRTABLES (
    Tabellenname VARCHAR(64),
    Version VARCHAR(10)
);

INSERT INTO KVRSystem (DBTyp, Version) VALUES ('VireltoTypologie', '1.000');
