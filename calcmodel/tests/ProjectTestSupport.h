// The project tests' fixture: a project from the template, reopened after statements changed its file.
#pragma once

#include "CalcTestSupport.h"
#include "RestoreOnExit.h"

#include "IniFile.h"
#include "Numbers.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QFileInfo>

using namespace calc;

namespace projecttest {

class CalcProject : public calctest::TCalcFixture
{
protected:
    // Creates a project, changes its file with the statements, and opens it again as a new object.
    std::unique_ptr<TModelVirProject> Reopen(std::initializer_list<const char*> statements)
    {
        TModelVirProject* project = NewProject();
        const QString file = project->GetFileName();
        for (const char* sql : statements)
            Exec(project->Database(), QString::fromLatin1(sql));
        SetCurrentProject(nullptr);
        Dialogs.Requests.clear();
        auto reopened = std::make_unique<TModelVirProject>(file);
        reopened->OpenDatabase();
        return reopened;
    }
};

} // namespace projecttest
