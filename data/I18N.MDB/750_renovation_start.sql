-- The project page's note while it writes the climate data, and why the renovation assistant
-- does not start in a project without a building that has a heating circuit.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (5797, 'Klimadaten werden gespeichert ...', 'Saving the climate data ...'),
  (9500, 'Der Sanierungsassistent braucht ein Gebäude mit mindestens einem Heizkreis. Bitte legen Sie zuerst ein Gebäude und einen Heizkreis an und wählen Sie das Gebäude im Projektbaum aus.',
         'The renovation assistant needs a building with at least one heating circuit. Please create a building and a heating circuit first and select the building in the project tree.');
