// The funding documentation, the balancing confirmation and the plant sheet of the shipped example
// house played into PDFs as the user prints them: no word is cut or set smaller than a readable size,
// and no letter greets a name it does not have.
// Set VR_PRINTOUT_PNG_DIR to a folder to get the pages as PNG files and the PDFs for a look.

#include "ExampleHouseSupport.h"

using namespace printouts;

namespace {

// The house's fixture under a name of this file's own.
class ExampleHouseLetters : public exhouse::ExampleHousePrint {};
using exhouse::ReadText;

TEST_F(ExampleHouseLetters, EveryWordOfTheLettersFormsAndPlantSheetIsWholeAndReadable)
{
    QSet<QString> seen;
    ExpectEveryWordWholeAndReadable({{"funding", pkFunding, false, House},
                                     {"confirmation", pkConfirmation, false, House},
                                     {"sheet", -1, true, House}},
                                    seen);
    EXPECT_TRUE(seen.contains(QStringLiteral("Anlagendaten")));
}

// The letter to an owner the project knows no name or address of greets everyone and leaves the
// empty places out; the reports' boxes show no stray comma.
TEST_F(ExampleHouseLetters, AnOwnerWithoutNameIsGreetedAsEveryoneAndEmptyPlacesAreLeftOut)
{
    calc::TModelVirContact& owner = Example->Owner();
    owner.Title = QStringLiteral("Herr");
    owner.FirstName.clear();
    owner.LastName.clear();
    owner.Address.clear();
    owner.HouseNo.clear();
    owner.Zip.clear();
    owner.City.clear();
    if (calc::TModelVirContact* address = House->Address()) {
        address->Address.clear();
        address->HouseNo.clear();
        address->Zip.clear();
        address->City.clear();
    }
    for (int kind : {pkFunding, pkHeatLoad, pkConfirmation}) {
        Pages.clear();
        PrintProject(QStringLiteral("Virelto - Beispielhaus"), kind, House);
        ASSERT_FALSE(Pages.empty()) << kind;
        const QString text = ReadText(Printed(kind != pkFunding && kind != pkConfirmation, QStringLiteral("noname%1").arg(kind)));
        EXPECT_FALSE(text.contains(QStringLiteral("Herrn"))) << kind;
        EXPECT_FALSE(text.contains(QStringLiteral("Sehr geehrter Herr"))) << kind;
        EXPECT_FALSE(text.contains(QStringLiteral(" , "))) << kind << ": " << text.left(600).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral(" ,"))) << kind;
        EXPECT_FALSE(text.contains(QStringLiteral("Gebäude ."))) << kind;
        if (kind == pkFunding) {
            EXPECT_TRUE(text.contains(QStringLiteral("Sehr geehrte Damen und Herren,"))) << text.left(800).toStdString();
        }
    }
}

} // namespace
