-- A target flow temperature typed into the renovation assistant's box that the box does not offer
-- (9940: the typed text, the target that stays).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9940, '"%s" ist keine der angebotenen Vorlauftemperaturen (45, 50, 55 oder 60 °C); es gilt weiter %s °C.',
         '"%s" is not one of the flow temperatures offered (45, 50, 55 or 60 °C); %s °C stays.');
