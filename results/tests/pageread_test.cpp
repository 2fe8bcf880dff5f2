// A long result page read in parts at once: where it is cut, and that the joined document is the
// page read in one go: the same text, links and every pixel.

#include "ResultsTestSupport.h"

#include "PageRead.h"
#include "ResultTables.h"

#include "ProgrammMeldungen.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <cstring>

using namespace results;

namespace {

class PageRead : public restest::TResultsFixture
{
};

// A page as a building's pages are: a message table (written in parts), then sections of a context
// line, a description and a table of rooms with links; a heading before every fourth section.
QString SectionedPage(int sections, int rows)
{
    THtmlReport report;
    report.BeginPage(TResultTables::StyleSheetPath());
    report.AddContext(QStringLiteral("Bitte beachten Sie die folgenden Meldungen:"));
    report.BeginTable();
    for (int i = 0; i < 2 * rows; ++i)
        report.AddMessageRows(*calc::TMeldung::Create(QStringLiteral("Raum %1: Bitte wählen Sie eine Raumart aus.").arg(i),
                                                      static_cast<unsigned char>(calc::mkFehler + i % 3)),
                              nullptr);
    report.EndTable();
    for (int s = 0; s < sections; ++s) {
        if (s % 4 == 0)
            report.Add(QStringLiteral("<h2>Gebäude %1</h2>").arg(s));
        report.AddContext(QStringLiteral("Heizkreis: HK %1 &amp; Süd").arg(s));
        report.Add(QStringLiteral("<div>"));
        report.Add(QStringLiteral("<p class=\"vr_beschreibung\">Tabelle Überschlägige Raumheizlasten</p>"));
        report.Add(QStringLiteral("<table class=\"vr\" width=\"99%\">"));
        report.Add(QStringLiteral("<tr class=\"vr\"><th>Nr.</th><th>Bezeichnung</th><th class=\"vr_zahl\">Heizlast [W]</th></tr>"));
        for (int r = 0; r < rows; ++r) {
            report.Add(QStringLiteral("<tr class=\"vr\">"));
            report.AddCell(QStringLiteral("vr_mld_id_bezeichnung"), QString::number(r + 1), 1);
            report.AddCell(QStringLiteral("vr_mld_id_bezeichnung"),
                           QStringLiteral("<a href=virelto:{00000000-0000-0000-0000-%1}0>Raum %2-%3</a>")
                               .arg(s * 1000 + r, 12, 10, QLatin1Char('0'))
                               .arg(s)
                               .arg(r),
                           1);
            report.AddCell(QStringLiteral("vr_zahl"), QStringLiteral("%1,5").arg(r * 37 % 1000), 1);
            report.Add(QStringLiteral("</tr>"));
        }
        report.Add(QStringLiteral("</table>"));
        report.Add(QStringLiteral("</div>"));
    }
    report.EndPage();
    return report.Text();
}

// Tables one after another, no text between them: no place to cut.
QString TablesOnlyPage(int tables, int rows)
{
    THtmlReport report;
    report.BeginPage(TResultTables::StyleSheetPath());
    for (int t = 0; t < tables; ++t) {
        report.Add(QStringLiteral("<table class=\"vr\" width=\"99%\">"));
        for (int r = 0; r < rows; ++r)
            report.Add(QStringLiteral("<tr class=\"vr\"><td class=\"vr_mld_id_bezeichnung\">Raum %1-%2</td></tr>").arg(t).arg(r));
        report.Add(QStringLiteral("</table>"));
    }
    report.EndPage();
    return report.Text();
}

TPageSettings Settings()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    return TPageSettings{QApplication::font(), option, 4};
}

QList<std::pair<QString, QString>> DocumentAnchors(const QTextDocument& document)
{
    QList<std::pair<QString, QString>> anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                anchors << std::pair{it.fragment().charFormat().anchorHref(), it.fragment().text()};
    return anchors;
}

// The body of every part without the placeholder, in order, is the page's body: nothing is lost,
// repeated or moved.
QString JoinedBodies(const QStringList& parts)
{
    QString joined;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString body = parts[i];
        body = body.mid(body.indexOf(QStringLiteral("<body>")) + 6);
        body.chop(body.size() - body.lastIndexOf(QStringLiteral("</body>")));
        if (i > 0) {
            EXPECT_TRUE(body.startsWith(QStringLiteral("\r\n<p>.</p>\r\n"))) << i;
            body = body.mid(12);
        }
        joined += body;
    }
    return joined;
}

TEST_F(PageRead, ALongPageIsCutBeforeSectionsOnly)
{
    const QString page = SectionedPage(30, 30);
    const QString body = page.mid(page.indexOf(QStringLiteral("<body>")) + 6).chopped(QStringLiteral("</body>\r\n</html>").size());
    const QStringList parts = PageParts(page, 3);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(JoinedBodies(parts), body);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        EXPECT_TRUE(parts[i].startsWith(page.left(page.indexOf(QStringLiteral("<body>")) + 6))) << "the page's head";
        const QString section = parts[i].mid(parts[i].indexOf(QStringLiteral("<p>.</p>")) + 10, 24);
        EXPECT_TRUE(section.startsWith(QStringLiteral("<div class=\"vr_kontext\">")) || section.startsWith(QStringLiteral("<h2>")))
            << section.toStdString();
        EXPECT_GT(parts[i].size(), MinPagePartLength / 2);
    }

    // Pages read in one go: too short, no place to cut, one part asked, no body.
    const struct {
        const char* name;
        QString page;
        int count;
    } whole[] = {
        {"short", SectionedPage(3, 10), 3},
        {"tables only", TablesOnlyPage(60, 40), 3},
        {"one part", page, 1},
        {"no body", QStringLiteral("<p>Raum</p>").repeated(20000), 3},
    };
    for (const auto& c : whole) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.page.size(), 0);
        EXPECT_EQ(PageParts(c.page, c.count), QStringList{c.page});
    }
}

// Joined, the parts draw exactly as the page read in one go, with the same text and links.
TEST_F(PageRead, APageReadInPartsIsThePageReadInOneGo)
{
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        const QString page = SectionedPage(30, 30);
        ASSERT_EQ(PageParts(page, count).size(), count);
        const std::unique_ptr<QTextDocument> inParts = ReadPage(page, Settings(), count);
        const std::unique_ptr<QTextDocument> inOneGo = ReadPage(page, Settings(), 1);
        ASSERT_TRUE(inParts && inOneGo);
        EXPECT_EQ(inParts->blockCount(), inOneGo->blockCount());
        EXPECT_TRUE(inParts->toPlainText() == inOneGo->toPlainText()) << "the texts differ";
        const auto anchors = DocumentAnchors(*inParts);
        EXPECT_TRUE(anchors == DocumentAnchors(*inOneGo)) << "the links differ";
        EXPECT_EQ(anchors.count(std::pair{QStringLiteral("virelto:{00000000-0000-0000-0000-000000029029}0"),
                                          QStringLiteral("Raum 29-29")}),
                  1);
        const QImage expected = restest::DrawDocument(*inOneGo);
        const QImage image = restest::DrawDocument(*inParts);
        ASSERT_EQ(image.size(), expected.size());
        int differingRows = 0;
        for (int y = 0; y < image.height(); ++y)
            differingRows += std::memcmp(image.constScanLine(y), expected.constScanLine(y), size_t(image.bytesPerLine())) != 0;
        EXPECT_EQ(differingRows, 0);
        // The style sheet reached every part: the table cells' background is drawn to the page's end.
        const int bottom = image.height() - 40;
        bool styled = false;
        for (int x = 0; x < image.width() && !styled; ++x)
            styled = image.pixel(x, bottom) == qRgb(0xec, 0xf3, 0xef);
        EXPECT_TRUE(styled);
    }
}

} // namespace
