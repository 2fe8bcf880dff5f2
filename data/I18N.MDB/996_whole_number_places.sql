-- Text of a typed or pasted number that a field without decimal places cannot take (9989: the text,
-- the integer places); a field with decimal places tells its places by 9856.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9989, '"%s" passt nicht in dieses Feld: es nimmt nur ganze Zahlen mit höchstens %s Stellen auf.',
         '"%s" does not fit this field: it takes whole numbers of at most %s digits only.');
