/*
 * Declares painted widgets that carry their own TColor values instead of leaving their look to the
 * palette alone. The group box and the radio group each hold a frame colour, font colour and
 * caption, and DrawGroupFrame and GroupColor take such values as parameters so that both can share
 * them. The radio group keeps its item texts, the selected index and a list of button widgets, and
 * every button points back to its group. The check box hands source, field and read-only state to
 * a TFieldDataLink and has one method for each direction between field and box. Plain public
 * fields run no code when assigned, so a caller follows them with update().
 */
#pragma once

// Group box with a chosen frame colour, the radio group of the program's own radio buttons, the
// data-aware check box and the colour button.

#include "FormatCheckBoxQD.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVector>

namespace controls {

/// Where the radio group puts its buttons: (count + columns - 1) div columns buttons per column.
QVector<QRect> ArrangeRadioButtons(int count, int columns, int width, int height, int textHeight,
                                   bool rightToLeft = false, int clientWidth = 0);

/// The group frame and caption of both group controls; the caption stands on Background.
void DrawGroupFrame(QPainter& painter, QWidget* group, const QString& caption, bool ctl3D, TColor colorBorder,
                    const QColor& background, TColor fontColor);
/// The group's colour: its parent's with ParentColor, else its own.
QColor GroupColor(const QWidget* group, bool parentColor, TColor color);

class TGroupBoxQD : public QWidget {
    Q_OBJECT
public:
    explicit TGroupBoxQD(QWidget* parent = nullptr);
    TColor ColorBorder() const { return FColorBorder; }
    void SetColorBorder(TColor color);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // A plain field: changing it on a visible box needs an update() from the caller before the
    // frame is drawn anew.
    bool Ctl3D = false;
    /// Without ParentColor the group is filled with Color.
    bool ParentColor = true;
    // Read only when painting without ParentColor. System colours such as clBtnFace are resolved
    // at the time they are converted for drawing.
    TColor Color = clBtnFace;
    TColor FontColor = clWindowText;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor FColorBorder = clWindowFrame;
    QString FCaption;
};

class TCustomRadioGroupQD;

// One button of a radio group. It overrides the key handling of its base because the arrow keys
// and the selection concern the whole group, not the single button.
class TGroupButtonQD : public TFormatRadioButtonQD {
    Q_OBJECT
public:
    explicit TGroupButtonQD(TCustomRadioGroupQD* group);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Set from the constructor argument. The friend declaration in the group lets the button reach
    // private members such as ButtonClicked.
    TCustomRadioGroupQD* FGroup;
};

class TCustomRadioGroupQD : public QWidget {
    Q_OBJECT
public:
    explicit TCustomRadioGroupQD(QWidget* parent = nullptr);

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& items);
    // Position in Items, or -1 as long as nothing is selected, which is the state after
    // construction.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    int Columns() const { return FColumns; }
    void SetColumns(int columns);
    bool ClickOnChanged() const { return FClickOnChanged; }
    void SetClickOnChanged(bool on);
    bool FlatButtons() const { return FFlatButtons; }
    void SetFlatButtons(bool on);
    int ButtonSize() const { return FButtonSize; }
    void SetButtonSize(int size);
    void SetButtonColors(TColor border, TColor interior, TColor tick);
    TColor ColorBorder() const { return FColorBorder; }
    void SetColorBorder(TColor color);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);
    bool MouseInAction = true;
    bool Ctl3D = false;
    bool ParentColor = true;
    TColor Color = clBtnFace;
    // Returns the group's own list, not a copy. It changes along with the group, so take a copy
    // before doing anything that may add or remove buttons while looping.
    const QList<TGroupButtonQD*>& Buttons() const { return FButtons; }
    /// May the user change the selection.
    virtual bool CanChange() { return true; }
    void ArrangeButtons();

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TGroupButtonQD;
    void ButtonClicked(TGroupButtonQD* button);
    void SetButtonCount(int count);
    void UpdateButtons();
    QStringList FItems;
    int FItemIndex = -1;
    // With 7 buttons in 3 columns the formula at ArrangeRadioButtons gives (7 + 3 - 1) div 3 = 3
    // per column, so the last column holds one. The count is a divisor there and has to stay above
    // zero.
    int FColumns = 1;
    bool FClickOnChanged = true;
    bool FFlatButtons = true;
    int FButtonSize = 11;
    TColor FButtonColorBorder = clWindowText;
    TColor FButtonColorInterior = clWindow;
    TColor FButtonColorTick = clWindowText;
    TColor FColorBorder = clWindowFrame;
    TColor FFontColor = clWindowText;
    QString FCaption;
    QList<TGroupButtonQD*> FButtons;
    bool FUpdating = false;
};

// Adds no behaviour. Q_OBJECT gives it a meta-object of its own, and a qobject_cast to
// TCustomRadioGroupQD still matches it, which is how the scheme code finds it.
class TRadioGroupQD : public TCustomRadioGroupQD {
    Q_OBJECT
public:
    using TCustomRadioGroupQD::TCustomRadioGroupQD;
};

/// The check box bound to a dataset field; Flat gives the flat button look.
class TDBCheckBoxQD : public QCheckBox {
    Q_OBJECT
public:
    explicit TDBCheckBoxQD(QWidget* parent = nullptr);
    // Source, field name and read-only state live in the link alone; the box keeps no second copy
    // that could differ.
    void SetDataSource(TDataSource* source) { FLink.SetSource(source); }
    void SetDataField(const QString& field) { FLink.SetFieldName(field); }
    bool ReadOnly() const { return FLink.ReadOnly(); }
    void SetReadOnly(bool on) { FLink.SetReadOnly(on); }
    QString ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const QString& value);
    QString ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const QString& value);
    bool UpdateOnClick = false;
    bool Flat() const { return FFlat; }
    void SetFlat(bool on);
    void SetFontColor(TColor color);
    /// Field to box.
    void DataChange();
    /// Box to field.
    void UpdateData();

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TFieldDataLink FLink;
    QString FValueChecked = BoolTrueText;
    QString FValueUnchecked = BoolFalseText;
    bool FFlat = false;
};

// ButtonColor goes through a setter while FontColor is a plain field, so code that sets both calls
// update() after the second one.
class TColorBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TColorBtn(QWidget* parent = nullptr);
    TColor ButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor color);
    bool Frame3D = false;
    TColor FontColor = clWindowText;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor FButtonColor = clBtnFace;
};

} // namespace controls
