-- Texts of the 2D/3D planner commands: the export's confirmation (4154), its refusal when the project
-- holds no planner file (7561) and its failure when the file could not be written (9960), the import of the planner's database file (8253), and
-- the import of a planner project file: failure (8288), its reason for a file that is no planner
-- file (8292), and the three lines of success (8289-8291).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (4154, 'Die Raumplaner-Datei wurde exportiert.', 'The room planner file has been exported.'),
  (7561, 'Es wurde nichts exportiert: Das Projekt enthält noch keine Raumplaner-Datei.',
         'Nothing has been exported: the project holds no room planner file yet.'),
  (9960, 'Es wurde nichts exportiert: Die Raumplaner-Datei konnte nicht als "%s" geschrieben werden.',
         'Nothing has been exported: the room planner file could not be written as "%s".'),
  (8253, 'Daten des Raumplaners werden übernommen ...', 'Taking over the room planner''s data ...'),
  (8288, 'Die Raumplaner-Datei konnte nicht in das Projekt übernommen werden.',
         'The room planner file could not be taken into the project.'),
  (8289, 'Die Raumplaner-Datei wurde in das Projekt übernommen.', 'The room planner file has been taken into the project.'),
  (8290, 'Sie wird beim nächsten Start des Raumplaners geöffnet.', 'It is opened at the next start of the room planner.'),
  (8291, 'Die Gebäudedaten übernehmen Sie mit dem Ergebnis des Raumplaners.',
         'The building data are taken over with the room planner''s result.'),
  (8292, 'Die gewählte Datei ist keine Raumplaner-Datei (XML-Dokument mit der Endung .xml).',
         'The chosen file is no room planner file (an XML document with the extension .xml).');
