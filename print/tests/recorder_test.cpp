// The job interface, the page recorder and the page store.

#include "PrintTestSupport.h"

#include "PrntCopy.h"

#include <QDate>
#include <QDomDocument>
#include <QImage>

#include <zlib.h>

using namespace print;
using printtest::TPrintTest;

namespace {

/// Raw deflate (no header) inflated with zlib directly, independent of the engine's own routine.
QByteArray RawInflate(const QByteArray& data)
{
    // Zeroing the structure leaves the allocator pointers null, which makes zlib use its default
    // ones. They have to be set before inflateInit2 is called.
    z_stream s{};
    // Negative window bits tell zlib to expect raw deflate data without header or checksum; 15
    // stands for the full 32 KB window.
    EXPECT_EQ(inflateInit2(&s, -15), Z_OK);
    // The whole output must fit in this 1 MB buffer, as inflate is called just once. A larger page
    // would not reach Z_STREAM_END and the check below would fail.
    QByteArray out(1 << 20, '\0');
    // zlib declares its input pointer without const but does not write through it.
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer to the bytes really produced; the zeros behind them would spoil every text
    // comparison.
    out.truncate(int(s.total_out));
    inflateEnd(&s);
    return out;
}

// Fixture for tests that run a job and look at what it recorded. The page list is copied inside
// the preview callback, because the data module is gone once the job has ended.
class RecorderTest : public TPrintTest {
protected:
    /// Records the calls in mode "V" and answers the lines of the single page.
    QStringList Record(const std::function<void()>& calls)
    {
        QStringList lines;
        RecordPreviewJob({calls}, false, [&](TFormStdDruck&) { lines = DataModulePrntCopy()->PageList; });
        return lines;
    }
};

} // namespace

// A page line starts with the routine's name padded to ten characters, then numbers right-aligned
// in five columns each, then the text without a separator. A wider number is not cut but moves the
// rest along: -10000 takes six columns and touches the number before it.
TEST_F(RecorderTest, EveryRoutineRecordsItsPageLine)
{
    const struct {
        // The framed texts TextFrmCC, LC, RC and LR are all recorded as TextOutFrm, with the
        // alignment as a mark after "°°". Their height is the first edge plus half the distance to
        // the second, the odd half dropped: -200 and -260 give -230, -201 and -200 give -201, -200
        // and -205 give -202.
        std::function<void()> Call;
        // The expected line shows details that differ between routines: the pen colour is decimal
        // while font and brush colours are hexadecimal, the style letters come in the order B, I,
        // U, S, and brush style 9 is recorded as Solid. PaintEdtRE leaves ten blanks between
        // numbers and text, the place where a field name stands in other lines.
        const char16_t* Line;
    } cases[] = {
        {[] { PrntCopyFontName(QStringLiteral("#USERFONT#")); }, u"FontName  #USERFONT#"},
        {[] { PrntCopyFontHeight(35); }, u"FontHeight35"},
        {[] { PrntCopyFontColor(0xFF); }, u"FontColor $000000FF"},
        {[] { PrntCopyFontStyle(fsBold); }, u"FontStyle B"},
        {[] { PrntCopyFontStyle(fsBold | fsItalic); }, u"FontStyle BI"},
        {[] { PrntCopyFontStyle(fsItalic | fsStrikeOut | fsUnderline); }, u"FontStyle IUS"},
        {[] { PrntCopyFontStyle(0); }, u"FontStyle "},
        {[] { PrntCopyPenColor(0x808080); }, u"PenColor  8421504"},
        {[] { PrntCopyBrushColor(0xABCDEF); }, u"BrushColor$00ABCDEF"},
        {[] { PrntCopyBrushStyle(1); }, u"BrushStyleClear"},
        {[] { PrntCopyBrushStyle(7); }, u"BrushStyleDiagCross"},
        {[] { PrntCopyBrushStyle(9); }, u"BrushStyleSolid"},
        {[] { PrntCopyDrawLine(100, -200, 1900, -200); }, u"DrawLine    100 -200 1900 -200"},
        {[] { PrntCopyRectangle(0, 0, 2100, -2970); }, u"Rectangle     0    0 2100-2970"},
        {[] { PrntCopyRectangle(0, -10000, 5, 5); }, u"Rectangle     0-10000    5    5"},
        {[] { PrntCopyTextOut(150, -300, QStringLiteral("Hallo")); }, u"TextOut     150 -300Hallo"},
        {[] { PrntCopyTextOutFrm(100, -230, QStringLiteral("°°CCx"), 500); }, u"TextOutFrm  100 -230  500    0°°CCx"},
        {[] { PrntCopyTextFrmCC(100, -200, 500, -260, QStringLiteral("x")); }, u"TextOutFrm  100 -230  500    0°°CCx"},
        {[] { PrntCopyTextFrmLC(0, -201, 10, -200, QStringLiteral("y")); }, u"TextOutFrm    0 -201   10    0°°LCy"},
        {[] { PrntCopyTextFrmRC(0, -200, 10, -205, QStringLiteral("y")); }, u"TextOutFrm    0 -202   10    0°°RCy"},
        {[] { PrntCopyTextFrmLR(0, 0, 10, -10, QStringLiteral("a b")); }, u"TextOutFrm    0   -5   10    0°°LRa b"},
        {[] { PrntCopyTextLC(1, -2, 3, -4, QStringLiteral("t")); }, u"TextLC        1   -2    3   -4t"},
        {[] { PrntCopyTextRC(1, -2, 3, -4, QStringLiteral("t")); }, u"TextRC        1   -2    3   -4t"},
        {[] { PrntCopyTextCC(1, -2, 3, -4, QStringLiteral("t")); }, u"TextCC        1   -2    3   -4t"},
        {[] { PrntCopyTextOutRot(10, -20, 90, QStringLiteral("r"), 0); }, u"TextOutRot   10  -20   90    0°°LCr"},
        {[] { PrntCopyPaintEdtRE(5, -6, 700, 80, QStringLiteral("rich")); }, u"PaintEdtRE    5   -6  700   80          rich"},
        {[] { PrntCopyPicture(0, 0, 10, -10, QStringLiteral("logo.jpg")); }, u"JPEG          0    0   10  -10logo.jpg"},
        {[] { PrntCopyPicture(0, 0, 10, -10, QStringLiteral("logo.bmp")); }, u"Bitmap        0    0   10  -10logo.bmp"},
    };
    for (const auto& c : cases) {
        // Every row runs as a job of its own, so its line cannot depend on what an earlier row
        // recorded.
        const QStringList lines = Record(c.Call);
        // The size is asserted first because first() must not be called on an empty list.
        ASSERT_EQ(lines.size(), 1) << QString::fromUtf16(c.Line).toStdString();
        EXPECT_EQ(lines.first(), QString::fromUtf16(c.Line));
    }
}

// PrntCopyJpeg looks for the file while recording. If there is none it adds no line, so the page
// stays empty.
TEST_F(RecorderTest, AJpegThatDoesNotExistHasNoEffectAtAll)
{
    EXPECT_TRUE(Record([] { PrntCopyJpeg(0, 0, 10, -10, QStringLiteral("missing")); }).isEmpty());
}

TEST_F(RecorderTest, AJpegGivenByBareNameLiesInTheTemporaryFolderInUpperCase)
{
    const QString temp = EngineSettings().TempFolder;
    // A name without a folder is put into the temporary folder and turned to upper case, and
    // ".JPG" is added only if it has no extension. A name with a folder keeps its case and just
    // gets the extension: "/srv/x/Logo" becomes "/srv/x/Logo.JPG".
    EXPECT_EQ(NormalizeJpegName(QStringLiteral("logo")), temp + QStringLiteral("LOGO.JPG"));
    EXPECT_EQ(NormalizeJpegName(QStringLiteral("Bild.jpeg")), temp + QStringLiteral("BILD.JPEG"));
    EXPECT_EQ(NormalizeJpegName(QStringLiteral("/srv/x/Logo")), QStringLiteral("/srv/x/Logo.JPG"));

    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture has to exist under exactly the normalized name, or the call below would record
    // nothing.
    ASSERT_TRUE(image.save(temp + QStringLiteral("LOGO.JPG"), "JPEG"));
    const QStringList lines = Record([] { PrntCopyJpeg(0, 0, 10, -10, QStringLiteral("logo")); });
    ASSERT_EQ(lines.size(), 1);
    // The line holds the full normalized path, not the bare name that was passed in.
    EXPECT_EQ(lines.first(), QStringLiteral("JPEG          0    0   10  -10") + temp + QStringLiteral("LOGO.JPG"));
}

TEST_F(RecorderTest, PreviewJobWithoutCopyStoresPagesOnlyInThePreviewSet)
{
    int pageCount = 0;
    size_t previewRecords = 0;
    size_t archiveRecords = 0;
    // The counts are taken while the preview is open, since the data module and its record sets no
    // longer exist when the call returns.
    const int id = RecordPreviewJob(
        {[] { PrntCopyTextOut(0, 0, QStringLiteral("1")); }, [] { PrntCopyTextOut(0, 0, QStringLiteral("2")); }}, false,
        [&](TFormStdDruck& preview) {
            pageCount = preview.PageCount;
            previewRecords = DataModulePrntCopy()->ClientDataSetPreview.size();
            archiveRecords = DataModulePrntCopy()->ClientDataSetPrntCopy.size();
        });
    // Without a copy there is no archive record, and the job answers 0 in place of a copy id.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(pageCount, 2);
    EXPECT_EQ(previewRecords, 2u);
    EXPECT_EQ(archiveRecords, 0u);
    EXPECT_EQ(ModalRuns, 1);
    // The end of the job clears both global pointers, so code running after a job must expect null
    // from them.
    EXPECT_EQ(DataModulePrntCopy(), nullptr);
    EXPECT_EQ(CurrentPreview(), nullptr);
}

// Every page gets a copy id of its own, counting up by one, and the job answers that of the first
// page. Three pages therefore carry id, id + 1 and id + 2.
TEST_F(RecorderTest, CopyJobArchivesEveryPageAndAnswersTheFirstCopyId)
{
    std::vector<TDataModulePrntCopy::TArchiveRecord> archive;
    std::vector<int> seiten;
    const int id = RecordPreviewJob({[] { PrntCopyTextOut(0, 0, QStringLiteral("a")); },
                                     [] { PrntCopyTextOut(0, 0, QStringLiteral("b")); },
                                     [] { PrntCopyTextOut(0, 0, QStringLiteral("c")); }},
                                    true, [&](TFormStdDruck&) {
                                        // The records are copied out, because the set itself goes
                                        // away with the data module.
                                        archive = DataModulePrntCopy()->ClientDataSetPrntCopy;
                                        for (const auto& r : DataModulePrntCopy()->ClientDataSetPreview)
                                            seiten.push_back(r.Seite);
                                    });
    EXPECT_EQ(seiten, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(archive.size(), 3u);
    EXPECT_EQ(id, archive[0].CopyID);
    EXPECT_EQ(archive[1].CopyID, id + 1);
    EXPECT_EQ(archive[2].CopyID, id + 2);
    EXPECT_EQ(archive[2].Seite, 3);
    EXPECT_EQ(archive[0].Formular, QStringLiteral("Virelto"));
    EXPECT_EQ(archive[0].Deskript, QStringLiteral("Virelto"));
    EXPECT_EQ(archive[0].Datum, QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
    // The stored text ends every line with CR LF, the last one included.
    EXPECT_EQ(QString::fromUtf8(RawInflate(archive[1].Inhalt)), QStringLiteral("TextOut       0    0b\r\n"));
}

TEST_F(RecorderTest, AStoredPageInflatesToExactlyItsLines)
{
    QByteArray stored;
    RecordPreviewJob({[] {
                         PrntCopyFontName(QStringLiteral("Arial"));
                         PrntCopyDrawLine(100, -200, 1900, -200);
                         PrntCopyTextOut(100, -250, QStringLiteral("Wärmebedarf °C"));
                     }},
                     false, [&](TFormStdDruck&) { stored = DataModulePrntCopy()->ClientDataSetPreview.at(0).Inhalt; });
    // Since the last line is closed with CR LF too, splitting leaves an empty string at the end,
    // which the expected list contains. The text is stored as UTF-8, so the umlaut and the degree
    // sign must survive.
    const QStringList lines = QString::fromUtf8(RawInflate(stored)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("FontName  Arial"), QStringLiteral("DrawLine    100 -200 1900 -200"),
                                  QStringLiteral("TextOut     100 -250Wärmebedarf °C"), QString()}));
    // This goes through the engine's own pair of routines, while the check above used zlib
    // directly; together they show that both directions follow the same format.
    EXPECT_EQ(InflatePageText(DeflatePageText("abc\r\n")), QByteArray("abc\r\n"));
}

TEST_F(RecorderTest, DamagedPageDataRaises)
{
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    EXPECT_THROW(InflatePageText(QByteArray("\xff\xfe\x00\x01garbage", 11)), std::runtime_error);
    // Valid data cut off after two bytes must raise as well, not come back as a shorter page.
    EXPECT_THROW(InflatePageText(DeflatePageText("abcdef").left(2)), std::runtime_error);
}

// Mode "P" draws on the device while the calls come in and opens no preview. The pages are
// recorded besides, because a copy was asked for.
TEST_F(RecorderTest, DirectJobWithCopyPrintsAtOnceAndArchivesOnly)
{
    ASSERT_TRUE(PrntCopyBeginJob(QStringLiteral("P"), true, QStringLiteral("Virelto")));
    PrntCopyFontHeight(40);
    PrntCopyTextOut(100, -100, QStringLiteral("eins"));
    PrntCopyNewPage();
    PrntCopyDrawLine(0, 0, 10, -10);
    ASSERT_NE(DataModulePrntCopy(), nullptr);
    // Nothing goes into the preview set in this mode, not even while the job is running.
    EXPECT_TRUE(DataModulePrntCopy()->ClientDataSetPreview.empty());
    const int id = PrntCopyEndJob();
    // Copy ids begin at 1, which leaves 0 free as the answer of a job that archived nothing.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(ModalRuns, 0);
    const auto pages = Device.AllPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Device.Documents.at(0).Title, QStringLiteral("Virelto"));
    // The job sets a font height but no font name, so Arial here is the default.
    EXPECT_TRUE(pages[0]->Lines.contains(QStringLiteral("TextOut 100 -100 [Arial 40 - $000000] \"eins\"")));
    EXPECT_TRUE(pages[1]->Lines.contains(QStringLiteral("Line 0 0 10 -10 w0")));
    EXPECT_FALSE(Device.Printing());
}

TEST_F(RecorderTest, DirectJobScalesFontHeightsAndDrawsBoxTextsWithTheClippingFormat)
{
    // The factor belongs to the form named in the section, the same name that is passed to
    // PrntCopyBeginJob. The file must be written before the job begins to have an effect on it.
    WriteDruckIni(QStringLiteral("[Formular Virelto]\nFontFaktor=125\n"));
    ASSERT_TRUE(PrntCopyBeginJob(QStringLiteral("P"), false, QStringLiteral("Virelto")));
    // A direct job without a copy needs no records, so no data module is created at all.
    EXPECT_EQ(DataModulePrntCopy(), nullptr);
    PrntCopyFontHeight(30); // 37.5 -> 38 (half to even)
    PrntCopyTextLC(0, 0, 100, -50, QStringLiteral("l"));
    PrntCopyTextRC(0, 0, 100, -50, QStringLiteral("r"));
    EXPECT_EQ(PrntCopyEndJob(), 0);
    const auto pages = Device.AllPages();
    ASSERT_EQ(pages.size(), 1u);
    // The scaled height of 38 reaches the device, not the 30 of the call. The formats for left and
    // right differ only by the value 2.
    EXPECT_TRUE(pages[0]->Lines.contains(QStringLiteral("DrawText 0 0 100 -50 $a924 [Arial 38 - $000000] \"l\"")))
        << pages[0]->Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pages[0]->Lines.contains(QStringLiteral("DrawText 0 0 100 -50 $a926 [Arial 38 - $000000] \"r\"")));
}

TEST_F(RecorderTest, CancelledPrintDialogOfModeDEndsTheJob)
{
    // The device now answers its print dialog as cancelled. PrntCopyBeginJob must then return
    // false and leave neither preview nor data module behind, so the caller has no job to end.
    Device.AnswerOk = false;
    EXPECT_FALSE(PrntCopyBeginJob(QStringLiteral("D"), true, QStringLiteral("Virelto")));
    EXPECT_EQ(Device.DialogCalls.size(), 1u);
    EXPECT_EQ(CurrentPreview(), nullptr);
    EXPECT_EQ(DataModulePrntCopy(), nullptr);

    Device.AnswerOk = true;
    ASSERT_TRUE(PrntCopyBeginJob(QStringLiteral("D"), false, QStringLiteral("Virelto")));
    // Once the dialog is confirmed, mode "D" turns into "P", and the rest of the job runs as a
    // direct printout.
    EXPECT_EQ(JobState().Mode, QStringLiteral("P"));
    EXPECT_TRUE(Device.Printing());
    // The document is open at this point and has to be closed.
    PrntCopyEndJob();
}

TEST_F(RecorderTest, LoadingAPageThatIsNotStoredLeavesThePageList)
{
    RecordPreviewJob({[] { PrntCopyTextOut(0, 0, QStringLiteral("1")); }}, false, [&](TFormStdDruck&) {
        QString text = QStringLiteral("old");
        // With true the page goes into the text argument, with false into the page list. A page
        // that is not stored empties the text, so "old" does not survive.
        PrntCopyLoadPage(7, true, text);
        EXPECT_TRUE(text.isEmpty());
        PrntCopyLoadPage(7, false, text);
        // For the same missing page the list keeps what it held, here the line of page 1.
        EXPECT_EQ(DataModulePrntCopy()->PageList, QStringList{QStringLiteral("TextOut       0    01")});
        PrntCopyLoadPage(1, true, text);
        EXPECT_EQ(text, QStringLiteral("TextOut       0    01\r\n"));
    });
}

TEST_F(RecorderTest, AnEditedPageIsWrittenToThePreviewAndTheArchiveRecordOfItsPage)
{
    RecordPreviewJob({[] { PrntCopyTextOut(0, 0, QStringLiteral("1")); }, [] { PrntCopyTextOut(0, 0, QStringLiteral("2")); },
                      [] { PrntCopyTextOut(0, 0, QStringLiteral("3")); }},
                     true, [&](TFormStdDruck& preview) {
                         // CurrentPage decides which record PrntCopyStoreEditedPage writes to.
                         preview.CurrentPage = 2;
                         QString unused;
                         // The page must be loaded into the list before it is edited; otherwise
                         // whatever the list held would be stored as page 2.
                         PrntCopyLoadPage(2, false, unused);
                         DataModulePrntCopy()->PageList
                             << QStringLiteral("PaintEdtMo    0    0  100 -100Bemerkung Zeile 1\r\nZeile 2");
                         PrntCopyStoreEditedPage();
                         const auto& m = *DataModulePrntCopy();
                         // CR LF separates the lines of a stored page, so a line break inside a
                         // field is written as "@@". Left as it was, the one entry would be read
                         // back as two lines.
                         const QString stored = QString::fromUtf8(RawInflate(m.ClientDataSetPreview.at(1).Inhalt));
                         EXPECT_EQ(stored, QStringLiteral("TextOut       0    02\r\n"
                                                          "PaintEdtMo    0    0  100 -100Bemerkung Zeile 1@@Zeile 2\r\n"));
                         // The archive holds the same bytes as the preview for the edited page,
                         // while the record of page 3 stays as recorded.
                         EXPECT_EQ(m.ClientDataSetPrntCopy.at(1).Inhalt, m.ClientDataSetPreview.at(1).Inhalt);
                         EXPECT_EQ(QString::fromUtf8(RawInflate(m.ClientDataSetPrntCopy.at(2).Inhalt)),
                                   QStringLiteral("TextOut       0    03\r\n"));
                         // The page list keeps its real line break.
                         EXPECT_TRUE(m.PageList.last().endsWith(QStringLiteral("1\r\nZeile 2")));
                         // Loading turns "@@" back into a line break.
                         PrntCopyLoadPage(2, false, unused);
                         // The ending is the same as before the page was stored, so a round trip
                         // does not change the field.
                         EXPECT_TRUE(m.PageList.last().endsWith(QStringLiteral("1\r\nZeile 2")));
                     });
}

TEST_F(RecorderTest, ReplacingAFieldTextKeepsTheOriginalTextBeforeTheLastDoubleBar)
{
    // Field names fill ten columns, so the blank at the end belongs to the name. A line holding
    // just "Bemerkung" without it does not match and is left alone.
    const QString name = QStringLiteral("Bemerkung ");
    // The first page is recorded empty and its content is put in below; the second gets its line
    // while recording, so that its archive record has one to change.
    RecordPreviewJob({[] {},
                      [] { DataModulePrntCopy()->PageList << QStringLiteral("PaintEdtCC    0    0   10  -10Bemerkung X"); }},
                     true, [&](TFormStdDruck&) {
                         // A page with lines written back by the field editors.
                         DataModulePrntCopy()->ClientDataSetPreview.at(0).Inhalt = DeflatePageText(
                             "PaintEdtRE    0    0   10   10Bemerkung Original\r\n"
                             "PaintEdtLC    0    0   10  -10Bemerkung Alt||Neu1\r\n"
                             "PaintEdtLC    0    0   10  -10Bemerkung \r\n"
                             "PaintEdtLC    0    0   10  -10Bemerkung\r\n"
                             "PaintEdtLC    0    0   10  -10Anderes   bleibt\r\n");
                         // The new text goes behind "||" and replaces what stood behind the last
                         // one: "Original" becomes "Original||Neu2" and "Alt||Neu1" becomes
                         // "Alt||Neu2". An empty field takes the new text without bars, as there
                         // is no original to keep.
                         PrntCopyReplaceFieldText(name, QStringLiteral("Neu2"));
                         const auto& m = *DataModulePrntCopy();
                         EXPECT_EQ(QString::fromUtf8(RawInflate(m.ClientDataSetPreview.at(0).Inhalt)),
                                   QStringLiteral("PaintEdtRE    0    0   10   10Bemerkung Original||Neu2\r\n"
                                                  "PaintEdtLC    0    0   10  -10Bemerkung Alt||Neu2\r\n"
                                                  "PaintEdtLC    0    0   10  -10Bemerkung Neu2\r\n"
                                                  "PaintEdtLC    0    0   10  -10Bemerkung\r\n"
                                                  "PaintEdtLC    0    0   10  -10Anderes   bleibt\r\n"));
                         // The replacement covers the archive records too, and pages other than
                         // the first.
                         EXPECT_EQ(QString::fromUtf8(RawInflate(m.ClientDataSetPrntCopy.at(1).Inhalt)),
                                   QStringLiteral("PaintEdtCC    0    0   10  -10Bemerkung X||Neu2\r\n"));
                     });
}

// The position counts from 1, so 0 can mean that there is no double bar. Overlapping bars count as
// well: in "|||" a pair starts at 1 and another at 2, and the answer is 2.
TEST(PageLineHelpers, FindLastDoubleBar)
{
    EXPECT_EQ(FindLastDoubleBar(QStringLiteral("abc")), 0);
    EXPECT_EQ(FindLastDoubleBar(QStringLiteral("a||b")), 2);
    EXPECT_EQ(FindLastDoubleBar(QStringLiteral("a||b||c")), 5);
    EXPECT_EQ(FindLastDoubleBar(QStringLiteral("|||")), 2);
}

TEST(PageLineHelpers, ConvertPageLineBreaksConvertsOnlyMultiLineFieldsAndDropsEmptyLines)
{
    // Of five lines three remain, because the empty one and the one with only blanks and a tab are
    // removed. The TextOut line keeps its break as it is no multi-line field, and a single CR
    // without LF is not converted even in an RTFText line.
    QStringList lines{QStringLiteral("PaintEdtMo  x\r\ny\r\n"), QStringLiteral("  \t"), QStringLiteral("TextOut   a\r\nb"),
                      QStringLiteral("RTFText   p\rq"), QString()};
    ConvertPageLineBreaks(lines, true);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("PaintEdtMo  x@@y@@"), QStringLiteral("TextOut   a\r\nb"),
                                  QStringLiteral("RTFText   p\rq")}));
    // Pairs are replaced from the left: "a@@b@@@" gives a break after "a", another after "b", and
    // the odd "@" is left over. A single "@" and the pair in a TextLC line stay as they are.
    QStringList stored{QStringLiteral("RTFFile   a@@b@@@"), QStringLiteral("PaintEdtRE x@"), QStringLiteral("TextLC    @@")};
    ConvertPageLineBreaks(stored, false);
    EXPECT_EQ(stored, (QStringList{QStringLiteral("RTFFile   a\r\nb\r\n@"), QStringLiteral("PaintEdtRE x@"),
                                   QStringLiteral("TextLC    @@")}));
}

TEST_F(RecorderTest, ClosingWritesTheArchiveSetAsAnXmlDataPacket)
{
    const QString file = Folder() + QStringLiteral("saved.dv");
    // The file name is set while the preview is open, because the archive is written when the job
    // closes. The file can therefore be read as soon as this call returns.
    RecordPreviewJob({[] { PrntCopyTextOut(0, 0, QStringLiteral("a")); }, [] { PrntCopyTextOut(0, 0, QStringLiteral("b")); }},
                     true, [&](TFormStdDruck&) { DataModulePrntCopy()->ArchiveFileName = file; });
    QFile xml(file);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&xml));
    const QDomNodeList rows = document.elementsByTagName(QStringLiteral("ROW"));
    // Each archived page becomes one ROW element, with its values as attributes.
    ASSERT_EQ(rows.size(), 2);
    const QDomElement second = rows.at(1).toElement();
    EXPECT_EQ(second.attribute(QStringLiteral("Seite")), QStringLiteral("2"));
    EXPECT_EQ(second.attribute(QStringLiteral("Formular")), QStringLiteral("Virelto"));
    // The page content is deflated and then written as Base64 so that it fits in an attribute;
    // reading undoes the two steps in reverse order.
    EXPECT_EQ(QString::fromUtf8(RawInflate(QByteArray::fromBase64(second.attribute(QStringLiteral("Inhalt")).toLatin1()))),
              QStringLiteral("TextOut       0    0b\r\n"));
    // The FIELD elements describe the columns, so their number does not depend on the two pages
    // stored.
    EXPECT_EQ(document.elementsByTagName(QStringLiteral("FIELD")).size(), 6);
}
