-- The print engine's own text database: its captions, hints and messages by number, one column
-- per language code. The preview copies it into the engine's temporary folder as "I18NDV.mdb".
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
