/*
 * Holds the one colour scheme of the running program and fills it from built-in tables or from an
 * ini file. SetScheme stores a name and calls LoadScheme, which tries the built-in names first;
 * for any other name the entry in the ini file, not the given name, decides which section
 * ReadSchemeSection reads. The TInkingControls methods share one static state without a lock, so
 * they have to be called from a single thread. The free functions turn text into colours, read ini
 * values with defaults, resolve folder names and write settings.
 */
#include "InkingControls.h"

#include "ApplData.h"
#include "FileUtils.h"
#include "IniFile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSettings>
#include <QTabBar>

#include <cmath>
#include <cstdint>
#include <map>

namespace controls {

namespace {

// Red sits in the lowest byte, the reverse of the usual web notation: Rgb(17, 85, 168) gives
// 0xA85511. The parts are not masked, so each has to lie between 0 and 255.
constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

TColor Mix(TColor a, TColor b, int percent)
{
    return environment::BlendColors(a, b, percent);
}

// Everything that describes the current scheme. A default-constructed value is the state before
// any scheme is set, which Reset relies on.
struct TSchemeState {
    QString Name;
    QString Folder;
    QString File;
    QString LastScheme;
    TSchemeColors Colors;
};

// Built at the first call, so it can be used during start-up regardless of the order in which
// other static objects are made. Callers get a reference and change the shared state directly.
TSchemeState& State()
{
    static TSchemeState state;
    return state;
}

// Values with FF in the top byte are system colours, where the low byte is the index of the
// colour; these are resolved only when a real colour is needed. The others are fixed colours in
// the byte order of Rgb, so clRed is 0x0000FF.
const std::map<QString, TColor>& ColorNames()
{
    static const std::map<QString, TColor> names = {
        {QStringLiteral("clBlack"), 0x000000},    {QStringLiteral("clMaroon"), 0x000080},
        {QStringLiteral("clGreen"), 0x008000},    {QStringLiteral("clOlive"), 0x008080},
        {QStringLiteral("clNavy"), 0x800000},     {QStringLiteral("clPurple"), 0x800080},
        {QStringLiteral("clTeal"), 0x808000},     {QStringLiteral("clGray"), 0x808080},
        {QStringLiteral("clSilver"), 0xC0C0C0},   {QStringLiteral("clRed"), 0x0000FF},
        {QStringLiteral("clLime"), 0x00FF00},     {QStringLiteral("clYellow"), 0x00FFFF},
        {QStringLiteral("clBlue"), 0xFF0000},     {QStringLiteral("clFuchsia"), 0xFF00FF},
        {QStringLiteral("clAqua"), 0xFFFF00},     {QStringLiteral("clWhite"), 0xFFFFFF},
        {QStringLiteral("clMoneyGreen"), 0xC0DCC0}, {QStringLiteral("clSkyBlue"), 0xF0CAA6},
        {QStringLiteral("clCream"), 0xF0FBFF},    {QStringLiteral("clMedGray"), 0xA4A0A0},
        {QStringLiteral("clNone"), 0x1FFFFFFF},   {QStringLiteral("clDefault"), 0x20000000},
        {QStringLiteral("clScrollBar"), 0xFF000000}, {QStringLiteral("clBackground"), 0xFF000001},
        {QStringLiteral("clActiveCaption"), 0xFF000002}, {QStringLiteral("clInactiveCaption"), 0xFF000003},
        {QStringLiteral("clMenu"), 0xFF000004},   {QStringLiteral("clWindow"), 0xFF000005},
        {QStringLiteral("clWindowFrame"), 0xFF000006}, {QStringLiteral("clMenuText"), 0xFF000007},
        {QStringLiteral("clWindowText"), 0xFF000008}, {QStringLiteral("clCaptionText"), 0xFF000009},
        {QStringLiteral("clActiveBorder"), 0xFF00000A}, {QStringLiteral("clInactiveBorder"), 0xFF00000B},
        {QStringLiteral("clAppWorkSpace"), 0xFF00000C}, {QStringLiteral("clHighlight"), 0xFF00000D},
        {QStringLiteral("clHighlightText"), 0xFF00000E}, {QStringLiteral("clBtnFace"), 0xFF00000F},
        {QStringLiteral("clBtnShadow"), 0xFF000010}, {QStringLiteral("clGrayText"), 0xFF000011},
        {QStringLiteral("clBtnText"), 0xFF000012}, {QStringLiteral("clInactiveCaptionText"), 0xFF000013},
        {QStringLiteral("clBtnHighlight"), 0xFF000014}, {QStringLiteral("cl3DDkShadow"), 0xFF000015},
        {QStringLiteral("cl3DLight"), 0xFF000016}, {QStringLiteral("clInfoText"), 0xFF000017},
        {QStringLiteral("clInfoBk"), 0xFF000018}, {QStringLiteral("clHotLight"), 0xFF00001A},
        {QStringLiteral("clGradientActiveCaption"), 0xFF00001B},
        {QStringLiteral("clGradientInactiveCaption"), 0xFF00001C},
        {QStringLiteral("clMenuHighlight"), 0xFF00001D}, {QStringLiteral("clMenuBar"), 0xFF00001E},
    };
    return names;
}

// Ties a constant's name to its number. The names are compared exactly as written in the table.
struct TSpecialFolderEntry {
    int Id;
    const char* Name;
};

// The shell's special-folder constants by name.
const TSpecialFolderEntry SpecialFolderTable[] = {
    {0, "CSIDL_DESKTOP"}, {1, "CSIDL_INTERNET"}, {2, "CSIDL_PROGRAMS"}, {3, "CSIDL_CONTROLS"},
    {4, "CSIDL_PRINTERS"}, {5, "CSIDL_PERSONAL"}, {6, "CSIDL_FAVORITES"}, {7, "CSIDL_STARTUP"},
    {8, "CSIDL_RECENT"}, {9, "CSIDL_SENDTO"}, {10, "CSIDL_BITBUCKET"}, {11, "CSIDL_STARTMENU"},
    {12, "CSIDL_MYDOCUMENTS"}, {13, "CSIDL_MYMUSIC"}, {14, "CSIDL_MYVIDEO"}, {16, "CSIDL_DESKTOPDIRECTORY"},
    {17, "CSIDL_DRIVES"}, {18, "CSIDL_NETWORK"}, {19, "CSIDL_NETHOOD"}, {20, "CSIDL_FONTS"},
    {21, "CSIDL_TEMPLATES"}, {22, "CSIDL_COMMON_STARTMENU"}, {23, "CSIDL_COMMON_PROGRAMS"},
    {24, "CSIDL_COMMON_STARTUP"}, {25, "CSIDL_COMMON_DESKTOPDIRECTORY"}, {26, "CSIDL_APPDATA"},
    {27, "CSIDL_PRINTHOOD"}, {28, "CSIDL_LOCAL_APPDATA"}, {29, "CSIDL_ALTSTARTUP"},
    {30, "CSIDL_COMMON_ALTSTARTUP"}, {31, "CSIDL_COMMON_FAVORITES"}, {32, "CSIDL_INTERNET_CACHE"},
    {33, "CSIDL_COOKIES"}, {34, "CSIDL_HISTORY"}, {35, "CSIDL_COMMON_APPDATA"}, {36, "CSIDL_WINDOWS"},
    {37, "CSIDL_SYSTEM"}, {38, "CSIDL_PROGRAM_FILES"}, {39, "CSIDL_MYPICTURES"}, {40, "CSIDL_PROFILE"},
    {41, "CSIDL_SYSTEMX86"}, {42, "CSIDL_PROGRAM_FILESX86"}, {43, "CSIDL_PROGRAM_FILES_COMMON"},
    {44, "CSIDL_PROGRAM_FILES_COMMONX86"}, {45, "CSIDL_COMMON_TEMPLATES"}, {46, "CSIDL_COMMON_DOCUMENTS"},
    {47, "CSIDL_COMMON_ADMINTOOLS"}, {48, "CSIDL_ADMINTOOLS"}, {49, "CSIDL_CONNECTIONS"},
    {53, "CSIDL_COMMON_MUSIC"}, {54, "CSIDL_COMMON_PICTURES"}, {55, "CSIDL_COMMON_VIDEO"},
    {56, "CSIDL_RESOURCES"}, {57, "CSIDL_RESOURCES_LOCALIZED"}, {58, "CSIDL_COMMON_OEM_LINKS"},
    {59, "CSIDL_CDBURN_AREA"}, {61, "CSIDL_COMPUTERSNEARME"}, {0x8000, "CSIDL_FLAG_CREATE"},
    {0x4000, "CSIDL_FLAG_DONT_VERIFY"}, {0x2000, "CSIDL_FLAG_DONT_UNEXPAND"},
};

// Fills the slots with the default look, which is also the base for DUNE and GLACIER. Some slots
// are computed from earlier ones, so the order of the lines matters.
void SetStandardColors(TSchemeColors& c)
{
    const TColor black = 0, white = Rgb(255, 255, 255);
    c.cForm = Rgb(230, 230, 230);
    c.cStatusbar = c.cTab = c.cForm;
    // Going through pointers sets many slots to one value. A new colour slot has to be added to
    // one of these lists or get a line of its own, and in SetAccentColors as well, or it keeps the
    // value of the scheme loaded before.
    for (TColor* slot : {&c.cFormFont, &c.cStatusbarFont, &c.cFontDunkel, &c.cBtnFont, &c.cFarbPanelFont, &c.cMemoFont,
                         &c.cEditsFont, &c.cGridFont, &c.cGridHeadFont, &c.cTreeFont, &c.cListViewFont, &c.cTabFont})
        *slot = black;
    for (TColor* slot : {&c.cFontHell, &c.cPanelHeadFont, &c.cFarbPanelHeadFont, &c.cMemo, &c.cEdits, &c.cGrid,
                         &c.cTree, &c.cListView})
        *slot = white;
    c.cPanelDunkel = Rgb(147, 154, 172);
    c.cPanelHell = Mix(Rgb(212, 234, 253), white, 80);
    c.cPanelHead = Rgb(17, 85, 168);
    // Derived from cPanelHead, which must already be set. The result is a copy, so changing
    // cPanelHead afterwards does not carry over to the two colours.
    c.cFarbPanelHeadAnfang = Mix(c.cPanelHead, white, 60);
    c.cFarbPanelHeadEnde = Mix(c.cPanelHead, black, 80);
    c.cFarbPanelAnfang = c.cPanelHell;
    c.cFarbPanelEnde = c.cPanelDunkel;
    c.cBtnAnfang = Rgb(243, 243, 243);
    c.cBtnEnde = Rgb(200, 200, 200);
    c.cGridHead = Rgb(227, 227, 227);
    c.cSplitter = c.cPanelDunkel;
    c.TabStyle = 0;
    c.TabHighlight = true;
    c.cTabHighLight = Mix(Rgb(0, 0, 255), white, 70);
    c.ReadOnlyEdit = Rgb(232, 232, 225);
    c.ReadOnlyEditFont = black;
    c.DisabledEdit = Rgb(232, 232, 225);
    c.DisabledEditFont = Rgb(128, 128, 128);
}

// The three accent schemes: 0 claret, 1 graphite, 2 amber.
void SetAccentColors(TSchemeColors& c, int which)
{
    // Takes the value for the wanted scheme from three candidates. Any number other than 0 and 1
    // gives the third.
    auto pick = [which](TColor a, TColor b, TColor d) { return which == 0 ? a : which == 1 ? b : d; };
    const TColor black = 0, white = Rgb(255, 255, 255);
    // Set first because several picks below use c.cForm as their value.
    c.cForm = pick(Rgb(234, 237, 243), Rgb(244, 244, 244), Rgb(232, 232, 232));
    for (TColor* slot : {&c.cFormFont, &c.cFontDunkel, &c.cBtnFont, &c.cStatusbarFont, &c.cMemoFont, &c.cEditsFont,
                         &c.cGridFont})
        *slot = black;
    for (TColor* slot : {&c.cFontHell, &c.cTabFont, &c.cGridHeadFont, &c.cFarbPanelFont})
        *slot = white;
    c.cPanelHell = c.cStatusbar = c.cGrid = pick(c.cForm, c.cForm, Rgb(232, 232, 232));
    c.cPanelDunkel = c.cSplitter = pick(Rgb(206, 209, 215), Rgb(91, 91, 91), Rgb(145, 145, 145));
    c.cPanelHead = pick(Rgb(150, 40, 59), Rgb(129, 129, 129), Rgb(244, 154, 18));
    c.cPanelHeadFont = pick(white, Rgb(231, 135, 52), black);
    c.cFarbPanelHeadAnfang = pick(Rgb(216, 109, 129), Rgb(129, 129, 129), Rgb(253, 229, 215));
    c.cFarbPanelHeadEnde = pick(Rgb(150, 40, 59), Rgb(91, 91, 91), Rgb(244, 154, 18));
    c.cFarbPanelHeadFont = pick(white, Rgb(255, 178, 110), black);
    c.cFarbPanelAnfang = Rgb(244, 247, 253);
    c.cFarbPanelEnde = c.cForm;
    c.cBtnAnfang = Rgb(245, 245, 245);
    c.cBtnEnde = Rgb(188, 188, 188);
    c.cGridHead = pick(Rgb(150, 40, 59), Rgb(129, 129, 129), Rgb(145, 145, 145));
    c.cTab = pick(Rgb(150, 40, 59), Rgb(231, 135, 52), Rgb(244, 154, 18));
    c.cTabHighLight = Rgb(220, 110, 129);
    c.cTree = pick(Rgb(206, 209, 215), c.cForm, c.cForm);
    c.cTreeFont = pick(Rgb(150, 40, 59), Rgb(195, 112, 43), black);
    c.cListView = pick(Rgb(206, 209, 215), c.cForm, Rgb(145, 145, 145));
    c.cListViewFont = pick(Rgb(150, 40, 59), Rgb(195, 112, 43), Rgb(245, 245, 245));
    c.cMemo = c.cEdits = pick(c.cForm, c.cForm, white);
    // Fields that cannot be edited take the panel colour, so cPanelHell must be set before this
    // line.
    c.ReadOnlyEdit = c.DisabledEdit = c.cPanelHell;
    c.ReadOnlyEditFont = black;
    c.DisabledEditFont = Rgb(128, 128, 128);
    c.TabHighlight = true;
}

} // namespace

// The message quotes the rejected text and is stored as UTF-8, so it has to be turned back with
// QString::fromStdString or fromUtf8 for display.
EColorConversion::EColorConversion(const QString& text)
    : std::runtime_error(("'" + text + "' ist kein gültiger Farbwert").toStdString())
{
}

// Tries the colour names first, ignoring case, and then reads the text as a number. The map is
// walked from start to end because its own lookup would be case-sensitive. Empty text matches
// neither and throws, so callers with optional values test for that before.
TColor StringToColor(const QString& text)
{
    const auto& names = ColorNames();
    for (const auto& [name, value] : names)
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return value;
    // Hexadecimal needs a leading $ or 0x, anything else is read as decimal. $0000FF, 0xFF and 255
    // all give red, since red is the low byte.
    bool ok = false;
    qlonglong v = 0;
    if (text.startsWith(u'$'))
        v = text.mid(1).toLongLong(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = text.mid(2).toLongLong(&ok, 16);
    else
        v = text.toLongLong(&ok, 10);
    // The 64-bit value allows a range check before it is cut to 32 bits; otherwise a number too
    // large would silently become some other colour. Negative numbers are accepted because system
    // colours are often stored signed: -16777211 becomes 0xFF000005, which is clWindow.
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        throw EColorConversion(text);
    return static_cast<TColor>(static_cast<quint32>(v));
}

// A value of nothing but blanks counts as missing and gives the default; any other value comes
// back with its blanks kept. An empty path gives an empty string and not the default, which
// LoadScheme relies on when there is no scheme file.
QString IniReadString(const QString& section, const QString& key, const QString& defaultValue, const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString value = environment::TIniFile(path).ReadString(section, key, defaultValue);
    return value.trimmed().isEmpty() ? defaultValue : value;
}

// Here an empty path gives the default, unlike in IniReadString, since a bool has no empty value
// to report.
bool IniReadBool(const QString& section, const QString& key, bool defaultValue, const QString& path)
{
    if (path.isEmpty())
        return defaultValue;
    return environment::TIniFile(path).ReadBool(section, key, defaultValue);
}

// Returns 0xFFFF for a name not in the table; no entry uses that number, so it cannot be mistaken
// for a folder.
int SpecialFolderId(const QString& constantName)
{
    for (const auto& entry : SpecialFolderTable)
        if (constantName == QLatin1String(entry.Name))
            return entry.Id;
    return 0xFFFF;
}

// An unknown name gives an empty path without asking the system, which callers treat like a folder
// that does not exist.
QString GetSpecialFolderPathByName(const QString& constantName)
{
    const int id = SpecialFolderId(constantName);
    if (id == 0xFFFF)
        return {};
    return environment::GetSpecialFolderPath(id);
}

// Multiplies the three colour parts, so a factor below 1 darkens and one above 1 brightens.
// Fractions are cut off: 101 * 0.5 gives 50. The factor must not be negative, as Rgb would mix the
// sign bits into the other parts.
TColor ScaleColor(TColor color, double factor)
{
    // A system colour is resolved to the colour it shows first.
    const QColor c = ToQColor(color);
    auto part = [factor](int v) {
        // Only a factor above 1 can exceed the byte, so the limit applies there: 200 * 1.5 = 300
        // becomes 255.
        const int scaled = static_cast<int>(v * factor);
        return factor > 1 ? std::min(scaled, 255) : scaled;
    };
    return Rgb(part(c.red()), part(c.green()), part(c.blue()));
}

// Splits a registry path into the pieces QSettings wants. Software\A\B\C with the name N gives the
// organisation A and the setting B/C/N. The leading Software is dropped because QSettings adds
// that level itself on Windows.
bool WriteRegistryString(const QString& key, const QString& name, const QString& value)
{
    QStringList parts = QString(key).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    // Without an organisation or a value name there is nowhere to write, so the call fails before
    // QSettings is created.
    if (parts.isEmpty() || name.isEmpty())
        return false;
    const QString organisation = parts.takeFirst();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation);
    const QString group = parts.join(u'/');
    settings.setValue(group.isEmpty() ? name : group + u'/' + name, value);
    // setValue only keeps the value in memory at first. Writing it out now lets the status below
    // tell whether it was really stored.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Copies the panel colour into every entry of PanelColors. The entries do not follow the scheme,
// so this has to be called again after each change of scheme.
void SchemeToApplValues()
{
    for (TColor& c : environment::ApplValues().PanelColors)
        c = TInkingControls::Colors().cPanelHell;
}

// --- scheme state -------------------------------------------------------------------------------------

void TInkingControls::SetScheme(const QString& name)
{
    // The name must be stored before loading, because LoadScheme takes it from the state. An empty
    // name clears the scheme but leaves the colours as they were.
    State().Name = name;
    LoadScheme();
}

// Changes the loaded scheme only in memory. The next load of a scheme writes this slot again, so
// call it after SetScheme, and use Apply with noReload to keep it.
void TInkingControls::SetTabHighlightColor(TColor color)
{
    State().Colors.cTabHighLight = color;
}

// A name made up of blanks counts as no scheme.
bool TInkingControls::IsSchemeSet()
{
    return !State().Name.trimmed().isEmpty();
}

// This can differ from the name given to SetScheme: when LoadScheme falls back to the standard
// colours, the name becomes Standard too.
QString TInkingControls::SchemeName() { return State().Name; }
// Folder, file and last scheme are filled when LoadScheme gets past the built-in names. Until then
// they are empty, and a built-in scheme loaded later does not clear them.
QString TInkingControls::SchemeFolder() { return State().Folder; }
QString TInkingControls::SchemeFile() { return State().File; }
QString TInkingControls::LastScheme() { return State().LastScheme; }
// Refers to the shared state, so a reference kept by a caller shows the new values after the next
// load or Reset.
const TSchemeColors& TInkingControls::Colors() { return State().Colors; }

void TInkingControls::Reset()
{
    // Assigns into the same object, so references handed out by Colors() stay valid.
    State() = TSchemeState();
}

// Fills the colours for a built-in name in any letter case. For an unknown name it returns false
// with the colours untouched, but the name is stored all the same; LoadScheme then goes on to the
// ini file.
bool TInkingControls::LoadStandardScheme(const QString& name)
{
    TSchemeState& s = State();
    s.Name = name;
    const QString upper = name.toUpper();
    TSchemeColors& c = s.Colors;
    if (upper == QLatin1String("STANDARD") || upper == QLatin1String("CLASSIC") || upper == QLatin1String("HARBOUR")) {
        SetStandardColors(c);
    } else if (upper == QLatin1String("CLARET")) {
        SetAccentColors(c, 0);
    } else if (upper == QLatin1String("GRAPHITE")) {
        SetAccentColors(c, 1);
    } else if (upper == QLatin1String("AMBER")) {
        SetAccentColors(c, 2);
    } else if (upper == QLatin1String("DUNE")) {
        // DUNE and GLACIER start from the full standard set and replace a few slots. Status bar
        // and tab were copies of the old form colour, so they are set again along with cForm.
        SetStandardColors(c);
        c.cForm = c.cStatusbar = c.cTab = Rgb(236, 233, 216);
        c.cGridHead = c.cSplitter = c.cForm;
    } else if (upper == QLatin1String("GLACIER")) {
        SetStandardColors(c);
        c.cForm = c.cStatusbar = c.cTab = Mix(Rgb(255, 255, 255), Rgb(185, 209, 234), 50);
    } else {
        return false;
    }
    return true;
}

// Loads the colours for the stored name. Built-in names need no file; for others the ini file is
// read, and when that names no scheme the standard colours are used. A colour that cannot be read
// throws out of here to the caller.
void TInkingControls::LoadScheme()
{
    TSchemeState& s = State();
    if (s.Name.isEmpty())
        return;
    if (LoadStandardScheme(s.Name))
        return;
    const QString common = GetSpecialFolderPathByName(QStringLiteral("CSIDL_COMMON_APPDATA"));
    // Without a common data folder there is no scheme file to read.
    s.Folder = common.isEmpty() ? QString() : common + QStringLiteral("/QDKVR/");
    // An empty file name makes the next read return empty text, which leads to the standard scheme
    // without a special case.
    s.File = s.Folder.isEmpty() ? QString() : s.Folder + QStringLiteral("ColorControl.ini");
    // The key ends with the product word, so the entry read is the one for this product.
    s.LastScheme = IniReadString(QStringLiteral("Globale_Informationen"),
                                 QStringLiteral("LastSchema") + QLatin1String(environment::ProductWord), QString(),
                                 s.File);
    // This comparison is case-sensitive, and Standard is caught here so that no
    // ColorControl_Standard section is needed in the file.
    if (s.LastScheme.isEmpty() || s.LastScheme == QLatin1String("Standard"))
        LoadStandardScheme(QStringLiteral("Standard"));
    else
        ReadSchemeSection();
}

// Fills the tab settings and colour slots from one section of the ini file, with a default for
// each missing key. LoadScheme must have set the file name before.
void TInkingControls::ReadSchemeSection()
{
    TSchemeState& s = State();
    const QString last = IniReadString(QStringLiteral("Globale_Informationen"),
                                       QStringLiteral("LastSchema") + QLatin1String(environment::ProductWord),
                                       QString(), s.File);
    // The scheme name is part of the section name: Blue leads to the section ColorControl_Blue.
    const QString section = QStringLiteral("ColorControl_") + last;
    const QString style = IniReadString(section, QStringLiteral("TabSheetStyle"), QStringLiteral("tsFlatButtons"), s.File);
    TSchemeColors& c = s.Colors;
    // A missing entry counts as tsFlatButtons and gives 2, tsButtons gives 1, and any other text
    // gives 0.
    c.TabStyle = style == QLatin1String("tsFlatButtons") ? 2 : style == QLatin1String("tsButtons") ? 1 : 0;
    c.TabHighlight = IniReadBool(section, QStringLiteral("TabHighLight"), true, s.File);
    // Each row ties an ini key to a slot through a pointer to member, with the colour used when
    // the key is missing. A further colour needs just one more row; the loop below stays the same.
    const struct {
        const char* Key;
        TColor TSchemeColors::*Slot;
        TColor Default;
    } keys[] = {
        {"cForm", &TSchemeColors::cForm, clBtnFace},
        {"cFormFont", &TSchemeColors::cFormFont, clBlack},
        {"cStatusbar", &TSchemeColors::cStatusbar, clBtnFace},
        {"cStatusbarFont", &TSchemeColors::cStatusbarFont, clBlack},
        {"cPanelDunkel", &TSchemeColors::cPanelDunkel, clAppWorkSpace},
        {"cPanelHell", &TSchemeColors::cPanelHell, clBtnFace},
        {"cPanelHead", &TSchemeColors::cPanelHead, clBtnFace},
        {"cPanelHeadFont", &TSchemeColors::cPanelHeadFont, clWindowText},
        {"cFarbPanelHeadAnfang", &TSchemeColors::cFarbPanelHeadAnfang, clWhite},
        {"cFarbPanelHeadEnde", &TSchemeColors::cFarbPanelHeadEnde, clBlue},
        {"cFarbPanelHeadFont", &TSchemeColors::cFarbPanelHeadFont, clWindow},
        {"cFarbPanelAnfang", &TSchemeColors::cFarbPanelAnfang, clWhite},
        {"cFarbPanelEnde", &TSchemeColors::cFarbPanelEnde, clBlue},
        {"cFarbPanelFont", &TSchemeColors::cFarbPanelFont, clWindow},
        {"cBtnAnfang", &TSchemeColors::cBtnAnfang, clWhite},
        {"cBtnEnde", &TSchemeColors::cBtnEnde, clBlue},
        {"cBtnFont", &TSchemeColors::cBtnFont, clWindow},
        {"cFontHell", &TSchemeColors::cFontHell, clWindow},
        {"cFontDunkel", &TSchemeColors::cFontDunkel, clWindowText},
        {"cMemo", &TSchemeColors::cMemo, clWindow},
        {"cMemoFont", &TSchemeColors::cMemoFont, clWindowText},
        {"cEdits", &TSchemeColors::cEdits, clWindow},
        {"cEditsFont", &TSchemeColors::cEditsFont, clWindowText},
        {"cGrid", &TSchemeColors::cGrid, clWindow},
        {"cGridFont", &TSchemeColors::cGridFont, clWindowText},
        {"cGridHead", &TSchemeColors::cGridHead, clBtnFace},
        {"cGridHeadFont", &TSchemeColors::cGridHeadFont, clWindowText},
        {"cTab", &TSchemeColors::cTab, clBtnFace},
        {"cTabFont", &TSchemeColors::cTabFont, clWindowText},
        {"cTabHighLight", &TSchemeColors::cTabHighLight, clWindowText},
        {"cTree", &TSchemeColors::cTree, clAppWorkSpace},
        {"cTreeFont", &TSchemeColors::cTreeFont, clWindow},
        {"cListView", &TSchemeColors::cListView, clWindow},
        {"cListViewFont", &TSchemeColors::cListViewFont, clWindowText},
        {"cSplitter", &TSchemeColors::cSplitter, clBtnFace},
    };
    for (const auto& k : keys) {
        // Reading with an empty default makes a missing key and a blank one look alike, so both
        // get the default of the row and StringToColor is not called with empty text.
        const QString text = IniReadString(section, QLatin1String(k.Key), QString(), s.File);
        // A failed conversion stops here: the slots read before keep their new values.
        c.*k.Slot = text.trimmed().isEmpty() ? k.Default : StringToColor(text);
    }
}

} // namespace controls
