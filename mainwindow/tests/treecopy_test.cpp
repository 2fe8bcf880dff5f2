// A building copied and pasted through the tree holds everything its source holds: every row of every
// table the building owns, its renovation presets and heat pump, the link to its original, and each
// circuit's stored outcome (the paste then marks it for a new calculation), also after a reopen.
#include "TreeCommandsTestSupport.h"

#include "modSanierung.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>
#include <set>

using maintest::Column;

namespace {

class TreeCopy : public maintest::TTreeCommandsFixture {
protected:
    static constexpr const char* VariantGuid = "{00000000-0000-0000-0000-0000000000E1}";
    static constexpr const char* HeatPumpGuid = "{00000000-0000-0000-0000-0000000000F1}";
    static constexpr const char* CircuitGuid = "{00000000-0000-0000-0000-0000000000E2}";
    static constexpr const char* RadiatorGuid = "{00000000-0000-0000-0000-0000000000E3}";

    // An original with one circuit and its renovation variant as the assistant leaves it: presets,
    // heat pump, own element catalogue, a circuit with pump curve, special fitting, a room with an
    // element and a replaced, fixed radiator, and the outcome of its last calculation (a warning
    // on the radiator).
    QString MakeVariantProject()
    {
        const QString file = MakeProjectFile(QStringLiteral("Variantenkopie"), {{1}});
        calc::TModelVirProject project(file);
        project.OpenDatabase();
        const QSqlDatabase db = project.Database();
        const int original = maintest::Count(db, QStringLiteral("select GebaeudeNr from Gebaeude"));
        const int n = original + 1;
        const auto exec = [&db](const QString& sql) { Exec(db, sql); };
        exec(QStringLiteral("insert into Contacts (LastName, City, Zip, UUID) values ('Müller', 'Kassel', '34117', "
                            "'{00000000-0000-0000-0000-0000000000E9}')"));
        exec(QStringLiteral("insert into Gebaeude (GebaeudeNr, OrdnungsNummer, KurzBezeichnung, UUID, AdrID, GebKatName, "
                            "Sanierungsalternative, GebIDSan, Baujahr, hpGUID, Neuberechnen) select %1, 2, "
                            "'Variante von Haus Müller', '%2', max(RecordID), 'EFH_C', -1, %3, 1968, '%4', 0 from Contacts")
                 .arg(n).arg(VariantGuid).arg(original).arg(HeatPumpGuid));
        exec(QStringLiteral("insert into Anlage (GebaeudeNr, AnlageTyp, WarmErzTyp, MaxTemper, MinTemper, RuckTemper, UUID) "
                            "values (%1, 2, 3, 55, 35, 45, '{00000000-0000-0000-0000-0000000000E4}')").arg(n));
        exec(QStringLiteral("insert into SanierungVorgaben (GebID, UUID, IsSanierAW, AWDicke, IsSanierAF, AFUWert, "
                            "IsSpreizung, Spreizung, Vorlauftemperatur, HKTyp, HKHoeheMax, HKLaengeMax, KesselGUID) "
                            "values (%1, '{00000000-0000-0000-0000-0000000000E5}', -1, 0.12, -1, 1.1, -1, 15, 55, 5, 600, "
                            "1800, '%2')").arg(n).arg(HeatPumpGuid));
        const QString outcome =
            QStringLiteral("{\"%1\":{\"state\":2,\"short\":\"Warnung\",\"messages\":[[\"Heizkörper zu klein\",1,0,"
                           "\"Radiators\",\"%2\"]]},\"%2\":{\"state\":2,\"short\":\"zu klein\",\"messages\":[]}}")
                .arg(CircuitGuid, RadiatorGuid);
        exec(QStringLiteral("insert into Regelgruppe (GebaeudeNr, OrdnungsNummer, KurzBezeichnung, RegelgruppeNr, "
                            "VorlaufTemperatur, RuecklaufTemperatur, UUID, Neuberechnen, Berechnungsstand) values "
                            "(%1, 1, 'Heizkreis Variante', 7, 55, 45, '%2', 0, '%3')").arg(n).arg(CircuitGuid, outcome));
        exec(QStringLiteral("insert into CircuitInstallation (UUID, MaxLaenge, PumpName, Foerderhoehe, Volumenstrom, "
                            "IsVorlTemp, VorlTemp, SonderEinb) values ('%1', 40, 'Pumpe 25/6', 272, 0.347, -1, 55, 12)")
                 .arg(CircuitGuid));
        exec(QStringLiteral("insert into KennlinienNamen (CircuitUUID, KennName, Fest, Modif, HerstellerName, Nennweite) "
                            "values ('%1', 'Pumpe 25/6', -1, -1, 'Pumpenwerk', 'DN 25')").arg(CircuitGuid));
        for (int i = 0; i < 2; ++i)
            exec(QStringLiteral("insert into Kennlinien (CircuitUUID, Fest, Stufe1, Stufe2, Stufe3, Volumenstrom) "
                                "values ('%1', -1, %2, %3, %4, %5)").arg(CircuitGuid).arg(300 - 100 * i).arg(400 - 100 * i)
                     .arg(500 - 100 * i).arg(0.5 * i));
        exec(QStringLiteral("insert into Sondereinbauten (GebID, CircuitID, Typ, KvWert, SprachID) values (%1, 7, "
                            "'Benutzerdefiniert', 0.8, 0)").arg(n));
        exec(QStringLiteral("insert into Raum (GebaeudeNr, RegelgruppeNr, RaumNr, OrdnungsNummer, KurzBezeichnung, Laenge, "
                            "Breite, RaumHoehe, GrundFlaeche, Volumen, NormHeizlast, Beheizt, UUID) values (%1, 7, 1, 1, "
                            "'Wohnen', 5, 4, 2.5, 20, 50, 1200, -1, '{00000000-0000-0000-0000-0000000000E6}')").arg(n));
        exec(QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, OrdnungsNummer, "
                            "Bezeichnung, Typ, Hoehe, Breite, Tiefe, Exponent, Leistung, MassenStrom, VorlaufTemperatur, "
                            "RuecklaufTemperatur, NormLeistung75_65_20, PlattenArt, UUID, Fix, Saniert, Anschlussgroesse) values (%1, 7, "
                            "1, 1, 1, 'Typ 22/600/1400', 2, 600, 1400, 100, 1.3, 1200, 58, 55, 45, 2400, '22', '%2', -1, -1, '1/2')")
                 .arg(n).arg(RadiatorGuid));
        exec(QStringLiteral("insert into BauteilKatalog (Kennzeichen, Bauteilbezeichnung, \"U-Wert\", GebUUID, EigenBauteil) "
                            "values ('AW', 'Außenwand gedämmt', 0.3, '%1', -1)").arg(VariantGuid));
        exec(QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, BauteilNr, OrdnungsNummer, KurzBezeichnung, BauteilTyp, "
                            "AngrenzArt, Laenge, Breite, U_Wert, Katalog_ID, Dicke, UUID) select %1, 1, 1, 1, 'AW', 1, 1, 5, "
                            "2.5, 0.3, max(Bauteil_ID), 0.36, '{00000000-0000-0000-0000-0000000000E7}' from BauteilKatalog")
                 .arg(n));
        project.CloseDatabase();
        return file;
    }

    static calc::TModelVirBuilding* BuildingAt(int i) { return calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(i); }

    // The tables a building owns, each with the rows that belong to one building and the columns its
    // copy must make its own (keys, identities, numbers, the name): those are left out of the comparison.
    struct TOwned {
        const char* Table;
        const char* Rows; // %1 building number, %2 GUID, %3 address row, %4 the GUIDs of its circuits
        QStringList OwnColumns;
    };
    static const std::vector<TOwned>& OwnedTables()
    {
        static const std::vector<TOwned> tables = {
            // The paste marks the copy for a new calculation (Neuberechnen), told on its own below.
            {"Gebaeude", "UUID = '%2'", {"LfdNr", "GebaeudeNr", "OrdnungsNummer", "KurzBezeichnung", "UUID", "AdrID", "Neuberechnen"}},
            {"Contacts", "RecordID = %3", {"RecordID", "UUID"}},
            {"Anlage", "GebaeudeNr = %1", {"LfdNr", "GebaeudeNr", "UUID"}},
            {"SanierungVorgaben", "GebID = %1", {"LfdNr", "GebID", "UUID"}},
            {"Regelgruppe", "GebaeudeNr = %1", {"lfdNr", "GebaeudeNr", "RegelgruppeNr", "UUID", "Neuberechnen"}},
            {"CircuitInstallation", "UUID in (%4)", {"UUID"}},
            {"KennlinienNamen", "CircuitUUID in (%4)", {"CircuitUUID"}},
            {"Kennlinien", "CircuitUUID in (%4)", {"CircuitUUID"}},
            {"Sondereinbauten", "GebID = %1", {"LfdNr", "GebID", "CircuitID"}},
            {"Raum", "GebaeudeNr = %1", {"lfdNr", "GebaeudeNr", "RegelgruppeNr", "UUID"}},
            {"Heizkoerper", "GebaeudeNr = %1", {"LfdNr", "GebaeudeNr", "RegelgruppenNr", "HeizkoerperNr", "UUID"}},
            {"Bauteil", "GebaeudeNr = %1", {"LfdNr", "GebaeudeNr", "UUID"}},
            {"BauteilKatalog", "GebUUID = '%2'", {"Bauteil_ID", "GebUUID"}},
        };
        return tables;
    }

    // Each owned table's rows, as text and sorted: a GUID in a text is named by its object (the
    // stored outcome names its radiators), an element's catalogue row by its name.
    static std::map<QString, QStringList> OwnedRows(const QSqlDatabase& db, const calc::TModelVirBuilding& building)
    {
        const QString guid = building.GetGuid().ToString();
        const int number = building.Number;
        const QString address = Column(db, QStringLiteral("select AdrID from Gebaeude where UUID = '%1'").arg(guid)).value(0);
        QStringList circuits;
        for (const QString& c : Column(db, QStringLiteral("select UUID from Regelgruppe where GebaeudeNr = %1").arg(number)))
            circuits << QLatin1Char('\'') + c + QLatin1Char('\'');
        std::map<QString, QString> names{{guid.toUpper(), QStringLiteral("<Gebäude>")}};
        for (const auto& [table, name] : {std::pair{"Regelgruppe", "KurzBezeichnung"}, {"Raum", "KurzBezeichnung"},
                                          {"Heizkoerper", "Bezeichnung"}})
            for (QSqlQuery q(QStringLiteral("select UUID, %1 from %2 where GebaeudeNr = %3").arg(name, table).arg(number), db);
                 q.next();)
                names[q.value(0).toString().toUpper()] = QStringLiteral("<%1 %2>").arg(table, q.value(1).toString());
        static const QRegularExpression guidText(QStringLiteral("\\{[0-9A-Fa-f-]{36}\\}"));
        std::map<QString, QStringList> rows;
        for (const TOwned& owned : OwnedTables()) {
            const QString sql = QStringLiteral("select * from %1 where ").arg(QLatin1String(owned.Table))
                                + QString::fromLatin1(owned.Rows)
                                      .replace(QLatin1String("%1"), QString::number(number))
                                      .replace(QLatin1String("%2"), guid)
                                      .replace(QLatin1String("%3"), address.isEmpty() ? QStringLiteral("-1") : address)
                                      .replace(QLatin1String("%4"), circuits.join(QLatin1Char(',')));
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            QStringList& list = rows[QLatin1String(owned.Table)];
            while (q.next()) {
                QStringList fields;
                const QSqlRecord record = q.record();
                for (int i = 0; i < record.count(); ++i) {
                    const QString column = record.fieldName(i);
                    if (owned.OwnColumns.contains(column, Qt::CaseInsensitive))
                        continue;
                    QString value = q.value(i).toString();
                    if (column == QLatin1String("Katalog_ID"))
                        value = Column(db, QStringLiteral("select Bauteilbezeichnung from BauteilKatalog where Bauteil_ID = %1")
                                               .arg(value.toInt())).value(0);
                    for (auto m = guidText.globalMatch(value); m.hasNext();) {
                        const QString text = m.next().captured();
                        if (const auto found = names.find(text.toUpper()); found != names.end())
                            value.replace(text, found->second);
                    }
                    fields << column + QLatin1Char('=') + value;
                }
                list << fields.join(QLatin1Char(';'));
            }
            list.sort();
        }
        return rows;
    }
};

} // namespace

TEST_F(TreeCopy, EveryTableTheCopyKnowsIsOneABuildingOwnsOrOneOfTheProject)
{
    // A table added to the project file is either a building's (and the copy copies it) or the
    // project's: one that is neither would be lost by a copy without anyone noticing.
    const QString file = MakeProjectFile(QStringLiteral("Tabellen"), {{1}});
    StartForm();
    Form->OpenProject(file);
    std::set<QString> known{"sqlite_sequence", "KVRSystem", "KVRTABLES", "Projekt"};
    for (const TOwned& owned : OwnedTables())
        known.insert(QLatin1String(owned.Table));
    // The generic project model (planner file, contacts, plants, profiles, sites) is the project's.
    static const QRegularExpression generic(QStringLiteral("^(Pr|Bm|Cm|Pm|Pd|Sm)[A-Z]"));
    for (const QString& table : Column(Db(), QStringLiteral("select name from sqlite_master where type = 'table'")))
        EXPECT_TRUE(known.count(table) || generic.match(table).hasMatch()) << table.toStdString();
}

TEST_F(TreeCopy, APastedVariantHoldsEveryRowOfEveryTableItsSourceOwnsAlsoAfterReopening)
{
    const QString file = MakeVariantProject();
    StartForm();
    Form->OpenProject(file);
    ASSERT_EQ(calc::CurrentProject()->Buildings.Count(), 2);
    calc::TModelVirBuilding* variant = BuildingAt(1);
    ASSERT_TRUE(variant->Sanierungsalternative);
    ASSERT_EQ(variant->RenovationPresets().Count(), 1);
    const std::map<QString, QStringList> source = OwnedRows(Db(), *variant);
    for (const auto& [table, rows] : source)
        ASSERT_FALSE(rows.isEmpty()) << table.toStdString() << ": the fixture must fill every owned table";
    ASSERT_EQ(variant->Circuits().Item<calc::TModelVirCircuit>(0)->CalculationState(), calc::stWarning);

    RunPopupItem(Building(1), QStringLiteral("mbCopy"));
    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbPaste"));

    ASSERT_EQ(calc::CurrentProject()->Buildings.Count(), 3);
    calc::TModelVirBuilding* copy = BuildingAt(2);
    EXPECT_EQ(copy->Name, QStringLiteral("Variante von Variante von Haus Müller"));
    const std::map<QString, QStringList> copied = OwnedRows(Db(), *copy);
    for (const auto& [table, rows] : source)
        EXPECT_EQ(copied.at(table), rows) << table.toStdString();
    // The source keeps its rows.
    EXPECT_EQ(OwnedRows(Db(), *BuildingAt(1)), source);

    // In the window: the heat pump, the presets and the link to the original. The copy is marked
    // for a new calculation, and its circuit, calculated as its source was, shows that it waits for
    // one (without its outcome it looked calculated and OK).
    const auto check = [](calc::TModelVirBuilding& b, const calc::TModelVirBuilding& from, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(b.hpGUID.ToString(), QString::fromLatin1(HeatPumpGuid));
        EXPECT_TRUE(b.Sanierungsalternative);
        EXPECT_EQ(b.GebIdSan, from.GebIdSan);
        ASSERT_EQ(b.RenovationPresets().Count(), 1);
        const auto* presets = b.RenovationPresets().Item<calc::TModelVirSanierung>(0);
        EXPECT_EQ(presets->Spreizung, 15.0);
        EXPECT_EQ(presets->HKTyp, 5);
        EXPECT_EQ(presets->KesselGUID.ToString(), QString::fromLatin1(HeatPumpGuid));
        EXPECT_NE(b.RecalcNeeded(), 0);
        ASSERT_EQ(b.Circuits().Count(), 1);
        const auto* circuit = b.Circuits().Item<calc::TModelVirCircuit>(0);
        EXPECT_TRUE(circuit->EditedSinceCalculation());
        EXPECT_EQ(Column(calc::CurrentProject()->Database(),
                         QStringLiteral("select Neuberechnen from Regelgruppe where UUID = '%1'").arg(circuit->GetGuid().ToString())),
                  QStringList{QStringLiteral("-1")});
    };
    check(*copy, *BuildingAt(1), "pasted");
    // The source stays calculated.
    EXPECT_FALSE(BuildingAt(1)->Circuits().Item<calc::TModelVirCircuit>(0)->EditedSinceCalculation());

    const QString copyGuid = copy->GetGuid().ToString();
    Form->OpenProject(file);
    ASSERT_EQ(calc::CurrentProject()->Buildings.Count(), 3);
    calc::TModelVirBuilding* reopened = BuildingAt(2);
    ASSERT_EQ(reopened->GetGuid().ToString(), copyGuid);
    check(*reopened, *BuildingAt(1), "reopened");
    EXPECT_EQ(OwnedRows(Db(), *reopened), copied);
}
