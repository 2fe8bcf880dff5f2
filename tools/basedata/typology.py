#!/usr/bin/env python3
"""Writes data/Typologie.mdb/200_typology.sql: the national residential typology (table GebTypDNA)
and the region tables that present it.

One row per building type and construction-year class. U-values (W/(m2K)) of the original state are
of the order of the published German residential building typology (national classes A to L);
variant 2 is the usual modernisation to the energy-saving ordinance's values for changed elements,
variant 3 an advanced one (passive-house components). A range "a-b" is given where the typology
spreads a class over two constructions; the program takes its mean. Decimal commas: the memo lines
are read in the German way.
Run: python3 tools/basedata/typology.py > data/Typologie.mdb/200_typology.sql
"""

# class, first year, year class text, U roof, U top ceiling, U outer wall, U cellar ceiling, era key
CLASSES = [
    ("A", 1800, "bis 1859", "1,4-1,6", "1,0", "1,5-1,7", "1,2", "alt"),
    ("B", 1860, "1860 - 1918", "1,4", "1,0", "1,7", "1,2", "alt"),
    ("C", 1919, "1919 - 1948", "1,4", "0,8", "1,7", "1,0", "alt"),
    ("D", 1949, "1949 - 1957", "1,4", "1,4", "1,4", "1,5", "nachkrieg"),
    ("E", 1958, "1958 - 1968", "0,8", "0,9", "1,2", "1,0", "nachkrieg"),
    ("F", 1969, "1969 - 1978", "0,6", "0,6", "1,0", "0,8", "beton"),
    ("G", 1979, "1979 - 1983", "0,5", "0,45", "0,8", "0,6", "wsvo"),
    ("H", 1984, "1984 - 1994", "0,35", "0,35", "0,5", "0,55", "wsvo"),
    ("I", 1995, "1995 - 2001", "0,25", "0,25", "0,4", "0,4", "wsvo"),
    ("J", 2002, "2002 - 2009", "0,22", "0,22", "0,3", "0,35", "enev"),
    ("K", 2010, "2010 - 2015", "0,18", "0,16", "0,25", "0,28", "enev"),
    ("L", 2016, "ab 2016", "0,15", "0,14", "0,21", "0,25", "enev"),
]

# Modernisation variants: (usual, advanced) per element.
MODERN = {"D": ("0,24", "0,14"), "O": ("0,24", "0,14"), "A": ("0,24", "0,15"), "K": ("0,30", "0,20")}

DESCRIPTION = {
    "alt": {
        "D": "Holzsparrendach mit Ziegeln, ungedämmt, innen Putz auf Lattung",
        "O": "Holzbalkendecke mit Lehm- oder Schlackefüllung",
        "A": "Vollziegel- oder Bruchsteinmauerwerk, beidseitig verputzt",
        "K": "Kappen- oder Holzbalkendecke über dem Keller",
    },
    "nachkrieg": {
        "D": "Holzsparrendach, Holzwolle-Leichtbauplatten",
        "O": "Stahlbeton- oder Hohlkörperdecke, Estrich",
        "A": "Hohlblock- oder Bimsmauerwerk, verputzt",
        "K": "Stahlbetondecke mit Estrich, ungedämmt",
    },
    "beton": {
        "D": "Sparrendach mit 4 bis 6 cm Mineralwolle",
        "O": "Stahlbetondecke mit 2 bis 4 cm Dämmung",
        "A": "Leichthochlochziegel oder Kalksandstein, 4 cm Dämmung",
        "K": "Stahlbetondecke mit Trittschalldämmung",
    },
    "wsvo": {
        "D": "Sparrendach mit 10 bis 14 cm Mineralwolle",
        "O": "Stahlbetondecke mit 8 bis 12 cm Dämmung",
        "A": "Porenbeton oder Leichtziegel, teils mit Wärmedämmverbundsystem",
        "K": "Stahlbetondecke mit 4 bis 6 cm Dämmung",
    },
    "enev": {
        "D": "Sparrendach mit 20 bis 24 cm Dämmung",
        "O": "Stahlbetondecke mit 16 bis 24 cm Dämmung",
        "A": "Mauerwerk mit 14 bis 18 cm Wärmedämmverbundsystem",
        "K": "Stahlbetondecke mit 8 bis 12 cm Dämmung",
    },
}
MODERN_TEXT = {
    "D": ("Zwischensparrendämmung nach Energieeinsparverordnung", "Auf- und Zwischensparrendämmung 30 cm"),
    "O": ("Dämmung 16 cm auf der Decke", "Dämmung 30 cm auf der Decke"),
    "A": ("Wärmedämmverbundsystem 12 cm", "Wärmedämmverbundsystem 24 cm"),
    "K": ("Dämmung 10 cm unter der Decke", "Dämmung 16 cm unter der Decke"),
}
INNER_WALL = {
    "alt": ("1,9", "1,5", "Mauerwerk zum unbeheizten Treppenhaus oder Keller", "Fachwerk mit Ausfachung"),
    "nachkrieg": ("1,7", "1,3", "Hohlblockmauerwerk zum unbeheizten Raum", "Leichtwand, Gipsdielen"),
    "beton": ("1,5", "0,9", "Kalksandstein zum unbeheizten Raum", "Wand mit 4 cm Dämmung"),
    "wsvo": ("1,0", "0,6", "Mauerwerk mit Dämmung zum unbeheizten Raum", "Trockenbau mit Dämmung"),
    "enev": ("0,5", "0,35", "Mauerwerk mit 8 cm Dämmung zum unbeheizten Raum", "Trockenbau mit 10 cm Dämmung"),
}

# type, prefix, title, storeys, classes
TYPES = [
    (1, "EFH", "Einfamilienhaus", 2, "ABCDEFGHIJKL"),
    (2, "RH", "Reihenhaus", 2, "BCDEFGHIJKL"),
    (3, "MFH", "Mehrfamilienhaus", 3, "ABCDEFGHIJKL"),
    (4, "GMH", "Großes Mehrfamilienhaus", 5, "BCDEFGHIJ"),
    (5, "HH", "Hochhaus", 10, "EF"),
]

# Element picture names (the picture table holds "DNA\Bauteile\" + name + class letter).
PICTURE = {"D": "Dach_", "O": "OGDecke_", "A": "Wand_", "K": "Kellerdecke_", "I": "Innenwand_"}

DDL = """CREATE TABLE GebTypDNA (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Typ INTEGER DEFAULT 0,
    KatNr VARCHAR(20),
    JahrVon INTEGER DEFAULT 0,
    BauJahr VARCHAR(30),
    TITEL VARCHAR(100),
    Bild VARCHAR(100),
    GeschZahl DOUBLE DEFAULT 0,
    KAltDach TEXT,
    KAltOG TEXT,
    KAltAW TEXT,
    KAltKeller TEXT,
    KAltIW TEXT,
    OrgDach TEXT,
    OrgOG TEXT,
    OrgAW TEXT,
    OrgKeller TEXT,
    OrgIW TEXT,
    ODaBaut VARCHAR(100),
    OOGBaut VARCHAR(100),
    OAWBaut VARCHAR(100),
    OKeBaut VARCHAR(100),
    OIWBaut VARCHAR(100)
);
CREATE INDEX GebTypDNA_Typ ON GebTypDNA (Typ, JahrVon);
"""

REGION_FOLDERS = ["NRW", "BRE", "HAM", "HES", "MNZ", "NSA", "SXN", "SHO"]


def quote(text):
    return "'" + text.replace("'", "''") + "'"


def lines(*items):
    # Memo lines joined as CR LF, as the memo controls store them.
    return "\r\n".join(items)


def sql_text(text):
    # CR LF written with char() so that the SQL file stays a plain text file.
    parts = text.split("\r\n")
    return " || char(13, 10) || ".join(quote(p) for p in parts)


def row(typ, prefix, title, storeys, cls):
    letter, year, years, ud, uo, ua, uk, era = cls
    u = {"D": ud, "O": uo, "A": ua, "K": uk}
    kalt, org = {}, {}
    for e in "DOAK":
        usual, advanced = MODERN[e]
        orig = u[e]
        first = float(orig.split("-")[0].replace(",", "."))
        variants = [orig]
        texts = [DESCRIPTION[era][e]]
        # A modernisation is offered only where it improves on the original state.
        if float(usual.replace(",", ".")) < first:
            variants.append(usual)
            texts.append(MODERN_TEXT[e][0])
        if float(advanced.replace(",", ".")) < first:
            variants.append(advanced)
            texts.append(MODERN_TEXT[e][1])
        kalt[e] = lines(*variants)
        org[e] = lines(*texts)
    iw = INNER_WALL[era]
    kalt["I"] = lines(iw[0], iw[1])
    org["I"] = lines(iw[2], iw[3])
    katnr = "%s_%s" % (prefix, letter)
    values = [
        str(typ), quote(katnr), str(year), quote(years), quote("%s %s" % (title, years)), quote(katnr),
        str(storeys),
    ]
    values += [sql_text(kalt[e]) for e in "DOAKI"]
    values += [sql_text(org[e]) for e in "DOAKI"]
    values += [quote(PICTURE[e] + letter) for e in "DOAKI"]
    return "    (" + ", ".join(values) + ")"


def main():
    out = [
        "-- Generated by tools/basedata/typology.py; edit the script, not this file.",
        "-- The national residential typology: one row per building type (Typ 1 detached house, 2 terraced",
        "-- house, 3 small and 4 large multi-family house, 5 other buildings: high-rise) and construction-year",
        "-- class, in ascending JahrVon within a type. KAlt*: one U-value line per variant; Org*: one",
        "-- description line per variant; O*Baut: element picture names (\"DNA\\Bauteile\\\" + name in Bilder).",
        "-- The regional tables GebTyp<folder> hold the national rows: no regional typology is shipped.",
        "",
        DDL,
        "INSERT INTO GebTypDNA (Typ, KatNr, JahrVon, BauJahr, TITEL, Bild, GeschZahl, KAltDach, KAltOG, KAltAW,",
        "    KAltKeller, KAltIW, OrgDach, OrgOG, OrgAW, OrgKeller, OrgIW, ODaBaut, OOGBaut, OAWBaut, OKeBaut, OIWBaut)",
        "VALUES",
    ]
    rows = []
    for typ, prefix, title, storeys, letters in TYPES:
        for cls in CLASSES:
            if cls[0] in letters:
                rows.append(row(typ, prefix, title, storeys, cls))
    out.append(",\n".join(rows) + ";")
    out.append("")
    for folder in REGION_FOLDERS:
        out.append(DDL.replace("GebTypDNA", "GebTyp" + folder).strip())
        out.append("INSERT INTO GebTyp%s SELECT * FROM GebTypDNA ORDER BY ID;" % folder)
        out.append("INSERT INTO KVRTABLES (Tabellenname, Version) VALUES ('GebTyp%s', '1.000');" % folder)
    out.append("")
    out.append("INSERT INTO KVRTABLES (Tabellenname, Version) VALUES ('GebTypDNA', '1.000');")
    print("\n".join(out))


if __name__ == "__main__":
    main()
