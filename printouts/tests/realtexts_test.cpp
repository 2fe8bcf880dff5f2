// Every printout of a project with real-world texts (long names and addresses, a long file name, long
// room names, 40 rooms), played into PDFs as the user prints them and read back word by word: no word
// is cut or set too small, none stands over another or over a line of the page, none runs past the
// page's margin, and every word the user typed is printed. The reach is printed (report × project).
// Set VR_PRINTOUT_PNG_DIR to a folder to get the pages as PNG files and the PDFs for a look.

#include "RealTextsSupport.h"

#include "DlgDruck.h"
#include "IniFile.h"
#include "PageBuild.h"
#include "StdDruck.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

using namespace printouts;

namespace {

using exhouse::TPdfWord;
using realtexts::RealTextsPrint;

constexpr double PointsPerUnit = 72.0 / 254.0;

/// A straight line of a page in points, y downwards.
struct TRule {
    double X1, Y1, X2, Y2;
};

/// The lines and rectangle edges a page draws (white ones left out), in points.
std::vector<TRule> Rules(const QStringList& page)
{
    std::vector<TRule> rules;
    bool white = false;
    const auto at = [](const QString& line, int field) { return line.mid(10 + 5 * field, 5).trimmed().toInt(); };
    for (const QString& line : page) {
        const QString command = line.left(10).trimmed();
        if (command == QLatin1String("PenColor"))
            white = line.mid(10).trimmed().compare(QLatin1String("$00FFFFFF"), Qt::CaseInsensitive) == 0;
        if (white || (command != QLatin1String("DrawLine") && command != QLatin1String("Rectangle")))
            continue;
        const double x1 = at(line, 0) * PointsPerUnit, y1 = -at(line, 1) * PointsPerUnit;
        const double x2 = at(line, 2) * PointsPerUnit, y2 = -at(line, 3) * PointsPerUnit;
        if (command == QLatin1String("DrawLine")) {
            rules.push_back({x1, y1, x2, y2});
        } else {
            rules.push_back({x1, y1, x2, y1});
            rules.push_back({x1, y2, x2, y2});
            rules.push_back({x1, y1, x1, y2});
            rules.push_back({x2, y1, x2, y2});
        }
    }
    return rules;
}

/// A line runs through the inside of the word's letters (the middle of its height, a point in from
/// its ends).
bool Crosses(const TRule& r, const TPdfWord& w)
{
    const double top = w.Top + 0.3 * w.Height(), bottom = w.Bottom - 0.3 * w.Height();
    if (std::abs(r.X1 - r.X2) < 0.01) { // upright
        return r.X1 > w.Left + 1.0 && r.X1 < w.Right - 1.0 && std::min(r.Y1, r.Y2) < bottom && std::max(r.Y1, r.Y2) > top;
    }
    if (std::abs(r.Y1 - r.Y2) < 0.01) // level
        return r.Y1 > top && r.Y1 < bottom && std::min(r.X1, r.X2) < w.Right - 1.0 && std::max(r.X1, r.X2) > w.Left + 1.0;
    return false;
}

/// The word is part of a text the page draws turned on its side (its line stands at the word's right).
bool TurnedAt(const QStringList& page, const TPdfWord& w)
{
    for (const QString& line : page)
        if (line.startsWith(QLatin1String("TextOutRot")) &&
            std::abs(line.mid(10, 5).trimmed().toInt() * PointsPerUnit - w.Right) < 2.0)
            return true;
    return false;
}

/// Two words stand over each other (more than a hair of each in both directions).
bool Overlap(const TPdfWord& a, const TPdfWord& b)
{
    const double x = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const double y = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return x > 0.5 && y > 0.3 * std::min(a.Height(), b.Height());
}

/// The word was printed whole, or broken once at a hyphen over two lines.
bool PrintedWord(const QSet<QString>& seen, const QString& word)
{
    if (seen.contains(word))
        return true;
    for (int at = 1; at + 1 < word.size(); ++at)
        if (seen.contains(word.left(at) + u'-') && seen.contains(word.mid(at)))
            return true;
    // A word with a hyphen of its own broken after it.
    for (int at = 1; at + 1 < word.size(); ++at)
        if (word.at(at - 1) == u'-' && seen.contains(word.left(at)) && seen.contains(word.mid(at)))
            return true;
    return false;
}

struct TReportCase {
    const char* Name;
    int Kind; // -1: the plant sheet
    bool Landscape;
    int Left, Right; // the page's text margins, 0.1 mm
    std::vector<QString> Typed; // texts the user typed that the printout shows
    bool OwnFont = false; // prints in Arial whatever the preview's font (the forms set it)
};

class RealTextsCheck : public RealTextsPrint
{
protected:
    /// Prints the report and answers every fault a reader would find on its pages.
    std::vector<std::string> Faults(const TReportCase& r, calc::TModelVirBuilding* building)
    {
        Pages.clear();
        if (r.Kind < 0)
            printouts::PrintBoilerSheet(House->Circuits().Item<calc::TModelVirCircuit>(0));
        else
            printouts::PrintProject(Example->Name + QStringLiteral(".virelto"), r.Kind, building); // the window's title
        return PageFaults(r);
    }

    /// Every fault a reader would find on the pages kept of the report.
    std::vector<std::string> PageFaults(const TReportCase& r)
    {
        std::vector<std::string> faults;
        if (Pages.empty())
            return {std::string(r.Name) + ": nothing printed"};
        const std::vector<TPdfWord> words = Printed(r.Landscape, QString::fromLatin1(r.Name));
        faults = exhouse::UnfinishedWords(words, r.Name);
        QSet<QString> seen;
        for (const TPdfWord& w : words) {
            seen.insert(w.Text);
            // "Weißenfels," of "Großkötter-Weißenfels, Hannelore": the word without its comma.
            if (w.Text.size() > 1 && QStringLiteral(",.;:").contains(w.Text.back()))
                seen.insert(w.Text.chopped(1));
        }
        for (size_t i = 0; i < words.size(); ++i) {
            const TPdfWord& w = words[i];
            const std::string where = std::string(r.Name) + " page " + std::to_string(w.Page) + ": \"" + w.Text.toStdString() + "\"";
            // The forms' edition date stands turned in the right margin, by design.
            const bool turned = w.Page >= 1 && size_t(w.Page) <= Pages.size() && TurnedAt(Pages[size_t(w.Page) - 1], w);
            if (!turned && (w.Left < r.Left * PointsPerUnit - 1.0 || w.Right > r.Right * PointsPerUnit + 1.0))
                faults.push_back(where + " past the margin (" + std::to_string(w.Left) + ".." + std::to_string(w.Right) + " pt)");
            for (size_t j = i + 1; j < words.size() && words[j].Page == w.Page; ++j)
                if (Overlap(w, words[j]))
                    faults.push_back(where + " over \"" + words[j].Text.toStdString() + "\" at " +
                                     std::to_string(w.Left) + "," + std::to_string(w.Top) + " pt");
            if (w.Page >= 1 && size_t(w.Page) <= Pages.size() && w.Height() < w.Width() * 1.5)
                for (const TRule& rule : Rules(Pages[size_t(w.Page) - 1]))
                    if (Crosses(rule, w)) {
                        faults.push_back(where + " over a line at " + std::to_string(rule.X1) + "," +
                                         std::to_string(rule.Y1) + " pt");
                        break;
                    }
        }
        // The foot's "Seite" keeps a gap to the lines above it: a table ending on the foot looks cut.
        for (const TPdfWord& w : words) {
            if (w.Text != QLatin1String("Seite") || w.Page < 1 || size_t(w.Page) > Pages.size())
                continue;
            for (const TRule& rule : Rules(Pages[size_t(w.Page) - 1]))
                if (std::abs(rule.Y1 - rule.Y2) < 0.01 && rule.Y1 > w.Top - 4.0 && rule.Y1 <= w.Bottom &&
                    std::min(rule.X1, rule.X2) < w.Right && std::max(rule.X1, rule.X2) > w.Left) {
                    faults.push_back(std::string(r.Name) + " page " + std::to_string(w.Page) +
                                     ": the foot touches a line at " + std::to_string(rule.Y1) + " pt");
                    break;
                }
        }
        for (const QString& text : r.Typed)
            for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
                if (!PrintedWord(seen, word))
                    faults.push_back(std::string(r.Name) + ": \"" + word.toStdString() + "\" of \"" + text.toStdString() +
                                     "\" not printed");
        return faults;
    }

    /// Every printout of the Drucken menu, the comparison of a variant, the plant sheet and the
    /// confirmation form, printed with the preview's font set to font; the reach is printed.
    void CheckEveryPrintout(const QString& font, const char* project, bool company = true)
    {
        environment::TIniFile(DruckIni()).WriteString(QStringLiteral("Formular Virelto"), QStringLiteral("FontName"), font);
        calc::TModelVirBuilding* variant = MakeVariant();
        ASSERT_TRUE(variant);
        const realtexts::TTyped& t = Typed;
        const calc::TModelVirContact& owner = Example->Owner();
        const calc::TModelVirContact* site = House->Address();
        // The texts the user typed, as the project holds them now.
        const std::vector<QString> ownerTexts = {Example->Name, owner.FirstName, owner.LastName, owner.Address,
                                                 owner.HouseNo, owner.Zip, owner.City};
        const std::vector<QString> siteTexts = {site->Address, site->HouseNo, site->Zip, site->City};
        std::vector<QString> reportTexts = ownerTexts;
        reportTexts.insert(reportTexts.end(), siteTexts.begin(), siteTexts.end());
        reportTexts.push_back(owner.EMail);
        std::vector<QString> roomTexts = reportTexts;
        roomTexts.push_back(t.RoomName);
        std::vector<QString> letterTexts = {owner.FirstName, owner.LastName, owner.Address, owner.HouseNo, owner.Zip,
                                            owner.City};
        letterTexts.insert(letterTexts.end(), siteTexts.begin(), siteTexts.end());
        std::vector<QString> formTexts = letterTexts;
        std::vector<QString> sheetTexts;
        if (company) {
            letterTexts.push_back(t.Company);
            sheetTexts = {t.Company, t.CompanyStreet, t.CompanyNumber, t.CompanyCity};
        }
        const std::vector<TReportCase> reports = {
            {"heatload", pkHeatLoad, true, 130, 2770, roomTexts},
            {"hydraulics", pkHydraulics, true, 130, 2770, roomTexts},
            {"results", pkBuildingResults, true, 130, 2770, roomTexts},
            {"radiators", pkRadiatorOverview, true, 130, 2770, roomTexts},
            {"comparison", pkRenovation, true, 130, 2770, {t.RoomName}},
            {"funding", pkFunding, false, 200, 1800, letterTexts, true},
            {"confirmation", pkConfirmation, false, 200, 1800, formTexts, true},
            {"sheet", -1, true, 130, 2770, sheetTexts, true},
        };
        for (const TReportCase& r : reports) {
            PrintFont = r.OwnFont ? QStringLiteral("Arial") : font;
            for (const std::string& fault : Faults(r, r.Kind == pkRenovation ? variant : House))
                ADD_FAILURE() << font.toStdString() << ": " << fault;
            std::printf("[ reach    ] %s x %s x %s\n", r.Name, project, PrintFont.toUtf8().constData());
        }
        PrintFont.clear();
    }
};

TEST_F(RealTextsCheck, EveryPrintoutHoldsLongTextsWholeAndClearOfEachOther)
{
    CheckEveryPrintout(QStringLiteral("Arial"), "real-world texts");
}

TEST_F(RealTextsCheck, EveryPrintoutHoldsLongTextsInASecondPrintFont)
{
    CheckEveryPrintout(QStringLiteral("DejaVu Sans"), "real-world texts");
}

TEST_F(RealTextsCheck, EveryPrintoutOfAProjectWithoutContactData)
{
    calc::TModelVirContact& owner = Example->Owner();
    calc::TModelVirContact& site = *House->Address();
    for (QString* field : {&owner.Title, &owner.FirstName, &owner.LastName, &owner.Address, &owner.HouseNo, &owner.Zip,
                           &owner.City, &owner.EMail, &owner.Phone1, &owner.Phone2, &site.Address, &site.HouseNo,
                           &site.Zip, &site.City})
        field->clear();
    // No address book: the own company is empty too.
    printouts::SetOwnCompanyConnection(QStringLiteral("none"));
    CheckEveryPrintout(QStringLiteral("Arial"), "no contact data", false);
}

// A print font chosen in the open preview lays its pages out again in that font: labels, values, heads
// and cells measured in it stand clear of each other, also when a large building is drawn in steps.
TEST_F(RealTextsCheck, AFontChosenInTheOpenPreviewLaysItsPagesOutAgain)
{
    const QString chosen = QStringLiteral("DejaVu Sans");
    print::SetModalRunner([this, chosen](QDialog& dialog) {
        auto* setup = qobject_cast<print::TDlgDruckEinrichten*>(&dialog);
        if (!setup)
            return Capture(dialog);
        setup->ListBoxFonts->setCurrentItem(setup->ListBoxFonts->findItems(chosen, Qt::MatchExactly).value(0));
        setup->BitBtnOK->click();
        return setup->result();
    });
    const int limit = StepRoomLimit;
    const struct {
        TReportCase Report;
        bool Stepped;
    } cases[] = {
        {{"hydraulics", pkHydraulics, true, 130, 2770, {Typed.RoomName}}, false},
        {{"results", pkBuildingResults, true, 130, 2770, {Typed.RoomName}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Report.Name);
        StepRoomLimit = c.Stepped ? 0 : limit;
        const auto printIn = [this, &c](const QString& font) {
            environment::TIniFile(DruckIni()).WriteString(QStringLiteral("Formular Virelto"), QStringLiteral("FontName"), font);
            Pages.clear();
            printouts::PrintProject(Example->Name + QStringLiteral(".virelto"), c.Report.Kind, House);
            for (int turn = 0; turn < 100000 && print::PageBuildRunning(); ++turn)
                QCoreApplication::processEvents();
        };
        // The pages the report has when the preview opens in the chosen font.
        printIn(chosen);
        const std::vector<QStringList> inChosen = Pages;
        int shownCount = 0;
        QString shownFont, countText;
        OnPreview = [&](print::TFormStdDruck& preview) {
            preview.SBtnFontsEinrichten->click();
            for (int turn = 0; turn < 100000 && print::PageBuildRunning(); ++turn)
                QCoreApplication::processEvents();
            EXPECT_FALSE(print::PageBuildRunning());
            KeepPreviewPages();
            shownCount = preview.PageCount;
            shownFont = preview.UserFont;
            countText = preview.LabelAnzSeiten->text();
        };
        // The preview opens in Arial (the font chosen before is stored), then the user chooses another.
        printIn(QStringLiteral("Arial"));
        OnPreview = nullptr;
        ASSERT_EQ(shownFont, chosen);
        EXPECT_TRUE(Pages == inChosen) << "the pages are not those of a printout laid out in " << chosen.toStdString();
        PrintFont = chosen;
        for (const std::string& fault : PageFaults(c.Report))
            ADD_FAILURE() << fault;
        PrintFont.clear();
        EXPECT_EQ(size_t(shownCount), Pages.size());
        EXPECT_TRUE(countText.contains(QString::number(Pages.size()))) << countText.toStdString() << " pages " << Pages.size();
    }
    StepRoomLimit = limit;
}

} // namespace
