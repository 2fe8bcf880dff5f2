#pragma once

// The push button with a glyph and a caption in a flat look of its own: a one-pixel edge, a face
// in ButtonColor, glyphs that can stay grey until the mouse is over the button, stock kinds and
// held-down groups.

#include "ButtonGlyph.h"

#include <QPushButton>

namespace controls {

enum TFlatBorderStyle { fbsFlat, fbsFrame, fbsExtraFlat, fbs3D };
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll, bkCloseEx };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };

/// The stock glyph of a kind: two cells (normal, disabled) on an olive background.
QImage GetFlatButtonGlyph(TBitBtnKind kind);

class TFlatBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TFlatBitBtn(QWidget* parent = nullptr);
    ~TFlatBitBtn() override;

    TColor ButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor color);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);
    TFlatBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFlatBorderStyle style);
    const QImage& Glyph() const { return FGlyph.Glyph(); }
    void SetGlyph(const QImage& bitmap);
    int NumGlyphs() const { return FGlyph.NumGlyphs(); }
    void SetNumGlyphs(int n);
    TBitBtnKind Kind();
    void SetKind(TBitBtnKind kind);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    bool GrayedInactive() const { return FGrayedInactive; }
    void SetGrayedInactive(bool on);
    bool DrawFocus() const { return FDrawFocus; }
    void SetDrawFocus(bool on);
    bool PaintFocusRect = true;
    bool Down() const { return FDown; }
    void SetDown(bool down);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool on);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle style);
    int ModalResult = 0;
    bool IsCancel = false;
    void SetDefaultButton(bool on);
    bool Hot() const { return FHot; }
    TButtonGlyph& GlyphObject() { return FGlyph; }
    /// The state the last paint used.
    TFlatButtonState PaintedState() const { return FPaintedState; }
    /// Where the last paint put glyph and caption.
    TGlyphLayout PaintedLayout() const { return FPaintedLayout; }
    /// The number of flat buttons alive.
    static int LiveCount();

signals:
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void nextCheckState() override {}

private:
    void SetHot(bool hot);
    void UpdateHot();
    void ReleaseGroup();
    void KindClicked();
    TButtonGlyph FGlyph;
    TColor FButtonColor = clBtnFace;
    TColor FFontColor = clWindowText;
    TFlatBorderStyle FBorderStyle = fbsFlat;
    TBitBtnKind FKind = bkCustom;
    bool FGlyphModified = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FGrayedInactive = false;
    bool FDrawFocus = true;
    bool FDown = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    TButtonStyle FStyle = bsAutoDetect;
    bool FHot = false;
    TFlatButtonState FPaintedState = fsUp;
    TGlyphLayout FPaintedLayout;
};

} // namespace controls
