#pragma once

// Combo and list boxes over pick lists of entries "number=text": they show the texts and keep
// the numbers.

#include "ControlTypes.h"
#include "DataLink.h"

#include <QComboBox>
#include <QListWidget>
#include <QVector>

#include <stdexcept>

namespace controls {

/// The items a pick list gives: the texts of the entries with "=", the number of each entry
/// (by entry position), and the item of the current value (-1 for none; the last match wins).
struct TPickListItems {
    QStringList Items;
    QVector<int> Values;    // one per entry
    QVector<int> ItemEntry; // the entry of each item
    int Selected = -1;
};

/// Raises std::invalid_argument for an entry whose part before "=" is no integer.
TPickListItems LoadPickList(const QStringList& pickList, int currentValue);

/// The trimmed parts before and after the first "="; both empty without one.
QString KeyPart(const QString& text);
QString ValuePart(const QString& text);

/// Shows Text in a list that may be typed into: the entry of that text (matched as the list
/// matches typed text) becomes the current one, so that the open list stands on it and Enter there
/// changes nothing; a text of no entry is shown with no entry current. (An editable list's
/// setCurrentText moves only its text, and the list opens on its first entry.)
void ShowComboText(QComboBox* combo, const QString& text);

class TQDComboBoxEx : public QComboBox {
    Q_OBJECT
public:
    explicit TQDComboBoxEx(QWidget* parent = nullptr);
    QStringList PickList() const { return FPickList; }
    void SetPickList(const QStringList& pickList);
    void ClearAll();
    /// The number of the selected item; 0 without one.
    int ItemValue(int index) const;
    bool AutoSizeDropDownListWidth() const { return FAutoSize; }
    void SetAutoSizeDropDownListWidth(bool on);
    int MaxDropDownListWidth() const { return FMaxWidth; }
    void SetMaxDropDownListWidth(int width);
    bool AutoPositionDropDownList = false;
    /// The width of the drop-down list.
    int DropDownWidth() const;
    int CurrentValue() const { return FCurrentValue; }
    TColor Color = clWindow;
    TColor FontColor = clWindowText;
    void ApplyColors();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showPopup() override;

private:
    void UpdateDropDownWidth();
    QStringList FPickList;
    TPickListItems FLoaded;
    int FCurrentValue = 0;
    bool FAutoSize = false;
    int FMaxWidth = 0;
};

class TListBoxEx : public QListWidget {
    Q_OBJECT
public:
    explicit TListBoxEx(QWidget* parent = nullptr);
    QStringList PickList() const { return FPickList; }
    void SetPickList(const QStringList& pickList);
    /// The hint shown for the item at a point: its text when wider than the client width + 2.
    QString HintAt(const QPoint& pos) const;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    QStringList FPickList;
    TPickListItems FLoaded;
};

/// The data-aware combo box that edits an integer field through the texts of its pick list.
class TDBStrToIntComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBStrToIntComboBox(QWidget* parent = nullptr);
    void SetDataSource(TDataSource* source) { FLink.SetSource(source); }
    void SetDataField(const QString& field) { FLink.SetFieldName(field); }
    QString DataFieldTxt() const { return FDataFieldTxt; }
    void SetDataFieldTxt(const QString& field) { FDataFieldTxt = field.trimmed(); }
    int DefaultValue = 0;
    bool ReadOnly() const { return FLink.ReadOnly(); }
    void SetReadOnly(bool on) { FLink.SetReadOnly(on); }
    QStringList PickList() const { return FPickList; }
    void SetPickList(const QStringList& pickList);
    int CurrentValue() const { return FCurrentValue; }
    /// Field to control.
    void DataChange();
    /// Control to field: the selected item's number, or DefaultValue without a selection.
    void UpdateData();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowText();
    TFieldDataLink FLink;
    QString FDataFieldTxt;
    QStringList FPickList;
    TPickListItems FLoaded;
    int FCurrentValue = 0;
    bool FLoading = false;
};

} // namespace controls
