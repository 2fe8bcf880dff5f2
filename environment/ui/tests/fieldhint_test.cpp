// The hint below a field stays whole on the field's screen: at the right edge it moves left, at the
// bottom edge it stands above the field.

#include "FieldHint.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <gtest/gtest.h>

using namespace environment;

TEST(FieldHint, StaysWholeOnTheScreenAtItsEdges)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QString text = QStringLiteral("\"9\" wurde nicht übernommen: dieses Feld nimmt ganze Zahlen von 75 bis 125 auf.");
    const struct {
        const char* Where;
        QPoint At;
    } corners[] = {{"right edge", QPoint(room.right() - 60, room.top() + 40)},
                   {"bottom edge", QPoint(room.left() + 40, room.bottom() - 30)},
                   {"bottom right corner", QPoint(room.right() - 60, room.bottom() - 30)}};
    for (const auto& c : corners) {
        QLineEdit field;
        field.setFixedSize(50, 22);
        field.move(c.At);
        field.show();
        ShowFieldHint(&field, text);
        QLabel* hint = ShownFieldHint(&field);
        ASSERT_NE(hint, nullptr) << c.Where;
        EXPECT_TRUE(room.contains(hint->frameGeometry())) << c.Where;
        // Never over the field itself.
        EXPECT_FALSE(hint->frameGeometry().intersects(QRect(field.mapToGlobal(QPoint(0, 0)), field.size()))) << c.Where;
    }
}
