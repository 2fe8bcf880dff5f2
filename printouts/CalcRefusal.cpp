#include "CalcRefusal.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirRoom.h"

#include <algorithm>

namespace printouts {

namespace {

constexpr int MaxReasonsShown = 5;

} // namespace

QStringList CalcErrors(const calc::TModelVirBuilding& building, const calc::TModelVirCircuit* only)
{
    QStringList errors;
    auto take = [&errors](const calc::TModelVirCore& object) {
        const calc::TMeldungsListe& messages = object.Messages();
        bool told = false;
        for (int i = 0; i < messages.Count(); ++i) {
            const calc::TMeldung* m = messages.GetItem(i);
            if (m->GetKind() != calc::mkFehler)
                continue;
            told = true;
            if (!errors.contains(m->GetText().trimmed()))
                errors << m->GetText().trimmed();
        }
        const QString shortText = object.LastMessageText.trimmed();
        if (!told && object.State == calc::stError && !shortText.isEmpty()) {
            const QString text = object.Name + QStringLiteral(": ") + shortText;
            if (!errors.contains(text))
                errors << text;
        }
    };
    take(building);
    if (const calc::TModelVirCore* plant = building.FirstPlant())
        take(*plant);
    for (const calc::TModelVirCore* c : building.Circuits()) {
        if (only && c != only)
            continue;
        take(*c);
        for (const calc::TModelVirCore* r : static_cast<const calc::TModelVirCircuit*>(c)->Rooms()) {
            take(*r);
            // As the result pages: an unheated room's radiators are not calculated.
            const auto* room = static_cast<const calc::TModelVirRoom*>(r);
            if (room->Beheizt)
                for (const calc::TModelVirCore* radiator : room->Radiators())
                    take(*radiator);
        }
    }
    return errors;
}

QString RefusalText(const QString& head, const QStringList& errors, const QString& closing)
{
    QString text = head;
    for (int i = 0; i < std::min<int>(int(errors.size()), MaxReasonsShown); ++i)
        text += QStringLiteral("\n- ") + errors[i];
    if (errors.size() > MaxReasonsShown)
        text += QStringLiteral("\n- ...");
    return text + QLatin1Char('\n') + closing;
}

} // namespace printouts
