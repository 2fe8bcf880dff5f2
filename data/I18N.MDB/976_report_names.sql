-- The names that the renovation comparison (9961) and the balancing confirmation (9962) propose for
-- their PDF files: their commands are captioned with what they do or with another report's name.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9961, 'Sanierungsvergleich', 'Renovation comparison'),
  (9962, 'Bestätigung des hydraulischen Abgleichs', 'Confirmation of the hydraulic balancing');
