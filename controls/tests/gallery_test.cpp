// Every control on one offscreen page in the standard scheme, with the geometry that is behaviour
// checked through a recording canvas and the rendered picture. Set VR_GALLERY_DIR to keep the
// picture for a look.

#include "ComboBoxEx.h"
#include "ControlsTestSupport.h"
#include "DBGridQD.h"
#include "DbEditQD.h"
#include "FarbPanel.h"
#include "FlatBitBtn.h"
#include "FormatCheckBoxQD.h"
#include "FormatLabelQD.h"
#include "GroupBoxQD.h"
#include "InkingControls.h"
#include "JustEdit.h"
#include "LabelQD.h"
#include "NumEdit.h"
#include "StringGridEx.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace controls;
using namespace controlstest;

namespace {

// Records what the markup draws and draws it too.
class TRecordingPainterCanvas : public TPainterMarkupCanvas {
public:
    using TPainterMarkupCanvas::TPainterMarkupCanvas;
    // Records the text as it was asked for and then passes it on to the real canvas. Empty texts
    // are drawn but not recorded, so an index into Drawn counts visible pieces only.
    void TextOut(const TMarkupFont& font, int x, int y, const QString& text, const QRect& clip) override
    {
        if (!text.isEmpty())
            Drawn.push_back({font, x, y, text});
        TPainterMarkupCanvas::TextOut(font, x, y, text, clip);
    }
    // Holds the pieces in drawing order; the checks below rely on that when they take piece 0 as
    // the start of a caption.
    std::vector<TDrawn> Drawn;
};

// Builds the font whose metrics the expected positions are worked out from. Family, pixel size and
// hinting all influence those metrics, so they have to agree with the font the label draws with,
// or the checks on its subscript fail.
QFont PlainFont(int pixels)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Draws the tabs of a bar in scheme colours, as the pages' tab handlers do.
class TTabStrip : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Goes through all tabs and fills each one before DrawTab is called, because the fill would
    // otherwise cover the highlight and the caption.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            const QRect r = tabRect(i);
            painter.fillRect(r, ToQColor(i == currentIndex() ? TInkingControls::Colors().cPanelHell
                                                              : TInkingControls::Colors().cTab));
            painter.setPen(Qt::black);
            TInkingControls::DrawTab(this, i, r, i == currentIndex(), painter);
        }
    }
};

// Gives the gallery a settings folder of its own, the standard scheme and German number formats,
// and puts the static scheme state back afterwards.
class Gallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // The path is redirected first, so that the scheme calls after it already work with the
        // temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path());
        TInkingControls::Reset();
        TInkingControls::SetScheme(QStringLiteral("STANDARD"));
        // Red is the low byte, so this is red 230, green 139, blue 44. It has to be set after
        // SetScheme and lasts only while the scheme is not loaded again.
        TInkingControls::SetTabHighlightColor(0x2C8BE6);
    }
    void TearDown() override
    {
        TInkingControls::Reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString());
    }
    QTemporaryDir FDir;
    // As a member it is set before SetUp runs and undone after TearDown, so the whole test formats
    // numbers with a decimal comma.
    TLocaleGuard FLocale{German()};
};

} // namespace

// Builds the page, applies the scheme, renders it once and then checks single controls. The
// controls are children of the page on the stack, directly or through a panel or box, and are
// deleted with it. Object names matter here, since Apply chooses colours by them.
TEST_F(Gallery, EveryControlInTheStandardScheme)
{
    QWidget page;
    page.setObjectName(QStringLiteral("frmGallery"));
    page.resize(760, 560);

    auto* head = new TFarbPanel(&page);
    head->setObjectName(QStringLiteral("head_Gallery"));
    head->setGeometry(0, 0, 760, 26);
    head->SetCaption(QStringLiteral("Steuerelemente"));

    auto* label = new TFormatLabelQD(&page);
    label->setObjectName(QStringLiteral("lblFormula"));
    label->setGeometry(10, 36, 120, 20);
    // The bars split the caption into three pieces, H, a lowered 2 and O, which the recording
    // canvas checks below.
    label->SetCaption(QStringLiteral("H|{<}2|O"));
    auto* lambda = new TFormatLabelQD(&page);
    lambda->setObjectName(QStringLiteral("lblLambda"));
    lambda->setGeometry(140, 36, 80, 40);
    lambda->SetTextLinesCount(2);
    // The double bar starts a new line, which is why the label is set to two lines.
    lambda->SetCaption(QStringLiteral("{C#+}l||{C}W/mK"));
    lambda->SetBevelOuter(bvLowered);
    auto* prefix = new TLabelQD(&page);
    prefix->setObjectName(QStringLiteral("lblPrefix"));
    prefix->setGeometry(230, 36, 120, 24);
    prefix->SetCaption(QStringLiteral("Q|<N|~ fett"));

    auto* check = new TFormatCheckBoxQD(&page);
    check->setObjectName(QStringLiteral("chkFlat"));
    check->setGeometry(10, 84, 150, 17);
    check->SetFlat(true);
    // {~} makes the first piece bold, and {<} lowers the second one.
    check->SetCaption(QStringLiteral("{~}Flach|{<}Index"));
    check->SetChecked(true);
    auto* check3d = new TFormatCheckBoxQD(&page);
    check3d->setObjectName(QStringLiteral("chk3D"));
    check3d->setGeometry(170, 84, 120, 17);
    check3d->SetCaption(QStringLiteral("3-D Kasten"));
    check3d->SetChecked(true);
    auto* radio = new TFormatRadioButtonQD(&page);
    radio->setObjectName(QStringLiteral("rbOne"));
    radio->setGeometry(300, 84, 120, 17);
    radio->SetFlat(true);
    radio->SetCaption(QStringLiteral("Auswahl"));
    radio->SetChecked(true);

    auto* group = new TRadioGroupQD(&page);
    group->setObjectName(QStringLiteral("rgColumns"));
    group->setGeometry(10, 110, 250, 90);
    group->SetCaption(QStringLiteral("Spalten"));
    // Two columns in a width of 250 are (250 - 10) / 2 = 120 wide, so the second one starts at x
    // 128.
    group->SetColumns(2);
    group->SetItems({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei"), QStringLiteral("vier"),
                     QStringLiteral("fünf")});
    // Index 3 is the first item of the second column, since five items fill the first column with
    // three.
    group->SetItemIndex(3);
    auto* box = new TGroupBoxQD(&page);
    box->setObjectName(QStringLiteral("gbFrame"));
    box->setGeometry(270, 110, 150, 90);
    box->SetCaption(QStringLiteral("Rahmen"));
    box->SetColorBorder(clRed);
    auto* dbBox = new TDBCheckBoxQD(box);
    dbBox->setObjectName(QStringLiteral("chkData"));
    dbBox->setText(QStringLiteral("Datenfeld"));
    dbBox->setGeometry(10, 24, 120, 20);
    auto* colour = new TColorBtn(box);
    colour->setObjectName(QStringLiteral("btnColour"));
    colour->setText(QStringLiteral("Farbe"));
    colour->setGeometry(10, 52, 90, 26);

    auto* num = new TNumEdit(&page);
    num->setObjectName(QStringLiteral("EditValue"));
    num->setGeometry(10, 210, 110, 22);
    // Shown as 1.234,50: the German locale supplies both separators, and two decimals are filled
    // up.
    num->SetValue(1234.5);
    auto* just = new TJustEdit(&page);
    just->setObjectName(QStringLiteral("EditCentre"));
    just->setGeometry(130, 210, 110, 22);
    just->SetAlignment(taCenter);
    just->setText(QStringLiteral("mittig"));
    auto* edit = new TEditQD(&page);
    edit->setObjectName(QStringLiteral("editText"));
    edit->setGeometry(250, 210, 110, 22);
    edit->setText(QStringLiteral("nur lesen"));
    edit->setReadOnly(true);
    auto* mask = new TMaskEdQD(&page);
    mask->setObjectName(QStringLiteral("EditDate"));
    mask->setGeometry(370, 210, 80, 22);
    mask->SetEditMask(QStringLiteral("##.##.##;1;_"));
    mask->setText(QStringLiteral("131226"));

    auto* ok = new TFlatBitBtn(&page);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setGeometry(10, 244, 100, 26);
    ok->SetKind(bkOK);
    // The margin is the distance of the glyph from the left edge and is checked further down.
    ok->SetMargin(5);
    auto* cancel = new TFlatBitBtn(&page);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(120, 244, 100, 26);
    cancel->SetKind(bkCancel);
    cancel->setEnabled(false);
    auto* dropDown = new TFlatBitBtn(&page);
    dropDown->setObjectName(QStringLiteral("btnDropDownClose"));
    dropDown->setGeometry(230, 248, 20, 17);
    dropDown->SetKind(bkCloseEx);
    auto* speed = new TSpeedButtonQD(&page);
    speed->setObjectName(QStringLiteral("btnPlus"));
    speed->setText(QStringLiteral("+"));
    speed->setGeometry(260, 244, 26, 26);

    // The height of 100 rows is part of the test: the colours expected below are hundredths of the
    // way from white to black.
    auto* gradient = new TFarbPanel(&page);
    gradient->setObjectName(QStringLiteral("pnlGradient"));
    gradient->setGeometry(460, 36, 60, 100);
    auto* dark = new TPanelQD(&page);
    dark->setObjectName(QStringLiteral("dark_Panel"));
    dark->setGeometry(530, 36, 110, 40);
    // A child of the dark panel and not of the page, because its light font comes from the panel
    // it stands on.
    auto* onDark = new TFormatLabelQD(dark);
    onDark->setObjectName(QStringLiteral("lblOnDark"));
    onDark->setGeometry(5, 10, 100, 20);
    onDark->SetCaption(QStringLiteral("{C}hell auf dunkel"));
    auto* light = new TPanelQD(&page);
    light->setObjectName(QStringLiteral("light_Panel"));
    light->setGeometry(530, 84, 110, 40);
    light->SetCaption(QStringLiteral("hell"));

    auto* combo = new TQDComboBoxEx(&page);
    combo->setObjectName(QStringLiteral("cbLand"));
    combo->setGeometry(460, 150, 180, 22);
    // The entry with the number 0 comes second on purpose, so that the check can tell a selection
    // by number from one by position.
    combo->SetPickList({QStringLiteral("1=Deutschland"), QStringLiteral("0=Österreich")});
    auto* list = new TListBoxEx(&page);
    list->setObjectName(QStringLiteral("lbItems"));
    list->setGeometry(460, 180, 180, 60);
    list->SetPickList({QStringLiteral("1=Wand"), QStringLiteral("2=Fenster"), QStringLiteral("3=Tür")});

    auto* grid = new TStringGridEx(&page);
    grid->setObjectName(QStringLiteral("sgPumps"));
    grid->setGeometry(10, 280, 360, 130);
    grid->setColumnCount(4);
    grid->setRowCount(4);
    grid->SetWithIndicatorColumn(true);
    grid->SetTitleLinesCount(2);
    grid->SetTitleHeight(34);
    // The callback counts columns without the indicator column, while SetCell includes it: type
    // column 0 describes the true and false texts in cell column 1, and type column 1 the 12,5 in
    // cell column 2.
    grid->OnGetCellType = [](int col, int, TCellType& type) {
        type = col == 0 ? ctBoolean : col == 1 ? ctFloat : ctValueText;
    };
    // SetCell takes the column first and the row second; row 0 is the title row.
    grid->SetCell(1, 0, QStringLiteral("Aktiv"));
    grid->SetCell(2, 0, QStringLiteral("{C}Tem|{>}2||{C}kW"));
    grid->SetCell(3, 0, QStringLiteral("Art"));
    grid->SetCell(1, 1, BoolTrueText);
    grid->SetCell(2, 1, QStringLiteral("12,5"));
    grid->SetCell(3, 1, QStringLiteral("3=Heizkörper"));
    grid->SetCell(1, 2, BoolFalseText);
    // Here the row comes first, as is usual in Qt: row 1, column 3.
    grid->setCurrentCell(1, 3);

    auto* tabs = new TTabStrip(&page);
    tabs->setObjectName(QStringLiteral("tabSheets"));
    tabs->addTab(QStringLiteral("&Raum"));
    tabs->addTab(QStringLiteral("Heizkörper"));
    tabs->setGeometry(380, 280, 300, 30);

    auto* dbGrid = new TDBGridQD(&page);
    dbGrid->setObjectName(QStringLiteral("gridElements"));
    dbGrid->setGeometry(380, 320, 300, 90);
    dbGrid->SetTitleLinesCount(2);
    dbGrid->SetTitleHeight(36);
    dbGrid->SetColumns({GridColumn(QStringLiteral("Lambda"), QStringLiteral("{C#+}l||{C}W/mK")),
                        GridColumn(QStringLiteral("Name"), QStringLiteral("Bezeichnung"))});
    // The width can be given only now, as the columns come from SetColumns.
    dbGrid->setColumnWidth(1, 120);

    auto* numberMask = new TNMskEdit(&page);
    numberMask->setObjectName(QStringLiteral("EditNumberMask"));
    numberMask->setGeometry(10, 420, 80, 22);
    numberMask->setMaxLength(6);
    numberMask->EditMask = QStringLiteral("###,##");
    numberMask->setText(QStringLiteral(",5"));
    // Works on the text, the mask and the maximum length set above, so it has to come last. The
    // text ,5 becomes 0,50 with two spaces before it.
    numberMask->Normalize();
    auto* dbEdit = new TDBEditQD(&page);
    dbEdit->setObjectName(QStringLiteral("dbEditName"));
    dbEdit->setGeometry(100, 420, 110, 22);
    auto* dbCheck = new TDBFormatCheckBoxQD(&page);
    dbCheck->setObjectName(QStringLiteral("chkFix"));
    dbCheck->setGeometry(220, 422, 120, 17);
    dbCheck->SetFlat(true);
    dbCheck->SetButtonRight(true);
    dbCheck->SetCaption(QStringLiteral("fest"));
    auto* intCombo = new TDBStrToIntComboBox(&page);
    intCombo->setObjectName(QStringLiteral("cbKind"));
    intCombo->setGeometry(350, 420, 120, 22);
    intCombo->SetPickList({QStringLiteral("0=Wand"), QStringLiteral("1=Dach")});
    auto* image = new TQDImage(&page);
    image->setObjectName(QStringLiteral("imgLogo"));
    image->setGeometry(480, 420, 40, 40);
    QPixmap logo(40, 40);
    // Takes its colour from the scheme loaded in SetUp, before Apply runs.
    logo.fill(ToQColor(TInkingControls::Colors().cPanelHead));
    image->setPixmap(logo);
    auto* scroll = new TScrollBoxEx(&page);
    scroll->setObjectName(QStringLiteral("sbPages"));
    scroll->setGeometry(530, 420, 150, 60);
    // Starts without a parent and is handed to the scroll box by setWidget. At 300 by 120 it is
    // larger than the box of 150 by 60, so there is something to scroll.
    auto* inner = new TFormatLabelQD;
    inner->resize(300, 120);
    inner->SetTextLinesCount(3);
    inner->SetCaption(QStringLiteral("Seite||mit||Rollbalken"));
    scroll->setWidget(inner);

    // The third argument keeps the highlight colour from SetUp; a reload would replace it by the
    // scheme's own.
    ASSERT_TRUE(TInkingControls::Apply(&page, nullptr, true));
    // The grab paints the page with its children, so the checks on PaintedLayout and PaintedState
    // further down look at buttons that have been drawn.
    const QImage picture = page.grab().toImage();
    // The picture is only an extra for people: the result of save is ignored, so a folder that
    // cannot be written does not fail the test.
    if (qEnvironmentVariableIsSet("VR_GALLERY_DIR"))
        picture.save(QDir(qEnvironmentVariable("VR_GALLERY_DIR")).filePath(QStringLiteral("gallery.png")));

    // the subscript of the label: small height -9, lowered by DiffH + Shift below the base line
    {
        QImage scratch(label->size(), QImage::Format_RGB32);
        QPainter painter(&scratch);
        TRecordingPainterCanvas canvas(&painter);
        label->DrawContent(painter, canvas);
        // Has to be an ASSERT, because the lines below index all three pieces.
        ASSERT_EQ(canvas.Drawn.size(), 3u);
        // Heights are measured and not written as numbers, so the check holds for other font
        // versions. With line heights of 13 and 11, for example, diffH is 2, shift is 2 and baseY
        // is (20 - 13) / 2 = 3, which puts the subscript at 3 + 2 + 2 = 7.
        const int lineH = QFontMetrics(PlainFont(11)).height();
        const int diffH = lineH - QFontMetrics(PlainFont(9)).height();
        // Where both fonts have the same line height, the shift alone has to lower the subscript,
        // and it is then 3 instead of 2.
        const int shift = diffH > 0 ? 2 : 3;
        const int baseY = (20 - lineH) / 2;
        EXPECT_EQ(canvas.Drawn[0].Y, baseY);
        EXPECT_EQ(canvas.Drawn[1].Font.Height, -9);
        // The subscript follows directly after the H, at the H's advance width in the larger font.
        EXPECT_EQ(canvas.Drawn[1].X, QFontMetrics(PlainFont(11)).horizontalAdvance(QStringLiteral("H")));
        EXPECT_EQ(canvas.Drawn[1].Y, baseY + diffH + shift);
        EXPECT_EQ(canvas.Drawn[2].Y, baseY);
    }
    // the check box caption starts beside the button
    {
        QImage scratch(check->size(), QImage::Format_RGB32);
        QPainter painter(&scratch);
        TRecordingPainterCanvas canvas(&painter);
        check->DrawContent(painter, canvas);
        ASSERT_FALSE(canvas.Drawn.empty());
        // The caption begins after the button's 13 pixels and a gap of 4.
        EXPECT_EQ(canvas.Drawn[0].X, 13 + 4);
        EXPECT_TRUE(canvas.Drawn[0].Font.Bold);
        EXPECT_EQ(check->GetButtonRect(), QRect(0, 2, 13, 13)); // (17 - 13 + 1) div 2
    }
    // five radio items in two columns: three and two
    {
        // The same layout as in the RadioGroup tests, with the group's real font height. If h were
        // 13, inner would be 72 and the rows 24 high, at y 14, 38 and 62.
        const int h = QFontMetrics(group->font()).height();
        const int inner = 90 - h - 5;
        for (int i = 0; i < 5; ++i) {
            const QRect g = group->Buttons()[i]->geometry();
            // Items 0 to 2 form the first column; i % 3 below is the row within either column.
            EXPECT_EQ(g.x(), i < 3 ? 8 : 8 + 120) << i;
            EXPECT_EQ(g.y(), (i % 3) * (inner / 3) + h + 1 + (inner % 3) / 2) << i;
        }
        EXPECT_TRUE(group->Buttons()[3]->Checked());
    }
    // the OK button's glyph 5 pixels from its left edge, vertically centred
    EXPECT_EQ(ok->PaintedLayout().GlyphPos, QPoint(5, 4));
    EXPECT_EQ(cancel->PaintedState(), fsDisabled);
    // the gradient: white to black over 100 rows, rounded half to even
    {
        // The colours are set after Apply, which can give such a panel a gradient from the scheme,
        // and a second grab then paints the new ones.
        gradient->SetFarbeAnfang(clWhite);
        gradient->SetFarbeEnde(clBlack);
        const QImage g = gradient->grab().toImage();
        EXPECT_EQ(g.pixel(30, 0), qRgb(255, 255, 255));
        // Row 50 is half way: 255 * 0.5 = 127.5 goes to the even 128. Row 99 is 255 * 0.01 = 2.55,
        // which gives 3, so pure black is not reached.
        EXPECT_EQ(g.pixel(30, 50), qRgb(128, 128, 128));
        EXPECT_EQ(g.pixel(30, 99), qRgb(3, 3, 3));
        // The colour computed for row 50 has to agree with the pixel painted there, as 0x80 is
        // 128.
        EXPECT_EQ(gradient->GradientColorAt(0, 50), 0x808080u);
    }
    // texts and colours the user sees
    EXPECT_EQ(num->text(), QStringLiteral("1.234,50"));
    // White is the scheme's light font, passed down from the dark panel.
    EXPECT_EQ(onDark->FontColor(), 0xFFFFFFu);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Österreich"));
    EXPECT_EQ(numberMask->text(), QStringLiteral("  0,50"));
    EXPECT_EQ(intCombo->currentText(), QStringLiteral("Wand")); // the number 0 at the start
    // With the button on the right it ends at the control's edge, so x is 107; its height is
    // placed as for the left one.
    EXPECT_EQ(dbCheck->GetButtonRect(), QRect(120 - 13, 2, 13, 13));
}
