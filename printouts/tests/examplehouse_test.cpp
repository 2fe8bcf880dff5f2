// Every report of the shipped example house and of a renovation variant of it, calculated as the
// print commands calculate them and played into PDFs as the user prints them: no word on any page
// is cut or set smaller than a readable size. The letters and forms: examplehouse_letters_test.
// Set VR_PRINTOUT_PNG_DIR to a folder to get the pages as PNG files and the PDFs for a look.

#include "ExampleHouseSupport.h"

using namespace printouts;

namespace {

using exhouse::ExampleHousePrint;

TEST_F(ExampleHousePrint, EveryWordOfEveryReportOfTheHouseAndItsVariantIsWholeAndReadable)
{
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_TRUE(variant);
    QSet<QString> seen;
    ExpectEveryWordWholeAndReadable({{"heatload", pkHeatLoad, true, variant},
                                     {"hydraulics", pkHydraulics, true, variant},
                                     {"results", pkBuildingResults, true, variant},
                                     {"radiators", pkRadiatorOverview, true, variant},
                                     {"comparison", pkRenovation, true, variant}},
                                    seen);
    // The heads that were cut before are there whole, or broken once at a syllable with a hyphen.
    const auto whole = [&seen](const QString& word) {
        if (seen.contains(word))
            return true;
        for (int at = 2; at + 2 <= word.size(); ++at)
            if (seen.contains(word.left(at) + u'-') && seen.contains(word.mid(at)))
                return true;
        return false;
    };
    for (const char* head : {"Quotient", "Volumenstrom", "Entfernung", "Transmissionswärmeverlust", "Innentemperatur",
                             "Lüftungswärmeverlust", "Voreinstellung", "Anlagendaten"})
        EXPECT_TRUE(whole(QString::fromUtf8(head))) << head;
}

} // namespace
