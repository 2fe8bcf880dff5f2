#pragma once

// What the program's text edits share: background and font colours that change while focused,
// moving to the next or previous control with Return, Up and Down, a text alignment shown while
// not focused, and a selection deleted before a typed character replaces it.

#include "ControlTypes.h"

#include <QLineEdit>

namespace controls {

class TEditBase : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditBase(QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);
    /// While focused, Color and FontColor hold these and these hold the normal colours.
    TColor ColorFocus = clWindow;
    TColor ColorFontFocus = clWindowText;
    bool AutoAdvanceChar = false; // kept with the control; no effect
    bool AutoAdvanceReturn = false;
    bool AutoAdvanceUpDown = false;
    QString LookupItem;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool Focused() const { return FFocused; }
    /// The x of the unfocused text (the own painting).
    int TextX() const;

signals:
    void Entered();
    void Exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    /// A typed character, after the selection is gone; false drops it.
    virtual bool AcceptChar(QChar c);
    void SwapFocusColours();
    void ApplyColors();

private:
    TColor FColor = clWindow;
    TColor FFontColor = clWindowText;
    TAlignment FAlignment = taLeftJustify;
    bool FFocused = false;
};

} // namespace controls
