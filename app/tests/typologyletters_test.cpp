// The funding documentation, the balancing confirmation and the plant sheet of a 1972 typology
// house as the user prints them: no word is cut or set below 7 pt, and the letter to an owner the new
// project knows no name of greets everyone.

#include "TypologyPrintSupport.h"

namespace {

// The fixture under a name of this file's own.
class TypologyLetters : public typprint::TypologyPrint {};

TEST_F(TypologyLetters, TheLettersFormsAndPlantSheetOfA1972HouseAreWholeReadableAndGreetNobodyByName)
{
    MakeHouseAndVariant();
    ASSERT_TRUE(house);
    ExpectEveryWordWholeAndReadable({{"t1972_funding", printouts::pkFunding, false, false},
                                     {"t1972_confirmation", printouts::pkConfirmation, false, false},
                                     {"t1972_sheet", -1, true, false}});
}

} // namespace
