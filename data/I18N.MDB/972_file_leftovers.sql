-- Texts of a new project file taking its name: a journal or log of an earlier file of that name
-- that is still in use (9700, %s the new file, %s the leftover), and an
-- exchange document that would make more rows than its size carries (9701, %s the most it may make).
-- A name for a new file that holds no regular file (9710, %s the new file, %s the entry), a name taken
-- or replaced by another process while a copy was made (9711, %s the file), a file that is not moved
-- because this window (9712) or another window or program (9713) has it open (%s the file), a move that failed
-- (9714, %s the file, %s the new name, %s the cause), a file that is not replaced because it is open
-- (9715, %s the file), and the open project's file moved or replaced outside the program (9716, %s
-- the file).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9700, 'Die Datei %s wird nicht angelegt: Neben ihr liegt noch %s von einer früheren Datei dieses Namens, die noch benutzt wird. Bitte schließen Sie das Programm, das sie benutzt, oder wählen Sie einen anderen Namen.',
         'The file %s is not created: beside it lies %s of an earlier file of that name, which is still in use. Please close the program using it or choose another name.'),
  (9701, 'Das Dokument würde mehr als %s Einträge anlegen, mehr als ein Dokument seiner Größe tragen kann. Es wird nicht gelesen.',
         'The document would create more than %s entries, more than a document of its size can carry. It is not read.'),
  (9710, 'Die Datei %s wird nicht angelegt: %s ist keine gewöhnliche Datei. Bitte entfernen Sie es oder wählen Sie einen anderen Namen.',
         'The file %s is not created: %s is no regular file. Please remove it or choose another name.'),
  (9711, 'Die Datei %s ist von einem anderen Programm angelegt oder ersetzt worden, während die Kopie entstand. Sie wird nicht ersetzt; das Projekt bleibt geöffnet, wie es war.',
         'The file %s was created or replaced by another program while the copy was made. It is not replaced; the project stays open as it was.'),
  (9712, 'Die Datei %s ist in diesem Fenster geöffnet und wird nicht verschoben. Bitte schließen Sie das Projekt zuerst.',
         'The file %s is open in this window and is not moved. Please close the project first.'),
  (9713, 'Die Datei %s ist in einem anderen Fenster oder Programm geöffnet und wird nicht verschoben. Bitte schließen Sie sie dort zuerst.',
         'The file %s is open in another window or program and is not moved. Please close it there first.'),
  (9714, 'Die Datei %s konnte nicht nach %s verschoben werden: %s',
         'The file %s could not be moved to %s: %s'),
  (9715, 'Die Datei %s ist geöffnet, in diesem Fenster oder in einem anderen Programm, und wird nicht ersetzt.',
         'The file %s is open, in this window or in another program, and is not replaced.'),
  (9716, 'Die Projektdatei %s ist außerhalb des Programms verschoben, umbenannt oder ersetzt worden. Änderungen können nicht mehr in ihr gespeichert werden; bitte öffnen Sie das Projekt erneut.',
         'The project file %s was moved, renamed or replaced outside the program. Changes can no longer be saved in it; please open the project again.');
