-- Text of what a whole-number field with a fixed range did not take, told below the field (9900:
-- the text typed or pasted, the lowest and the highest value).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9900, '"%s" wurde nicht übernommen: dieses Feld nimmt ganze Zahlen von %s bis %s auf.',
         '"%s" was not taken: this field takes whole numbers from %s to %s.');
