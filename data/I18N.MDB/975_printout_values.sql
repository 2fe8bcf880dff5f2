-- Texts of the printouts for values they show, and the renovation comparison that is not printed
-- because a circuit of the original could not be calculated again (9720, %s the circuit).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9650, 'nicht berechnet', 'not calculated'),
  (9720, 'Der Sanierungsvergleich wird nicht gedruckt: Der Heizkreis %s des Originalgebäudes lässt sich nicht berechnen. Die Meldungen der Berechnung stehen auf seiner Ergebnisseite.', 'The renovation comparison is not printed: the circuit %s of the original building cannot be calculated. The calculation''s messages are on its result page.');
