#pragma once

// The pictures of the main window, drawn by the program itself: the tree's object icons (17 x 17),
// the state icons (9 x 9: index 1 ok, 2 warning, 3 error; index 0 is ok as well) and the tab icons
// (24 x 24).

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>

#include <functional>
#include <memory>

namespace mainwindow {

/// A list of pictures of fixed sizes, each drawn the first time it is asked for: the first window
/// (the start page) shows none of them.
class TDrawnPixmaps {
public:
    using TDraw = std::function<QPixmap()>;
    /// One picture: its size is known before it is drawn.
    struct TSlot {
        QSize Size;
        TDraw Draw;
        QPixmap Drawn;
        bool Done = false;
        const QPixmap& Pixmap();
    };

    void Add(QSize size, TDraw draw);
    qsizetype size() const { return FSlots.size(); }
    const QPixmap& operator[](qsizetype index) const { return FSlots[index]->Pixmap(); }
    /// The picture; a null pixmap outside the list.
    QPixmap value(qsizetype index) const { return index >= 0 && index < size() ? (*this)[index] : QPixmap(); }
    /// The icon of a picture as QIcon(pixmap) would make it, but drawn only when the icon is first
    /// painted or asked for a pixmap; a null icon outside the list.
    QIcon Icon(qsizetype index) const;

private:
    QList<std::shared_ptr<TSlot>> FSlots;
};

/// Object icons of the tree: 0 project, 1 building, 2 circuit, 3 room, 4 element list, 5 radiators.
enum TObjImage { oiProject = 0, oiBuilding, oiCircuit, oiRoom, oiElements, oiRadiator, oiCount };
/// Tab icons: 0 project, 1 building, 2 circuit, 3 room, 4 radiators, 5 elements, 6 renovation, 7 results.
enum TTabImage { tiProject = 0, tiBuilding, tiCircuit, tiRoom, tiRadiator, tiElements, tiRenovation, tiResult, tiCount };

struct TMainImages {
    TDrawnPixmaps ObjIcons;    // 17 x 17
    TDrawnPixmaps StateImages; // 9 x 9
    TDrawnPixmaps ObjIconsgr;  // 24 x 24
};

/// The three lists, each picture drawn on first use.
TMainImages DrawMainImages();

/// The tree's icon of a node: the state icon (none for index < 0) left of the object icon.
QIcon NodeIcon(const TMainImages& images, int objImage, int stateImage);

} // namespace mainwindow
