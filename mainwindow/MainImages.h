#pragma once

// The pictures of the main window, drawn by the program itself: the tree's object icons (17 x 17),
// the state icons (9 x 9: index 1 ok, 2 warning, 3 error; index 0 is ok as well) and the tab icons
// (24 x 24).

#include <QIcon>
#include <QList>
#include <QPixmap>

namespace mainwindow {

/// Object icons of the tree: 0 project, 1 building, 2 circuit, 3 room, 4 element list, 5 radiators.
enum TObjImage { oiProject = 0, oiBuilding, oiCircuit, oiRoom, oiElements, oiRadiator, oiCount };
/// Tab icons: 0 project, 1 building, 2 circuit, 3 room, 4 radiators, 5 elements, 6 renovation, 7 results.
enum TTabImage { tiProject = 0, tiBuilding, tiCircuit, tiRoom, tiRadiator, tiElements, tiRenovation, tiResult, tiCount };

struct TMainImages {
    QList<QPixmap> ObjIcons;    // 17 x 17
    QList<QPixmap> StateImages; // 9 x 9
    QList<QPixmap> ObjIconsgr;  // 24 x 24
};

/// Draws all three lists.
TMainImages DrawMainImages();

/// The tree's icon of a node: the state icon (none for index < 0) left of the object icon.
QIcon NodeIcon(const TMainImages& images, int objImage, int stateImage);

} // namespace mainwindow
