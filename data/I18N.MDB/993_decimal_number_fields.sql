-- A field that takes one decimal number refuses a typed or pasted text that would leave anything
-- else, and says what it takes (9941: the text, a field that takes a minus; 9942: the text, one
-- that does not; 9943: the text, a whole-number field that takes a minus); a pasted number that
-- would leave none (9944: the text pasted, the text the field would hold).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9941, '"%s" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus Ziffern mit höchstens einem Komma und einem Minus am Anfang auf.',
         '"%s" was not taken: this field takes a number of digits with at most one decimal comma and a minus in front.'),
  (9942, '"%s" wurde nicht übernommen: dieses Feld nimmt eine Zahl aus Ziffern mit höchstens einem Komma auf.',
         '"%s" was not taken: this field takes a number of digits with at most one decimal comma.'),
  (9943, '"%s" wurde nicht übernommen: dieses Feld nimmt eine ganze Zahl aus Ziffern mit einem Minus am Anfang auf.',
         '"%s" was not taken: this field takes a whole number of digits with a minus in front.'),
  (9944, '"%s" wurde nicht eingefügt: das Feld hielte dann "%s", und das ist keine Zahl.',
         '"%s" was not pasted: the field would then hold "%s", which is not a number.');
