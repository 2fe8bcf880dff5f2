#pragma once

// Set-up of the result-page tests: a project with one building (from the hydraulics tests), the room
// types of the base data, the German locale, and helpers that find lines of a page.

#include "../../hydraulics/tests/HydraulicsTestSupport.h"
#include "../../calcmodel/tests/RoomTestSupport.h"

#include "RestoreOnExit.h"

#include "HtmlOutput.h"

#include <QLocale>

namespace restest {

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
