/*
 * Checks how TInkingControls colours a tree of widgets and paints tab highlights. The scheme state
 * is static, so the fixture resets it before and after each of its tests and points the settings
 * at a temporary folder, where Apply leaves the background colour. A test picks a scheme, builds a
 * form whose classes and object names steer the colouring, calls Apply and reads the colours back
 * from the controls. Tab painting is checked pixel by pixel on an image, and tab captions need no
 * fixture.
 */
#include "DbEditQD.h"
#include "FarbPanel.h"
#include "FlatBitBtn.h"
#include "FormatCheckBoxQD.h"
#include "FormatLabelQD.h"
#include "GroupBoxQD.h"
#include "InkingControls.h"
#include "NumEdit.h"
#include "RgbColour.h"

#include <QCheckBox>
#include <QPainter>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace controls;

namespace {

using controlstest::Rgb;

// The registry stand-in in a temporary folder, and the scheme state back to the start afterwards.
class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so nothing is
        // coloured or stored without a usable folder.
        ASSERT_TRUE(FDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path());
        TInkingControls::Reset();
    }
    void TearDown() override
    {
        TInkingControls::Reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString());
    }
    // Opens a new QSettings object on each call to read what Apply stored. A missing key gives an
    // empty string, which is how the first test sees that nothing was written.
    static QString Registry()
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("FZK"));
        return s.value(QStringLiteral("IAI/BuW/VDI3805_View/Settings/BackGroundColor")).toString();
    }
    QTemporaryDir FDir;
};

} // namespace

TEST_F(ApplyTest, WithoutASchemeNothingIsColoured)
{
    QWidget form;
    auto* panel = new TPanelQD(&form);
    // Red is set by hand, so a recolouring by Apply would show in the check below.
    panel->SetColor(clRed);
    EXPECT_FALSE(TInkingControls::Apply(&form, nullptr));
    EXPECT_EQ(panel->Color(), clRed);
    EXPECT_TRUE(Registry().isEmpty());
}

TEST_F(ApplyTest, ColoursFollowClassAndName)
{
    TInkingControls::SetScheme(QStringLiteral("STANDARD"));
    const TSchemeColors& c = TInkingControls::Colors();
    QWidget form;
    auto* dark = new TPanelQD(&form);
    dark->setObjectName(QStringLiteral("dark_Header"));
    auto* wrongCase = new TPanelQD(&form);
    wrongCase->setObjectName(QStringLiteral("Dark_Header"));
    auto* head = new TPanelQD(&form);
    head->setObjectName(QStringLiteral("head_Title"));
    // Neither of these two gets an object name: the light font expected below comes from the dark_
    // panel they stand on.
    auto* label = new TFormatLabelQD(dark);
    auto* box = new TFormatCheckBoxQD(dark);
    auto* light = new TPanelQD(&form);
    light->setObjectName(QStringLiteral("light_Box"));
    auto* dbBox = new TDBCheckBoxQD(light);
    auto* plainBox = new QCheckBox(light);
    // Both check boxes start with red text, so the checks can tell the box that Apply recolours
    // (dbBox) from the one it leaves alone (plainBox).
    QPalette red = plainBox->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    plainBox->setPalette(red);
    dbBox->setPalette(red);
    auto* dropDown = new TFlatBitBtn(&form);
    dropDown->setObjectName(QStringLiteral("btnDropDownList"));
    auto* flat = new TFlatBitBtn(&form);
    flat->setObjectName(QStringLiteral("btnOk"));
    auto* combed = new TEditQD(&form);
    combed->setObjectName(QStringLiteral("combedText"));
    // Read-only like editText below, yet expected in cEdits: the name combedText keeps it out of
    // the grey for read-only fields.
    combed->setReadOnly(true);
    auto* readOnly = new TEditQD(&form);
    readOnly->setObjectName(QStringLiteral("editText"));
    readOnly->setReadOnly(true);
    auto* disabled = new TNumEdit(&form);
    disabled->setEnabled(false);
    auto* gradient = new TFarbPanel(&form);
    gradient->setObjectName(QStringLiteral("head_Gradient"));

    ASSERT_TRUE(TInkingControls::Apply(&form, nullptr));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(230, 230, 230));
    EXPECT_EQ(dark->Color(), c.cPanelDunkel);
    EXPECT_EQ(dark->FontColor(), c.cFontHell);
    EXPECT_EQ(wrongCase->Color(), c.cForm); // the prefixes are case-sensitive
    EXPECT_EQ(head->Color(), Rgb(17, 85, 168));
    EXPECT_EQ(light->Color(), c.cPanelHell);
    EXPECT_EQ(label->FontColor(), c.cFontHell);
    EXPECT_TRUE(label->Transparent());
    EXPECT_EQ(box->FontColor(), c.cFontHell);
    EXPECT_EQ(dbBox->palette().color(QPalette::WindowText), ToQColor(c.cFontDunkel));
    EXPECT_EQ(plainBox->palette().color(QPalette::WindowText), QColor(Qt::red)); // other check boxes keep theirs
    // The name btnDropDownList keeps the plain button face while its font still follows the
    // scheme; btnOk gets cBtnEnde.
    EXPECT_EQ(dropDown->ButtonColor(), clBtnFace);
    EXPECT_EQ(dropDown->FontColor(), c.cBtnFont);
    EXPECT_EQ(flat->ButtonColor(), c.cBtnEnde);
    EXPECT_EQ(combed->Color(), c.cEdits);
    EXPECT_EQ(readOnly->Color(), Rgb(232, 232, 225));
    EXPECT_EQ(readOnly->ColorFocus, Rgb(232, 232, 225)); // no separate focus colour any more
    EXPECT_EQ(disabled->Color(), Rgb(232, 232, 225));
    EXPECT_EQ(disabled->FontColor(), Rgb(128, 128, 128));
    EXPECT_EQ(gradient->FarbeAnfang(), Rgb(112, 153, 202));
    EXPECT_EQ(gradient->FarbeEnde(), Rgb(13, 68, 134));
    // 16777215 is 0xFFFFFF, white, stored as decimal text.
    EXPECT_EQ(Registry(), QStringLiteral("16777215"));
}

TEST_F(ApplyTest, ApplyReloadsUnlessToldNot)
{
    TInkingControls::SetScheme(QStringLiteral("STANDARD"));
    TInkingControls::SetTabHighlightColor(Rgb(230, 139, 44));
    QWidget form;
    // With true as the third argument the colours in memory stay, and with them the highlight set
    // by hand.
    TInkingControls::Apply(&form, nullptr, true);
    EXPECT_EQ(TInkingControls::Colors().cTabHighLight, Rgb(230, 139, 44));
    // Without the third argument the scheme is loaded again and its own highlight replaces the one
    // set by hand. The form is passed second here, with null as the first argument.
    TInkingControls::Apply(nullptr, &form);
    EXPECT_EQ(TInkingControls::Colors().cTabHighLight, Rgb(76, 76, 255));
}

TEST_F(ApplyTest, ActiveTabGetsThreeHighlightLines)
{
    TInkingControls::SetScheme(QStringLiteral("STANDARD"));
    TInkingControls::SetTabHighlightColor(Rgb(230, 139, 44));
    QTabBar bar;
    bar.addTab(QStringLiteral("&Raum"));
    QImage image(90, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TInkingControls::DrawTab(&bar, 0, QRect(0, 0, 80, 20), true, painter, false, false);
    }
    const QRgb h = qRgb(230, 139, 44);
    // Per channel: 230 * 0.6 + 255 * 0.4 = 240, 139 gives 185.4 and 44 gives 128.4, both cut to
    // whole numbers.
    const QRgb h2 = qRgb(240, 185, 128); // 60 % of it and 40 % white
    // The tab covers x 0 to 79. The top line in row 2 runs from 2 to 77, the one in row 4 from 1
    // to 78, so the highlight widens downwards.
    EXPECT_EQ(image.pixel(2, 2), h);
    EXPECT_EQ(image.pixel(77, 2), h);
    EXPECT_EQ(image.pixel(78, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 3), h2);
    EXPECT_EQ(image.pixel(1, 4), h2);
    EXPECT_EQ(image.pixel(78, 4), h2);
    EXPECT_EQ(image.pixel(79, 4), qRgb(255, 255, 255));
    // an inactive tab that is not hot gets no lines
    QImage plain(90, 30, QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter painter(&plain);
        TInkingControls::DrawTab(&bar, 0, QRect(0, 0, 80, 20), false, painter, false, false);
    }
    // This point lies on the top highlight line of an active tab, so white proves that no line was
    // drawn.
    EXPECT_EQ(plain.pixel(10, 2), qRgb(255, 255, 255));
}

TEST(TabCaptions, AmpersandsGoByControlKind)
{
    // With false a single ampersand is dropped and a double one becomes one ampersand; with true
    // both go.
    EXPECT_EQ(TabCaption(QStringLiteral("&Raum"), false), QStringLiteral("Raum"));
    EXPECT_EQ(TabCaption(QStringLiteral("A&&B"), true), QStringLiteral("AB"));
    EXPECT_EQ(TabCaption(QStringLiteral("A&&B"), false), QStringLiteral("A&B"));
}
