#pragma once
// A compass rose of 4, 8 or 16 points with direction letters; the user picks a point with the
// mouse or the arrow keys, and the control gives the direction as degrees clockwise from north.

#include <QColor>
#include <QWidget>

namespace views {

enum TCompassStep { csStep90, csStep45, csStep22_5 };

class TCompass : public QWidget {
    Q_OBJECT
public:
    explicit TCompass(QWidget* parent = nullptr);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int index);
    TCompassStep CompassStep() const { return FStep; }
    void SetCompassStep(TCompassStep step);
    int PointCount() const;
    double GetAngle() const;
    void SetAngle(double angle);
    QString GetDirectionText(int index) const;
    void SetTexts(const QString& north, const QString& east, const QString& south, const QString& west);
    bool DrawFocus = true;
    QColor ColorLeft = Qt::darkGreen;
    QColor ColorRight = Qt::white;
    QColor ColorSelectedLeft = Qt::black;
    QColor ColorSelectedRight = Qt::red;
    /// The index a click at the point (client coordinates) selects; -1 outside the rose.
    int IndexAtPoint(const QPoint& p) const;
    /// The rose radius: half the smaller side less the text height.
    int Radius() const;

signals:
    void Clicked();
    void MouseReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int IndexOfAngle(double angle) const;
    int FSelectedIndex = 0;
    TCompassStep FStep = csStep45;
    QString FNorth = QStringLiteral("N"), FEast = QStringLiteral("O"), FSouth = QStringLiteral("S"),
            FWest = QStringLiteral("W");
    QPoint FMouseDown;
};

} // namespace views
