-- The names that the renovation comparison (9881) and the balancing confirmation (9882) propose for
-- their PDF files: their commands are captioned with what they do or with another report's name.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9881, 'Sanierungsvergleich', 'Renovation comparison'),
  (9882, 'Bestätigung des hydraulischen Abgleichs', 'Confirmation of the hydraulic balancing');
