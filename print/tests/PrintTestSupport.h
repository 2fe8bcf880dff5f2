#pragma once

// Shared fixture of the print engine tests: the engine set up in a temporary folder (Druck.ini,
// the text database), a recording printer and a modal runner that never blocks; everything is
// restored when the test ends.

#include "QtPrinters.h"
#include "I18NDV.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "PrntCopy.h"
#include "StdDruck.h"
#include "frmMeldungI18N.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <ostream>

namespace printtest {

/// Clicks "Abbrechen" of the shown progress of a page build or print run, as the user would;
/// false when no progress is shown.
inline bool ClickProgressCancel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(w);
            progress && progress->objectName() == QStringLiteral("PrintProgress") && progress->isVisible())
            if (auto* button = progress->findChild<QPushButton*>()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
    return false;
}

/// Sets the print engine up in folder (ending in '/') as the program's start does, with the text
/// database at textDatabase.
inline void InitPrintEngineIn(const QString& folder, const QString& textDatabase)
{
    QDir().mkpath(folder + QStringLiteral("Temp/"));
    QDir().mkpath(folder + QStringLiteral("Ini/"));
    print::SetTextDatabaseSource(textDatabase);
    print::PrintEngineInit(folder, folder + QStringLiteral("Ini/"), folder + QStringLiteral("Temp/"),
                           folder + QStringLiteral("Resource/"), folder + QStringLiteral("PDF/"),
                           QStringLiteral("Virelto"), QString(), QStringLiteral("support@example.org"),
                           QStringLiteral("GER"), false);
}

/// Closes what a test's jobs left open and gives the engine back as it was before the test.
inline void RestorePrintEngine(print::TModalRunner previousRunner, print::IPrintDevice* previousDevice)
{
    print::PrntCopyClose();
    print::FreeDVTextInstance();
    print::SetModalRunner(std::move(previousRunner));
    print::SetPrintDevice(previousDevice);
    print::PrintEngineDone();
    print::ResetEngineSettings();
    print::SetTextDatabaseSource(QString());
    print::JobState() = print::TJobState();
}

class TPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        InitPrintEngineIn(Folder(), QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18NDV.MDB"));
        FPreviousDevice = print::SetPrintDevice(&Device);
        FPreviousRunner = print::SetModalRunner([this](QDialog& dialog) { return Run(dialog); });
        print::EditableFieldsFlag() = false;
        print::JobState() = print::TJobState();
    }

    void TearDown() override
    {
        RestorePrintEngine(FPreviousRunner, FPreviousDevice);
    }

    /// The modal runner: calls OnModal (when set) with the dialog, else answers "accepted".
    int Run(QDialog& dialog)
    {
        ++ModalRuns;
        if (OnModal)
            return OnModal(dialog);
        return QDialog::Accepted;
    }

    QString Folder() const { return FDir.path() + QLatin1Char('/'); }
    QString DruckIni() const { return Folder() + QStringLiteral("Ini/Druck.ini"); }

    static void WriteFile(const QString& file, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    /// The file's bytes; empty when it cannot be read.
    static QByteArray ReadFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void WriteDruckIni(const QString& text) const { WriteFile(DruckIni(), text.toUtf8()); }

    /// Records a job in mode "V" with the given pages (each a function drawing one page); the
    /// preview is handed to OnPreview while it would be shown.
    int RecordPreviewJob(const std::vector<std::function<void()>>& pages, bool copy,
                         const std::function<void(print::TFormStdDruck&)>& onPreview)
    {
        OnModal = [this, onPreview](QDialog& dialog) {
            if (auto* preview = qobject_cast<print::TFormStdDruck*>(&dialog))
                onPreview(*preview);
            else if (OnOtherModal)
                return OnOtherModal(dialog);
            return int(QDialog::Accepted);
        };
        EXPECT_TRUE(print::PrntCopyBeginJob(QStringLiteral("V"), copy, QStringLiteral("Virelto")));
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                print::PrntCopyNewPage();
            pages[i]();
        }
        const int id = print::PrntCopyEndJob();
        OnModal = nullptr;
        return id;
    }

    print::TRecordingPrintDevice Device;
    environment::TRecordingMessageDialogs Dialogs;
    std::function<int(QDialog&)> OnModal;
    /// Dialogs other than the preview that open while a recorded preview is shown.
    std::function<int(QDialog&)> OnOtherModal;
    int ModalRuns = 0;

private:
    QTemporaryDir FDir;
    print::IPrintDevice* FPreviousDevice = nullptr;
    print::TModalRunner FPreviousRunner;
};

} // namespace printtest
