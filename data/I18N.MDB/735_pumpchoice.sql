-- Texts of the pump choice, the named pump curves and the pump pictures of the circuit page.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (1254, 'Hilfe', 'Help'),
  (5593, 'Kennlinie laden', 'Load curve'),
  (5594, 'Kennlinie speichern', 'Save curve'),
  (5595, 'Bitte geben Sie einen Namen für die Kennlinie ein.', 'Please enter a name for the curve.'),
  (5596, 'Eine Kennlinie mit diesem Namen gibt es schon. Wollen Sie sie überschreiben?', 'A curve of this name exists already. Do you want to overwrite it?'),
  (5597, 'Name der Kennlinie:', 'Name of the curve:'),
  (5792, 'Die Kennlinie hat noch keine Punkte und kann nicht gespeichert werden.', 'The curve has no points yet and cannot be saved.'),
  (5793, 'Neue Kennlinie', 'New curve'),
  (6035, 'Stufen sortieren', 'Sort stages'),
  (8015, 'Kennlinie löschen', 'Delete curve'),
  (8016, 'Wollen Sie die Kennlinie wirklich löschen?', 'Do you really want to delete the curve?'),
  (8021, 'Eigenes Pumpe-Bild laden', 'Load own pump picture');
