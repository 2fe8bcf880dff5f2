-- Texts of the printouts for values they show.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9650, 'nicht berechnet', 'not calculated');
