-- Texts of the circuit, pump and radiator pages and of the calculation commands: status texts of
-- the commands, the result tab's question, the pump evaluation's messages and the kinds old
-- special-fitting rows are converted to.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (5468, 'Benutzerdefiniert', 'User-defined'),
  (5785, 'Die Sondereinbauten dieses Projekts wurden in die aktuelle Form umgewandelt. Bitte prüfen Sie die kv-Werte der Sondereinbauten in den Heizkreisen.',
         'The special fittings of this project were converted to the current form. Please check the kv values of the special fittings in the circuits.'),
  (5788, 'Die Förderhöhe der Minimalkennlinie liegt über der Förderhöhe der Maximalkennlinie. ',
         'The head of the minimum curve lies above the head of the maximum curve. '),
  (5789, 'Bitte prüfen Sie die Kennlinien der Pumpe.', 'Please check the pump curves.'),
  (5791, 'Bitte wählen Sie eine andere Pumpe.', 'Please choose another pump.'),
  (5866, 'Das Objekt wurde seit der letzten Berechnung geändert. Soll neu berechnet werden?',
         'The object was changed since the last calculation. Calculate again?'),
  (5867, 'Neu berechnen', 'Recalculate'),
  (5874, 'Alle Heizkreise werden berechnet ...', 'Calculating all circuits ...'),
  (5875, 'Der Heizkreis wird berechnet ...', 'Calculating the circuit ...'),
  (5899, 'Nicht mehr fragen', 'Do not ask again'),
  (5921, 'Wärmemengenzähler', 'Heat meter'),
  (5922, 'Filter', 'Filter'),
  (5923, 'Rückschlagventil', 'Check valve'),
  (5924, 'Rückschlagklappe', 'Swing check valve'),
  (5927, 'Die Pumpe erreicht den Volumenstrom des Heizkreises nicht:', 'The pump does not reach the circuit''s volume flow:');
