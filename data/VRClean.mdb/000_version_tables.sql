-- Version tables of the template. The program compares a file's KVRSystem.Version with this
-- template's to decide whether the file needs an upgrade, and each table's KVRTABLES.Version to
-- decide which tables the upgrade examines.
--
-- Every table added to this template gets its KVRTABLES row (Tabellenname, Version) in the same
-- file that creates the table. When a table's definition changes, raise its Version there and
-- raise KVRSystem.Version below, or older files will not be brought up to the new definition.
-- Versions are written with a three-digit minor ("1.048").

CREATE TABLE KVRSystem (
    DBTyp VARCHAR(50),
    Version VARCHAR(10)
);

CREATE TABLE KVRTABLES (
    Tabellenname VARCHAR(64),
    Version VARCHAR(10)
);

INSERT INTO KVRSystem (DBTyp, Version) VALUES ('VireltoProjekt', '1.052');
