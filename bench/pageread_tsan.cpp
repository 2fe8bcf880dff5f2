// The result pages' reading in parts (results/PageRead.cpp) under ThreadSanitizer, as the result
// frame uses it: a reader thread reads a long page with the settings of a browser's document, in
// parts in helper threads, while this thread lays that browser's document out with the same font;
// the joined document then moves to this thread and is laid out here. Built only on request
// (target pageread_tsan_run); Qt itself is not instrumented, so a report names this program's code
// or the inline parts of Qt's headers it uses.

#include "PageRead.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <QThread>

#include <cstdio>
#include <memory>
#include <thread>

namespace {

// A page as the building pages are: a context line and a table of rooms per circuit, each section
// a place where the page may be cut.
QString LongPage(int sections, int rows)
{
    QString page = QStringLiteral("<html><head><title></title></head>\r\n<body>\r\n");
    for (int s = 0; s < sections; ++s) {
        page += QStringLiteral("<div class=\"vr_kontext\">Heizkreis: HK %1</div>\r\n<div>\r\n"
                               "<table class=\"vr\" cellpadding=\"2\" width=\"99%\">\r\n")
                    .arg(s);
        for (int r = 0; r < rows; ++r)
            page += QStringLiteral("<tr class=\"vr\"><td>%1</td><td><a href=virelto:{00000000-0000-0000-0000-%2}0>"
                                   "Raum %3-%1</a></td><td style=\"white-space: nowrap\">%4,5&nbsp;W</td></tr>\r\n")
                        .arg(r)
                        .arg(s * 1000 + r, 12, 10, QLatin1Char('0'))
                        .arg(s)
                        .arg(r * 37);
        page += QStringLiteral("</table>\r\n</div>\r\n");
    }
    return page + QStringLiteral("</body>\r\n</html>");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFont pageFont;
    pageFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("sans-serif")});
    pageFont.setPointSize(10);
    // The shown document of a browser: laid out here while the next page is read.
    QTextDocument shown;
    shown.setDefaultFont(pageFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    shown.setDefaultTextOption(option);
    shown.setHtml(LongPage(20, 20));
    const QString page = LongPage(60, 40);
    const int parts = 3;
    if (results::PageParts(page, parts).size() != parts) {
        std::fprintf(stderr, "the page is not read in %d parts\n", parts);
        return 2;
    }
    for (int round = 0; round < 3; ++round) {
        QThread* here = QThread::currentThread();
        std::unique_ptr<QTextDocument> read;
        // As the result frame starts a read: the settings taken from the shown document here.
        std::thread reader([&, settings = results::TPageSettings::Of(shown)] {
            std::unique_ptr<QTextDocument> document = results::ReadPage(page, settings, parts);
            document->moveToThread(here);
            read = std::move(document);
        });
        for (int width = 300; width <= 900; width += 150) {
            shown.setTextWidth(width);
            static_cast<void>(shown.size());
        }
        reader.join();
        read->setDefaultFont(pageFont);
        read->setTextWidth(800);
        std::printf("round %d: %d blocks, %.0f px high\n", round, read->blockCount(), read->size().height());
    }
    return 0;
}
