// The renovation assistant's pages after the insulation, each reached by "Weiter" as a user steps
// through them on the example house, swept as a hurried user types (see FieldSweep.h).
#pragma once

#include "FieldSweep.h"

#include "RenovationPages.h"
#include "vSanierungAssistent.h"

#include <QPushButton>

namespace programtest {

class TAssistantSweep : public TFieldSweep {
protected:
    // Opens the assistant on the example house's building and sweeps the pages Which names, in
    // their order; Expected are fields the sweep must reach.
    void SweepPages(const std::function<QList<QWidget*>(renovation::TFrSanierAssist&)>& which, const QStringList& expected)
    {
        ASSERT_NO_FATAL_FAILURE(OpenExampleHouse());
        calc::TModelVirProject* project = calc::CurrentProject();
        ClickNode(Form->TreeFrame()->FindNode(project->Buildings.Item<calc::TModelVirBuilding>(0)));
        Run("acSanierung");
        QApplication::processEvents();
        renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
        ASSERT_NE(assistant, nullptr);
        // The tests' catalogue holds no heat pump to choose; the choice is taken as made.
        assistant->HeatPumpChosen = true;
        for (QWidget* page : which(*assistant)) {
            for (int guard = 0; guard < 6 && assistant->PageContrSan->currentWidget() != page; ++guard) {
                QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
                QApplication::processEvents();
            }
            ASSERT_EQ(assistant->PageContrSan->currentWidget(), page) << page->objectName().toStdString() << " not reached";
            Dialogs.Requests.clear();
            SweepPage(page, QStringLiteral("FrSanierAssist/") + page->objectName());
            Reach << QStringLiteral("FrSanierAssist/") + page->objectName() + QStringLiteral(": visited");
        }
        Finish();
        ExpectReached(expected);
    }
};

} // namespace programtest
