-- A small synthetic product catalogue. The makers, their addresses and the product names are our
-- own invention (web and mail addresses under the reserved ".example" domain); the values are of
-- the order of published product data of the energy-saving ordinance for such appliances.

INSERT INTO Hersteller (IDNR, Hersteller, Name, Strasse, PLZ, Ort, Telefon, Fax, EMail, Internet) VALUES
  (1, 'Thermavik', 'Thermavik Heiztechnik GmbH', 'Kesselweg 4', '34117', 'Kassel', '0561 000101', '0561 000109', 'info@thermavik.example', 'www.thermavik.example'),
  (2, 'Ovaldo Wärme', 'Ovaldo Wärme KG', 'Am Brenner 12', '44135', 'Dortmund', '0231 000202', '0231 000209', 'kontakt@ovaldo.example', 'https://www.ovaldo.example'),
  (3, 'Solbrekk', 'Solbrekk Solartechnik AG', 'Sonnenstraße 1', '79098', 'Freiburg im Breisgau', '0761 000303', '', 'service@solbrekk.example', 'www.solbrekk.example'),
  (4, 'Kelmor', 'Kelmor Speichertechnik GmbH', 'Behälterring 7', '28195', 'Bremen', '0421 000404', '0421 000409', 'vertrieb@kelmor.example', 'www.kelmor.example');

INSERT INTO Kessel (IDNR, Hersteller, Bezeichnung, NrTypDIN, TypDIN, TypIWU, NrBrennstoff, Qn, QB70, Eta100, Eta30, PHE100, PHE30, Speicher_V, Speicher_qB, Kosten, Image, Alt) VALUES
  (1, 'Thermavik', 'EcoCondens 12', 3, 'Brennwertkessel', 'BW-Kessel', 2, 12, 1.2, 98, 107, 45, 18, 0, 0, 0, 'EcoCondens', 0),
  (2, 'Thermavik', 'EcoCondens 24 S', 5, 'Kombiwasserheizer', 'BW-Kessel', 2, 24, 1.0, 98.5, 108, 70, 25, 60, 1.1, 0, 'EcoCondens.jpg', 0),
  (3, 'Thermavik', 'Northerm NT 18', 2, 'Niedertemperaturkessel', 'NT-Kessel', 1, 18, 1.6, 93, 95, 120, 40, 0, 0, 0, 'Northerm.bmp', 0),
  (4, 'Ovaldo Wärme', 'D''Accord 20', 3, 'Brennwertkessel', 'BW-Kessel', 3, 20, 1.1, 97, 106, 60, 22, 0, 0, 0, '', 0),
  (5, 'Ovaldo Wärme', 'Basis 8', 1, 'Standardkessel', 'Konst.-Kessel', 2, 8, 2.5, 89, 87, 90, 35, 0, 0, 0, 'Basis.png', -1),
  (6, 'Kelmor', 'Ecotop 9', 4, 'Umlaufwasserheizer', 'BW-Therme', 2, 9, 0.9, 97, 107, 40, 15, 0, 0, 0, '', 0);

INSERT INTO Biomasse (IDNR, Hersteller, Bezeichnung, NrBrennstoff, NrTyp, Qn, Typ, Image, Alt) VALUES
  (1, 'Ovaldo Wärme', 'Pelletino 15', 5, 1, 15, 'Pelletkessel', '', 0),
  (2, 'Thermavik', 'Holzvik 30', 4, 2, 30, 'Scheitholzvergaser', '', 0);

INSERT INTO WaermepumpeAW (IDNR, Hersteller, Bezeichnung, Qn, DeltaTheta, Leistungsgeregelt, EpsA20W40, QWP04, Image, Alt) VALUES
  (1, 'Thermavik', 'AeroVik TW 2', 2.1, 7, 0, 3.4, 9.3, '', 0),
  (2, 'Kelmor', 'Luftstrom 3', 3.0, 5, -1, 3.8, 8.5, '', 0);

INSERT INTO WaermepumpeLW (IDNR, Hersteller, Bezeichnung, Qn, DeltaTheta, Leistungsgeregelt, EpsL_7W35, EpsL2W35, EpsL10W35, Image, Alt) VALUES
  (1, 'Thermavik', 'AeroVik 8', 8.2, 5, -1, 2.7, 3.5, 4.4, 'AeroVik', 0),
  (2, 'Ovaldo Wärme', 'Luftwerk 12', 11.8, 7, 0, 2.6, 3.3, 4.1, '', 0);

INSERT INTO WaermepumpeSW (IDNR, Hersteller, Bezeichnung, Qn, DeltaTheta, Leistungsgeregelt, EpsB0W35, PSolepumpe, Image, Alt) VALUES
  (1, 'Ovaldo Wärme', 'Geotherm 10', 10.4, 7, 0, 4.5, 120, '', 0),
  (2, 'Thermavik', 'Erdvik 6', 6.1, 5, -1, 4.6, 80, '', 0);

INSERT INTO WaermepumpeWW (IDNR, Hersteller, Bezeichnung, Qn, DeltaTheta, Leistungsgeregelt, EpsW10W35, PWasserpumpe, Image, Alt) VALUES
  (1, 'Ovaldo Wärme', 'Hydrotherm 14', 14.2, 7, 0, 5.6, 250, '', 0);

INSERT INTO WaermepumpeTW (IDNR, Hersteller, Bezeichnung, NrTyp, Typ, ThetaTWPM, EpsN, Image, Alt) VALUES
  (1, 'Kelmor', 'Aquaheat 270', 1, 'Umluft-Warmwasser-Wärmepumpe', 55, 3.1, '', 0),
  (2, 'Thermavik', 'Abluftvik 300', 2, 'Abluft-Warmwasser-Wärmepumpe', 50, 3.6, '', 0);

INSERT INTO SolarKollektor (IDNR, Hersteller, Bezeichnung, NrTyp, Typ, Ac, Eta0, K1, K2, IAM50, C, Image, Alt) VALUES
  (1, 'Solbrekk', 'Sunplate 2.3', 1, 'Flachkollektor', 2.3, 0.79, 3.6, 0.014, 0.94, 7.5, 'Sunplate.bmp', 0),
  (2, 'Solbrekk', 'Tubeline 20', 2, 'Vakuumröhrenkollektor', 3.2, 0.64, 0.9, 0.005, 1.2, 8.0, '', 0);

INSERT INTO SpeicherIndirekt (IDNR, Hersteller, Bezeichnung, NrTyp, V, QBS, ETWg, Vsol, Vaux, Image, Alt) VALUES
  (1, 'Kelmor', 'Indirekt 300', 1, 300, 1.8, 0, 0, 0, 'Speicher', 0),
  (2, 'Kelmor', 'Indirekt 150', 1, 150, 1.3, 0, 0, 0, 'Speicher', 0);

INSERT INTO SpeicherElektro (IDNR, Hersteller, Bezeichnung, NrTyp, V, QBS, Image, Alt) VALUES
  (1, 'Kelmor', 'Thermostore 80', 1, 80, 0.9, '', 0),
  (2, 'Kelmor', 'Zentralstore 400', 2, 400, 2.3, '', 0);

INSERT INTO SpeicherDirektGas (IDNR, Hersteller, Bezeichnung, NrTyp, V, QBS, ETWg, Vsol, Vaux, Image, Alt) VALUES
  (1, 'Kelmor', 'Gasboiler 160', 1, 160, 2.4, 1.25, 0, 0, '', 0);

INSERT INTO SpeicherBivSol (IDNR, Hersteller, Bezeichnung, NrTyp, V, QBS, ETWg, Vsol, Vaux, Image, Alt) VALUES
  (1, 'Solbrekk', 'Bivalent 300', 1, 300, 2.1, 0, 200, 100, '', 0);
