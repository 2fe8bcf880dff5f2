// The deduction update of a parent element in the table with an added insulation layer: the same
// effective U-value as everywhere else, and no division by zero for an element without U-value.

#include "RoomTestSupport.h"

#include "Bauteil.h"

#include <cmath>

using namespace calc;
using calctest::TElementRow;

namespace {

class CalcAuditElements : public calctest::TRoomFixture
{
};

TEST_F(CalcAuditElements, ParentUpdateUsesTheEffectiveUValueOfItsLayer)
{
    // Outside wall 5 x 2.5 with a window of 1.8 m2; 10 cm of lambda 0.035 on the wall:
    // U = 1 / (1/U + 0.1/0.035). One layer case is enough, with U other than 1, where U and 1/U differ.
    struct TCase
    {
        const char* Name;
        double U, Lambda, Dicke, Expected;
    };
    const TCase cases[] = {
        {"layer on U 0.8", 0.8, 0.035, 10, 10.7 * 32 / (1.0 / 0.8 + 0.1 / 0.035)},
        {"thickness 0: no layer", 0.8, 0.035, 0, 0.8 * 10.7 * 32},
        {"no U-value", 0.0, 0.035, 10, 0.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TModelVirRoom* room = AddRoom();
        TElementRow wall{1, 1, bkAW, akAussenluft, -12, 2.5, 5, c.U};
        wall.Lambda = c.Lambda;
        wall.Dicke = c.Dicke;
        AddElement(room, wall);
        AddElement(room, {2, 2, bkAF, akAussenluft, -12, 1.2, 1.5, 1.3, 1});
        Exec(Project->Database(), QStringLiteral("update Bauteil set BruttoFlaeche = Laenge * Breite"));
        ASSERT_TRUE(AbzugsflaecheAktualisieren(Project->Database(), room, room->BuildingNumber(), 0, room->Number, 1));
        const QVariant loss = ElementValue(room, 1, QStringLiteral("TransmissionsWaermeVerlust"));
        ASSERT_FALSE(loss.isNull());
        EXPECT_TRUE(std::isfinite(loss.toDouble()));
        EXPECT_NEAR(loss.toDouble(), c.Expected, 1e-9);
        EXPECT_NEAR(ElementValue(room, 1, QStringLiteral("NettoFlaeche")).toDouble(), 10.7, 1e-9);

        // The element's own refresh agrees with the table update.
        RefreshRoom(room);
        EXPECT_NEAR(ElementValue(room, 1, QStringLiteral("TransmissionsWaermeVerlust")).toDouble(), c.Expected, 1e-9);
        EXPECT_NEAR(room->CalcTransmissionLoss(), c.Expected + 1.3 * 1.8 * 32, 1e-9);
        room->Delete();
    }
}

} // namespace
