-- Texts of the project, building and room pages that the text database did not carry yet.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (1799, 'Fehler in %s', 'Error in %s'),
  (5764, 'Bauteile von', 'Building elements of'),
  (5796, 'Projekt', 'Project'),
  (5803, 'Raum', 'Room');
