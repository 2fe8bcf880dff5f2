#pragma once

// Set-up of the result-page tests: a project with one building (from the hydraulics tests), the room
// types of the base data, the German locale, and helpers that find lines of a page.

#include "../../hydraulics/tests/HydraulicsTestSupport.h"
#include "../../calcmodel/tests/RoomTestSupport.h"

#include "RestoreOnExit.h"

#include "HtmlOutput.h"
#include "ResultLinks.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTextDocument>

namespace restest {

/// The document laid out 900 pixels wide and drawn whole on white.
inline QImage DrawDocument(QTextDocument& document)
{
    document.setTextWidth(900);
    QImage image(900, int(document.size().height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

/// Records what result links ask of the main window, one line per step.
class TRecordingNavigation : public results::IResultNavigation {
public:
    void SelectObject(calc::TModelVirCore* object) override { Steps << QStringLiteral("select ") + object->Name; }
    void ActivateTab(results::TResultTab tab) override { Steps << QStringLiteral("tab %1").arg(int(tab)); }
    bool TabVisible(results::TResultTab tab) const override
    {
        return tab != results::TResultTab::Renovation || RenovationVisible;
    }
    void SelectSubPage(results::TResultTab tab, const QString& pageName) override
    {
        Steps << QStringLiteral("page %1 ").arg(int(tab)) + pageName;
    }
    void ShowCircuitTable(calc::TModelVirCircuit* circuit, calc::TModelVirCore* focus) override
    {
        Steps << QStringLiteral("table ") + circuit->Name + QStringLiteral(" ") + focus->Name;
    }
    void FocusCircuitTableRow(calc::TModelVirCircuit* circuit, calc::TModelVirCore* focus) override
    {
        Steps << QStringLiteral("focus ") + circuit->Name + QStringLiteral(" ") + focus->Name;
    }
    void EditRenovationPresets(calc::TModelVirCore* presets) override
    {
        Steps << QStringLiteral("presets ") + presets->GetGuid().ToString();
    }
    void OpenHelp(const QString& topic) override { Steps << QStringLiteral("help ") + topic; }

    QStringList Steps;
    bool RenovationVisible = false;
};

class TResultsFixture : public hydtest::THydraulicsProject
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        THydraulicsProject::SetUp();
        calctest::LoadBaseRoomTypes();
        // The shipped resource folder with the style sheet of the pages.
        environment::Path().ResourceDir = QDir::cleanPath(calctest::ProgrammdatenDir() + QStringLiteral("/../Resource")) + u'/';
        environment::Path().XmlDir = Temp.filePath(QStringLiteral("XML")) + u'/';
        QDir(Temp.path()).mkpath(QStringLiteral("XML"));
    }

    // The lines from the first one equal to From up to and including the first one equal to To after it.
    static QStringList Between(const QStringList& lines, const QString& from, const QString& to)
    {
        const qsizetype start = lines.indexOf(from);
        if (start < 0)
            return {};
        const qsizetype end = lines.indexOf(to, start + 1);
        return end < 0 ? QStringList() : lines.mid(start, end - start + 1);
    }

    static int CountOf(const QStringList& lines, const QString& line) { return int(lines.count(line)); }

    testsupport::TDefaultLocaleGuard LocaleGuard;
};

} // namespace restest
