/*
 * Collects the pump sizes a user may choose from by walking the catalogues of a root, their bases
 * and the sizes of each basis. IsExcludedPump decides on each size by the maker's name and the
 * size's long description. The result holds borrowed pointers into the catalogue, which must stay
 * loaded while they are used.
 */
#include "OfferedPumps.h"

#include "modCatalogFamilies.h"
#include "modTIM.h"

#include <algorithm>
#include <iterator>

namespace catalog {

namespace {

// Older series the base data's curves describe better; no choice offers them.
const char* const ExcludedNames[] = {
    "Grundfos ALPHA2 25-40 180", "Grundfos ALPHA2 25-60 180", "Grundfos ALPHA2 25-40 N 180",
    "Grundfos ALPHA2 25-60 N 180", "Grundfos MAGNA 25-40", "Grundfos MAGNA 25-60", "Grundfos MAGNA 32-40",
    "Grundfos MAGNA 32-40 N", "Grundfos MAGNA 32-60", "Grundfos MAGNA 32-60 N", "Grundfos UPE 25-25",
    "Grundfos UPE 25-45", "Grundfos UPE 32-25", "Grundfos UPE 32-45", "Grundfos UPS 25-20", "Grundfos UPS 25-40",
    "Grundfos UPS 25-25", "Grundfos UPS 25-45", "Grundfos UPS 32-40", "Grundfos UPS 32-60",
    "Wilo Stratos Para 30/1-8", "Wilo-Star-E 25/1-3", "Wilo-Star-E 30/1-3", "Wilo-Star-E 30/1-5",
    "Wilo-Top-E 25/1-7", "Wilo-Top-E 30/1-7", "Wilo Star-RS 15/4-130", "Wilo Star-RS 15/6-130",
    "Wilo Star-RS 25/4-130", "Wilo Star-RS 25/6", "Wilo Star-RS 25/6-130", "Wilo Star-RS 30/6", "Wilo-Star-RS 25/2",
    "Wilo-Star-RS 25/4", "Wilo-Star-RS 30/2", "Wilo-Star-RS 30/4", "Wilo-TOP-S 25/10 1~", "Wilo-TOP-S 25/10 3~",
    "Wilo-TOP-S 25/5 1~", "Wilo-TOP-S 25/5 3~", "Wilo-TOP-S 25/7 1~", "Wilo-TOP-S 25/7 3~", "Wilo-TOP-S 30/10 1~",
    "Wilo-TOP-S 30/10 3~", "Wilo-TOP-S 30/4 1~", "Wilo-TOP-S 30/5 1~", "Wilo-TOP-S 30/5 3~", "Wilo-TOP-S 30/7 1~",
    "Wilo-TOP-S 30/7 3~"};

} // namespace

// The maker test comes first and needs no pump name. The names are compared whole: the entry
// ending in "30/4 1~" leaves out that pump, but one ending in "30/4 3~" is not listed and stays on
// offer.
bool IsExcludedPump(const QString& makerName, const QString& pumpName)
{
    if (makerName == QLatin1String("Biral"))
        return true;
    return std::any_of(std::begin(ExcludedNames), std::end(ExcludedNames),
                       [&pumpName](const char* name) { return pumpName == QString::fromUtf8(name); });
}

std::vector<TModelCatalogPumpDimension*> OfferedPumps(TModelTIM* container)
{
    std::vector<TModelCatalogPumpDimension*> pumps;
    if (!container)
        return pumps;
    TModelCatalogList* catalogs = container->GetCatalogs();
    for (int c = 0; c < catalogs->Count(); ++c) {
        TModelCatalog* cat = catalogs->GetItem(c);
        if (!cat)
            continue;
        for (int b = 0; b < cat->GetBases()->Count(); ++b) {
            // Bases of other product families fail the cast and are passed over.
            auto* basis = dynamic_cast<TModelCatalogPumpBasis*>(cat->GetBases()->GetItem(b));
            if (!basis)
                continue;
            const TModelCatalogManufacturer* maker = basis->GetManufacturer();
            // A basis without a maker gets an empty maker name, so the list of pump names alone
            // decides.
            const QString makerName = maker ? maker->GetLongDescription() : QString();
            for (int d = 0; d < basis->GetDimensions()->Count(); ++d) {
                auto* size = dynamic_cast<TModelCatalogPumpDimension*>(basis->GetDimensions()->GetItem(d));
                // Nothing removes duplicates: a basis listed in two catalogues yields its sizes
                // twice.
                if (size && !IsExcludedPump(makerName, size->GetLongDescription()))
                    pumps.push_back(size);
            }
        }
    }
    return pumps;
}

} // namespace catalog
