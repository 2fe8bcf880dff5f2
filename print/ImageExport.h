#pragma once

// Export of a rectangular part of a preview page as a picture (Windows bitmap or JPEG) to a file,
// to a temporary file opened at once, or to the clipboard. TImageExport draws and writes the
// picture; TImageExportPanel is the preview's panel where the user sets the rectangle (typed in
// 0.1 mm or picked with two clicks on the page), type, colours, compression, resolution and target.

#include <QObject>
#include <QPoint>
#include <functional>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QToolButton;
class QWidget;

namespace print {

class TFormStdDruck;
class TPainterCanvas;

/// The file name that puts the picture on the clipboard.
inline constexpr const char* ClipboardTarget = "CLIPBOARD";

class TImageExport {
public:
    TImageExport() { Reset(); }

    QChar Type = QLatin1Char('J'); ///< "B" bitmap, "J" JPEG
    int X1 = 0;                    ///< the rectangle, 0.1 mm, y downward from the top edge
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int Page = 0; ///< 0 or less: the page shown
    QString FileName;
    int Resolution = 1000; ///< 0.1 mm per 1000 pixels
    int PixelFormat = 8;   ///< bits per pixel: 1, 4, 8, 16, 24 or 32
    int Quality = 100;     ///< JPEG quality 1 ... 100

    /// Resolution 1000, 8 bits per pixel, quality 100.
    void Reset();
    /// Draws the rectangle of the page of the preview and writes the picture. False (after text
    /// 106) when the picture cannot be made, or when it could not be written.
    bool Execute(TFormStdDruck& preview);
};

bool ExportBitmap(TFormStdDruck& preview, int page, int x1, int y1, int x2, int y2, const QString& fileName);
bool ExportJpeg(TFormStdDruck& preview, int page, int x1, int y1, int x2, int y2, const QString& fileName);

/// The export controls inside the preview's panel PanelExportImage.
class TImageExportPanel : public QObject {
    Q_OBJECT
public:
    explicit TImageExportPanel(TFormStdDruck& preview);

    QWidget* PanelExportImageTrenn = nullptr;
    QLabel* LabelAusschnitt = nullptr;
    QLineEdit* EditExportLinks = nullptr;
    QLineEdit* EditExportOben = nullptr;
    QLineEdit* EditExportRechts = nullptr;
    QLineEdit* EditExportUnten = nullptr;
    QLabel* LabelMassstab = nullptr;
    QToolButton* SBtnExportLinksOben = nullptr;
    QToolButton* SBtnExportRechtsUnten = nullptr;
    QLabel* LabelExportHinweis = nullptr;
    QLabel* LabelTyp = nullptr;
    QComboBox* ComboBoxExportTyp = nullptr;
    QLabel* LabelFarben = nullptr;
    QComboBox* ComboBoxExportFarben = nullptr;
    QLabel* LabelKompression = nullptr;
    QComboBox* ComboBoxExportKompr = nullptr;
    QLabel* LabelDateigroesse = nullptr;
    QComboBox* ComboBoxExportAufl = nullptr;
    QLabel* LabelZiel = nullptr;
    QComboBox* ComboBoxExportZiel = nullptr;
    QToolButton* SBtnImageExport = nullptr;
    QToolButton* SBtnExportClose = nullptr;

    TImageExport Exporter;

    void MPExportImageClick();
    void SBtnExportClick();
    void ComboBoxExportTypClick();
    /// Answers false when nothing was exported (dialog cancelled, picture not made).
    bool SBtnImageExportClick();
    void SBtnExportCloseClick();
    bool Visible() const;
    /// A click on the page at a paint-box point while a point button is down sets that corner.
    /// True when it did.
    bool PickCorner(const QPoint& at);
    /// The export frame over the page (while the panel is visible).
    void PaintFrame(QPainter& painter, TPainterCanvas& canvas) const;

    /// Chooses the target file of "to a file" (the save dialog); tests replace it.
    using TSaveDialog = std::function<QString(const QString& folder, const QString& fileName)>;
    static TSaveDialog SetSaveDialog(TSaveDialog dialog);

private:
    TFormStdDruck& FPreview;
};

} // namespace print
