/*
 * Free functions that give the forms' widgets their common look and behaviour and keep no
 * changeable state of their own. Column widths travel to and from the INI file under a key built
 * in one place, image loading and masking feed the image lists, two forms can hand their placement
 * to each other, and the text drawing functions share one decoder for alignment codes. Colours
 * arrive as TColor values and pass through ColorFromTColor before Qt sees them.
 */
#include "ToolsQNUi.h"

#include "GlobalQN.h"
#include "logger.h"

#include <QAbstractButton>
#include <iterator>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QTableView>
#include <QTreeView>
#include <QUrl>

#include <cstring>

namespace environment {

QColor ColorFromTColor(TColor color)
{
    // System colours ($FF0000nn) stand for the desktop's element colours; fixed values keep the
    // look, and with it owner-drawn pictures, the same on every machine.
    if ((color & 0xFF000000u) == 0xFF000000u) {
        // Indexed by the low byte of the system colour. The entries are in Qt's RRGGBB order, the
        // reverse of a TColor, so a new one must not be copied from a $00BBGGRR value.
        static const QRgb system[] = {
            0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
            0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54,
            0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF,
            0xF0F0F0,
        };
        const unsigned index = color & 0xFFu;
        // An index past the end of the table gives black. QColor ignores the alpha byte of a QRgb,
        // so these entries come out opaque.
        return QColor(index < std::size(system) ? system[index] : 0x000000);
    }
    // Red sits in the lowest byte: $00DCE8E8 gives red 232, green 232, blue 220.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// --- grid column widths ------------------------------------------------------------------------

namespace {

// Table and tree views keep their column header under different names. Any other view yields
// nullptr, on which saving answers false and loading does nothing.
QHeaderView* ColumnHeader(const QAbstractItemView* grid)
{
    if (const auto* table = qobject_cast<const QTableView*>(grid))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(grid))
        return tree->header();
    return nullptr;
}

// Grid "Grid1" with number 2 gives "Grid12_Width". Saving and loading both build the key here, so
// renaming a grid object cuts it off from the widths stored earlier.
QString WidthKey(const QAbstractItemView* grid, int number)
{
    return grid->objectName() + QString::number(number).trimmed() + QStringLiteral("_Width");
}

} // namespace

bool SaveGridColumnWidths(const QAbstractItemView* grid, int number, const QString& section)
{
    const QHeaderView* header = grid ? ColumnHeader(grid) : nullptr;
    if (!header || QNIniPath().isEmpty())
        return false;
    // Three columns of 80, 120 and 60 px are written as "80|120|60|", in the header's logical
    // order, which resizeSection uses again on loading.
    QString text;
    for (int i = 0; i < header->count(); ++i)
        text += QString::number(header->sectionSize(i)) + QLatin1Char('|');
    return SharedIniWriteString(section, WidthKey(grid, number), text, QNIniPath());
}

void LoadGridColumnWidths(QAbstractItemView* grid, int number, const QString& section)
{
    QHeaderView* header = grid ? ColumnHeader(grid) : nullptr;
    if (!header || QNIniPath().isEmpty())
        return;
    QString text;
    SharedIniReadString(section, WidthKey(grid, number), QString(), text, QNIniPath());
    if (text.isEmpty())
        return;
    // The closing separator has to go first: "80|120|60|" would split into four parts, the last
    // one empty, and fail the column count below.
    if (text.endsWith(QLatin1Char('|')))
        text.chop(1);
    const QStringList parts = text.split(QLatin1Char('|'));
    // Widths stored for another set of columns are dropped as a whole, because a partial match
    // could give a width to the wrong column.
    if (parts.size() != header->count())
        return;
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int width = parts[i].trimmed().toInt(&ok);
        if (ok)
            header->resizeSection(i, width);
    }
}

// --- images ------------------------------------------------------------------------------------

bool ImagesEqual(int index1, int index2, const TImageList& images)
{
    // An index outside the list compares as unequal, so callers need no range check of their own.
    if (index1 < 0 || index2 < 0 || index1 >= images.size() || index2 >= images.size())
        return false;
    const QImage& a = images[index1];
    const QImage& b = images[index2];
    if (a.height() == 0)
        return true;
    if (b.height() < a.height())
        return false;
    const qsizetype bytes = a.width();
    if (bytes > a.bytesPerLine() || bytes > b.bytesPerLine())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(bytes)) != 0)
            return false;
    return true;
}

namespace {

// The bitmap with its transparent colour (the bottom-left pixel, as bitmaps of image lists use it)
// made transparent.
bool LoadMaskedBitmap(const QString& fileName, QImage& image)
{
    if (!QFile::exists(fileName))
        return false;
    QImage loaded;
    if (!loaded.load(fileName) || loaded.isNull())
        return false;
    // In this format every pixel is one 32-bit QRgb with alpha, which allows the scan lines to be
    // read as QRgb arrays below and gives the cleared pixels a place for their transparency.
    image = loaded.convertToFormat(QImage::Format_ARGB32);
    // Taken before the loop, because the loop clears this very pixel. The comparison is exact, so
    // a slightly different shade stays visible.
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return true;
}

} // namespace

int AddImageUnique(TImageList& images, const QString& fileName)
{
    QImage image;
    if (!LoadMaskedBitmap(fileName, image))
        return -1;
    // Appended before the comparison because ImagesEqual works on two indexes of one list. With
    // three images present the new one gets index 3; if it equals image 1 it is removed again and
    // the answer is 1.
    images.append(image);
    const int added = static_cast<int>(images.size()) - 1;
    for (int i = 0; i < added; ++i) {
        if (ImagesEqual(i, added, images)) {
            images.removeLast();
            return i;
        }
    }
    return added;
}

bool LoadImageListFromFiles(TImageList& images, const QString& listName, const QString& folder, const QString& names)
{
    images.clear();
    QString rest = names;
    // The loop depends on SplitToken taking the name it returns off the front of rest; it ends
    // once rest is empty.
    while (!rest.isEmpty()) {
        const QString name = SplitToken(rest, QLatin1Char('|'));
        const QString file = folder + name + QStringLiteral(".bmp");
        QImage image;
        if (!LoadMaskedBitmap(file, image)) {
            Log().Write(1, lkError, QStringLiteral("Error while loading ") + file + QStringLiteral(" into Imagelist ") + listName);
            break;
        }
        images.append(image);
    }
    // The answer is true even after a failure. The images loaded before it stay in the list, so a
    // caller who needs to know whether the list is complete has to compare its size with the
    // number of names.
    return true;
}

bool LoadXiButtonGlyph(QAbstractButton* button, const QString& fileName)
{
    QPixmap pixmap;
    // A missing button takes the same path as an unreadable file, so both are logged with the file
    // name.
    if (!button || !pixmap.load(fileName)) {
        Log().Write(1, lkError, QStringLiteral("Fehler in ToolsQN.LoadGlyph beim Laden von ") + fileName);
        return false;
    }
    button->setIcon(QIcon(pixmap));
    // Without this the button would fit the glyph into the style's default icon size.
    button->setIconSize(pixmap.size());
    return true;
}

void LoadPictureIfExists(QLabel* image, const QString& fileName)
{
    // Unlike the glyph loader this one logs nothing: a missing or unreadable file leaves the
    // label's present picture as it is.
    if (!image || !QFile::exists(fileName))
        return;
    QPixmap pixmap;
    if (pixmap.load(fileName))
        image->setPixmap(pixmap);
}

// --- window placement --------------------------------------------------------------------------

void GetFormPlacement(const QWidget* form, QRect& rect)
{
    rect = form ? form->normalGeometry() : QRect();
}

void SetFormPlacement(QWidget* form, const QRect& rect)
{
    if (!form)
        return;
    // A visible maximised window is restored first so that the rectangle becomes its normal
    // geometry, the one it returns to later. The visibility check matters because showNormal and
    // showMaximized would bring a hidden window up.
    if (form->isMaximized() && form->isVisible()) {
        form->showNormal();
        form->setGeometry(rect);
        form->showMaximized();
    } else {
        form->setGeometry(rect);
    }
}

namespace {

// Without a form the first QMainWindow among the top-level widgets is taken. nullptr means there
// is none, and both callers then answer false.
QWidget* MainWindowOr(QWidget* form)
{
    if (form)
        return form;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

void TakePlacement(QWidget* from, QWidget* to)
{
    QRect rect;
    GetFormPlacement(from, rect);
    to->setGeometry(rect);
    // The geometry passed on is the normal one, so a maximised target later restores to the same
    // rectangle as its source. The mask lets only maximised and minimised through; full screen and
    // the active flag are not carried over.
    to->setWindowState(from->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
}

} // namespace

bool ShowFormInPlaceOf(QWidget* catalogForm, QWidget* form)
{
    QWidget* target = MainWindowOr(form);
    if (!catalogForm || !target)
        return false;
    // Placement and state are set before show(), so the window appears in its final place. The
    // catalogue form is not hidden here; that remains with the caller.
    TakePlacement(catalogForm, target);
    target->show();
    return true;
}

bool ShowCatalogInPlaceOf(QWidget* catalogForm, QWidget* form)
{
    QWidget* source = MainWindowOr(form);
    if (!catalogForm || !source)
        return false;
    TakePlacement(source, catalogForm);
    // Only the source is hidden. The catalogue form has its new placement by now, but showing it
    // is left to the caller.
    source->hide();
    return true;
}

// --- cell text ---------------------------------------------------------------------------------

namespace {

// The two characters are read independently and in either case: "RC" is right and vertically
// centred, "r" is right with the caller's vertical default, and an empty code is left with that
// default. "C" means centre in both positions.
Qt::Alignment AlignmentOf(const QString& code, Qt::Alignment verticalDefault)
{
    Qt::Alignment a = Qt::AlignLeft;
    if (!code.isEmpty()) {
        const QChar h = code.at(0).toUpper();
        if (h == QLatin1Char('C'))
            a = Qt::AlignHCenter;
        else if (h == QLatin1Char('R'))
            a = Qt::AlignRight;
    }
    Qt::Alignment v = verticalDefault;
    if (code.size() > 1) {
        const QChar c = code.at(1).toUpper();
        if (c == QLatin1Char('T'))
            v = Qt::AlignTop;
        else if (c == QLatin1Char('C'))
            v = Qt::AlignVCenter;
        else if (c == QLatin1Char('B'))
            v = Qt::AlignBottom;
    }
    return a | v;
}

} // namespace

void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, const QString& code, bool clip)
{
    // Save and restore keep the changed background mode from leaking into whatever the caller
    // paints next.
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    int flags = static_cast<int>(AlignmentOf(code, Qt::AlignTop)) | Qt::TextSingleLine;
    if (!clip)
        flags |= Qt::TextDontClip;
    painter.drawText(rect, flags, text);
    painter.restore();
}

void DrawTextAligned(QPainter& painter, const QRect& rect, const QString& text, const QString& code)
{
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    // Measured with the painter's current font, so the caller must set the font beforehand. As the
    // text is shortened to the width here, the missing clipping matters mainly for a cell lower
    // than the line.
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, static_cast<int>(AlignmentOf(code, Qt::AlignVCenter)) | Qt::TextSingleLine | Qt::TextDontClip,
                     shown);
    painter.restore();
}

void DrawGridCellText(QPainter& painter, const QRect& rect, bool selected, TColor brushColor, TColor fontColor,
                      const QString& text, const QString& code)
{
    painter.save();
    const QPalette palette = QApplication::palette();
    // The fill comes before the test for text, so an empty cell still gets its background or
    // highlight.
    painter.fillRect(rect, selected ? palette.color(QPalette::Highlight) : ColorFromTColor(brushColor));
    if (!text.isEmpty()) {
        painter.setPen(selected ? palette.color(QPalette::HighlightedText) : ColorFromTColor(fontColor));
        // For a cell with left 10 and width 100 the right edge is 109. "L" moves the left edge to
        // 12, "R" moves the right edge to 107, and "CC" moves it to 111, which shifts the centred
        // text by 1 px. A code starting with neither "L" nor "R" gets no side margin, even where
        // it falls back to left alignment.
        QRect r = rect.adjusted(0, 1, 0, 0);
        const QString upper = code.toUpper();
        if (upper.startsWith(QLatin1Char('L')))
            r.setLeft(r.left() + 2);
        else if (upper.startsWith(QLatin1Char('R')))
            r.setRight(r.right() - 2);
        if (upper == QLatin1String("CC"))
            r.setRight(r.right() + 2);
        DrawCellText(painter, r, text, code, true);
    }
    painter.restore();
}

// --- edit controls -----------------------------------------------------------------------------

namespace {

void SetColors(QWidget* control, TColor background, TColor text)
{
    QPalette palette = control->palette();
    // Each group is set because Qt paints a disabled control from its own group; with the active
    // one alone, a disabled edit would keep the style's grey.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, ColorFromTColor(background));
        palette.setColor(group, QPalette::Text, ColorFromTColor(text));
    }
    control->setPalette(palette);
}

} // namespace

void SetEditReadOnly(QLineEdit* edit, bool readOnly)
{
    if (!edit)
        return;
    edit->setReadOnly(readOnly);
    // Disabled as well as read-only, so the user can neither focus the field nor select its text.
    // Unlike EnableEditControl, this function leaves the text colour alone.
    edit->setEnabled(!readOnly);
    QPalette palette = edit->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, ColorFromTColor(readOnly ? ReadOnlyEditColor : ColorWhite));
    edit->setPalette(palette);
}

void SetNumEditReadOnly(QLineEdit* edit, bool readOnly)
{
    SetEditReadOnly(edit, readOnly);
}

void EnableEditControl(QWidget* control, bool enabled)
{
    if (!control)
        return;
    control->setEnabled(enabled);
    const TColor background = enabled ? ColorWhite : ReadOnlyEditColor;
    // Disabled text takes the background's colour, so the content disappears from view while the
    // control keeps its value.
    const TColor text = enabled ? ColorBlack : ReadOnlyEditColor;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The number and justified edits of the control set are line edits too.
        edit->setReadOnly(!enabled);
        SetColors(edit, background, text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        SetColors(combo, background, text);
        // Only an editable combo box has a line edit; for the others this is null.
        if (combo->lineEdit())
            combo->lineEdit()->deselect();
    }
}

void EnableGroupControls(QGroupBox* groupBox, bool enabled)
{
    if (!groupBox)
        return;
    // Direct children only. A nested group box is itself enabled or disabled, but the edits inside
    // it keep their colours, since EnableEditControl recolours line edits and combo boxes alone.
    for (QWidget* child : groupBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EnableEditControl(child, enabled);
}

bool ShellExecuteChecked(const QString& verb, const QString& file, const QString& parameters, const QString& directory)
{
    if (file.isEmpty())
        return false;
    // With parameters the verb plays no part: the file is started as a program of its own, and
    // splitCommand keeps a quoted parameter with blanks in one piece.
    if (!parameters.trimmed().isEmpty())
        return QProcess::startDetached(file, QProcess::splitCommand(parameters), directory);
    // QDesktopServices can only open, so a verb such as "print" is refused instead of being
    // carried out as an opening.
    if (!verb.isEmpty() && verb.compare(QStringLiteral("open"), Qt::CaseInsensitive) != 0)
        return false;
    // A relative name is looked up in the given directory, and AssumeLocalFile makes a name such
    // as "readme.txt" a file even when it does not exist, where it could otherwise pass for a host
    // name.
    const QUrl url = QUrl::fromUserInput(file, directory, QUrl::AssumeLocalFile);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace environment
