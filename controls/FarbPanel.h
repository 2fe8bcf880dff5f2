#pragma once

// Light controls for the look of the pages: the gradient panel with an optional frame colour and
// separator lines, and the speed button, image and scroll box with mouse enter and leave events.

#include "ControlTypes.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

namespace controls {

/// The colour of a gradient from Start to End at I of N (per channel, rounded half to even).
TColor GradientColor(TColor start, TColor end, double i, double n);

/// A plain panel whose name gives its colour role ("head_", "light_", "dark_").
class TPanelQD : public QWidget {
    Q_OBJECT
public:
    explicit TPanelQD(QWidget* parent = nullptr);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor FColor = clBtnFace;
    TColor FFontColor = clWindowText;
    QString FCaption;
};

class TFarbPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFarbPanel(QWidget* parent = nullptr);

    TColor FarbeAnfang() const { return FFarbeAnfang; }
    void SetFarbeAnfang(TColor color);
    TColor FarbeEnde() const { return FFarbeEnde; }
    void SetFarbeEnde(TColor color);
    TColor FarbeRahmen() const { return FFarbeRahmen; }
    void SetFarbeRahmen(TColor color);
    TColor FarbeTrennLinie() const { return FFarbeTrennLinie; }
    void SetFarbeTrennLinie(TColor color);
    bool FarbModus() const { return FFarbModus; }
    void SetFarbModus(bool vertical);
    bool Trennlinie() const { return FTrennlinie; }
    void SetTrennlinie(bool on);
    bool BorderSingle() const { return FBorderSingle; }
    void SetBorderSingle(bool on);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);

    /// The gradient colour at a point of the panel.
    TColor GradientColorAt(int x, int y) const;
    /// The cached gradient line (null while none is kept).
    const QImage& GradientBitmap() const { return FBitmap; }
    /// Paints the panel on any painter.
    void DrawContent(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();
    TColor FFarbeAnfang = clBtnFace;
    TColor FFarbeEnde = clBtnFace;
    TColor FFarbeRahmen = clBlack;
    TColor FFarbeTrennLinie = clRed;
    bool FFarbModus = true;
    bool FTrennlinie = false;
    bool FBorderSingle = false;
    QString FCaption;
    TAlignment FAlignment = taLeftJustify;
    TColor FFontColor = clWindowText;
    QImage FBitmap;
};

class TSpeedButtonQD : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButtonQD(QWidget* parent = nullptr);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool on) { setAutoRaise(on); }
    void SetFontColor(TColor color);

signals:
    void MouseEnter();
    void MouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class TQDImage : public QLabel {
    Q_OBJECT
public:
    explicit TQDImage(QWidget* parent = nullptr);

signals:
    void MouseEnter();
    void MouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

/// The scroll code of a scroll-bar action (0 line up or left, 1 line down or right, ...).
int ScrollCode(int sliderAction);

class TScrollBoxEx : public QScrollArea {
    Q_OBJECT
public:
    explicit TScrollBoxEx(QWidget* parent = nullptr);

signals:
    /// After scrolling: the scroll code and whether the horizontal bar moved.
    void Scrolled(int code, bool horz);
    void MouseEnter();
    void MouseLeave();
    void KeyReleased(int key, Qt::KeyboardModifiers modifiers);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

} // namespace controls
