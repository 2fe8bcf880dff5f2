#include "RoomRadiators.h"

#include "CalcContext.h"
#include "CalcMessages.h"
#include "CalcEnvironment.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "Numbers.h"

namespace calc {

namespace {

constexpr int txtCoverageRated = 6051, txtCoverageLoad = 6052;
constexpr int txtRoomRadiatorsTooSmall = 5739;
// Coverage at or below which a room's radiators are reported as too small.
constexpr double coverageLimit = 0.9;

} // namespace

TModelVirRadiator* RoomWorstRadiator(TModelVirRoom& room, const TCalcContext* context)
{
    if (room.Radiators().Count() == 0)
        return nullptr;
    double outputSum = 0.0;
    for (TModelVirCore* o : room.Radiators()) {
        auto* radiator = static_cast<TModelVirRadiator*>(o);
        radiator->CalcRedu();
        outputSum += radiator->OutputAtRoomTemperature;
    }
    const double heatLoad = room.NormHeizlast;
    const double coverage = heatLoad == 0.0 ? 0.0 : outputSum / heatLoad;
    const QString format = environment::GetText(txtCoverageRated) + QLatin1Char(' ') + environment::GetText(txtCoverageLoad);

    TModelVirRadiator* representative = nullptr;
    double previousRated = 0.0;
    for (TModelVirCore* o : room.Radiators()) {
        auto* radiator = static_cast<TModelVirRadiator*>(o);
        radiator->Leistung = outputSum == 0.0 ? 0.0 : heatLoad * radiator->OutputAtRoomTemperature / outputSum;
        radiator->OutputQuotient = coverage;
        // A radiator without output has its own error; a coverage of 0 W says nothing more.
        if (coverage <= coverageLimit && radiator->NormLeistung75_65_20 >= 1.0) {
            radiator->Messages().Add(TMeldung::Create(
                RadiatorMessageText(*radiator,
                                    FormatArgs(format, {static_cast<qlonglong>(environment::Round(radiator->NormLeistung75_65_20)),
                                                        static_cast<qlonglong>(environment::Round(radiator->Leistung))})),
                mkWarnung));
            radiator->State = stWarning;
            room.LastMessageText = environment::GetText(txtRoomRadiatorsTooSmall);
            if (context)
                context->ShowState(radiator);
        }
        // One pass: a radiator smaller than the one before it becomes the candidate.
        if (previousRated <= 0.0 || radiator->NormLeistung75_65_20 < previousRated)
            representative = radiator;
        previousRated = radiator->NormLeistung75_65_20;
    }
    // A room that needs no heat never decides the circuit's flow temperature: at 0 W its radiator's
    // return temperature has no solution, which would leave the whole circuit without one.
    if (!room.Beheizt || heatLoad == 0.0)
        return nullptr;
    return representative;
}

} // namespace calc
