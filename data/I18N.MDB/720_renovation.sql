-- Texts of the renovation variants and of the ready-made circuit of a standard flat: the room
-- names of the template circuit (5626-5629, 2097, 2099, 2101) and the messages of the radiator
-- resizing (6418 after the radiator's room and name; 6419 when the resizing gives up).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (5626, 'Wohnen/Essen', 'Living/dining'),
  (5627, 'Schlafen', 'Bedroom'),
  (5628, 'Kind', 'Child''s room'),
  (5629, 'Flur', 'Hall'),
  (2097, 'Küche', 'Kitchen'),
  (2099, 'Bad', 'Bathroom'),
  (2101, 'WC', 'Toilet'),
  (6418, 'Für die Zieltemperatur der Sanierung angepasst.',
         'Resized for the renovation target temperature.'),
  (6419, 'Die Heizkörper konnten nicht so weit vergrößert werden, dass die Zieltemperatur der Sanierung erreicht wird.',
         'The radiators could not be enlarged far enough to reach the renovation target temperature.');
