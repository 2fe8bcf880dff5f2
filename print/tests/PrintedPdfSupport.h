#pragma once

// Printed pages as a reader meets them: kept page lines played into a PDF as the preview's PDF
// button writes it, read back word by word with the boxes pdftotext gives them.

#include "PagePlayer.h"
#include "PrintCanvas.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <string>
#include <vector>

namespace printtest {

/// Plays the pages' lines into a PDF file (A4, landscape or portrait, 300 dpi, no margins).
/// An empty printFont keeps the fonts the pages name; else it stands for each of them, as the
/// preview prints in its print font.
inline void WritePagesPdf(const QString& file, const std::vector<QStringList>& pages, bool landscape,
                          const QString& printFont = QString())
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    QPainter painter(&writer);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        print::TPainterCanvas canvas(&painter, 300.0 / 254.0, QPointF(0, 0), print::TCanvasKind::Printer);
        if (printFont.isEmpty()) {
            print::PlayPageLines(canvas, pages[i]);
            continue;
        }
        canvas.Font.Name = printFont;
        QStringList lines = pages[i];
        for (QString& line : lines)
            if (line.startsWith(QLatin1String("FontName ")))
                line = QStringLiteral("FontName  ") + printFont;
        print::PlayPageLines(canvas, lines);
    }
}

/// A word of a PDF page as pdftotext places it, in points.
struct TPdfWord {
    int Page = 0;
    QString Text;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
};

/// The words of every page of a PDF with their boxes (pdftotext -bbox).
inline std::vector<TPdfWord> PdfWords(const QString& file)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression pageOrWord(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<TPdfWord> words;
    int page = 0;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

/// The point size of a word set in Liberation Sans: pdftotext's box spans the face's ascent and
/// descent, 1.117 em.
inline double PointSize(const TPdfWord& word)
{
    return word.Height() / 1.117;
}

/// What a reader of a printed page would find unfinished in its words: a word cut with "…" or
/// "...", a word set below 7 pt (the small lowered letters of a head's symbol aside, "R" of t R and
/// "HK" of Q HK, and texts turned on their side).
inline std::vector<std::string> UnfinishedWords(const std::vector<TPdfWord>& words, const char* report)
{
    static const QSet<QString> lowered = {QStringLiteral("R"), QStringLiteral("HK"), QStringLiteral("HK/Q")};
    std::vector<std::string> faults;
    for (const TPdfWord& w : words) {
        const std::string where = std::string(report) + " page " + std::to_string(w.Page) + ": \"" + w.Text.toStdString() + "\"";
        if (w.Text.contains(QChar(0x2026)) || w.Text.contains(QStringLiteral("...")))
            faults.push_back(where + " is cut");
        if (w.Height() > w.Width() * 1.5 || lowered.contains(w.Text))
            continue;
        if (PointSize(w) < 6.95)
            faults.push_back(where + " at " + std::to_string(PointSize(w)) + " pt");
    }
    return faults;
}

} // namespace printtest
