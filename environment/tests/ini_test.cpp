/*
 * Checks how TIniFile reads and rewrites INI files on disk. Most tests put exact bytes into a
 * temporary QN.ini, call the class, and compare the answer or the bytes of the file afterwards.
 * This pins down that names ignore case, that a write leaves foreign lines alone, and that a
 * failed write leaves the old content. The remaining tests turn to odd inputs: Latin-1 text, pipes
 * and devices, and very many names.
 */
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <iostream>

#include <sys/stat.h>

using environment::TIniFile;

namespace {

class IniFile : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    // Built from Dir, so it has to be declared after it. The file itself does not exist until
    // WriteRaw or a write through TIniFile creates it.
    QString Path = Dir.filePath(QStringLiteral("QN.ini"));

    void WriteRaw(const QByteArray& bytes)
    {
        QFile f(Path);
        // A failure here leaves only this helper; it marks the test as failed, but the calling
        // test goes on. The destructor of f closes the file, so the bytes are there when the
        // caller reads.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadRaw() const
    {
        QFile f(Path);
        // A file that cannot be opened looks the same as an empty one, so compare with non-empty
        // bytes to prove that a file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Several tests compare whole files against this text, so a change here shifts their expectations.
// It mixes blanks around the equals sign, quotes, a value that contains an equals sign, a
// commented-out key, a section without keys, and the key left in a second section.
const QByteArray Sample = "; settings of the program\r\n"
                          "[Main Window]\r\n"
                          "Left = 10\r\n"
                          "Top=20\r\n"
                          "Caption=\"Quoted text\"\r\n"
                          "Path=C:\\Daten\\Projekt=1\r\n"
                          "\r\n"
                          "[Grid Widths]\r\n"
                          ";Col0=5\r\n"
                          "Col1=0x1F\r\n"
                          "Col2=abc\r\n"
                          "Flag=-1\r\n"
                          "Empty=\r\n"
                          "left=99\r\n"
                          "[Empty Section]\r\n";

} // namespace

TEST_F(IniFile, ReadsSectionsWithBlanksAndKeysInAnyCase)
{
    WriteRaw(Sample);
    TIniFile ini(Path);
    // Gives 10 and not 99, since the left under Grid Widths belongs to another section. The blanks
    // around the equals sign are not part of key or value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("main window"), QStringLiteral("LEFT"), QStringLiteral("x")), QStringLiteral("10"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main Window"), QStringLiteral("Caption"), QString()), QStringLiteral("Quoted text"));
    // The first equals sign splits the line; later ones stay in the value, and backslashes are
    // taken literally.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main Window"), QStringLiteral("Path"), QString()), QStringLiteral("C:\\Daten\\Projekt=1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Main Window"), QStringLiteral("Missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Grid Widths"), QStringLiteral("Col0"), QStringLiteral("comment")), QStringLiteral("comment"));

    EXPECT_EQ(ini.ReadSections(), (QStringList{"Main Window", "Grid Widths", "Empty Section"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("GRID WIDTHS")), (QStringList{"Col1", "Col2", "Flag", "Empty", "left"}));
    // The lines come back normalised, not as stored: "Left = 10" as Left=10, and the caption
    // without its quotes.
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("Main Window")),
              (QStringList{"Left=10", "Top=20", "Caption=Quoted text", "Path=C:\\Daten\\Projekt=1"}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("grid widths")));
    // ReadSections lists this header, yet SectionExists wants at least one key below it. Code that
    // goes through the list cannot take the two for equal.
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Empty Section")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Nowhere")));
    // A key with nothing after the equals sign still exists.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Grid Widths"), QStringLiteral("EMPTY")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Grid Widths"), QStringLiteral("Top")));
}

TEST_F(IniFile, TypedReadsFallBackToTheDefaultOnBadText)
{
    WriteRaw(Sample);
    TIniFile ini(Path);
    const QString grid = QStringLiteral("Grid Widths");
    // The prefix 0x is read as hexadecimal: 0x1F is 31.
    EXPECT_EQ(ini.ReadInteger(grid, QStringLiteral("Col1"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(grid, QStringLiteral("Col2"), 7), 7);
    // An existing key with empty text counts as unreadable and gives the default, not 0.
    EXPECT_EQ(ini.ReadInteger(grid, QStringLiteral("Empty"), 7), 7);
    // A number other than 0 is true, here -1 and below 31. For the text abc both defaults are
    // tried, as a single one could match a fixed result by chance.
    EXPECT_TRUE(ini.ReadBool(grid, QStringLiteral("Flag"), false));
    EXPECT_TRUE(ini.ReadBool(grid, QStringLiteral("Col1"), false));
    EXPECT_TRUE(ini.ReadBool(grid, QStringLiteral("Col2"), true));
    EXPECT_FALSE(ini.ReadBool(grid, QStringLiteral("Col2"), false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Main Window"), QStringLiteral("Left"), 0), 10.0);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(grid, QStringLiteral("Col2"), 2.5), 2.5);
}

TEST_F(IniFile, MissingFileReadsAsEmptyAndIsCreatedByTheFirstWrite)
{
    TIniFile ini(Path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    // Reading must not create the file; that is left to the first write.
    EXPECT_FALSE(QFile::exists(Path));

    ASSERT_TRUE(ini.WriteBool(QStringLiteral("Made_Backup"), QStringLiteral("Active"), true));
    ASSERT_TRUE(ini.WriteFloat(QStringLiteral("Made_Backup"), QStringLiteral("Factor"), 0.1));
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Other"), QStringLiteral("Count"), -3));
    // A new file gets plain LF ends and no blank line between sections. True is stored as 1, and
    // 0.1 in its short form without the digits of its binary approximation.
    EXPECT_EQ(ReadRaw(), QByteArray("[Made_Backup]\nActive=1\nFactor=0.1\n[Other]\nCount=-3\n"));
    // A second object proves that the value comes from the disk and not from the state of the
    // first.
    EXPECT_TRUE(TIniFile(Path).ReadBool(QStringLiteral("made_backup"), QStringLiteral("active"), false));
}

TEST_F(IniFile, WriteChangesOnlyItsLineAndKeepsCommentsOrderAndLineEnds)
{
    WriteRaw(Sample);
    TIniFile ini(Path);
    // Found in spite of the different case, and the line keeps the spelling of the file: Top=25,
    // not top=25.
    ASSERT_TRUE(ini.WriteString(QStringLiteral("MAIN WINDOW"), QStringLiteral("top"), QStringLiteral("25")));
    // A new key goes behind the last key of its section, before the blank line that separates it
    // from the next header.
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Main Window"), QStringLiteral("Width"), QStringLiteral("800")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("New Section"), QStringLiteral("Key"), QStringLiteral("Wert mit Umlaut ä")));
    QByteArray expected = Sample;
    expected.replace("Top=20\r\n", "Top=25\r\n");
    expected.replace("Projekt=1\r\n\r\n", "Projekt=1\r\nWidth=800\r\n\r\n");
    // An unknown section is appended at the end. The new lines take the CR LF of the file, and the
    // umlaut is stored as the UTF-8 bytes C3 A4.
    expected += "[New Section]\r\nKey=Wert mit Umlaut \xC3\xA4\r\n";
    EXPECT_EQ(ReadRaw(), expected);
    EXPECT_EQ(ini.ReadString(QStringLiteral("New Section"), QStringLiteral("KEY"), QString()), QStringLiteral("Wert mit Umlaut ä"));
}

TEST_F(IniFile, DeleteKeyAndEraseSectionRemoveExactlyTheirLines)
{
    WriteRaw(Sample);
    TIniFile ini(Path);
    ASSERT_TRUE(ini.DeleteKey(QStringLiteral("grid widths"), QStringLiteral("FLAG")));
    // Deleting what is not there counts as success, for keys as for sections below: the wanted
    // state is already reached.
    ASSERT_TRUE(ini.DeleteKey(QStringLiteral("grid widths"), QStringLiteral("NotThere")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Grid Widths"), QStringLiteral("Flag")));
    ASSERT_TRUE(ini.EraseSection(QStringLiteral("main window")));
    ASSERT_TRUE(ini.EraseSection(QStringLiteral("Nowhere")));
    // The blank line after the erased section goes with it, while the comment above its header
    // stays, because it stands before the section.
    EXPECT_EQ(ReadRaw(), QByteArray("; settings of the program\r\n"
                                    "[Grid Widths]\r\n"
                                    ";Col0=5\r\n"
                                    "Col1=0x1F\r\n"
                                    "Col2=abc\r\n"
                                    "Empty=\r\n"
                                    "left=99\r\n"
                                    "[Empty Section]\r\n"));
}

TEST_F(IniFile, ValuesCannotInjectLinesAndBadNamesAreRefused)
{
    TIniFile ini(Path);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\n[Evil]\nX=1")));
    EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("S")});
    // Each line break, CR LF counted as one, becomes a single blank, so the would-be header and
    // key end up as plain text in the value of K.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("a [Evil] X=1"));
    // Such names could not be read back: the line A=B=1 would give the key A with the value B=1, a
    // bracket would close the header early, and a line break would split the line.
    EXPECT_FALSE(ini.WriteString(QStringLiteral("S"), QStringLiteral("A=B"), QStringLiteral("1")));
    EXPECT_FALSE(ini.WriteString(QStringLiteral("S"), QString(), QStringLiteral("1")));
    EXPECT_FALSE(ini.WriteString(QStringLiteral("S]x"), QStringLiteral("K"), QStringLiteral("1")));
    EXPECT_FALSE(ini.WriteString(QStringLiteral("S"), QStringLiteral("K\nL"), QStringLiteral("1")));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("S")), QStringList{QStringLiteral("K")});
}

TEST_F(IniFile, AFailedWriteLeavesTheFileAsItWas)
{
    // The write does not create folders on its way; it reports false.
    EXPECT_FALSE(TIniFile(Dir.filePath(QStringLiteral("no/such/folder/x.ini"))).WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 1));

    WriteRaw(Sample);
    TIniFile ini(Path);
    // A full disk, simulated by a file-size limit that also binds privileged users.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when the limit is exceeded. Ignored, it lets the write
    // call fail with an error that the class can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The copy keeps the hard limit, so the soft limit can be raised again afterwards without
    // privileges.
    rlimit small = old;
    // Leaves 16 bytes of room. Replacing the 2 characters of the value by 200 makes the file 198
    // bytes longer, so writing the new text has to fail part of the way.
    small.rlim_cur = static_cast<rlim_t>(Sample.size() + 16);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later: the limit holds for the whole process, so it is lifted
    // first, with no ASSERT in between that could return early.
    const bool written = ini.WriteString(QStringLiteral("Main Window"), QStringLiteral("Top"), QString(200, u'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadRaw(), Sample);
    // Nothing but QN.ini may be listed, so a partly written helper file with a visible name would
    // show up here.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("QN.ini")});
}

TEST_F(IniFile, ReadsWindowsLatin1Files)
{
    // A lone byte FC is not valid UTF-8; the text must then be taken as Latin-1, where it is ü.
    WriteRaw("[Firma]\r\nName=M\xFCller GmbH\r\n");
    EXPECT_EQ(TIniFile(Path).ReadString(QStringLiteral("Firma"), QStringLiteral("Name"), QString()), QStringLiteral("Müller GmbH"));
}

namespace {

TEST_F(IniFile, OnlyRegularFilesAreReadAndNothingElseIsWrittenOver)
{
    // A pipe would hang the read, a link to a device would never end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path).constData(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears, so the kind of file has
    // to be found out before it is opened.
    TIniFile pipe(Path);
    EXPECT_EQ(pipe.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("vorgabe")), QStringLiteral("vorgabe"));
    EXPECT_FALSE(pipe.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    // The refused write must not have put a regular file in the place of the pipe.
    EXPECT_FALSE(QFileInfo(Path).isFile());

    const QString zero = Dir.filePath(QStringLiteral("Druck.ini"));
    // The device delivers zero bytes without end, so reading up to the end of the file would not
    // return.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    TIniFile device(zero);
    EXPECT_EQ(device.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 7), 7);
    EXPECT_TRUE(device.ReadSections().isEmpty());
    EXPECT_FALSE(device.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 1));
    // Replacing the file by renaming a new one over it would have destroyed the link; it must
    // still be one after the refused write.
    EXPECT_TRUE(QFileInfo(zero).isSymLink());

    // A link to a regular file is read as before.
    const QString real = Dir.filePath(QStringLiteral("echt.ini"));
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[A]\nk=5\n");
    }
    const QString link = Dir.filePath(QStringLiteral("verweis.ini"));
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_EQ(TIniFile(link).ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 0), 5);
}

// Names are told apart at about one comparison each: twenty thousand keys or sections, one repeated
// in other case, are each kept once, in file order. Comparing each name with every earlier one made
// two hundred million comparisons and took most of a minute.
TEST_F(IniFile, ManyKeysOrSectionsAreToldApartAtAFewComparisonsEach)
{
    constexpr int Names = 20000;
    const struct {
        const char* Name;
        bool Sections;
    } cases[] = {{"keys", false}, {"sections", true}};
    for (const auto& c : cases) {
        QByteArray text = c.Sections ? QByteArray() : QByteArray("[Viele]\n");
        for (int i = 0; i < Names; ++i)
            text += c.Sections ? "[Teil" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n"
                               : "Schluessel" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
        // The name with number 20001 repeats entry 5 in lower case. It must neither lengthen the
        // list nor change the spelling or the value of the first one.
        text += c.Sections ? "[teil5]\nk=doppelt\n" : "schluessel5=doppelt\n";
        WriteRaw(text);
        TIniFile ini(Path);
        // The counter runs on from earlier reads, so only the difference belongs to the call
        // between the two readings.
        const quint64 before = environment::IniNameComparisons();
        const QStringList names = c.Sections ? ini.ReadSections() : ini.ReadSection(QStringLiteral("Viele"));
        const quint64 compared = environment::IniNameComparisons() - before;
        ASSERT_EQ(names.size(), Names) << c.Name;
        EXPECT_EQ(names.at(5), c.Sections ? QStringLiteral("Teil5") : QStringLiteral("Schluessel5")) << c.Name;
        // Had the repeated name been appended, it would stand last instead of number 19999.
        EXPECT_EQ(names.last(), QStringLiteral("%1%2").arg(QLatin1String(c.Sections ? "Teil" : "Schluessel")).arg(Names - 1)) << c.Name;
        std::cout << "[ names    ] " << c.Name << ": " << compared << " comparisons for " << Names + 1 << " names\n";
        // Guards the upper bound below: a counter that is no longer increased would give 0 and
        // pass it without proving anything.
        EXPECT_GE(compared, 1u) << c.Name << ": the repeated name is found by comparing names";
        // Allows 160000 comparisons, which leaves room for hash collisions but lies far below what
        // comparing all pairs needs.
        EXPECT_LE(compared, 8u * Names) << c.Name;
        // The value is that of the name's first line.
        EXPECT_EQ(c.Sections ? ini.ReadString(QStringLiteral("TEIL5"), QStringLiteral("k"), QString())
                             : ini.ReadSectionValues(QStringLiteral("Viele")).at(5).section(u'=', 1),
                  QStringLiteral("5"))
            << c.Name;
    }
}

} // namespace
