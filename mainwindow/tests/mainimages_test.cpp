#include "MainImages.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode);
    painter.end();
    return image;
}

// The icons of the pictures draw them only when first asked for a pixmap or a paint; they answer
// everything as the icon of the drawn pixmap does.
TEST(MainImages, IconsDrawnOnFirstUseAnswerAsTheIconOfTheirPicture)
{
    const TMainImages images = DrawMainImages();
    const QSize sizes[] = {QSize(6, 6), QSize(9, 9), QSize(16, 16), QSize(17, 17), QSize(24, 24), QSize(30, 12), QSize(48, 48)};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (const TDrawnPixmaps* list : {&images.ObjIcons, &images.StateImages, &images.ObjIconsgr}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            const QIcon drawn = list->Icon(i);
            // Sizes first, while the picture has not been drawn yet.
            EXPECT_FALSE(drawn.isNull());
            const QIcon plain((*list)[i]);
            for (QSize size : sizes)
                for (QIcon::Mode mode : modes)
                    EXPECT_EQ(drawn.actualSize(size, mode), plain.actualSize(size, mode)) << i;
            for (QSize size : sizes)
                for (QIcon::Mode mode : modes) {
                    EXPECT_EQ(drawn.pixmap(size, mode).toImage(), plain.pixmap(size, mode).toImage()) << i;
                    EXPECT_EQ(drawn.pixmap(size, 2.0, mode).toImage(), plain.pixmap(size, 2.0, mode).toImage()) << i;
                }
            for (QIcon::Mode mode : modes) {
                EXPECT_EQ(drawn.availableSizes(mode), plain.availableSizes(mode)) << i;
                for (const QRect& rect : {QRect(2, 3, 17, 17), QRect(0, 0, 40, 40), QRect(5, 5, 8, 12)})
                    EXPECT_EQ(Painted(drawn, rect, mode), Painted(plain, rect, mode)) << i;
            }
        }
    }
    EXPECT_TRUE(images.ObjIcons.Icon(-1).isNull());
    EXPECT_TRUE(images.ObjIcons.Icon(oiCount).isNull());
    EXPECT_TRUE(images.ObjIcons.value(oiCount).isNull());
}

// Every picture is drawn: the object pictures differ from each other and have their sizes.
TEST(MainImages, ThePicturesHaveTheirSizesAndDiffer)
{
    const TMainImages images = DrawMainImages();
    struct TCase {
        const TDrawnPixmaps* List;
        qsizetype Count;
        QSize Size;
    };
    for (const TCase& c : {TCase{&images.ObjIcons, oiCount, QSize(17, 17)}, TCase{&images.StateImages, 4, QSize(9, 9)},
                           TCase{&images.ObjIconsgr, tiCount, QSize(24, 24)}}) {
        ASSERT_EQ(c.List->size(), c.Count);
        for (qsizetype i = 0; i < c.Count; ++i)
            EXPECT_EQ((*c.List)[i].size(), c.Size) << i;
    }
    for (int a = 0; a < oiCount; ++a)
        for (int b = a + 1; b < oiCount; ++b)
            EXPECT_NE(images.ObjIcons[a].toImage(), images.ObjIcons[b].toImage()) << a << " " << b;
    EXPECT_EQ(images.StateImages[0].toImage(), images.StateImages[1].toImage()) << "index 0 is ok as well";
}

} // namespace
