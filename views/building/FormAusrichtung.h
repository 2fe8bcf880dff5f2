#pragma once
// The orientation pop-up: a compass rose under a grid cell that writes the picked direction, in
// degrees clockwise from north, into an integer field of the dataset when it closes.

#include "CellChoicePopup.h"

namespace calc {
class TSqlDataSet;
}

namespace views {

class TCompass;

class TfoAusrichtung : public TCellChoicePopup {
    Q_OBJECT
public:
    TfoAusrichtung(calc::TSqlDataSet& dataSet, const QString& field);
    TCompass* cpCompass = nullptr;
    int ValueAtOpening() const { return FValueAtOpening; }

protected:
    void WriteChoice() override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    calc::TSqlDataSet& FDataSet;
    QString FField;
    int FValueAtOpening = 0;
};

/// Opens the dialog with its top left corner at the bottom left of Anchor (screen coordinates).
TfoAusrichtung* ShowOrientationDialogAt(const QRect& anchor, calc::TSqlDataSet& dataSet, const QString& field);
/// The dialog last opened (nullptr once it closed).
TfoAusrichtung* CurrentOrientationDialog();

} // namespace views
