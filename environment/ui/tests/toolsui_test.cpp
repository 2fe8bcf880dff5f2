/*
 * Checks the Qt helpers for grids, pictures, edit controls and colours against real widgets, image
 * files and an in-memory database. The tests built on the fixture run with the shared folders
 * pointed at a temporary directory, so the INI file and pictures named without a folder are looked
 * up there. Pictures come from one small drawing helper, and results are read back as section
 * sizes, palette entries or single pixels. The last test needs no folders and stands outside the
 * fixture.
 */
#include "GlobalQN.h"
#include "GlobalQNPictures.h"
#include "ToolsQNUi.h"
#include "logger.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace environment;

namespace {

// SharedFolders() hands out one shared object, so a changed path would reach later tests. TearDown
// puts the copy back before the members are destroyed, and with them the temporary directory, so
// the shared paths do not outlive it.
class ToolsUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy has to be taken before the two assignments below, or TearDown would restore the
        // temporary paths.
        Saved = SharedFolders();
        SharedFolders().IniDateienDir = Dir.path() + QLatin1Char('/');
        SharedFolders().TempDir = Dir.path() + QLatin1Char('/');
    }
    void TearDown() override { SharedFolders() = Saved; }

    // Draws a white picture, 6 pixels high, with one coloured line, and answers its full path. The
    // format is passed apart from the name, so a test can store a bitmap under a JPEG name. A
    // failed save marks the test as failed but still returns the path.
    QString SaveImage(const QString& name, QColor colour, const char* format = "BMP", int width = 8)
    {
        QImage image(width, 6, QImage::Format_RGB32);
        image.fill(Qt::white);
        // With the default width of 8 this colours x = 1 to 6 in row 2. The border stays white,
        // including the bottom left pixel that the image list takes as the transparent colour.
        for (int x = 1; x < width - 1; ++x)
            image.setPixelColor(x, 2, colour);
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    TSharedFolders Saved;
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ToolsUiTest, GridColumnWidthsSurviveInQNIniOnlyWhenTheyFit)
{
    QStandardItemModel model(2, 4);
    QTableView grid;
    grid.setObjectName(QStringLiteral("gridRaeume"));
    grid.setModel(&model);
    const int widths[] = {40, 55, 60, 75};
    for (int i = 0; i < 4; ++i)
        grid.horizontalHeader()->resizeSection(i, widths[i]);
    // The number passed here becomes part of the key: object name, then 2, then "_Width" gives
    // gridRaeume2_Width in the section Raeume.
    ASSERT_TRUE(SaveGridColumnWidths(&grid, 2, QStringLiteral("Raeume")));
    QString stored;
    SharedIniReadString(QStringLiteral("Raeume"), QStringLiteral("gridRaeume2_Width"), QString(), stored, QNIniPath());
    EXPECT_EQ(stored, QStringLiteral("40|55|60|75|"));

    QTableView other;
    // The key is built from the object name, so the second grid must carry the same one to find
    // the widths of the first.
    other.setObjectName(QStringLiteral("gridRaeume"));
    other.setModel(&model);
    other.horizontalHeader()->resizeSection(1, 10);
    LoadGridColumnWidths(&other, 2, QStringLiteral("Raeume"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(other.horizontalHeader()->sectionSize(i), widths[i]) << i;

    // Three widths for four columns change nothing; a bad part keeps that column's width.
    SharedIniWriteString(QStringLiteral("Raeume"), QStringLiteral("gridRaeume3_Width"), QStringLiteral("1|2|3|"), QNIniPath());
    LoadGridColumnWidths(&other, 3, QStringLiteral("Raeume"));
    EXPECT_EQ(other.horizontalHeader()->sectionSize(0), 40);
    SharedIniWriteString(QStringLiteral("Raeume"), QStringLiteral("gridRaeume4_Width"), QStringLiteral("30|x|33|34"), QNIniPath());
    LoadGridColumnWidths(&other, 4, QStringLiteral("Raeume"));
    EXPECT_EQ(other.horizontalHeader()->sectionSize(0), 30);
    // The part "x" is no number, so column 1 keeps the 55 from the first load while its neighbours
    // take 30 and 34. The value also shows that the closing separator may be absent.
    EXPECT_EQ(other.horizontalHeader()->sectionSize(1), 55);
    EXPECT_EQ(other.horizontalHeader()->sectionSize(3), 34);

    // Without the INI folder nothing is written anywhere (not into the current folder).
    SharedFolders().IniDateienDir.clear();
    // The grid still has its four valid widths and the same key as in the successful save, so only
    // the cleared folder can turn the answer to false.
    EXPECT_FALSE(SaveGridColumnWidths(&grid, 2, QStringLiteral("Raeume")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("QN.ini")));
}

TEST_F(ToolsUiTest, AddingAnEqualImageAnswersTheEarlierIndex)
{
    TImageList images;
    const QString red = SaveImage(QStringLiteral("red.bmp"), Qt::red);
    const QString blue = SaveImage(QStringLiteral("blue.bmp"), Qt::blue);
    const QString green = SaveImage(QStringLiteral("green.bmp"), Qt::green);
    const QString green2 = SaveImage(QStringLiteral("green2.bmp"), Qt::green);
    EXPECT_EQ(AddImageUnique(images, red), 0);
    EXPECT_EQ(AddImageUnique(images, blue), 1);
    EXPECT_EQ(AddImageUnique(images, green), 2);
    // green2.bmp has another name but the same pixels as green.bmp. Equality goes by content, so
    // the answer is 2 and the list stays at three images.
    EXPECT_EQ(AddImageUnique(images, green2), 2);
    EXPECT_EQ(images.size(), 3);
    EXPECT_EQ(AddImageUnique(images, Dir.filePath(QStringLiteral("none.bmp"))), -1);
    EXPECT_TRUE(ImagesEqual(2, 2, images));
    EXPECT_FALSE(ImagesEqual(0, 1, images));
    // Index 9 lies beyond the three entries and answers false.
    EXPECT_FALSE(ImagesEqual(0, 9, images));
    // The transparent colour (bottom left) became transparent.
    EXPECT_EQ(qAlpha(images[0].pixel(0, 5)), 0);
    EXPECT_EQ(qAlpha(images[0].pixel(3, 2)), 255);
}

TEST_F(ToolsUiTest, ImageListStopsAtTheFirstMissingFileAndLogsIt)
{
    SaveImage(QStringLiteral("a.bmp"), Qt::red);
    SaveImage(QStringLiteral("c.bmp"), Qt::blue);
    // The list starts with one entry. Appending a.bmp to it would give two images, and so would
    // going on to c.bmp after the gap, so the expected size of 1 rules out both.
    TImageList images{QImage(1, 1, QImage::Format_RGB32)};
    QStringList lines;
    Log().SetOnLog([&lines](const QString& line, int) { lines << line; });
    // The answer is true although b.bmp is missing: the gap shows only in the log and in the
    // shorter list.
    EXPECT_TRUE(LoadImageListFromFiles(images, QStringLiteral("ImageList1"), Dir.path() + QLatin1Char('/'),
                                       QStringLiteral("a|b|c")));
    // The callback holds a reference to the local list of lines, so it must be removed before the
    // test returns.
    Log().SetOnLog(nullptr);
    EXPECT_EQ(images.size(), 1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Error while loading ") + Dir.path() + QStringLiteral("/b.bmp into Imagelist ImageList1")));
}

TEST_F(ToolsUiTest, PicturesLoadFromFilesAndPictureTables)
{
    SaveImage(QStringLiteral("bild.bmp"), Qt::red);
    SaveImage(QStringLiteral("foto.jpeg"), Qt::blue, "JPG");
    QImage image;
    EXPECT_TRUE(LoadBitmapFromFile(image, QStringLiteral("bild"))); // ".bmp" added, found in TempDir
    EXPECT_EQ(image.width(), 8);
    EXPECT_TRUE(LoadBitmapFromFile(image, Dir.filePath(QStringLiteral("foto.jpeg"))));
    EXPECT_FALSE(LoadBitmapFromFile(image, QStringLiteral("fehlt.bmp")));
    SaveImage(QStringLiteral("falsch.jpg"), Qt::blue, "BMP"); // a bitmap under a JPEG name
    EXPECT_FALSE(LoadBitmapFromFile(image, QStringLiteral("falsch.jpg")));

    const QString name = QStringLiteral("pictures");
    {
        // The connection and its query live in this inner block because Qt wants no open handles
        // left when removeDatabase is called after it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Bilder (BildName TEXT, BildTyp TEXT, Bild BLOB)")));
        QFile jpeg(Dir.filePath(QStringLiteral("foto.jpeg")));
        ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
        // Both rows get the same JPEG bytes, so only the type column can make the second one fail.
        const struct {
            const char* Name;
            const char* Type;
        } rows[] = {{"EFH_1", "JPG"}, {"EFH_2", "gif"}};
        const QByteArray data = jpeg.readAll();
        for (const auto& r : rows) {
            q.prepare(QStringLiteral("INSERT INTO Bilder VALUES (?, ?, ?)"));
            q.addBindValue(QString::fromLatin1(r.Name));
            q.addBindValue(QString::fromLatin1(r.Type));
            q.addBindValue(data);
            ASSERT_TRUE(q.exec());
        }
        QImage picture;
        // Blanks, folder and extension are dropped before the lookup: " Typologie\EFH_1.jpg "
        // finds the row EFH_1.
        EXPECT_TRUE(LoadBitmapFromPictureTable(picture, QStringLiteral(" Typologie\\EFH_1.jpg "), db, QStringLiteral("Bilder")));
        EXPECT_EQ(picture.width(), 8);
        EXPECT_FALSE(LoadBitmapFromPictureTable(picture, QStringLiteral("EFH_2"), db, QStringLiteral("Bilder")));
        EXPECT_FALSE(LoadBitmapFromPictureTable(picture, QStringLiteral("EFH_3"), db, QStringLiteral("Bilder")));
        // The row EFH_1 exists, so the false answer comes from the table argument, which is not a
        // plain table name.
        EXPECT_FALSE(LoadBitmapFromPictureTable(picture, QStringLiteral("EFH_1"), db, QStringLiteral("Bilder; --")));
    }
    QSqlDatabase::removeDatabase(name);
}

TEST_F(ToolsUiTest, EditControlsShowTheirStateByColour)
{
    QGroupBox group;
    auto* edit = new QLineEdit(&group);
    auto* combo = new QComboBox(&group);
    combo->setEditable(true);
    EnableGroupControls(&group, false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Base), ColorFromTColor(0xDCE8E8));
    // Text and background get the same colour, so a disabled field shows no readable content.
    EXPECT_EQ(edit->palette().color(QPalette::Text), ColorFromTColor(0xDCE8E8));
    EXPECT_EQ(combo->palette().color(QPalette::Base), ColorFromTColor(0xDCE8E8));
    EnableGroupControls(&group, true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
    EnableEditControl(nullptr, true); // nothing happens

    QLineEdit number;
    SetNumEditReadOnly(&number, true);
    EXPECT_TRUE(number.isReadOnly());
    EXPECT_FALSE(number.isEnabled());
    EXPECT_EQ(number.palette().color(QPalette::Base), QColor(0xE8, 0xE8, 0xDC)); // $DCE8E8 is BBGGRR
}

TEST_F(ToolsUiTest, CellTextIsFilledAndAlignedByCode)
{
    QImage canvas(200, 20, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    // Finds the first and last column holding a pixel that differs from the background, or -1 for
    // both when there is none. The canvas is captured by reference, so each call sees the latest
    // drawing.
    const auto inkColumns = [&canvas](QColor background) {
        int first = -1, last = -1;
        for (int x = 0; x < canvas.width(); ++x)
            for (int y = 0; y < canvas.height(); ++y)
                if (canvas.pixelColor(x, y) != background) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return std::pair(first, last);
    };
    // "X" stands for an unknown code and falls back to the left, while "RB" is aligned to the
    // right like "R".
    const struct {
        const char* Code;
        bool Left;
    } cases[] = {{"L", true}, {"R", false}, {"X", true}, {"RB", false}};
    for (const auto& c : cases) {
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            DrawGridCellText(painter, canvas.rect(), false, 0xFFFFFF, 0x0000FF, QStringLiteral("Text"), QString::fromLatin1(c.Code));
        }
        EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white)) << c.Code; // filled with the brush colour
        const auto [first, last] = inkColumns(Qt::white);
        // Without ink the first column would be -1, which would pass as left-aligned in the next
        // check.
        ASSERT_GE(first, 0) << c.Code;
        // The canvas is 200 pixels wide, so 100 is its middle, and the short text must stay wholly
        // in its own half.
        EXPECT_EQ(first < 100, c.Left) << c.Code;
        EXPECT_EQ(last > 100, !c.Left) << c.Code;
    }
    // A text too long for its cell ends in an ellipsis and stays inside.
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        DrawTextAligned(painter, QRect(0, 0, 60, 20), QString(50, QLatin1Char('W')), QStringLiteral("L"));
    }
    EXPECT_LT(inkColumns(Qt::black).second, 60);
    // The lowest byte is red: 0x0080FF gives red FF, green 80 and blue 00.
    EXPECT_EQ(ColorFromTColor(0x0080FF), QColor(0xFF, 0x80, 0x00));
}

// A top byte of FF marks a system colour whose low byte picks the element, so 0xFF000005 becomes
// white. The expected colours are fixed values, not read from the desktop's palette.
TEST(ColorFromTColor, SystemColoursResolveToTheirElementColours)
{
    const struct {
        TColor value;
        QColor expected;
    } cases[] = {
        {0xFF00000F, QColor(240, 240, 240)}, // clBtnFace
        {0xFF000005, QColor(255, 255, 255)}, // clWindow
        {0xFF000008, QColor(0, 0, 0)},       // clWindowText
        {0xFF00000C, QColor(171, 171, 171)}, // clAppWorkSpace
        {0xFF000010, QColor(160, 160, 160)}, // clBtnShadow
        {0x00FF0000, QColor(0, 0, 255)},     // a plain value is no system colour
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromTColor(c.value), c.expected) << std::hex << c.value;
}
