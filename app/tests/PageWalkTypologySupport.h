// A house made by the start page's typology path, for the two walks of its tree (PageWalkSupport.h).
#pragma once

#include "PageWalkSupport.h"

#include "vStart.h"

namespace programtest {

class TPageWalkTypology : public TPageWalk {
protected:
    // Makes the house of 1972 through the start page as a user does, closes it and returns its file.
    QString MakeHouse()
    {
        auto* start = Form->findChild<mainwindow::TfrStart*>();
        EXPECT_NE(start, nullptr);
        if (!start)
            return {};
        auto typology = environment::OpenJetDatabase(QStringLiteral(VR_PROGRAMMDATEN_DIR "/Typologie.mdb"), true);
        EXPECT_TRUE(typology);
        if (!typology)
            return {};
        start->SetTypologyDatabase(typology->Database());
        QTest::mouseClick(start->findChild<QWidget*>(QStringLiteral("btnEinHaus")), Qt::LeftButton);
        start->NumEditBaujahr->setFocus();
        start->NumEditBaujahr->selectAll();
        QTest::keyClicks(start->NumEditBaujahr, QStringLiteral("1972"));
        start->NumEditBaujahrExit();
        EXPECT_EQ(start->Year(), 1972);
        const QString file = Temp.filePath(QStringLiteral("Projekte/Haus 1972.virelto"));
        FileDialogs.Answers << file;
        QTest::mouseClick(start->btnOk, Qt::LeftButton);
        EXPECT_NE(calc::CurrentProject(), nullptr);
        if (!calc::CurrentProject())
            return {};
        EXPECT_EQ(calc::CurrentProject()->GetFileName(), file);
        Run("acStartPage");
        EXPECT_EQ(calc::CurrentProject(), nullptr);
        return file;
    }
};

} // namespace programtest
