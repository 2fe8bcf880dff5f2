-- Texts of damaged files and paths the program cannot use.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9351, 'Einige Zeilen der Projektdatei konnten nicht gelesen werden und werden nicht angezeigt:%s',
         'Some rows of the project file could not be read and are not shown:%s'),
  (9352, 'Der Pfad %s ist zu lang: er darf höchstens %s Bytes haben. Bitte wählen Sie einen kürzeren Ordner oder Dateinamen.',
         'The path %s is too long: it may have at most %s bytes. Please choose a shorter folder or file name.');
