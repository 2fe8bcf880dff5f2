#pragma once

namespace calc {

class TModelVirRadiator;
class TModelVirRoom;
struct TCalcContext;

// Distributes the room's heat load over its radiators by their output at the room's temperature,
// gives each the room's output quotient (with a warning, shown in the tree through the context's
// observer, when the radiators cover 90 % or less) and returns the room's representative radiator;
// nullptr for a room without radiators and for an unheated room or one without heat load (their
// radiators still get their share and quotient).
TModelVirRadiator* RoomWorstRadiator(TModelVirRoom& room, const TCalcContext* context = nullptr);

} // namespace calc
