/*
 * Supplies the wording of the funding letter and of the procedure page, line by line, for drawing
 * code that asks by line number. Fixed text sits in arrays read through one bounds-checked,
 * 1-based lookup, and an empty string stands for a blank line. The procedure page pairs a label
 * and a value under the same number, the value being taken from the building, its project and its
 * first circuit. The remaining functions assemble addresses, greetings, date, footer and signature
 * from contact data and leave out what is missing. Nothing here draws or keeps changing state.
 */
#include "FundingTexts.h"

#include "PrintFunc.h"

#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirContact.h"
#include "modVirProject.h"

#include "Numbers.h"

#include <array>

using environment::Round;

namespace printouts {

namespace {

// A line's position is its number on the page, so inserting or removing one shifts all that
// follow. The array size has to change with it: too many entries do not compile, and too few leave
// null entries at the end that come out as blank lines.
const std::array<const char*, 15> Letter1 = {
    "Der hydraulische Abgleich hat großen Einfluss auf die Funktion und den",
    "Energieverbrauch Ihrer Heizungsanlage. Beim Abgleich wird jeder Heizkörper",
    "auf genau den Heizwasserstrom eingestellt, den die Heizlast seines Raumes",
    "verlangt. Begrenzt wird dieser Volumenstrom durch die Voreinstellung des",
    "Thermostatventils; die kv-Werte der Ventile werden passend zu den berechneten",
    "Volumenströmen gewählt. So werden alle Räume gleichmäßig warm, die Pumpe",
    "arbeitet mit der nötigen Förderhöhe, und Strömungsgeräusche an den Ventilen",
    "werden vermieden. Der dokumentierte hydraulische Abgleich ist eine",
    "Voraussetzung für die Förderung durch die KfW; in älteren Anlagen fehlt er",
    "meist, weil Heizkörper und Ventile ohne Berechnung eingebaut wurden.",
    "",
    "Der hydraulische Abgleich ist deshalb eine sinnvolle zusätzliche Maßnahme zur",
    "Einsparung von Energie. Wir danken Ihnen für Ihren Auftrag.",
    "Grundlage der Berechnung sind die erfassten Räume und Bauteile, ihre Heizlast",
    "sowie die Daten der Heizkörper und der Heizungsanlage Ihres Gebäudes.",
};

const std::array<const char*, 30> Letter2 = {
    "Jede Maßnahme zur Einsparung von Energie entlastet die Umwelt und senkt",
    "Ihre Heizkosten auf Dauer. Eine gut eingestellte Heizungsanlage verteilt die",
    "Wärme so, wie sie in den Räumen gebraucht wird: ohne überheizte Räume nahe",
    "der Pumpe und ohne kalte Heizkörper am Ende des Strangs. Oft lassen sich",
    "danach Vorlauftemperatur und Förderhöhe der Pumpe senken, was zusätzlich",
    "Brennstoff und Strom spart.",
    "",
    "Wie viel Energie Ihr Gebäude verbraucht, hängt aber nicht allein von der",
    "Heizungsanlage ab. Ebenso wichtig ist der Wärmeschutz des Gebäudes: Eine",
    "Dämmung von Dach, Außenwänden und Kellerdecke sowie dichte Fenster und",
    "Türen verringern die Heizlast und damit den Energiebedarf.",
    "",
    "Gerne beraten wir Sie zu weiteren Maßnahmen an Ihrer Heizungsanlage und",
    "an Ihrem Gebäude sowie zu den Fördermöglichkeiten, die Ihnen dafür",
    "offenstehen. Sprechen Sie uns einfach an.",
    "",
    "Mit freundlichen Grüssen",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "|_Anlagen für die KfW Förderbank:|",
    "",
    "1. Qualitätssicherung - Beschreibung zum hydraulischen Abgleich",
    "2. Beschreibung des Ist-Zustandes",
    "3. Grundlagen Datenerfassung",
    "4. Berechnungsergebnisse mit allen Einstellwerten",
};

// Lines 1 and 2 break the heading after "zur", so that it fits the page in the print font.
const std::array<const char*, 19> Procedure = {
    "|_1.   Beschreibung der durchgeführten Maßnahme zur|",
    "|_Qualitätssicherung des hydraulischen Abgleichs|",
    "",
    "Die Förderung des hydraulischen Abgleichs ist an die folgenden",
    "Maßnahmen gebunden, die für das unten beschriebene Gebäude",
    "durchgeführt und mit dieser Dokumentation nachgewiesen werden:",
    "·          Abschätzung der Raumheizlast nach DIN EN 12831 oder",
    "           nach einem vereinfachten Heizlastverfahren für jeden",
    "           beheizten Raum des Gebäudes",
    "·          Berechnung der Auslegungsvolumenströme und der",
    "           erforderlichen Übertemperaturen",
    "·          Ermittlung der erforderlichen Pumpendaten",
    "·          kv-Werte der Thermostatventile mit ihren Einstellungen",
    "·          Ausführungsplan mit allen Einstellwerten für die Dokumentation",
    "",
    "",
    "|_2.   Ist-Zustand des Gebäudes und der Heizungsanlage|",
    "",
    "|_2.1 Gebäude|",
};

const std::array<const char*, 21> ProcedureLabels = {
    "Klimareferenzort",
    "Normaußentemperatur",
    "Mittlere Außentemperatur",
    "Gebäudeanschrift",
    "",
    "Baualtersklasse",
    "Beheizbare Nutzfläche",
    "Anzahl der Heizkreise",
    "",
    "|~2.2 Wärmeerzeugung|",
    "",
    "Wärmeerzeuger im Gebäude",
    "",
    "|~2.3 Pumpendaten|",
    "",
    "Pumpentyp",
    "Pumpenmodell",
    "",
    "|~2.4 Länge des Strangsystems|",
    "",
    "Länge des längsten Heizungs-Strangs",
};

// Numbers outside 1 to N give an empty string, so a caller may run past the end of a text. The
// literals are decoded as UTF-8, which the umlauts and bullets need.
template <size_t N> QString Line(const std::array<const char*, N>& lines, int n)
{
    return n >= 1 && n <= int(N) ? QString::fromUtf8(lines[size_t(n - 1)]) : QString();
}

// Null when the building has no circuit. The pump and pipe-length values of the procedure page
// describe this circuit alone, even if the building has several.
const calc::TModelVirCircuit* FirstCircuit(const calc::TModelVirBuilding& building)
{
    return building.Circuits().Count() > 0 ? building.Circuits().Item<calc::TModelVirCircuit>(0) : nullptr;
}

QString PumpTypeText(const calc::TModelVirCircuit* circuit)
{
    // The order of these checks matters: a missing circuit or pump is settled before the control
    // flag and the step count are read, and the control flag wins over the number of steps.
    if (!circuit)
        return {};
    if (!circuit->HasPump)
        return environment::GetText(6103);
    // Has to come before the next check. The head range is only printed when the circuit's
    // calculation did not fail; otherwise the text says that it was not calculated.
    if (circuit->IsPumpControlled && circuit->ResultFailed())
        return QStringLiteral("Geregelte Pumpe (") + NotCalculatedText() + QLatin1Char(')');
    if (circuit->IsPumpControlled)
        return QStringLiteral("Geregelte Pumpe mit einer Förderhöhe zwischen %1 und %2 mbar")
            .arg(Round(circuit->PumpControlledFrom))
            .arg(Round(circuit->PumpControlledTo));
    if (circuit->CountSteps == 1)
        return QStringLiteral("nicht einstellbare ungeregelte Pumpe");
    if (circuit->CountSteps > 1)
        return QStringLiteral("Einstellbare Pumpe mit %1 Stufen").arg(circuit->CountSteps);
    // Reached by an uncontrolled pump whose step count is zero or negative.
    return QStringLiteral("unbekannter Pumpentyp");
}

} // namespace

QString LetterText1(int n)
{
    return Line(Letter1, n);
}

QString LetterText2(int n)
{
    return Line(Letter2, n);
}

QString LetterTitle(int n)
{
    // Broken before "nach" (not after it), so that the first line fits the page in the print font.
    static const std::array<const char*, 2> Title = {"Qualitätssicherungsnachweis des hydraulischen Abgleichs",
                                                     "nach den Vorgaben der KfW"};
    return Line(Title, n);
}

QString ProcedureText(int n)
{
    return Line(Procedure, n);
}

QString ProcedureLabel(int n)
{
    return Line(ProcedureLabels, n);
}

QString AddressLine(const calc::TModelVirContact& address)
{
    return JoinedParts({StreetLine(address), PlaceLine(address)}, QStringLiteral(", "));
}

QString ProcedureAgeClass(const QString& pictureEntry)
{
    // The age class is the second field of an entry separated by triple bars: "a|||1958-1968|||b"
    // gives 1958-1968. Without a closing separator the rest of the text counts, and without any
    // separator the whole entry does.
    static const QString Separator = QStringLiteral("|||");
    QString text = pictureEntry;
    const qsizetype first = text.indexOf(Separator);
    if (first >= 0) {
        // The first field and its separator are cut off before the second search, which would
        // otherwise find the same separator again.
        text = text.mid(first + Separator.size());
        const qsizetype second = text.indexOf(Separator);
        if (second >= 0)
            text = text.left(second);
    }
    text = text.trimmed();
    // Trimming comes first, so a field of blanks counts as empty too. Both an empty entry and an
    // empty second field fall back to this default class.
    return text.isEmpty() ? QStringLiteral("1969-1978") : text;
}

QString ProcedureValue(int n, const calc::TModelVirBuilding& building)
{
    // Project, address and circuit can each be absent. Their lines then stay empty, without a
    // stray unit behind them, while the lines read directly from the building are still filled.
    const calc::TModelVirProject* project = building.Project;
    const calc::TModelVirCircuit* circuit = FirstCircuit(building);
    switch (n) {
    case 1:
        return project ? project->ClimateLocation : QString();
    case 2:
        return project ? GeneralText(project->DesignOutdoorTemperature()) + QStringLiteral("  °C") : QString();
    case 3:
        return project ? GeneralText(project->AnnualMeanTemperature()) + QStringLiteral("  °C") : QString();
    case 4:
        return building.Address() ? AddressLine(*building.Address()) : QString();
    case 6:
        return ProcedureAgeClass(building.BildPfad);
    case 7:
        return QString::number(Round(building.AreaSum)) + QStringLiteral("  m²");
    case 8:
        // Counts all circuits, unlike the pump and length lines, and prints 0 for a building
        // without any.
        return QString::number(building.Circuits().Count());
    case 12:
        return QStringLiteral("Wärmepumpe");
    case 16:
        return PumpTypeText(circuit);
    case 17:
        return circuit ? circuit->PumpName : QString();
    case 21:
        return circuit ? QString::number(circuit->MaxLaenge) + QStringLiteral("  m") : QString();
    default:
        return {};
    }
}

QString FormOfAddress(const QString& title)
{
    // An address line takes the accusative "Herrn". Other titles come back unchanged, including
    // surrounding blanks, which AddressBlock trims itself.
    return title.trimmed() == QLatin1String("Herr") ? QStringLiteral("Herrn") : title;
}

QString Salutation(const QString& title, const QString& lastName)
{
    // "Sehr geehrter Herr ," greets nobody: without a name the letter greets everyone.
    if (lastName.trimmed().isEmpty())
        return QStringLiteral("Sehr geehrte Damen und Herren, ");
    // Both forms of the male title are accepted, so a title that already went through
    // FormOfAddress greets correctly. The comparison is exact apart from outer blanks; any other
    // title, or none, gets the general greeting.
    const QString t = title.trimmed();
    if (t == QLatin1String("Herr") || t == QLatin1String("Herrn"))
        return QStringLiteral("Sehr geehrter Herr ") + lastName.trimmed() + QLatin1Char(',');
    if (t == QLatin1String("Frau"))
        return QStringLiteral("Sehr geehrte Frau ") + lastName.trimmed() + QLatin1Char(',');
    return QStringLiteral("Sehr geehrte Damen und Herren, ");
}

QString SenderLine(const calc::TModelVirContact& company)
{
    // The parts run from company and name to street and place, so the whole sender fits on one
    // line.
    return JoinedParts({company.Company, company.LastName, StreetLine(company), PlaceLine(company)},
                       QStringLiteral(" · "));
}

QStringList AddressBlock(const calc::TModelVirContact& owner)
{
    // Each entry starts with a tag between # signs that tells what it is. Missing parts are left
    // out, so the block holds zero to four entries and an entry's index does not reveal its kind;
    // only the order form, name, street, place is fixed.
    QStringList block;
    const QString name = JoinedParts({owner.FirstName, owner.LastName});
    if (!name.isEmpty()) {
        // "Herrn" alone above nobody's name addresses no one.
        const QString form = FormOfAddress(owner.Title).trimmed();
        // The form of address is added only inside the branch for an existing name, and only if it
        // is not blank, so no line consists of a bare tag.
        if (!form.isEmpty())
            block << QStringLiteral("#BRIEFANREDE#") + form;
        block << QStringLiteral("#NAME_E#") + name;
    }
    const QString street = StreetLine(owner);
    if (!street.isEmpty())
        block << QStringLiteral("#STRASSE_L#") + street;
    const QString place = PlaceLine(owner);
    if (!place.isEmpty())
        block << QStringLiteral("#PLZORT_L#") + place;
    return block;
}

QString DateLine(const QString& city, const QString& date)
{
    // Without a city the date stands alone, so the line does not begin with ", den".
    return city.isEmpty() ? date : city + QStringLiteral(", den ") + date;
}

QString FundingFooterText(const QString& companyLastName, const QString& programVersion)
{
    const QString version = QStringLiteral("Programm-Version:  ") + programVersion;
    // The version is printed in either case; the name and its comma appear only together.
    return companyLastName.isEmpty() ? version : companyLastName + QStringLiteral(", ") + version;
}

QString SignatureName(const QString& firstName, const QString& lastName)
{
    // The blank belongs to the first name and is dropped with it, so a last name alone does not
    // start indented.
    return firstName.isEmpty() ? lastName : firstName + QLatin1Char(' ') + lastName;
}

} // namespace printouts
