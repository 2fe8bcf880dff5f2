// The program's style: the standard icons it makes on first use are the base style's icons, and
// making them reads no picture (which would load every image-format plugin); the focus frame stands
// out from what it is drawn on, however the focus came.

#include "ProgramStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

constexpr QStyle::StandardPixmap DeferredIcons[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                                     QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DirOpenIcon};

// True when the image-format plugin of GIF pictures is loaded in this process.
bool GifPluginLoaded(bool& installed)
{
    const QByteArray path =
        (QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/libqgif.so")).toLocal8Bit();
    installed = QFile::exists(QString::fromLocal8Bit(path));
    void* handle = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Defined first, so that it runs before anything of this file reads a picture.
TEST(ProgramStyle, MakingTheDeferredIconsReadsNoPicture)
{
    bool installed = false;
    if (GifPluginLoaded(installed) || !installed)
        GTEST_SKIP() << "the image-format plugins are not installed or were loaded before this test";
    const app::TProgramStyle style(QApplication::style()->name());
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    QList<QIcon> icons;
    for (const QStyle::StandardPixmap icon : DeferredIcons)
        icons << style.standardIcon(icon) << style.standardIcon(icon, &rightToLeft);
    EXPECT_FALSE(GifPluginLoaded(installed));
    // Asked for what it is, an icon reads its picture.
    for (const QIcon& icon : icons)
        EXPECT_FALSE(icon.isNull());
}

TEST(ProgramStyle, DeferredIconsAreTheBaseStylesIcons)
{
    const app::TProgramStyle style(QApplication::style()->name());
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QApplication::style()->name()));
    ASSERT_TRUE(base);
    QStyleOption leftToRight;
    leftToRight.direction = Qt::LeftToRight;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (const QStyle::StandardPixmap icon : DeferredIcons)
        for (const QStyleOption* option : std::initializer_list<const QStyleOption*>{nullptr, &leftToRight, &rightToLeft}) {
            const QIcon deferred = style.standardIcon(icon, option);
            const QIcon made = base->standardIcon(icon, option);
            EXPECT_EQ(deferred.availableSizes(), made.availableSizes()) << icon;
            for (const int size : {16, 24, 32})
                EXPECT_EQ(deferred.pixmap(size).toImage(), made.pixmap(size).toImage()) << icon << " at " << size;
        }
}

TEST(ProgramStyle, OtherIconsComeFromTheBaseStyle)
{
    const app::TProgramStyle style(QApplication::style()->name());
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QApplication::style()->name()));
    ASSERT_TRUE(base);
    for (const QStyle::StandardPixmap icon : {QStyle::SP_DialogOkButton, QStyle::SP_MessageBoxWarning})
        EXPECT_EQ(style.standardIcon(icon).pixmap(32).toImage(), base->standardIcon(icon).pixmap(32).toImage()) << icon;
}

// A focus frame two pixels wide at the rectangle's edge, in the highlight colour, or in the
// highlighted text's where the highlight is the background (a selected item), also when no key
// has moved the focus; inside it nothing is painted over.
TEST(ProgramStyle, TheFocusFrameStandsOutFromItsBackground)
{
    const app::TProgramStyle style(QApplication::style()->name());
    const QPalette palette = QApplication::palette();
    struct TCase {
        const char* Name;
        QColor Background; // the option's; invalid: none given
        QPalette::ColorRole Frame;
    };
    const TCase cases[] = {
        {"on a window", palette.color(QPalette::Window), QPalette::Highlight},
        {"on a selected item", palette.color(QPalette::Highlight), QPalette::HighlightedText},
        {"with no background named", QColor(), QPalette::Highlight},
    };
    for (const TCase& c : cases) {
        const QColor ground = c.Background.isValid() ? c.Background : palette.color(QPalette::Window);
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(ground);
        QPainter painter(&image);
        QStyleOptionFocusRect focus;
        focus.rect = image.rect();
        focus.palette = palette;
        focus.state = QStyle::State_HasFocus | QStyle::State_Enabled;
        focus.backgroundColor = c.Background;
        style.drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter);
        painter.end();
        for (const QPoint at : {QPoint(0, 10), QPoint(1, 10), QPoint(38, 10), QPoint(39, 10), QPoint(20, 0), QPoint(20, 1),
                                QPoint(20, 18), QPoint(20, 19)})
            EXPECT_EQ(image.pixelColor(at), palette.color(c.Frame)) << c.Name << " at " << at.x() << ',' << at.y();
        EXPECT_EQ(image.pixelColor(20, 10), ground) << c.Name << ": painted inside";
    }
}


double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The smallest rectangle round the pixels of Focused that stand out at least 3:1 from the same
// pixel of Unfocused.
QRect Mark(const QImage& focused, const QImage& unfocused)
{
    QRect mark;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (Contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3.0)
                mark |= QRect(x, y, 1, 1);
    return mark;
}

// A list box that takes no typing shows its focus frame plainly however the focus came (a click
// or a key) and whatever colour its face has (the radiator page colours the distance box by its
// value): a frame round the box that stands out 3:1 from what it covers.
TEST(ProgramStyle, AListBoxShowsItsFocusFrameOnAnyFaceAndHoweverTheFocusCame)
{
    app::TProgramStyle style(QApplication::style()->name());
    struct TCase {
        const char* Name;
        QColor Face; // invalid: the palette's own
        Qt::FocusReason Reason;
    };
    const TCase cases[] = {
        {"plain, by a click", QColor(), Qt::MouseFocusReason},
        {"plain, by Tab", QColor(), Qt::TabFocusReason},
        {"light blue, by a click", QColor(0x9A, 0xCC, 0xFF), Qt::MouseFocusReason},
        {"yellow, by Tab", QColor(0xFF, 0xCC, 0x00), Qt::TabFocusReason},
        {"orange, by a click", QColor(0xFF, 0x65, 0x00), Qt::MouseFocusReason},
    };
    for (const TCase& c : cases) {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        auto* box = new QComboBox(&window);
        box->setStyle(&style);
        box->addItems({QStringLiteral("nah"), QStringLiteral("mittel"), QStringLiteral("weit")});
        box->setFixedWidth(90);
        if (c.Face.isValid()) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Button, c.Face);
            palette.setColor(QPalette::Base, c.Face);
            box->setPalette(palette);
            box->setAutoFillBackground(true);
        }
        layout->addWidget(before);
        layout->addWidget(box);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << c.Name;
        before->setFocus();
        const QImage unfocused = box->grab().toImage();
        if (c.Reason == Qt::TabFocusReason)
            QTest::keyClick(before, Qt::Key_Tab);
        else
            box->setFocus(Qt::MouseFocusReason); // as a click gives it, which leaves the window's key mark unset
        ASSERT_TRUE(box->hasFocus()) << c.Name;
        ASSERT_EQ(window.testAttribute(Qt::WA_KeyboardFocusChange), c.Reason == Qt::TabFocusReason) << c.Name;
        const QRect mark = Mark(box->grab().toImage(), unfocused);
        EXPECT_GE(mark.width(), box->width() / 2) << c.Name << ": no frame round the box";
        EXPECT_GE(mark.height(), box->height() / 2) << c.Name << ": no frame round the box";
    }
}

} // namespace
