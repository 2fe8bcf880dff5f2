-- The address book: the persons (Category 1) the user keeps for all projects, and the own company
-- (Category 2). The same columns as the contacts of a project file.

CREATE TABLE IF NOT EXISTS Contacts (
    RecordID INTEGER PRIMARY KEY AUTOINCREMENT,
    Title VARCHAR(50),
    FirstName VARCHAR(100),
    LastName VARCHAR(100),
    Address VARCHAR(255),
    City VARCHAR(100),
    Zip VARCHAR(20),
    Country VARCHAR(10),
    Note VARCHAR(255),
    Phone1 VARCHAR(50),
    Phone2 VARCHAR(50),
    Category INTEGER DEFAULT 0,
    EMail VARCHAR(255),
    HouseNo VARCHAR(20),
    Company VARCHAR(255),
    PathCompanyLogo VARCHAR(255),
    LogoAusrichtung INTEGER DEFAULT 0,
    UUID VARCHAR(38) COLLATE NOCASE
);

INSERT INTO KVRTABLES (Tabellenname, Version) VALUES ('Contacts', '1.050');
-- A new table: user databases made before it are upgraded when opened.
UPDATE KVRSystem SET Version = '1.050';
