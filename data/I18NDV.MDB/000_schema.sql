-- The print engine's own text database: its captions, hints and messages by number, one column
-- per language code. The preview copies it into the engine's temporary folder as "I18NDV.mdb".
-- An empty or NULL language column falls back to ENG, then GER, at lookup time.

CREATE TABLE Texte (
  nr  INTEGER PRIMARY KEY NOT NULL,
  GER TEXT,
  ENG TEXT
);
