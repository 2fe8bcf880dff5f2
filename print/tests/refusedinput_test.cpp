// The preview's whole-number fields that a validator or a spin box keeps within limits (the page
// number, the picture export's corners, the rich text's font size): a letter, a paste of letters and
// a number beyond the range are refused, and the refusal is told below the field; a refused key
// takes the digits typed after it along.

#include "PrintTestSupport.h"

#include "FieldHint.h"
#include "StdDruck.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using namespace print;
using printtest::TPrintTest;

namespace {

class RefusedInputTest : public TPrintTest {};

TEST_F(RefusedInputTest, ThePreviewsNumberFieldsTellWhatTheyDoNotTake)
{
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    preview->show();
    QApplication::processEvents();
    const struct {
        const char* Name;
        const char* Beyond; // typed over the whole value: one digit more than the range takes
    } fields[] = {{"EditSeite", "999999"},         {"EditExportLinks", "99999"}, {"EditExportOben", "99999"},
                  {"EditExportRechts", "99999"},   {"EditExportUnten", "99999"}, {"nedtSchriftGroesse", "1000"}};
    for (const auto& f : fields) {
        QWidget* field = preview->findChild<QWidget*>(QLatin1String(f.Name));
        ASSERT_NE(field, nullptr) << f.Name;
        auto* spin = qobject_cast<QSpinBox*>(field);
        QLineEdit* edit = spin ? spin->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr) << f.Name;
        const auto typeOver = [&](const std::function<void()>& input) {
            field->clearFocus(); // the hint of the step before goes
            edit->selectAll();
            const QString before = edit->text();
            input();
            QApplication::processEvents();
            EXPECT_NE(environment::ShownFieldHint(field), nullptr) << f.Name << ": nothing told";
            return before;
        };
        const QString before = typeOver([&] { QTest::keyClicks(field, QStringLiteral("a")); });
        EXPECT_EQ(edit->text(), before) << f.Name;
        typeOver([&] {
            QApplication::clipboard()->setText(QStringLiteral("abc"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        });
        EXPECT_EQ(edit->text(), before) << f.Name;
        typeOver([&] { QTest::keyClicks(field, QLatin1String(f.Beyond)); });
        const QString kept = spin ? spin->cleanText() : edit->text();
        EXPECT_LT(kept.size(), int(qstrlen(f.Beyond))) << f.Name << ": holds " << kept.toStdString();
        // A refused key (a minus, comma, point or letter) typed over the selected value takes the
        // digits after it along: "-5" never became 5, "2,5" never 25 (the corners once did), "1e3"
        // never 13.
        const struct {
            const char* Typed;
            const char* Joined; // what the digits would make if they joined on
        } signs[] = {{"-5", "5"}, {"2,5", "25"}, {"7.5", "75"}, {".5", "5"}, {"1e3", "13"}, {"12x7", "127"}};
        for (const auto& t : signs) {
            const QString shownBefore = typeOver([&] { QTest::keyClicks(field, QLatin1String(t.Typed)); });
            const QString now = spin ? spin->cleanText() : edit->text();
            EXPECT_NE(now, QLatin1String(t.Joined)) << f.Name << " <- " << t.Typed;
            EXPECT_TRUE(now == (spin ? QString(shownBefore).remove(spin->prefix()).remove(spin->suffix()) : shownBefore) ||
                        QLatin1String(t.Typed).startsWith(now))
                << f.Name << " <- " << t.Typed << ": holds " << now.toStdString();
        }
    }
}

} // namespace
