-- Texts of the print menu and its recording forms (5887-5891), the plant renovation command (7515),
-- and the climate location picker's page (1069, hint 1071) and its hidden climate zones and solar
-- factor (1100, 1106, 1112, hint 1113).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (1069, 'Standard', 'Standard'),
  (1071, 'Klimareferenzorte nach DIN EN 12831 mit Norm-Außentemperatur und Jahresmittel',
         'Climate reference locations of EN 12831 with design outdoor temperature and annual mean'),
  (1100, 'Klimazone Heizen', 'Heating climate zone'),
  (1106, 'Klimazone Kühlen', 'Cooling climate zone'),
  (1112, 'Solarfaktor', 'Solar factor'),
  (1113, 'Verhältnis der Sonneneinstrahlung am Ort zu der des Referenzortes',
         'Ratio of the solar radiation at the location to that of the reference location'),
  (5887, 'Optimierte Hydraulik', 'Optimised hydraulics'),
  (5888, 'Erfassungsformulare', 'Recording forms'),
  (5889, 'Gebäude', 'Building'),
  (5890, 'Heizkreis', 'Heating circuit'),
  (5891, 'Raum', 'Room'),
  (7515, 'Sanierungsassistent starten', 'Start the renovation assistant');
