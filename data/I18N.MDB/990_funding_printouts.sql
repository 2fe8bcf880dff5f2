-- Texts of the funding documentation's tables and of the renovation comparison printout. Numbers
-- another area already brings are used from there, not repeated here.
-- Heads split at "||" into lines.
-- 5639/5640/3351 and 5239 are the key phrases by which the procedure page breaks a long pump
-- type into two lines.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (1, 'U-Wert', 'U value'),
  (241, 'Grenzt', 'Adjacent'),
  (1025, 'Wert', 'value'),
  (1598, 'an', 'to'),
  (1890, 'Bauteil', 'Element'),
  (2027, 'Katalog-||kennung', 'Catalogue||code'),
  (3351, 'zwischen', 'between'),
  (4089, 'kv-', 'kv'),
  (5239, 'Förderhöhe von', 'head of'),
  (5572, 'Bauteile der Räume', 'Building elements of the rooms'),
  (5639, 'Geregelte Pumpe mit einer Förderhöhe zwischen', 'Controlled pump with a head between'),
  (5640, 'Geregelte Pumpe mit einer Förderhöhe', 'Controlled pump with a head'),
  (5753, 'Grundlagen Datenerfassung', 'Basis: data collection'),
  (5754, 'Berechnungsergebnisse mit allen Einstellwerten', 'Calculation results with all settings'),
  (5755, 'Temperaturgeregelter Heizkreis, Vorlauftemperatur für die', 'Temperature-controlled circuit, flow temperature for the'),
  (7543, 'Bestand', 'Original'),
  (7544, 'Sanierungsvariante', 'Renovation variant');
