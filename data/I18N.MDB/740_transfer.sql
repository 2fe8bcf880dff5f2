-- Texts of the project transfer to the building planner: the end of a transfer (6440 caption,
-- 6441 message) and a failure the planner reports (6442, followed by its message; 6443 caption).
-- The drag's failure (6439, 5873), the error caption (99, 5225) and the status text (5864) are
-- brought by other areas already.

INSERT INTO Texte (nr, GER, ENG) VALUES
  (6440, 'Projektübergabe', 'Project transfer'),
  (6441, 'Das Projekt wurde an den Raumplaner übergeben.', 'The project has been handed to the room planner.'),
  (6442, 'Der Raumplaner meldet einen Fehler:', 'The room planner reports an error:'),
  (6443, 'Fehler bei der Projektübergabe', 'Project transfer error');
