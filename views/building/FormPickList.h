#pragma once
// The pick list: a borderless drop-down under the current grid cell that lists "number=text"
// entries, shows the texts and writes the chosen number (or text) into a field of the dataset.

#include <QPointer>
#include <QStringList>
#include "CellChoicePopup.h"

#include <vector>

class QListWidget;

namespace calc {
class TSqlDataSet;
}

namespace views {

/// "12=Außenwand".
QString FormatPickListEntry(int number, const QString& text);
/// True when the two values differ by less than a millionth of the larger of |A + B| and 1.
bool PickListValuesEqual(double a, double b);

class TfoPickList : public TCellChoicePopup {
    Q_OBJECT
public:
    enum TMode { pmText = 1, pmInteger = 3, pmFloat = 6 };
    TfoPickList(calc::TSqlDataSet& dataSet, const QString& field, TMode mode, const QStringList& entries);
    /// Places the list under Anchor (screen coordinates), above it when the limit would cut it off.
    void PositionAt(const QRect& anchor, int bottomLimit);
    QListWidget* lbAuswahl = nullptr;
    /// Writes the selected entry (unless it equals the value at opening) and closes.
    void Choose();
    /// The number of the entry at Row (modes 1 and 3) or its float (mode 6).
    double EntryValue(int row) const { return FValues[static_cast<size_t>(row)]; }

protected:
    /// A popup closed by a click elsewhere writes the selection shown at that moment.
    void WriteChoice() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    calc::TSqlDataSet& FDataSet;
    QString FField;
    TMode FMode;
    double FValueAtOpening = 0;
    QString FTextAtOpening;
    std::vector<double> FValues;
};

/// The list last opened (nullptr once it closed).
TfoPickList* CurrentPickList();
/// Opens a pick list for the field under the anchor rectangle (screen coordinates); nothing without
/// entries.
TfoPickList* ShowPickList(calc::TSqlDataSet& dataSet, const QString& field, TfoPickList::TMode mode,
                          const QStringList& entries, const QRect& anchor);

} // namespace views
