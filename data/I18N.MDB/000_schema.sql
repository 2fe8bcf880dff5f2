-- The text database: user-visible texts by number, one column per language code.
-- Every area adds its own rows in its own file data/I18N.MDB/<nnn>_<area>.sql, for example
--   INSERT INTO Texte (nr, GER, ENG) VALUES (1234, 'Deutscher Text', NULL);
-- A number belongs to exactly one file and has one row; a second row of the same number stops the build.
-- An empty or NULL language column falls back to ENG, then GER, at lookup time.

CREATE TABLE Texte (
  nr  INTEGER PRIMARY KEY NOT NULL,
  GER TEXT,
  ENG TEXT
);

-- A text number has one text. A second row of a number is kept out and named as a build error
-- (vr_dbgen stops the build with the file and both texts); the check is temporary, not shipped.
CREATE TEMP TABLE BuildErrors (message TEXT NOT NULL);
CREATE TEMP TRIGGER TextNumberOnce BEFORE INSERT ON main.Texte
WHEN EXISTS (SELECT 1 FROM main.Texte WHERE nr = NEW.nr)
BEGIN
  INSERT INTO BuildErrors (message)
    SELECT 'text number ' || NEW.nr || ' is defined twice: "' || ifnull(GER, '') || '" and "'
           || ifnull(NEW.GER, '') || '"' FROM main.Texte WHERE nr = NEW.nr;
  SELECT RAISE(IGNORE);
END;

-- The interface languages: Sprache names a language column of Texte; the text columns hold the
-- language's name in each language (read by value, Wert - 1 is the row asked for).
CREATE TABLE SprachenLogik (
  Wert        INTEGER PRIMARY KEY NOT NULL,
  Sprache     TEXT NOT NULL,
  "ISO 639-1" TEXT,
  GER         TEXT,
  ENG         TEXT
);

-- Countries; every active country offers its official language (a SprachenLogik.Sprache value).
CREATE TABLE Laender (
  ISO3166     TEXT PRIMARY KEY NOT NULL COLLATE NOCASE,
  Active      INTEGER NOT NULL DEFAULT 0,
  Officialese TEXT
);
