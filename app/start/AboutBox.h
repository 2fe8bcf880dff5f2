#pragma once

// The about box: shown as the splash while the main window is built, and as the modal information
// box of the help menu's Info command.

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace mainwindow {
class TLinkLabel;
}

namespace app {

// A dialog, so that Esc and Enter close the information box as they close any other.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    /// Display mode 1: no border, no OK button, shown at once in the screen's centre.
    void ShowAsSplash();
    /// Display mode 2: framed, with the comments line and the OK button, centred on the screen.
    void PrepareInfo();
    /// PrepareInfo, then shown modally until OK, Enter, Esc or closing.
    void ShowInfo();
    int DisplayMode() const { return FDisplayMode; }
    /// Opens the web page of a logo or link label of the box.
    void URLClick(mainwindow::TLinkLabel* sender);

private:
    void TranslateCaptions();
    /// The maker's logos and web link in pnlLogos, made once (only the information box shows them).
    void MakeLogos();

    int FDisplayMode = 0;
    QLabel* Image1;
    QLabel* ProductName;
    QLabel* lbVersion;
    QLabel* lbVersionNr;
    QLabel* lbComments;
    QLabel* lbMaker;
    QWidget* pnlLogos;
    QList<mainwindow::TLinkLabel*> FLogos; // the maker's logos, read when the box is first shown as information
    mainwindow::TLinkLabel* lblHomepage = nullptr;
    QPushButton* OKButton;
};

/// Creates the about box, shows it as the splash and answers true.
bool ShowSplash();
/// The about box of ShowSplash (none before).
TAboutBox* AboutBox();
/// Closes and frees the splash.
void CloseSplash();
/// Shows a new about box as the modal information box over Parent.
void ShowAboutInfo(QWidget* parent);

} // namespace app
