// The program's numbers on a system whose locale is not German: the start makes the process
// German, so typed numbers are read and shown as on a German system.

#include "Init_Application.h"

#include "NumEdit.h"
#include "RestoreOnExit.h"
#include "ToolsQN.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

class ProgramLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the process starts with LANG=C: Qt's default is the C locale, and so is the C library's.
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_NUMERIC, "C");
    }

    testsupport::TDefaultLocaleGuard Locale;
    const std::string Numeric = std::setlocale(LC_NUMERIC, nullptr);
    testsupport::TRestoreOnExit RestoreNumeric{[this] { std::setlocale(LC_NUMERIC, Numeric.c_str()); }};
};

TEST_F(ProgramLocale, TypedNumbersAreReadWithTheCommaAndShownGerman)
{
    app::SetProgramLocale();
    QWidget window;
    auto* height = new controls::TNumEdit(&window);
    height->SetDecimals(2);
    height->SetIntegers(3);
    auto* other = new controls::TNumEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    height->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(height, QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(height->Value(), 2.5);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(height->text(), QStringLiteral("2,50"));

    // A heat load with thousands separators, and the element grid's number cells.
    other->SetValue(3332);
    height->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(other->text(), QStringLiteral("3.332,00"));
    EXPECT_EQ(environment::TypedNumber(QStringLiteral("2,5")), 2.5);
    EXPECT_EQ(QLocale().toString(12.5, 'f', 1), QStringLiteral("12,5"));
}

TEST_F(ProgramLocale, TheCLibraryKeepsItsPointWhateverTheSystemSays)
{
    // A German system's LC_NUMERIC (when it is installed) does not reach the C library's numbers.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    app::SetProgramLocale();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
}

TEST(SystemLocale, QtsFileDialogShowsGermanDatesUnderTheCLocaleAndTheEnvironmentIsGivenBack)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Haus.virelto")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QDateTime modified(QDate(2026, 12, 15), QTime(9, 30));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    struct TCase
    {
        const char* All; // the system's LC_ALL, nullptr: unset
        const char* Expected;
    } cases[] = {{"C", "C"}, {nullptr, "-"}};
    for (const TCase& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        for (const char* name : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES"})
            env.remove(QString::fromLatin1(name));
        if (c.All)
            env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.All));
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(VR_LOCALE_PROBE_EXE), {dir.path()});
        ASSERT_TRUE(probe.waitForFinished(60000));
        ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("15.12.26 09:30")) << "not \"15 Dec 2026\"";
        EXPECT_EQ(lines[1], QString::fromLatin1(c.Expected)) << "programs started later get the system's own";
    }
}

} // namespace
