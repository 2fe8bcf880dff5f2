// The command walks of the file commands: the window with the XML exchange registered and its
// folder in the test's own.
#pragma once

#include "CommandWalkSupport.h"

#include "XmlExchange.h"

namespace programtest {

class TCommandWalkFiles : public TCommandWalk {
protected:
    void SetUp() override
    {
        TCommandWalk::SetUp();
        QDir(Temp.path()).mkpath(QStringLiteral("XML"));
        environment::Path().XmlDir = Temp.filePath(QStringLiteral("XML")) + QLatin1Char('/');
        mainwindow::RegisterXmlExchange(*Form);
    }
};

} // namespace programtest
