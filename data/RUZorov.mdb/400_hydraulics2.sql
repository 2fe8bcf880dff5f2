-- Valve bodies of the maker whose smallest valve is built into the radiators (its steps are part of
-- the program): only the larger body is read from here, when the built-in one is too small.
INSERT INTO VentilDaten (Hersteller, Typ, Anschluss, Prio, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, Stufe6, Stufe7, Stufe8, StufeN, KvGrenz) VALUES
    ('Rossweiner', 'RV-G', '3/8', 2, 0.05, 0.1, 0.17, 0.26, 0.36, 0.48, 0.6, 0, 0.75, 0.6),
    ('Rossweiner', 'RV-G', '1/2', 2, 0.05, 0.1, 0.17, 0.26, 0.36, 0.48, 0.6, 0, 0.9, 0.6),
    ('Rossweiner', 'RV-G', '3/4', 2, 0.06, 0.12, 0.2, 0.3, 0.42, 0.56, 0.7, 0, 1.05, 0.7);
