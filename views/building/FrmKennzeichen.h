#pragma once
// The element-type picker: the ten kinds of building element as pictures and radio buttons in four
// groups; one click chooses the kind and closes the window.

#include <QDialog>

#include <map>
#include <vector>

class QLabel;
class QRadioButton;

namespace views {

class TFormKennzeichen : public QDialog {
    Q_OBJECT
public:
    /// Preset: the kind checked at the start (model numbering 1 .. 10; the roof for 0).
    explicit TFormKennzeichen(int preset, QWidget* parent = nullptr);
    int SelectedKind() const { return FSelected; }
    QRadioButton* Button(int kind) const { return FButtons.at(kind); }
    QLabel* Picture(int kind) const { return FPictures.at(kind); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RBtnClick(int kind);
    int FSelected = 0;
    std::map<int, QRadioButton*> FButtons;
    std::map<int, QLabel*> FPictures;
    std::vector<int> FReadingOrder; // the kinds as the panels show them, row by row
};

/// Shows the picker modally; the chosen kind, or 0 when it was closed without a choice.
int ShowElementTypePicker(int preset);

} // namespace views
