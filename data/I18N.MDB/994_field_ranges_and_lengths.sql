-- A number field tells a number beyond its range at the key (9971: the text it would hold, the
-- lowest and the highest value it takes); a field with a length limit tells a key or paste that
-- would make it longer (9972: the text refused, the most characters it takes).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9971, '"%s" liegt außerhalb des Bereichs: dieses Feld nimmt Zahlen von %s bis %s auf.',
         '"%s" is out of range: this field takes numbers from %s to %s.'),
  (9972, '"%s" wurde nicht übernommen: dieses Feld nimmt höchstens %s Zeichen auf.',
         '"%s" was not taken: this field takes at most %s characters.');
