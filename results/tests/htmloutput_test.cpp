// The page writer: the exact lines of page frame, cells and message rows, and the link form that
// the link handler reads back.

#include "HtmlOutput.h"
#include "ResultLinks.h"

#include "ProgrammMeldungen.h"
#include "modVirCore.h"

#include <gtest/gtest.h>

#include <utility>

using namespace results;

namespace {

// Pages are built line by line with THtmlReport and held against literal lines, so a changed
// blank, quote or attribute order in the writer already fails a test. Messages come from
// calc::TMeldung; the object passed as default target lends its GUID to the link unless the
// message has a target of its own. The link tests then close the circle: what ResultLinkTarget
// writes must come back unchanged from ParseResultLink. The tests share no state beyond this
// constant, which the expected lines repeat literally, upper-case hex digits and braces included.
const char* const Guid1 = "{0123ABCD-4567-89AB-CDEF-0123456789AB}";

// A model object with a fixed GUID and no project.
class TTarget : public calc::TModelVirCore {
public:
    // The parse result is dereferenced unchecked, so the text has to be one that TGuid::Parse
    // accepts. The base class gets a null pointer because the rows need no more of their target
    // than its GUID.
    explicit TTarget(const char* guid) : TModelVirCore(nullptr) { SetGuid(*environment::TGuid::Parse(QString::fromLatin1(guid))); }
    // Deleting, saving and inserting do nothing and report success, as there is no project behind
    // the object that could store it.
    bool Delete() override { return true; }
    void SaveChildren() override {}
    bool Save(bool) override { return true; }
    bool Insert() override { return true; }
};

TEST(HtmlReport, CellAttributeFollowsTheSpan)
{
    // Only a span of 2 or more is written as colspan. Zero, one and even a negative span give the
    // plain cell, so a caller may pass 0 for "no span".
    const struct {
        int Span;
        const char* Line;
    } cases[] = {
        {-3, R"(<td class="c">x</td>)"},
        {0, R"(<td class="c">x</td>)"},
        {1, R"(<td class="c">x</td>)"},
        {2, R"(<td class="c" colspan="2">x</td>)"},
        {13, R"(<td class="c" colspan="13">x</td>)"},
    };
    for (const auto& c : cases) {
        THtmlReport report;
        report.AddCell(QStringLiteral("c"), QStringLiteral("x"), c.Span);
        // This has to be an ASSERT: with an empty list, the at(0) below would end the whole test
        // program instead of failing one case.
        ASSERT_EQ(report.Lines().size(), 1);
        EXPECT_EQ(report.Lines().at(0).toStdString(), c.Line) << c.Span;
    }
}

TEST(HtmlReport, PageFrameAndTables)
{
    THtmlReport report;
    report.BeginPage(QStringLiteral("/opt/Virelto/Resource/vr.css"));
    report.BeginTable();
    // The context line and the raw line are added while the table is open, which shows that the
    // writer keeps the order of the calls and does not move content. Add takes finished markup and
    // passes it on unescaped, so its callers escape project texts themselves.
    report.AddContext(QStringLiteral("Kontext"));
    report.Add(QStringLiteral("<b>as is</b>"));
    report.EndTable();
    report.EndPage();
    const QStringList expected{
        R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">)",
        R"(<html xmlns="http://www.w3.org/1999/xhtml" >)",
        "<head>",
        "  <title></title>",
        R"(    <link href="file:///opt/Virelto/Resource/vr.css" rel="stylesheet" type="text/css" />)",
        "</head>",
        "<body>",
        "<div>",
        R"(<table class="vr" cellpadding="2">)",
        R"(<div class="vr_kontext">Kontext</div>)",
        "<b>as is</b>",
        "</table>",
        "</div>",
        "</body>",
        "</html>",
    };
    EXPECT_EQ(report.Lines(), expected);
    // The lines are joined with CR LF and none follows the last one. PageRead's tests count on
    // that when they cut "</body>\r\n</html>" off the end of a page.
    EXPECT_EQ(report.Text(), expected.join(QStringLiteral("\r\n")));
}

TEST(HtmlReport, StyleSheetFolderCannotEndTheAttribute)
{
    THtmlReport report;
    report.BeginPage(QStringLiteral("/tmp/a\" onload=\"x/vr.css"));
    EXPECT_EQ(report.Lines().at(4).toStdString(),
              R"(    <link href="file:///tmp/a%22%20onload=%22x/vr.css" rel="stylesheet" type="text/css" />)");
}

TEST(HtmlReport, MessageRowsByKindAndTarget)
{
    TTarget owner(Guid1);
    TTarget own("{FFFFFFFF-0000-1111-2222-333333333333}");
    // The page number ends up as the digit behind the closing brace, here 3; the messages made
    // without a page get 0.
    const auto error = calc::TMeldung::CreateWithPage(QStringLiteral("Fehlt"), calc::mkFehler, 3);
    const auto warning = calc::TMeldung::CreateForObject(&own, QStringLiteral("Warnung"), calc::mkWarnung);
    const auto hint = calc::TMeldung::Create(QStringLiteral("Hinweis"), calc::mkHinweis);

    THtmlReport report;
    report.AddMessageRows(*error, &owner);
    // Both a default target and the message's own one are given here, and the own one wins: the
    // expected link carries the FFFFFFFF GUID, not the owner's.
    report.AddMessageRows(*warning, &owner);
    report.AddMessageRows(*hint, nullptr);
    report.AddMessageRows(*warning, nullptr); // its own target is no link without a default target
    const QStringList expected{
        R"(<tr class="vr">)", R"(<td class="vr_id_fehler">)", "</td>", R"(<td class="vr_mld_fehler">)",
        "<a href=virelto:{0123ABCD-4567-89AB-CDEF-0123456789AB}3>Fehlt</a>", "</td>", "</tr>",
        R"(<tr class="vr">)", R"(<td class="vr_id_warnung">)", "</td>", R"(<td class="vr_mld_warnung">)",
        "<a href=virelto:{FFFFFFFF-0000-1111-2222-333333333333}0>Warnung</a>", "</td>", "</tr>",
        R"(<tr class="vr">)", R"(<td class="vr_id_hinweis">)", "</td>", R"(<td class="vr_mld_hinweis">)",
        "<a>Hinweis</a>", "</td>", "</tr>",
        R"(<tr class="vr">)", R"(<td class="vr_id_warnung">)", "</td>", R"(<td class="vr_mld_warnung">)",
        "<a>Warnung</a>", "</td>", "</tr>",
    };
    EXPECT_EQ(report.Lines(), expected);
}

// A long message table is written as consecutive tables of at most MessageRowsPerTable rows: every
// row once and in order, the parts' start tags joining them without a gap, and the first kind cell
// of each part fixing that column to its content, so that the parts' columns line up.
TEST(HtmlReport, LongMessageTableIsWrittenInPartsThatJoin)
{
    TTarget owner(Guid1);
    // Two full parts and a rest of three rows, so that a first, a middle and a last part occur,
    // each with a start tag of its own.
    const int rows = 2 * THtmlReport::MessageRowsPerTable + 3;
    THtmlReport report;
    report.BeginTable();
    for (int i = 0; i < rows; ++i)
        report.AddMessageRows(*calc::TMeldung::Create(QStringLiteral("Meldung %1").arg(i), calc::mkWarnung), &owner);
    report.EndTable();

    const QStringList& lines = report.Lines();
    QStringList starts;
    QList<int> rowsPerPart;
    int texts = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.startsWith(QStringLiteral("<table"))) {
            starts << line;
            rowsPerPart << 0;
            // The part's first row: its kind cell fixes the column, but only where the table is split.
            ASSERT_LT(i + 2, lines.size());
            EXPECT_EQ(lines.at(i + 1), QStringLiteral("<tr class=\"vr\">"));
            EXPECT_EQ(lines.at(i + 2), QStringLiteral("<td class=\"vr_id_warnung\" width=\"1\">"));
        } else if (line == QStringLiteral("<tr class=\"vr\">")) {
            // A row counts towards the table begun last. The first row of a part is counted here
            // too, since the branch above only looks ahead at it and does not skip it.
            ++rowsPerPart.last();
        } else if (line.contains(QStringLiteral(">Meldung "))) {
            // The number in the text must equal the count of texts seen so far: the third one has
            // to end in ">Meldung 2</a>". A lost, repeated or swapped row therefore fails at its
            // place.
            EXPECT_TRUE(line.endsWith(QStringLiteral(">Meldung %1</a>").arg(texts))) << line.toStdString();
            ++texts;
        }
    }
    // Only the parts' first kind cells carry a width.
    EXPECT_EQ(lines.filter(QStringLiteral("width=\"1\"")).size(), 3);
    EXPECT_EQ(texts, rows);
    EXPECT_EQ(rowsPerPart, (QList<int>{THtmlReport::MessageRowsPerTable, THtmlReport::MessageRowsPerTable, 3}));
    // The margins differ by position: the first part drops its bottom margin, the middle one also
    // moves up by 2 pixels, and the last only moves up, keeping its normal margin below.
    EXPECT_EQ(starts, (QStringList{R"(<table class="vr" cellpadding="2" width="99%" style="margin-bottom:0">)",
                                   R"(<table class="vr" cellpadding="2" width="99%" style="margin-top:-2px;margin-bottom:0">)",
                                   R"(<table class="vr" cellpadding="2" width="99%" style="margin-top:-2px">)"}));
    EXPECT_EQ(lines.count(QStringLiteral("</table>")), 3);
    // No page was begun in this test, so the div around all the parts comes from the table calls
    // themselves.
    EXPECT_EQ(lines.first(), QStringLiteral("<div>"));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"</table>", "</div>"}));
}

// A table of exactly MessageRowsPerTable rows stays one table as it was, and the next table starts
// afresh.
TEST(HtmlReport, MessageTableUpToItsLimitStaysOneTable)
{
    TTarget owner(Guid1);
    THtmlReport report;
    // The second round shows that the row count restarts with each table. Carried over, it would
    // split the second table at its first row.
    for (int table = 0; table < 2; ++table) {
        report.BeginTable();
        for (int i = 0; i < THtmlReport::MessageRowsPerTable; ++i)
            report.AddMessageRows(*calc::TMeldung::Create(QStringLiteral("M"), calc::mkFehler), &owner);
        report.EndTable();
    }
    EXPECT_EQ(report.Lines().count(QStringLiteral("<table class=\"vr\" cellpadding=\"2\">")), 2);
    // Together with the count above this proves that both tables have the plain start tag: two
    // plain ones, and two in all.
    EXPECT_EQ(report.Lines().filter(QStringLiteral("<table")).size(), 2);
    EXPECT_TRUE(report.Lines().filter(QStringLiteral("width=")).isEmpty());
}

TEST(HtmlReport, ProjectTextsInMessagesAreEscaped)
{
    TTarget owner(Guid1);
    const auto message =
        calc::TMeldung::Create(QStringLiteral("Raum <a href=\"http://x\">'Bad'</a> & Flur"), calc::mkFehler);
    THtmlReport report;
    report.AddMessageRows(*message, &owner);
    EXPECT_EQ(report.Lines().at(4).toStdString(),
              "<a href=virelto:{0123ABCD-4567-89AB-CDEF-0123456789AB}0>Raum &lt;a href=&quot;http://x&quot;&gt;"
              "&#39;Bad&#39;&lt;/a&gt; &amp; Flur</a>");
}

TEST(HtmlReport, MessageCell)
{
    // An empty list still gives a cell, opened and closed, so the row keeps its number of columns.
    calc::TMeldungsListe messages;
    THtmlReport empty;
    empty.AddMessageCell(QStringLiteral("vr_mld_id_bezeichnung"), messages, 0);
    EXPECT_EQ(empty.Lines(), (QStringList{R"(<td class="vr_mld_id_bezeichnung">)", "</td>"}));

    messages.Add(calc::TMeldung::Create(QStringLiteral("Ventil zu klein"), calc::mkWarnung));
    messages.Add(calc::TMeldung::Create(QStringLiteral("a<b"), calc::mkHinweis));
    THtmlReport two;
    two.AddMessageCell(QStringLiteral("c"), messages, 2);
    // Each message ends in a break, the last one too. The cell is given no target, so the anchors
    // have no href.
    EXPECT_EQ(two.Lines(), (QStringList{R"(<td class="c" colspan="2">)", "<a>Ventil zu klein</a> <br />",
                                        "<a>a&lt;b</a> <br />", "</td>"}));
}

TEST(ResultLink, ParsesWhatTheWriterWrites)
{
    const auto guid = *environment::TGuid::Parse(QString::fromLatin1(Guid1));
    // The page is a single digit in the link; 0 and 9 are the ends of its range.
    for (int page : {0, 3, 4, 9}) {
        const TResultLink link = ParseResultLink(ResultLinkTarget(guid, page));
        EXPECT_TRUE(link.Valid);
        EXPECT_FALSE(link.Help);
        EXPECT_EQ(link.Guid, guid);
        EXPECT_EQ(link.Page, page);
    }
    // The blanks around the word must not matter to the parser.
    EXPECT_TRUE(ParseResultLink(QStringLiteral("virelto: Help ")).Help);
}

TEST(ResultLink, MalformedLinksAreRefused)
{
    for (const char* text : {
             "virelto:{0123ABCD-4567-89AB-CDEF-0123456789AB}",   // no page digit
             "virelto:{0123ABCD-4567-89AB-CDEF-0123456789AB}x",  // no digit behind the brace
             "virelto:{0123ABCD-4567-89AB-CDEF-0123456789AB}12", // text left behind the digit
             "virelto:0123ABCD-4567-89AB-CDEF-0123456789AB}1",   // no opening brace
             "virelto:{0123ABCD-4567-89AB-CDEF-0123456789A}1",   // short GUID
             "virelto:{not a guid}1",
             "virelto:",
             "about:blank",
             "http://example.com/{0123ABCD-4567-89AB-CDEF-0123456789AB}1",
         })
        EXPECT_FALSE(ParseResultLink(QString::fromLatin1(text)).Valid) << text;
}

TEST(HtmlEscape, EveryMarkupCharacter)
{
    // The character first escaped at the start, inside and at the end of the text, and none.
    const std::pair<const char*, const char*> cases[] = {
        {"<Küche & \"Bad\" 'WC'>", "&lt;Küche &amp; &quot;Bad&quot; &#39;WC&#39;&gt;"},
        {"Raum 1 & 2", "Raum 1 &amp; 2"},
        {"Bad'", "Bad&#39;"},
        {"Wohnzimmer", "Wohnzimmer"},
        {"", ""},
    };
    // The literals are read as UTF-8 because of the "ü", which Latin-1 would turn into two
    // characters. The first case also shows that nothing is escaped twice: "<" becomes "&lt;", not
    // "&amp;lt;".
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(HtmlEscape(QString::fromUtf8(text)).toStdString(), escaped) << text;
}

} // namespace
