-- Texts of typed and pasted numbers: a group separator refused (9850), the element cells' value
-- rules (9851-9853), a stored value a field cannot show (9854: the value, the field, what it shows),
-- an error an action left unhandled (9855), a paste or drop a number field cannot take
-- (9856: the text, integer and decimal places; 9857, 9858: the text), a print set-up field out of its
-- limits (9859: the field, the lowest and highest value).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9850, '"%s" ist keine gültige Zahl: Dezimalstellen werden mit Komma abgetrennt, Tausenderpunkte sind nicht zulässig.',
         '"%s" is not a valid number: decimals are separated by a comma, thousands separators are not allowed.'),
  (9851, 'Der Wert darf nicht negativ sein (%s).', 'The value cannot be negative (%s).'),
  (9852, 'Die Ausrichtung wird in Grad von 0 bis 359 angegeben (%s).', 'The orientation is given in degrees from 0 to 359 (%s).'),
  (9853, 'Im Bauteilkatalog gibt es keinen Eintrag mit der Nummer %s.', 'The element catalogue has no entry numbered %s.'),
  (9854, 'Der gespeicherte Wert %s im Feld "%s" ist zu groß für das Feld; es zeigt %s. Gespeichert bleibt der alte Wert, bis Sie einen neuen eingeben.',
         'The stored value %s of the field "%s" is too large for the field; it shows %s. The old value stays stored until you enter a new one.'),
  (9855, 'Bei dieser Aktion ist ein Fehler aufgetreten (%s). Die Aktion wurde abgebrochen, das Programm läuft weiter.',
         'An error occurred in this action (%s). The action was stopped; the program goes on.'),
  (9856, '"%s" passt nicht in dieses Feld: es nimmt Zahlen mit höchstens %s Stellen vor und %s Stellen nach dem Komma auf.',
         '"%s" does not fit this field: it takes numbers of at most %s digits before and %s digits after the decimal comma.'),
  (9857, '"%s" passt nicht in dieses Feld: es nimmt keine negativen Zahlen auf.', '"%s" does not fit this field: it takes no negative numbers.'),
  (9858, '"%s" ist keine Zahl und kann hier nicht eingefügt werden.', '"%s" is not a number and cannot be inserted here.'),
  (9859, 'Bitte geben Sie bei "%s" eine ganze Zahl von %s bis %s ein.', 'Please enter a whole number for "%s" from %s to %s.');
