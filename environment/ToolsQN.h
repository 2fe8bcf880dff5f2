#pragma once

// Small general tools shared by the whole program: text tokens, safe number conversions, safe
// reads of a record's fields, file search, the outside pump-selection program, the building-age
// class of the typology and the colour palette. The widget helpers live in environment/ui
// (ToolsQNUi.h). Float comparison is FloatsEqual / FloatsDiffer of Numbers.h.

#include "Numbers.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace environment {

/// A colour value $00BBGGRR.
using TColor = std::uint32_t;
/// The grey of read-only or disabled edit controls.
inline constexpr TColor ReadOnlyEditColor = 0xDCE8E8;
inline constexpr TColor ColorWhite = 0xFFFFFF;
inline constexpr TColor ColorBlack = 0x000000;

/// The part of Text before the first Separator; Text loses that part and the separator. Without
/// a separator the whole Text is the token and Text becomes empty; a Text of one blank is empty.
QString SplitToken(QString& text, QChar separator);
/// 0 for empty text or "-"; the integer value; Default when Text is no integer.
int StrToIntDash(const QString& text, int defaultValue);
/// A number the user typed or pasted, in the user's locale: blanks around it ignored, the decimal
/// separator only. Empty text is 0. Text that is no number gives nullopt, and so does text with a
/// group separator ("0.350" typed in German is a slip or a decimal point, never 350), which
/// GroupSeparatorTyped tells apart so that the user can be told why. The program's one reader of
/// typed numbers.
std::optional<double> TypedNumber(const QString& text);
/// True when Text holds the locale's group separator ("." in German).
bool GroupSeparatorTyped(const QString& text);
/// What the user is told of Text that holds a group separator (text 9850).
QString GroupSeparatorMessage(const QString& text);
/// What the user is told of Text that TypedNumber refuses: GroupSeparatorMessage for a group
/// separator, else that the text is no number (text 9858).
QString NoNumberMessage(const QString& text);

/// True when Text is a complete number in US notation (decimal point).
bool IsValidNumber(const QString& text);
/// Empty text for 0, else the decimal text.
QString IntToStrBlankZero(int n);
/// Empty text for 0, else the general float text with the user's decimal separator.
QString FloatToStrBlankZero(double x);
/// Every character's code as (at least) two upper-case hexadecimal digits.
QString TextToHex(const QString& text);
/// The first N characters.
QString WideLeftStr(const QString& s, int n);

/// A field of the current row as text, integer or float; empty or 0 for a missing field, a null
/// value or a value that does not convert.
QString SafeFieldAsString(const QSqlRecord& record, const QString& fieldName);
int SafeFieldAsInteger(const QSqlRecord& record, const QString& fieldName);
double SafeFieldAsFloat(const QSqlRecord& record, const QString& fieldName);

/// List := the names (without folder) of the files in Folder matching Mask ("*.bmp"), and with
/// Recurse those of every sub-folder, depth first, each folder's own files before its
/// sub-folders, names in alphabetical order. An empty Folder gives an empty list.
void FindFiles(const QString& folder, const QString& mask, QStringList& list, bool recurse);

/// Starts Program with Arguments (no shell) in WorkingDirectory and waits for its end, at most
/// TimeoutMs (a negative value waits without limit). A process still running at the time-out is
/// ended. True when it started and finished in time.
bool RunAndWait(const QString& program, const QStringList& arguments, const QString& workingDirectory = {},
                int timeoutMs = 10 * 60 * 1000);
/// The folder of the outside pump-selection program from the settings: in the settings of
/// "Grundfos", the value HERA names a key (a path of groups) whose value PrgPath is the result;
/// empty when either is missing.
QString GetGrundfosProgramPath();
/// Runs ProgramFolder + "WinCAPS.exe" /xmlmode:3 /in:<WorkFolder>testin.xml
/// /out:<WorkFolder>testout.xml directly (no batch file) and waits for it within the time-out;
/// the caller reads WorkFolder + "testout.xml" afterwards. True when it ran to its end.
bool RunWinCapsBatch(const QString& programFolder, const QString& workFolder, int timeoutMs = 10 * 60 * 1000);

/// The building-age class (0..7) and building-kind code ("EF" up to 1968, "DP" after) of a year.
int BuildingAgeClass(int year, QString& code);
/// BuildingAgeClass(Year) + G * 8 + 1 with G = Group when Group > 1, else 1 with Flag, else 0;
/// at most 255.
int TypologyClassIndex(int group, bool flag, int year);
bool InRange(int low, int high, int value);

/// Per channel (Percent * C1 + (100 - Percent) * C2) div 100, Percent clamped to 0..100.
TColor BlendColors(TColor c1, TColor c2, int percent);
/// The fixed palette 1..16; white for any other index.
TColor ColorByIndex(int index);

} // namespace environment
