-- Texts of the project XML exchange: dialog title and filters (4751, 6216, 4752), the overwrite
-- question (4753, followed by the file name), the status texts of export (5864) and import (6157),
-- the failure to make the new project file (6436), and the import's own messages: a project file
-- that exists already (9600, %s the file), a document without project (7531), entries left out
-- (7532, %s their number) and a file that is missing (7533, %s the file).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (4751, 'XML-Austausch', 'XML exchange'),
  (6216, 'Virelto-XML-Dateien (*.kvrxml)|*.kvrxml', 'Virelto XML files (*.kvrxml)|*.kvrxml'),
  (4752, 'XML-Dateien (*.xml)|*.xml|Alle Dateien (*.*)|*.*', 'XML files (*.xml)|*.xml|All files (*.*)|*.*'),
  (4753, 'Die Datei gibt es schon. Soll sie ersetzt werden?', 'The file exists already. Replace it?'),
  (5864, 'XML-Datei wird geschrieben ...', 'Writing the XML file ...'),
  (6157, 'XML-Datei wird eingelesen ...', 'Reading the XML file ...'),
  (6436, 'Die neue Projektdatei konnte nicht angelegt werden.', 'The new project file could not be created.'),
  (9600, 'Die Datei %s gibt es schon; sie wird nicht ersetzt.', 'The file %s exists already; it is not replaced.'),
  (7531, 'Die Datei enthält kein Projekt.', 'The file holds no project.'),
  (7532, '%s Einträge der Datei konnten nicht gelesen werden und wurden übergangen (Einzelheiten in der Protokolldatei).',
         '%s entries of the file could not be read and were left out (details in the log file).'),
  (7533, 'Die Datei %s gibt es nicht.', 'The file %s does not exist.');
