/*
 * Opens and posts the dataset row behind an element, and translates imported element codes. Both
 * row methods reach the dataset through GetDataSet, which the concrete element supplies. They turn
 * a std::exception from it into false, so callers need no handler.
 */
#include "BasicElement.h"

#include "SqlDataSet.h"

#include <exception>

namespace calc {

bool TBasicElement::EditRow()
{
    TSqlDataSet* ds = GetDataSet();
    if (!ds || !HasRecord())
        return false;
    // A row already in edit state is left alone, so several fields can be written before one post.
    if (ds->State() == TSqlDataSet::dsEdit)
        return true;
    try {
        ds->Edit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TBasicElement::PostRow()
{
    TSqlDataSet* ds = GetDataSet();
    if (!ds || !HasRecord())
        return false;
    try {
        ds->Post();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void MapElementCode(const QString& code, QString& adjacency, bool neighbourUnheated, QString& kind)
{
    struct TEntry { const char* Code; const char* Kind; const char* Adjacency; };
    // An empty adjacency stands for an inside element: unheated or heated neighbour.
    static const TEntry table[] = {
        {"DA", "DA", "e"}, {"DG", "DA", "e"}, {"OG", "DE", "u"}, {"WA", "AW", "e"}, {"WE", "AW", "g"},
        {"WK", "IW", "u"}, {"BK", "FB", "u"}, {"BE", "FB", "g"}, {"BA", "FB", "e"}, {"FA", "AF", "e"},
        {"TA", "AT", "e"}, {"RK", "AW", "e"}, {"HK", "AW", "e"}, {"WI", "IW", ""},  {"FI", "IF", ""},
        {"TI", "IT", ""},
    };
    adjacency.clear();
    kind.clear();
    const QString upper = code.toUpper();
    for (const TEntry& e : table) {
        if (upper != QLatin1String(e.Code))
            continue;
        kind = QLatin1String(e.Kind);
        // WI gives kind IW with adjacency u when neighbourUnheated is true, else b; WK is u
        // whatever the flag says.
        adjacency = *e.Adjacency ? QString::fromLatin1(e.Adjacency)
                                 : (neighbourUnheated ? QStringLiteral("u") : QStringLiteral("b"));
        return;
    }
}

} // namespace calc
