#pragma once

// The fixed German texts and the computed lines of the funding documentation's letter and
// description pages: the letter's paragraphs, the procedure page's rows and the address, sender,
// salutation and footer lines. Kept apart from the drawing so that each line can be checked alone.

#include <QString>
#include <QStringList>

namespace calc {
class TModelVirBuilding;
class TModelVirContact;
}

namespace printouts {

/// Cover-letter paragraph lines 1 to 15; empty for other numbers.
QString LetterText1(int n);
/// Second-page lines 1 to 30; empty for other numbers.
QString LetterText2(int n);
/// The letter's title, lines 1 and 2.
QString LetterTitle(int n);
/// Procedure-page heading lines 1 to 19 (drawn bold); empty for other numbers.
QString ProcedureText(int n);
/// Label of procedure row 1 to 21; empty for other numbers and the blank rows.
QString ProcedureLabel(int n);
/// Value of procedure row n for the building. Row 7 reads the totals as they stand (the page runs
/// CalcTotals first).
QString ProcedureValue(int n, const calc::TModelVirBuilding& building);

/// The form of address in the address block: "Herrn" for the title "Herr", else the title itself.
QString FormOfAddress(const QString& title);
/// The letter's salutation for the owner's title and last name; "Sehr geehrte Damen und Herren, "
/// without a last name or for another title.
QString Salutation(const QString& title, const QString& lastName);
/// The sender line above the address block: company, last name, street and town joined by " · ",
/// each only when filled in.
QString SenderLine(const calc::TModelVirContact& company);
/// The letter's address block, each line with the tag that marks its field: form of address and
/// name (only when the owner has a name), street, town; a line the owner has no data for is left out.
QStringList AddressBlock(const calc::TModelVirContact& owner);
/// The date line: the sender's town, ", den " and the date; the date alone without a town.
QString DateLine(const QString& city, const QString& date);
/// The footer text of every page of the documentation.
QString FundingFooterText(const QString& companyLastName, const QString& programVersion);
/// The name under the letter: first and last name, or the last name alone.
QString SignatureName(const QString& firstName, const QString& lastName);
/// The construction-age class of the procedure page: the picture entry after its first "|||", cut
/// before a second one; "1969-1978" when nothing is left.
QString ProcedureAgeClass(const QString& pictureEntry);
/// "street house-number, ZIP town" of an address, each part only when filled in.
QString AddressLine(const calc::TModelVirContact& address);

} // namespace printouts
