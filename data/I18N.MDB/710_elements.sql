-- Texts of the building-element list of a room: refusals of the list operations (2044-2053), the
-- status line while deleting (2046), the status messages of the element rows (5631-5635, 5936,
-- 5937), the placement rules of element kinds (6162, 6163: %s the kind to place, then the kind it
-- would follow or precede) and the copy of an empty row (6219).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (2044, 'Das Bauteil kann nicht angelegt werden: dem Raum fehlt die Raumnummer oder dem Gebäude die Gebäudenummer.',
         'The element cannot be added: the room has no room number or the building has no building number.'),
  (2045, 'Das Bauteil konnte nicht angelegt werden.', 'The element could not be added.'),
  (2046, 'Bauteil wird gelöscht ...', 'Deleting the element ...'),
  (2047, 'Das Bauteil konnte nicht gelöscht werden.', 'The element could not be deleted.'),
  (2048, 'Das erste Bauteil eines Raumes kann keine Abzugsfläche sein.', 'The first element of a room cannot be a deduction.'),
  (2050, 'Vor diesem Bauteil steht kein Bauteil, von dem es abgezogen werden kann.',
         'No element stands before this element that it could be deducted from.'),
  (2051, 'Von einem Bauteil der Art "%s" können keine Flächen abgezogen werden.',
         'No areas can be deducted from an element of kind "%s".'),
  (2052, 'Ein Bauteil der Art "%s" kann nicht von einem Bauteil der Art "%s" abgezogen werden.',
         'An element of kind "%s" cannot be deducted from an element of kind "%s".'),
  (2053, 'Die Art "%s" ist als Abzugsfläche eines Bauteils der Art "%s" nicht zulässig.',
         'Kind "%s" is not admitted as a deduction of an element of kind "%s".'),
  (5631, 'Die Bauteilart fehlt.', 'The element kind is missing.'),
  (5632, 'Dem Raum ist keine Raumart zugeordnet.', 'The room has no room type.'),
  (5633, 'Die Angrenzung fehlt.', 'The adjacency is missing.'),
  (5634, 'Die Fläche ist 0.', 'The area is 0.'),
  (5635, 'Der U-Wert fehlt.', 'The U-value is missing.'),
  (5936, 'Der beheizte Nachbarraum ist kälter als 15 °C.', 'The heated neighbouring room is colder than 15 °C.'),
  (5937, 'Bitte prüfen Sie die Angrenzung und die Nachbartemperatur.', 'Please check the adjacency and the neighbour temperature.'),
  (6162, '"%s" kann nicht auf "%s" folgen.', '"%s" cannot follow "%s".'),
  (6163, '"%s" kann nicht vor "%s" stehen.', '"%s" cannot stand in front of "%s".'),
  (6219, 'Es ist kein Bauteil zum Kopieren ausgewählt.', 'No element is selected for copying.');
