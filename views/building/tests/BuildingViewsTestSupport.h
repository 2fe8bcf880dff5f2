#pragma once

// The window with this folder's real pages in their slots, over a project file with one building,
// one circuit and rooms; helpers to type into edits as a user does and to read the file back.

#include "../../../mainwindow/tests/MainTestSupport.h"

#include "BuildingPages.h"
#include "vBauteil.h"
#include "vGebaeudedaten.h"
#include "vProjekt.h"
#include "vRaum.h"

#include "RestoreOnExit.h"

#include "modVirBauteil.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>

namespace buildingtest {

// Points the images and icons folders at the pictures the build drew, and back when the test ends.
struct TDrawnResourceFolders {
    TDrawnResourceFolders() : Images(environment::Path().ImagesDir), Icons(environment::Path().IconsDir)
    {
        const QString resource = QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/../Resource")) + QLatin1Char('/');
        environment::Path().ImagesDir = resource + QStringLiteral("Images/");
        environment::Path().IconsDir = resource + QStringLiteral("Icons/Virelto/");
    }
    ~TDrawnResourceFolders()
    {
        environment::Path().ImagesDir = Images;
        environment::Path().IconsDir = Icons;
    }
    QString Images;
    QString Icons;
};

class TBuildingViewsFixture : public maintest::TMainFixture {
protected:
    void SetUp() override
    {
        maintest::TMainFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        mainwindow::SetPageFactory(mainwindow::TPageSlot::Project, views::CreateProjectPage);
        mainwindow::SetPageFactory(mainwindow::TPageSlot::Building, views::CreateBuildingPage);
        mainwindow::SetPageFactory(mainwindow::TPageSlot::Room, views::CreateRoomPage);
        mainwindow::SetPageFactory(mainwindow::TPageSlot::Elements, views::CreateElementPage);
    mainwindow::SetPageFactory(mainwindow::TPageSlot::Contacts, views::CreateContactsPage);
    }

    void TearDown() override
    {
        views::SetElementTypePrompt(nullptr);
        views::SetTypologyDialogRunner(nullptr);
        views::SetPictureFilePrompt(nullptr);
        views::TypologyState() = views::TTypologyState();
        maintest::TMainFixture::TearDown();
    }

    /// Opens a project of one circuit with the given rooms (radiator counts) in a started window.
    /// Prepare runs on the file before it is opened.
    void OpenHouse(const std::vector<int>& rooms = {0}, const std::function<void(const QSqlDatabase&)>& prepare = {})
    {
        const QString file = MakeProjectFile(QStringLiteral("Haus"), {rooms});
        if (prepare) {
            auto conn = environment::OpenJetDatabase(file, false);
            ASSERT_TRUE(conn);
            prepare(conn->Database());
        }
        StartForm();
        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        File = file;
    }

    calc::TModelVirRoom* RoomAt(int index) const { return calc::CurrentProject()->Rooms.Item<calc::TModelVirRoom>(index); }

    views::TFrRaum* RoomPage() const { return views::RoomFrame(Form->Page(mainwindow::TPageSlot::Room)); }
    views::TfraTabellen* ElementPage() const { return views::ElementFrame(Form->Page(mainwindow::TPageSlot::Elements)); }
    views::TfrGebDaten* BuildingPage() const { return views::BuildingFrame(Form->Page(mainwindow::TPageSlot::Building)); }
    views::TfrProjekt* ProjectPage() const { return views::ProjectFrame(Form->Page(mainwindow::TPageSlot::Project)); }

    template <class T> T* Find(QWidget* parent, const char* name) const
    {
        T* w = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    /// Clicks into the edit, selects its text and types the new one, as a user does.
    static void TypeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            for (const QChar c : text) {
                // keyClicks takes ASCII only; umlauts arrive as the text of a key event.
                if (c.unicode() < 128)
                    QTest::keyClick(edit, c.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
    }

    /// Clicks a check box on its box, as a user does (its label may be shorter than the widget).
    static void ClickCheckBox(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

    /// A column of the room's row as another reader of the file sees it.
    QVariant RoomColumn(const calc::TModelVirRoom* room, const QString& column) const
    {
        return ReadBack(File, QStringLiteral("select %1 from Raum where UUID = '%2'").arg(column, room->GetGuid().ToString()));
    }

    static QVariant ReadBack(const QString& file, const QString& sql)
    {
        auto conn = environment::OpenJetDatabase(file, true);
        if (!conn)
            return QVariant(QStringLiteral("<no connection>"));
        QSqlQuery q(conn->Database());
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

    testsupport::TDefaultLocaleGuard LocaleGuard;
    QString File;
};

} // namespace buildingtest
