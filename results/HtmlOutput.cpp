#include "HtmlOutput.h"

#include "ProgrammMeldungen.h"
#include "modVirCore.h"

#include <QUrl>

namespace results {

QString HtmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString ResultLinkTarget(const environment::TGuid& guid, int page)
{
    return QStringLiteral("virelto:") + guid.ToString() + QString::number(page);
}

void THtmlReport::BeginPage(const QString& styleSheetPath)
{
    FLines << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">")
           << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" >") << QStringLiteral("<head>")
           << QStringLiteral("  <title></title>")
           // The folder is an absolute path here, so the link is its file URL (encoded, so that no
           // character of a folder name can end the attribute).
           << QStringLiteral("    <link href=\"") + QUrl::fromLocalFile(styleSheetPath).toString(QUrl::FullyEncoded) +
                  QStringLiteral("\" rel=\"stylesheet\" type=\"text/css\" />")
           << QStringLiteral("</head>") << QStringLiteral("<body>");
}

void THtmlReport::EndPage()
{
    FLines << QStringLiteral("</body>") << QStringLiteral("</html>");
}

void THtmlReport::BeginTable()
{
    FLines << QStringLiteral("<div>") << QStringLiteral("<table class=\"vr\" cellpadding=\"2\">");
    FTableLine = FLines.size() - 1;
    FFirstKindCell = -1;
    FTableRows = 0;
    FTableSplit = false;
}

void THtmlReport::EndTable()
{
    FLines << QStringLiteral("</table>") << QStringLiteral("</div>");
    FTableLine = -1;
}

// A part of a split message table. Every part takes the page's width and its kind column is as
// narrow as its content (width 1 gives way to the cells' minimum), so that the parts' columns line
// up whatever their texts. A part that follows another has no bottom margin above it and moves up
// over the second cell spacing that two tables leave between them: the rows look as in one table.
QString THtmlReport::TablePartStart(bool continued, bool followed)
{
    QString style;
    if (continued)
        style += QStringLiteral("margin-top:-2px;");
    if (followed)
        style += QStringLiteral("margin-bottom:0;");
    if (!style.isEmpty())
        style = QStringLiteral(" style=\"") + style.chopped(1) + QLatin1Char('"');
    return QStringLiteral("<table class=\"vr\" cellpadding=\"2\" width=\"99%\"") + style + QLatin1Char('>');
}

void THtmlReport::ContinueTable()
{
    FLines[FTableLine] = TablePartStart(FTableSplit, true);
    if (!FTableSplit && FFirstKindCell >= 0)
        FLines[FFirstKindCell].insert(FLines[FFirstKindCell].size() - 1, QStringLiteral(" width=\"1\""));
    FLines << QStringLiteral("</table>") << TablePartStart(true, false);
    FTableLine = FLines.size() - 1;
    FTableRows = 0;
    FTableSplit = true;
}

void THtmlReport::AddContext(const QString& text)
{
    FLines << QStringLiteral("<div class=\"vr_kontext\">") + text + QStringLiteral("</div>");
}

QString THtmlReport::CellStart(const QString& cssClass, int span)
{
    // A cell takes the width its content asks for: a fixed width per cell made the browser break
    // words and numbers in the middle to fit the table into the page.
    const QString attribute = span <= 1 ? QString() : QStringLiteral(" colspan=\"%1\"").arg(span);
    return QStringLiteral("<td class=\"") + cssClass + QStringLiteral("\"") + attribute + QStringLiteral(">");
}

void THtmlReport::AddCell(const QString& cssClass, const QString& content, int span)
{
    FLines << CellStart(cssClass, span) + content + QStringLiteral("</td>");
}

void THtmlReport::AddMessageCell(const QString& cssClass, const calc::TMeldungsListe& messages, int span)
{
    FLines << CellStart(cssClass, span);
    calc::TMeldungIterator it(&messages);
    while (it.Next())
        FLines << QStringLiteral("<a>") + HtmlEscape(it.Current()->GetText()) + QStringLiteral("</a> <br />");
    FLines << QStringLiteral("</td>");
}

void THtmlReport::AddMessageRows(const calc::TMeldung& message, const calc::TModelVirCore* defaultTarget)
{
    static const char* const idClass[] = {"vr_id_fehler", "vr_id_warnung", "vr_id_hinweis"};
    static const char* const textClass[] = {"vr_mld_fehler", "vr_mld_warnung", "vr_mld_hinweis"};
    // Kinds outside 1..3 do not occur; they are shown as hints rather than dropped.
    const int kind = message.GetKind() >= calc::mkFehler && message.GetKind() <= calc::mkHinweis ? message.GetKind() - 1 : 2;
    const bool inTable = FTableLine >= 0;
    if (inTable && FTableRows == MessageRowsPerTable)
        ContinueTable();
    const bool firstOfPart = inTable && FTableRows == 0;
    if (inTable)
        ++FTableRows;
    FLines << QStringLiteral("<tr class=\"vr\">");
    if (firstOfPart)
        FFirstKindCell = FLines.size();
    FLines << QStringLiteral("<td class=\"%1\"%2>")
                  .arg(QLatin1String(idClass[kind]), firstOfPart && FTableSplit ? QStringLiteral(" width=\"1\"") : QString())
           << QStringLiteral("</td>")
           << QStringLiteral("<td class=\"%1\">").arg(QLatin1String(textClass[kind]));
    const QString text = HtmlEscape(message.GetText());
    if (!defaultTarget) {
        FLines << QStringLiteral("<a>") + text + QStringLiteral("</a>");
    } else {
        const calc::TModelVirCore* target = message.GetTarget() ? message.GetTarget() : defaultTarget;
        FLines << QStringLiteral("<a href=") + ResultLinkTarget(target->GetGuid(), message.GetPage()) +
                      QStringLiteral(">") + text + QStringLiteral("</a>");
    }
    FLines << QStringLiteral("</td>") << QStringLiteral("</tr>");
}

} // namespace results
