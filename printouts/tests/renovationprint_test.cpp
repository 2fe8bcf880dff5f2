// The renovation comparison as the renovation assistant prints it: a variant building beside its
// original, read from the pages the engine records and from a PDF of them.

#include "frmMeldungI18N.h"
#include "FundingTestSupport.h"

#include "PrintFunc.h"

#include "modVirContact.h"

using namespace printouts;

namespace {

class RenovationPrintTest : public fundtest::TFundingFixture {
protected:
    void SetUp() override
    {
        TFundingFixture::SetUp();
        Project->Name = QStringLiteral("Altbau Lindenweg");
        Building->Name = QStringLiteral("Bestand Lindenweg");
        Variant = AddBuilding();
        Variant->Name = QStringLiteral("Variante 1");
        Variant->Sanierungsalternative = true;
        Variant->GebIdSan = Building->Number;
        ASSERT_TRUE(Variant->Save(false));
        ASSERT_EQ(Variant->GetOriginalBuilding(), Building);
    }

    // A circuit of one room with one radiator in each building; the variant's radiator replaced.
    // Both circuits have their strand length: each calculates without error, as the comparison
    // needs.
    void AddCircuitPair(const QString& roomName, double originalLoad, double variantLoad)
    {
        calc::TModelVirCircuit* o = AddCircuit(Building);
        o->MaxLaenge = 30;
        calc::TModelVirRoom* oRoom = AddRoom(o, originalLoad);
        oRoom->Name = roomName;
        AddRadiator(oRoom)->Name = QStringLiteral("Alt ") + roomName;
        calc::TModelVirCircuit* v = AddCircuit(Variant);
        v->MaxLaenge = 30;
        v->Name = QStringLiteral("Kreis ") + roomName;
        calc::TModelVirRoom* vRoom = AddRoom(v, variantLoad);
        vRoom->Name = roomName;
        calc::TModelVirRadiator* radiator = AddRadiator(vRoom, calc::rtPanel, 600, 1400); // longer than the original's
        radiator->Name = QStringLiteral("Neu ") + roomName;
        radiator->Saniert = true;
    }

    void PrintComparison() { PrintProject(QStringLiteral("Haus"), pkRenovation, Variant); }
    QString OriginalRadiatorName() const
    {
        const calc::TModelVirCircuit* circuit = Building->Circuits().Item<calc::TModelVirCircuit>(0);
        return circuit && circuit->FirstRadiator() ? circuit->FirstRadiator()->Name : QString();
    }

    calc::TModelVirBuilding* Variant = nullptr;
};

TEST_F(RenovationPrintTest, OneCircuitShowsBuildingAndCircuitRowsWithoutCircuitHeading)
{
    AddCircuitPair(QStringLiteral("Wohnen"), 1800.0, 400.0);
    PrintComparison();
    ASSERT_FALSE(Pages.empty());
    const QStringList texts = Texts(Pages[0]);
    EXPECT_TRUE(texts.contains(environment::GetText(7542) + QStringLiteral(" Bestand Lindenweg")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2 kW")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0,4 kW"))) << "below half a kilowatt the exact value";
    EXPECT_FALSE(texts.contains(environment::GetText(5651))) << "no total volume flow for one circuit";
    EXPECT_FALSE(texts.contains(environment::GetText(7542) + QStringLiteral(" Kreis Wohnen")));
    EXPECT_TRUE(texts.contains(environment::GetText(5619)));
    // The original's radiator by the name its calculation stored (a radiator is named by its kind and size).
    EXPECT_TRUE(texts.contains(OriginalRadiatorName())) << OriginalRadiatorName().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Neu Wohnen")));
}

TEST_F(RenovationPrintTest, TheHeadBandHoldsItsTitlesAndRowLabelsKeepClearOfTheBorder)
{
    AddCircuitPair(QStringLiteral("Wohnen"), 1800.0, 400.0);
    PrintComparison();
    ASSERT_FALSE(Pages.empty());
    const int left = PrintLayout().Left;
    const std::vector<prttest::TBoxText> texts = prttest::BoxTexts(Pages[0]);
    int heads = 0;
    int labels = 0;
    for (const prttest::TBoxText& t : texts) {
        if (t.Text == environment::GetText(328)) {
            // The grey band drawn from the title's top reaches down to the title's cell bottom.
            ++heads;
            bool band = false;
            for (const QString& l : Pages[0])
                if (l.startsWith(QLatin1String("Rectangle")) && l.mid(15, 5).trimmed().toInt() == t.Y1) {
                    band = true;
                    EXPECT_LE(l.mid(25, 5).trimmed().toInt(), t.Y2) << l.toStdString();
                }
            EXPECT_TRUE(band);
        }
        if (t.Text == environment::GetText(5619) || t.Text == environment::GetText(5621)) {
            ++labels;
            EXPECT_GE(t.X1, left + 10) << t.Text.toStdString();
        }
        // The radiators' names keep clear of their columns' lines.
        const int w = (PrintLayout().Right - left) / 3;
        if (t.Text == QLatin1String("Alt Wohnen")) {
            EXPECT_GE(t.X1, w + 10);
        }
        if (t.Text == QLatin1String("Neu Wohnen")) {
            EXPECT_GE(t.X1, 2 * w + 50 + 10);
        }
    }
    EXPECT_GE(heads, 1);
    EXPECT_GE(labels, 2);
    SavePng(0, true, QStringLiteral("comparison"));
}

TEST_F(RenovationPrintTest, SeveralCircuitsCompareOnlyThoseBothBuildingsHave)
{
    AddCircuitPair(QStringLiteral("Wohnen"), 1800.0, 1200.0);
    AddCircuitPair(QStringLiteral("Bad"), 900.0, 700.0);
    calc::TModelVirCircuit* extra = AddCircuit(Variant);
    extra->Name = QStringLiteral("Kreis Anbau");
    AddRadiator(AddRoom(extra))->Saniert = true;

    PrintComparison();
    const QString all = AllText();
    EXPECT_TRUE(all.contains(environment::GetText(5651)));
    EXPECT_TRUE(all.contains(environment::GetText(7542) + QStringLiteral(" Kreis Wohnen")));
    EXPECT_TRUE(all.contains(environment::GetText(7542) + QStringLiteral(" Kreis Bad")));
    EXPECT_FALSE(all.contains(QStringLiteral("Kreis Anbau")));
}

// The original's pump is not sized by its calculation (it stands in the project's first building):
// its column shows the head its calculation found, as the variant's does, never "not calculated"
// beside its flow and temperatures.
TEST_F(RenovationPrintTest, TheOriginalsColumnShowsTheHeadItsCalculationGives)
{
    AddCircuitPair(QStringLiteral("Wohnen"), 1800.0, 1200.0);
    auto* original = Building->Circuits().Item<calc::TModelVirCircuit>(0);
    ASSERT_TRUE(original->HasPump && original->IsPumpControlled);
    PrintComparison();
    ASSERT_FALSE(Pages.empty());
    ASSERT_GT(original->PumpHeadDesign, 0.0);
    const QStringList texts = Texts(Pages[0]);
    // The row's label, then the original's cell.
    const qsizetype label = texts.indexOf(environment::GetText(5621));
    ASSERT_GE(label, 0);
    ASSERT_LT(label + 1, texts.size());
    EXPECT_TRUE(texts[label + 1].startsWith(QString::number(environment::Round(original->PumpHeadDesign)) + QStringLiteral(" mbar  (")))
        << texts.join(u'\n').toStdString();
}

TEST_F(RenovationPrintTest, AVariantWithoutOriginalPrintsNothing)
{
    AddCircuitPair(QStringLiteral("Wohnen"), 1800.0, 1200.0);
    Variant->GebIdSan = 999;
    PrintComparison();
    for (const QStringList& page : Pages)
        EXPECT_TRUE(Texts(page).isEmpty());
}

TEST_F(RenovationPrintTest, AnOriginalThatCannotBeCalculatedShowsNoComparison)
{
    AddCircuitPair(QStringLiteral("Wohnen"), 1800.0, 1200.0);
    // A plant whose lowest temperature lies above its highest puts the original in error.
    // Once mended, the plant lets the original run at the 76 degC its radiator needs.
    calc::TModelVirPlant* plant = AddPlant(Building, 1, 90.0);
    plant->MinTemperGef = true;
    plant->MinTemper = 95.0;
    ASSERT_TRUE(plant->Save(false));
    Building->SetRecalcNeeded(0);
    {
        environment::TRecordingMessageDialogs dialogs;
        PrintComparison();
        // The user is told why nothing comes, not only the log: as every refused printout, with the
        // building, its circuit and the errors, and led to pages an ordinary building has.
        ASSERT_EQ(dialogs.Requests.size(), 1);
        const QString told = dialogs.Requests[0].Msg;
        const QString circuit = Building->Circuits().First()->Name;
        EXPECT_TRUE(told.startsWith(QStringLiteral("Es wird nichts gedruckt: Die Berechnung des Heizkreises \"") + circuit +
                                    QStringLiteral("\" des Originalgebäudes \"Bestand Lindenweg\"")))
            << told.toStdString();
        QStringList errors;
        for (const calc::TModelVirCore* object : {static_cast<calc::TModelVirCore*>(Building), static_cast<calc::TModelVirCore*>(plant)})
            for (int i = 0; i < object->Messages().Count(); ++i)
                if (object->Messages().GetItem(i)->GetKind() == calc::mkFehler)
                    errors << object->Messages().GetItem(i)->GetText().trimmed();
        ASSERT_FALSE(errors.isEmpty()) << told.toStdString();
        for (const QString& error : errors)
            EXPECT_TRUE(told.contains(QStringLiteral("\n- ") + error)) << error.toStdString() << "\n" << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("Ergebnisseite"))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("Die Eingaben stehen auf den Seiten des Gebäudes \"Bestand Lindenweg\" "
                                                 "und seines Heizkreises \"") + circuit + QStringLiteral("\".")))
            << told.toStdString();
    }
    EXPECT_EQ(PreviewRuns, 0);
    EXPECT_TRUE(Pages.empty());
    EXPECT_FALSE(print::JobState().Recording);

    // Once the plant is mended the comparison prints.
    plant->MinTemperGef = false;
    ASSERT_TRUE(plant->Save(false));
    PrintComparison();
    EXPECT_EQ(PreviewRuns, 1);
    EXPECT_TRUE(AllText().contains(QStringLiteral("Neu Wohnen")));
}

TEST_F(RenovationPrintTest, PdfHoldsProjectNameLoadsAndRadiators)
{
    AddCircuitPair(QStringLiteral("Wohnen"), 2600.0, 1400.0);
    PrintComparison();
    const QString pdf = PdfText(true);
    for (const QString& text : {QStringLiteral("Altbau Lindenweg"), QStringLiteral("3 kW"), QStringLiteral("1 kW"),
                                OriginalRadiatorName(), QStringLiteral("Neu Wohnen"), QStringLiteral("Bestand"),
                                QStringLiteral("Sanierungsvariante")})
        EXPECT_TRUE(pdf.contains(text)) << text.toStdString() << "\n" << pdf.toStdString();
}

} // namespace
