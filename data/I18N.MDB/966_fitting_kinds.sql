-- Names of the special-fitting kinds of the base data (SonderEinbKVWert.SprachID); the kinds
-- 5921 to 5924 and the kind of the user's own (shown as 5468) take their texts from the circuit
-- pages' file.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (6227, 'Wärmemengenzähler Qn 0,6', 'Heat meter Qn 0.6'),
  (6231, 'Wärmemengenzähler Qn 1,5', 'Heat meter Qn 1.5'),
  (6232, 'Wärmemengenzähler Qn 2,5', 'Heat meter Qn 2.5'),
  (9553, 'Schmutzfänger DN 20', 'Strainer DN 20'),
  (9554, 'Schmutzfänger DN 25', 'Strainer DN 25'),
  (9555, 'Rückschlagventil DN 20', 'Check valve DN 20'),
  (9556, 'Rückschlagventil DN 25', 'Check valve DN 25'),
  (9557, 'Kugelhahn DN 20', 'Ball valve DN 20'),
  (9558, 'Strangregulierventil DN 20', 'Balancing valve DN 20'),
  (9559, 'Dreiwegemischer DN 20', 'Three-way mixer DN 20'),
  (9560, 'Dreiwegemischer DN 25', 'Three-way mixer DN 25'),
  (9561, 'Wasserzähler Qn 2,5', 'Water meter Qn 2.5'),
  (9562, 'Durchflussbegrenzer', 'Flow limiter'),
  (9563, 'Sonstiger Einbau', 'Other fitting');
