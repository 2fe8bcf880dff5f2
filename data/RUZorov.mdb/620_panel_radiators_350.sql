-- Panel radiators of 350 mm overall height (the low panels under a window sill, as the template
-- circuit of a standard flat uses them), every panel type and length of the other heights.
-- Outputs per metre at 75/65/20 degC lie between those of the 300 and 400 mm rows, of the order of
-- EN 442 test reports of current low panels (type 22, 350 mm: about 1180 W/m, n 1.31); synthetic
-- figures, not one maker's table.
--
-- The lookups and the size lists walk the table in its row order and take the first larger or
-- smaller size they meet, so the panel rows are written again in order of height, type and length,
-- with the new height in its place; the rows of other kinds keep their order before and after.
CREATE TEMP TABLE PanelRows AS
SELECT HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung, Exponent
FROM HeizkoerperDaten WHERE HKArt IN ('Platten-HK', 'Anderer Typ');

WITH
    PanelOutput (HKHoehe, PlattenTyp, WattPerMetre, Exponent) AS (VALUES
        (350, '10', 390, 1.27), (350, '11', 650, 1.28), (350, '20', 630, 1.28), (350, '21', 870, 1.29),
        (350, '22', 1180, 1.31), (350, '30', 890, 1.30), (350, '33', 1650, 1.32)),
    PanelLength (HKLaenge) AS (VALUES (400), (500), (600), (700), (800), (900), (1000), (1100), (1200), (1400),
        (1600), (1800), (2000), (2200), (2400), (2600), (2800), (3000))
INSERT INTO PanelRows (HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung, Exponent)
SELECT 'Platten-HK', o.HKHoehe, 0, l.HKLaenge, o.PlattenTyp, o.WattPerMetre * l.HKLaenge / 1000.0, o.Exponent
FROM PanelOutput o CROSS JOIN PanelLength l;

DELETE FROM HeizkoerperDaten WHERE HKArt IN ('Platten-HK', 'Anderer Typ');

INSERT INTO HeizkoerperDaten (HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung, Exponent)
SELECT HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung, Exponent
FROM PanelRows
ORDER BY HKArt = 'Anderer Typ', HKHoehe, PlattenTyp, HKLaenge;

DROP TABLE PanelRows;
