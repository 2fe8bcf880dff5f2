#include "HtmlOutput.h"

#include "ProgrammMeldungen.h"
#include "modVirCore.h"

#include <QUrl>

#include <algorithm>
#include <utility>

namespace results {

QString HtmlEscape(const QString& text)
{
    const auto special = [](QChar c) {
        return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'';
    };
    // Most names and messages hold none of them: they are returned as they are, without a copy.
    const auto first = std::find_if(text.cbegin(), text.cend(), special);
    if (first == text.cend())
        return text;
    QString out;
    out.reserve(text.size() + 16);
    out.append(QStringView(text.cbegin(), first));
    for (auto it = first; it != text.cend(); ++it) {
        switch (it->unicode()) {
        case '&': out += QLatin1StringView("&amp;"); break;
        case '<': out += QLatin1StringView("&lt;"); break;
        case '>': out += QLatin1StringView("&gt;"); break;
        case '"': out += QLatin1StringView("&quot;"); break;
        case '\'': out += QLatin1StringView("&#39;"); break;
        default: out += *it;
        }
    }
    return out;
}

QString ResultLinkTarget(const environment::TGuid& guid, int page)
{
    // Pages of thousands of links: the text is put together in one string of its final length.
    const QString id = guid.ToString();
    const QString number = QString::number(page);
    QString target;
    target.reserve(8 + id.size() + number.size());
    target += QLatin1StringView("virelto:");
    target += id;
    target += number;
    return target;
}

QString Anchor(const QString& target, const QString& escapedText)
{
    // Pages of thousands of links: each is put together in one string of its final length.
    QString anchor;
    anchor.reserve(target.size() + escapedText.size() + 13);
    if (target.isEmpty()) {
        anchor += QLatin1StringView("<a>");
    } else {
        anchor += QLatin1StringView("<a href=");
        anchor += target;
        anchor += u'>';
    }
    anchor += escapedText;
    anchor += QLatin1StringView("</a>");
    return anchor;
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

void THtmlReport::AppendCellStart(QString& line, const QString& cssClass, int span)
{
    // A cell takes the width its content asks for: a fixed width per cell made the browser break
    // words and numbers in the middle to fit the table into the page.
    line += QLatin1StringView("<td class=\"");
    line += cssClass;
    line += u'"';
    if (span > 1) {
        line += QLatin1StringView(" colspan=\"");
        line += QString::number(span);
        line += u'"';
    }
    line += u'>';
}

QString THtmlReport::CellStart(const QString& cssClass, int span)
{
    QString line;
    line.reserve(cssClass.size() + 32);
    AppendCellStart(line, cssClass, span);
    return line;
}

void THtmlReport::AddCell(const QString& cssClass, const QString& content, int span)
{
    // A page has thousands of cells: each line is put together in one string of its final length.
    QString line;
    line.reserve(cssClass.size() + content.size() + 37);
    AppendCellStart(line, cssClass, span);
    line += content;
    line += QLatin1StringView("</td>");
    FLines << std::move(line);
}

void THtmlReport::AddMessageCell(const QString& cssClass, const calc::TMeldungsListe& messages, int span)
{
    FLines << CellStart(cssClass, span);
    calc::TMeldungIterator it(&messages);
    while (it.Next())
        FLines << QStringLiteral("<a>") + HtmlEscape(it.Current()->GetText()) + QStringLiteral("</a> <br />");
    FLines << QStringLiteral("</td>");
}

void THtmlReport::AddMessageRows(const calc::TMeldung& message, const calc::TModelVirCore* defaultTarget,
                                 const QString& shownText)
{
    // The cells' start tags are fixed texts (a page has hundreds of messages).
    static const QString idCell[] = {QStringLiteral("<td class=\"vr_id_fehler\">"), QStringLiteral("<td class=\"vr_id_warnung\">"),
                                     QStringLiteral("<td class=\"vr_id_hinweis\">")};
    static const QString narrowIdCell[] = {QStringLiteral("<td class=\"vr_id_fehler\" width=\"1\">"),
                                           QStringLiteral("<td class=\"vr_id_warnung\" width=\"1\">"),
                                           QStringLiteral("<td class=\"vr_id_hinweis\" width=\"1\">")};
    static const QString textCell[] = {QStringLiteral("<td class=\"vr_mld_fehler\">"), QStringLiteral("<td class=\"vr_mld_warnung\">"),
                                       QStringLiteral("<td class=\"vr_mld_hinweis\">")};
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
    FLines << (firstOfPart && FTableSplit ? narrowIdCell[kind] : idCell[kind]) << QStringLiteral("</td>") << textCell[kind];
    const calc::TModelVirCore* target = !defaultTarget ? nullptr : message.GetTarget() ? message.GetTarget() : defaultTarget;
    FLines << Anchor(target ? ResultLinkTarget(target->GetGuid(), message.GetPage()) : QString(), HtmlEscape(shownText.isEmpty() ? message.GetText() : shownText));
    FLines << QStringLiteral("</td>") << QStringLiteral("</tr>");
}

} // namespace results
