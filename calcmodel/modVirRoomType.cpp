/*
 * Holds the room types in one process-wide list and answers lookups by key, by displayed name and
 * by usage name. LoadRoomTypes fills the list and takes the defaults for new rooms from its first
 * row; the lookups then scan it in key order. They hand out plain pointers that the list owns, so
 * these are valid only until the next load.
 */
#include "modVirRoomType.h"

#include "CalcSql.h"
#include "CalcEnvironment.h"

#include <QHash>

using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {
// Each type is allocated by itself, so its address stays the same while the vector grows.
std::vector<std::unique_ptr<TVirRoomType>> gRoomTypes;
int gDefaultKey = 1001;
int gDefaultTemperature = 20;
} // namespace

QString TVirRoomType::DisplayName() const
{
    return Key == 1111 || Key == 1112 ? Name : environment::GetText(SprachID);
}

const std::vector<std::unique_ptr<TVirRoomType>>& RoomTypes()
{
    return gRoomTypes;
}

int DefaultRoomTypeKey() { return gDefaultKey; }
int DefaultRoomTemperature() { return gDefaultTemperature; }

void SetRoomTypeDefaults(int key, int temperature)
{
    gDefaultKey = key;
    gDefaultTemperature = temperature;
}

bool LoadRoomTypes(const QSqlDatabase& db)
{
    // Clearing first frees the old types and ends every pointer handed out before. If the
    // statement then raises, the list stays empty.
    gRoomTypes.clear();
    QSqlQuery q = ExecSql(db, QStringLiteral("select lfdNr, NormInnenTemp, Beheizt, TextId, RaumArt, Standard, Unsichtbar, "
                                             "MindestLuftwechsel, Verwenden, SprachID from Raumart order by LfdNr"));
    while (q.next()) {
        auto type = std::make_unique<TVirRoomType>();
        type->Key = SafeVarToInt(q.value(0));
        type->NormInnenTemp = SafeVarToInt(q.value(1));
        type->Beheizt = SafeVarToBool(q.value(2));
        type->TextId = SafeVarToInt(q.value(3));
        type->Name = q.value(4).toString();
        type->Standard = SafeVarToBool(q.value(5));
        type->Unsichtbar = SafeVarToBool(q.value(6));
        type->MindestLuftwechsel = static_cast<float>(SafeVarToFloat(q.value(7)));
        type->Verwenden = SafeVarToBool(q.value(8));
        type->SprachID = SafeVarToInt(q.value(9));
        // Only the first row sets the defaults; with an empty table the previous ones remain.
        if (gRoomTypes.empty())
            SetRoomTypeDefaults(type->Key, type->NormInnenTemp);
        gRoomTypes.push_back(std::move(type));
    }
    return true;
}

TVirRoomType* FindRoomTypeByKey(int key)
{
    for (const auto& type : gRoomTypes)
        if (type->Key == key)
            return type.get();
    return nullptr;
}

TVirRoomType* FindRoomTypeByName(const QString& name)
{
    for (const auto& type : gRoomTypes) {
        // The stored name decides only when it is one of these two and equals the wanted name;
        // otherwise the translated text is still compared.
        if ((type->Name == QLatin1String("HWR") || type->Name == QLatin1String("Flur")) && type->Name == name)
            return type.get();
        if (environment::GetText(type->SprachID) == name)
            return type.get();
    }
    return nullptr;
}

std::vector<std::pair<QString, TVirRoomType*>> RoomTypeChoices()
{
    std::vector<std::pair<QString, TVirRoomType*>> choices;
    for (const auto& type : gRoomTypes)
        if (type->Verwenden)
            choices.emplace_back(type->DisplayName(), type.get());
    return choices;
}

int FillRoomTypeStrings(QStringList& lines, bool heated)
{
    lines.clear();
    // The number before the equals sign is unpadded, the one after it padded to two places: 5
    // degrees give "5= 5 - " and the name, 20 degrees "20=20 - ".
    for (const auto& type : gRoomTypes)
        if (type->Unsichtbar && type->Standard && type->Beheizt == heated)
            lines << QStringLiteral("%1=%2 - %3").arg(type->NormInnenTemp).arg(type->NormInnenTemp, 2).arg(type->Name);
    return static_cast<int>(lines.size());
}

int RoomTypeKeyOfUsage(const QString& usageName)
{
    // Built on the first call and kept. The lookup is case-sensitive, so "mrtkitchen" falls to
    // rtUserDefined.
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> k;
        for (const char* n : {"mrtLiving", "mrtSleeping", "mrtChild", "mrtEating", "mrtGuests", "mrtHobby", "mrtOffice",
                              "mrtConference", "mrtClass", "mrtExhibition", "mrtSales", "mrtMainHall", "mrtHotel"})
            k.insert(QLatin1String(n), 1001);
        k.insert(QStringLiteral("mrtKitchen"), rtKitchen);
        for (const char* n : {"mrtBath", "mrtWC", "mrtExamination"})
            k.insert(QLatin1String(n), 1021);
        for (const char* n : {"mrtHall", "mrtAdjoiningRoom", "mrtStorageRoom", "mrtMainStairway"})
            k.insert(QLatin1String(n), 1031);
        return k;
    }();
    return keys.value(usageName, rtUserDefined);
}

TVirRoomType* RoomTypeOfUsage(const QString& usageName)
{
    return FindRoomTypeByKey(RoomTypeKeyOfUsage(usageName));
}

float GetAirChangeRate(int key, double volume)
{
    const TVirRoomType* type = FindRoomTypeByKey(key);
    // Comes before the kitchen rule, so a kitchen missing from the list gets 0.5 whatever its
    // volume.
    if (!type)
        return 0.5f;
    if (key == rtKitchen)
        return volume > 20.0 ? 0.5f : 1.0f;
    return type->MindestLuftwechsel;
}

} // namespace calc
