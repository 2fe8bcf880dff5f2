// Looking at every page of a house made by the start page's typology path changes nothing in its file.

#include "PageWalkSupport.h"

#include "vStart.h"

using namespace programtest;

namespace {

class PageWalkTypology : public TPageWalk {};

TEST_F(PageWalkTypology, LookingAtEveryPageOfATypologyHouseChangesNothing)
{
    auto* start = Form->findChild<mainwindow::TfrStart*>();
    ASSERT_NE(start, nullptr);
    auto typology = environment::OpenJetDatabase(QStringLiteral(VR_PROGRAMMDATEN_DIR "/Typologie.mdb"), true);
    ASSERT_TRUE(typology);
    start->SetTypologyDatabase(typology->Database());
    QTest::mouseClick(start->findChild<QWidget*>(QStringLiteral("btnEinHaus")), Qt::LeftButton);
    start->NumEditBaujahr->setFocus();
    start->NumEditBaujahr->selectAll();
    QTest::keyClicks(start->NumEditBaujahr, QStringLiteral("1972"));
    start->NumEditBaujahrExit();
    ASSERT_EQ(start->Year(), 1972);
    const QString file = Temp.filePath(QStringLiteral("Projekte/Haus 1972.virelto"));
    FileDialogs.Answers << file;
    QTest::mouseClick(start->btnOk, Qt::LeftButton);
    ASSERT_NE(calc::CurrentProject(), nullptr);
    ASSERT_EQ(calc::CurrentProject()->GetFileName(), file);
    Run("acStartPage");
    ASSERT_EQ(calc::CurrentProject(), nullptr);
    LookAt(file);
    EXPECT_TRUE(ModalDialogs.isEmpty()) << ModalDialogs.join(QLatin1Char('\n')).toStdString();
}

} // namespace
