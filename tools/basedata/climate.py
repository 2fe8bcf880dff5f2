#!/usr/bin/env python3
"""Writes data/RUZorov.mdb/100_climate.sql: the climate locations and the postcodes that map to them.

Design outdoor temperatures follow the German national annex of the heat-load standard, rounded to
whole degrees as in its town table (-10 on the lower Rhine and the coasts, down to -18 on the high
ground of Bavaria and the Ore Mountains); annual means are the long-term means of the national
weather service's normal period, rounded to tenths. Every town is given with the postcode of its
centre; every two-digit postcode region of Germany has at least one town (checked below).
Run: python3 tools/basedata/climate.py > data/RUZorov.mdb/100_climate.sql
"""

# Town, postcode of its centre, design outdoor temperature (degC), annual mean (degC)
TOWNS = """
Aachen;52062;-10;10.2
Aalen;73430;-16;8.4
Ahlen;59227;-12;9.9
Altötting;84503;-16;8.6
Alzey;55232;-10;10.2
Amberg;92224;-16;8.3
Ansbach;91522;-16;8.5
Arnsberg;59755;-12;9.1
Aschaffenburg;63739;-12;10.3
Augsburg;86150;-14;8.8
Baden-Baden;76530;-12;10.4
Bad Hersfeld;36251;-14;8.9
Bad Homburg vor der Höhe;61348;-12;9.8
Bad Kissingen;97688;-14;8.6
Bad Kreuznach;55543;-10;10.4
Bad Oeynhausen;32545;-12;9.8
Bad Reichenhall;83435;-16;8.4
Bad Salzuflen;32105;-12;9.7
Balingen;72336;-16;8.5
Bamberg;96047;-16;9.0
Bautzen;02625;-16;8.9
Bayreuth;95444;-18;8.2
Bergheim;50126;-10;10.4
Bergisch Gladbach;51465;-10;10.3
Berlin;10115;-14;9.9
Berlin-Neukölln;12043;-14;9.9
Berlin-Spandau;13597;-14;9.7
Biberach an der Riß;88400;-16;8.2
Bielefeld;33602;-12;9.6
Bitburg;54634;-12;8.8
Bocholt;46395;-10;10.2
Bochum;44787;-10;10.4
Bonn;53111;-10;10.7
Borken;46325;-10;10.1
Bottrop;46236;-10;10.4
Brandenburg an der Havel;14770;-14;9.7
Braunschweig;38100;-14;9.6
Bremen;28195;-12;9.7
Bremerhaven;27568;-10;9.6
Bruchsal;76646;-12;10.6
Castrop-Rauxel;44575;-10;10.3
Celle;29221;-14;9.4
Cham;93413;-18;8.0
Chemnitz;09111;-14;8.9
Cloppenburg;49661;-10;9.6
Coburg;96450;-16;8.6
Coesfeld;48653;-10;9.9
Cottbus;03046;-16;9.8
Crailsheim;74564;-14;8.7
Cuxhaven;27472;-10;9.6
Dachau;85221;-16;8.7
Darmstadt;64283;-12;10.7
Deggendorf;94469;-16;8.6
Delmenhorst;27749;-12;9.7
Dessau-Roßlau;06844;-14;9.7
Detmold;32756;-12;9.5
Dinslaken;46535;-10;10.5
Dormagen;41539;-10;10.6
Dorsten;46282;-10;10.2
Dortmund;44135;-10;10.3
Dresden;01067;-14;9.8
Duisburg;47051;-10;10.7
Düren;52349;-10;10.3
Düsseldorf;40213;-10;10.9
Eberswalde;16225;-16;9.2
Eisenach;99817;-14;8.7
Elmshorn;25335;-12;9.4
Emden;26721;-10;9.6
Emsdetten;48282;-10;9.9
Erding;85435;-16;8.6
Erfurt;99084;-14;9.2
Erftstadt;50374;-10;10.4
Erlangen;91052;-16;9.2
Eschweiler;52249;-10;10.2
Essen;45127;-10;10.4
Esslingen am Neckar;73728;-12;10.2
Euskirchen;53879;-10;10.0
Flensburg;24937;-10;9.1
Frankfurt am Main;60311;-12;10.6
Frankfurt (Oder);15230;-16;9.4
Frechen;50226;-10;10.5
Freiberg;09599;-16;8.4
Freiburg im Breisgau;79098;-12;11.2
Freising;85354;-16;8.7
Friedrichshafen;88045;-14;9.4
Fulda;36037;-14;8.7
Fürth;90762;-16;9.5
Garbsen;30823;-14;9.7
Garmisch-Partenkirchen;82467;-18;7.5
Gelsenkirchen;45879;-10;10.4
Gera;07545;-14;9.0
Gießen;35390;-12;9.6
Gifhorn;38518;-14;9.4
Gladbeck;45964;-10;10.3
Göppingen;73033;-14;9.3
Görlitz;02826;-16;9.1
Goslar;38640;-14;8.9
Gotha;99867;-14;8.8
Göttingen;37073;-14;9.3
Greifswald;17489;-12;9.1
Grevenbroich;41515;-10;10.5
Gummersbach;51643;-12;9.0
Güstrow;18273;-12;9.0
Gütersloh;33330;-12;9.8
Hagen;58095;-12;10.0
Halberstadt;38820;-14;9.3
Halle (Saale);06108;-14;9.9
Hamburg;20095;-12;9.8
Hameln;31785;-12;9.5
Hamm;59065;-10;10.1
Hanau;63450;-12;10.5
Hannover;30159;-14;9.9
Hattingen;45525;-10;10.1
Heide;25746;-10;9.2
Heidelberg;69117;-12;11.0
Heidenheim an der Brenz;89518;-16;8.1
Heilbronn;74072;-12;10.5
Herford;32052;-12;9.6
Herne;44623;-10;10.4
Herten;45699;-10;10.3
Hilden;40721;-10;10.7
Hildesheim;31134;-14;9.6
Hof;95028;-18;7.6
Holzminden;37603;-12;9.2
Homburg;66424;-12;9.6
Höxter;37671;-12;9.3
Hürth;50354;-10;10.6
Husum;25813;-10;9.1
Ibbenbüren;49477;-12;9.8
Idar-Oberstein;55743;-12;9.1
Ingolstadt;85049;-16;9.0
Iserlohn;58636;-12;9.6
Itzehoe;25524;-10;9.3
Jena;07743;-14;9.6
Kaiserslautern;67655;-12;9.8
Karlsruhe;76133;-12;11.1
Kassel;34117;-12;9.5
Kaufbeuren;87600;-16;8.0
Kempten (Allgäu);87435;-16;8.0
Kerpen;50171;-10;10.4
Kiel;24103;-10;9.4
Kleve;47533;-10;10.3
Koblenz;56068;-10;10.7
Köln;50667;-10;10.8
Konstanz;78462;-12;9.8
Krefeld;47798;-10;10.7
Kronach;96317;-16;8.3
Kulmbach;95326;-16;8.3
Landau in der Pfalz;76829;-12;10.9
Landshut;84028;-16;8.7
Langenfeld (Rheinland);40764;-10;10.6
Langenhagen;30853;-14;9.8
Leipzig;04109;-14;9.9
Lemgo;32657;-12;9.4
Leverkusen;51373;-10;10.8
Limburg an der Lahn;65549;-12;9.9
Lindau (Bodensee);88131;-14;9.5
Lingen (Ems);49808;-10;9.9
Lippstadt;59555;-12;9.8
Lohr am Main;97816;-14;9.5
Lörrach;79539;-12;10.8
Lübeck;23552;-10;9.5
Ludwigsburg;71638;-12;10.2
Ludwigshafen am Rhein;67059;-10;11.2
Lüdenscheid;58507;-12;8.8
Lüneburg;21335;-14;9.5
Lünen;44532;-10;10.2
Magdeburg;39104;-14;9.9
Mainz;55116;-10;11.0
Mannheim;68159;-12;11.2
Marburg;35037;-12;9.3
Marl;45768;-10;10.2
Mayen;56727;-12;9.4
Meerbusch;40667;-10;10.8
Memmingen;87700;-16;8.6
Meppen;49716;-10;9.7
Meschede;59872;-12;8.8
Minden;32423;-12;9.8
Moers;47441;-10;10.6
Mönchengladbach;41061;-10;10.5
Montabaur;56410;-12;9.2
Mosbach;74821;-12;9.7
Mülheim an der Ruhr;45468;-10;10.6
München;80331;-16;9.1
München-Pasing;81241;-16;8.9
Münster;48143;-10;10.2
Neubrandenburg;17033;-14;9.1
Neumarkt in der Oberpfalz;92318;-16;8.3
Neumünster;24534;-10;9.2
Neunkirchen;66538;-12;9.8
Neuruppin;16816;-14;9.3
Neuss;41460;-10;10.7
Neu-Ulm;89231;-16;9.0
Neuwied;56564;-10;10.6
Nienburg/Weser;31582;-12;9.6
Nordhausen;99734;-14;8.9
Norderstedt;22846;-12;9.5
Nordhorn;48529;-10;9.9
Northeim;37154;-14;9.2
Nürnberg;90402;-16;9.6
Oberhausen;46045;-10;10.6
Offenbach am Main;63065;-12;10.6
Offenburg;77652;-12;10.8
Oldenburg (Oldb);26122;-10;9.6
Olpe;57462;-12;8.8
Oranienburg;16515;-14;9.4
Osnabrück;49074;-12;9.9
Paderborn;33098;-12;9.4
Passau;94032;-14;8.9
Peine;31224;-14;9.5
Pforzheim;75175;-14;10.0
Pirmasens;66953;-12;9.1
Plauen;08523;-16;8.3
Potsdam;14467;-14;9.7
Prenzlau;17291;-14;9.0
Pulheim;50259;-10;10.5
Rastatt;76437;-12;10.8
Ratingen;40878;-10;10.5
Ravensburg;88212;-14;8.9
Recklinghausen;45657;-10;10.2
Regensburg;93047;-16;8.9
Remscheid;42853;-12;9.4
Rendsburg;24768;-10;9.2
Reutlingen;72764;-14;9.6
Rheine;48431;-10;10.0
Rosenheim;83022;-16;8.8
Rostock;18055;-10;9.4
Rotenburg (Wümme);27356;-12;9.4
Rüsselsheim am Main;65428;-12;10.8
Saarbrücken;66111;-12;10.2
Saarlouis;66740;-12;10.1
Salzgitter;38226;-14;9.4
Sankt Augustin;53757;-10;10.4
Schwabach;91126;-16;9.1
Schwäbisch Gmünd;73525;-14;9.2
Schwäbisch Hall;74523;-14;9.3
Schweinfurt;97421;-14;9.5
Schwerin;19053;-12;9.3
Siegen;57072;-12;9.0
Sigmaringen;72488;-16;8.3
Sindelfingen;71063;-12;9.6
Singen (Hohentwiel);78224;-14;9.3
Soest;59494;-12;9.6
Solingen;42651;-10;10.1
Speyer;67346;-12;11.0
Stade;21682;-12;9.5
Starnberg;82319;-16;8.7
Stendal;39576;-14;9.5
Stolberg (Rheinland);52222;-10;9.8
Stralsund;18439;-10;9.3
Straubing;94315;-16;8.7
Stuttgart;70173;-12;10.4
Suhl;98527;-16;7.4
Tauberbischofsheim;97941;-14;9.3
Traunstein;83278;-16;8.5
Trier;54290;-10;10.3
Troisdorf;53840;-10;10.4
Tübingen;72070;-14;9.4
Tuttlingen;78532;-16;8.2
Uelzen;29525;-14;9.1
Ulm;89073;-16;9.0
Unna;59423;-10;10.0
Vechta;49377;-10;9.6
Velbert;42549;-12;9.6
Verden (Aller);27283;-12;9.6
Viersen;41747;-10;10.4
Villingen-Schwenningen;78050;-16;7.8
Waiblingen;71332;-12;10.2
Waldshut-Tiengen;79761;-12;9.9
Weiden in der Oberpfalz;92637;-18;8.2
Weilheim in Oberbayern;82362;-16;8.3
Weimar;99423;-14;9.2
Wesel;46483;-10;10.4
Wetzlar;35578;-12;9.6
Wiesbaden;65183;-10;10.6
Wilhelmshaven;26382;-10;9.6
Willich;47877;-10;10.5
Wismar;23966;-12;9.4
Witten;58452;-10;10.2
Wittenberg;06886;-14;9.6
Wittlich;54516;-12;9.8
Wolfenbüttel;38300;-14;9.5
Wolfsburg;38440;-14;9.5
Worms;67547;-12;11.0
Wuppertal;42103;-12;9.9
Würzburg;97070;-14;10.0
Zweibrücken;66482;-12;9.8
Zwickau;08056;-14;9.1
"""

# The two-digit postcode regions in use in Germany (05, 11, 43 and 62 are not given out).
REGIONS = [r for r in range(1, 100) if r not in (5, 11, 43, 62)]


def towns():
    rows = []
    for line in TOWNS.strip().splitlines():
        name, plz, design, mean = line.split(";")
        rows.append((name, plz, int(design), float(mean)))
    return rows


def quote(text):
    return "'" + text.replace("'", "''") + "'"


def main():
    rows = towns()
    names = [r[0] for r in rows]
    assert len(names) == len(set(names)), "a town twice"
    covered = {int(r[1][:2]) for r in rows}
    missing = [r for r in REGIONS if r not in covered]
    assert not missing, "postcode regions without a town: %s" % missing
    for name, plz, design, mean in rows:
        assert len(plz) == 5 and plz.isdigit(), name
        assert -18 <= design <= -8, name
        assert 6.0 <= mean <= 12.0, name

    out = []
    out.append("-- Generated by tools/basedata/climate.py; edit the script, not this file.")
    out.append("-- Postcodes and climate locations of the base data. ATemp: design outdoor temperature, MTemp:")
    out.append("-- annual mean outdoor temperature (degC). Orte12831.PLZ is text: postcodes with a leading zero are")
    out.append("-- stored with it (01067). Orte12831.Land is the climate country code (D, A, CH), PLZ.Land the")
    out.append("-- country of an address (DE). The climate-zone columns are not filled for Germany.")
    out.append("")
    out.append("""CREATE TABLE PLZ (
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
    MTemp DOUBLE,
    KLIMAZONEHEIZ VARCHAR(10),
    KLIMAZONEKUEHL VARCHAR(10),
    SOLARFAKTOR DOUBLE
);
CREATE INDEX Orte12831_PLZ ON Orte12831 (PLZ, Land);
CREATE INDEX Orte12831_Ort ON Orte12831 (Ort, Land);
""")
    out.append("INSERT INTO PLZ (Ort, PLZ, Land) VALUES")
    out.append(",\n".join("    (%s, %d, 'DE')" % (quote(n), int(p)) for n, p, _, _ in rows) + ";")
    out.append("")
    out.append("INSERT INTO Orte12831 (Ort, PLZ, Land, ATemp, MTemp) VALUES")
    out.append(",\n".join("    (%s, '%s', 'D', %d, %.1f)" % (quote(n), p, d, m) for n, p, d, m in rows) + ";")
    print("\n".join(out))


if __name__ == "__main__":
    main()
