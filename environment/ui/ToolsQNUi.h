#pragma once

// Widget helpers shared by the forms: colours, grid column widths kept in "QN.ini", image lists,
// button glyphs, window placement, cell text drawing with alignment codes, and the enabled and
// read-only look of edit controls.

#include "ToolsQN.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QWidget;

namespace environment {

/// The Qt colour of a $00BBGGRR value; a system colour $FF0000nn gives the fixed colour of that
/// desktop element (clBtnFace 240,240,240, clWindow white, clWindowText black, ...).
QColor ColorFromTColor(TColor color);

/// An image list: the images in their order.
using TImageList = QList<QImage>;

/// Writes the widths of all columns of the grid, each followed by "|", into "QN.ini" (folder
/// IniDateienDir), section Section, key grid name + Number + "_Width".
bool SaveGridColumnWidths(const QAbstractItemView* grid, int number, const QString& section);
/// Reads that key; only when it holds as many widths as the grid has columns each column takes
/// its width (a part that is no number keeps the current width).
void LoadGridColumnWidths(QAbstractItemView* grid, int number, const QString& section);

/// True when both images have equal bytes in the first width-many bytes of every scan line of the
/// first image's height (an image of height 0 counts as equal).
bool ImagesEqual(int index1, int index2, const TImageList& images);
/// Adds the bitmap file with its transparent colour (the bottom-left pixel) as mask and answers
/// the index of the image that shows it: an earlier equal image's index (the new one is removed
/// again), else the new index; -1 when the file does not exist or cannot be read.
int AddImageUnique(TImageList& images, const QString& fileName);
/// Clears the list and adds Folder + name + ".bmp" for every "|"-separated name; the first failure
/// is logged ("Error while loading " + file + " into Imagelist " + ListName) and ends the loading.
bool LoadImageListFromFiles(TImageList& images, const QString& listName, const QString& folder, const QString& names);
/// Loads the bitmap file as the button's icon; false (and a log entry) when it cannot be loaded.
bool LoadXiButtonGlyph(QAbstractButton* button, const QString& fileName);
/// Shows the picture when the file exists.
void LoadPictureIfExists(QLabel* image, const QString& fileName);

/// The window's normal (restored) rectangle.
void GetFormPlacement(const QWidget* form, QRect& rect);
/// Sets the normal rectangle; a maximised window stays maximised, a hidden one hidden.
void SetFormPlacement(QWidget* form, const QRect& rect);
/// Form (nullptr: the main window) takes the catalogue form's placement and window state and is
/// shown. False when there is no such window.
bool ShowFormInPlaceOf(QWidget* catalogForm, QWidget* form = nullptr);
/// The catalogue form takes Form's placement and window state; Form is hidden.
bool ShowCatalogInPlaceOf(QWidget* catalogForm, QWidget* form = nullptr);

/// Alignment codes: first character "L", "C" or "R" (anything else left); second, when present,
/// "T", "C" or "B". Fills the cell with the highlight colour (selected) or BrushColour and draws
/// the text 1 px below the top with 2 px margin on the aligned side ("CC": right edge 2 px wider).
void DrawGridCellText(QPainter& painter, const QRect& rect, bool selected, TColor brushColor, TColor fontColor,
                      const QString& text, const QString& code);
/// One line, alignment by code (vertical default top), clipped only when Clip is set.
void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, const QString& code, bool clip);
/// One line, alignment by code (vertical default centre), never clipped, an ellipsis when too long.
void DrawTextAligned(QPainter& painter, const QRect& rect, const QString& text, const QString& code);

/// Read-only := ReadOnly, enabled := not ReadOnly; background $DCE8E8 when read-only, else white.
void SetEditReadOnly(QLineEdit* edit, bool readOnly);
void SetNumEditReadOnly(QLineEdit* edit, bool readOnly);
/// Enabled := Enabled; line edits (read-only := not Enabled) and combo boxes get white background
/// and black text when enabled, $DCE8E8 for both when disabled; a combo box loses its selection.
void EnableEditControl(QWidget* control, bool enabled);
/// EnableEditControl for every control of the group box.
void EnableGroupControls(QGroupBox* groupBox, bool enabled);

/// Opens File with the desktop (verb "open" or empty), or starts it as a program with the blank-
/// separated Parameters (no shell) when Parameters are given. False when nothing could be done.
bool ShellExecuteChecked(const QString& verb, const QString& file, const QString& parameters,
                         const QString& directory);

} // namespace environment
