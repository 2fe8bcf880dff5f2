/*
 * Installs Qt's German translations, then looks up two of Qt's own dialog texts to prove them
 * loaded.
 */
#include "Init_Application.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(QtTranslations, QtsOwnDialogsSpeakGerman)
{
    ASSERT_TRUE(app::InstallQtTranslations());
    EXPECT_TRUE(app::InstallQtTranslations()) << "a second call keeps the loaded translations";
    // The buttons of Qt's file and message dialogs.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // The ampersand belongs to the lookup key; without a match, translate returns the English
    // source.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
}

} // namespace
