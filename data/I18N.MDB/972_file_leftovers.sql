-- Texts of a new project file taking its name: a journal or log of an earlier file of that name
-- that is still in use or cannot be removed (9700, %s the new file, %s the leftover), and an
-- exchange document that would make more rows than its size carries (9701, %s the most it may make).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9700, 'Die Datei %s wird nicht angelegt: Neben ihr liegt noch %s von einer früheren Datei dieses Namens, die noch benutzt wird oder sich nicht entfernen lässt. Bitte schließen Sie das Programm, das sie benutzt, entfernen Sie die Datei oder wählen Sie einen anderen Namen.',
         'The file %s is not created: beside it lies %s of an earlier file of that name, which is still in use or cannot be removed. Please close the program using it, remove the file or choose another name.'),
  (9701, 'Das Dokument würde mehr als %s Einträge anlegen, mehr als ein Dokument seiner Größe tragen kann. Es wird nicht gelesen.',
         'The document would create more than %s entries, more than a document of its size can carry. It is not read.');
