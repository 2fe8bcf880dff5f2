// The libraries the program loads when it starts: those that only a later command needs are opened
// by that command, so that every start does not pay for them.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace {

// The shared libraries the dynamic loader maps for the program, as it lists them without running it.
QString LoadedLibraries()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VR_VIRELTO_EXE), {});
    if (!program.waitForFinished(30000))
        return {};
    return QString::fromLocal8Bit(program.readAllStandardOutput());
}

TEST(StartLibraries, LibrariesOfLaterCommandsAreNotLoadedAtStart)
{
    const QString libraries = LoadedLibraries();
    // The listing works: the program's own toolkit is in it.
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Widgets.so"))) << libraries.toStdString();
    // The archives (libzip with its crypto library), the charts (Qt Charts with the OpenGL libraries
    // it brings) and the printer (Qt PrintSupport).
    for (const char* later : {"libzip.so", "libcrypto.so", "libQt6Charts.so", "libQt6OpenGLWidgets.so",
                              "libQt6OpenGL.so", "libQt6PrintSupport.so"})
        EXPECT_FALSE(libraries.contains(QLatin1String(later))) << later << " in:\n" << libraries.toStdString();
}

TEST(StartLibraries, NetworkLibraryIsNotLoadedAtStart)
{
    // The companion links load Qt Network, with Kerberos and the proxy library, from their module.
    const QString libraries = LoadedLibraries();
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Widgets.so"))) << libraries.toStdString();
    for (const char* later : {"libQt6Network.so", "libgssapi_krb5.so", "libkrb5.so", "libproxy.so"})
        EXPECT_FALSE(libraries.contains(QLatin1String(later))) << later << " in:\n" << libraries.toStdString();
}

} // namespace
