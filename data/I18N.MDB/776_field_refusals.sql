-- Texts of what a number field or list did not take, told where it happened: a character that is
-- no part of a number (9880: the character), a digit in front of the sign (9881: the text), a value
-- above the field's highest (9882: the text, the highest value), a second decimal comma (9883: the
-- text), a typed value the field's range set to another (9884: the text, the value it became),
-- text that is no number, typed or pasted (9885: the text), a size that the radiator's kind does
-- not know (9886: the size's caption, the value, the sizes known), a member count cut to the highest
-- (9887: the count typed, the highest).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9880, '"%s" wurde nicht übernommen: dieses Feld nimmt nur Ziffern auf.',
         '"%s" was not taken: this field takes digits only.'),
  (9881, '"%s" wurde nicht übernommen: vor dem Minuszeichen steht keine Ziffer.',
         '"%s" was not taken: no digit goes in front of the minus sign.'),
  (9882, '"%s" ist zu groß: dieses Feld nimmt höchstens %s auf.',
         '"%s" is too large: this field takes at most %s.'),
  (9883, '"%s": die Zahl hat schon ein Komma, ein zweites wurde nicht übernommen.',
         '"%s": the number has a decimal comma already; a second one was not taken.'),
  (9884, '"%s" liegt außerhalb des Bereichs dieses Feldes und wurde auf %s gesetzt.',
         '"%s" lies outside the range of this field and was set to %s.'),
  (9885, '"%s" ist keine Zahl und wurde nicht übernommen; der bisherige Wert bleibt.',
         '"%s" is not a number and was not taken; the value stays as it was.'),
  (9886, '%s "%s" gibt es für diese Heizkörperart nicht; der bisherige Wert bleibt. Die Liste bietet: %s.',
         '%s "%s" does not exist for this kind of radiator; the value stays as it was. The list offers: %s.'),
  (9887, '%s Glieder wurden auf %s gekürzt: mehr Glieder hat ein Heizkörper hier nicht.',
         '%s members were cut to %s: a radiator has no more members here.');
