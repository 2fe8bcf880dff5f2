#pragma once

// Set-up of the printout tests: a project with one building (the result-page fixture), the print
// engine in a temporary folder with a recording printer, and a preview that never blocks but keeps
// the page lines of every page it would show. Pages can be rendered to PDF or PNG for a look.

#include "../../calcmodel/tests/RoomTestSupport.h"
#include "../../hydraulics/tests/HydraulicsTestSupport.h"

#include "RestoreOnExit.h"
#include "../../print/tests/PrintTestSupport.h"
#include "../../print/tests/PrintedPdfSupport.h"

#include "I18NDV.h"
#include "PagePlayer.h"
#include "PrintCanvas.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "PrintFunc.h"
#include "PrntCopy.h"
#include "StdDruck.h"

#include "modVirContact.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <ostream>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>


namespace prttest {

/// The lines that draw text.
inline QStringList TextLines(const QStringList& lines)
{
    QStringList texts;
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("Text")))
            texts << l;
    return texts;
}

/// A page line as the recorder writes it: the command padded to ten characters, each coordinate
/// in five places, then the text.
inline QString PageLine(const QString& command, std::initializer_list<int> coords, const QString& text = QString())
{
    QString line = command.leftJustified(10, QLatin1Char(' '));
    for (int c : coords)
        line += QString::asprintf("%5d", c);
    return line + text;
}

/// A box text of a page line: its command, frame and text.
struct TBoxText {
    QString Command;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QString Text;
};
inline std::vector<TBoxText> BoxTexts(const QStringList& lines)
{
    std::vector<TBoxText> texts;
    for (const QString& l : lines) {
        if (!l.startsWith(QLatin1String("Text")) || l.startsWith(QLatin1String("TextOut")) || l.size() < 30)
            continue;
        texts.push_back({l.left(10).trimmed(), l.mid(10, 5).trimmed().toInt(), l.mid(15, 5).trimmed().toInt(),
                         l.mid(20, 5).trimmed().toInt(), l.mid(25, 5).trimmed().toInt(), l.mid(30)});
    }
    return texts;
}
/// The texts of the cells whose frame begins at x1, top to bottom as drawn.
inline QStringList ColumnTexts(const QStringList& lines, int x1)
{
    QStringList column;
    for (const TBoxText& t : BoxTexts(lines))
        if (t.X1 == x1 && t.Command == QLatin1String("TextCC"))
            column << t.Text;
    return column;
}

inline bool HasLineContaining(const QStringList& lines, const QString& part)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&part](const QString& l) { return l.contains(part); });
}

/// A table head as a page draws it: the lines through its grey band, its texts' frames and texts,
/// and the column edges of the first row below it.
struct TTableHead {
    std::set<int> BandLines;
    std::vector<std::pair<int, int>> TextSpans;
    std::vector<int> RowEdges;
    QStringList Texts;
};
/// The heads, in page order, of the tables whose title row draws the title with the title command
/// ("TextLC", "TextCC"); what the title row draws besides is passed over up to the head's band.
inline std::vector<TTableHead> TableHeads(const std::vector<QStringList>& pages, const QString& titleCommand,
                                          const QString& title)
{
    std::vector<TTableHead> heads;
    for (const QStringList& page : pages) {
        qsizetype i = 0;
        for (;;) {
            while (i < page.size() && !(page[i].left(10).trimmed() == titleCommand && page[i].mid(30) == title))
                ++i;
            if (i == page.size())
                break;
            TTableHead head;
            int bandTop = 0;
            int rowTop = 0;
            for (++i; i < page.size(); ++i) {
                const QString command = page[i].left(10).trimmed();
                const auto at = [&page, i](int field) { return page[i].mid(10 + 5 * field, 5).trimmed().toInt(); };
                if (bandTop == 0) {
                    if (command == QLatin1String("Rectangle"))
                        bandTop = at(1);
                } else if (command == QLatin1String("TextOutFrm") && rowTop == 0) {
                    head.TextSpans.emplace_back(at(0), at(2));
                    head.Texts << page[i].mid(34);
                } else if (command == QLatin1String("DrawLine") && at(0) == at(2)) {
                    if (rowTop == 0 && at(1) == bandTop)
                        head.BandLines.insert(at(0));
                    else if (rowTop == 0 || at(1) == rowTop) {
                        rowTop = at(1);
                        head.RowEdges.push_back(at(0));
                    }
                } else if (command == QLatin1String("DrawLine") && rowTop != 0) {
                    break; // the line under the first row
                }
            }
            heads.push_back(head);
        }
    }
    return heads;
}

/// Failures where a head is not over its own columns: a column edge of the first row (the left
/// border aside) with no line through the head band, or a head text whose frame is not strictly
/// inside one column, off the lines on both sides.
inline std::vector<std::string> HeadFaults(const TTableHead& head)
{
    std::vector<std::string> faults;
    for (size_t e = 1; e < head.RowEdges.size(); ++e)
        if (!head.BandLines.count(head.RowEdges[e]))
            faults.push_back("no line at " + std::to_string(head.RowEdges[e]) + " in the head");
    for (size_t t = 0; t < head.TextSpans.size(); ++t) {
        const auto [x1, x2] = head.TextSpans[t];
        const std::string text = head.Texts.value(qsizetype(t)).toStdString();
        const auto right = std::upper_bound(head.RowEdges.begin(), head.RowEdges.end(), x1);
        if (right == head.RowEdges.begin() || right == head.RowEdges.end())
            faults.push_back(text + " outside the row");
        else if (x1 <= *(right - 1) || x2 >= *right)
            faults.push_back(text + " from " + std::to_string(x1) + " to " + std::to_string(x2) + " not inside " +
                             std::to_string(*(right - 1)) + ".." + std::to_string(*right));
    }
    return faults;
}

class TPrintoutsFixture : public hydtest::THydraulicsProject
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        THydraulicsProject::SetUp();
        calctest::LoadBaseRoomTypes();
        const QString folder = Temp.filePath(QStringLiteral("Print")) + u'/';
        printtest::InitPrintEngineIn(folder, QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18NDV.MDB"));
        FPreviousDevice = print::SetPrintDevice(&Device);
        FPreviousRunner = print::SetModalRunner([this](QDialog& dialog) { return Capture(dialog); });
        print::JobState() = print::TJobState();
        Project->Name = QStringLiteral("Musterhaus Lindenweg");
    }

    void TearDown() override
    {
        printtest::RestorePrintEngine(FPreviousRunner, FPreviousDevice);
        THydraulicsProject::TearDown();
    }

    /// The preview would be shown: keep the pages of the preview set in page order.
    int Capture(QDialog& dialog)
    {
        ++PreviewRuns;
        if (qobject_cast<print::TFormStdDruck*>(&dialog)) {
            KeepPreviewPages();
            if (OnPreview)
                OnPreview(*static_cast<print::TFormStdDruck*>(&dialog));
        }
        return QDialog::Accepted;
    }

    /// Keeps the pages of the preview set in page order, as the preview shows them.
    void KeepPreviewPages()
    {
        if (print::TDataModulePrntCopy* m = print::ShownPrntCopy()) {
            auto records = m->ClientDataSetPreview;
            std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.Seite < b.Seite; });
            Pages.clear();
            for (const auto& record : records)
                Pages.push_back(print::SplitPageText(QString::fromUtf8(print::InflatePageText(record.Inhalt))));
        }
    }

    QString DruckIni() const { return Temp.filePath(QStringLiteral("Print/Ini/Druck.ini")); }

    /// Every line of every captured page.
    QStringList AllLines() const
    {
        QStringList all;
        for (const QStringList& page : Pages)
            all += page;
        return all;
    }

    /// Starts a recording job so that single routines can be checked on its page list.
    void BeginJob()
    {
        ASSERT_TRUE(print::PrntCopyBeginJob(QStringLiteral("V"), false, QStringLiteral("Virelto")));
    }
    QStringList Recorded() const
    {
        return print::DataModulePrntCopy() ? print::DataModulePrntCopy()->PageList : QStringList();
    }

    /// Plays the captured pages into a PDF file (A4, landscape or portrait) and answers its text
    /// as pdftotext reads it.
    QString PdfText(bool landscape, const QString& name = QStringLiteral("printout.pdf")) const
    {
        const QString file = WritePdf(landscape, name);
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        if (!pdftotext.waitForFinished(30000))
            return QString();
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    /// Plays the captured pages into a PDF file (A4, landscape or portrait) in the test's folder, as
    /// the preview's PDF button writes it; answers its path.
    QString WritePdf(bool landscape, const QString& name) const
    {
        const QString file = Temp.filePath(name);
        printtest::WritePagesPdf(file, Pages, landscape, PrintFont);
        return file;
    }

    /// Renders a captured page to a PNG for a look (VR_PRINTOUT_PNG_DIR names the folder).
    void SavePng(size_t page, bool landscape, const QString& name) const
    {
        const QByteArray dir = qgetenv("VR_PRINTOUT_PNG_DIR");
        if (dir.isEmpty() || page >= Pages.size())
            return;
        const QImage image = print::RenderPageImage(Pages[page], landscape ? 2970 : 2100, landscape ? 2100 : 2970, 100);
        image.save(QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".png"));
    }

    // --- model helpers ---

    calc::TModelVirRoom* Room(calc::TModelVirCircuit* circuit, const QString& name, double load)
    {
        calc::TModelVirRoom* room = AddRoom(circuit, load);
        room->Name = name;
        room->Geschoss = QStringLiteral("EG");
        room->GrundFlaeche = 20.04;
        room->Volumen = 50.4;
        room->NormInnenTemperatur = 20;
        room->NettoHeizlast = load;
        room->TransmissionsWaermeverlust = load * 0.75;
        return room;
    }

    testsupport::TDefaultLocaleGuard LocaleGuard;
    print::TRecordingPrintDevice Device;
    std::vector<QStringList> Pages;
    /// The preview's print font the PDFs are played in (empty: the fonts the pages name).
    QString PrintFont;
    int PreviewRuns = 0;
    /// Called with the preview while it would be shown, after its pages were kept.
    std::function<void(print::TFormStdDruck&)> OnPreview;

private:
    print::IPrintDevice* FPreviousDevice = nullptr;
    print::TModalRunner FPreviousRunner;
};

} // namespace prttest
