// The enumerations of the plant, contact and media models: codes, captions and identifiers as the
// stored project and the pages see them.

#include "model_test_support.h"

#include "modContactTypes.h"
#include "modMediaTypes.h"
#include "modPlantTypes.h"

#include <gtest/gtest.h>

using namespace domain;
using modeltest::TRecordingModelLog;

namespace {

TEST(PlantEnums, NewDeviceEnumIsNone)
{
    TPlantDeviceEnum device;
    EXPECT_EQ(device.GetID(), 0);
    EXPECT_EQ(device.GetType(), pdtNone);
    EXPECT_FALSE(device.IsAssigned());
    EXPECT_EQ(device.GetCaption(), "ohne");
    EXPECT_EQ(device.GetShortCaption(), "-");
    EXPECT_EQ(device.GetName(), "pdtNone");

    // The caption for "none" depends on the type: "ohne" and "-" for a device, "?" for an element.
    TPlantElementEnum element;
    EXPECT_EQ(element.GetCaption(), "?");
    EXPECT_EQ(element.GetShortCaption(), "?");
}

TEST(PlantEnums, StoredCodesReadThroughTheTable)
{
    // 18 is accepted and 19 is not. An unknown code ends as pdtNone with ID 0, so the number that
    // was read survives only in the log line.
    const struct {
        int Code;
        TPlantDeviceType Value;
        int ID;
        const char* Caption;
        const char* Short;
        bool Logged;
    } cases[] = {
        {9, pdtRadiator, 9, "Heizkörper", "HK", false},
        {18, pdtFan, 18, "Ventilator", "VEN", false},
        {99, pdtNone, 0, "ohne", "-", true},
        {-1, pdtNone, 0, "ohne", "-", true},
        {19, pdtNone, 0, "ohne", "-", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        // Created anew for each row and before SetID runs, so Lines holds the messages of this row
        // alone.
        TRecordingModelLog log;
        TPlantDeviceEnum device;
        device.SetID(c.Code);
        EXPECT_EQ(device.GetType(), c.Value);
        EXPECT_EQ(device.GetID(), c.ID);
        EXPECT_EQ(device.GetCaption(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(device.GetShortCaption(), QString::fromUtf8(c.Short));
        if (c.Logged) {
            // Stops the test before Lines[0] is read from an empty list.
            ASSERT_EQ(log.Lines.size(), 1u);
            EXPECT_EQ(log.Lines[0].Text, QString("TPlantDeviceEnum ID = %1 nicht definiert!").arg(c.Code));
        } else {
            EXPECT_TRUE(log.Lines.empty());
        }
    }
}

TEST(PlantEnums, IdentifiersNeedThePrefixButIgnoreCase)
{
    // Only the part after the prefix ignores case: "pdtradiator" is found, "PDTRADIATOR" is not. A
    // text that does not match leaves the value at none and the ID at 0.
    const struct {
        const char* Text;
        TPlantDeviceType Value;
        int ID;
    } cases[] = {
        {"pdtRadiator", pdtRadiator, 9},
        {"pdtradiator", pdtRadiator, 9},
        {"PDTRADIATOR", pdtNone, 0},
        {"Radiator", pdtNone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TPlantDeviceEnum device;
        device.SetName(QString::fromLatin1(c.Text));
        EXPECT_EQ(device.GetType(), c.Value);
        EXPECT_EQ(device.GetID(), c.ID);
    }
}

TEST(PlantEnums, TypedSetterWithTheCurrentValueKeepsTheCode)
{
    TPlantDeviceEnum device;
    device.SetID(4);
    device.TModelEnum::SetID(77); // a code the typed setter must not touch when nothing changes
    // Code 4 already made the value pdtPump, and the qualified call changed the code alone. If the
    // setter wrote the code again, the ID would be 4 instead of 77.
    device.SetType(pdtPump);
    EXPECT_EQ(device.GetID(), 77);
}

TEST(PlantEnums, MembersWithoutCodeStayInMemoryOnly)
{
    // pftBranch shares ID 0 with none. Its name still tells it apart, but a round trip through the
    // ID turns it into pftNone.
    TPlantFittingEnum fitting;
    fitting.SetType(pftBranch);
    EXPECT_TRUE(fitting.IsAssigned());
    EXPECT_EQ(fitting.GetID(), 0);
    EXPECT_EQ(fitting.GetCaption(), "?");
    EXPECT_EQ(fitting.GetName(), "pftBranch");

    TPlantFittingEnum readBack;
    readBack.SetID(fitting.GetID());
    EXPECT_EQ(readBack.GetType(), pftNone);
}

TEST(PlantEnums, BoilerIdentifiersParseBack)
{
    // Every boiler kind carries the type's prefix, so that its identifier reads back to it.
    for (int code = 1; code <= 13; ++code) {
        SCOPED_TRACE(code);
        TPlantHeatingBoilerEnum boiler;
        boiler.SetID(code);
        TPlantHeatingBoilerEnum parsed;
        // The path is code to value to name and back again. A kind whose name lacked the prefix
        // would parse to none and return 0 instead of its code.
        parsed.SetName(boiler.GetName());
        EXPECT_EQ(parsed.GetID(), code);
    }
    // Ties one name to a fixed code and caption, since the loop only compares each code with
    // itself.
    TPlantHeatingBoilerEnum boiler;
    boiler.SetName(QStringLiteral("pbtBioMass"));
    EXPECT_EQ(boiler.GetID(), 7);
    EXPECT_EQ(boiler.GetCaption(), "Biomasse-Kessel");
}

TEST(PlantEnums, CaptionsAreReturnedExactly)
{
    // Short captions are not unique: well and burner share "BR", ventilation and inlet share "E".
    // They cannot serve as a key for finding a value.
    EXPECT_EQ(TPlantDeviceEnum::ValueToShortCaption(pdtWell), "BR");
    EXPECT_EQ(TPlantDeviceEnum::ValueToShortCaption(pdtBurner), "BR");
    EXPECT_EQ(TPlantElementConnectionEnum::ValueToShortCaption(cotVentilation), "E");
    EXPECT_EQ(TPlantElementConnectionEnum::ValueToShortCaption(cotInlet), "E");
    // The blank at the end belongs to the expected text, here and in the short caption; trimming
    // either one breaks the comparison.
    EXPECT_EQ(TPlantControlOperationEnum::ValueToCaption(pcoBivalentAlternative), "bivalent-alternativ ");
    EXPECT_EQ(TPlantControlOperationEnum::ValueToShortCaption(pcoBivalentAlternative), "ba ");
    EXPECT_EQ(TPlantElementConnectionEnum::ValueToCaption(cotSlideValve03), "Mischer 3");
    EXPECT_EQ(TCircuitEnum::ValueToCaption(pciNone), "-");
}

TEST(PlantEnums, OneMemberTypesKnowOnlyNone)
{
    TRecordingModelLog log;
    TSanitaryUnitEnum unit;
    // Even code 1 is unknown to this type, so it falls back to 0 and is logged once.
    unit.SetID(1);
    EXPECT_EQ(unit.GetID(), 0);
    EXPECT_EQ(unit.GetCaption(), "?");
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(log.Lines[0].Text, "TSanitaryUnitEnum ID = 1 nicht definiert!");
}

TEST(ContactEnums, CaptionsOfTheFiveTypes)
{
    EXPECT_EQ(TContactEnum::ValueToCaption(cceNone), "?");
    EXPECT_EQ(TContactEnum::ValueToShortCaption(cceContractee), "Auftraggeber");
    EXPECT_EQ(TContactGenderEnum::ValueToShortCaption(gctNone), "-");
    EXPECT_EQ(TContactGenderEnum::ValueToShortCaption(gctMale), "männlich");
    EXPECT_EQ(TContactAddressEnum::ValueToCaption(adtBusiness), "geschäftlich");
    EXPECT_EQ(TContactConnectEnum::ValueToCaption(actPrivate), "privat");
    EXPECT_EQ(TContactBankAccountEnum::ValueToCaption(cbtNone), "ohne");
    // A number cast to the type without a caption of its own reads the same as cceNone.
    EXPECT_EQ(TContactEnum::ValueToCaption(static_cast<TContactType>(40)), "?");
}

TEST(MediaEnum, UnknownCodeHasItsOwnLogText)
{
    TRecordingModelLog log;
    TMediaEnum media;
    media.SetID(26);
    EXPECT_EQ(media.GetType(), metNone);
    EXPECT_EQ(media.GetID(), 0);
    ASSERT_EQ(log.Lines.size(), 1u);
    // The text differs from that of the plant types: it names TMediaType rather than the class
    // TMediaEnum, and it has no exclamation mark.
    EXPECT_EQ(log.Lines[0].Text, "TMediaType ID = 26 nicht definiert");
}

TEST(MediaEnum, Extensions)
{
    // Extensions come without the dot. For none and for values outside the table the result is
    // "?", not an empty string, so a caller building a file name has to handle that case itself.
    EXPECT_EQ(MediaTypeToExtension(metNone), "?");
    EXPECT_EQ(MediaTypeToExtension(metAcad), "dwg");
    EXPECT_EQ(MediaTypeToExtension(metMpeg), "mp2");
    EXPECT_EQ(MediaTypeToExtension(metJpeg), "jpg");
    EXPECT_EQ(MediaTypeToExtension(metBmp), "bmp");
    EXPECT_EQ(MediaTypeToExtension(static_cast<TMediaType>(26)), "?");
}

} // namespace
