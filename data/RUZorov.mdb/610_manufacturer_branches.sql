-- Branches of the makers of the generator product catalogue, one row per branch; a maker has
-- branches exactly when it has rows here. Image names a picture in the maker's folder
-- "HerstellerKessel/<Hersteller>/" of the resource folder. Synthetic, like the catalogue's makers.

CREATE TABLE Niederl (Hersteller VARCHAR(20) NOT NULL, Niederlassung VARCHAR(60), Strasse VARCHAR(60),
    PLZ VARCHAR(10), Ort VARCHAR(40), Telefon VARCHAR(30), FAX VARCHAR(30), EMail VARCHAR(60),
    Image VARCHAR(60));
CREATE INDEX Niederl_Hersteller ON Niederl (Hersteller);

INSERT INTO Niederl (Hersteller, Niederlassung, Strasse, PLZ, Ort, Telefon, FAX, EMail, Image) VALUES
  ('Thermavik', 'Niederlassung Nord', 'Hafenstraße 20', '20457', 'Hamburg', '040 000111', '040 000119', 'nord@thermavik.example', 'Nord.png'),
  ('Thermavik', 'Niederlassung Süd', 'Isarring 3', '80331', 'München', '089 000222', '089 000229', 'sued@thermavik.example', 'Sued.png'),
  ('Thermavik', 'Niederlassung West', 'Rheinufer 8', '50667', 'Köln', '0221 000333', '', 'west@thermavik.example', '');
