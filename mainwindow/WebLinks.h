#pragma once

// The web pages that the window's logos, the start page's links and the about box open. Their
// addresses are configuration: section [Links] of "QN.ini", one key per link; without a key the
// link opens a neutral placeholder page. Only http and https addresses are ever opened.

#include <QLabel>
#include <QString>

namespace mainwindow {

/// The address of a link: "QN.ini" [Links] <key>, else its placeholder; empty for an unknown key.
QString LinkAddress(const QString& key);

/// Opens the address of the link in the desktop's browser (OpenURL); false when it was not opened.
bool OpenLink(const QString& key);

/// A picture or a caption that opens its link when clicked: hand cursor, the address as its hint.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    TLinkLabel(const QString& name, const QString& linkKey, QWidget* parent = nullptr);
    QString LinkKey() const { return FLinkKey; }
    /// Opens the label's link (the handler every logo and link label shares).
    void URLClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString FLinkKey;
};

/// The three logo pictures of the window's icon panel and the about box (drawn at build time into
/// the images folder as "Logos/Logo1.png" ... "Logos/Logo3.png"), with their link keys.
QString LogoPicturePath(int number);
QString LogoLinkKey(int number);

} // namespace mainwindow
