-- The text database: user-visible texts by number, one column per language code.
-- Every area adds its own rows in its own file data/I18N.MDB/<nnn>_<area>.sql, for example
--   INSERT INTO Texte (nr, GER, ENG) VALUES (1234, 'Deutscher Text', NULL);
-- A number belongs to exactly one file; a second INSERT of the same number stops the build.
-- An empty or NULL language column falls back to ENG, then GER, at lookup time.

CREATE TABLE Texte (
  nr  INTEGER PRIMARY KEY NOT NULL,
  GER TEXT,
  ENG TEXT
);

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
