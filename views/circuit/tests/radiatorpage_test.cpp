#include "ViewTestSupport.h"
#include "RestoreOnExit.h"

#include "HKFrame.h"
#include "vRadiator.h"

#include "fraTreeView.h"
#include "NumEdit.h"
#include "frmMeldungI18N.h"

#include <QClipboard>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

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
    auto* members = Find<QLineEdit>(Page->Frame(0), "EdGliederzahl");
    ASSERT_TRUE(members->isEnabled()); // open for cast radiators
    Type(members, QStringLiteral("95"));
    EXPECT_EQ(members->text(), QStringLiteral("90"));
    EXPECT_EQ(r->Gliedanzahl, 90);
    EXPECT_EQ(RadiatorColumn(r, "Gliedanzahl").toInt(), 90);
    Picture(Page.get(), QStringLiteral("radiators_cast"));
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
    } cases[] = {
        {"EdGliederzahl", "Gliedanzahl", 10, false},
        {"EdGliederzahl", "Gliedanzahl", 10, true},
        {"CmBHoehe", "Hoehe", 600, false},
        {"CmBTiefe", "Tiefe", 160, true},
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
            EXPECT_TRUE(edit->Hint()->text().contains(QStringLiteral("0 Stellen nach dem Komma"))) << name;
        }
        const int stored = RadiatorColumn(r, c.Column).toInt();
        EXPECT_EQ(stored, c.Paste ? c.Before : 12) << name;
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

TEST_F(RadiatorPage, AukInARenovationVariantTakesItsFixedSizes)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    variant->Save(false);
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
    frame->CmBHKTyp->setCurrentText(QStringLiteral("AUK 21"));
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
    r->Save(false);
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

TEST_F(RadiatorPage, EveryKindOfTheKindListHasItsPicture)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    variant->Save(false);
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
