-- Texts of the circuit page's curve grid and special fittings and of the radiator page's row
-- captions. Numbers another area already brings are used from there, not repeated here.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (940, 'Höhe', 'Height'),
  (941, 'Tiefe', 'Depth'),
  (943, 'Länge', 'Length'),
  (944, 'Leistung', 'Output'),
  (4070, 'Druckverlust', 'Pressure loss'),
  (5249, 'in', 'in'),
  (5780, 'Minimalkennlinie H [m]', 'Minimum curve H [m]'),
  (5781, 'Maximalkennlinie H [m]', 'Maximum curve H [m]'),
  (5782, 'Stufe 1 H [m]', 'Stage 1 H [m]'),
  (5783, 'Stufe 2 H [m]', 'Stage 2 H [m]'),
  (5786, 'Geben Sie die Punkte der geregelten Pumpe ein: je Volumenstrom die Förderhöhe der Minimal- und der Maximalkennlinie.',
         'Enter the points of the controlled pump: for each volume flow the head of the minimum and of the maximum curve.'),
  (6023, 'Filter, Rückschlagventile und andere Einbauten des Heizkreises, deren Druckverlust die Pumpe überwinden muss.',
         'Strainers, check valves and other fittings of the circuit whose pressure loss the pump must overcome.'),
  (6197, 'Stufe 3 H [m]', 'Stage 3 H [m]'),
  (6198, 'Stufe 4 H [m]', 'Stage 4 H [m]'),
  (6199, 'Stufe 5 H [m]', 'Stage 5 H [m]'),
  (6200, 'Stufe 6 H [m]', 'Stage 6 H [m]'),
  (6201, 'Stufe 7 H [m]', 'Stage 7 H [m]'),
  (6202, 'Stufe 8 H [m]', 'Stage 8 H [m]'),
  (6214, 'bei Volumestrom', 'at volume flow'),
  (6283, 'Der Volumenstrom ist noch nicht berechnet: berechnen Sie den Heizkreis, dann kann der Druckverlust eingegeben werden.',
         'The volume flow has not been calculated yet: calculate the circuit, then the pressure loss can be entered.'),
  (6284, 'Der Volumenstrom ist nicht mehr aktuell: der Heizkreis wurde seit der letzten Berechnung geändert. Berechnen Sie ihn neu.',
         'The volume flow is out of date: the circuit was changed since its last calculation. Calculate it again.');
