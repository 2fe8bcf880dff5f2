#pragma once

// Set-up of the funding and renovation printout tests: an open project with one building (from the
// hydraulics tests), the German locale and the program's texts.

#include "../../hydraulics/tests/HydraulicsTestSupport.h"

#include "RestoreOnExit.h"

#include "PagePlayer.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "PrntCopy.h"
#include "StdDruck.h"

#include <QDialog>
#include <QFile>
#include <QSqlError>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace fundtest {

class TFundingFixture : public hydtest::THydraulicsProject
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        THydraulicsProject::SetUp();
    }

    // A building element row of the room in the project file.
    void AddElement(const calc::TModelVirRoom& room, int order, int typ, int angrenz, double area, int katalogId,
                    double u, double lambda, double dicke, double loss)
    {
        QSqlQuery q(Project->Database());
        q.prepare(QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, OrdnungsNummer, BauteilTyp, AngrenzArt, "
                                 "NettoFlaeche, Katalog_ID, U_Wert, Lambda, Dicke, TransmissionsWaermeVerlust) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant& v : {QVariant(room.BuildingNumber()), QVariant(room.Number), QVariant(order),
                                  QVariant(typ), QVariant(angrenz), QVariant(area), QVariant(katalogId), QVariant(u),
                                  QVariant(lambda), QVariant(dicke), QVariant(loss)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    testsupport::TDefaultLocaleGuard LocaleGuard;
};

// A printout run through the engine as the program runs it: the preview it would show hands its
// stored pages to the test (as page lines), and the pages can be played into a PDF or a picture.
class TPrintoutFixture : public TFundingFixture
{
protected:
    void SetUp() override
    {
        TFundingFixture::SetUp();
        const QString folder = Temp.path() + u'/';
        for (const char* sub : {"Print/Ini", "Print/Temp", "Print/Resource/Images/Logos", "Print/PDF", "Benutzer"})
            QDir(folder).mkpath(QString::fromLatin1(sub));
        environment::Path().BenutzerdatenDir = folder + QStringLiteral("Benutzer/");
        environment::Path().ResourceDir = folder + QStringLiteral("Print/Resource/");
        print::SetTextDatabaseSource(calctest::ProgrammdatenDir() + QStringLiteral("/I18NDV.MDB"));
        print::PrintEngineInit(folder + QStringLiteral("Print/"), folder + QStringLiteral("Print/Ini/"),
                               folder + QStringLiteral("Print/Temp/"), folder + QStringLiteral("Print/Resource/"),
                               folder + QStringLiteral("Print/PDF/"), QStringLiteral("Virelto"), QString(),
                               QStringLiteral("support@example.org"), QStringLiteral("GER"), false);
        FPreviousDevice = print::SetPrintDevice(&Device);
        FPreviousRunner = print::SetModalRunner([this](QDialog&) {
            CapturePages();
            return int(QDialog::Accepted);
        });
        print::JobState() = print::TJobState();
    }

    void TearDown() override
    {
        print::PrntCopyClose();
        print::SetModalRunner(FPreviousRunner);
        print::SetPrintDevice(FPreviousDevice);
        print::PrintEngineDone();
        print::ResetEngineSettings();
        print::SetTextDatabaseSource(QString());
        print::JobState() = print::TJobState();
        TFundingFixture::TearDown();
    }

    void CapturePages()
    {
        Pages.clear();
        const print::TDataModulePrntCopy* module = print::DataModulePrntCopy();
        if (!module)
            return;
        for (const auto& record : module->ClientDataSetPreview)
            Pages.push_back(print::SplitPageText(QString::fromUtf8(print::InflatePageText(record.Inhalt))));
    }

    // The page lines of every page joined, for "does it say this anywhere" checks.
    QString AllText() const
    {
        QStringList all;
        for (const QStringList& page : Pages)
            all += page;
        return all.join(u'\n');
    }

    // The lines of a page whose command is the given one.
    static QStringList LinesOf(const QStringList& page, const QString& command)
    {
        QStringList lines;
        for (const QString& line : page)
            if (line.left(10).trimmed() == command)
                lines << line;
        return lines;
    }

    // The texts a page draws (box texts, framed texts and plain texts), without the alignment
    // prefix of framed texts; field tags stay as recorded.
    static QStringList Texts(const QStringList& page)
    {
        QStringList texts;
        for (const QString& line : page) {
            const QString command = line.left(10).trimmed();
            if (command == QLatin1String("TextOut"))
                texts << line.mid(20);
            else if (command == QLatin1String("TextOutFrm"))
                texts << (line.mid(30).startsWith(QStringLiteral("\u00B0\u00B0")) ? line.mid(34) : line.mid(30));
            else if (command.startsWith(QLatin1String("Text")) && command.size() == 6)
                texts << line.mid(30);
        }
        return texts;
    }

    // The coordinates of a recorded line (the "%5d" fields after the command).
    static std::vector<int> Coordinates(const QString& line, int count)
    {
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(line.mid(10 + 5 * i, 5).trimmed().toInt());
        return values;
    }

    // Plays the pages into a PDF (through QPdfWriter, as the program's PDF output does) and returns
    // what pdftotext reads from it.
    QString PdfText(int paperWidth, int paperHeight)
    {
        const QString file = Temp.filePath(QStringLiteral("printout.pdf"));
        {
            QPdfWriter writer(file);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QSizeF(paperWidth / 10.0, paperHeight / 10.0), QPageSize::Millimeter));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            for (size_t i = 0; i < Pages.size(); ++i) {
                if (i > 0)
                    writer.newPage();
                print::TPainterCanvas canvas(&painter, 300 / 254.0, QPointF(0, 0), print::TCanvasKind::Printer);
                canvas.Brush.Style = print::TBrushStyle::Clear;
                print::PlayPageLines(canvas, Pages[i]);
            }
        }
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        if (!process.waitForFinished(30000))
            return QStringLiteral("<pdftotext did not finish>");
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // A page as a picture, for looking at it while the printout is worked on.
    void SavePagePicture(size_t page, int paperWidth, int paperHeight, const QString& file) const
    {
        print::RenderPageImage(Pages.at(page), paperWidth, paperHeight, 100).save(file);
    }

    print::TRecordingPrintDevice Device;
    std::vector<QStringList> Pages;

private:
    print::IPrintDevice* FPreviousDevice = nullptr;
    print::TModalRunner FPreviousRunner;
};

} // namespace fundtest
