#pragma once

// The program's own check boxes and radio buttons: markup captions, flat or 3-D boxes, colours
// that follow the colour schemes, and radio exclusivity among siblings of the same group.

#include "CaptionMarkup.h"
#include "DataLink.h"

#include <QPolygon>
#include <QWidget>

namespace controls {

/// The button rectangle inside the client rectangle C (exclusive right and bottom).
QRect FormatButtonRect(const QRect& client, int buttonSize, int textLinesCount, bool buttonRight);
/// The six-point tick inside box B (exclusive edges): margin by the box width, then the polygon.
QPolygon TickPolygon(const QRect& box, int marginThreshold = 14);

class TFormatBtnControlQD : public QWidget {
    Q_OBJECT
public:
    explicit TFormatBtnControlQD(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool on);
    bool ButtonRight() const { return FButtonRight; }
    void SetButtonRight(bool on);
    int ButtonSize() const { return FButtonSize; }
    virtual void SetButtonSize(int size);
    int TextLinesCount() const { return FTextLinesCount; }
    void SetTextLinesCount(int count);
    bool DrawFocusSelected() const { return FDrawFocusSelected; }
    void SetDrawFocusSelected(bool on);
    bool ClickOnChanged() const { return FClickOnChanged; }
    void SetClickOnChanged(bool on) { FClickOnChanged = on; }
    virtual bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool on);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool on);
    TColor Color() const { return FColor; }
    /// An own background colour (the control no longer shows its parent's).
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);

    QRect GetButtonRect() const;
    /// Paints caption, focus rectangle and button.
    void DrawContent(QPainter& painter, IMarkupCanvas& canvas);
    /// The control's own click (mouse, Space, accelerator).
    virtual void Click() = 0;

signals:
    void Clicked();
    /// The platform's change notification of check boxes.
    void Changed();

protected:
    virtual void DrawButton(QPainter& painter) = 0;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual bool IsCheckBox() const = 0;

    bool FInClick = false;

private:
    QString FCaption;
    bool FChecked = false;
    bool FFlat = false;
    bool FButtonRight = false;
    int FButtonSize = 13;
    int FTextLinesCount = 1;
    bool FDrawFocusSelected = true;
    bool FClickOnChanged = true;
    bool FReadOnly = false;
    bool FShowAccelChar = false;
    bool FPressed = false;
    TColor FColor = clBtnFace;
    TColor FFontColor = clWindowText;
    bool FParentColor = true;
};

class TFormatCheckBoxQD : public TFormatBtnControlQD {
    Q_OBJECT
public:
    explicit TFormatCheckBoxQD(QWidget* parent = nullptr);
    TColor ColorCheckBoxInterior = clWindow;
    TColor ColorCheckBoxTick = clWindowText;
    TColor ColorBorder = clWindowText;
    void Click() override;
    virtual void Toggle();

protected:
    void DrawButton(QPainter& painter) override;
    bool IsCheckBox() const override { return true; }
};

class TFormatRadioButtonQD : public TFormatBtnControlQD {
    Q_OBJECT
public:
    explicit TFormatRadioButtonQD(QWidget* parent = nullptr);
    TColor ColorInterior = clWindow;
    TColor ColorTick = clWindowText;
    TColor ColorBorder = clWindowText;
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index);
    void SetChecked(bool value) override;
    void SetButtonSize(int size) override;
    void Click() override;

protected:
    void DrawButton(QPainter& painter) override;
    bool IsCheckBox() const override { return false; }

private:
    void UncheckSiblings();
    bool SiblingChecked() const;
    int FGroupIndex = 0;
};

/// The check box bound to a field of a dataset; ValueChecked and ValueUnchecked are semicolon lists.
class TDBFormatCheckBoxQD : public TFormatCheckBoxQD {
    Q_OBJECT
public:
    explicit TDBFormatCheckBoxQD(QWidget* parent = nullptr);
    ~TDBFormatCheckBoxQD() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return FLink.Source(); }
    void SetDataField(const QString& field);
    QString DataField() const { return FLink.FieldName(); }
    QString ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const QString& value);
    QString ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const QString& value);
    bool UpdateOnClick = false;
    bool ReadOnly() const override { return FLink.ReadOnly(); }
    void SetReadOnly(bool on) override;

    /// True when Text is one of the entries of List (without regard to case).
    static bool ValueMatch(const QString& list, const QString& text);
    bool GetFieldState() const;
    void DataChange();
    void UpdateData();
    void Toggle() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TFieldDataLink FLink;
    QString FValueChecked = QStringLiteral("Wahr");
    QString FValueUnchecked = QStringLiteral("Falsch");
};

} // namespace controls
