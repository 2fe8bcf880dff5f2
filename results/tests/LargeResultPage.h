#pragma once

// The large result page of the result frame's tests and of the window bench: `tables` tables of 20
// rows of four cells each, with the program's style sheet.

#include "HtmlOutput.h"
#include "ResultTables.h"

#include <QString>

namespace results {

inline THtmlReport LargeResultPage(int tables)
{
    THtmlReport report;
    report.BeginPage(TResultTables::StyleSheetPath());
    for (int table = 0; table < tables; ++table) {
        report.BeginTable();
        for (int row = 0; row < 20; ++row) {
            report.Add(QStringLiteral("<tr class=\"vr\">"));
            for (int cell = 0; cell < 4; ++cell)
                report.AddCell(QStringLiteral("vr_mld_id_bezeichnung"), QStringLiteral("Raum %1-%2").arg(table).arg(row), 1);
            report.Add(QStringLiteral("</tr>"));
        }
        report.EndTable();
    }
    report.EndPage();
    return report;
}

} // namespace results
