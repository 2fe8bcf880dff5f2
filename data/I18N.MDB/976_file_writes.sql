-- Texts of a file that was written under a working name and did not get its name: a print to a
-- file (9761, %s the file, %s the cause); an old file not moved because a move of it that was
-- interrupted left its journal at the new name (9762, %s the file, %s the journal); another
-- program's file that took the name meanwhile and could not be put back, kept beside it (9763, %s
-- the name, %s where the file lies now).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9761, 'Die Datei %s wurde nicht geschrieben; eine Datei, die unter diesem Namen stand, bleibt unverändert. %s',
         'The file %s was not written; a file that stood at that name stays as it was. %s'),
  (9762, 'Die Datei %s wird nicht verschoben: Unter dem neuen Namen liegt %s ohne seine Datei, vielleicht von einem unterbrochenen Verschieben dieser Datei. Bitte prüfen Sie beide Dateien.',
         'The file %s is not moved: at the new name lies %s without its file, perhaps from an interrupted move of this file. Please check both files.'),
  (9763, 'Die Datei %s ist angelegt oder ersetzt worden, während die Kopie entstand; sie liegt jetzt unter %s.',
         'The file %s was created or replaced while the copy was made; it now lies at %s.');
