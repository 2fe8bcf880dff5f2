// The catalogue's rules without a window: statement, power range, code texts, information lines,
// picture look-up, value ranges, manufacturer and branch look-ups.

#include "CatalogueTestSupport.h"
#include "HerstKatalogQuery.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QUrl>

using namespace renovation;

namespace {

// Adds nothing to its base; it only gives the tests below their own suite name.
class CatalogQuery : public cattest::TCatalogueFixture {};

// Each search word becomes one bracket that either the product name or the maker can satisfy, and
// the brackets are joined by AND. So "eco 12" finds a product only if both words match, though one
// may match in the name and the other in the maker.
TEST_F(CatalogQuery, SearchOnBoilersWithLowerBoundGivesTheConditionLinesWithBoundValues)
{
    TProductFilter f;
    f.Kind = 1;
    f.PowerFrom = 10;
    f.Search = QStringLiteral("eco 12");
    const TStatement st = BuildProductStatement(f, environment::TableColumns(Catalogue->Database(), QStringLiteral("Kessel")));
    EXPECT_EQ(st.Lines, (QStringList{"SELECT * FROM Kessel", "WHERE", "( QN >= ? )", "AND", "((BEZEICHNUNG LIKE ?)", "OR",
                                     " (HERSTELLER LIKE ?))", "AND", "((BEZEICHNUNG LIKE ?)", "OR",
                                     " (HERSTELLER LIKE ?))", "ORDER BY Hersteller, IDNR"}));
    // The values stand in the order of the question marks in the lines: first the power bound,
    // then two per word. The name is searched for the word anywhere ("%ECO%"), the maker only for
    // its beginning ("ECO%").
    EXPECT_EQ(st.Binds, (QVariantList{10, "%ECO%", "ECO%", "%12%", "12%"}));
}

TEST_F(CatalogQuery, WithoutFilterTheWhereLineGoes)
{
    TProductFilter f;
    f.Kind = 1;
    // A search of blanks yields no words, so it must count as no condition; a WHERE left without
    // one would be invalid SQL.
    f.Search = QStringLiteral("   ");
    const TStatement st = BuildProductStatement(f, {"IDNR", "Hersteller", "Qn"});
    // Text() joins the lines with CR LF, which is why this test compares the text and not the
    // list.
    EXPECT_EQ(st.Text(), QStringLiteral("SELECT * FROM Kessel\r\nORDER BY Hersteller, IDNR"));
    EXPECT_TRUE(st.Binds.isEmpty());
}

TEST_F(CatalogQuery, SearchWordsAreSplitAtBlanksAndUpperCased)
{
    // Leading, trailing and repeated blanks give no empty words. An empty word would turn into the
    // pattern "%%", which matches any text that is not null.
    EXPECT_EQ(SearchWords(QStringLiteral("  eco   12 ")), (QStringList{"ECO", "12"}));
    EXPECT_TRUE(SearchWords(QStringLiteral("    ")).isEmpty());
    // The upper-casing has to cover umlauts too, not just the ASCII letters.
    EXPECT_EQ(SearchWords(QStringLiteral("wärme")), QStringList{"WÄRME"});
}

TEST_F(CatalogQuery, FiltersOfManufacturerTypeFuelAndPowerAreBound)
{
    const QStringList boiler = environment::TableColumns(Catalogue->Database(), QStringLiteral("Kessel"));
    TProductFilter f;
    f.Kind = 1;
    f.Manufacturer = QStringLiteral("Ovaldo Wärme");
    // The list position runs one ahead of the code here, so 4 is bound as 3, while the fuel
    // position below is bound unchanged as 2.
    f.DinTypePosition = 4; // condensing boilers: code 3
    f.FuelPosition = 2;
    f.PowerTo = 30;
    const TStatement st = BuildProductStatement(f, boiler);
    EXPECT_EQ(st.Lines, (QStringList{"SELECT * FROM Kessel", "WHERE", "(Hersteller = ?)", "AND", "( NRTYPDIN = ? )", "AND",
                                     "( NRBRENNSTOFF = ? )", "AND", "( QN <= ? )", "ORDER BY Hersteller, IDNR"}));
    // PowerFrom was left unset, so only the upper bound appears, and the binds hold four values
    // for four question marks.
    EXPECT_EQ(st.Binds, (QVariantList{"Ovaldo Wärme", 3, 2, 30}));

    // The type of collectors, hot-water heat pumps and electric storage; a table without power
    // takes no power condition.
    TProductFilter c;
    c.Kind = 7;
    c.TypePosition = 2;
    c.PowerFrom = 5;
    const TStatement sc = BuildProductStatement(c, environment::TableColumns(Catalogue->Database(), QStringLiteral("SolarKollektor")));
    EXPECT_EQ(sc.Lines, (QStringList{"SELECT * FROM SolarKollektor", "WHERE", "( NRTYP = ? )", "ORDER BY Hersteller, IDNR"}));
    // The 5 from PowerFrom must be missing here as well as in the text; a value without its
    // question mark would upset the positional binding.
    EXPECT_EQ(sc.Binds, QVariantList{2});
}

TEST_F(CatalogQuery, FuelConditionByMode)
{
    // One row of the table: the mode and list position put in, the SQL condition and the bound
    // values expected back.
    struct TCase {
        char Mode;
        int Position;
        const char* Condition;
        QVariantList Binds;
    };
    // Mode 'A' binds the position as it is and 'D' binds it less one, so position 3 becomes code
    // 2. Mode 'I' binds nothing and writes the codes into the text: code 3 counts under both
    // position 1 and position 2, and position 4, past the three texts of that list, takes every
    // code above 0.
    const TCase cases[] = {
        {'A', 3, "( NRBRENNSTOFF = ? )", {3}},
        {'D', 3, "( NRBRENNSTOFF = ? )", {2}}, // the "D" list starts at code 0
        {'I', 1, "((NRBRENNSTOFF = 1) OR (NRBRENNSTOFF = 3))", {}},
        {'I', 2, "((NRBRENNSTOFF = 2) OR (NRBRENNSTOFF = 3))", {}},
        {'I', 3, "(NRBRENNSTOFF > 3)", {}},
        {'I', 4, "(NRBRENNSTOFF > 0)", {}},
    };
    for (const TCase& c : cases) {
        // A fresh list for each case, so that values from one mode cannot show up in the
        // comparison of the next.
        QVariantList binds;
        EXPECT_EQ(BuildFuelCondition(QLatin1Char(c.Mode), c.Position, binds), QLatin1String(c.Condition)) << c.Mode << c.Position;
        EXPECT_EQ(binds, c.Binds) << c.Mode << c.Position;
    }
    EXPECT_EQ(FuelListTexts(QLatin1Char('I')), (QStringList{"Gas", "Heizöl", "Holz"}));
    EXPECT_EQ(FuelListTexts(QLatin1Char('D')).first(), QStringLiteral("keine Angabe"));
    EXPECT_EQ(FuelListTexts(QLatin1Char('A')).at(2), QStringLiteral("Erdgas oder Heizöl"));
}

// A column name cannot be bound like a value, so it has to be compared with the table's columns
// before it goes into the text.
TEST_F(CatalogQuery, OrderColumnIsCheckedAndQuotedAndACalculatedFieldOrdersByItsCode)
{
    const QStringList boiler = environment::TableColumns(Catalogue->Database(), QStringLiteral("Kessel"));
    TProductFilter f;
    f.Kind = 1;
    f.OrderColumn = QStringLiteral("Qn");
    EXPECT_EQ(BuildProductStatement(f, boiler).Lines.last(), QStringLiteral("ORDER BY \"Qn\""));
    // TypDINCalc is not a column of the table but a text worked out from NrTypDIN, so the database
    // can only sort by the code behind it.
    f.OrderColumn = QStringLiteral("TypDINCalc");
    EXPECT_EQ(BuildProductStatement(f, boiler).Lines.last(), QStringLiteral("ORDER BY \"NrTypDIN\""));
    // The whole string is no column name, so none of it is used and the default order returns.
    f.OrderColumn = QStringLiteral("Qn; DROP TABLE Kessel");
    EXPECT_EQ(BuildProductStatement(f, boiler).Lines.last(), QStringLiteral("ORDER BY Hersteller, IDNR"));
}

TEST_F(CatalogQuery, ApostropheInASearchWordFindsTheProductAndQuoteInAMakerBreaksNothing)
{
    const QSqlDatabase db = Catalogue->Database();
    // Runs the built statement against the real table, which shows that the text is valid SQL and
    // that the values fit the question marks. The checks inside are EXPECT because ASSERT needs a
    // function returning void, and this one returns the names.
    const auto names = [&db](const TProductFilter& f) {
        const TStatement st = BuildProductStatement(f, environment::TableColumns(db, KindTable(f.Kind)));
        QSqlQuery q(db);
        EXPECT_TRUE(q.prepare(st.Text()));
        // addBindValue fills the question marks from left to right, so the order of Binds decides
        // which condition gets which value.
        for (const QVariant& v : st.Binds)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        QStringList out;
        while (q.next())
            out << q.value(QStringLiteral("Bezeichnung")).toString();
        return out;
    };
    TProductFilter f;
    f.Kind = 1;
    // The apostrophe travels in a bound value; inside the SQL text it would end the string literal
    // early.
    f.Search = QStringLiteral("d'accord");
    EXPECT_EQ(names(f), QStringList{"D'Accord 20"});
    // Neither name contains the word, so both rows are found through the maker. They come in the
    // order of Hersteller and IDNR, not sorted by name.
    f.Search = QStringLiteral("ovaldo");
    EXPECT_EQ(names(f), (QStringList{"D'Accord 20", "Basis 8"}));
    // The search is emptied first, so that the maker is the only condition left and the empty
    // result can be put down to it.
    f.Search.clear();
    // Bound as a value, the text is just a maker's name that no row has. Written into the
    // statement, its OR would let every row through.
    f.Manufacturer = QStringLiteral("X\") OR (1=1");
    EXPECT_TRUE(names(f).isEmpty());
}

TEST_F(CatalogQuery, PowerRangeFromAboutRoundsHalvesToEven)
{
    struct TCase {
        int About;
        bool Changes;
        int From;
        int To;
    };
    // The expected bounds fit 0.9 and 1.5 times the value: 25 gives 22.5 and 37.5, rounded to the
    // even neighbours 22 and 38, and 45 gives 40.5 and 67.5, so 40 and 68. A value of 2 gives 0 to
    // 5 instead, and 1 and 0 give no range at all.
    const TCase cases[] = {{25, true, 22, 38}, {45, true, 40, 68}, {100, true, 90, 150}, {2, true, 0, 5}, {1, false, 7, 9}, {0, false, 7, 9}};
    for (const TCase& c : cases) {
        // Starting values that no case yields as a range, so the last two cases prove that the
        // bounds stay untouched when false is returned.
        int from = 7;
        int to = 9;
        EXPECT_EQ(PowerRangeFromAbout(c.About, from, to), c.Changes) << c.About;
        EXPECT_EQ(from, c.From) << c.About;
        EXPECT_EQ(to, c.To) << c.About;
    }
}

// Both bounds move by a tenth, outwards or inwards. Moving inwards can make them cross, so the
// upper bound is settled first, not below the about value, and the lower bound is then held at or
// under it.
TEST_F(CatalogQuery, PowerRangeWiderAndNarrower)
{
    struct TCase {
        bool Wider;
        int About, From, To;
        bool Changes;
        int NewFrom, NewTo;
    };
    // An about value of 0 sets no limit, as the second row shows: 27 stays 27. In the last row the
    // lower bound 0 counts as not given, so the call changes nothing and returns false.
    const TCase cases[] = {
        {true, 0, 20, 30, true, 18, 33},    // 0.9 * 20, 1.1 * 30
        {false, 0, 20, 30, true, 22, 27},   // 1.1 * 20, 0.9 * 30
        {false, 25, 20, 24, true, 22, 25},  // to 21.6 -> 22 is raised to the about value 25
        {false, 0, 100, 105, true, 94, 94}, // to 94.5 -> 94 (half to even); from 110 is lowered to it
        {true, 0, 0, 30, false, 0, 30},     // nothing without both bounds
    };
    for (const TCase& c : cases) {
        // Copies, because the call writes its results into the two variables it is given.
        int from = c.From;
        int to = c.To;
        EXPECT_EQ(ChangePowerRange(c.Wider, c.About, from, to), c.Changes) << c.From << " " << c.To;
        EXPECT_EQ(from, c.NewFrom) << c.From << " " << c.To;
        EXPECT_EQ(to, c.NewTo) << c.From << " " << c.To;
    }
}

TEST_F(CatalogQuery, KindCaptionsAndFuelCodeTexts)
{
    EXPECT_EQ(KindCaption(0), QStringLiteral("Hersteller- Adressen"));
    EXPECT_EQ(KindCaption(2), QStringLiteral("Wärmepumpe Abluft/Wasser"));
    EXPECT_EQ(KindCaption(5), QStringLiteral("Trinkwasser- Wärmepumpe"));
    EXPECT_EQ(KindCaption(12), QStringLiteral("Biomassekessel"));
    // Kinds end at 12; a number beyond them gives an empty caption and no exception.
    EXPECT_TRUE(KindCaption(13).isEmpty());
    EXPECT_EQ(KindTable(NoKind), QStringLiteral("Hersteller"));
    EXPECT_EQ(TBrennstofftoStr(0), QStringLiteral("keine Angabe"));
    EXPECT_EQ(TBrennstofftoStr(5), QStringLiteral("Heizöl S"));
    EXPECT_EQ(TBrennstofftoStr(8), QStringLiteral("Scheitholz"));
    EXPECT_EQ(TBrennstofftoStr(19), QStringLiteral("Sonstige"));
    // The fuel codes run from 0 to 19. Outside that range the conversion throws, so a caller with
    // a code from a data row has to be ready for EFuelConvertError.
    EXPECT_THROW(TBrennstofftoStr(20), EFuelConvertError);
    EXPECT_THROW(TBrennstofftoStr(-1), EFuelConvertError);
}

TEST_F(CatalogQuery, GridTitlesByUpperCasedField)
{
    // Compared through PlainCaption, so the test fixes the readable title and not the raw form
    // that GridColumnTitle returns.
    EXPECT_EQ(PlainCaption(GridColumnTitle(QStringLiteral("ETA100"))), QStringLiteral("η100"));
    EXPECT_EQ(PlainCaption(GridColumnTitle(QStringLiteral("DELTATHETA"))), QStringLiteral("ΔϑAuslegung"));
    EXPECT_EQ(PlainCaption(GridColumnTitle(QStringLiteral("VSOL"))), QStringLiteral("VolumenSol"));
    // Starts as true, so that the check for false below proves the call has written it.
    bool found = true;
    // A field without a title of its own is shown under its field name, and the flag lets the
    // caller tell the two cases apart.
    EXPECT_EQ(GridColumnTitle(QStringLiteral("XYZ"), &found), QStringLiteral("XYZ"));
    EXPECT_FALSE(found);
}

TEST_F(CatalogQuery, InformationLinesByKind)
{
    // Builds a product row in memory, each field taking its type from the value given, so a case
    // needs to name only the columns it is about.
    const auto row = [](std::initializer_list<std::pair<const char*, QVariant>> values) {
        TProductRow r;
        for (const auto& [name, value] : values) {
            QSqlField f(QLatin1String(name), value.metaType());
            f.setValue(value);
            r.Record.append(f);
        }
        return r;
    };
    // The total is worked out and not read from a column: 200 solar plus 100 auxiliary gives the
    // 300 L of the last line.
    const TInfoLines bivalent = BuildInfoLines(11, QLatin1Char('A'), row({{"Hersteller", "Solbrekk"}, {"Bezeichnung", "B"}, {"Vsol", 200.0}, {"Vaux", 100.0}}));
    EXPECT_EQ(bivalent.Line[3], QStringLiteral("200 L solar"));
    EXPECT_EQ(bivalent.Line[5], QStringLiteral("300 L  Gesamtvolumen"));

    // The row has the fuel only as a code, with no text column for it.
    TProductRow boiler = row({{"Hersteller", "Thermavik"}, {"Bezeichnung", "EcoCondens 24 S"}, {"TypDIN", "Kombiwasserheizer"},
                              {"TypIWU", "BW-Kessel"}, {"NrBrennstoff", 2}, {"Qn", 24.5}, {"Speicher_V", 60.0}, {"Speicher_qB", 1.1}});
    // The calculated fields have to be filled before the lines are built, since the fuel text is
    // taken from them.
    boiler.Calculated = CalculatedFields(TBrowseSet::Kessel, boiler.Record);
    const TInfoLines b = BuildInfoLines(1, QLatin1Char('A'), boiler);
    EXPECT_EQ(b.Line[0], QStringLiteral("Thermavik"));
    EXPECT_EQ(b.Line[1], QStringLiteral("EcoCondens 24 S"));
    EXPECT_EQ(b.Line[2], QStringLiteral("Kombiwasserheizer"));
    EXPECT_EQ(b.Line[3], QStringLiteral("Erdgas")); // the calculated fuel stands in for the missing column
    // Numbers appear with a decimal comma, so 24.5 becomes "24,5".
    EXPECT_EQ(b.Line[4], QStringLiteral("24,5 kW"));
    EXPECT_EQ(b.Line[5], QStringLiteral("Speicher: 60 L mit Bereitschaftsverlust"));
    // The mode chooses the type column: 'A' shows TypDIN, 'I' shows TypIWU of the same row.
    EXPECT_EQ(BuildInfoLines(1, QLatin1Char('I'), boiler).Line[2], QStringLiteral("BW-Kessel"));

    // No type column is given, so the third line can only come from kind 3 itself.
    const TInfoLines hp = BuildInfoLines(3, QLatin1Char('A'), row({{"Hersteller", "T"}, {"Bezeichnung", "A"}, {"Qn", 8.2}, {"EpsL2W35", 3.5}}));
    EXPECT_EQ(hp.Line[2], QStringLiteral("Luft/Wasser-Wärmepumpe"));
    EXPECT_EQ(hp.Line[3], QStringLiteral("8,2 kW - Leistungszahl 3,5"));

    // For kind 0 the row is a manufacturer: postcode and town share one line, and the web address
    // in the last line sets IsLink.
    const TInfoLines maker = BuildInfoLines(0, QLatin1Char('A'), row({{"Hersteller", "Kelmor"}, {"Name", "Kelmor GmbH"}, {"PLZ", "28195"}, {"Ort", "Bremen"}, {"Internet", "www.kelmor.example"}}));
    EXPECT_EQ(maker.Line[1], QStringLiteral("Kelmor GmbH"));
    EXPECT_EQ(maker.Line[3], QStringLiteral("28195 Bremen"));
    EXPECT_EQ(maker.Line[5], QStringLiteral("www.kelmor.example"));
    EXPECT_TRUE(maker.IsLink);
}

TEST_F(CatalogQuery, CalculatedFieldsShowTheCodesText)
{
    // A record with a single integer field, enough to drive one code through CalculatedFields.
    const auto record = [](const char* field, int code) {
        QSqlRecord r;
        QSqlField f{QLatin1String(field), QMetaType(QMetaType::Int)};
        f.setValue(code);
        r.append(f);
        return r;
    };
    EXPECT_EQ(CalculatedFields(TBrowseSet::SolarKollektor, record("NrTyp", 2)).first().second, QStringLiteral("Vakuumröhrenkollektor"));
    EXPECT_EQ(CalculatedFields(TBrowseSet::SolarKollektor, record("NrTyp", 0)).first().second, QStringLiteral("(alle)"));
    // An unknown collector code gives an empty text, unlike TBrennstofftoStr, which throws on one.
    EXPECT_TRUE(CalculatedFields(TBrowseSet::SolarKollektor, record("NrTyp", 3)).first().second.isEmpty());
    // Biomass boilers have a fuel list of their own: code 5 is pellets here but "Heizöl S" in
    // TBrennstofftoStr.
    EXPECT_EQ(CalculatedFields(TBrowseSet::Biomasse, record("NrBrennstoff", 5)).first().second, QStringLiteral("Holzpellets"));
}

TEST_F(CatalogQuery, PictureLookUpByNameAndType)
{
    const QSqlDatabase db = Catalogue->Database();
    // The name has no extension and has blanks around it; the blanks are dropped and the picture
    // types are tried in turn.
    const TProductPicture bare = FindProductPicture(db, QStringLiteral("Thermavik"), QStringLiteral(" AeroVik "));
    EXPECT_TRUE(bare.Found);
    EXPECT_EQ(bare.Type, QStringLiteral("jpg")); // jpg before bmp of the same name
    // A JPEG begins with the bytes FF D8 and a bitmap with "BM", so these checks show that the
    // content belongs to the type.
    EXPECT_TRUE(bare.Bytes.startsWith("\xFF\xD8"));
    const TProductPicture bmp = FindProductPicture(db, QStringLiteral("Thermavik"), QStringLiteral("Northerm.bmp"));
    EXPECT_TRUE(bmp.Found);
    EXPECT_TRUE(bmp.Bytes.startsWith("BM"));
    const TProductPicture png = FindProductPicture(db, QStringLiteral("Ovaldo Wärme"), QStringLiteral("Basis.png"));
    EXPECT_TRUE(png.Found);
    EXPECT_EQ(png.Type, QStringLiteral("png"));
    // The maker is part of the look-up: the same picture name that Thermavik has is not found
    // under Kelmor.
    EXPECT_FALSE(FindProductPicture(db, QStringLiteral("Kelmor"), QStringLiteral("AeroVik")).Found);
    // A name of blanks finds nothing, even though the maker has pictures.
    EXPECT_FALSE(FindProductPicture(db, QStringLiteral("Thermavik"), QStringLiteral("  ")).Found);
}

TEST_F(CatalogQuery, ValueRangesOfTheEditingView)
{
    const QList<TFieldConstraint> boiler = KindConstraints(1);
    // Fetches the rule of one field. The name must match in upper and lower case as the list has
    // it, and a name not listed gives a default rule.
    const auto find = [&boiler](const char* field) {
        for (const TFieldConstraint& c : boiler)
            if (c.Field == QLatin1String(field))
                return c;
        return TFieldConstraint{};
    };
    // An empty result means the value is accepted; otherwise the result is the message text. For
    // QN 12 passes, while 0.5 and 5001 lie outside the range.
    EXPECT_TRUE(CheckConstraint(find("QN"), 12.0).isEmpty());
    EXPECT_FALSE(CheckConstraint(find("QN"), 0.5).isEmpty());
    EXPECT_FALSE(CheckConstraint(find("QN"), 5001.0).isEmpty());
    EXPECT_FALSE(CheckConstraint(find("QN"), QVariant()).isEmpty()); // required
    EXPECT_TRUE(CheckConstraint(find("Eta30"), QVariant()).isEmpty()); // not required
    EXPECT_TRUE(CheckConstraint(find("PHE30"), 0.0).isEmpty());        // no minimum set
    EXPECT_FALSE(CheckConstraint(find("NrTypDIN"), 2.5).isEmpty());    // a whole number
    // A text that is no number is refused, even though the field itself takes fractions.
    EXPECT_FALSE(CheckConstraint(find("QB70"), QStringLiteral("abc")).isEmpty());
    // A number is checked as it is: 0.125 and 3.125 are no 125 and 3125.
    EXPECT_TRUE(CheckConstraint(find("QB70"), 0.125).isEmpty());
    EXPECT_TRUE(CheckConstraint(find("Eta100"), 100.125).isEmpty());
    EXPECT_TRUE(KindConstraints(0).isEmpty());

    const QList<QPair<QString, QVariant>> defaults = NewRowDefaults(1, environment::TableColumns(Catalogue->Database(), QStringLiteral("Kessel")));
    // The pairs are compared with their order, and a new boiler row starts with fuel code 3, not
    // 0.
    EXPECT_EQ(defaults, (QList<QPair<QString, QVariant>>{{"NrTypDIN", 0}, {"TypDIN", "unbekannt"}, {"NrBrennstoff", 3}}));
    // QWP04 only where the table has it.
    EXPECT_EQ(NewRowDefaults(2, {"DeltaTheta", "Leistungsgeregelt"}).size(), 2);
}

TEST_F(CatalogQuery, ManufacturerFoundInAnyCase)
{
    const QSqlDatabase db = Catalogue2->Database();
    EXPECT_EQ(FindManufacturer(db, QStringLiteral("THERMAVIK")).value(QStringLiteral("Ort")).toString(), QStringLiteral("Kassel"));
    // The umlaut has to match in either case too, not only the ASCII letters.
    EXPECT_EQ(FindManufacturer(db, QStringLiteral("OVALDO WÄRME")).value(QStringLiteral("Ort")).toString(), QStringLiteral("Dortmund"));
    // A maker that is not found comes back as an empty record, so callers test isEmpty(). A quote
    // inside the name ends the same way.
    EXPECT_TRUE(FindManufacturer(db, QStringLiteral("Nobody")).isEmpty());
    EXPECT_TRUE(FindManufacturer(db, QStringLiteral("Kel\"mor")).isEmpty());
}

TEST_F(CatalogQuery, BranchesAndTheirFolderStayInsideTheMakersFolder)
{
    const QSqlDatabase db = BaseData->Database();
    EXPECT_TRUE(HasBranches(db, QStringLiteral("Thermavik")));
    EXPECT_FALSE(HasBranches(db, QStringLiteral("Kelmor")));
    const QList<QSqlRecord> rows = ReadBranches(db, QStringLiteral("Thermavik"));
    // ASSERT, because the next line reads rows[1] and must not run on a shorter list.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].value(QStringLiteral("Ort")).toString(), QStringLiteral("München"));
    EXPECT_EQ(BranchFolder(QStringLiteral("/r/"), QStringLiteral("Thermavik")), QStringLiteral("/r/HerstellerKessel/Thermavik/"));
    // A maker's name becomes one folder level, so separators, dot names and an empty name give no
    // folder; each could lead to a place other than the maker's own.
    for (const char* bad : {"..", "../x", "a/b", "a\\b", "", "."})
        EXPECT_TRUE(BranchFolder(QStringLiteral("/r/"), QLatin1String(bad)).isEmpty()) << bad;
    EXPECT_EQ(BranchPictureFile(QStringLiteral("/r/H/T/"), QStringLiteral("Nord.png")), QStringLiteral("/r/H/T/Nord.png"));
    // The picture name is held to the same rule: a plain file name is appended, while a path
    // climbing out gives an empty result.
    EXPECT_TRUE(BranchPictureFile(QStringLiteral("/r/H/T/"), QStringLiteral("../../../etc/passwd")).isEmpty());
}

TEST_F(CatalogQuery, MailAddressesArePlainOrRefused)
{
    QList<QUrl> opened;
    // Collects the addresses, so that no mail program starts during the test. Returning true
    // reports the opening as done.
    environment::SetOpenUrlHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Declared after the list, so it is destroyed before it: the handler, which refers to the
    // list, is gone before the list is.
    testsupport::TRestoreOnExit restore([] { environment::SetOpenUrlHandler(nullptr); });
    // Blanks around the address are trimmed; a blank inside it, as in the second case below, is a
    // reason to refuse.
    EXPECT_TRUE(environment::OpenMailTo(QStringLiteral(" nord@thermavik.example ")));
    // In turn: a query part that could add mail fields, a blank inside, no @, two of them, a path
    // with a scheme, and nothing before the @.
    for (const char* bad : {"a@b.example?attach=/etc/passwd", "a b@c.example", "nobody", "a@b@c", "file:/x@y", "@x"})
        EXPECT_FALSE(environment::OpenMailTo(QLatin1String(bad))) << bad;
    // Exactly one entry shows that the refused addresses never reached the handler, and it makes
    // reading opened[0] valid.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("mailto:nord@thermavik.example"));
}

} // namespace
