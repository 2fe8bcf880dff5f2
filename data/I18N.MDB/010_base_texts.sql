-- Texts of the base services: message dialogs, text lookup errors, yes/no reading and the
-- typology regions; plus the interface languages and the countries that offer them.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (10,   'Fehler:', 'Error:'),
  (11,   'Der Text konnte nicht aus der Datenbank', 'The text could not be read from the database'),
  (16,   'gelesen werden.', '.'),
  (66,   'Übernehmen', 'Apply'),
  (67,   'Abbrechen', 'Cancel'),
  (149,  'OK', 'OK'),
  (1752, 'Ja', 'Yes'),
  (1753, 'Nein', 'No'),
  (2059, '''%s'' ist kein gültiger Wahrheitswert (erwartet: Wahr oder Falsch).',
         '''%s'' is not a valid truth value (expected: Wahr or Falsch).'),
  (5601, 'Deutschland', 'Germany'),
  (6158, 'Österreich', 'Austria'),
  (6249, 'Bayern', 'Bavaria'),
  (6250, 'Bremen', 'Bremen'),
  (6251, 'Hamburg', 'Hamburg'),
  (6252, 'Hessen', 'Hesse'),
  (6253, 'Rheinland-Pfalz', 'Rhineland-Palatinate'),
  (6254, 'Niedersachsen', 'Lower Saxony'),
  (6255, 'Nordrhein-Westfalen', 'North Rhine-Westphalia'),
  (6256, 'Sachsen', 'Saxony'),
  (6257, 'Schleswig-Holstein', 'Schleswig-Holstein');

-- Wert is 0-based: the settings dialog asks for value n and reads the row with Wert n - 1.
INSERT INTO SprachenLogik (Wert, Sprache, "ISO 639-1", GER, ENG) VALUES
  (0, 'GER', 'de', 'Deutsch', 'German'),
  (1, 'ENG', 'en', 'Englisch', 'English');

INSERT INTO Laender (ISO3166, Active, Officialese) VALUES
  ('AT', -1, 'GER'),
  ('CH', -1, 'GER'),
  ('DE', -1, 'GER'),
  ('GB', -1, 'ENG');
