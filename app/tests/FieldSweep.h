// The sweep of every number field and number column of the window, typing as a hurried user does:
// each kind of page (by its page, tab and sub-page) is visited once, at the first tree node that
// shows it; in every number field letters are typed and pasted, a decimal comma is typed into a
// whole-number field and a value beyond the field's places or range, and the field is left by Tab,
// by Enter or by a click elsewhere; in every grid column that shows numbers letters are typed into a
// cell and left by Enter, pasted into it and left by Tab, a negative number typed (refused in a
// column that takes none, else taken as typed) and a number beyond any range (the grids' columns have
// none: taken exactly as typed, or refused and told, never cut or turned into another). Whole-number fields with a fixed range (a validator,
// a spin box) are swept like number edits. After each step the project file holds its old values,
// or, for a value beyond the range, what the field then shows; and the user was told (a message
// box, or the hint below the field). The field's own number pasted by Ctrl+V is taken. A point
// ("7.5") is refused at the key in every field and cell, and so is a second comma ("1,21,4") with the
// digits after it; a field with a validator never takes a number beyond its range. In every field
// the keys typed after a refused one ("1e3", "-5" where no minus is taken, "4,5" in a whole
// number, "1,21,4") are refused with it.
// The sweep prints every page, field and column it reached.
#pragma once

#include "ProgramTestSupport.h"

#include "FieldHint.h"
#include "JustEdit.h"
#include "NumEdit.h"
#include "ToolsQN.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QValidator>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <typeinfo>
#include <iostream>
#include <optional>
#include <utility>

namespace programtest {

class TFieldSweep : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        CloseDialogsThatOpen([this](QWidget* modal) { Faults << QStringLiteral("a dialog opened: ") + modal->metaObject()->className(); });
    }

    // Opens a copy of a shipped project, visits every node with every tab and sub-page, and sweeps
    // the pages ("class/tab/sub-page") that Which picks, each kind of page once.
    void Sweep(const QString& shipped, const std::function<bool(const QString&)>& which)
    {
        SweepFile(CopyOfShipped(shipped), which);
    }

    // Opens a copy of the shipped example house in the window, every field to be swept; the project
    // is then calc::CurrentProject(). Callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void OpenExampleHouse()
    {
        File = CopyOfShipped(QStringLiteral("Beispielhaus.virelto"));
        FWhich = [](const QString&) { return true; };
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Form->OpenProject(File);
        ASSERT_NE(calc::CurrentProject(), nullptr);
    }

    // The same for a project file of the project folder.
    void SweepFile(const QString& file, const std::function<bool(const QString&)>& which)
    {
        FWhich = which;
        File = file;
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Form->OpenProject(File);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        const int count = static_cast<int>(Nodes().size());
        for (int n = 0; n < count; ++n) {
            const QList<QTreeWidgetItem*> nodes = Nodes();
            if (n >= nodes.size())
                break;
            // One node of each kind (project, building, room, circuit, radiator group, element
            // list, ...): the pages of the others are the same pages.
            const mainwindow::TNodeObject object = mainwindow::TreeNodeObject(nodes[n]);
            const QString kind = QString::fromLatin1(object.Model ? typeid(*object.Model).name()
                                                     : object.Item ? typeid(*object.Item).name()
                                                                   : "none") +
                                 (IsVariantNode(object) ? QStringLiteral(" variant") : QString());
            if (Kinds.contains(kind))
                continue;
            Kinds << kind;
            ClickNode(nodes[n]);
            QApplication::processEvents();
            QTabBar* tabs = Form->MainPageControl()->TabBar();
            // A page its node shows without a tab of its own (the circuit table).
            if (tabs->currentIndex() >= 0 && !tabs->isTabVisible(tabs->currentIndex()))
                SweepActivePage(tabs->tabText(tabs->currentIndex()));
            for (int t = 0; t < tabs->count(); ++t) {
                if (!tabs->isTabVisible(t) || !tabs->isTabEnabled(t))
                    continue;
                ClickTab(tabs, t);
                SweepActivePage(tabs->tabText(t));
            }
        }
        Finish();
    }

    // The window's page now, and every sub-page its tab bars show.
    void SweepActivePage(const QString& tab)
    {
        QTabBar* tabs = Form->MainPageControl()->TabBar();
        QWidget* page = Form->MainPageControl()->ActivePage();
        if (!page)
            return;
        const QString where = QString::fromLatin1(page->metaObject()->className()) + QLatin1Char('/') + tab;
        SweepPage(page, where);
        for (QTabBar* bar : page->findChildren<QTabBar*>()) {
            if (!bar->isVisible() || bar == tabs)
                continue;
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i) && bar->isTabEnabled(i)) {
                    ClickTab(bar, i);
                    SweepPage(page, where + QLatin1Char('/') + bar->tabText(i));
                }
        }
        // Pages without a visible tab bar (the assistant's, which its buttons step through).
        for (QTabWidget* pages : page->findChildren<QTabWidget*>()) {
            if (!pages->isVisible() || pages->tabBar()->isVisible())
                continue;
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                QApplication::processEvents();
                SweepPage(page, where + QLatin1Char('/') + pages->widget(i)->objectName());
            }
        }
    }

    // Closes the project, prints the reach and reports what the sweep found.
    void Finish()
    {
        Run("acStartPage");
        std::cout << "Reached:\n" << Reach.join(QLatin1Char('\n')).toStdString() << std::endl;
        EXPECT_TRUE(Faults.isEmpty()) << Faults.join(QLatin1Char('\n')).toStdString();
    }

    // Each named field or grid column (as the reach names it) was swept.
    void ExpectReached(const QStringList& names) const
    {
        const QString reach = Reach.join(QLatin1Char('\n'));
        for (const QString& name : names)
            EXPECT_TRUE(reach.contains(name)) << name.toStdString() << " was not reached";
    }

    // The number fields and number columns a page shows now, once per kind of page.
    void SweepPage(QWidget* page, const QString& where)
    {
        if (Pages.contains(where) || !FWhich(where))
            return;
        Pages << where;
        if (Prepare)
            Prepare(page);
        QList<QPointer<QLineEdit>> fields;
        for (QLineEdit* field : page->findChildren<QLineEdit*>())
            if (qobject_cast<controls::TNumEdit*>(field) || SpinOf(field) || qobject_cast<const QIntValidator*>(field->validator()) ||
                (qobject_cast<controls::TJustEdit*>(field) && field->validator()) ||
                ((qobject_cast<controls::TJustEdit*>(field) || qobject_cast<QComboBox*>(field->parentWidget())) &&
                 environment::TypedNumber(field->text()) && !field->text().isEmpty()))
                fields << field;
        // A field a page showed before under another tab is swept once.
        for (const QPointer<QLineEdit>& field : fields)
            if (ReopenIfClosed(page), field && field->isVisible() && field->isEnabled() && !field->isReadOnly() && !Swept.contains(field.data())) {
                Swept << field.data();
                SweepField(field, where, fields);
            }
        for (QAbstractItemView* grid : page->findChildren<QAbstractItemView*>())
            if (grid->isVisible() && grid->isEnabled() && !qobject_cast<QAbstractItemView*>(grid->parentWidget()) &&
                grid->model() && grid->model()->columnCount() > 1)
                SweepGrid(grid, where);
    }

    // The number fields of a dialog the window opens, swept as a page's.
    void SweepDialog(QDialog& dialog, const QString& where)
    {
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            Faults << where + QStringLiteral(": the dialog did not become active");
        SweepPage(&dialog, where);
        dialog.reject();
    }

    // A dialog that Enter closed by its default button is opened again, for the next step.
    void ReopenIfClosed(QWidget* window)
    {
        if (!Reopen || !window || !window->isWindow() || window->isVisible())
            return;
        Reopen(window);
        QApplication::processEvents();
    }

    // A node of a renovation variant building (its own pages: the renovation tab).
    static bool IsVariantNode(const mainwindow::TNodeObject& object)
    {
        auto* building = dynamic_cast<calc::TModelVirBuilding*>(object.Model);
        return building && building->Sanierungsalternative;
    }

    // The spin box whose text field W is (keys go to the spin box, which hands them on).
    static QSpinBox* SpinOf(const QWidget* w) { return qobject_cast<QSpinBox*>(w->parentWidget()); }

    // Where the keys typed into a field go: the field itself, or the spin box around it.
    static QWidget* KeysTo(QLineEdit* field)
    {
        if (QSpinBox* spin = SpinOf(field))
            return spin;
        // An editable list takes the user's keys and hands them to its line edit.
        if (auto* list = qobject_cast<QComboBox*>(field->parentWidget()); list && list->lineEdit() == field)
            return list;
        return field;
    }

    static QString NameOf(const QWidget* w)
    {
        if (QSpinBox* spin = SpinOf(w))
            return spin->objectName();
        if (auto* combo = qobject_cast<const QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w)
            return combo->objectName();
        return w->objectName();
    }

    // A click into the field: its value is selected, for typing over it.
    static void ClickInto(QLineEdit* field)
    {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QApplication::processEvents();
    }

    static bool HintShown(QLineEdit* field)
    {
        auto* edit = qobject_cast<controls::TNumEdit*>(field);
        return (edit && edit->Hint() && edit->Hint()->isVisible()) || environment::ShownFieldHint(KeysTo(field));
    }

    // A page's own hint line that names the refused text (the assistant's flow temperature tells
    // below its list).
    static bool LabelNames(QWidget* page, const QString& typed)
    {
        for (QLabel* label : page->window()->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(typed))
                return true;
        return false;
    }

    // The value a field shows: a number edit's value, else its text read as a typed number.
    static double Shown(QLineEdit* field)
    {
        if (auto* edit = qobject_cast<controls::TNumEdit*>(field))
            return edit->Value();
        if (QSpinBox* spin = SpinOf(field))
            return spin->value();
        return environment::TypedNumber(field->text()).value_or(std::nan(""));
    }

    enum class TLeave { Tab, Enter, Click };

    void SweepField(QPointer<QLineEdit> field, const QString& where, const QList<QPointer<QLineEdit>>& fields)
    {
        auto* edit = qobject_cast<controls::TNumEdit*>(field.data());
        auto* range = qobject_cast<const QIntValidator*>(field->validator());
        QSpinBox* spin = SpinOf(field);
        // A whole-number field with a range: one digit more than its highest value has.
        const int highest = spin ? spin->maximum() : range ? range->top() : 0;
        const int integers = edit ? edit->Model().Integers() : (spin || range) ? int(QString::number(highest).size()) : 12;
        const bool whole = (edit && edit->Model().Decimals() == 0) || spin || range;
        QWidget* keys = KeysTo(field);
        struct TStep {
            QString Name;
            std::function<void()> Input;
            TLeave Leave;
            bool MayChange; // the value may change to what the field then shows
        };
        const QString nines(integers + 1, u'9');
        QList<TStep> steps = {
            {QStringLiteral("letters typed, Tab"), [&] { QTest::keyClicks(keys, QStringLiteral("abc")); }, TLeave::Tab, false},
            {QStringLiteral("letters pasted, Enter"),
             [&] {
                 QApplication::clipboard()->setText(QStringLiteral("abc"));
                 QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
             },
             TLeave::Enter, false},
            {QStringLiteral("beyond its places, click elsewhere"), [&] { QTest::keyClicks(keys, nines); }, TLeave::Click, true},
        };
        // A point is no decimal comma ("7.5" never 75), in every field.
        steps.insert(2, {QStringLiteral("a point and a digit after the value, Tab"),
                         [&] {
                             QTest::keyClick(keys, Qt::Key_End);
                             QTest::keyClicks(keys, QStringLiteral(".5"));
                         },
                         TLeave::Tab, false});
        // A second comma and the digits after it are refused at the key: the field keeps the number
        // before it ("1,21,4" never 1,214).
        if (!whole)
            steps.insert(3, {QStringLiteral("a second comma typed over the value, Tab"),
                             [&] { QTest::keyClicks(keys, QStringLiteral("1,21,4")); }, TLeave::Tab, true});
        if (whole)
            steps.insert(2, {QStringLiteral("decimal comma after the value, Tab"),
                             [&] {
                                 QTest::keyClick(keys, Qt::Key_End);
                                 QTest::keyClicks(keys, QStringLiteral(",5"));
                             },
                             TLeave::Tab, false});
        const QString name = where + QStringLiteral(" / ") + NameOf(field);
        // A paste as a keyboard sends it (Ctrl+V with the text "v") of the field's own number is
        // taken, not refused as a letter, in every field a key filter guards (a number edit reads a
        // paste itself, with its own rules for group separators).
        if (!spin && !edit) {
            ClickInto(field);
            const QString own = field->text();
            QApplication::clipboard()->setText(own);
            field->selectAll();
            QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
            const bool taken = field->text() == own && !HintShown(field);
            if (!taken)
                Faults << name + QStringLiteral(": its own number \"") + own + QStringLiteral("\" pasted by Ctrl+V was refused");
            Reach << name + QStringLiteral(": its own number pasted -> ") + (taken ? QStringLiteral("taken") : QStringLiteral("REFUSED"));
            QTest::keyClick(keys, Qt::Key_Tab);
            QApplication::processEvents();
            Dialogs.Requests.clear();
        }
        SweepRefusedKeys(field, name);
        // The file as the step before left it, when that step wrote nothing and its window stayed:
        // then nothing was done since, and the file need not be read again.
        std::optional<TTables> unchanged;
        for (const TStep& step : steps) {
            if (field && field->window() && !field->window()->isVisible()) {
                unchanged.reset();
                ReopenIfClosed(field->window());
            }
            if (!field || !field->isVisible() || !field->isEnabled()) {
                Faults << name + QStringLiteral(": ") + step.Name + QStringLiteral(": not reached, the field no longer shows");
                break;
            }
            const TTables before = unchanged ? *std::exchange(unchanged, std::nullopt) : ReadTables(File);
            Dialogs.Requests.clear();
            ClickInto(field);
            if (!field->hasFocus()) {
                Faults << name + QStringLiteral(": takes no focus by a click");
                return;
            }
            const QString oldText = field->text();
            // The text as the nines typed now make it: over the selection, else at the cursor.
            QString asTyped = oldText;
            if (field->hasSelectedText())
                asTyped.replace(field->selectionStart(), field->selectedText().size(), nines);
            else
                asTyped.insert(field->cursorPosition(), nines);
            step.Input();
            const QString typed = field->text().remove(oldText).trimmed();
            bool told = HintShown(field) || !Dialogs.Requests.isEmpty();
            QPointer<QWidget> window = field->window();
            // Told as the field is left: a hint, a message, or the page's own line naming the text.
            const auto toldNow = [&] {
                return (field && HintShown(field)) || !Dialogs.Requests.isEmpty() ||
                       (window && typed.size() > 1 && LabelNames(window, typed));
            };
            told = Leave(field, step.Leave, fields, toldNow) || told;
            QApplication::processEvents();
            told = told || toldNow();
            // A field with a validator holds, once left, only text it takes (an OK would refuse it later).
            if (field && field->validator() && !field->text().isEmpty() && !field->hasAcceptableInput())
                Faults << name + QStringLiteral(": ") + step.Name + QStringLiteral(": left holding \"") + field->text() +
                              QStringLiteral("\", which it does not take");
            TTables after = ReadTables(File);
            const QStringList changed = Differences(before, after);
            if (changed.isEmpty())
                unchanged = std::move(after);
            QString outcome = changed.isEmpty() ? QStringLiteral("kept") : QStringLiteral("changed");
            // A value the field took whole, as typed, is no refusal: nothing to tell.
            // A field with a validator has a range: it never takes the nines whole.
            const bool takenWhole = step.MayChange && field && !field->validator() &&
                                    (std::fabs(Shown(field) - nines.toDouble()) < 0.5 || field->text() == asTyped);
            if (!told && !takenWhole)
                Faults << name + QStringLiteral(": ") + step.Name + QStringLiteral(": nothing told (the field shows \"") +
                              (field ? field->text() : QString()) + QStringLiteral("\")");
            if (!changed.isEmpty()) {
                // Only to what the field shows now, as its rule makes of the text.
                const double shown = field ? Shown(field) : std::nan("");
                bool found = false;
                for (const QString& line : changed)
                    if (const std::optional<double> v = environment::TypedNumber(
                            QString(line.section(QStringLiteral(" -> "), -1)).replace(u'.', u',')))
                        found = found || std::fabs(*v - shown) < 1e-6 * std::max(1.0, std::fabs(shown));
                if (!step.MayChange || !found)
                    Faults << name + QStringLiteral(": ") + step.Name + QStringLiteral(": the file changed to other than the field shows:\n  ") +
                                  changed.join(QStringLiteral("\n  "));
                // Back to the old value for the next step.
                if (field) {
                    ClickInto(field);
                    field->selectAll();
                    QTest::keyClicks(field, oldText);
                    QTest::keyClick(field, Qt::Key_Tab);
                    QApplication::processEvents();
                    Dialogs.Requests.clear();
                }
            }
            Reach << name + QStringLiteral(": ") + step.Name + QStringLiteral(" -> ") + outcome +
                         (told ? QStringLiteral(", told") : takenWhole ? QStringLiteral(", taken as typed") : QStringLiteral(", NOT told"));
        }
    }

    // Any key the field refuses takes the keys typed after it with it, typed over the value as a
    // keyboard sends them: a letter ("1e3" never 13), a minus where the field takes none ("-5" never
    // 5), a comma in a whole number ("4,5" never 45), a second comma ("1,21,4" never 1,214). A key the
    // field takes (a minus, a comma where it has places) is named in the reach and not checked. The
    // field's old text is typed back after each.
    void SweepRefusedKeys(QPointer<QLineEdit> field, const QString& name)
    {
        const struct {
            const char* Before;  // typed first
            const char* Refused; // the key the field is to refuse
            const char* After;   // typed on: refused with it
        } sequences[] = {{"1", "e", "3"}, {"", "-", "5"}, {"4", ",", "5"}, {"1,21", ",", "4"}};
        for (const auto& q : sequences) {
            if (!field || !field->isVisible() || !field->isEnabled())
                return;
            QWidget* keys = KeysTo(field);
            const QString typed = QString::fromLatin1(q.Before) + QString::fromLatin1(q.Refused) + QString::fromLatin1(q.After);
            ClickInto(field);
            if (!field->hasFocus())
                return;
            field->selectAll(); // over the value, as a double click leaves it
            const QString oldText = field->text();
            QTest::keyClicks(keys, QString::fromLatin1(q.Before));
            const auto state = [&] {
                return field->text() + QLatin1Char('|') + QString::number(field->cursorPosition()) + QLatin1Char('|') +
                       field->selectedText();
            };
            const QString before = state();
            QTest::keyClicks(keys, QString::fromLatin1(q.Refused));
            const QString refusedAs = state();
            QString outcome;
            if (refusedAs != before) {
                outcome = QStringLiteral("\"") + QString::fromLatin1(q.Refused) + QStringLiteral("\" taken");
            } else {
                QTest::keyClicks(keys, QString::fromLatin1(q.After));
                const bool heldBack = state() == refusedAs;
                const bool told = HintShown(field);
                if (!heldBack || !told)
                    Faults << name + QStringLiteral(": \"") + typed + QStringLiteral("\" typed over the value: ") +
                                  (heldBack ? QString() : QStringLiteral("the keys after the refused \"") + QString::fromLatin1(q.Refused) +
                                                              QStringLiteral("\" were taken (\"") + field->text() + QStringLiteral("\")")) +
                                  (told ? QString() : QStringLiteral(", nothing told"));
                outcome = QStringLiteral("holds \"") + field->text() + QLatin1Char('"') +
                          (heldBack ? QStringLiteral(", the rest refused") : QStringLiteral(", the rest TAKEN")) +
                          (told ? QStringLiteral(", told") : QStringLiteral(", NOT told"));
            }
            Reach << name + QStringLiteral(": \"") + typed + QStringLiteral("\" typed -> ") + outcome;
            // The old text typed back over whatever the field holds (set, where a stored value is
            // longer than the field lets type), before the field is left.
            ClickInto(field);
            field->selectAll();
            QTest::keyClick(keys, Qt::Key_Delete);
            QTest::keyClicks(keys, oldText);
            if (field && field->text() != oldText)
                field->setText(oldText);
            QTest::keyClick(keys, Qt::Key_Tab);
            QApplication::processEvents();
            Dialogs.Requests.clear();
        }
    }

    // Leaves the field; true when ToldNow saw the user told right after Enter (before the Tab that
    // starts the next step afresh).
    bool Leave(QLineEdit* field, TLeave how, const QList<QPointer<QLineEdit>>& fields, const std::function<bool()>& toldNow)
    {
        if (!field)
            return false;
        bool told = false;
        QWidget* focused = QApplication::focusWidget();
        switch (how) {
        case TLeave::Tab: QTest::keyClick(focused ? focused : field, Qt::Key_Tab); break;
        case TLeave::Enter:
            QTest::keyClick(focused ? focused : field, Qt::Key_Return);
            QApplication::processEvents();
            told = toldNow();
            if (field && field->hasFocus()) // then away, so that the next step starts afresh
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case TLeave::Click: {
            // A click into another field of the page, else Tab.
            QLineEdit* other = nullptr;
            for (const QPointer<QLineEdit>& f : fields)
                if (f && f != field && f->isVisible() && f->isEnabled() && !f->isReadOnly())
                    other = f;
            if (other)
                QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2));
            else
                QTest::keyClick(focused ? focused : field, Qt::Key_Tab);
            break;
        }
        }
        return told;
    }

    // Every text field of Page with a length limit (an editable list's text too): one character
    // more than it takes, typed and pasted (Ctrl+V as a keyboard sends it) over its text, is refused
    // at the key and told below the field with the limit; the field and the file keep what fits.
    // The field's old text is typed back after each step.
    void SweepLengthLimits(QWidget* page, const QString& where)
    {
        for (QLineEdit* line : page->findChildren<QLineEdit*>()) {
            auto* list = qobject_cast<QComboBox*>(line->parentWidget());
            QWidget* field = list && list->lineEdit() == line ? static_cast<QWidget*>(list) : line;
            if (!line->isVisible() || !line->isEnabled() || line->isReadOnly() || line->maxLength() >= 32767 || line->validator())
                continue;
            const QString name = where + QStringLiteral(" / ") + field->objectName();
            const QString old = line->text();
            const QString tooLong(line->maxLength() + 1, QLatin1Char('x'));
            for (const bool paste : {false, true}) {
                field->setFocus(Qt::TabFocusReason);
                line->selectAll();
                if (paste) {
                    QApplication::clipboard()->setText(tooLong);
                    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                } else {
                    QTest::keyClicks(field, tooLong);
                }
                const QLabel* hint = environment::ShownFieldHint(field);
                const bool told = hint && hint->text().contains(QString::number(line->maxLength()));
                const bool fits = line->text().size() <= line->maxLength();
                if (!told || !fits)
                    Faults << name + QStringLiteral(": ") + QString::number(tooLong.size()) + QStringLiteral(" characters ") +
                                  (paste ? QStringLiteral("pasted") : QStringLiteral("typed")) +
                                  (told ? QString() : QStringLiteral(": the limit was not told")) +
                                  (fits ? QString() : QStringLiteral(": the field holds more than it takes"));
                Reach << name + QStringLiteral(": ") + QString::number(tooLong.size()) + QStringLiteral(" characters ") +
                             (paste ? QStringLiteral("pasted") : QStringLiteral("typed")) + QStringLiteral(" -> holds ") +
                             QString::number(line->text().size()) + (told ? QStringLiteral(", told") : QStringLiteral(", NOT told"));
                field->setFocus(Qt::TabFocusReason);
                line->selectAll();
                QTest::keyClick(field, Qt::Key_Delete);
                QTest::keyClicks(field, old);
                QTest::keyClick(field, Qt::Key_Tab);
                QApplication::processEvents();
                if (line->text() != old)
                    Faults << name + QStringLiteral(": its text \"") + old + QStringLiteral("\" could not be typed back");
            }
        }
    }

    // The grid columns whose values are never negative (a kv value, a point of a pump curve, a
    // radiator's output): a negative number is refused there and told.
    static bool TakesNoNegative(const QString& grid, int column)
    {
        static const struct {
            const char* Grid;
            int Column; // -1: every column
        } columns[] = {{"dbGridSondereinbauten", 1}, {"dbGrOhneWMZ", 1}, {"dbGrKenn", -1}, {"cxVireltoGrid", 3}};
        for (const auto& c : columns)
            if (grid == QLatin1String(c.Grid) && (c.Column < 0 || c.Column == column))
                return true;
        return false;
    }

    // Every column with an editable cell that shows a number: letters typed, and pasted, into the first
    // such cell.
    void SweepGrid(QAbstractItemView* grid, const QString& where)
    {
        QAbstractItemModel* model = grid->model();
        if (model->rowCount() == 0)
            return;
        for (int column = 0; column < model->columnCount(); ++column) {
            // The column's first cell that takes a number (a grid may hold rows whose cell is locked).
            QModelIndex index;
            for (int row = 0; row < model->rowCount() && !index.isValid(); ++row) {
                const QModelIndex cell = model->index(row, column);
                const QString text = cell.data().toString();
                if (!text.isEmpty() && environment::TypedNumber(text) && (model->flags(cell) & Qt::ItemIsEditable))
                    index = cell;
            }
            if (!index.isValid()) {
                // A column that shows numbers but takes none is named too, so that the reach is read whole.
                const QString text = model->index(0, column).data().toString();
                if (!text.isEmpty() && environment::TypedNumber(text))
                    Reach << where + QStringLiteral(" / ") + grid->objectName() + QStringLiteral(" column ") + QString::number(column) +
                                 QStringLiteral(" \"") + model->headerData(column, Qt::Horizontal).toString().simplified() +
                                 QStringLiteral("\": shows numbers, takes none");
                continue;
            }
            if (auto* table = qobject_cast<QTableView*>(grid); table && table->isColumnHidden(column))
                continue;
            const QString header = model->headerData(column, Qt::Horizontal).toString().simplified();
            const QString name = where + QStringLiteral(" / ") + grid->objectName() + QStringLiteral(" column ") +
                                 QString::number(column) + QStringLiteral(" \"") + header + QLatin1Char('"');
            // Letters typed and left by Enter, letters pasted and left by Tab, a negative number.
            const int row = index.row();
            const QString cellText = index.data().toString();
            for (const int kind : {0, 1, 2, 3, 4, 5}) {
                const bool pasted = kind == 1;
                const bool negative = kind == 2;
                const bool huge = kind == 3;
                // Refused at the key, as in a number field: a second comma ("1,21,4" never 1,214)
                // and a point ("7.5" never 75), each with the digits after it.
                const bool atTheKey = kind == 4 || kind == 5;
                const QString typedText = negative ? QStringLiteral("-5")
                                          : huge   ? QStringLiteral("99999999999")
                                          : kind == 4 ? QStringLiteral("1,21,4")
                                          : kind == 5 ? QStringLiteral("7.5")
                                                      : QStringLiteral("abc");
                const QString step = negative ? QStringLiteral("a negative number typed, Enter")
                                     : huge   ? QStringLiteral("a number beyond any range typed, Enter")
                                     : kind == 4 ? QStringLiteral("a second comma typed, Enter")
                                     : kind == 5 ? QStringLiteral("a point typed, Enter")
                                     : pasted ? QStringLiteral("letters pasted, Tab")
                                              : QStringLiteral("letters typed, Enter");
                const TTables before = ReadTables(File);
                Dialogs.Requests.clear();
                grid->setFocus();
                const QModelIndex cell = model->index(row, column);
                grid->setCurrentIndex(cell);
                grid->edit(cell);
                QApplication::processEvents();
                QLineEdit* editor = nullptr;
                for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
                    if (e->isVisible())
                        editor = e;
                if (!editor) {
                    Reach << name + QStringLiteral(": no text editor (a list)");
                    break;
                }
                editor->selectAll();
                if (pasted) {
                    QApplication::clipboard()->setText(QStringLiteral("abc"));
                    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                } else {
                    QTest::keyClicks(editor, typedText);
                }
                const bool hinted = HintShown(editor);
                const QString held = editor->text();
                QTest::keyClick(editor, pasted ? Qt::Key_Tab : Qt::Key_Return);
                QApplication::processEvents();
                const bool told = hinted || !Dialogs.Requests.isEmpty();
                const QStringList changed = Differences(before, ReadTables(File));
                if (atTheKey) {
                    // Told below the cell at the key; the cell then holds the number before the
                    // refused key, and the file what the cell held.
                    if (!hinted || held == typedText)
                        Faults << name + QStringLiteral(": ") + step + QStringLiteral(": not refused at the key (the cell held \"") + held +
                                      QStringLiteral("\")");
                    // Among the changes (a dimension changes the areas and the loss too) is the
                    // cell's own to what it held.
                    const std::optional<double> number = environment::TypedNumber(held);
                    bool found = false;
                    for (const QString& line : changed) {
                        const std::optional<double> stored =
                            environment::TypedNumber(QString(line.section(QStringLiteral(" -> "), -1)).replace(u'.', u','));
                        found = found || (number && stored && std::fabs(*stored - *number) < 1e-6 * std::max(1.0, std::fabs(*number)));
                    }
                    if (!changed.isEmpty() && !found)
                        Faults << name + QStringLiteral(": ") + step + QStringLiteral(": the file changed to other than the cell held (\"") +
                                      held + QStringLiteral("\"):\n  ") + changed.join(QStringLiteral("\n  "));
                    Reach << name + QStringLiteral(": ") + step + QStringLiteral(" -> held \"") + held + QStringLiteral("\"") +
                                 (hinted ? QStringLiteral(", told at the key") : QStringLiteral(", NOT told at the key"));
                }
                // A negative number is a value like any other, except in a column that takes none; a
                // large one is stored whole, digit for digit.
                const bool noNegative = TakesNoNegative(grid->objectName(), column);
                bool takenAsTyped = false;
                if ((negative && !noNegative && !told) || huge)
                    for (const QString& line : changed)
                        takenAsTyped = takenAsTyped || line.endsWith(QStringLiteral(" -> ") + typedText);
                if (!told && !takenAsTyped && !atTheKey)
                    Faults << name + QStringLiteral(": ") + step + QStringLiteral(": nothing told");
                if (!changed.isEmpty() && !takenAsTyped && !atTheKey)
                    Faults << name + QStringLiteral(": ") + step + QStringLiteral(": the file changed:\n  ") +
                                  changed.join(QStringLiteral("\n  "));
                if (!atTheKey)
                    Reach << name + QStringLiteral(": ") + step + QStringLiteral(" -> ") +
                                 (changed.isEmpty() ? QStringLiteral("kept") : QStringLiteral("changed")) +
                                 (told ? QStringLiteral(", told") : takenAsTyped ? QStringLiteral(", taken as typed") : QStringLiteral(", NOT told"));
                // A value taken as typed, or the number before a refused key, is typed back, for the
                // next step.
                if (takenAsTyped || (atTheKey && !changed.isEmpty())) {
                    const QModelIndex back = model->index(row, column);
                    grid->setCurrentIndex(back);
                    grid->edit(back);
                    QApplication::processEvents();
                    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
                        if (e->isVisible()) {
                            e->selectAll();
                            QTest::keyClicks(e, cellText);
                            QTest::keyClick(e, Qt::Key_Return);
                        }
                    QApplication::processEvents();
                    Dialogs.Requests.clear();
                }
                // An editor Tab left for the next cell is closed unchanged.
                if (QWidget* open = QApplication::focusWidget(); open && grid->viewport()->isAncestorOf(open))
                    QTest::keyClick(open, Qt::Key_Escape);
                QApplication::processEvents();
            }
            Dialogs.Requests.clear();
        }
    }

    QString File;
    QStringList Reach;
    QStringList Faults;
    QSet<QString> Pages;
    QSet<QString> Kinds;
    QSet<const QLineEdit*> Swept;
    // What a user does on a page before its fields take numbers (ticks the boxes that open them).
    std::function<void(QWidget*)> Prepare;
    // How a dialog the sweep runs is shown again after Enter closed it (none: the rest of its fields
    // are not reached).
    std::function<void(QWidget*)> Reopen;
    std::function<bool(const QString&)> FWhich;
};

} // namespace programtest
