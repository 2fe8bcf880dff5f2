#include "ViewTestSupport.h"
#include "RestoreOnExit.h"
#include "TextCuts.h"

#include "HKFrame.h"
#include "vRadiator.h"

#include "fraTreeView.h"
#include "NumEdit.h"
#include "frmMeldungI18N.h"

#include <QClipboard>
#include <QComboBox>
#include <QWheelEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

#include "FieldHint.h"

using namespace calc;
using views_circuit::TfrmHKEingabe;
using views_circuit::TfrmSingleHK;

namespace {

class RadiatorPage : public viewtest::TViewFixture {
protected:
    void SetUp() override
    {
        TViewFixture::SetUp();
        Circuit = AddCircuit();
        Room = AddRoom(Circuit, 1234.4);
        Page = std::make_unique<TfrmHKEingabe>(nullptr);
        Page->resize(760, 560);
    }
    void TearDown() override
    {
        Page.reset();
        Group.reset();
        TViewFixture::TearDown();
    }

    void ShowGroup(int firstIndex)
    {
        Group = std::make_unique<mainwindow::TTreeItemRadiator>(firstIndex, &Room->Radiators());
        Page->ShowRadiators(Group.get(), Room);
        Page->show();
    }

    TModelVirCircuit* Circuit = nullptr;
    TModelVirRoom* Room = nullptr;
    std::unique_ptr<mainwindow::TTreeItemRadiator> Group;
    std::unique_ptr<TfrmHKEingabe> Page;
};

TEST_F(RadiatorPage, TypingMoreThanNinetyMembersStoresNinety)
{
    TModelVirRadiator* r = AddRadiator(Room, rtCast, 0, 0, "", 10, 0);
    ShowGroup(0);
    Page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Page.get()));
    auto* members = Find<QLineEdit>(Page->Frame(0), "EdGliederzahl");
    ASSERT_TRUE(members->isEnabled()); // open for cast radiators
    Type(members, QStringLiteral("95"));
    EXPECT_EQ(members->text(), QStringLiteral("90"));
    // The cut is told below the field.
    const QLabel* hint = static_cast<controls::TNumEdit*>(members)->Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("95 Glieder wurden auf 90 gekürzt"))) << hint->text().toStdString();
    EXPECT_EQ(r->Gliedanzahl, 90);
    EXPECT_EQ(RadiatorColumn(r, "Gliedanzahl").toInt(), 90);
    Picture(Page.get(), QStringLiteral("radiators_cast"));
}

// Digits typed on after the cut would join the cut value ("909"): they are refused, the field keeps
// the highest count, and the hint quotes the whole number the user typed.
TEST_F(RadiatorPage, DigitsTypedAfterTheCutAreRefusedAndToldWithTheWholeNumber)
{
    TModelVirRadiator* r = AddRadiator(Room, rtCast, 0, 0, "", 10, 0);
    ShowGroup(0);
    Page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Page.get()));
    auto* members = static_cast<controls::TNumEdit*>(Find<QLineEdit>(Page->Frame(0), "EdGliederzahl"));
    members->setFocus(Qt::TabFocusReason);
    QTest::keyClick(members, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(members, QStringLiteral("9999"));
    EXPECT_EQ(members->text(), QStringLiteral("90"));
    EXPECT_EQ(members->cursorPosition(), 2);
    ASSERT_NE(members->Hint(), nullptr);
    EXPECT_TRUE(members->Hint()->isVisible());
    EXPECT_TRUE(members->Hint()->text().contains(QStringLiteral("9999 Glieder wurden auf 90 gekürzt"))) << members->Hint()->text().toStdString();
    EXPECT_EQ(r->Gliedanzahl, 90);
    // Another key ends that typing: after Backspace a digit is typed again ("9" and "5", cut anew).
    QTest::keyClick(members, Qt::Key_Backspace);
    QTest::keyClicks(members, QStringLiteral("5"));
    EXPECT_EQ(members->text(), QStringLiteral("90"));
    EXPECT_TRUE(members->Hint()->text().contains(QStringLiteral("95 Glieder wurden auf 90 gekürzt"))) << members->Hint()->text().toStdString();
}

// A pasted "1.000" is no whole number of members: the field refuses it and the count stays (a
// German field took it and read it as no number, 0).
TEST_F(RadiatorPage, APastedGroupSeparatorLeavesTheMembersAsTheyWere)
{
    testsupport::TDefaultLocaleGuard restoreLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Page = std::make_unique<TfrmHKEingabe>(nullptr); // made under the program's locale
    TModelVirRadiator* r = AddRadiator(Room, rtCast, 0, 0, "", 10, 0);
    ShowGroup(0);
    auto* members = Find<QLineEdit>(Page->Frame(0), "EdGliederzahl");
    members->setFocus();
    members->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1.000"));
    QTest::keyClick(members, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(members->text(), QStringLiteral("10"));
    EXPECT_EQ(r->Gliedanzahl, 10);
    EXPECT_EQ(RadiatorColumn(r, "Gliedanzahl").toInt(), 10);
}

// A decimal comma in the frame's whole-number fields, typed or pasted, is refused where the user
// sees it and the digits after it are not joined on: "12,5" members never become 125 (cut to 90).
TEST_F(RadiatorPage, ADecimalCommaInAWholeNumberFieldIsShownRefusedAndNeverJoinsTheDigits)
{
    testsupport::TDefaultLocaleGuard restoreLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* Field;
        const char* Column;
        int Before;
        bool Paste;
        int After;
    } cases[] = {
        {"EdGliederzahl", "Gliedanzahl", 10, false, 12},
        {"EdGliederzahl", "Gliedanzahl", 10, true, 10},
        {"CmBHoehe", "Hoehe", 600, false, 600}, // a cast radiator 12 mm high is no size of its kind
        {"CmBTiefe", "Tiefe", 160, true, 160},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.Field) + (c.Paste ? " pasted" : " typed");
        Page = std::make_unique<TfrmHKEingabe>(nullptr); // made under the program's locale
        TModelVirRadiator* r = AddRadiator(Room, rtCast, 600, 0, "", 10, 160);
        ShowGroup(Room->Radiators().Count() - 1);
        QWidget* field = Find<QWidget>(Page->Frame(0), c.Field);
        auto* combo = qobject_cast<QComboBox*>(field);
        auto* edit = qobject_cast<controls::TNumEdit*>(combo ? combo->lineEdit() : field);
        ASSERT_NE(edit, nullptr) << name; // the project's own number edit
        environment::TRecordingMessageDialogs dialogs;
        field->setFocus();
        edit->selectAll();
        if (c.Paste) {
            QApplication::clipboard()->setText(QStringLiteral("12,5"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(edit->text(), QString::number(c.Before)) << name; // the value stays
            ASSERT_EQ(dialogs.Requests.size(), 1) << name;
            EXPECT_TRUE(dialogs.Requests[0].Msg.contains(QStringLiteral("\"12,5\" passt nicht in dieses Feld")))
                << dialogs.Requests[0].Msg.toStdString();
        } else {
            QTest::keyClicks(field, QStringLiteral("12,5"));
            EXPECT_EQ(edit->text(), QStringLiteral("12")) << name;
            ASSERT_NE(edit->Hint(), nullptr) << name;
            EXPECT_TRUE(edit->Hint()->isVisible()) << name;
            EXPECT_TRUE(edit->Hint()->text().contains(QStringLiteral("nur ganze Zahlen"))) << name;
        }
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
        const int stored = RadiatorColumn(r, c.Column).toInt();
        EXPECT_EQ(stored, c.After) << name;
        EXPECT_NE(stored, 125) << name;
        Page.reset();
    }
}

TEST_F(RadiatorPage, AGroupShowsItsRadiatorsFromItsFirstIndexAndTheRoomsOutput)
{
    for (int i = 0; i < 4; ++i)
        AddRadiator(Room);
    ShowGroup(3);
    EXPECT_TRUE(Page->Frame(0)->isVisible());
    EXPECT_EQ(Page->Frame(0)->Radiator(), Room->Radiators().GetItem(3));
    EXPECT_FALSE(Page->Frame(1)->isVisible());
    EXPECT_FALSE(Page->Frame(2)->isVisible());
    EXPECT_TRUE(Find<QLabel>(Page.get(), "lbRoomHeatLoad")->text().endsWith(QStringLiteral(" 1234 W")));

    ShowGroup(4); // an empty group: the page with its captions, no radiator
    EXPECT_TRUE(Page->isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Page->Frame(i)->isVisible()) << i;
}

TEST_F(RadiatorPage, DoubleClickingFarSetsTheDistanceOfEveryShownRadiator)
{
    TModelVirRadiator* a = AddRadiator(Room);
    TModelVirRadiator* b = AddRadiator(Room);
    ShowGroup(0);
    QTest::mouseDClick(Find<QLabel>(Page.get(), "lWeit"), Qt::LeftButton);
    EXPECT_EQ(a->PumpDistance, pdFar);
    EXPECT_EQ(b->PumpDistance, pdFar);
    EXPECT_EQ(RadiatorColumn(a, "EntfernungZurPumpe").toInt(), a->GetDbPumpDistance());
    EXPECT_EQ(Page->Frame(0)->CmBPumpe->palette().color(QPalette::Button), QColor(0xFF, 0x65, 0x00));
}

// The distances are Tab stops: Enter on one sets it for every shown radiator, as the double click.
TEST_F(RadiatorPage, EnterOnADistanceSetsItForEveryShownRadiator)
{
    TModelVirRadiator* a = AddRadiator(Room);
    TModelVirRadiator* b = AddRadiator(Room);
    ShowGroup(0);
    auto* nearby = Find<QLabel>(Page.get(), "lNah");
    EXPECT_TRUE(nearby->focusPolicy() & Qt::TabFocus);
    nearby->setFocus(Qt::TabFocusReason);
    QTest::keyClick(nearby, Qt::Key_Return);
    EXPECT_EQ(a->PumpDistance, pdNear);
    EXPECT_EQ(b->PumpDistance, pdNear);
}

// A panel radiator 600 mm high and 800 mm long, shown in an active window for typing.
class RadiatorSizes : public RadiatorPage {
protected:
    void SetUp() override
    {
        RadiatorPage::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Page = std::make_unique<TfrmHKEingabe>(nullptr); // made under the program's locale
        R = AddRadiator(Room, rtPanel, 600, 800, "22");
        ShowGroup(0);
        Page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Page.get()));
        Frame = Page->Frame(0);
        Output = RadiatorColumn(R, "NormLeistung75_65_20").toDouble();
        ASSERT_GT(Output, 0.0);
    }
    testsupport::TDefaultLocaleGuard RestoreLocale;
    TModelVirRadiator* R = nullptr;
    TfrmSingleHK* Frame = nullptr;
    double Output = 0;
};

// The size lists open on the radiator's sizes: Enter in the open list, without a move, changes
// nothing (a list that opened on its first entry took 300 mm for 600).
TEST_F(RadiatorSizes, TheListsOpenOnTheStoredSizesAndEnterThereChangesNothing)
{
    const struct {
        QComboBox* Combo;
        const char* Text;
    } lists[] = {{Frame->CmBHKTyp, "22"}, {Frame->CmBHoehe, "600"}, {Frame->CmBLaenge, "800"}};
    for (const auto& l : lists) {
        ASSERT_GT(l.Combo->count(), 1) << l.Text;
        EXPECT_EQ(l.Combo->currentIndex(), l.Combo->findText(QString::fromLatin1(l.Text))) << l.Text;
        l.Combo->setFocus();
        QTest::keyClick(l.Combo, Qt::Key_F4); // opens the list
        ASSERT_TRUE(l.Combo->view()->isVisible()) << l.Text;
        EXPECT_EQ(l.Combo->view()->currentIndex().data().toString(), QString::fromLatin1(l.Text));
        QTest::keyClick(l.Combo->view(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(l.Combo->currentText(), QString::fromLatin1(l.Text));
    }
    EXPECT_EQ(RadiatorColumn(R, "Hoehe").toInt(), 600);
    EXPECT_EQ(RadiatorColumn(R, "Breite").toInt(), 800);
    EXPECT_EQ(RadiatorColumn(R, "PlattenArt").toString(), QStringLiteral("22"));
    EXPECT_DOUBLE_EQ(RadiatorColumn(R, "NormLeistung75_65_20").toDouble(), Output);
}

// A size is typed as a whole number that the radiator table can hold, and it is taken when the
// typing ends only if the radiator's kind has it; every refusal is told, and the radiator keeps its
// size and its output.
TEST_F(RadiatorSizes, WhatTheSizeListsDoNotTakeIsToldAndTheRadiatorKeepsItsSizes)
{
    const struct {
        const char* Name;
        const char* Typed;
        bool Paste;
        Qt::Key Leave;     // Tab, or Return to stay in the field
        const char* Told;  // part of the hint or message
        bool Hint;         // told below the field (else in a message box)
        int Stored;        // the length afterwards
    } cases[] = {
        {"letters", "abc", false, Qt::Key_Tab, "nur Ziffern", true, 800},
        {"a pasted text", "abc", true, Qt::Key_Tab, "\"abc\" ist keine Zahl und kann hier nicht eingefügt werden", false, 800},
        {"a decimal comma", "12,5", false, Qt::Key_Tab, "Länge in mm \"12\" gibt es für diese Heizkörperart nicht", false, 800},
        {"more than the table holds", "99999", false, Qt::Key_Tab, "Länge in mm \"9999\" gibt es", false, 800},
        {"a length the kind lacks, Enter", "9999", false, Qt::Key_Return, "Die Liste bietet: ", true, 800},
        {"a length of the list", "1000", false, Qt::Key_Tab, nullptr, false, 1000},
    };
    for (const auto& c : cases) {
        environment::TRecordingMessageDialogs dialogs;
        QComboBox* combo = Frame->CmBLaenge;
        auto* edit = qobject_cast<controls::TNumEdit*>(combo->lineEdit());
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2)); // selects the value
        ASSERT_TRUE(combo->hasFocus()) << c.Name;
        if (c.Paste) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.Typed));
            QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(combo, QString::fromUtf8(c.Typed));
        }
        // The hint of a refused key stands until the field is left; that of a refused size comes
        // with Enter.
        auto hintShown = [&] { return edit->Hint() && edit->Hint()->isVisible() ? edit->Hint()->text() : QString(); };
        QString hint = hintShown();
        QTest::keyClick(combo, c.Leave);
        QApplication::processEvents();
        if (hint.isEmpty())
            hint = hintShown();
        EXPECT_EQ(RadiatorColumn(R, "Breite").toInt(), c.Stored) << c.Name;
        EXPECT_EQ(R->Breite, c.Stored) << c.Name;
        if (c.Stored == 800)
            EXPECT_DOUBLE_EQ(RadiatorColumn(R, "NormLeistung75_65_20").toDouble(), Output) << c.Name;
        else
            EXPECT_GT(RadiatorColumn(R, "NormLeistung75_65_20").toDouble(), Output) << c.Name;
        EXPECT_EQ(combo->currentText(), QString::number(c.Stored)) << c.Name;
        if (!c.Told) {
            EXPECT_TRUE(dialogs.Requests.isEmpty()) << c.Name;
        } else if (c.Hint) {
            EXPECT_TRUE(hint.contains(QString::fromUtf8(c.Told))) << c.Name << ": " << hint.toStdString();
            EXPECT_TRUE(dialogs.Requests.isEmpty()) << c.Name;
        } else {
            ASSERT_EQ(dialogs.Requests.size(), 1) << c.Name;
            EXPECT_TRUE(dialogs.Requests[0].Msg.contains(QString::fromUtf8(c.Told))) << c.Name << ": " << dialogs.Requests[0].Msg.toStdString();
        }
        Frame->setFocus(); // leaves the list for the next case
        QApplication::processEvents();
    }
}

TEST_F(RadiatorPage, ChoosingPanelForACastRadiatorClearsItsSizes)
{
    TModelVirRadiator* r = AddRadiator(Room, rtCast, 600, 0, "", 12, 160);
    ShowGroup(0);
    TfrmSingleHK* frame = Page->Frame(0);
    frame->HKImageComboBox->setCurrentIndex(frame->HKImageComboBox->findText(QStringLiteral("Platte")));
    emit frame->HKImageComboBox->activated(frame->HKImageComboBox->currentIndex());
    EXPECT_EQ(r->RadiatorType, rtPanel);
    EXPECT_EQ(r->Hoehe, 0);
    EXPECT_EQ(r->Gliedanzahl, 0);
    EXPECT_EQ(r->Tiefe, 0);
    EXPECT_EQ(RadiatorColumn(r, "Gliedanzahl").toInt(), 0);
    EXPECT_GT(frame->CmBHKTyp->count(), 0); // the panel types of the base data
    EXPECT_TRUE(frame->CmBHKTyp->isEnabled());
    EXPECT_FALSE(frame->EdGliederzahl->isEnabled());
    Picture(Page.get(), QStringLiteral("radiators_panel"));
}

// Keys on the closed kind list step through the kinds and take each at once: the step onto
// "Löschen" is refused with a hint and the radiator stays; the open list's "Löschen" deletes it.
TEST_F(RadiatorPage, OnlyTheOpenKindListDeletesTheRadiator)
{
    TModelVirRadiator* r = AddRadiator(Room, rtSteel, 600, 0, "", 12, 900);
    ShowGroup(0);
    Page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Page.get()));
    QComboBox* kinds = Page->Frame(0)->HKImageComboBox;
    kinds->setFocus(Qt::TabFocusReason);
    const int steel = kinds->findText(QStringLiteral("Stahl"));
    ASSERT_EQ(kinds->currentIndex(), steel);
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Down, Qt::Key_L}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        while (kinds->currentIndex() < kinds->findText(QStringLiteral("Guss")))
            QTest::keyClick(kinds, Qt::Key_Down); // Guss, next to "Löschen"
        QTest::keyClick(kinds, key);
        ASSERT_EQ(Room->Radiators().Count(), 1) << "a key on the closed list deleted the radiator";
        EXPECT_EQ(kinds->currentText(), QStringLiteral("Guss"));
        EXPECT_EQ(r->RadiatorType, rtCast);
        ASSERT_NE(environment::ShownFieldHint(kinds), nullptr);
        EXPECT_TRUE(environment::ShownFieldHint(kinds)->text().contains(QStringLiteral("Löschen")));
    }
    QWheelEvent wheel(QPointF(5, 5), kinds->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(kinds, &wheel);
    ASSERT_EQ(Room->Radiators().Count(), 1) << "the wheel on the closed list deleted the radiator";
    // The open list: Down to "Löschen" and Enter asks as the menu's delete does; "Nein" keeps the
    // radiator with its kind and the focus on the list, "Ja" deletes it. While the question stands,
    // the list behind it shows the radiator's kind, not the command.
    struct TSeeingDialogs : environment::TRecordingMessageDialogs {
        QComboBox* List = nullptr;
        QStringList ShownBehind;
        environment::TMessageAnswer Show(const environment::TMessageRequest& request) override
        {
            ShownBehind << List->currentText();
            return TRecordingMessageDialogs::Show(request);
        }
    } dialogs;
    dialogs.List = kinds;
    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No}
                    << environment::TMessageAnswer{environment::TModalResult::Yes};
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Ja" : "Nein");
        QTest::keyClick(kinds, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([kinds] { return kinds->view()->isVisible(); }));
        QTest::keyClick(kinds->view(), Qt::Key_Down);
        QTest::keyClick(kinds->view(), Qt::Key_Return);
        ASSERT_EQ(dialogs.Requests.size(), yes ? 2 : 1) << "the list's delete asked nothing";
        EXPECT_TRUE(dialogs.Requests.back().DefaultNo);
        EXPECT_FALSE(dialogs.Requests.back().DontShowText.isEmpty()) << "not the menu's question";
        EXPECT_EQ(dialogs.ShownBehind.back(), QStringLiteral("Guss")) << "the list showed the command while asking";
        EXPECT_EQ(Room->Radiators().Count(), yes ? 0 : 1);
        if (!yes) {
            EXPECT_EQ(kinds->currentText(), QStringLiteral("Guss"));
            EXPECT_EQ(r->RadiatorType, rtCast);
            EXPECT_EQ(QApplication::focusWidget(), kinds);
        }
    }
}

TEST_F(RadiatorPage, AukInARenovationVariantTakesItsFixedSizes)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    Circuit = AddCircuit(variant);
    Room = AddRoom(Circuit, 900.0);
    TModelVirRadiator* r = AddRadiator(Room, rtCast, 600, 0, "", 10, 160);
    ShowGroup(0);
    TfrmSingleHK* frame = Page->Frame(0);
    const int auk = frame->HKImageComboBox->findText(QStringLiteral("AUK"));
    ASSERT_GE(auk, 0);
    frame->HKImageComboBox->setCurrentIndex(auk);
    emit frame->HKImageComboBox->activated(auk);
    environment::TRecordingMessageDialogs dialogs;
    const int aukType = frame->CmBHKTyp->findText(QStringLiteral("AUK 21"));
    ASSERT_GE(aukType, 0);
    frame->CmBHKTyp->setCurrentIndex(aukType);
    emit frame->CmBHKTyp->activated(aukType); // chosen from the list
    EXPECT_EQ(frame->CmBHKTyp->currentText(), QStringLiteral("AUK 21")); // a type name, no number
    EXPECT_TRUE(dialogs.Requests.isEmpty());
    EXPECT_EQ(r->RadiatorType, rtAUK);
    EXPECT_EQ(r->Hoehe, 600);
    EXPECT_EQ(r->Breite, 1090);
    EXPECT_EQ(r->NormLeistung75_65_20, 2000.0);
    EXPECT_EQ(r->VentilHersteller, QStringLiteral("Rossweiner"));
    EXPECT_EQ(RadiatorColumn(r, "Breite").toInt(), 1090);
}

TEST_F(RadiatorPage, TheValveListsOfferTheBaseDataAndStoreOnlyWhatTheUserChooses)
{
    TModelVirRadiator* r = AddRadiator(Room, rtCast, 600, 0, "", 10, 160);
    r->VentilHersteller = QStringLiteral("Heimeier");
    r->VentilHerstellerTyp.clear();
    ASSERT_TRUE(r->Save(false));
    ShowGroup(0);
    TfrmSingleHK* frame = Page->Frame(0);
    auto items = [](QComboBox* box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    // The makers of the valve table, then "other"; the types of the radiator's maker, then "automatic".
    EXPECT_EQ(items(frame->cmbOutletMaker),
              (QStringList{"Danfoss", "Heimeier", "Oventrop", "Rossweiner", "Anderer Hersteller"}));
    EXPECT_EQ(items(frame->cmbOutletmakerTyp), (QStringList{"Standard", "V-exact II", "automatisch"}));
    EXPECT_EQ(frame->cmbOutletmakerTyp->currentText(), QStringLiteral("automatisch"));
    EXPECT_FALSE(frame->cmbOutletMaker->isVisible());
    // Showing stored nothing.
    EXPECT_EQ(RadiatorColumn(r, "VentilHerstellerTyp").toString(), QString());

    const int heimeierType = frame->cmbOutletmakerTyp->findText(QStringLiteral("V-exact II"));
    frame->cmbOutletmakerTyp->setCurrentIndex(heimeierType);
    emit frame->cmbOutletmakerTyp->textActivated(QStringLiteral("V-exact II"));
    EXPECT_EQ(RadiatorColumn(r, "VentilHerstellerTyp").toString(), QStringLiteral("V-exact II"));

    // Another maker clears the type and offers that maker's types.
    emit frame->cmbOutletMaker->textActivated(QStringLiteral("Rossweiner"));
    EXPECT_EQ(RadiatorColumn(r, "VentilHersteller").toString(), QStringLiteral("Rossweiner"));
    EXPECT_EQ(RadiatorColumn(r, "VentilHerstellerTyp").toString(), QString());
    EXPECT_EQ(items(frame->cmbOutletmakerTyp).last(), QStringLiteral("automatisch"));
    EXPECT_EQ(frame->cmbOutletmakerTyp->currentText(), QStringLiteral("automatisch"));
}

TEST_F(RadiatorPage, TheKindListOffersAukOnlyInARenovationVariant)
{
    AddRadiator(Room);
    ShowGroup(0);
    EXPECT_LT(Page->Frame(0)->HKImageComboBox->findText(QStringLiteral("AUK")), 0);
    EXPECT_GE(Page->Frame(0)->HKImageComboBox->findText(QStringLiteral("Löschen")), 0);
}

TEST_F(RadiatorPage, ASpecialDesignShowsItsOutputAtTheChosenNormTemperature)
{
    TModelVirRadiator* r = AddRadiator(Room, rtOther, 0, 0, "", 0, 0);
    r->Korrekturfaktor = 1.25;
    r->NormLeistung75_65_20 = 1250.0;
    ASSERT_TRUE(r->Save(false));
    ShowGroup(0);
    auto* output = Find<QLineEdit>(Page->Frame(0), "EdLeistung");
    EXPECT_EQ(output->text(), QStringLiteral("1000"));
    Type(output, QStringLiteral("800"));
    EXPECT_EQ(r->NormLeistung75_65_20, 1000.0);
}

TEST_F(RadiatorPage, TheDistancePicturesCarryTheDistanceLabelsAndTheCaptionsSayTheirUnits)
{
    AddRadiator(Room);
    ShowGroup(0);
    auto* explanation = Find<QLabel>(Page.get(), "ImgEntfernungen");
    auto* distances = Find<QLabel>(Page.get(), "imgNahMittelFern");
    EXPECT_FALSE(explanation->pixmap().isNull()) << "drawn at build time";
    EXPECT_FALSE(distances->pixmap().isNull());
    EXPECT_TRUE(explanation->isVisible());
    EXPECT_TRUE(distances->isVisible());
    // The three labels lie over the distance picture, near to far from left to right.
    int previous = -1;
    for (const char* name : {"lNah", "lMittel", "lWeit"}) {
        auto* label = Find<QLabel>(Page.get(), name);
        EXPECT_EQ(label->parentWidget(), distances) << name;
        EXPECT_TRUE(label->isVisible()) << name;
        EXPECT_TRUE(distances->rect().contains(label->geometry())) << name;
        // A Tab stop: its word keeps clear of the focus frame drawn at its edge.
        EXPECT_TRUE(label->rect().adjusted(2, 2, -2, -2).contains(label->contentsRect()))
            << name << ": " << label->width() << " x " << label->height() << ", its word at " << label->contentsRect().x() << ','
            << label->contentsRect().y() << ' ' << label->contentsRect().width() << " x " << label->contentsRect().height();
        EXPECT_GT(label->x(), previous) << name;
        previous = label->x() + label->width();
    }
    const QString in = QLatin1Char(' ') + environment::GetText(5249) + QLatin1Char(' ');
    EXPECT_EQ(Find<QLabel>(Page.get(), "Label5")->text(), environment::GetText(944) + in + QStringLiteral("W"));
    EXPECT_EQ(Find<QLabel>(Page.get(), "Label8")->text(), environment::GetText(940) + in + QStringLiteral("mm"));
    EXPECT_EQ(Find<QLabel>(Page.get(), "Label7")->text(), environment::GetText(943) + in + QStringLiteral("mm"));
    EXPECT_EQ(Find<QLabel>(Page.get(), "Label6")->text(), environment::GetText(941) + in + QStringLiteral("mm"));
    Picture(Page.get(), QStringLiteral("radiators_distances"));
}

// A room of three radiators on the page as wide as a window on a 1024 x 768 screen leaves it beside
// the tree: every caption and label whole, the distance labels over their picture apart.
TEST_F(RadiatorPage, ThreeRadiatorsBesideTheTreeOfA1024x768WindowShowEveryTextWhole)
{
    for (int i = 0; i < 3; ++i)
        AddRadiator(Room);
    Page->resize(724, 560);
    ShowGroup(0);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Page->Frame(i)->isVisible()) << i;
    EXPECT_LE(Page->minimumSizeHint().width(), 724) << "the page needs more room than the window leaves it";
    EXPECT_EQ(Page->width(), 724);
    const QStringList cuts = testsupport::CutTexts(*Page);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
    auto* distances = Find<QLabel>(Page.get(), "imgNahMittelFern");
    EXPECT_EQ(distances->visibleRegion(), QRegion(distances->rect())) << "the distance picture is cut";
    QRect previous;
    for (const char* name : {"lNah", "lMittel", "lWeit"}) {
        auto* label = Find<QLabel>(Page.get(), name);
        EXPECT_TRUE(distances->rect().contains(label->geometry())) << name;
        EXPECT_FALSE(label->geometry().intersects(previous)) << name;
        previous = label->geometry();
    }
    Picture(Page.get(), QStringLiteral("radiators_three_1024"));
}

TEST_F(RadiatorPage, EveryKindOfTheKindListHasItsPicture)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    Circuit = AddCircuit(variant);
    Room = AddRoom(Circuit, 900.0);
    AddRadiator(Room, rtOther, 0, 0, "", 0, 0);
    ShowGroup(0);
    QComboBox* kinds = Page->Frame(0)->HKImageComboBox;
    // A special design, then panel, steel, cast, AUK and delete.
    ASSERT_EQ(kinds->count(), 6);
    QList<QImage> pictures;
    for (int i = 0; i < kinds->count(); ++i) {
        const QIcon icon = kinds->itemIcon(i);
        ASSERT_FALSE(icon.isNull()) << kinds->itemText(i).toStdString();
        const QImage picture = icon.pixmap(QSize(32, 24)).toImage();
        EXPECT_FALSE(pictures.contains(picture)) << kinds->itemText(i).toStdString() << ": each kind its own picture";
        pictures << picture;
    }
    Picture(Page.get(), QStringLiteral("radiators_kinds"));
}

} // namespace
