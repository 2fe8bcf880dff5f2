/*
 * Renders a rectangle of a preview page into a picture for a file or the clipboard, and runs the
 * panel where the user chooses rectangle, format and target. The panel's controls hold the state:
 * PickCorner fills the corner fields from clicks on the page, PaintFrame draws them over it, and
 * SBtnImageExportClick turns the choices into settings of the Exporter. ExportBitmap and
 * ExportJpeg reach Execute through RunExport on that same Exporter, so settings stay in force from
 * one export to the next. Execute scales the rectangle, paints form and text layer, reduces the
 * colours and writes.
 */
#include "ImageExport.h"
#include "FieldHint.h"

#include "FktDruck.h"
#include "FormLayer.h"
#include "I18NDV.h"
#include "PrintEngine.h"
#include "StdDruck.h"

#include "FileWriting.h"

#include <QBuffer>
#include <QScrollArea>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>

namespace print {

namespace {

QString UserDocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder;
}

/// The printout's name as a file name: characters a file name cannot hold become "_".
QString ProposedPictureName(const QString& extension)
{
    // Takes the first of document name, product word and "Ausschnitt" that is not blank. "A/B: 7"
    // with the extension jpg becomes "A_B_ 7.jpg".
    QString name = EngineSettings().DocumentName.trimmed();
    if (name.isEmpty())
        name = EngineSettings().ProductWord.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Ausschnitt");
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(unsafe, QStringLiteral("_"));
    return name + QLatin1Char('.') + extension;
}

TImageExportPanel::TSaveDialog& SaveDialogHook()
{
    static TImageExportPanel::TSaveDialog hook;
    return hook;
}

/// The field as an integer; 0 for text that is no number.
int FieldValue(const QLineEdit* edit)
{
    return edit->text().trimmed().toInt();
}

/// The picture in the chosen colour depth. 4 bits are stored as 16 indexed colours: no writer here
/// takes 4-bit pictures.
QImage WithPixelFormat(const QImage& image, int bits)
{
    // Threshold dithering takes the nearest colour for each pixel, so that thin lines and text are
    // not broken up into dots.
    switch (bits) {
    case 1: return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    // The index bits pick the colour: 1 red, 2 green and 4 blue at full strength, while 8 lifts
    // the remaining channels to 128. Index 1 is pure red, 9 is red with green and blue at 128, 8
    // is mid grey; 7 and 15 are both white.
    case 4: {
        QVector<QRgb> colours;
        for (int i = 0; i < 16; ++i)
            colours << qRgb((i & 1) ? 255 : (i & 8) ? 128 : 0, (i & 2) ? 255 : (i & 8) ? 128 : 0,
                            (i & 4) ? 255 : (i & 8) ? 128 : 0);
        return image.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
    }
    case 8: return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    case 16: return image.convertToFormat(QImage::Format_RGB16);
    case 24: return image.convertToFormat(QImage::Format_RGB888);
    default: return image;
    }
}

} // namespace

void TImageExport::Reset()
{
    Resolution = 1000;
    PixelFormat = 8;
    Quality = 100;
}

bool TImageExport::Execute(TFormStdDruck& preview)
{
    // Resolution is the number of page units that make 1000 pixels, so a smaller value gives a
    // larger picture: the edges 500 and 1000 become 1000 and 2000 pixels at 500, but 250 and 500
    // at 2000. Zero or less counts as 1000.
    const int s = Resolution > 0 ? Resolution : 1000;
    // The corners may come in either order; from here on x1 and y1 are the smaller ones. The
    // 64-bit products below keep large coordinates from overflowing.
    int x1 = std::min(X1, X2);
    int x2 = std::max(X1, X2);
    int y1 = std::min(Y1, Y2);
    int y2 = std::max(Y1, Y2);
    x1 = int(qint64(x1) * 1000 / s);
    y1 = int(qint64(y1) * 1000 / s);
    x2 = int(qint64(x2) * 1000 / s);
    y2 = int(qint64(y2) * 1000 / s);

    const int remembered = preview.CurrentPage;
    // Zero or less exports the page that is current. The guard below puts the old page back on
    // each return, also when the painting throws.
    if (Page > 0)
        preview.CurrentPage = Page;
    struct TRestorePage {
        TFormStdDruck& Preview;
        int Page;
        ~TRestorePage() { Preview.CurrentPage = Page; }
    } restore{preview, remembered};

    // A picture larger than the memory allows (or an empty rectangle) cannot be made.
    const qint64 pixels = qint64(x2 - x1) * qint64(y2 - y1);
    QImage image;
    // 200 million pixels at 4 bytes each come to 800 MB. The image stays null for a refused size
    // and is null after a failed allocation, so one test covers both.
    if (x2 > x1 && y2 > y1 && pixels <= qint64(200) * 1000 * 1000)
        image = QImage(x2 - x1, y2 - y1, QImage::Format_RGB32);
    if (image.isNull()) {
        ShowDVWarning(106);
        return false;
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The offset is in pixels, as x1 and y1 are already scaled: at resolution 500 the scale is
        // 2, page position 500 falls on 1000, and the offset of -1000 brings it to pixel 0.
        TPainterCanvas canvas(&painter, 1000.0 / s, QPointF(-x1, -y1), TCanvasKind::Other);
        canvas.Font.Name = preview.UserFont;
        canvas.Font.Height = 29;
        canvas.Brush.Style = TBrushStyle::Clear;
        canvas.Pen.Width = 2;
        canvas.Pen.Color = preview.FormColor;
        canvas.Font.Color = preview.FormColor;
        if (preview.FormLayerShown() && preview.FormLayer().Loaded()) {
            preview.FormLayer().FontFactor = preview.FontFactor;
            preview.FormLayer().RunFormScript(canvas);
            preview.FormLayer().Offset = QPoint();
        }
        // The form script draws on the same canvas and may leave another font name, so it is set
        // again for the text.
        canvas.Font.Name = preview.UserFont;
        if (preview.TextLayerShown())
            preview.PreviewPaintText(canvas);
    }

    const QImage picture = WithPixelFormat(image, PixelFormat);
    if (FileName == QLatin1String(ClipboardTarget)) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            // A JPEG goes to the clipboard in full colour, with neither quality nor colour depth
            // applied; a bitmap takes its chosen depth along.
            clipboard->setImage(Type == QLatin1Char('J') ? image : picture);
            return true;
        }
        return false;
    }
    // Written under a working name that takes the file's name once complete: a failed write
    // leaves what stood there, and the user is told why.
    QBuffer encoded;
    // Encoding into memory first means that a failure there does not touch the target file; reason
    // then stays empty and the message has no second line.
    bool written = encoded.open(QIODevice::WriteOnly);
    // JPEG has no palette, so the reduced picture is turned back into grey or 24-bit pixels;
    // colours lost in WithPixelFormat stay lost. The quality is kept within 1 to 100.
    if (written && Type == QLatin1Char('J'))
        written = picture.convertToFormat(picture.isGrayscale() ? QImage::Format_Grayscale8 : QImage::Format_RGB888)
                      .save(&encoded, "JPG", std::clamp(Quality, 1, 100));
    else if (written)
        written = picture.save(&encoded, "BMP");
    QString reason;
    written = written && environment::WriteWholeFile(FileName, encoded.data(), &reason);
    if (!written)
        ShowWarningText(QStringLiteral("Das Bild konnte nicht nach ") + FileName + QStringLiteral(" geschrieben werden.") +
                        (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    return written;
}

// Fills the panel's own exporter, so resolution, colour depth and quality are those last set
// there, also for a caller from outside the panel. FileName is kept even if Execute fails and
// decides the folder of the next save dialog.
static bool RunExport(TFormStdDruck& preview, QChar type, int page, int x1, int y1, int x2, int y2,
                      const QString& fileName)
{
    TImageExport& exporter = preview.ImageExportPanel().Exporter;
    exporter.Type = type;
    exporter.X1 = x1;
    exporter.Y1 = y1;
    exporter.X2 = x2;
    exporter.Y2 = y2;
    exporter.Page = page;
    exporter.FileName = fileName;
    return exporter.Execute(preview);
}

bool ExportBitmap(TFormStdDruck& preview, int page, int x1, int y1, int x2, int y2, const QString& fileName)
{
    return RunExport(preview, QLatin1Char('B'), page, x1, y1, x2, y2, fileName);
}

bool ExportJpeg(TFormStdDruck& preview, int page, int x1, int y1, int x2, int y2, const QString& fileName)
{
    return RunExport(preview, QLatin1Char('J'), page, x1, y1, x2, y2, fileName);
}

// --- the panel ----------------------------------------------------------------------------------

TImageExportPanel::TSaveDialog TImageExportPanel::SetSaveDialog(TSaveDialog dialog)
{
    // Hands back the former function so that the caller can restore it later; an empty one brings
    // the Qt dialog back.
    TSaveDialog previous = SaveDialogHook();
    SaveDialogHook() = std::move(dialog);
    return previous;
}

// Builds the controls into the preview's PanelExportImage, which must already have a box layout;
// the tab order set near the end also needs SBtnDesignMode and ScrollBox1 in place. As a child of
// the preview this object is destroyed with it.
TImageExportPanel::TImageExportPanel(TFormStdDruck& preview)
    : QObject(&preview)
    , FPreview(preview)
{
    setObjectName(QStringLiteral("ImageExportPanel"));
    QWidget* panel = preview.PanelExportImage;
    auto* row = qobject_cast<QBoxLayout*>(panel->layout());
    auto* area = new QWidget(panel);
    area->setObjectName(QStringLiteral("PanelExportControls"));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    row->addWidget(area, 1);

    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, area);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto corner = [&](const char* name, const char* value) {
        auto* e = new QLineEdit(QLatin1String(value), area);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(4);
        e->setValidator(new QIntValidator(0, 9999, e));
        environment::TellRefusedInput(e);
        e->setFixedWidth(48);
        e->setAlignment(Qt::AlignRight);
        // Connected after the starting value is in, so building the panel does not repaint the
        // page. setText sends textChanged too, so corners picked with the mouse move the frame as
        // typed ones do.
        connect(e, &QLineEdit::textChanged, this, [this] { FPreview.RepaintPage(); });
        return e;
    };
    auto combo = [&](const char* name, const QStringList& items) {
        auto* c = new QComboBox(area);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        // An index of -1 marks a list without a choice; MPExportImageClick goes by it when it
        // fills in defaults.
        c->setCurrentIndex(-1);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return c;
    };
    auto pointButton = [&](const char* name, int hint) {
        auto* b = new QToolButton(area);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        b->setToolTip(DVString(hint));
        b->setText(QStringLiteral("+"));
        // clicked is sent for a press, not for setChecked, so releasing the other button does not
        // come back here. The members are read at the press, when both buttons exist.
        connect(b, &QToolButton::clicked, this, [this, b] {
            // One group where either may be up: pressing one releases the other.
            QToolButton* other = b == SBtnExportLinksOben ? SBtnExportRechtsUnten : SBtnExportLinksOben;
            if (b->isChecked())
                other->setChecked(false);
            SBtnExportClick();
        });
        return b;
    };

    LabelAusschnitt = label("LabelAusschnitt", DVString(71) + QLatin1Char(':'));
    EditExportLinks = corner("EditExportLinks", "500");
    EditExportOben = corner("EditExportOben", "500");
    EditExportRechts = corner("EditExportRechts", "1000");
    EditExportUnten = corner("EditExportUnten", "1000");
    SBtnExportLinksOben = pointButton("SBtnExportLinksOben", 66);
    SBtnExportLinksOben->setText(QStringLiteral("↖"));
    SBtnExportRechtsUnten = pointButton("SBtnExportRechtsUnten", 67);
    SBtnExportRechtsUnten->setText(QStringLiteral("↘"));
    // Tab as on screen: each corner's button before its two fields.
    QWidget::setTabOrder(SBtnExportLinksOben, EditExportLinks);
    QWidget::setTabOrder(EditExportLinks, EditExportOben);
    QWidget::setTabOrder(EditExportOben, SBtnExportRechtsUnten);
    QWidget::setTabOrder(SBtnExportRechtsUnten, EditExportRechts);
    QWidget::setTabOrder(EditExportRechts, EditExportUnten);
    LabelMassstab = label("LabelMassstab", DVString(72) + QStringLiteral(" 1/10 mm"));
    LabelExportHinweis = label("LabelExportHinweis", DVString(70));
    LabelExportHinweis->setStyleSheet(QStringLiteral("color: #a00000;"));
    LabelExportHinweis->hide();

    LabelTyp = label("LabelTyp", DVString(73) + QLatin1Char(':'));
    // The click handlers go by an item's position, here 1 for JPEG. The same holds for the lists
    // of colours, compression, resolution and target, whose items must not be moved without the
    // matching cases and tables.
    ComboBoxExportTyp = combo("ComboBoxExportTyp", {DVString(77), DVString(78)});
    LabelFarben = label("LabelFarben", DVString(43) + QLatin1Char(':'));
    ComboBoxExportFarben = combo("ComboBoxExportFarben", {QStringLiteral("32000"), QStringLiteral("24000"),
                                                          QStringLiteral("16000"), QStringLiteral("256"),
                                                          QStringLiteral("16"), DVString(79)});
    LabelKompression = label("LabelKompression", DVString(75) + QLatin1Char(':'));
    ComboBoxExportKompr = combo("ComboBoxExportKompr", {QStringLiteral("0 %"), QStringLiteral("20 %"), QStringLiteral("40 %"),
                                                        QStringLiteral("60 %"), QStringLiteral("80 %"), QStringLiteral("95 %")});
    LabelDateigroesse = label("LabelDateigroesse", DVString(74) + QLatin1Char(':'));
    ComboBoxExportAufl = combo("ComboBoxExportAufl", {DVString(80), DVString(81), DVString(82), DVString(83)});
    LabelZiel = label("LabelZiel", DVString(76) + QLatin1Char(':'));
    ComboBoxExportZiel = combo("ComboBoxExportZiel", {DVString(84), DVString(85), DVString(86)});
    // activated comes with a choice by the user, not with setCurrentIndex, so MPExportImageClick
    // calls the handler itself after setting the default.
    connect(ComboBoxExportTyp, &QComboBox::activated, this, [this] { ComboBoxExportTypClick(); });

    SBtnImageExport = new QToolButton(area);
    SBtnImageExport->setObjectName(QStringLiteral("SBtnImageExport"));
    SBtnImageExport->setText(DVString(69));
    SBtnImageExport->setToolTip(DVString(68));
    SBtnImageExport->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(SBtnImageExport, &QToolButton::clicked, this, [this] { SBtnImageExportClick(); });
    SBtnExportClose = new QToolButton(area);
    SBtnExportClose->setObjectName(QStringLiteral("SBtnExportClose"));
    SBtnExportClose->setText(DVString(217));
    connect(SBtnExportClose, &QToolButton::clicked, this, [this] { SBtnExportCloseClick(); });

    // Row 0: the rectangle; rows 1 and 2: the picture's kind and target (in two rows, so that the
    // panel fits a small screen).
    auto* corners = new QHBoxLayout;
    corners->setSpacing(4);
    for (QWidget* w : std::initializer_list<QWidget*>{SBtnExportLinksOben, EditExportLinks, EditExportOben,
                                                      SBtnExportRechtsUnten, EditExportRechts, EditExportUnten,
                                                      LabelMassstab})
        corners->addWidget(w);
    corners->addWidget(LabelExportHinweis, 1);
    grid->addWidget(LabelAusschnitt, 0, 0);
    grid->addLayout(corners, 0, 1, 1, 9);
    // Three pairs go to a row, two columns to a pair: cell 4 lands in row 2, columns 2 and 3. That
    // leaves columns 4 and 5 of this row to the two buttons below.
    int cell = 0;
    for (auto [l, c] : {std::pair<QLabel*, QComboBox*>{LabelTyp, ComboBoxExportTyp}, {LabelFarben, ComboBoxExportFarben},
                        {LabelKompression, ComboBoxExportKompr}, {LabelDateigroesse, ComboBoxExportAufl},
                        {LabelZiel, ComboBoxExportZiel}}) {
        grid->addWidget(l, 1 + cell / 3, 2 * (cell % 3));
        grid->addWidget(c, 1 + cell / 3, 2 * (cell % 3) + 1);
        ++cell;
    }
    grid->addWidget(SBtnImageExport, 2, 4);
    grid->addWidget(SBtnExportClose, 2, 5);
    grid->setColumnStretch(6, 1);

    // Tab as the preview stands: after the tool bar and the mode buttons left of the panel, row by
    // row, and before the page below.
    QWidget* previous = preview.SBtnDesignMode;
    for (QWidget* w : std::initializer_list<QWidget*>{SBtnExportLinksOben, EditExportLinks, EditExportOben, SBtnExportRechtsUnten,
                                                      EditExportRechts, EditExportUnten, ComboBoxExportTyp, ComboBoxExportFarben,
                                                      ComboBoxExportKompr, ComboBoxExportAufl, ComboBoxExportZiel, SBtnImageExport,
                                                      SBtnExportClose, preview.ScrollBox1}) {
        // setTabOrder moves the second widget right behind the first, so the chain holds only when
        // it is built link by link from the front.
        QWidget::setTabOrder(previous, w);
        previous = w;
    }

    auto* separator = new QFrame(&preview);
    separator->setObjectName(QStringLiteral("PanelExportImageTrenn"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->hide();
    if (auto* outer = qobject_cast<QBoxLayout*>(preview.layout()))
        outer->insertWidget(outer->indexOf(panel) + 1, separator);
    PanelExportImageTrenn = separator;
}

bool TImageExportPanel::Visible() const
{
    return FPreview.PanelExportImage->isVisible();
}

void TImageExportPanel::MPExportImageClick()
{
    FPreview.PanelExportImage->show();
    PanelExportImageTrenn->show();
    // Leaves a list alone once something is chosen, so the panel reopens with the last choices.
    // The first opening gives JPEG, 16 bits, quality 100 and resolution 2000, which turns the
    // starting rectangle of 500 to 1000 into 250 by 250 pixels.
    auto defaultIndex = [](QComboBox* c, int index) {
        if (c->currentIndex() < 0)
            c->setCurrentIndex(index);
    };
    defaultIndex(ComboBoxExportTyp, 1);
    defaultIndex(ComboBoxExportFarben, 2);
    defaultIndex(ComboBoxExportKompr, 0);
    defaultIndex(ComboBoxExportAufl, 2);
    defaultIndex(ComboBoxExportZiel, 0);
    ComboBoxExportTypClick();
    SBtnExportLinksOben->setChecked(true);
    SBtnExportRechtsUnten->setChecked(false);
    SBtnExportClick();
    FPreview.RepaintPage();
    // The user goes on in the panel the key opened, at its first control.
    SBtnExportLinksOben->setFocus(Qt::ShortcutFocusReason);
}

void TImageExportPanel::SBtnExportClick()
{
    LabelExportHinweis->setVisible(SBtnExportLinksOben->isChecked() || SBtnExportRechtsUnten->isChecked());
}

void TImageExportPanel::ComboBoxExportTypClick()
{
    // Compression has a meaning for JPEG alone; the choice is kept while the list is disabled.
    ComboBoxExportKompr->setEnabled(ComboBoxExportTyp->currentIndex() == 1);
}

// Answers true when the click was used for a corner and false when no corner was waiting for one.
// The first click fills the upper left fields and arms the other button, the second fills the
// lower right fields and ends the picking.
bool TImageExportPanel::PickCorner(const QPoint& at)
{
    if (!Visible())
        return false;
    // From screen to page units: at Zoom 2000 a click 250 pixels right of the margin is 500.
    const int x = (at.x() - FPreview.MarginX) * FPreview.Zoom / 1000;
    const int y = (at.y() - FPreview.MarginY) * FPreview.Zoom / 1000;
    if (SBtnExportLinksOben->isChecked()) {
        EditExportLinks->setText(QString::number(x));
        EditExportOben->setText(QString::number(y));
        SBtnExportLinksOben->setChecked(false);
        SBtnExportRechtsUnten->setChecked(true);
        return true;
    }
    if (SBtnExportRechtsUnten->isChecked()) {
        EditExportRechts->setText(QString::number(x));
        EditExportUnten->setText(QString::number(y));
        SBtnExportRechtsUnten->setChecked(false);
        LabelExportHinweis->hide();
        return true;
    }
    return false;
}

void TImageExportPanel::PaintFrame(QPainter& painter, TPainterCanvas& canvas) const
{
    // The canvas counts y upwards, so the distances from the top go in negated. normalized accepts
    // corners in either order, as Execute does.
    const TBox box{FieldValue(EditExportLinks), -FieldValue(EditExportOben), FieldValue(EditExportRechts),
                   -FieldValue(EditExportUnten)};
    const QRectF r = canvas.MapBox(box).normalized();
    painter.save();
    // The XOR fill keeps the page readable under the frame.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::NoPen);
    painter.fillRect(r, PrintColor(0x400000));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    painter.restore();
}

bool TImageExportPanel::SBtnImageExportClick()
{
    const bool jpeg = ComboBoxExportTyp->currentIndex() == 1;
    const QString extension = jpeg ? QStringLiteral("jpg") : QStringLiteral("bmp");
    QString fileName;
    const int target = ComboBoxExportZiel->currentIndex();
    // Position 1 writes a temporary file that is opened afterwards, 2 goes to the clipboard; 0 and
    // an empty selection ask for a file.
    if (target == 1) {
        fileName = EngineSettings().TempFolder + QStringLiteral("Temp.") + extension;
    } else if (target == 2) {
        fileName = QLatin1String(ClipboardTarget);
    } else {
        // The first picture is offered in the user's documents under the printout's name; later
        // ones in the folder of the last picture.
        const bool first = Exporter.FileName.isEmpty() || Exporter.FileName == QLatin1String(ClipboardTarget);
        const QString folder = first ? UserDocumentsFolder() : QFileInfo(Exporter.FileName).absolutePath();
        const QString proposed = ProposedPictureName(extension);
        if (SaveDialogHook())
            fileName = SaveDialogHook()(folder, proposed);
        else
            fileName = QFileDialog::getSaveFileName(&FPreview, QString(), QDir(folder).filePath(proposed));
        if (fileName.isEmpty())
            return false;
    }
    // The cases follow the list of colours; position 3, the 256 colours, and an empty selection
    // both take the default of 8 bits.
    switch (ComboBoxExportFarben->currentIndex()) {
    case 0: Exporter.PixelFormat = 32; break;
    case 1: Exporter.PixelFormat = 24; break;
    case 2: Exporter.PixelFormat = 16; break;
    case 4: Exporter.PixelFormat = 4; break;
    case 5: Exporter.PixelFormat = 1; break;
    default: Exporter.PixelFormat = 8; break;
    }
    // The list names the compression while the writer wants the quality: "20 %" becomes 80 and "95
    // %" becomes 1.
    static const int qualities[] = {100, 80, 60, 40, 20, 1};
    const int compression = ComboBoxExportKompr->currentIndex();
    Exporter.Quality = compression >= 0 && compression < 6 ? qualities[compression] : 100;
    static const int resolutions[] = {500, 1000, 2000, 4000};
    const int resolution = ComboBoxExportAufl->currentIndex();
    if (resolution >= 0 && resolution < 4)
        Exporter.Resolution = resolutions[resolution];
    const int left = FieldValue(EditExportLinks);
    const int top = FieldValue(EditExportOben);
    const int right = FieldValue(EditExportRechts);
    const int bottom = FieldValue(EditExportUnten);
    const bool done = jpeg ? ExportJpeg(FPreview, 0, left, top, right, bottom, fileName)
                           : ExportBitmap(FPreview, 0, left, top, right, bottom, fileName);
    if (done && target == 1)
        OpenDocument(fileName, EngineSettings().TempFolder);
    return done;
}

void TImageExportPanel::SBtnExportCloseClick()
{
    FPreview.PanelExportImage->hide();
    PanelExportImageTrenn->hide();
    // Repainted after hiding, so that Visible() already answers false when the page is drawn.
    FPreview.RepaintPage();
}

} // namespace print

#include "moc_ImageExport.cpp"
