/*
 * Turns a clicked result link into calls on the main window's navigation interface. The text is
 * split into a GUID and a page digit; the GUID is then looked up in the given project, kind by
 * kind, and the first match decides which object is selected or edited and which tab comes
 * forward.
 */
#include "ResultLinks.h"

#include "QNSettings.h"

#include "modBuilding.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "frmMeldungI18N.h"
#include "logger.h"

using namespace calc;

namespace results {

TResultLink ParseResultLink(const QString& url)
{
    TResultLink link;
    if (!url.startsWith(QLatin1String("virelto:")))
        return link;
    QString rest = url.mid(8).trimmed();
    if (rest == QLatin1String("Help")) {
        link.Help = true;
        link.Valid = true;
        return link;
    }
    const qsizetype brace = rest.indexOf(QLatin1Char('}'));
    // In "{GUID}2" the 2 is the page. isDigit() also accepts digits of other scripts, which lie
    // above '9' in Unicode; the last test keeps them out, as the subtraction below is right for
    // '0' to '9' only.
    if (brace < 0 || brace + 1 >= rest.size() || !rest.at(brace + 1).isDigit() || rest.at(brace + 1).unicode() > '9')
        return link;
    link.Page = rest.at(brace + 1).unicode() - '0';
    // Without the digit "{GUID}" is left for the parser; any text behind the digit stays in and is
    // parsed with it.
    rest.remove(brace + 1, 1);
    const auto guid = environment::TGuid::Parse(rest);
    if (!guid || !rest.startsWith(QLatin1Char('{')))
        return link;
    link.Guid = *guid;
    link.Valid = true;
    return link;
}

bool HandleResultLink(const QString& url, TModelVirProject* project, IResultNavigation& navigation)
{
    environment::Log().Write(0, environment::lkInfo, QStringLiteral("bevore navigate url=") + url);
    if (!url.startsWith(QLatin1String("virelto:")))
        return false;
    const TResultLink link = ParseResultLink(url);
    // A malformed link of this scheme still counts as handled.
    if (!link.Valid)
        return true;
    // Help comes before the project test, so it opens with no project loaded.
    if (link.Help) {
        navigation.OpenHelp(QStringLiteral("Voreinstellbare_Thermostatventile"));
        return true;
    }
    if (!project)
        return true;
    const bool simple = project->SimpleEntry;
    if (project->GetGuid() == link.Guid) {
        navigation.SelectObject(project);
        navigation.ActivateTab(TResultTab::Project);
    } else if (TModelVirBuilding* building = project->FindBuilding(link.Guid)) {
        navigation.SelectObject(building);
        navigation.ActivateTab(TResultTab::Building);
        static const char* const pages[] = {"tabTypol", "tabAnlage", "tabWP"};
        // Page 0 or a digit above 3 opens the tab without choosing a sub-page.
        if (link.Page >= 1 && link.Page <= 3)
            navigation.SelectSubPage(TResultTab::Building, QString::fromLatin1(pages[link.Page - 1]));
    } else if (TModelVirSanierung* presets = project->FindRenovationPreset(link.Guid)) {
        if (navigation.TabVisible(TResultTab::Renovation)) {
            navigation.ActivateTab(TResultTab::Renovation);
            navigation.EditRenovationPresets(presets);
        }
    } else if (TModelVirCircuit* circuit = project->FindCircuit(link.Guid)) {
        navigation.SelectObject(circuit);
        navigation.ActivateTab(TResultTab::Circuit);
        // Pages 2 and 4 lead to the same sub-page.
        static const char* const pages[] = {"TabSheet1", "TabSheet4", "tabKennlinie", "TabSheet4"};
        if (link.Page >= 1 && link.Page <= 4)
            navigation.SelectSubPage(TResultTab::Circuit, QString::fromLatin1(pages[link.Page - 1]));
    } else if (TModelVirRoom* room = project->FindRoom(link.Guid)) {
        if (!simple) {
            navigation.SelectObject(room);
            navigation.ActivateTab(TResultTab::Room);
        } else {
            // The order matters: the row is focused last, once the table shows the circuit and its
            // tab is active.
            navigation.ShowCircuitTable(room->Circuit, room);
            navigation.ActivateTab(TResultTab::CircuitTable);
            navigation.FocusCircuitTableRow(room->Circuit, room);
        }
    } else if (TModelVirRadiator* radiator = project->FindRadiator(link.Guid)) {
        if (!simple) {
            navigation.SelectObject(radiator);
            navigation.ActivateTab(TResultTab::Radiators);
        } else {
            // A radiator without a room hands a null circuit to both table calls.
            TModelVirCircuit* table = radiator->Room ? radiator->Room->Circuit : nullptr;
            navigation.ShowCircuitTable(table, radiator);
            navigation.ActivateTab(TResultTab::CircuitTable);
            navigation.FocusCircuitTableRow(table, radiator);
        }
    }
    // A GUID that matches nothing also ends here, with no navigation done.
    return true;
}

} // namespace results
