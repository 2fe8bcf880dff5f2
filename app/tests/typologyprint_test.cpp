// Every report of a 1972 typology house's renovation variant and the comparison with the house, as
// the user prints them: no word is cut or set below 7 pt.

#include "TypologyPrintSupport.h"

namespace {

using typprint::TypologyPrint;

TEST_F(TypologyPrint, EveryReportOfTheVariantOfA1972HouseIsWholeAndReadable)
{
    MakeHouseAndVariant();
    ASSERT_TRUE(variant);
    ExpectEveryWordWholeAndReadable({{"t1972_heatload", printouts::pkHeatLoad, true, true},
                                     {"t1972_hydraulics", printouts::pkHydraulics, true, true},
                                     {"t1972_results", printouts::pkBuildingResults, true, true},
                                     {"t1972_radiators", printouts::pkRadiatorOverview, true, true},
                                     {"t1972_comparison", printouts::pkRenovation, true, true}});
}

} // namespace
