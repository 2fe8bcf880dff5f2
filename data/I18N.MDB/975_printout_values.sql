-- Texts of the printouts for values they show, and the renovation comparison that is not printed
-- because a circuit of the original could not be calculated again (9720, %s the circuit and the
-- original; 9721 follows its errors, %s the original and the circuit). The renovation result page
-- lists those errors under 9719 (%s the circuit and the original).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9650, 'nicht berechnet', 'not calculated'),
  (9719, 'Die Berechnung des Heizkreises %s des Originalgebäudes %s kam zu keinem vollständigen Ergebnis.', 'The calculation of the circuit %s of the original building %s reached no complete result.'),
  (9720, 'Es wird nichts gedruckt: Die Berechnung des Heizkreises %s des Originalgebäudes %s kam zu keinem vollständigen Ergebnis.', 'Nothing is printed: the calculation of the circuit %s of the original building %s reached no complete result.'),
  (9721, 'Die Eingaben stehen auf den Seiten des Gebäudes %s und seines Heizkreises %s.', 'The inputs are on the pages of the building %s and of its circuit %s.');
