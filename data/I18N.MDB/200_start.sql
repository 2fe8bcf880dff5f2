-- Texts of the program start and the about box.
INSERT INTO Texte (nr, GER, ENG) VALUES
  (5938, 'Ein Programm von Tervona Wexlar', 'A program by Tervona Wexlar'),
  (5939, 'Planung und Prüfung von Warmwasserheizungen: Heizlast, Heizkörper, hydraulischer Abgleich und Sanierung.',
         'Planning and checking of hot-water heating: heat load, radiators, hydraulic balancing and renovation.');
