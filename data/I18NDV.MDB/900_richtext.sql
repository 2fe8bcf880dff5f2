-- Texts of the preview's rich-text fields: pasting formatted text for a dot-matrix printer, saving
-- a field's text before it is replaced, and the caret's line and column in the status bar.
-- The paste question has a number of its own: 97 is the form layer's caption.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (98,  'Der eingefügte Text enthält Formatierungen, die der Nadeldrucker nicht ausgeben kann. Sollen die Formatierungen entfernt werden?',
        'The pasted text carries formatting the dot-matrix printer cannot print. Remove the formatting?');

INSERT INTO Texte (nr, GER, ENG) VALUES
  (99,  'Soll der bisherige Text von "%s" vorher gespeichert werden?', 'Save the current text of "%s" first?'),
  (100, 'Zeile %s, Spalte %s', 'Line %s, column %s');
