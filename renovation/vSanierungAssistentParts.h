#pragma once

// What the assistant's own source files share and nobody else includes: the rows behind the
// insulation page and the size boxes of the radiator page, the text and label helpers, the hooks the
// window fills, and the first circuit of a building.

#include "vSanierungAssistent.h"

#include "frmMeldungI18N.h"
#include "modBuilding.h"
#include "modSanierung.h"
#include "modVirCircuit.h"

#include "NumEdit.h"

#include <QLabel>

namespace renovation {

// --- one row of the insulation page ---------------------------------------------------------------

struct TFrSanierAssist::TInsulationRow {
    QString Code;
    bool Replacement = false; // window or door
    int DefaultThickness = 0;
    bool calc::TModelVirSanierung::*Flag = nullptr;
    double calc::TModelVirSanierung::*Thickness = nullptr;
    bool calc::TModelVirSanierung::*Replace = nullptr;
    QCheckBox* Add = nullptr;
    QCheckBox* ReplaceBox = nullptr;
    controls::TNumEdit* Edit = nullptr;
    QToolButton* Plus = nullptr;
    QToolButton* Minus = nullptr;
    QComboBox* Names = nullptr;
    QComboBox* Values = nullptr;
    QLabel* Ist = nullptr;
    QLabel* San = nullptr;
    QToolButton* Image = nullptr;
};

struct TFrSanierAssist::TSizeBox {
    QComboBox* Box = nullptr;
    int calc::TModelVirSanierung::*Field = nullptr;
};

namespace assistant {

inline TPumpChooser& PumpChooser()
{
    static TPumpChooser chooser;
    return chooser;
}

inline TProductCatalogueBrowser& CatalogueBrowser()
{
    static TProductCatalogueBrowser browser;
    return browser;
}

inline QLabel* Label(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

inline calc::TModelVirCircuit* CircuitAt(calc::TModelVirBuilding* building, int index)
{
    if (!building || index < 0 || index >= building->Circuits().Count())
        return nullptr;
    return building->Circuits().Item<calc::TModelVirCircuit>(index);
}

} // namespace assistant

} // namespace renovation
