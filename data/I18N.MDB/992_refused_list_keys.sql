-- A list that offers only its own entries does not take a typed key; told below the list (9917: the
-- key typed).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9917, '"%s" wurde nicht übernommen: diese Liste bietet nur ihre Einträge an; die Pfeiltasten wählen einen.',
         '"%s" was not taken: this list offers only its own entries; the arrow keys choose one.');
