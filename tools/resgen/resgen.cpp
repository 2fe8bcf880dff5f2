// vr_resgen RESOURCEDIR PICTURESQL
// Draws the program's own pictures: icons and message pictures as files below RESOURCEDIR, and the
// pictures of the building typology (houses per type and construction-year class, element sections,
// region shields) as INSERT statements of the picture table into PICTURESQL. Every picture is
// drawn here from simple shapes, so the build needs no picture files.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using TDraw = std::function<void(QPainter&, const QRectF&)>;

// Each picture of the program is painted through this function. The callback gets a painter on a
// blank image and the rectangle (0, 0, w, h), so the drawing functions work in pixels of the
// finished picture. Several of them use only the width and height of that rectangle and therefore
// rely on its origin being (0, 0).
QImage Draw(int w, int h, const TDraw& draw, bool opaque)
{
    // The opaque form has no alpha channel and starts on white. It is passed for the JPEG and BMP
    // pictures here, since JPEG cannot hold transparency; the transparent form serves glyphs saved
    // as PNG.
    QImage image(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before the painter starts;
    // antialiased edges also blend with this ground.
    image.fill(opaque ? QColor(Qt::white) : QColor(Qt::transparent));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(0, 0, w, h));
    return image;
}

// Cleared when a picture cannot be saved or encoded and not set again afterwards. The run goes on
// to the next picture, so one run reports each failure, and main turns the flag into exit code 1
// at the end.
bool g_ok = true;

// Writes one picture below root. QImage::save takes the file format from the suffix of the name,
// so the suffix in relative decides whether a PNG, BMP or JPEG comes out.
void SaveFile(const QString& root, const QString& relative, const QImage& image)
{
    const QString path = QDir(root).filePath(relative);
    // QImage::save does not create folders, so the path is made first. The result of mkpath is not
    // looked at because a missing folder shows up as a failed save just below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path)) {
        std::fprintf(stderr, "vr_resgen: cannot write %s\n", qPrintable(path));
        g_ok = false;
    }
}

// --- icons -------------------------------------------------------------------------------------

void Bubble(QPainter& p, const QRectF& r, const QColor& fill)
{
    QPainterPath path;
    // The lower quarter of r is left free for the tail. In a 48 x 48 picture the body runs from y
    // = 2 to y = 36, and the tail's tip lies at about (8.6, 46).
    const QRectF body = r.adjusted(2, 2, -2, -r.height() * 0.25);
    path.addRoundedRect(body, r.width() * 0.2, r.height() * 0.2);
    QPolygonF tail;
    // The two upper points lie 2 pixels above the body's lower edge, so that the tail starts
    // inside the body and no gap can show between them.
    tail << QPointF(r.left() + r.width() * 0.25, body.bottom() - 2) << QPointF(r.left() + r.width() * 0.18, r.bottom() - 2)
         << QPointF(r.left() + r.width() * 0.45, body.bottom() - 2);
    path.addPolygon(tail);
    path.setFillRule(Qt::WindingFill);
    p.setPen(QPen(fill.darker(150), 1.5));
    p.setBrush(fill);
    p.drawPath(path.simplified());
}

void Exclamation(QPainter& p, const QRectF& r)
{
    // The bubble has to come first: it covers the ground and leaves its own pen and brush set,
    // which the mark then replaces.
    Bubble(p, r, QColor(250, 200, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 0));
    // The bar and the dot both take their size from w. At 48 pixels w is 4.8, the bar runs from y
    // = 5.8 to 21.1 and the dot ends near 29.8, still above the body's lower edge at 36.
    const double cx = r.center().x(), w = r.width() * 0.1;
    p.drawRoundedRect(QRectF(cx - w / 2, r.top() + r.height() * 0.12, w, r.height() * 0.32), w / 2, w / 2);
    p.drawEllipse(QPointF(cx, r.top() + r.height() * 0.56), w * 0.6, w * 0.6);
}

void Question(QPainter& p, const QRectF& r)
{
    Bubble(p, r, QColor(90, 150, 230));
    // The vertical offsets below are shares of the width as well, so the sign keeps its form only
    // in a roughly square rectangle, such as the 48 x 48 one main uses.
    const double cx = r.center().x(), s = r.width();
    p.setPen(QPen(Qt::white, s * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    // Without this move arcTo would first draw a line from the path's origin to the start of the
    // arc.
    hook.arcMoveTo(QRectF(cx - s * 0.13, r.top() + s * 0.12, s * 0.26, s * 0.22), 160);
    // Qt measures angles counter-clockwise from three o'clock. The arc starts at 160 degrees, at
    // the upper left, and a sweep of -230 takes it clockwise over the top to -70, just right of
    // the lowest point; the next line leads from there to the stem.
    hook.arcTo(QRectF(cx - s * 0.13, r.top() + s * 0.12, s * 0.26, s * 0.22), 160, -230);
    hook.lineTo(cx, r.top() + s * 0.45);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx, r.top() + s * 0.56), s * 0.055, s * 0.055);
}

void Stop(QPainter& p, const QRectF& r)
{
    QPolygonF octagon;
    const QPointF c = r.center();
    const double radius = r.width() * 0.46;
    for (int i = 0; i < 8; ++i) {
        // The half step of 22.5 degrees turns the octagon so that it has flat edges at the top,
        // bottom and sides instead of corners there.
        const double a = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
        octagon << QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
    }
    p.setPen(QPen(QColor(120, 0, 0), 1.5));
    p.setBrush(QColor(210, 30, 30));
    p.drawPolygon(octagon);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(c.x() - radius * 0.6, c.y() - radius * 0.14, radius * 1.2, radius * 0.28));
}

// Positions are shares of the width and height of r without its left or top added, so r has to
// start at (0, 0), as the one from Draw does. An offset rectangle would still get the tick at the
// picture's corner.
void Check(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(QPen(colour, r.width() * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF tick;
    tick << QPointF(r.width() * 0.18, r.height() * 0.55) << QPointF(r.width() * 0.42, r.height() * 0.78)
         << QPointF(r.width() * 0.84, r.height() * 0.24);
    p.drawPolyline(tick);
}

// Measured from (0, 0) like Check. It serves the cancel and close glyphs and also kind 4 of
// RadiatorKind, which hands on its own rectangle unchanged.
void Cross(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(QPen(colour, r.width() * 0.16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.width() * 0.22, r.height() * 0.22), QPointF(r.width() * 0.78, r.height() * 0.78));
    p.drawLine(QPointF(r.width() * 0.78, r.height() * 0.22), QPointF(r.width() * 0.22, r.height() * 0.78));
}

// A house outline: width share, storeys and roof; used by icons and typology pictures.
void House(QPainter& p, const QRectF& r, double widthShare, int storeys, double roofShare, const QColor& wall,
           const QColor& roof, bool flatRoof)
{
    const double w = r.width() * widthShare;
    const double x = r.center().x() - w / 2;
    // A flat roof is a slab of fixed share, so roofShare has no effect when flatRoof is set.
    const double roofH = flatRoof ? r.height() * 0.05 : r.height() * roofShare;
    // Eight percent of the height stays free above the roof and six percent below the walls. For a
    // 95 pixel high picture with roofShare 0.3 the roof takes 28.5, the body starts at 36.1 and is
    // 53.2 high.
    const double bodyTop = r.top() + r.height() * 0.08 + roofH;
    const QRectF body(x, bodyTop, w, r.bottom() - bodyTop - r.height() * 0.06);
    p.setPen(QPen(wall.darker(170), 1));
    p.setBrush(wall);
    p.drawRect(body);
    p.setBrush(roof);
    if (flatRoof) {
        p.drawRect(QRectF(x - 2, bodyTop - roofH, w + 4, roofH));
    } else {
        QPolygonF gable;
        // The eaves stand out by 6 % of the house width on each side; rows of terraced houses
        // therefore overlap slightly at the roof though their walls only touch.
        gable << QPointF(x - w * 0.06, bodyTop) << QPointF(r.center().x(), bodyTop - roofH)
              << QPointF(x + w * 1.06, bodyTop);
        p.drawPolygon(gable);
    }
    // Windows: rows by storeys, columns by width.
    const int columns = std::max(2, int(w / (r.height() * 0.16)));
    // The column count above follows the width so that windows keep a similar size in narrow and
    // wide houses. A house 68.75 wide in a 95 high picture gives 68.75 / 15.2 = 4.5, hence 4
    // columns; narrow houses still get 2.
    const double rowH = body.height() / storeys;
    p.setBrush(QColor(170, 205, 235));
    p.setPen(QPen(QColor(70, 70, 70), 1));
    for (int s = 0; s < storeys; ++s)
        for (int c = 0; c < columns; ++c) {
            const double cw = body.width() / columns;
            // Rows count from the top, so storeys - 1 is the ground floor. The door replaces one
            // window there: with 4 columns it takes column 2, with 2 columns column 1. It reaches
            // down to the floor, unlike the windows.
            if (s == storeys - 1 && c == columns / 2) {
                p.setBrush(QColor(120, 80, 50)); // the door
                p.drawRect(QRectF(body.left() + c * cw + cw * 0.3, body.top() + s * rowH + rowH * 0.3, cw * 0.4,
                                  rowH * 0.7));
                // The window brush has to be put back, otherwise the windows right of the door
                // would get the door's colour.
                p.setBrush(QColor(170, 205, 235));
                continue;
            }
            p.drawRect(QRectF(body.left() + c * cw + cw * 0.25, body.top() + s * rowH + rowH * 0.25, cw * 0.5,
                              rowH * 0.45));
        }
}

// Draws the sheet in colour when active and in greys otherwise, which gives the two states of a
// start page button from one shape. Coordinates are shares of the size counted from (0, 0).
void Document(QPainter& p, const QRectF& r, bool active)
{
    const QColor paper = active ? QColor(255, 255, 255) : QColor(238, 238, 238);
    const QColor edge = active ? QColor(40, 90, 160) : QColor(120, 120, 120);
    QPolygonF sheet;
    const double x0 = r.width() * 0.2, x1 = r.width() * 0.8, y0 = r.height() * 0.08, y1 = r.height() * 0.92;
    const double fold = r.width() * 0.18;
    // Five points instead of four: the upper right corner is cut off by fold, and the two lines
    // drawn after the polygon close the cut into a turned-down corner.
    sheet << QPointF(x0, y0) << QPointF(x1 - fold, y0) << QPointF(x1, y0 + fold) << QPointF(x1, y1) << QPointF(x0, y1);
    p.setPen(QPen(edge, 1.5));
    p.setBrush(paper);
    p.drawPolygon(sheet);
    p.drawLine(QPointF(x1 - fold, y0), QPointF(x1 - fold, y0 + fold));
    p.drawLine(QPointF(x1 - fold, y0 + fold), QPointF(x1, y0 + fold));
    p.setPen(QPen(edge.lighter(150), 1));
    for (int i = 0; i < 5; ++i) {
        // The text lines begin below the fold. At 48 pixels the first lies at 17.3 and the fifth
        // at 36.5, which leaves room above the sheet's edge at 44.2.
        const double y = y0 + fold + r.height() * 0.1 * (i + 1);
        p.drawLine(QPointF(x0 + 5, y), QPointF(x1 - 5, y));
    }
}

// Draws over the lower right part of a picture that is already there, so it has to be called after
// Document. Like Document it measures from (0, 0).
void Arrow(QPainter& p, const QRectF& r, const QColor& colour, bool down)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double cx = r.width() * 0.72, cy = r.height() * 0.7, s = r.width() * 0.2;
    QPolygonF arrow;
    // y grows downwards, so d = 1 puts the shaft above the centre and the tip below it, and -1
    // mirrors the same seven points vertically. At 48 pixels the tip of a downward arrow lies at
    // 33.6 + 8.6 = 42.2.
    const double d = down ? 1 : -1;
    arrow << QPointF(cx - s * 0.35, cy - d * s) << QPointF(cx + s * 0.35, cy - d * s) << QPointF(cx + s * 0.35, cy)
          << QPointF(cx + s * 0.8, cy) << QPointF(cx, cy + d * s * 0.9) << QPointF(cx - s * 0.8, cy)
          << QPointF(cx - s * 0.35, cy);
    p.drawPolygon(arrow);
}

// Element sections: a layer picture per element kind.
void ElementIcon(QPainter& p, const QRectF& r, const QString& kind)
{
    // Only the codes compared below have a drawing of their own. Related codes share one shape and
    // differ by a colour or an added layer.
    const QColor masonry(200, 110, 80), insulation(250, 220, 90), glass(160, 200, 235), wood(170, 120, 70),
        concrete(170, 170, 170);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    const double w = r.width(), h = r.height();
    if (kind == u"AW" || kind == u"IW") {
        p.setBrush(masonry);
        p.drawRect(QRectF(w * 0.3, h * 0.1, w * 0.3, h * 0.8));
        if (kind == u"AW") {
            p.setBrush(insulation);
            // The layer starts at 60 % of the width, exactly where the wall that begins at 30 %
            // and is 30 % wide ends.
            p.drawRect(QRectF(w * 0.6, h * 0.1, w * 0.15, h * 0.8));
        }
    } else if (kind == u"AF" || kind == u"IF" || kind == u"DF") {
        p.setBrush(wood);
        p.drawRect(QRectF(w * 0.15, h * 0.15, w * 0.7, h * 0.7));
        p.setBrush(glass);
        p.drawRect(QRectF(w * 0.25, h * 0.25, w * 0.5, h * 0.5));
        if (kind == u"DF") {
            p.setBrush(QColor(180, 60, 50));
            // This triangle spans the full width and stands on the upper edge of the frame, which
            // starts at 15 % of the height.
            p.drawPolygon(QPolygonF{QPointF(0, h * 0.15), QPointF(w / 2, 0), QPointF(w, h * 0.15)});
        }
    } else if (kind == u"AT" || kind == u"IT") {
        p.setBrush(kind == u"AT" ? QColor(120, 80, 50) : QColor(210, 180, 140));
        p.drawRect(QRectF(w * 0.3, h * 0.1, w * 0.4, h * 0.85));
        p.setBrush(QColor(230, 200, 60));
        p.drawEllipse(QPointF(w * 0.62, h * 0.55), w * 0.04, w * 0.04);
    } else if (kind == u"DA") {
        p.setBrush(QColor(180, 60, 50));
        p.drawPolygon(QPolygonF{QPointF(w * 0.05, h * 0.8), QPointF(w * 0.5, h * 0.15), QPointF(w * 0.95, h * 0.8)});
        p.setBrush(insulation);
        p.drawPolygon(QPolygonF{QPointF(w * 0.25, h * 0.8), QPointF(w * 0.5, h * 0.45), QPointF(w * 0.75, h * 0.8)});
    } else if (kind == u"DE" || kind == u"FB") {
        p.setBrush(concrete);
        p.drawRect(QRectF(w * 0.1, h * 0.4, w * 0.8, h * 0.2));
        p.setBrush(insulation);
        // The slab takes 40 to 60 % of the height. DE has its layer on top of it, from 25 to 40 %,
        // and FB below it, from 60 to 75 %.
        p.drawRect(QRectF(w * 0.1, kind == u"DE" ? h * 0.25 : h * 0.6, w * 0.8, h * 0.15));
    } else {
        // Any other kind ends here with a plain grey square. main uses this for the Unbekannt
        // picture by passing a default QString.
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.6));
    }
}

// Unlike most of the drawing functions this one takes the place of the radiator itself, not the
// whole picture, so the page pictures can set it anywhere.
void Radiator(QPainter& p, const QRectF& box, const QColor& colour)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(colour);
    p.drawRect(box);
    // Four lines divide the box into five equal sections. They stop 2 pixels short of the upper
    // and lower edge, so the box should be clearly higher than 4 pixels.
    for (int i = 1; i < 5; ++i) {
        const double x = box.left() + box.width() * i / 5.0;
        p.drawLine(QPointF(x, box.top() + 2), QPointF(x, box.bottom() - 2));
    }
}

// Declared ahead because Distances needs it here, while its body stands further down with the
// product pictures.
void PumpSymbol(QPainter& p, const QPointF& c, double radius);

// The pump distances of the radiator page. Without labels (entfernungen): the pump and the pipe
// with the distance measured along it. With labels (NahMittelFern): three radiators near, in the
// middle of and far from the pump, shaded like the distance list; the upper third stays free for
// the page's distance labels, whose centres lie at 30, 56 and 82 % of the width.
void Distances(QPainter& p, const QRectF& r, bool labelled)
{
    const double w = r.width(), h = r.height();
    // With labels the pipe lies low and the radiators stand above it; without them the pipe lies
    // near the middle, with the measure above and the radiators below. In the 120 and 80 pixel
    // high pictures of main that is y = 93.6 and y = 36.
    const double y = labelled ? h * 0.78 : h * 0.45;
    p.setPen(QPen(QColor(200, 40, 40), 3));
    p.drawLine(QPointF(w * 0.1, y), QPointF(w * 0.97, y));
    p.setPen(QPen(QColor(40, 60, 200), 3));
    p.drawLine(QPointF(w * 0.1, y + 8), QPointF(w * 0.97, y + 8));
    // The pump is drawn after the pipes so that its disc hides their left ends. Its radius stops
    // growing at 11 pixels: a height of 80 gives 9.6, while 120 would give 14.4 and is held at 11.
    PumpSymbol(p, QPointF(w * 0.07, y + 4), std::min(h * 0.12, 11.0));
    if (!labelled) {
        // The measure: from the pump along the pipe, with arrow heads at both ends.
        const double m = h * 0.2, x0 = w * 0.07, x1 = w * 0.95;
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.drawLine(QPointF(x0, m), QPointF(x1, m));
        // The two end lines lead from the measure down towards the points it refers to. The left
        // one stops higher, 12 instead of 4 pixels above the pipe, because the pump's disc rises
        // above the pipe there.
        p.drawLine(QPointF(x0, m - 5), QPointF(x0, y - 12));
        p.drawLine(QPointF(x1, m - 5), QPointF(x1, y - 4));
        p.setBrush(QColor(60, 60, 60));
        QPolygonF a, b;
        a << QPointF(x0, m) << QPointF(x0 + 8, m - 4) << QPointF(x0 + 8, m + 4);
        b << QPointF(x1, m) << QPointF(x1 - 8, m - 4) << QPointF(x1 - 8, m + 4);
        p.drawPolygon(a);
        p.drawPolygon(b);
        for (int i = 0; i < 3; ++i)
            Radiator(p, QRectF(w * (0.3 + 0.26 * i) - w * 0.07, y + 14, w * 0.14, h * 0.3), QColor(235, 235, 235));
        return;
    }
    // Near, middle, far: the colours of the distance list.
    const QColor shades[] = {QColor(154, 204, 255), QColor(255, 204, 0), QColor(255, 101, 0)};
    for (int i = 0; i < 3; ++i) {
        // The centres come out at 30, 56 and 82 % of the width, the places the page's labels are
        // laid out for; a change here has to be made on that page too.
        const double cx = w * (0.3 + 0.26 * i);
        p.setPen(Qt::NoPen);
        QColor zone = shades[i];
        // The zone behind each radiator has the radiator's own colour, thinned by alpha so that
        // the solid radiator stands out. It also covers the part of the pipe already drawn, which
        // still shows through.
        zone.setAlpha(70);
        p.setBrush(zone);
        // Each zone is 26 % of the width, the same as the distance between centres, so the three
        // adjoin without gap or overlap: 17 to 43, 43 to 69 and 69 to 95 %.
        p.drawRect(QRectF(cx - w * 0.13, h * 0.02, w * 0.26, h * 0.96));
        p.setPen(QPen(QColor(80, 80, 80), 1.5));
        p.drawLine(QPointF(cx, y), QPointF(cx, h * 0.66));
        Radiator(p, QRectF(cx - w * 0.08, h * 0.42, w * 0.16, h * 0.24), shades[i]);
    }
}

// --- typology pictures ----------------------------------------------------------------------------

struct TBuildingType
{
    // Becomes part of the picture's name in the table: EFH with class letter A gives DNA\EFH_A.
    const char* Prefix;
    double WidthShare;
    // Also decides the form of the roof in TypologyHouse, where 3, 5 and 10 storeys are limits.
    int Storeys;
    // Set for a house shown in a row with a neighbour on either side.
    bool Terraced;
};

// main takes the new one-family and multi-family houses from here by the indices 0 and 2, so a row
// inserted or moved before them changes those pictures as well.
const TBuildingType BuildingTypes[] = {
    {"EFH", 0.55, 2, false}, {"RH", 0.3, 2, true}, {"MFH", 0.7, 3, false}, {"GMH", 0.86, 5, false}, {"HH", 0.4, 10, false},
};
// The position of a letter is the class number used by the drawing functions, 0 for A to 11 for L.
// The loops in main stop at the terminating zero, and a further letter needs a further colour in
// WallColour.
const char Classes[] = "ABCDEFGHIJKL";

// cls is used as an index without a check and has to lie between 0 and 11, one colour for each
// letter in Classes.
QColor WallColour(int cls)
{
    // Older classes brick and sandstone, post-war plaster, later light renders.
    static const QColor colours[] = {QColor(190, 120, 90), QColor(185, 95, 75),  QColor(200, 170, 130), QColor(215, 205, 180),
                                     QColor(225, 220, 200), QColor(200, 200, 195), QColor(230, 215, 180), QColor(240, 235, 220),
                                     QColor(245, 240, 230), QColor(250, 250, 245), QColor(235, 240, 245), QColor(245, 245, 245)};
    return colours[cls];
}

// Draws sky and ground first and then one house or a row of three. Roof form, roof height and
// colours follow from the class number, so the pictures of one building type differ only through
// cls.
void TypologyHouse(QPainter& p, const QRectF& r, const TBuildingType& t, int cls)
{
    p.fillRect(r, QColor(215, 232, 245));
    // The ground takes the lowest 10 % of the picture. House ends its walls 6 % above the lower
    // edge, so the building stands on the green and not above it.
    p.fillRect(QRectF(0, r.height() * 0.9, r.width(), r.height() * 0.1), QColor(120, 170, 90));
    // From five storeys on, roofs are flat from class 5 (F) onwards; with three or four storeys
    // only in classes 5 and 6. The MFH with 3 storeys is thus flat for F and G and has a gable
    // again from H, and two-storey houses keep their gable throughout.
    const bool flat = (t.Storeys >= 5 && cls >= 5) || (cls >= 5 && cls <= 6 && t.Storeys >= 3);
    const double roofShare = cls < 3 ? 0.3 : cls < 6 ? 0.22 : 0.16;
    const QColor roof = cls < 9 ? QColor(170, 60, 45) : QColor(80, 80, 90);
    if (t.Terraced) {
        // Three copies are set 30 % of the width apart. That equals the WidthShare of the one
        // terraced type, so the walls touch; another share would leave gaps or overlaps. The outer
        // two are darkened so that the middle house stands out.
        for (int i = -1; i <= 1; ++i) {
            // Each copy starts from the saved state, otherwise the shifts would add up from one
            // turn to the next.
            p.save();
            p.translate(i * r.width() * 0.3, 0);
            House(p, r, t.WidthShare, t.Storeys, roofShare, i == 0 ? WallColour(cls) : WallColour(cls).darker(115), roof, false);
            p.restore();
        }
    } else {
        // For ten storeys and more the upper edge is raised by 2 % of the height, which makes the
        // tower a little taller while its foot stays almost where it was.
        const QRectF area = t.Storeys >= 10 ? r.adjusted(0, -r.height() * 0.02, 0, 0) : r;
        House(p, area, t.WidthShare, t.Storeys, roofShare, WallColour(cls), roof, flat);
    }
}

struct TElementPicture
{
    // The class letter is appended to this, which is why it ends in an underscore: Dach_ becomes
    // DNA\Bauteile\Dach_A.
    const char* Name;
    // One of the codes that ElementSection compares with; a code it does not know is drawn as a
    // slab with its layer below.
    const char* Kind;
};
const TElementPicture ElementPictures[] = {
    {"Dach_", "DA"}, {"OGDecke_", "DE"}, {"Wand_", "AW"}, {"Kellerdecke_", "FB"}, {"Innenwand_", "IW"},
};

// Draws the solid part first and lays the insulation against it. The insulation share is 0 for
// classes 0 to 4, 0.05 for class 5 and rises by 0.025 per class to 0.2 for class 11.
void ElementSection(QPainter& p, const QRectF& r, const QString& kind, int cls)
{
    p.fillRect(r, Qt::white);
    // Insulation grows with the class: none before 1969.
    const double insulation = cls < 5 ? 0.0 : 0.05 + 0.025 * (cls - 5);
    const QColor solid = cls < 3 ? QColor(190, 110, 80) : cls < 5 ? QColor(175, 170, 160) : QColor(200, 200, 200);
    const QColor layer(250, 220, 90);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    const double w = r.width(), h = r.height();
    if (kind == u"AW" || kind == u"IW") {
        p.setBrush(solid);
        p.drawRect(QRectF(w * 0.25, h * 0.05, w * 0.3, h * 0.9));
        // The test keeps the early classes free of the layer altogether; a rectangle of width 0
        // would still leave a line from the pen.
        if (insulation > 0) {
            p.setBrush(layer);
            // IW gets half the thickness of AW. For class 11 in a 64 pixel picture that is 6.4
            // against 12.8 pixels.
            p.drawRect(QRectF(w * 0.55, h * 0.05, w * insulation * (kind == u"IW" ? 0.5 : 1.0), h * 0.9));
        }
    } else if (kind == u"DA") {
        p.setBrush(cls < 9 ? QColor(170, 60, 45) : QColor(80, 80, 90));
        p.drawPolygon(QPolygonF{QPointF(w * 0.05, h * 0.85), QPointF(w * 0.5, h * 0.1), QPointF(w * 0.95, h * 0.85)});
        if (insulation > 0) {
            p.setBrush(layer);
            // s is half the width of the insulation triangle. Class 5 gives 0.125 and class 8
            // gives 0.3125; from class 9 on the limit of 0.35 applies. With it the peak lies at
            // 0.85 - 0.56 = 0.29 of the height, so the triangle stays inside the roof, whose peak
            // is at 0.1.
            const double s = std::min(0.35, insulation * 2.5);
            p.drawPolygon(QPolygonF{QPointF(w * (0.5 - s), h * 0.85), QPointF(w * 0.5, h * (0.85 - s * 1.6)),
                                    QPointF(w * (0.5 + s), h * 0.85)});
        }
    } else {
        p.setBrush(cls < 3 ? QColor(170, 120, 70) : QColor(170, 170, 170));
        p.drawRect(QRectF(w * 0.05, h * 0.4, w * 0.9, h * 0.2));
        if (insulation > 0) {
            p.setBrush(layer);
            const double t = h * insulation;
            // The layer touches the slab on either side: for DE it ends at the slab's upper edge
            // of 40 %, otherwise it starts at the lower edge of 60 %. Its thickness t grows away
            // from the slab.
            p.drawRect(QRectF(w * 0.05, kind == u"DE" ? h * 0.4 - t : h * 0.6, w * 0.9, t));
        }
    }
}

// Region shields in the colours of the region's flag (own drawing, no heraldic detail).
struct TRegion
{
    // Appended to Wappen and WappenKlein to name the two sizes of the shield.
    const char* Abbrev;
    // An initializer_list only refers to its colours. They stay valid here because each list is
    // initialised in place within the namespace-scope array Regions; a TRegion put together
    // elsewhere has to keep its colours alive itself. The values are 0xRRGGBB without alpha, which
    // QColor::fromRgb treats as opaque.
    std::initializer_list<QRgb> Stripes;
    // Selects a chequered field instead of stripes. It uses the first two colours, so the list
    // must hold at least two.
    bool Checked;
};
const TRegion Regions[] = {
    {"DNA", {0x000000, 0xdd0000, 0xffcc00}, false}, {"AUT", {0xc8102e, 0xffffff, 0xc8102e}, false},
    {"BAY", {0xffffff, 0x0099dd}, true},            {"BRE", {0xd40000, 0xffffff, 0xd40000, 0xffffff}, false},
    {"HAM", {0xcc0000, 0xffffff, 0xcc0000}, false}, {"HES", {0xdd0000, 0xffffff}, false},
    {"MNZ", {0x000000, 0xdd0000, 0xffcc00}, false}, {"NSA", {0x000000, 0xdd0000, 0xffcc00}, false},
    {"NRW", {0x009933, 0xffffff, 0xdd0000}, false}, {"SXN", {0xffffff, 0x008833}, false},
    {"SHO", {0x003399, 0xffffff, 0xdd0000}, false},
};

// Fills the field within the clipped outline and draws the border afterwards. All sizes follow r,
// so the same function serves the 60 x 72 and the 16 x 16 shield.
void Shield(QPainter& p, const QRectF& r, const TRegion& region)
{
    p.fillRect(r, Qt::white);
    QPainterPath outline;
    const double w = r.width(), h = r.height();
    outline.moveTo(w * 0.1, h * 0.06);
    outline.lineTo(w * 0.9, h * 0.06);
    outline.lineTo(w * 0.9, h * 0.5);
    outline.quadTo(w * 0.9, h * 0.85, w * 0.5, h * 0.95);
    outline.quadTo(w * 0.1, h * 0.85, w * 0.1, h * 0.5);
    outline.closeSubpath();
    // The clip is saved around the field only. If it were still active when the border is drawn,
    // the outer half of the border's line would be cut away.
    p.save();
    p.setClipPath(outline);
    const auto stripes = region.Stripes;
    const int n = int(stripes.size());
    int i = 0;
    if (region.Checked) {
        // Six square cells fill the width, and rows are added until the height is covered: at 60 x
        // 72 a cell is 10 pixels and there are 8 rows. The colour alternates with the sum of
        // column and row.
        const double cell = w / 6;
        for (int y = 0; y * cell < h; ++y)
            for (int x = 0; x < 6; ++x)
                p.fillRect(QRectF(x * cell, y * cell, cell, cell), QColor::fromRgb(*(stripes.begin() + ((x + y) % 2))));
    } else {
        for (QRgb c : stripes) {
            // The stripes share 90 % of the height, starting at the upper edge of the outline.
            // Each is one pixel higher than its share so that no light seam shows between two
            // antialiased edges; the next stripe covers the surplus.
            p.fillRect(QRectF(0, h * 0.06 + (h * 0.9) * i / n, w, h * 0.9 / n + 1), QColor::fromRgb(c));
            ++i;
        }
    }
    p.restore();
    // The border gets thinner with the shield but not below one pixel: 1.5 at a width of 60 and 1
    // at 16.
    p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, w / 40)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

// Houses and sections are stored as JPEG ("jpg"), the small shields as bitmaps ("bmp").
void AddRow(QString& sql, const QString& name, const QImage& image, const char* type)
{
    // The picture is encoded in memory and goes into the statement as a hexadecimal blob literal,
    // two characters for each byte, so the SQL text needs no file beside it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // qstricmp returns 0 when the texts are equal. Every type other than jpg is encoded as BMP
    // here, so a new type has to be added to this choice as well as to the call.
    if (!image.save(&buffer, qstricmp(type, "jpg") == 0 ? "JPG" : "BMP", 90)) {
        std::fprintf(stderr, "vr_resgen: cannot encode %s\n", qPrintable(name));
        g_ok = false;
    }
    // Quotes in the name are doubled, as an SQL text literal needs it; this works on a copy
    // because replace changes its string. The three values go in with one arg call, so a percent
    // sign followed by a digit in a name is not taken for a placeholder.
    sql += QStringLiteral("INSERT INTO Bilder (BildName, BildTyp, Bild) VALUES ('%1', '%2', X'%3');\n")
               .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")), QLatin1String(type),
                    QString::fromLatin1(bytes.toHex()));
}

// --- generator product catalogue -----------------------------------------------------------------

// A boiler front: casing, display and burner window.
void BoilerFront(QPainter& p, const QRectF& r, const QColor& casing)
{
    const double w = r.width(), h = r.height();
    // The pen grows with the picture but keeps at least one pixel, so the casing stays visible in
    // the 32 pixel icon; at a width of 96 it is 2 pixels.
    p.setPen(QPen(QColor(80, 80, 80), std::max(1.0, w / 48)));
    p.setBrush(casing);
    // The casing fills only 18 to 82 % of the width of r. Callers that lead pipes up to a boiler
    // have to allow for this margin.
    p.drawRoundedRect(QRectF(w * 0.18, h * 0.05, w * 0.64, h * 0.9), w * 0.05, w * 0.05);
    p.setBrush(QColor(58, 110, 165));
    p.drawRect(QRectF(w * 0.32, h * 0.16, w * 0.36, h * 0.12));
    p.setBrush(QColor(210, 70, 40));
    p.drawEllipse(QPointF(w * 0.5, h * 0.66), w * 0.1, w * 0.1);
}

// A circulating pump: a circle with its triangle pointing along the flow.
void PumpSymbol(QPainter& p, const QPointF& c, double radius)
{
    // Sets its own pen and brush and leaves them changed, so callers set theirs again before
    // drawing further lines. The white disc hides the pipe behind it, which is why the symbol is
    // drawn after the pipe.
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(c, radius, radius);
    QPolygonF triangle;
    // The triangle's tip lies on the right edge of the circle. There is no parameter for the
    // direction: it points to the right on return pipes too.
    triangle << QPointF(c.x() - radius * 0.5, c.y() - radius * 0.8) << QPointF(c.x() + radius, c.y())
             << QPointF(c.x() - radius * 0.5, c.y() + radius * 0.8);
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(triangle);
}

// The three plant types of the building page: 1 a boiler with one pump, 2 a boiler with a
// hydraulic separator and a pump per circuit, 3 district heating with a differential-pressure
// regulator and no pump of its own.
void PlantType(QPainter& p, const QRectF& r, int type)
{
    const double w = r.width(), h = r.height();
    const QColor flow(210, 60, 40), back(50, 100, 190);
    // The heights of the flow and return pipes; the pipes, radiators, pumps and the regulator
    // below all refer to these two.
    const double top = h * 0.3, bottom = h * 0.7;
    // The source at the left.
    p.save();
    // The shift applies to the heat source alone. It is undone before the pipes, whose positions
    // are shares of the whole picture.
    p.translate(w * 0.02, h * 0.15);
    if (type == 3) {
        p.setPen(QPen(QColor(80, 80, 80), 1.5));
        p.setBrush(QColor(230, 230, 210));
        p.drawRect(QRectF(w * 0.04, h * 0.05, w * 0.22, h * 0.6));
        p.setPen(QPen(flow, 3));
        p.drawLine(QPointF(w * 0.08, h * 0.2), QPointF(w * 0.22, h * 0.2));
        p.setPen(QPen(back, 3));
        p.drawLine(QPointF(w * 0.08, h * 0.5), QPointF(w * 0.22, h * 0.5));
    } else {
        BoilerFront(p, QRectF(0, 0, w * 0.3, h * 0.7), QColor(240, 240, 240));
    }
    p.restore();
    // The pipes begin at the right edge of the boiler: 2 % shift plus 82 % of the 30 % wide boiler
    // gives 26.6 % of the width.
    const double start = w * 0.27;
    // Flow above, return below, with radiators between them.
    auto pipes = [&](double from, double to) {
        p.setPen(QPen(flow, 2.5));
        p.drawLine(QPointF(from, top), QPointF(to, top));
        p.setPen(QPen(back, 2.5));
        p.drawLine(QPointF(from, bottom), QPointF(to, bottom));
    };
    // x is the place of the supply connection; the return leaves 10 % of the width further right.
    // The box reaches 2 % beyond both connections, and each pipe ends at its edge.
    auto radiator = [&](double x) {
        p.setPen(QPen(flow, 2));
        p.drawLine(QPointF(x, top), QPointF(x, h * 0.42));
        p.setPen(QPen(back, 2));
        p.drawLine(QPointF(x + w * 0.1, bottom), QPointF(x + w * 0.1, h * 0.58));
        Radiator(p, QRectF(x - w * 0.02, h * 0.42, w * 0.14, h * 0.16), QColor(245, 245, 245));
    };
    if (type == 2) {
        // The pipes are drawn in two parts that end at the separator's sides, 42 and 48 % of the
        // width, so none runs through the tube.
        pipes(start, w * 0.42);
        // The hydraulic separator: an upright tube between boiler and circuits.
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(w * 0.42, top - h * 0.08, w * 0.06, bottom - top + h * 0.16));
        pipes(w * 0.48, w * 0.97);
        radiator(w * 0.6);
        radiator(w * 0.8);
        // One pump sits on the flow pipe before each radiator, at 53 and 74 % of the width against
        // 60 and 80 %. They come last so that they cover the pipe.
        PumpSymbol(p, QPointF(w * 0.53, top), h * 0.06);
        PumpSymbol(p, QPointF(w * 0.74, top), h * 0.06);
    } else {
        pipes(start, w * 0.97);
        radiator(w * 0.55);
        radiator(w * 0.78);
        if (type == 1) {
            PumpSymbol(p, QPointF(w * 0.4, top), h * 0.07);
        } else {
            // The regulator: two triangles tip to tip with its membrane drive above.
            const QPointF c(w * 0.4, bottom);
            // The unit of the regulator's size. It is set on the return pipe: the body is 4 s
            // wide, the stem rises 2.5 s and the drive box sits on its end, up to 3.5 s above the
            // pipe.
            const double s = h * 0.06;
            p.setPen(QPen(QColor(40, 40, 40), 1.5));
            p.setBrush(Qt::white);
            QPolygonF left, right;
            left << QPointF(c.x() - 2 * s, c.y() - s) << c << QPointF(c.x() - 2 * s, c.y() + s);
            right << QPointF(c.x() + 2 * s, c.y() - s) << c << QPointF(c.x() + 2 * s, c.y() + s);
            p.drawPolygon(left);
            p.drawPolygon(right);
            p.drawLine(c, QPointF(c.x(), c.y() - 2.5 * s));
            p.drawRect(QRectF(c.x() - s, c.y() - 3.5 * s, 2 * s, s));
        }
    }
}

// The placeholder of a building without a picture of its own: a frame with hills and a sun.
void PicturePlaceholder(QPainter& p, const QRectF& r)
{
    const double w = r.width(), h = r.height();
    p.setPen(QPen(QColor(150, 150, 150), 2));
    p.setBrush(QColor(235, 242, 250));
    // Moved in by the pen's width so that the 2 pixel frame lies fully inside the picture.
    p.drawRect(r.adjusted(2, 2, -2, -2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 60));
    p.drawEllipse(QPointF(w * 0.72, h * 0.3), h * 0.1, h * 0.1);
    QPolygonF hills;
    // The outer points stay 4 pixels away from the picture's edge, so that the hills end inside
    // the frame and do not paint over it.
    hills << QPointF(4, h - 4) << QPointF(w * 0.35, h * 0.45) << QPointF(w * 0.55, h * 0.7) << QPointF(w * 0.7, h * 0.55)
          << QPointF(w - 4, h - 4);
    p.setBrush(QColor(120, 170, 110));
    p.drawPolygon(hills);
}

// A heat pump's outdoor unit: casing with a fan.
void HeatPumpUnit(QPainter& p, const QRectF& r)
{
    const double w = r.width(), h = r.height();
    p.setPen(QPen(QColor(80, 80, 80), std::max(1.0, w / 48)));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(w * 0.06, h * 0.12, w * 0.88, h * 0.76));
    p.setBrush(QColor(200, 210, 220));
    // The fan is measured by the height in both directions, so that it stays a circle in any
    // format. Its blades reach 22 % of the height, which leaves them inside the ring of 28 %.
    p.drawEllipse(QPointF(w * 0.42, h * 0.5), h * 0.28, h * 0.28);
    p.setPen(QPen(QColor(58, 110, 165), std::max(1.5, w / 40)));
    p.drawLine(QPointF(w * 0.42 - h * 0.22, h * 0.5), QPointF(w * 0.42 + h * 0.22, h * 0.5));
    p.drawLine(QPointF(w * 0.42, h * 0.28), QPointF(w * 0.42, h * 0.72));
}

// A flat-plate solar collector in perspective.
void Collector(QPainter& p, const QRectF& r)
{
    const double w = r.width(), h = r.height();
    QPolygonF panel({QPointF(w * 0.08, h * 0.88), QPointF(w * 0.33, h * 0.12), QPointF(w * 0.92, h * 0.12),
                     QPointF(w * 0.67, h * 0.88)});
    p.setPen(QPen(QColor(120, 120, 120), std::max(1.0, w / 48)));
    p.setBrush(QColor(31, 63, 111));
    p.drawPolygon(panel);
    // The upper and lower edges are both 59 % of the width long, so dividing each into four gives
    // lines parallel to the slanted sides. The middle one runs from 62.5 % at the top to 37.5 % at
    // the bottom.
    p.setPen(QPen(QColor(150, 170, 190), 1));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(w * (0.33 + 0.59 * i / 4), h * 0.12), QPointF(w * (0.08 + 0.59 * i / 4), h * 0.88));
}

// A storage tank with its two connections.
void Tank(QPainter& p, const QRectF& r)
{
    const double w = r.width(), h = r.height();
    p.setPen(QPen(QColor(80, 80, 80), std::max(1.0, w / 48)));
    p.setBrush(QColor(240, 240, 240));
    // The corner radius is 20 % of the width on a body 50 % wide, which nearly rounds off the ends
    // and gives the look of a cylinder.
    p.drawRoundedRect(QRectF(w * 0.25, h * 0.05, w * 0.5, h * 0.9), w * 0.2, w * 0.2);
    p.setBrush(QColor(200, 60, 50));
    p.drawRect(QRectF(w * 0.4, h * 0.25, w * 0.2, h * 0.05));
    p.setBrush(QColor(50, 100, 200));
    p.drawRect(QRectF(w * 0.4, h * 0.7, w * 0.2, h * 0.05));
}

// A branch office: a house front with a flat roof and windows.
void Office(QPainter& p, const QRectF& r, const QColor& wall)
{
    const double w = r.width(), h = r.height();
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(wall);
    p.drawRect(QRectF(w * 0.1, h * 0.25, w * 0.8, h * 0.7));
    p.setBrush(QColor(160, 200, 230));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(w * (0.18 + 0.24 * i), h * 0.4, w * 0.14, h * 0.18));
    p.setBrush(QColor(120, 80, 50));
    p.drawRect(QRectF(w * 0.44, h * 0.68, w * 0.12, h * 0.27));
}

// The picture rows of the product catalogue: key "<maker>\<name>", type jpg or bmp; one name has
// both types and one row is of a type the catalogue does not show (png).
QString ProductPictureRows()
{
    // Unlike the other two SQL texts this one has no CREATE TABLE, so the Bilder table has to
    // exist when it is run.
    QString sql = QStringLiteral("-- Generated by vr_resgen: the pictures of the generator product catalogue.\n");
    // Does the work of AddRow but takes the encoder's name from the type itself, which allows the
    // png row that AddRow would encode as BMP.
    const auto add = [&sql](const QString& name, const QImage& image, const char* type) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, QByteArray(type).toUpper().constData(), 90)) {
            std::fprintf(stderr, "vr_resgen: cannot encode %s\n", qPrintable(name));
            g_ok = false;
        }
        sql += QStringLiteral("INSERT INTO Bilder (BildName, BildTyp, Bild) VALUES ('%1', '%2', X'%3');\n")
                   .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")), QLatin1String(type),
                        QString::fromLatin1(bytes.toHex()));
    };
    add(QStringLiteral("Thermavik\\EcoCondens"), Draw(96, 120, [](QPainter& p, const QRectF& r) { BoilerFront(p, r, QColor(225, 228, 232)); }, true), "jpg");
    add(QStringLiteral("Thermavik\\Northerm"), Draw(96, 120, [](QPainter& p, const QRectF& r) { BoilerFront(p, r, QColor(240, 225, 200)); }, true), "bmp");
    add(QStringLiteral("Ovaldo Wärme\\Basis"), Draw(96, 120, [](QPainter& p, const QRectF& r) { BoilerFront(p, r, QColor(230, 230, 230)); }, true), "png");
    // This name comes twice, as jpg and as bmp with a different drawing, so the receiving table
    // must tell rows apart by name and type together.
    add(QStringLiteral("Thermavik\\AeroVik"), Draw(120, 96, [](QPainter& p, const QRectF& r) { HeatPumpUnit(p, r); }, true), "jpg");
    add(QStringLiteral("Thermavik\\AeroVik"), Draw(120, 96, [](QPainter& p, const QRectF& r) { BoilerFront(p, r, QColor(90, 90, 90)); }, true), "bmp");
    add(QStringLiteral("Solbrekk\\Sunplate"), Draw(120, 80, [](QPainter& p, const QRectF& r) { Collector(p, r); }, true), "bmp");
    add(QStringLiteral("Kelmor\\Speicher"), Draw(80, 120, [](QPainter& p, const QRectF& r) { Tank(p, r); }, true), "jpg");
    return sql;
}

// The icons of the catalogue's product kinds, its zoom and close glyphs and the branch pictures.
// The three logos of the window's icon panel and the about box: plain marks of our own (a flame, a
// drop, a house in a ring) on a light ground, no lettering and no maker's artwork.
void Logo(QPainter& p, const QRectF& r, int number)
{
    p.fillRect(r, QColor(0xF3, 0xF8, 0xFE));
    const QColor colours[] = {QColor(0xE0, 0x6A, 0x2C), QColor(0x2C, 0x7F, 0xC8), QColor(0x3C, 0x9A, 0x5A)};
    // number counts from 1 and picks the mark as well as the colour; it must be at least 1, since
    // 0 would give a negative index.
    const QColor colour = colours[(number - 1) % 3];
    // The mark is a square that takes the height of r less 4 pixels above and below. In a 32 pixel
    // high logo it is 24 x 24 and s below is 12.
    const double side = r.height() - 8;
    const QRectF mark(r.left() + 6, r.top() + 4, side, side);
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF c = mark.center();
    const double s = side / 2;
    if (number == 1) { // flame
        QPainterPath flame;
        flame.moveTo(c.x(), c.y() - s * 0.7);
        // Two mirrored curves run from the tip to the foot and back, so a change to one needs the
        // same change with the opposite sign in the other.
        flame.cubicTo(c.x() + s * 0.6, c.y() - s * 0.1, c.x() + s * 0.4, c.y() + s * 0.6, c.x(), c.y() + s * 0.6);
        flame.cubicTo(c.x() - s * 0.4, c.y() + s * 0.6, c.x() - s * 0.6, c.y() - s * 0.1, c.x(), c.y() - s * 0.7);
        p.drawPath(flame);
    } else if (number == 2) { // drop
        QPainterPath drop;
        drop.moveTo(c.x(), c.y() - s * 0.7);
        drop.cubicTo(c.x() + s * 0.1, c.y() - s * 0.4, c.x() + s * 0.5, c.y(), c.x() + s * 0.5, c.y() + s * 0.2);
        // The half circle starts where the curve before it ends, at the right and 0.2 s below the
        // centre, and runs clockwise through the lowest point to the left. If the two points
        // differed, arcTo would join them with a straight line.
        drop.arcTo(QRectF(c.x() - s * 0.5, c.y() - s * 0.3, s, s), 0, -180);
        drop.cubicTo(c.x() - s * 0.5, c.y(), c.x() - s * 0.1, c.y() - s * 0.4, c.x(), c.y() - s * 0.7);
        p.drawPath(drop);
    } else { // house
        QPolygonF house;
        house << QPointF(c.x(), c.y() - s * 0.6) << QPointF(c.x() + s * 0.55, c.y() - s * 0.05)
              << QPointF(c.x() + s * 0.4, c.y() - s * 0.05) << QPointF(c.x() + s * 0.4, c.y() + s * 0.55)
              << QPointF(c.x() - s * 0.4, c.y() + s * 0.55) << QPointF(c.x() - s * 0.4, c.y() - s * 0.05)
              << QPointF(c.x() - s * 0.55, c.y() - s * 0.05);
        p.drawPolygon(house);
    }
    // Three bars beside the mark stand for a name, so that the picture reads as a logo.
    const double x = mark.right() + 6;
    // This works out as the width of r less its height less 10: 78 x 32 leaves 36 pixels, so the
    // bars are 36, 25.2 and 16.2 long. A place that is not clearly wider than high leaves no room
    // for them.
    const double width = r.right() - 6 - x;
    for (int i = 0; i < 3; ++i) {
        const double share = i == 0 ? 1.0 : i == 1 ? 0.7 : 0.45;
        p.setBrush(i == 0 ? colour : colour.lighter(140));
        p.drawRoundedRect(QRectF(x, mark.top() + 3 + i * side / 3.2, width * share, side / 6), 1.5, 1.5);
    }
}

// Called only when main was given a file for the catalogue's SQL, so a run with two arguments
// writes none of these files.
void ProductCatalogueFiles(const QString& root)
{
    SaveFile(root, QStringLiteral("Icons/Bitmaps32x32/WHerst.bmp"),
             Draw(32, 32, [](QPainter& p, const QRectF& r) { Office(p, r, QColor(230, 215, 180)); }, true));
    SaveFile(root, QStringLiteral("Icons/Bitmaps32x32/Werz.bmp"),
             Draw(32, 32, [](QPainter& p, const QRectF& r) { BoilerFront(p, r, QColor(225, 228, 232)); }, true));
    SaveFile(root, QStringLiteral("Icons/Bitmaps32x32/Wpmp.bmp"),
             Draw(32, 32, [](QPainter& p, const QRectF& r) { HeatPumpUnit(p, r); }, true));
    SaveFile(root, QStringLiteral("Icons/Bitmaps32x32/WSol.bmp"),
             Draw(32, 32, [](QPainter& p, const QRectF& r) { Collector(p, r); }, true));
    SaveFile(root, QStringLiteral("Icons/Bitmaps32x32/WSpei.bmp"),
             Draw(32, 32, [](QPainter& p, const QRectF& r) { Tank(p, r); }, true));
    // Drawn in fixed coordinates for a 16 x 16 picture and not scaled by r. The two glyphs differ
    // only in the upright line of the plus sign.
    const auto magnifier = [](QPainter& p, const QRectF& r, bool plus) {
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(QColor(220, 235, 250));
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
        if (plus)
            p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
    };
    SaveFile(root, QStringLiteral("Icons/MS16x16/ZoomIn.bmp"),
             Draw(16, 16, [&](QPainter& p, const QRectF& r) { magnifier(p, r, true); }, true));
    SaveFile(root, QStringLiteral("Icons/MS16x16/ZoomOut.bmp"),
             Draw(16, 16, [&](QPainter& p, const QRectF& r) { magnifier(p, r, false); }, true));
    SaveFile(root, QStringLiteral("Icons/MS16x16/Close.bmp"),
             Draw(16, 16, [](QPainter& p, const QRectF& r) { Cross(p, r, QColor(160, 0, 0)); }, true));
    SaveFile(root, QStringLiteral("HerstellerKessel/Thermavik/Nord.png"),
             Draw(110, 80, [](QPainter& p, const QRectF& r) { Office(p, r, QColor(210, 225, 200)); }, true));
    SaveFile(root, QStringLiteral("HerstellerKessel/Thermavik/Sued.png"),
             Draw(110, 80, [](QPainter& p, const QRectF& r) { Office(p, r, QColor(240, 220, 190)); }, true));
}

// --- circuit and radiator pages ---------------------------------------------------------------------

// A valve body: two triangles tip to tip.
void ValveSymbol(QPainter& p, const QPointF& c, double s, const QColor& fill)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(fill);
    QPolygonF left, right;
    // The three points of each half include c, so both meet there. The body is 3.2 s wide and 2 s
    // high, which matters for the spacing of fittings on a pipe.
    left << QPointF(c.x() - 1.6 * s, c.y() - s) << c << QPointF(c.x() - 1.6 * s, c.y() + s);
    right << QPointF(c.x() + 1.6 * s, c.y() - s) << c << QPointF(c.x() + 1.6 * s, c.y() + s);
    p.drawPolygon(left);
    p.drawPolygon(right);
}

// A heat meter: a round dial on the pipe with its counter window.
void MeterSymbol(QPainter& p, const QPointF& c, double r, const QColor& fill)
{
    // r is the radius of the dial here, not the picture's rectangle as in most functions around
    // it.
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(c.x() - r * 0.6, c.y() - r * 0.35, r * 1.2, r * 0.7));
}

// A strainer: a box with a slanted screen.
void StrainerSymbol(QPainter& p, const QPointF& c, double s)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
    p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
    p.drawLine(QPointF(c.x() - s * 0.3, c.y() - s), QPointF(c.x() + s, c.y() + s * 0.3));
}

// A check valve: a circle with a flap and the arrow of the flow.
void CheckValveSymbol(QPainter& p, const QPointF& c, double s)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(c, s, s);
    p.setBrush(QColor(40, 40, 40));
    QPolygonF flap;
    flap << QPointF(c.x() - s * 0.5, c.y() - s * 0.6) << QPointF(c.x() + s * 0.6, c.y())
         << QPointF(c.x() - s * 0.5, c.y() + s * 0.6);
    p.drawPolygon(flap);
}

// The frame of the fitting pictures: boiler at the left, flow above and return below to one
// radiator at the right; Fittings draws on the flow pipe between x0 and x1 at height y.
void FittingCircuit(QPainter& p, const QRectF& r, const std::function<void(double x0, double x1, double y)>& fittings)
{
    const double w = r.width(), h = r.height();
    const QColor flow(210, 60, 40), back(50, 100, 190);
    const double top = h * 0.3, bottom = h * 0.82;
    // The boiler's casing ends at 82 % of a 22 % wide place, about 18 % of the picture's width.
    // The pipes start at 17 % and so reach it without a gap.
    BoilerFront(p, QRectF(0, h * 0.18, w * 0.22, h * 0.72), QColor(240, 240, 240));
    p.setPen(QPen(flow, 2.5));
    p.drawLine(QPointF(w * 0.17, top), QPointF(w * 0.9, top));
    p.drawLine(QPointF(w * 0.9, top), QPointF(w * 0.9, h * 0.46));
    p.setPen(QPen(back, 2.5));
    p.drawLine(QPointF(w * 0.17, bottom), QPointF(w * 0.96, bottom));
    p.drawLine(QPointF(w * 0.96, bottom), QPointF(w * 0.96, h * 0.7));
    Radiator(p, QRectF(w * 0.78, h * 0.46, w * 0.2, h * 0.24), QColor(245, 245, 245));
    // The pump sits on the return pipe, which leaves the whole flow pipe free for the fittings.
    PumpSymbol(p, QPointF(w * 0.3, bottom), h * 0.07);
    // Called last so that the symbols lie over the flow pipe. The free stretch ends at 74 % of the
    // width, before the radiator at 78 %; in a 160 x 88 picture it runs from x = 48 to 118.4 at y
    // = 26.4.
    fittings(w * 0.3, w * 0.74, top);
}

// Heat meter given once: the whole meter group as one box with its pressure loss.
void HeatMeterOnce(QPainter& p, const QRectF& r)
{
    FittingCircuit(p, r, [&p, &r](double x0, double x1, double y) {
        const double h = r.height();
        // The box takes the middle 70 % of the stretch and is centred on the pipe. At 160 x 88 it
        // starts at x = 58.6 and is 49.3 wide.
        const QRectF box(x0 + (x1 - x0) * 0.15, y - h * 0.14, (x1 - x0) * 0.7, h * 0.28);
        p.setPen(QPen(QColor(60, 60, 60), 1.2, Qt::DashLine));
        p.setBrush(QColor(255, 244, 200));
        p.drawRoundedRect(box, 4, 4);
        MeterSymbol(p, box.center(), h * 0.1, QColor(250, 210, 90));
        QFont f = p.font();
        // Nine pixels is the lower limit that keeps the caption legible; at a height of 88 the
        // share of 11 % gives the same 9 after cutting off the fraction.
        f.setPixelSize(std::max(9, int(h * 0.11)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRectF(box.left(), box.bottom() + 1, box.width(), h * 0.16), Qt::AlignCenter,
                   QString::fromUtf8("\u0394p"));
    });
}

// Heat meter part by part: ball valve, strainer, meter and ball valve, each with its own kv value.
void HeatMeterParts(QPainter& p, const QRectF& r)
{
    FittingCircuit(p, r, [&p, &r](double x0, double x1, double y) {
        // Four fittings with a fifth of the stretch between them leave equal space at both ends.
        // At 160 x 88 the step is 14.08 pixels, and the widest neighbours, the meter and the last
        // valve, reach 7.04 each and just touch. Larger symbols would overlap.
        const double h = r.height(), step = (x1 - x0) / 5;
        ValveSymbol(p, QPointF(x0 + step, y), h * 0.05, QColor(250, 250, 250));
        StrainerSymbol(p, QPointF(x0 + 2 * step, y), h * 0.06);
        MeterSymbol(p, QPointF(x0 + 3 * step, y), h * 0.08, QColor(250, 210, 90));
        ValveSymbol(p, QPointF(x0 + 4 * step, y), h * 0.05, QColor(250, 250, 250));
    });
}

// Other fittings: a strainer, a check valve and a balancing valve, no meter.
void OtherFittings(QPainter& p, const QRectF& r)
{
    FittingCircuit(p, r, [&p, &r](double x0, double x1, double y) {
        // Three fittings, hence a quarter of the stretch: 17.6 pixels at a width of 160.
        const double h = r.height(), step = (x1 - x0) / 4;
        StrainerSymbol(p, QPointF(x0 + step, y), h * 0.06);
        CheckValveSymbol(p, QPointF(x0 + 2 * step, y), h * 0.065);
        ValveSymbol(p, QPointF(x0 + 3 * step, y), h * 0.05, QColor(170, 210, 240));
    });
}

// The circuit types of the circuit page: 1 a plain circuit with its pump, 2 a circuit whose
// mixer lowers the flow temperature, 3 several circuits on a distributor, each with its pump.
void CircuitType(QPainter& p, const QRectF& r, int type)
{
    const double w = r.width(), h = r.height();
    const QColor flow(210, 60, 40), back(50, 100, 190), mixed(160, 70, 160);
    BoilerFront(p, QRectF(0, h * 0.2, w * 0.24, h * 0.7), QColor(240, 240, 240));
    // Takes the pipe heights and the supply colour as parameters, because the circuits of type 3
    // lie at different heights and type 2 feeds its radiators with mixed water.
    auto radiator = [&](double x, double top, double bottom, const QColor& supply) {
        p.setPen(QPen(supply, 2));
        p.drawLine(QPointF(x, top), QPointF(x, h * 0.44));
        p.setPen(QPen(back, 2));
        p.drawLine(QPointF(x + w * 0.1, bottom), QPointF(x + w * 0.1, h * 0.6));
        Radiator(p, QRectF(x - w * 0.02, h * 0.44, w * 0.14, h * 0.16), QColor(245, 245, 245));
    };
    const double top = h * 0.3, bottom = h * 0.78;
    if (type == 3) {
        // The distributor: an upright bar, two circuits leaving it one above the other.
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(w * 0.3, h * 0.12, w * 0.06, h * 0.78));
        p.setPen(QPen(flow, 2.5));
        p.drawLine(QPointF(w * 0.2, top), QPointF(w * 0.3, top));
        p.setPen(QPen(back, 2.5));
        p.drawLine(QPointF(w * 0.2, bottom), QPointF(w * 0.3, bottom));
        for (int i = 0; i < 2; ++i) {
            // The second circuit lies 12 % of the height lower in both flow and return. Its
            // radiator stands 22 % of the width further right, so its pipes are longer by the same
            // amount; the return pipe ends at the radiator's return connection, 10 % right of x.
            const double y = h * (0.18 + 0.12 * i);
            const double yb = h * (0.72 + 0.12 * i);
            p.setPen(QPen(flow, 2.5));
            p.drawLine(QPointF(w * 0.36, y), QPointF(w * (0.6 + 0.22 * i), y));
            p.setPen(QPen(back, 2.5));
            p.drawLine(QPointF(w * 0.36, yb), QPointF(w * (0.7 + 0.22 * i), yb));
            radiator(w * (0.6 + 0.22 * i), y, yb, flow);
            PumpSymbol(p, QPointF(w * (0.44 + 0.04 * i), y), h * 0.05);
        }
        // Type 3 is complete here; the code below draws the single pair of pipes that types 1 and
        // 2 share.
        return;
    }
    p.setPen(QPen(flow, 2.5));
    // For type 2 the hot part ends just before the mixer at 50 % of the width, where the pipe goes
    // on in the mixed colour.
    p.drawLine(QPointF(w * 0.2, top), QPointF(w * (type == 2 ? 0.48 : 0.95), top));
    p.setPen(QPen(back, 2.5));
    p.drawLine(QPointF(w * 0.2, bottom), QPointF(w * 0.95, bottom));
    if (type == 2) {
        // The three-way mixer takes return water into the flow.
        const QPointF c(w * 0.5, top);
        p.setPen(QPen(back, 2));
        // The branch stops 6 % of the height below the pipe, just under the valve body, which
        // reaches down 5 %.
        p.drawLine(QPointF(c.x(), bottom), QPointF(c.x(), c.y() + h * 0.06));
        p.setPen(QPen(mixed, 2.5));
        p.drawLine(QPointF(c.x(), top), QPointF(w * 0.95, top));
        // Drawn after the three pipes that meet here, so the valve covers their ends.
        ValveSymbol(p, c, h * 0.05, QColor(250, 250, 250));
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.drawLine(c, QPointF(c.x(), c.y() - h * 0.12));
        p.drawEllipse(QPointF(c.x(), c.y() - h * 0.15), h * 0.04, h * 0.04);
    }
    const QColor supply = type == 2 ? mixed : flow;
    radiator(w * 0.62, top, bottom, supply);
    radiator(w * 0.82, top, bottom, supply);
    // The pump sits on the return pipe for type 2 and on the flow pipe for type 1.
    PumpSymbol(p, QPointF(w * (type == 2 ? 0.4 : 0.38), type == 2 ? bottom : top), h * 0.065);
}

// The kinds of the radiator page's kind list, by their index: 0 cast sections, 1 panel, 2 steel
// sections, 3 special design, 4 the delete entry, 5 the under-window convector.
void RadiatorKind(QPainter& p, const QRectF& r, int kind)
{
    // The index is also part of the file name, ImgLHK0 to ImgLHK5, so the order of the cases has
    // to stay that of the page's list.
    const double w = r.width(), h = r.height();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    switch (kind) {
    case 0:
        p.setBrush(QColor(150, 150, 155));
        for (int i = 0; i < 5; ++i)
            p.drawRoundedRect(QRectF(w * (0.1 + 0.16 * i), h * 0.15, w * 0.14, h * 0.7), 2, 2);
        break;
    case 1:
        p.setBrush(QColor(245, 245, 245));
        p.drawRect(QRectF(w * 0.06, h * 0.22, w * 0.88, h * 0.56));
        for (int i = 1; i < 8; ++i)
            p.drawLine(QPointF(w * (0.06 + 0.11 * i), h * 0.26), QPointF(w * (0.06 + 0.11 * i), h * 0.74));
        break;
    case 2:
        p.setBrush(QColor(235, 235, 240));
        for (int i = 0; i < 6; ++i)
            p.drawRect(QRectF(w * (0.08 + 0.14 * i), h * 0.12, w * 0.08, h * 0.76));
        p.drawLine(QPointF(w * 0.08, h * 0.18), QPointF(w * 0.92, h * 0.18));
        p.drawLine(QPointF(w * 0.08, h * 0.82), QPointF(w * 0.92, h * 0.82));
        break;
    case 3:
        p.setBrush(QColor(245, 235, 215));
        p.drawRoundedRect(QRectF(w * 0.1, h * 0.1, w * 0.8, h * 0.8), w * 0.3, h * 0.2);
        break;
    case 4:
        Cross(p, r, QColor(200, 30, 30));
        break;
    // Index 5 comes here, and so would any other number; none is rejected. The window is drawn
    // above the convector and ends at 39 % of the height, before the casing at 45 %.
    default:
        p.setBrush(QColor(220, 225, 230));
        p.drawRect(QRectF(w * 0.04, h * 0.45, w * 0.92, h * 0.4));
        p.setBrush(QColor(120, 120, 125));
        for (int i = 0; i < 9; ++i)
            p.drawRect(QRectF(w * (0.08 + 0.1 * i), h * 0.5, w * 0.04, h * 0.3));
        p.setPen(QPen(QColor(120, 170, 220), 1.5));
        p.setBrush(QColor(215, 235, 250));
        p.drawRect(QRectF(w * 0.2, h * 0.05, w * 0.6, h * 0.34));
        break;
    }
}

// --- base data: pump and energy-label pictures --------------------------------------------------------

// A wet-rotor circulating pump seen from the front: pipe flanges left and right, the volute in
// the middle, the motor above it and the terminal box with its display.
void CirculatingPump(QPainter& p, const QRectF& r, const QColor& body)
{
    // The parts are painted from back to front: pipe, flanges, volute, motor, box and display. The
    // motor covers the upper part of the volute, from 52 to 60 % of the height, so exchanging the
    // two would change the picture.
    const double w = r.width(), h = r.height();
    p.fillRect(r, QColor(250, 250, 250));
    p.setPen(QPen(QColor(70, 70, 70), std::max(1.0, w / 120)));
    p.setBrush(QColor(190, 190, 195));
    p.drawRect(QRectF(w * 0.04, h * 0.68, w * 0.92, h * 0.12));
    p.setBrush(QColor(150, 150, 155));
    for (double x : {0.06, 0.86})
        p.drawRect(QRectF(w * x, h * 0.62, w * 0.08, h * 0.24));
    // The volute is a darker shade of the given colour, so one argument colours the whole pump.
    p.setBrush(body.darker(115));
    p.drawEllipse(QRectF(w * 0.28, h * 0.52, w * 0.44, h * 0.4));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(w * 0.3, h * 0.1, w * 0.4, h * 0.5), w * 0.05, w * 0.05);
    p.setBrush(QColor(40, 40, 45));
    p.drawRoundedRect(QRectF(w * 0.36, h * 0.18, w * 0.28, h * 0.16), 3, 3);
    p.setPen(QPen(QColor(120, 220, 120), std::max(1.0, w / 100)));
    p.drawLine(QPointF(w * 0.4, h * 0.26), QPointF(w * 0.6, h * 0.26));
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(230, 60, 40));
    p.drawEllipse(QPointF(w * 0.5, h * 0.46), w * 0.04, w * 0.04);
}

// An energy label: the classes A to G as arrows from green to red, growing wider, and the black
// arrow of the class Letter beside its row.
void EnergyLabel(QPainter& p, const QRectF& r, char letter)
{
    const double w = r.width(), h = r.height();
    p.fillRect(r, Qt::white);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel inwards puts the middle of the 1 pixel line on the pixel centres, so the frame
    // is sharp and not cut at the edge.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    const QColor colours[] = {QColor(0, 150, 64),  QColor(80, 180, 50), QColor(190, 210, 40), QColor(255, 230, 0),
                              QColor(250, 180, 30), QColor(235, 110, 30), QColor(225, 30, 40)};
    // Seven rows and the caption below them, with room for the caption's descenders.
    const double top = h * 0.06, row = h * 0.11;
    // In the 120 x 150 picture top is 9 and a row 16.5, so the seven rows end at 124.5 and the
    // caption has the rest.
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(row * 0.75));
    p.setFont(f);
    for (int i = 0; i < 7; ++i) {
        const double y = top + i * row;
        // The arrow bodies grow from 30 % of the width for A to 63 % for G.
        const double len = w * (0.3 + 0.055 * i);
        QPolygonF arrow;
        arrow << QPointF(w * 0.06, y + 1) << QPointF(w * 0.06 + len, y + 1) << QPointF(w * 0.06 + len + row * 0.4, y + row * 0.5)
              << QPointF(w * 0.06 + len, y + row - 1) << QPointF(w * 0.06, y + row - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawPolygon(arrow);
        p.setPen(Qt::white);
        p.drawText(QRectF(w * 0.09, y, len, row), Qt::AlignLeft | Qt::AlignVCenter, QString(QLatin1Char(char('A' + i))));
        // Marks the row of the wanted class. A letter outside A to G matches no row, and the label
        // is then drawn without a black arrow.
        if ('A' + i == letter) {
            QPolygonF mark;
            const double x = w * 0.72;
            mark << QPointF(x, y + row * 0.5) << QPointF(x + row * 0.5, y - 1) << QPointF(w * 0.95, y - 1)
                 << QPointF(w * 0.95, y + row + 1) << QPointF(x + row * 0.5, y + row + 1);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 20, 20));
            p.drawPolygon(mark);
            p.setPen(Qt::white);
            p.drawText(QRectF(x + row * 0.4, y, w * 0.95 - x - row * 0.4, row), Qt::AlignCenter,
                       QString(QLatin1Char(letter)));
        }
    }
    p.setPen(QColor(60, 60, 60));
    // Starts from the bold font set above, so bold has to be switched off again for the caption.
    QFont small = p.font();
    small.setBold(false);
    small.setPixelSize(std::max(8, int(h * 0.07)));
    p.setFont(small);
    // At 120 x 150 the caption's place runs from y = 126 to 141 with a 10 pixel font.
    p.drawText(QRectF(0, top + 7 * row + h * 0.01, w, h * 0.93 - (top + 7 * row)), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Umwälzpumpe"));
}

// The picture table of the base data: the pictures of the catalogue pumps, named by the pumps'
// picture names, and the energy labels "Label-A" .. "Label-G", all as JPEG.
QString BaseDataPictureRows()
{
    // The key here is name and type together, while the typology's table in main has the name
    // alone as key.
    QString sql = QStringLiteral("-- Generated by vr_resgen: the pump and energy-label pictures of the base data.\n"
                                 "CREATE TABLE Bilder (\n    BildName VARCHAR(100) NOT NULL,\n"
                                 "    BildTyp VARCHAR(10) NOT NULL,\n    Bild BLOB,\n    PRIMARY KEY (BildName, BildTyp)\n);\n");
    AddRow(sql, QStringLiteral("Nasslaeufer_25"),
           Draw(200, 240, [](QPainter& p, const QRectF& r) { CirculatingPump(p, r, QColor(40, 120, 200)); }, true), "jpg");
    AddRow(sql, QStringLiteral("Nasslaeufer_32"),
           Draw(200, 240, [](QPainter& p, const QRectF& r) { CirculatingPump(p, r, QColor(200, 60, 50)); }, true), "jpg");
    for (char letter = 'A'; letter <= 'G'; ++letter)
        AddRow(sql, QStringLiteral("Label-%1").arg(QLatin1Char(letter)),
               Draw(120, 150, [letter](QPainter& p, const QRectF& r) { EnergyLabel(p, r, letter); }, true), "jpg");
    return sql;
}

// --- printout pictures ---------------------------------------------------------------------------

// A neutral seal for a square place: a ring with a house inside.
void Seal(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.fillRect(r, Qt::white);
    const double side = std::min(r.width(), r.height()) * 0.86;
    const QRectF ring(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    p.setPen(QPen(colour, side / 14));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    p.setPen(QPen(colour.lighter(130), side / 40));
    p.drawEllipse(ring.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF c = ring.center();
    const double s = side * 0.26;
    QPolygonF house;
    house << QPointF(c.x(), c.y() - s) << QPointF(c.x() + s, c.y() - s * 0.1) << QPointF(c.x() + s * 0.72, c.y() - s * 0.1)
          << QPointF(c.x() + s * 0.72, c.y() + s * 0.8) << QPointF(c.x() - s * 0.72, c.y() + s * 0.8)
          << QPointF(c.x() - s * 0.72, c.y() - s * 0.1) << QPointF(c.x() - s, c.y() - s * 0.1);
    p.drawPolygon(house);
}

// The picture page of the confirmation form, as a stand-in of our own: the form on A4 with its title,
// the fields of applicant and building, the three measures with their tick boxes and the lines for
// place, date and signature, each labelled, so that it can be filled in by hand.
void BlankFormPage(QPainter& p, const QRectF& r)
{
    const double w = r.width(), h = r.height();
    const double u = w / 1240.0; // the sizes below are those of the page at 150 dpi
    p.fillRect(r, Qt::white);
    const QColor ink(40, 45, 55);
    const QColor band(225, 232, 240);
    const QColor pale(240, 243, 247);
    const double left = w * 0.06, right = w * 0.94;
    // Sets the painter's current font, which text then uses. It has to be called before each block
    // of text, and again after header, which leaves its own bold font behind.
    const auto font = [&p, u](double pixels, bool bold) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(int(std::lround(pixels * u)));
        f.setBold(bold);
        p.setFont(f);
    };
    const auto text = [&p, &ink](double x1, double y, double x2, double height, const QString& t,
                                  Qt::Alignment align = Qt::AlignLeft) {
        p.setPen(ink);
        p.drawText(QRectF(x1, y, x2 - x1, height), int(align | Qt::AlignVCenter), t);
    };
    const auto line = [&p, &ink, u](double x1, double y, double x2) {
        p.setPen(QPen(ink, 1.5 * u));
        p.drawLine(QPointF(x1, y), QPointF(x2, y));
    };
    const auto tick = [&p, &ink, u](double x, double y) { // a box of 22 px whose middle is at y
        p.setPen(QPen(ink, 2 * u));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x, y - 11 * u, 22 * u, 22 * u));
    };
    // Draws a 44 unit high bar at y but does not move y; the caller adds the 44 and its own gap.
    // With answer a yes box is put at the right end.
    const auto header = [&](double y, const QString& t, bool answer) {
        p.setPen(QPen(ink, 1.5 * u));
        p.setBrush(pale);
        p.drawRect(QRectF(left, y, right - left, 44 * u));
        font(25, true);
        text(left + 14 * u, y, right - 180 * u, 44 * u, t);
        if (answer) {
            text(right - 160 * u, y, right - 100 * u, 44 * u, QStringLiteral("Ja"));
            tick(right - 90 * u, y + 22 * u);
        }
    };
    // The height of one line of the form. From here on y is the running position from the top, and
    // each block adds its height, so an entry put in moves all that follows except the signature
    // lines.
    const double row = 50 * u;

    // Title.
    p.setPen(QPen(ink, 1.5 * u));
    p.setBrush(band);
    p.drawRect(QRectF(left, 60 * u, right - left, 120 * u));
    font(42, true);
    text(left + 20 * u, 70 * u, right, 60 * u, QStringLiteral("Bestätigung des hydraulischen Abgleichs"));
    font(26, false);
    text(left + 20 * u, 128 * u, right, 40 * u, QStringLiteral("für die KfW-Förderung (zum Ausfüllen von Hand)"));

    // Applicant and building.
    double y = 220 * u;
    font(24, false);
    for (const QString& label : {QStringLiteral("Name / Antragsteller"), QStringLiteral("PLZ, Ort, Straße"),
                                 QStringLiteral("Objektanschrift")}) {
        text(left, y, left + 330 * u, row, label);
        line(left + 340 * u, y + row - 8 * u, right);
        // Ten units of extra space beyond the row leave room for writing by hand.
        y += row + 10 * u;
    }

    y += 20 * u;
    header(y, QStringLiteral("Der hydraulische Abgleich wurde durchgeführt"), true);
    y += 44 * u + 16 * u;
    font(24, true);
    text(left, y, right, 36 * u, QStringLiteral("Durchgeführte Maßnahmen:"));
    y += 50 * u;

    // 1. The flow temperature set for each circuit.
    header(y, QStringLiteral("1. Neue Auslegungsvorlauftemperatur eingestellt"), false);
    y += 44 * u + 10 * u;
    // Needed again because header has just set its bold font.
    font(24, false);
    for (int circuit = 1; circuit <= 3; ++circuit) {
        text(left + 20 * u, y, left + 200 * u, row, QStringLiteral("%1. Heizkreis").arg(circuit));
        line(left + 210 * u, y + row - 8 * u, right - 260 * u);
        line(right - 230 * u, y + row - 8 * u, right - 80 * u);
        text(right - 70 * u, y, right, row, QStringLiteral("°C"));
        y += row;
    }
    y += 24 * u;

    // 2. The pump of each circuit.
    header(y, QStringLiteral("2. Pumpe einstellbar"), false);
    y += 44 * u + 10 * u;
    for (int circuit = 1; circuit <= 3; ++circuit) {
        font(24, false);
        text(left + 20 * u, y, left + 70 * u, row, QStringLiteral("Ja"));
        // tick wants the middle of the box, so half a row is added to the row's upper edge; text
        // takes that edge itself.
        tick(left + 70 * u, y + row / 2);
        text(left + 120 * u, y, left + 190 * u, row, QStringLiteral("Nein"));
        tick(left + 190 * u, y + row / 2);
        text(left + 240 * u, y, left + 420 * u, row, QStringLiteral("%1. Heizkreis").arg(circuit));
        line(left + 420 * u, y + row - 8 * u, right - 520 * u);
        text(right - 500 * u, y, right - 350 * u, row, QStringLiteral("Förderhöhe"));
        line(right - 345 * u, y + row - 8 * u, right - 290 * u);
        text(right - 280 * u, y, right - 250 * u, row, QStringLiteral("m"));
        text(right - 230 * u, y, right - 90 * u, row, QStringLiteral("Förderstufe"));
        line(right - 85 * u, y + row - 8 * u, right);
        y += row + 6 * u;
    }
    y += 20 * u;

    // 3. The components that limit the flows.
    header(y, QStringLiteral("3. Alle Komponenten zur Massenstrombegrenzung eingestellt"), true);
    y += 44 * u + 40 * u;

    // What the signature confirms.
    font(23, false);
    for (const QString& t : {QStringLiteral("Hydraulischer Abgleich nach den anerkannten Regeln der Technik."),
                             QStringLiteral("Unterlagen und Berechnungsergebnisse wurden dem Antragsteller übergeben.")}) {
        text(left, y, right, 36 * u, t);
        y += 38 * u;
    }
    y += 40 * u;

    // The installer.
    font(24, false);
    for (const QString& label : {QStringLiteral("Fachbetrieb"), QStringLiteral("Anschrift"), QStringLiteral("Telefon")}) {
        text(left, y, left + 330 * u, row, label);
        line(left + 340 * u, y + row - 8 * u, right);
        y += row + 10 * u;
    }

    // Place, date and signature.
    const double sign = h * 0.93;
    line(left, sign, w * 0.42);
    line(w * 0.52, sign, right);
    font(22, false);
    text(left, sign + 6 * u, w * 0.42, 32 * u, QStringLiteral("Ort, Datum"));
    text(w * 0.52, sign + 6 * u, right, 32 * u, QStringLiteral("Unterschrift und Stempel des Fachbetriebs"));
}

// The pictures the printouts place on their pages (page frame, letterhead, the confirmation form and
// its picture page, the plant sheet), drawn in the proportions of the places they fill.
void PrintoutPictures(const QString& root)
{
    // Makes a drawing function for one logo. number is captured by value because the returned
    // function runs in Draw, after this call has ended.
    const auto logo = [](int number) { return [number](QPainter& p, const QRectF& r) { Logo(p, r, number); }; };
    // A logo in the middle band of a taller place, so that its mark keeps room for its name bars.
    const auto banded = [](int number) {
        // The logo gets the middle 60 % of the height. In a 200 x 150 place it is then 90 high and
        // leaves 200 - 90 - 10 = 100 pixels for the bars instead of 40.
        return [number](QPainter& p, const QRectF& r) {
            p.fillRect(r, Qt::white);
            Logo(p, QRectF(r.left(), r.top() + r.height() * 0.2, r.width(), r.height() * 0.6), number);
        };
    };
    SaveFile(root, QStringLiteral("Images/Logos/Foerderbank.bmp"), Draw(200, 150, banded(2), true));
    SaveFile(root, QStringLiteral("Images/Logos/Tervona.bmp"), Draw(320, 80, logo(1), true));
    SaveFile(root, QStringLiteral("Images/Logos/QDLogo.bmp"), Draw(200, 150, banded(3), true));
    SaveFile(root, QStringLiteral("Images/Logos/QDLogo.jpg"), Draw(200, 100, logo(3), true));
    SaveFile(root, QStringLiteral("Images/Logos/Virelto_klein.bmp"), Draw(200, 100, logo(1), true));
    // Drawn as the other logos; the plant sheet fits it into its narrower place keeping its proportions.
    SaveFile(root, QStringLiteral("Images/Logos/KVRLogo.jpg"), Draw(200, 100, logo(2), true));
    SaveFile(root, QStringLiteral("Images/Logos/VDZLogo.jpg"),
             Draw(160, 160, [](QPainter& p, const QRectF& r) { Seal(p, r, QColor(0x2C, 0x7F, 0xC8)); }, true));
    // 1240 x 1754 is A4 at 150 dpi, so the unit u inside BlankFormPage is exactly 1 here.
    SaveFile(root, QStringLiteral("Images/Formular_hydraulischer_Abgleich_20.07.jpg"), Draw(1240, 1754, BlankFormPage, true));
}

// Writes the SQL text through a temporary file, so a failed run never leaves half a file.
bool WriteSqlFile(const QString& sqlFile, const QString& sql)
{
    QDir().mkpath(QFileInfo(sqlFile).absolutePath());
    QFile out(sqlFile + QStringLiteral(".tmp"));
    // The write may only fill the buffer, so flush is checked too; a full disk can show there
    // first. The target has not been touched at this point and keeps its former content on
    // failure.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(sql.toUtf8()) < 0 || !out.flush()) {
        std::fprintf(stderr, "vr_resgen: cannot write %s\n", qPrintable(sqlFile));
        return false;
    }
    out.close();
    // QFile::rename does not replace an existing file, so the target is removed first, and only
    // after the new text is completely written. The result does not matter, since on a first run
    // there is no file to remove.
    QFile::remove(sqlFile);
    if (!out.rename(sqlFile)) {
        std::fprintf(stderr, "vr_resgen: cannot write %s\n", qPrintable(sqlFile));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the first picture with text, because Qt's fonts need the application
    // object.
    QGuiApplication app(argc, argv);
    // Two arguments are required and two are optional. They are told apart by position, so the
    // base data file can be given only together with the catalogue file.
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: vr_resgen RESOURCEDIR PICTURESQL [CATALOGUEPICTURESQL [BASEDATAPICTURESQL]]\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString sqlFile = QString::fromLocal8Bit(argv[2]);

    // Message pictures of the images folder.
    SaveFile(root, QStringLiteral("Images/Sprechblase_Ausrufezeichen.png"), Draw(48, 48, Exclamation, false));
    SaveFile(root, QStringLiteral("Images/Sprechblase_Fragezeichen.png"), Draw(48, 48, Question, false));
    SaveFile(root, QStringLiteral("Images/Sprechblase_Stop.png"), Draw(48, 48, Stop, false));
    // Pump distances of the radiator page.
    SaveFile(root, QStringLiteral("Images/entfernungen.bmp"),
             Draw(300, 80, [](QPainter& p, const QRectF& r) { Distances(p, r, false); }, true));
    SaveFile(root, QStringLiteral("Images/NahMittelFern.bmp"),
             Draw(300, 120, [](QPainter& p, const QRectF& r) { Distances(p, r, true); }, true));
    // The circuit page: circuit types and the special fittings, German and English names alike.
    for (const char* suffix : {"", "_EN"}) {
        // Empty for the first turn, which gives names such as Heizkreis1.png, and then
        // Heizkreis1_EN.png for the same drawing.
        const QString s = QLatin1String(suffix);
        for (int type = 1; type <= 3; ++type)
            SaveFile(root, QStringLiteral("Images/Heizkreis/Heizkreis%1%2.png").arg(type).arg(s),
                     Draw(170, 110, [type](QPainter& p, const QRectF& r) { CircuitType(p, r, type); }, true));
        SaveFile(root, QStringLiteral("Images/Heizkreis/Sonderbauten1_Heizkreis%1.png").arg(s), Draw(160, 88, HeatMeterOnce, true));
        SaveFile(root, QStringLiteral("Images/Heizkreis/Sonderbauten2_2%1.png").arg(s), Draw(160, 88, HeatMeterParts, true));
        SaveFile(root, QStringLiteral("Images/Heizkreis/Sonderbauten2_3%1.png").arg(s), Draw(160, 88, OtherFittings, true));
    }
    // The radiator kinds of the radiator page's kind list, by image index.
    for (int kind = 0; kind <= 5; ++kind)
        SaveFile(root, QStringLiteral("Images/Heizkoerper/ImgLHK%1.png").arg(kind),
                 Draw(32, 24, [kind](QPainter& p, const QRectF& r) { RadiatorKind(p, r, kind); }, false));

    // Button glyphs.
    for (const char* style : {"Vista", "XP"}) {
        // Compared as QLatin1String so that the text counts; comparing the two pointers would not
        // be reliable.
        const bool vista = QLatin1String(style) == QLatin1String("Vista");
        SaveFile(root, QStringLiteral("Icons/Virelto/Bitmaps16x16/Ok_%1_16.png").arg(QLatin1String(style)),
                 Draw(16, 16, [vista](QPainter& p, const QRectF& r) { Check(p, r, vista ? QColor(30, 150, 60) : QColor(0, 120, 0)); }, false));
        SaveFile(root, QStringLiteral("Icons/Virelto/Bitmaps16x16/Cancel_%1_16.png").arg(QLatin1String(style)),
                 Draw(16, 16, [vista](QPainter& p, const QRectF& r) { Cross(p, r, vista ? QColor(200, 40, 40) : QColor(160, 0, 0)); }, false));
    }
    // The plant types of the building page, the same for both languages, and the placeholder of
    // a building without a picture of its own.
    for (int type = 1; type <= 3; ++type)
        for (const char* suffix : {"", "_eng"})
            SaveFile(root, QStringLiteral("Images/Gebaeudedaten/Anlagentyp%1%2.png").arg(type).arg(QLatin1String(suffix)),
                     Draw(180, 135, [type](QPainter& p, const QRectF& r) { PlantType(p, r, type); }, true));
    SaveFile(root, QStringLiteral("Images/Grafik.bmp"), Draw(160, 120, PicturePlaceholder, true));
    PrintoutPictures(root);
    // Logos of the window's icon panel and the about box.
    for (int number = 1; number <= 3; ++number)
        SaveFile(root, QStringLiteral("Images/Logos/Logo%1.png").arg(number),
                 Draw(78, 32, [number](QPainter& p, const QRectF& r) { Logo(p, r, number); }, false));
    // Start page buttons: with underscore at rest (muted), without when the mouse is over them.
    struct TStartButton
    {
        const char* Name;
        // The last argument is the active state, passed on to the colours of each drawing.
        std::function<void(QPainter&, const QRectF&, bool)> Paint;
    };
    const TStartButton startButtons[] = {
        {"Dokument", [](QPainter& p, const QRectF& r, bool a) { Document(p, r, a); }},
        {"Dokument_oeffnen", [](QPainter& p, const QRectF& r, bool a) { Document(p, r, a); Arrow(p, r, a ? QColor(40, 140, 60) : QColor(130, 130, 130), false); }},
        {"Dokument_importieren", [](QPainter& p, const QRectF& r, bool a) { Document(p, r, a); Arrow(p, r, a ? QColor(40, 90, 180) : QColor(130, 130, 130), true); }},
        {"Einfamilienhaus", [](QPainter& p, const QRectF& r, bool a) { House(p, r, 0.6, 1, 0.35, a ? QColor(245, 225, 190) : QColor(225, 225, 225), a ? QColor(180, 60, 45) : QColor(150, 150, 150), false); }},
        {"Zweifamilienhaus", [](QPainter& p, const QRectF& r, bool a) { House(p, r, 0.75, 2, 0.3, a ? QColor(245, 225, 190) : QColor(225, 225, 225), a ? QColor(180, 60, 45) : QColor(150, 150, 150), false); }},
        {"Mehrfamilienhaus", [](QPainter& p, const QRectF& r, bool a) { House(p, r, 0.85, 4, 0.05, a ? QColor(235, 235, 220) : QColor(225, 225, 225), a ? QColor(90, 90, 100) : QColor(150, 150, 150), true); }},
    };
    // Two files for each of the six buttons. b may be captured by reference because Draw calls the
    // function before it returns.
    for (const TStartButton& b : startButtons)
        for (bool active : {true, false})
            SaveFile(root, QStringLiteral("Icons/Virelto/Bitmaps48x48/%1%2.png").arg(QLatin1String(b.Name), active ? QString() : QStringLiteral("_")),
                     Draw(48, 48, [&b, active](QPainter& p, const QRectF& r) { b.Paint(p, r, active); }, false));
    // Tool bar glyphs of the renovation commands.
    SaveFile(root, QStringLiteral("Icons/MS16x16/Haus_Daemmung.png"),
             Draw(16, 16, [](QPainter& p, const QRectF& r) { House(p, r, 0.8, 1, 0.35, QColor(250, 220, 90), QColor(180, 60, 45), false); }, false));
    SaveFile(root, QStringLiteral("Icons/MS16x16/sanierung.png"),
             Draw(16, 16, [](QPainter& p, const QRectF& r) { Radiator(p, r.adjusted(1, 4, -1, -2), QColor(240, 120, 60)); }, false));
    // Element kinds: 32 x 32 glyphs and the 24 x 24 list of the element grid.
    for (const char* kind : {"AW", "IW", "AT", "IT", "AF", "IF", "DE", "FB", "DA", "DF"}) {
        const QString k = QLatin1String(kind);
        // The same drawing twice: on a transparent ground as PNG and on white as BMP for the
        // grid's list.
        SaveFile(root, QStringLiteral("Icons/Bitmaps32x32/Bt%1_32.png").arg(k),
                 Draw(32, 32, [k](QPainter& p, const QRectF& r) { ElementIcon(p, r, k); }, false));
        SaveFile(root, QStringLiteral("Icons/Bitmaps24x24/Bt%1.bmp").arg(k),
                 Draw(24, 24, [k](QPainter& p, const QRectF& r) { ElementIcon(p, r, k); }, true));
    }
    SaveFile(root, QStringLiteral("Icons/Bitmaps24x24/Unbekannt.bmp"),
             Draw(24, 24, [](QPainter& p, const QRectF& r) { ElementIcon(p, r, QString()); }, true));

    // The picture table of the typology.
    QString sql = QStringLiteral("-- Generated by vr_resgen: the pictures of the building typology.\n"
                                 "CREATE TABLE Bilder (\n    BildName VARCHAR(100) PRIMARY KEY NOT NULL,\n"
                                 "    BildTyp VARCHAR(10),\n    Bild BLOB\n);\n"
                                 "INSERT INTO KVRTABLES (Tabellenname, Version) VALUES ('Bilder', '1.000');\n");
    // One picture for each type and class, 5 x 12 = 60 rows. The text begun above also enters
    // Bilder into KVRTABLES, which is not created here, so the SQL has to be run after that table
    // exists.
    for (const TBuildingType& t : BuildingTypes)
        for (int c = 0; Classes[c]; ++c)
            AddRow(sql, QStringLiteral("DNA\\%1_%2").arg(QLatin1String(t.Prefix)).arg(QLatin1Char(Classes[c])),
                   Draw(125, 95, [&t, c](QPainter& p, const QRectF& r) { TypologyHouse(p, r, t, c); }, true), "jpg");
    // New buildings of the start page (a year from 1996 on): a detached, a two-family and a
    // multi-family house of the newest class.
    const TBuildingType twoFamily = {"ZFH", 0.62, 2, false};
    // The types are pointers, two into BuildingTypes and one to twoFamily. The two-family house is
    // kept out of that table because each type there gets a picture for every class.
    const struct {
        const char* Name;
        const TBuildingType* Type;
    } newBuildings[] = {{"EFH_neu", &BuildingTypes[0]}, {"ZFH_neu", &twoFamily}, {"MFH_neu", &BuildingTypes[2]}};
    // sizeof(Classes) is 13 with the terminating zero, so less 2 it gives 11, the index of the
    // last letter. A letter added to Classes moves these pictures to the new class by itself.
    for (const auto& n : newBuildings)
        AddRow(sql, QStringLiteral("Neubau\\%1").arg(QLatin1String(n.Name)),
               Draw(125, 95, [&n](QPainter& p, const QRectF& r) { TypologyHouse(p, r, *n.Type, int(sizeof(Classes)) - 2); }, true),
               "jpg");
    for (const TElementPicture& e : ElementPictures)
        for (int c = 0; Classes[c]; ++c) {
            const QString kind = QLatin1String(e.Kind);
            AddRow(sql, QStringLiteral("DNA\\Bauteile\\%1%2").arg(QLatin1String(e.Name)).arg(QLatin1Char(Classes[c])),
                   Draw(64, 64, [kind, c](QPainter& p, const QRectF& r) { ElementSection(p, r, kind, c); }, true), "jpg");
        }
    // Each region has its shield in two sizes under two names. These names do not begin with DNA\,
    // so the copies for the region folders leave them out.
    for (const TRegion& region : Regions) {
        const QString abbrev = QLatin1String(region.Abbrev);
        AddRow(sql, QStringLiteral("Wappen") + abbrev,
               Draw(60, 72, [&region](QPainter& p, const QRectF& r) { Shield(p, r, region); }, true), "bmp");
        AddRow(sql, QStringLiteral("WappenKlein") + abbrev,
               Draw(16, 16, [&region](QPainter& p, const QRectF& r) { Shield(p, r, region); }, true), "bmp");
    }
    // The regional tables present the national rows, so each region folder shows the national pictures.
    for (const char* folder : {"NRW", "BRE", "HAM", "HES", "MNZ", "NSA", "SXN", "SHO"})
        sql += QStringLiteral("INSERT INTO Bilder (BildName, BildTyp, Bild) SELECT '%1' || substr(BildName, 4), BildTyp, Bild "
                              "FROM Bilder WHERE substr(BildName, 1, 4) = 'DNA\\';\n")
                   .arg(QLatin1String(folder));
    // The copy statements just added read rows that the same text inserts before them, so they
    // must stay at its end. They swap the first three characters: DNA\EFH_A becomes NRW\EFH_A.
    // Copying within the database keeps the picture data from being repeated in the text.
    if (!WriteSqlFile(sqlFile, sql))
        return 1;
    // The catalogue's files and rows are made only when its SQL file is named. A failed SQL file
    // ends the run at once, while a failed picture only clears g_ok.
    if (argc >= 4) {
        ProductCatalogueFiles(root);
        if (!WriteSqlFile(QString::fromLocal8Bit(argv[3]), ProductPictureRows()))
            return 1;
    }
    if (argc == 5 && !WriteSqlFile(QString::fromLocal8Bit(argv[4]), BaseDataPictureRows()))
        return 1;
    // Reached when the requested SQL files are written; the exit code still tells the build if a
    // picture failed on the way.
    return g_ok ? 0 : 1;
}
