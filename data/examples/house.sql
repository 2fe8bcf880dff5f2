-- The example house, run into a copy of the project template after the names of its language
-- (temporary table ExText). A detached house of 1965 in Kassel (design outdoor temperature -12 degC,
-- annual mean 9.5 degC) with seven rooms on two storeys over an unheated cellar and under an unheated
-- attic, one radiator circuit and eight radiators of the base data, sized for a flow temperature of
-- about 60 degC. Element losses and room heat loads are worked out here from the element rows as
-- the program does: net area x U x (inside - neighbour temperature), plus the ventilation loss
-- 0.34 x max(n x V, 0.36 x V) x (inside - outdoor temperature).
-- GUIDs are fixed: {<kind><number>-0000-4000-8000-<number>}.

CREATE TEMP TABLE ExRoom (
    Nr INTEGER, Storey INTEGER, StoreyKey TEXT, NameKey TEXT, Type INTEGER, Temp INTEGER,
    L DOUBLE, W DOUBLE, H DOUBLE, AirChange DOUBLE
);
-- Air changes are those of the room types (the kitchen above 20 m3 takes 0.5 1/h).
INSERT INTO ExRoom VALUES
    (1, 0, 'ground', 'living', 1001, 20, 6.0, 4.5, 2.5, 0.5),
    (2, 0, 'ground', 'kitchen', 1011, 20, 3.5, 3.0, 2.5, 0.5),
    (3, 0, 'ground', 'wc', 1022, 20, 1.5, 1.2, 2.5, 1.5),
    (4, 0, 'ground', 'hall', 1031, 15, 4.0, 2.0, 2.5, 0.5),
    (5, 1, 'upper', 'bedroom', 1002, 20, 4.5, 4.0, 2.5, 0.5),
    (6, 1, 'upper', 'child', 1003, 20, 4.0, 3.5, 2.5, 0.5),
    (7, 1, 'upper', 'bath', 1021, 24, 3.0, 2.5, 2.5, 1.5);

-- Element catalogue of the building: the typology's class 1958-1968 (original state) with the
-- windows replaced in 2005. TableType is the element kind as stored in Bauteil.BauteilTyp.
CREATE TEMP TABLE ExKat (Id INTEGER, Kind TEXT, TableType INTEGER, Adj TEXT, U DOUBLE, Window INTEGER);
INSERT INTO ExKat VALUES
    (1, 'AW', 1, 'eg', 1.2, 0),
    (2, 'AF', 5, 'e', 1.3, -1),
    (3, 'AT', 3, 'e', 1.8, -1),
    (4, 'IW', 2, 'ub', 1.7, 0),
    (5, 'FB', 8, 'ub', 1.0, 0),
    (6, 'DE', 7, 'u', 0.9, 0);

-- Elements: room, number, parent (the element a window or door is cut out of), catalogue row,
-- adjacency (1 outside air, 3 unheated, 4 heated), neighbour temperature, length and height/width.
CREATE TEMP TABLE ExEl (Room INTEGER, Nr INTEGER, Parent INTEGER, Kat INTEGER, Adj INTEGER, Temp DOUBLE, L DOUBLE, W DOUBLE);
INSERT INTO ExEl VALUES
    (1, 1, 0, 1, 1, -12, 6.0, 2.5), (1, 2, 1, 2, 1, -12, 2.0, 1.5), (1, 3, 0, 1, 1, -12, 4.5, 2.5),
    (1, 4, 3, 2, 1, -12, 1.2, 1.5), (1, 5, 0, 5, 3, 6, 6.0, 4.5),
    (2, 1, 0, 1, 1, -12, 3.5, 2.5), (2, 2, 1, 2, 1, -12, 1.2, 1.2), (2, 3, 0, 1, 1, -12, 3.0, 2.5),
    (2, 4, 0, 5, 3, 6, 3.5, 3.0),
    (3, 1, 0, 1, 1, -12, 1.5, 2.5), (3, 2, 1, 2, 1, -12, 0.6, 0.8), (3, 3, 0, 5, 3, 6, 1.5, 1.2),
    (4, 1, 0, 1, 1, -12, 2.0, 2.5), (4, 2, 1, 3, 1, -12, 1.1, 2.1), (4, 3, 0, 5, 3, 6, 4.0, 2.0),
    (5, 1, 0, 1, 1, -12, 4.5, 2.5), (5, 2, 1, 2, 1, -12, 1.6, 1.3), (5, 3, 0, 1, 1, -12, 4.0, 2.5),
    (5, 4, 0, 6, 3, 2, 4.5, 4.0),
    (6, 1, 0, 1, 1, -12, 4.0, 2.5), (6, 2, 1, 2, 1, -12, 1.4, 1.3), (6, 3, 0, 6, 3, 2, 4.0, 3.5),
    (7, 1, 0, 1, 1, -12, 3.0, 2.5), (7, 2, 1, 2, 1, -12, 0.9, 1.0), (7, 3, 0, 4, 4, 15, 2.5, 2.5),
    (7, 4, 0, 6, 3, 2, 3.0, 2.5);

-- Radiators: room, number, type (1 cast, 2 panel, 3 steel sections), height, depth, length,
-- panel type, sections, distance from the pump (1 near, 2 middle, 3 far), rated output at
-- 75/65/20 degC and exponent as the base data gives them.
CREATE TEMP TABLE ExRad (Room INTEGER, Nr INTEGER, Typ INTEGER, H INTEGER, D INTEGER, L INTEGER, Panel TEXT,
                         Sections INTEGER, Distance INTEGER, Rated DOUBLE, Exponent DOUBLE);
INSERT INTO ExRad VALUES
    (1, 1, 2, 600, 0, 800, '22', 0, 1, 1476.8, 1.33),
    (1, 2, 2, 600, 0, 700, '22', 0, 1, 1292.2, 1.33),
    (2, 3, 2, 500, 0, 900, '22', 0, 1, 1440, 1.32),
    (3, 4, 2, 600, 0, 400, '11', 0, 2, 418.4, 1.30),
    (4, 5, 1, 600, 160, 0, '', 6, 1, 564, 1.30),
    (5, 6, 2, 600, 0, 1100, '22', 0, 3, 2030.6, 1.33),
    (6, 7, 2, 600, 0, 1000, '21', 0, 3, 1310, 1.31),
    (7, 8, 3, 900, 160, 0, '', 16, 2, 1536, 1.30);

CREATE TEMP VIEW ExElArea AS
SELECT e.*, e.L * e.W AS Gross,
       (SELECT coalesce(sum(c.L * c.W), 0) FROM ExEl c WHERE c.Room = e.Room AND c.Parent = e.Nr) AS Deduction
FROM ExEl e;

CREATE TEMP VIEW ExElLoss AS
SELECT a.*, a.Gross - a.Deduction AS Net, k.U, k.TableType, k.Kind, r.Temp AS Inside,
       (a.Gross - a.Deduction) * k.U * (r.Temp - a.Temp) AS Loss
FROM ExElArea a JOIN ExKat k ON k.Id = a.Kat JOIN ExRoom r ON r.Nr = a.Room;

CREATE TEMP VIEW ExRoomLoad AS
SELECT r.*, r.L * r.W AS Area, r.L * r.W * r.H AS Volume,
       (SELECT sum(Loss) FROM ExElLoss WHERE Room = r.Nr) AS Transmission,
       0.34 * max(r.AirChange * r.L * r.W * r.H, 0.36 * r.L * r.W * r.H) * (r.Temp + 12) AS Ventilation
FROM ExRoom r;

INSERT INTO Contacts (RecordID, Title, FirstName, LastName, Address, HouseNo, City, Zip, Country, Category, UUID) VALUES
    (1, (SELECT Text FROM ExText WHERE Key = 'title'), (SELECT Text FROM ExText WHERE Key = 'first'),
     (SELECT Text FROM ExText WHERE Key = 'last'), (SELECT Text FROM ExText WHERE Key = 'street'), '12',
     (SELECT Text FROM ExText WHERE Key = 'city'), '34117', 'DE', 1, '{C0000001-0000-4000-8000-000000000001}'),
    (2, NULL, NULL, NULL, (SELECT Text FROM ExText WHERE Key = 'street'), '12',
     (SELECT Text FROM ExText WHERE Key = 'city'), '34117', 'DE', 3, '{C0000002-0000-4000-8000-000000000002}');

-- Day numbers count from 30 December 1899: 46023 is 1 January 2026.
INSERT INTO Projekt (LfdNr, Projektbezeichnung, UUID, ProjektAdrID, Normaussentemperatur, JahresmittelAussentemp,
                     KlimaOrt, KlimaOrt_ID, Sachbearbeiter, Programmversion, LastChange, ErstelltAm, Erfassung, PowerFaktor)
VALUES (1, (SELECT Text FROM ExText WHERE Key = 'project'), '{A0000001-0000-4000-8000-000000000001}', 1, -12, 9.5,
        'Kassel', 0, (SELECT Text FROM ExText WHERE Key = 'clerk'), '1.0.0.0', 46023.5, 46023.5, 0, 100);

INSERT INTO Gebaeude (LfdNr, GebaeudeNr, Ordnungsnummer, KurzBezeichnung, UUID, AdrID, GebKatName, BildPfad, Baujahr)
VALUES (1, 1, 1, (SELECT Text FROM ExText WHERE Key = 'building'), '{B0000001-0000-4000-8000-000000000001}', 2,
        'Typologie' || (SELECT Text FROM ExText WHERE Key = 'region') || ' / ID=EFH_E | 0 / 1 / 1 / 1 / 1 / 1',
        'Typologie\DNA\EFH_E|||1958 - 1968|||EFH_E', 1965);

INSERT INTO Anlage (LfdNr, GebaeudeNr, AnlageTyp, WarmErzTyp, MaxTemper, MinTemper, RuckTemper, UUID)
VALUES (1, 1, 0, 1, 75, 45, 0, '{D0000001-0000-4000-8000-000000000001}');

INSERT INTO BauteilKatalog (Bauteil_ID, Kennzeichen, Angrenzbedingung, Kennung, Bauteilbezeichnung, Beschreibung, "U-Wert",
                            OrgKatalog, GebKatName, GebUUID, DefaultBauteil, FensterTuer, "U-WertStandard", Verwendet)
SELECT k.Id, k.Kind, k.Adj,
       k.Kind || '1 ' || k.Adj || ' U=' || replace(printf('%.2f', k.U), '.', (SELECT Text FROM ExText WHERE Key = 'decimal')),
       (SELECT Text FROM ExText WHERE Key = k.Kind), (SELECT Text FROM ExText WHERE Key = k.Kind || 'd'), k.U, 'GebTypDNA',
       'Typologie' || (SELECT Text FROM ExText WHERE Key = 'region') || ' / ID=EFH_E',
       '{B0000001-0000-4000-8000-000000000001}', CASE k.Window WHEN 0 THEN -1 ELSE 0 END, k.Window, k.U, -1
FROM ExKat k ORDER BY k.Id;

INSERT INTO Regelgruppe (lfdNr, GebaeudeNr, OrdnungsNummer, KurzBezeichnung, RegelgruppeNr, VorlaufTemperatur,
                         RuecklaufTemperatur, UUID)
VALUES (1, 1, 1, (SELECT Text FROM ExText WHERE Key = 'circuit'), 1, 70, 55, '{E0000001-0000-4000-8000-000000000001}');

-- A controlled pump (0.5 to 6 m), the longest run 40 m, no special fittings. Its name stands here and
-- in its curve header below, as the program writes both.
INSERT INTO CircuitInstallation (UUID, MaxLaenge, HasPump, HasDDR, HasOverflowValve, IsTempControlled, HasHeatGenerator,
                                 IsPumpReplaceable, CountSteps, IsPumpControlled, PumpControlledFrom, PumpControlledTo,
                                 PumpName)
VALUES ('{E0000001-0000-4000-8000-000000000001}', 40, -1, 0, 0, 0, 0, 0, 3, -1, 50, 600, 'Umwälzpumpe 25-60');

-- The controlled pump's curves (synthetic, of the order of a small high-efficiency circulator): the
-- least head it can be set to (stage 1) and the most (stage 2), m, over the volume flow, m3/h. The
-- first calculation reads its setting range at the circuit's flow from them.
INSERT INTO KennlinienNamen (CircuitUUID, KennName, Fest, Modif, HerstellerID, HerstellerName, MaxVolumenstrom,
                             MinFoerdehoehe, MaxFoerdehoehe)
VALUES ('{E0000001-0000-4000-8000-000000000001}', 'Umwälzpumpe 25-60', -1, 0, 0, '', 3.0, 0.5, 6.0);
INSERT INTO Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2) VALUES
    ('{E0000001-0000-4000-8000-000000000001}', -1, 0.0, 0.5, 6.0),
    ('{E0000001-0000-4000-8000-000000000001}', -1, 0.5, 0.5, 5.9),
    ('{E0000001-0000-4000-8000-000000000001}', -1, 1.0, 0.5, 5.6),
    ('{E0000001-0000-4000-8000-000000000001}', -1, 1.5, 0.5, 5.1),
    ('{E0000001-0000-4000-8000-000000000001}', -1, 2.0, 0.5, 4.4),
    ('{E0000001-0000-4000-8000-000000000001}', -1, 2.5, 0.5, 3.5),
    ('{E0000001-0000-4000-8000-000000000001}', -1, 3.0, 0.5, 2.4);

INSERT INTO Raum (lfdNr, GebaeudeNr, GeschossNr, Geschoss, RegelgruppeNr, RaumNr, OrdnungsNummer, AnwenderRaumNummer,
                  KurzBezeichnung, Laenge, Breite, RaumHoehe, IstUeberallGleichHoch, GrundFlaeche, Volumen, Raumart, Beheizt,
                  NormInnenTemperatur, manuelleEingabeHL, NormHeizlast, TransmissionsWaermeverlust, NettoHeizlast, UUID,
                  LuftdurchlaessigkeitswertN50)
SELECT r.Nr, 1, r.Storey, (SELECT Text FROM ExText WHERE Key = r.StoreyKey), 1, r.Nr, r.Nr, printf('%d.%02d', r.Storey, r.Nr),
       (SELECT Text FROM ExText WHERE Key = r.NameKey), r.L, r.W, r.H, -1, r.Area, r.Volume, r.Type, -1, r.Temp, 0,
       r.Transmission + r.Ventilation, r.Transmission, r.Transmission + r.Ventilation,
       printf('{F00000%02d-0000-4000-8000-0000000000%02d}', r.Nr, r.Nr), 0
FROM ExRoomLoad r ORDER BY r.Nr;

INSERT INTO Bauteil (GebaeudeNr, GeschossNr, RaumNr, BauteilNr, OrdnungsNummer, KurzBezeichnung, BauteilTyp, AngrenzArt,
                     AngrenzTemperatur, Breite, Laenge, IstRaumhoch, IstRechteckig, IstAbzugsflaeche, BruttoFlaecheEinzeln,
                     ParentBauteilNr, BruttoFlaeche, AbzugsFlaeche, NettoFlaeche, Katalog_ID, U_Wert, InnenTemperatur,
                     TransmissionsWaermeVerlust, UUID, StatusHL, U_Wert_korrigiert)
SELECT 1, 0, e.Room, e.Nr, e.Nr,
       -- the element's short text as the program forms it: its number (a single digit padded), its kind
       printf('%-2d %s', e.Nr, CASE e.TableType WHEN 1 THEN 'AW' WHEN 2 THEN 'IW' WHEN 3 THEN 'AT' WHEN 4 THEN 'IT'
                                   WHEN 5 THEN 'AF' WHEN 6 THEN 'IF' WHEN 7 THEN 'DE' WHEN 8 THEN 'FB'
                                   WHEN 9 THEN 'DA' WHEN 10 THEN 'DF' END),
       e.TableType, e.Adj, e.Temp,
       e.W, e.L, 0, -1, CASE WHEN e.Parent > 0 THEN -1 ELSE 0 END, e.Gross, e.Parent, e.Gross, e.Deduction, e.Net, e.Kat, e.U,
       e.Inside, e.Loss, printf('{900000%02d-0000-4000-8000-0000000000%02d}', e.Room, e.Nr), 0, e.U
FROM ExElLoss e ORDER BY e.Room, e.Nr;

INSERT INTO Heizkoerper (Bezeichnung, GebaeudeNr, GeschossNr, RegelgruppenNr, RaumNr, HeizkoerperNr, OrdnungsNummer, Typ,
                         Hoehe, Breite, Tiefe, Gliedanzahl, Exponent, NormLeistung75_65_20, EntfernungZurPumpe, PlattenArt,
                         UUID, Korrekturfaktor, Anschlussgroesse, VentilHersteller, VentilHerstellerTyp, Fix, Saniert)
SELECT (SELECT Text FROM ExText WHERE Key = 'radiator'), 1, r.Storey, 1, x.Room, x.Nr, x.Nr, x.Typ, x.H, x.L, x.D,
       x.Sections, x.Exponent, x.Rated, x.Distance, x.Panel,
       printf('{800000%02d-0000-4000-8000-0000000000%02d}', x.Nr, x.Nr), 1, '1/2', 'Heimeier', '', 0, 0
FROM ExRad x JOIN ExRoom r ON r.Nr = x.Room ORDER BY x.Nr;
