#include "CalcRefusal.h"

#include "CalcMessages.h"

#include <algorithm>

namespace printouts {

namespace {

// The box stays within a small screen; the result page the closing line points to lists them all.
constexpr int MaxReasonsShown = 20;

} // namespace

QStringList CalcReasons(const calc::TModelVirBuilding& building, const calc::TModelVirCircuit* only)
{
    return calc::CalcMessageTexts(building, only);
}

QString RefusalText(const QString& head, const QStringList& reasons, const QString& closing)
{
    QString text = head;
    for (int i = 0; i < std::min<int>(int(reasons.size()), MaxReasonsShown); ++i)
        text += QStringLiteral("\n- ") + reasons[i];
    if (reasons.size() > MaxReasonsShown)
        text += QStringLiteral("\n- ...");
    return text + QLatin1Char('\n') + closing;
}

} // namespace printouts
