// Room types of the base data and the element codes of imported project files.

#include "RoomTestSupport.h"

#include "BasicElement.h"

using namespace calc;

namespace {

// Checks the table of room types that is loaded from the base data and the lookups built on it: by
// key, name, usage and air change. The table and its defaults are reached through free functions
// and outlive a single test, so SetUp loads the base data anew for each one. The test that loads a
// small table of its own puts the base types back at its end. The mapping of imported element
// codes needs no table and runs without the fixture.
class CalcRoomTypes : public calctest::TCalcFixture
{
protected:
    void SetUp() override
    {
        TCalcFixture::SetUp();
        calctest::LoadBaseRoomTypes();
    }
};

TEST_F(CalcRoomTypes, LoadedInKeyOrderWithTheFirstAsDefault)
{
    ASSERT_FALSE(RoomTypes().empty());
    // Strictly less, so a key that appears twice fails as well as a wrong order.
    for (size_t i = 1; i < RoomTypes().size(); ++i)
        EXPECT_LT(RoomTypes()[i - 1]->Key, RoomTypes()[i]->Key);
    EXPECT_EQ(DefaultRoomTypeKey(), RoomTypes().front()->Key);
    EXPECT_EQ(DefaultRoomTemperature(), RoomTypes().front()->NormInnenTemp);
    const TVirRoomType* bath = FindRoomTypeByKey(1021);
    ASSERT_TRUE(bath);
    EXPECT_EQ(bath->NormInnenTemp, 24);
    EXPECT_EQ(bath->MindestLuftwechsel, 1.5f);
    EXPECT_EQ(FindRoomTypeByKey(4711), nullptr);
}

// The kitchen, 1011, is the only type here whose rate depends on the volume: 1.0 up to and
// including 20 m3, 0.5 from 20.01 on. An unknown key gets 0.5 at any volume.
TEST_F(CalcRoomTypes, AirChangeRateByKeyAndKitchenVolume)
{
    struct { int Key; double Volume; float Expected; } cases[] = {
        {1011, 20.0, 1.0f}, {1011, 20.01, 0.5f}, {1011, 0.0, 1.0f}, {1021, 50.0, 1.5f},
        {1001, 50.0, 0.5f}, {4711, 10.0, 0.5f}, {4711, 500.0, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAirChangeRate(c.Key, c.Volume), c.Expected) << c.Key << " " << c.Volume;
}

TEST_F(CalcRoomTypes, SingleFloatAirChangeAndEmptyTableKeepsDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("base.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("roomtypes"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        Exec(db, QStringLiteral("create table Raumart (lfdNr integer, NormInnenTemp integer, Beheizt boolean, TextId integer, "
                                "RaumArt text, Standard boolean, Unsichtbar boolean, MindestLuftwechsel real, "
                                "Verwenden boolean, SprachID integer)"));
        // Sets known defaults first, so it can be seen that loading an empty table succeeds and
        // leaves them unchanged.
        SetRoomTypeDefaults(1001, 20);
        ASSERT_TRUE(LoadRoomTypes(db));
        EXPECT_TRUE(RoomTypes().empty());
        EXPECT_EQ(DefaultRoomTypeKey(), 1001);
        EXPECT_EQ(DefaultRoomTemperature(), 20);
        EXPECT_EQ(GetAirChangeRate(1001, 50), 0.5f);
        // The higher key is inserted first, yet 2999 must become the default. Its rate is NULL,
        // which is read as 0.0 and not as the 0.5 of an unknown type.
        Exec(db, QStringLiteral("insert into Raumart values (3001, 18, -1, 0, 'Lager', 0, 0, 0.3, -1, 0), "
                                "(2999, 6, 0, 0, 'Keller', -1, -1, NULL, 0, 0)"));
        ASSERT_TRUE(LoadRoomTypes(db));
        db.close();
    }
    // Comes after the inner block, because Qt wants no QSqlDatabase object of a connection alive
    // when the connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("roomtypes"));
    EXPECT_EQ(DefaultRoomTypeKey(), 2999);
    EXPECT_EQ(DefaultRoomTemperature(), 6);
    // Compared as a float: 0.3 as a double is a different value.
    EXPECT_EQ(GetAirChangeRate(3001, 10), 0.3f);
    EXPECT_EQ(GetAirChangeRate(2999, 10), 0.0f);
    calctest::LoadBaseRoomTypes();
}

TEST_F(CalcRoomTypes, NeighbourTemperatureLinesOfHiddenStandardTypes)
{
    QStringList lines;
    const int unheated = FillRoomTypeStrings(lines, false);
    EXPECT_EQ(unheated, lines.size());
    EXPECT_TRUE(lines.contains(QStringLiteral("6= 6 - Keller unbeheizt")));
    EXPECT_TRUE(lines.contains(QStringLiteral("10=10 - Treppenhaus unbeheizt")));
    // Fills the same list again for heated neighbours; the lines of the first call must be gone.
    FillRoomTypeStrings(lines, true);
    EXPECT_FALSE(lines.contains(QStringLiteral("6= 6 - Keller unbeheizt")));
    EXPECT_TRUE(lines.contains(QStringLiteral("20=20 - Nachbarraum beheizt")));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("Wohnzimmer"))); // offered types are not hidden
}

// A usage is matched with its exact case: mrtKitchen gives 1011, while mrtkitchen, an empty text
// and mrtNone fall back to 99999. An unknown name gives null instead.
TEST_F(CalcRoomTypes, LookupByNameUsageAndChoice)
{
    const TVirRoomType* hall = FindRoomTypeByName(QStringLiteral("Flur"));
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->Key, 1031);
    const TVirRoomType* kitchen = FindRoomTypeByName(environment::GetText(8105));
    ASSERT_TRUE(kitchen);
    EXPECT_EQ(kitchen->Key, 1011);
    EXPECT_EQ(FindRoomTypeByName(QStringLiteral("Kein Raum")), nullptr);

    struct { const char* Usage; int Key; } usages[] = {
        {"mrtLiving", 1001}, {"mrtHotel", 1001}, {"mrtKitchen", 1011}, {"mrtWC", 1021},
        {"mrtMainStairway", 1031}, {"mrtNone", 99999}, {"mrtkitchen", 99999}, {"", 99999},
    };
    for (const auto& u : usages)
        EXPECT_EQ(RoomTypeKeyOfUsage(QLatin1String(u.Usage)), u.Key) << u.Usage;
    ASSERT_TRUE(RoomTypeOfUsage(QStringLiteral("mrtBath")));
    EXPECT_EQ(RoomTypeOfUsage(QStringLiteral("mrtBath"))->Key, 1021);

    const auto choices = RoomTypeChoices();
    ASSERT_FALSE(choices.empty());
    for (const auto& [text, type] : choices) {
        EXPECT_TRUE(type->Verwenden);
        EXPECT_EQ(text, environment::GetText(type->SprachID));
    }
}

// Small letters are accepted. The unheated flag matters for inner parts, where WI turns from b to
// u, but leaves the outer wall WA at e.
TEST(CalcElementCodes, ImportedCodesMapToKindAndAdjacency)
{
    struct { const char* Code; bool Unheated; const char* Kind; const char* Adjacency; } cases[] = {
        {"DA", false, "DA", "e"}, {"DG", false, "DA", "e"}, {"OG", false, "DE", "u"}, {"WA", true, "AW", "e"},
        {"WE", false, "AW", "g"}, {"wk", false, "IW", "u"}, {"BK", false, "FB", "u"}, {"BE", false, "FB", "g"},
        {"BA", false, "FB", "e"}, {"FA", false, "AF", "e"}, {"TA", false, "AT", "e"}, {"RK", false, "AW", "e"},
        {"HK", false, "AW", "e"}, {"WI", false, "IW", "b"}, {"WI", true, "IW", "u"}, {"fi", false, "IF", "b"},
        {"TI", true, "IT", "u"}, {"XY", false, "", ""}, {"", false, "", ""}, {"WAX", false, "", ""},
    };
    for (const auto& c : cases) {
        // Starting from a stale text shows that an unknown code clears both results instead of
        // leaving them as they were.
        QString adjacency = QStringLiteral("stale");
        QString kind = QStringLiteral("stale");
        MapElementCode(QLatin1String(c.Code), adjacency, c.Unheated, kind);
        EXPECT_EQ(kind, QLatin1String(c.Kind)) << c.Code;
        EXPECT_EQ(adjacency, QLatin1String(c.Adjacency)) << c.Code;
    }
}

} // namespace
