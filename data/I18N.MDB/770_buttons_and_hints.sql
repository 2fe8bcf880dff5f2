-- Texts of the project page's address-book buttons (6210, 6211), the address book's closing
-- button (9602, its own text: 340 is the start page's), the picture files the building picture
-- (9603) and the company logo (9604) take, following 6209, and the handheld exchange without a
-- device folder (9605).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (6210, 'Adressbuch', 'Address book'),
  (6211, 'Zum Adressbuch hinzufügen', 'Add to address book'),
  (9602, 'Schließen', 'Close'),
  (9603, ' Bitte wählen Sie eine Bilddatei (*.bmp, *.jpg, *.jpeg, *.png).', ' Please choose a picture file (*.bmp, *.jpg, *.jpeg, *.png).'),
  (9604, ' Bitte wählen Sie eine Bitmapdatei (*.bmp).', ' Please choose a bitmap file (*.bmp).'),
  (9605, 'Für Virelto Mobil ist kein Geräteordner eingerichtet: Tragen Sie den Ordner, der für das Gerät steht, in der Datei QN.ini im Abschnitt [MobilSync] unter DeviceFolder ein.',
         'No device folder is set up for Virelto Mobil: enter the folder that stands for the device in the file QN.ini, section [MobilSync], key DeviceFolder.');
