-- Postcodes and climate locations of the base data. Design outdoor temperatures (ATemp) and annual
-- mean outdoor temperatures (MTemp) are the published national values for heat-load calculation in
-- Germany, rounded as published; a first set of locations, to be extended.
-- Orte12831.PLZ is text: postcodes with a leading zero are stored with it (01067).

CREATE TABLE PLZ (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Ort VARCHAR(100),
    PLZ INTEGER,
    Land VARCHAR(10)
);
CREATE INDEX PLZ_PLZ ON PLZ (PLZ, Land);

CREATE TABLE Orte12831 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Ort VARCHAR(100),
    PLZ VARCHAR(10),
    Land VARCHAR(10),
    ATemp DOUBLE,
    MTemp DOUBLE
);
CREATE INDEX Orte12831_PLZ ON Orte12831 (PLZ, Land);
CREATE INDEX Orte12831_Ort ON Orte12831 (Ort, Land);

INSERT INTO PLZ (Ort, PLZ, Land) VALUES
    ('Dresden', 1067, 'DE'),
    ('Leipzig', 4109, 'DE'),
    ('Berlin', 10115, 'DE'),
    ('Hamburg', 20095, 'DE'),
    ('Bremen', 28195, 'DE'),
    ('Hannover', 30159, 'DE'),
    ('Düsseldorf', 40213, 'DE'),
    ('Köln', 50667, 'DE'),
    ('Frankfurt am Main', 60311, 'DE'),
    ('Stuttgart', 70173, 'DE'),
    ('München', 80331, 'DE'),
    ('Nürnberg', 90402, 'DE');

INSERT INTO Orte12831 (Ort, PLZ, Land, ATemp, MTemp) VALUES
    ('Dresden', '01067', 'DE', -14, 9.2),
    ('Leipzig', '04109', 'DE', -14, 9.1),
    ('Berlin', '10115', 'DE', -14, 9.5),
    ('Hamburg', '20095', 'DE', -12, 9.0),
    ('Bremen', '28195', 'DE', -12, 9.1),
    ('Hannover', '30159', 'DE', -14, 9.1),
    ('Düsseldorf', '40213', 'DE', -10, 10.2),
    ('Köln', '50667', 'DE', -10, 10.3),
    ('Frankfurt am Main', '60311', 'DE', -12, 10.1),
    ('Stuttgart', '70173', 'DE', -12, 9.4),
    ('München', '80331', 'DE', -16, 8.5),
    ('Nürnberg', '90402', 'DE', -16, 8.8);
