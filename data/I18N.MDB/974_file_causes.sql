-- Texts of the causes a file could not be read, written or reached (%s the file or folder): no
-- permission to write (9741) or to read (9742), a read-only medium (9743), a full disk (9744), a
-- folder on the path missing or not to be searched (9745); a new file that is not created, with its
-- cause (9747, %s the file, %s the cause), a leftover of an earlier file of its name that cannot be
-- removed (9748, %s the file, %s the leftover, %s the cause), and a file that cannot be opened
-- (9749, %s the file, %s the cause).

INSERT INTO Texte (nr, GER, ENG) VALUES
  (9741, 'Sie haben keine Schreibberechtigung für %s.', 'You have no permission to write to %s.'),
  (9742, 'Sie haben keine Leseberechtigung für %s.', 'You have no permission to read %s.'),
  (9743, '%s liegt auf einem schreibgeschützten Datenträger.', '%s is on a read-only medium.'),
  (9744, 'Auf dem Datenträger von %s ist kein Platz mehr frei.', 'The disk of %s is full.'),
  (9745, '%s ist nicht erreichbar: Ein Ordner auf dem Pfad fehlt oder darf nicht durchsucht werden.',
         '%s cannot be reached: a folder on the path is missing or may not be searched.'),
  (9747, 'Die Datei %s wird nicht angelegt: %s', 'The file %s is not created: %s'),
  (9748, 'Die Datei %s wird nicht angelegt: %s von einer früheren Datei dieses Namens lässt sich nicht entfernen. %s',
         'The file %s is not created: %s of an earlier file of that name cannot be removed. %s'),
  (9749, 'Die Datei %s kann nicht geöffnet werden: %s', 'The file %s cannot be opened: %s');
