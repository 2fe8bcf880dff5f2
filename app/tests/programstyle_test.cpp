// The program's style: the standard icons it makes on first use are the base style's icons, and
// making them reads no picture (which would load every image-format plugin); the focus frame stands
// out from what it is drawn on, however the focus came.

#include "ProgramStyle.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <dlfcn.h>

#include <gtest/gtest.h>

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

} // namespace
