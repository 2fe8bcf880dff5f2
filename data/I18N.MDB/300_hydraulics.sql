-- Texts of heating circuits and radiators: default names, type and pump-distance names, the input
-- checks of circuits and radiators and the coverage warning of a room's radiators.
-- 6051 and 6052 are joined with a blank into one format: rated output (%d) and the radiator's share
-- of the heat load (%d), in this order; the message names room and radiator before it, as every
-- radiator's message does.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (4889, 'Heizkörper', 'Radiator'),
  (5660, 'Heizkreis', 'Heating circuit'),
  (5661, 'Die Länge des längsten Strangs fehlt.', 'The length of the longest pipe run is missing.'),
  (5662, 'Bitte geben Sie die Länge des längsten Strangs ein.', 'Please enter the length of the longest pipe run.'),
  (5663, 'Der längste Strang ist kürzer als 20 m.', 'The longest pipe run is shorter than 20 m.'),
  (5664, 'Die Länge des längsten Strangs ist kleiner als 20 m. Bitte prüfen Sie die Eingabe.', 'The length of the longest pipe run is less than 20 m. Please check the input.'),
  (5665, 'Der längste Strang ist länger als 200 m.', 'The longest pipe run is longer than 200 m.'),
  (5666, 'Die Länge des längsten Strangs ist größer als 200 m. Bitte prüfen Sie die Eingabe.', 'The length of the longest pipe run is more than 200 m. Please check the input.'),
  (5667, 'Der Arbeitspunkt des Überströmventils fehlt.', 'The working point of the overflow valve is missing.'),
  (5668, 'Bitte geben Sie den Arbeitspunkt des Überströmventils ein.', 'Please enter the working point of the overflow valve.'),
  (5669, 'Der Einstellbereich des Differenzdruckreglers fehlt.', 'The setting range of the differential pressure controller is missing.'),
  (5670, 'Bitte geben Sie den Einstellbereich des Differenzdruckreglers ein.', 'Please enter the setting range of the differential pressure controller.'),
  (5671, 'Der Einstellbereich des Differenzdruckreglers ist ungültig.', 'The setting range of the differential pressure controller is invalid.'),
  (5672, 'Der untere Wert des Einstellbereichs des Differenzdruckreglers ist größer als der obere.', 'The lower end of the setting range of the differential pressure controller is above the upper end.'),
  (5673, 'Die Pumpe aus der Herstellerdatenbank hat keinen Namen.', 'The pump from the manufacturer''s database has no name.'),
  (5676, 'Die feste Vorlauftemperatur liegt außerhalb der Grenzen der Anlage.', 'The fixed flow temperature lies outside the limits of the plant.'),
  (5708, 'nah', 'near'),
  (5709, 'mittel', 'middle'),
  (5710, 'weit', 'far'),
  (5711, 'Die Normleistung fehlt.', 'The rated output is missing.'),
  (5712, 'Die Normleistung des Heizkörpers ist kleiner als 1 W.', 'The rated output of the radiator is less than 1 W.'),
  (5713, 'Die Gliederzahl ist zu groß', 'The number of sections is too large'),
  (5714, 'Die Gliederzahl fehlt.', 'The number of sections is missing.'),
  (5715, 'Die Normleistung des Heizkörpers ist größer als 5000 W.', 'The rated output of the radiator is more than 5000 W.'),
  (5716, 'Die Anschlussgröße des Ventils ist ungültig (3/8, 1/2 oder 3/4).', 'The connection size of the valve is invalid (3/8, 1/2 or 3/4).'),
  (5801, 'Anderer Heizkörper', 'Other radiator'),
  (5933, 'Guss', 'Cast'),
  (5934, 'Platte', 'Panel'),
  (5935, 'Stahl', 'Steel'),
  (5996, 'hat eine feste Vorlauftemperatur über der höchsten Vorlauftemperatur der Anlage', 'has a fixed flow temperature above the highest flow temperature of the plant'),
  (5997, 'hat eine feste Vorlauftemperatur unter der niedrigsten Vorlauftemperatur der Anlage', 'has a fixed flow temperature below the lowest flow temperature of the plant'),
  (6050, 'Raum %s, Heizkörper %s:', 'Room %s, radiator %s:'),
  (6051, 'Die Leistung (Normleistung %d W)', 'The output (rated output %d W)'),
  (6052, 'deckt den Anteil der Heizlast von %d W nicht.', 'does not cover its share of the heat load of %d W.'),
  (6215, 'Der Druckverlust des Wärmemengenzählers wurde für einen anderen Volumenstrom eingegeben. Bitte prüfen Sie ihn.', 'The pressure loss of the heat meter was entered for another volume flow. Please check it.');
