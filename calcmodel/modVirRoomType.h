#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace calc {

// One room type of the base data (table Raumart): design inside temperature, heated flag and the
// minimum air change a room of this type gets.
class TVirRoomType
{
public:
    int Key = 0;
    int TextId = 0;
    QString Name;
    int NormInnenTemp = 0;
    bool Beheizt = false;
    bool Standard = false;
    bool Unsichtbar = false;
    float MindestLuftwechsel = 0.0f;
    bool Verwenden = false;
    int SprachID = 0;

    // The name the user sees: the stored name for keys 1111 and 1112, else the translated one.
    QString DisplayName() const;
};

// Keys with rules of their own.
inline constexpr int rtKitchen = 1011;
inline constexpr int rtUserDefined = 99999;

// The process-wide list, filled once at start-up; empty before.
const std::vector<std::unique_ptr<TVirRoomType>>& RoomTypes();
// The type and design temperature every new room starts with (1001 and 20 until the types are read).
int DefaultRoomTypeKey();
int DefaultRoomTemperature();
void SetRoomTypeDefaults(int key, int temperature);

// Refills the list from the base data, in ascending key order; the first row becomes the default.
// A failing statement raises environment::EDatabaseError.
bool LoadRoomTypes(const QSqlDatabase& db);
TVirRoomType* FindRoomTypeByKey(int key);
// The stored names "HWR" and "Flur" match as stored; every other type by its translated name.
TVirRoomType* FindRoomTypeByName(const QString& name);
// The offered types (Verwenden) in list order with the text the room page's choice shows.
std::vector<std::pair<QString, TVirRoomType*>> RoomTypeChoices();
// Neighbour-temperature pick list: hidden standard types of the given heated flag, each as
// "<temperature>=<temperature, two places> - <name>". Answers the number of lines.
int FillRoomTypeStrings(QStringList& lines, bool heated);
// The type a usage name of the generic building model stands for (exact names; others: 99999).
TVirRoomType* RoomTypeOfUsage(const QString& usageName);
int RoomTypeKeyOfUsage(const QString& usageName);
// 0.5 for an unknown key; for the kitchen 1.0 up to 20 m3 and 0.5 above; else the type's minimum.
float GetAirChangeRate(int key, double volume);

} // namespace calc
