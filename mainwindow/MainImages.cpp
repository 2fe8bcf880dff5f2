#include "MainImages.h"

#include "DeferredIconEngine.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace mainwindow {

namespace {

// Pictures that only the tabs show, numbered after the object pictures.
constexpr int kRenovation = oiCount;
constexpr int kResult = oiCount + 1;

QPixmap Blank(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// One object picture in a unit square of side s, so that the same drawing serves both sizes.
void DrawObject(QPainter& p, int kind, qreal s)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(40, 60, 90), s / 14.0);
    p.setPen(outline);
    switch (kind) {
    case oiProject: // folder
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(s * 0.08, s * 0.30, s * 0.84, s * 0.58));
        p.drawRect(QRectF(s * 0.08, s * 0.18, s * 0.36, s * 0.14));
        break;
    case oiBuilding: { // house
        p.setBrush(QColor(225, 120, 90));
        p.drawPolygon(QPolygonF({QPointF(s * 0.5, s * 0.06), QPointF(s * 0.94, s * 0.46), QPointF(s * 0.06, s * 0.46)}));
        p.setBrush(QColor(245, 235, 210));
        p.drawRect(QRectF(s * 0.18, s * 0.46, s * 0.64, s * 0.46));
        p.setBrush(QColor(120, 80, 50));
        p.drawRect(QRectF(s * 0.42, s * 0.64, s * 0.16, s * 0.28));
        break;
    }
    case oiCircuit: // loop with flow (red) and return (blue)
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(210, 40, 40), s / 8.0));
        p.drawArc(QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72), 0, 180 * 16);
        p.setPen(QPen(QColor(40, 90, 210), s / 8.0));
        p.drawArc(QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72), 180 * 16, 180 * 16);
        break;
    case oiRoom: // floor plan with a door gap
        p.setBrush(QColor(250, 245, 230));
        p.drawRect(QRectF(s * 0.10, s * 0.10, s * 0.80, s * 0.80));
        p.setPen(QPen(QColor(250, 245, 230), s / 10.0));
        p.drawLine(QPointF(s * 0.40, s * 0.90), QPointF(s * 0.62, s * 0.90));
        break;
    case oiElements: // brick wall
        p.setBrush(QColor(200, 110, 80));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col) {
                const qreal off = (row % 2) ? s * 0.2 : 0.0;
                p.drawRect(QRectF(s * 0.06 + off + col * s * 0.42, s * 0.12 + row * s * 0.26, s * 0.40, s * 0.24));
            }
        break;
    case oiRadiator: // ribbed panel
        p.setBrush(QColor(235, 235, 240));
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(s * 0.08 + i * s * 0.22, s * 0.16, s * 0.18, s * 0.70), s * 0.05, s * 0.05);
        break;
    case kRenovation: // a green arrow upwards
        p.setBrush(QColor(60, 170, 80));
        p.drawPolygon(QPolygonF({QPointF(s * 0.5, s * 0.08), QPointF(s * 0.9, s * 0.5), QPointF(s * 0.66, s * 0.5),
                                 QPointF(s * 0.66, s * 0.92), QPointF(s * 0.34, s * 0.92), QPointF(s * 0.34, s * 0.5),
                                 QPointF(s * 0.1, s * 0.5)}));
        break;
    case kResult: // bar chart
        p.setBrush(QColor(80, 130, 210));
        p.drawRect(QRectF(s * 0.12, s * 0.55, s * 0.2, s * 0.35));
        p.drawRect(QRectF(s * 0.40, s * 0.30, s * 0.2, s * 0.60));
        p.drawRect(QRectF(s * 0.68, s * 0.12, s * 0.2, s * 0.78));
        break;
    default:
        break;
    }
}

QPixmap ObjectPixmap(int kind, int size)
{
    QPixmap pm = Blank(size);
    QPainter p(&pm);
    DrawObject(p, kind, size);
    return pm;
}

QPixmap StatePixmap(int state)
{
    QPixmap pm = Blank(9);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (state) {
    case 2: // warning: yellow triangle
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(QColor(250, 200, 30));
        p.drawPolygon(QPolygonF({QPointF(4.5, 0.5), QPointF(8.5, 8.5), QPointF(0.5, 8.5)}));
        break;
    case 3: // error: red disc with a cross
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 30, 30));
        p.drawEllipse(QRectF(0, 0, 9, 9));
        p.setPen(QPen(Qt::white, 1.4));
        p.drawLine(QPointF(2.7, 2.7), QPointF(6.3, 6.3));
        p.drawLine(QPointF(6.3, 2.7), QPointF(2.7, 6.3));
        break;
    default: // ok: green tick
        p.setPen(QPen(QColor(30, 150, 50), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(1.2, 4.8), QPointF(3.6, 7.2), QPointF(7.8, 1.8)}));
        break;
    }
    return pm;
}

// The icon of one picture: answers sizes from the picture's known size and draws the picture only
// for a pixmap or a paint, which it then hands to the icon Qt makes of a pixmap.
class TDrawnIconEngine : public environment::TDeferredIconEngine {
public:
    explicit TDrawnIconEngine(std::shared_ptr<TDrawnPixmaps::TSlot> slot) : FSlot(std::move(slot)) {}

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (FChanged)
            return TDeferredIconEngine::actualSize(size, mode, state);
        // As the pixmap icon answers: the picture's size, scaled down to fit.
        QSize actual = FSlot->Size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        TDeferredIconEngine::addPixmap(pixmap, mode, state);
        FChanged = true;
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        TDeferredIconEngine::addFile(fileName, size, mode, state);
        FChanged = true;
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new TDrawnIconEngine(*this); }

private:
    QIcon& Icon() override
    {
        if (FIcon.isNull())
            FIcon = QIcon(FSlot->Pixmap());
        return FIcon;
    }

    std::shared_ptr<TDrawnPixmaps::TSlot> FSlot;
    QIcon FIcon;
    bool FChanged = false; // pictures were added: the pixmap icon answers the sizes
};

} // namespace

const QPixmap& TDrawnPixmaps::TSlot::Pixmap()
{
    if (!Done) {
        Done = true;
        Drawn = Draw();
        Draw = nullptr;
    }
    return Drawn;
}

void TDrawnPixmaps::Add(QSize size, TDraw draw)
{
    auto slot = std::make_shared<TSlot>();
    slot->Size = size;
    slot->Draw = std::move(draw);
    FSlots << slot;
}

QIcon TDrawnPixmaps::Icon(qsizetype index) const
{
    if (index < 0 || index >= size())
        return QIcon();
    return QIcon(new TDrawnIconEngine(FSlots[index]));
}

TMainImages DrawMainImages()
{
    TMainImages images;
    for (int k = 0; k < oiCount; ++k)
        images.ObjIcons.Add(QSize(17, 17), [k] { return ObjectPixmap(k, 17); });
    for (int s = 0; s < 4; ++s)
        images.StateImages.Add(QSize(9, 9), [s] { return StatePixmap(s == 0 ? 1 : s); });
    // The tab order of the pictures: project, building, circuit, room, radiators, elements, renovation, results.
    const int tabKinds[tiCount] = {oiProject, oiBuilding, oiCircuit, oiRoom, oiRadiator, oiElements, kRenovation, kResult};
    for (int kind : tabKinds)
        images.ObjIconsgr.Add(QSize(24, 24), [kind] { return ObjectPixmap(kind, 24); });
    return images;
}

QIcon NodeIcon(const TMainImages& images, int objImage, int stateImage)
{
    QPixmap pm(9 + 2 + 17, 17);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (stateImage >= 0 && stateImage < images.StateImages.size())
        p.drawPixmap(0, 4, images.StateImages[stateImage]);
    if (objImage >= 0 && objImage < images.ObjIcons.size())
        p.drawPixmap(11, 0, images.ObjIcons[objImage]);
    p.end();
    return QIcon(pm);
}

} // namespace mainwindow
