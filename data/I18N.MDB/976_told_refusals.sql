-- A printout whose building's calculation reached no complete result (9781, %s the building; 9782
-- follows the calculation's first errors), the plant sheet of a project without circuits (9783) and
-- the renovation comparison of a building that is no variant of another (9784).
INSERT INTO Texte (nr, GER, ENG) VALUES
  (9781, 'Es wird nichts gedruckt: Die Berechnung des Gebäudes %s kam zu keinem vollständigen Ergebnis.', 'Nothing is printed: the calculation of the building %s reached no complete result.'),
  (9782, 'Die Meldungen der Berechnung stehen auf der Ergebnisseite.', 'The calculation''s messages are on the result page.'),
  (9783, 'Das Anlagenblatt wird nicht gedruckt: Das Projekt hat noch keinen Heizkreis.', 'The plant sheet is not printed: the project has no heating circuit yet.'),
  (9784, 'Der Sanierungsvergleich wird nicht gedruckt: Das gewählte Gebäude ist keine Sanierungsvariante eines anderen Gebäudes.', 'The renovation comparison is not printed: the chosen building is no renovation variant of another building.');

-- The heat-pump page of the renovation assistant names the load it shows beside the heat pump's
-- output: the building's, the calculated variant's, or the building's before the insulation chosen
-- (9785 to 9787), with the hint 9788.
INSERT INTO Texte (nr, GER, ENG) VALUES
  (9785, 'Heizlast des Gebäudes [kW]', 'Heat load of the building [kW]'),
  (9786, 'Heizlast der Variante [kW]', 'Heat load of the variant [kW]'),
  (9787, 'Heizlast vor Dämmung [kW]', 'Heat load before the insulation [kW]'),
  (9788, 'Die gewählte Dämmung senkt die Heizlast; die Heizlast der Variante steht fest, sobald „Übernehmen“ sie berechnet hat.', 'The insulation chosen lowers the heat load; the variant''s heat load is known once Apply has calculated it.');

-- Pasting in the project tree where the copied object cannot go (9789), or moving an object into
-- itself or one of its parts (9790).
INSERT INTO Texte (nr, GER, ENG) VALUES
  (9789, 'Hier kann nicht eingefügt werden: Ein Gebäude gehört in das Projekt, ein Heizkreis in ein Gebäude, ein Raum in einen Heizkreis, ein Heizkörper oder eine Bauteilliste in einen Raum.', 'Nothing can be pasted here: a building belongs in the project, a circuit in a building, a room in a circuit, a radiator or an element list in a room.'),
  (9790, 'Hier kann nicht eingefügt werden: Ein Objekt kann nicht in sich selbst oder in eines seiner Teile verschoben werden.', 'Nothing can be pasted here: an object cannot be moved into itself or one of its parts.');
