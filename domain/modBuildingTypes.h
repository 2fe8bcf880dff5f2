/*
 * Supplies the fixed vocabularies of a building model, from media and element kinds to sensors,
 * tariffs, usage profiles and materials, with German captions for display. An entry is built in a
 * set order: an unscoped enum, a constexpr member table with name, code and captions, then a table
 * object that serves as template argument of the enumeration class. Orientation departs from this
 * by deriving a class that also carries an azimuth, and the element sub-kinds go through a
 * template that supplies its own text for values outside the table. The macros that join these
 * steps are undefined again at the end of the header.
 */
#pragma once

// The enumerations of the building model: media kinds, building-element vocabulary, buildings,
// storeys, zones, rooms and the heating state of a space. Each is one table of members for the
// enumeration template of the model core; the stored code is the ordinal.

#include "modEnum.h"

#include <cstdint>

namespace domain {

// Needs Type##Members declared before it, builds Type##Table from that array and then names the
// enumeration class Enum. The table is a namespace-scope inline constexpr object because it is
// passed on as a template argument: that takes static storage, and inline makes it one object
// across translation units, so Enum is the same type in each of them. The last line has no
// semicolon; the place of use supplies it.
#define VR_ENUM_TABLE(Type, Enum, ClassName, Prefix)                                                       \
    inline constexpr core::TModelEnumTable<Type> Type##Table{ClassName, Prefix, Type##Members};          \
    using Enum = core::TModelEnumOf<Type, Type##Table>

// Enumerators take their values from their position, starting with 0 for bmtNone. They are
// unscoped and land directly in namespace domain, which is why they carry the prefix of their
// enumeration: bctRoof, bcuRoof and brrRoof can then stand side by side. The fixed base type gives
// room for values 0 to 255.
enum TBuildingMediaType : std::uint8_t { bmtNone, bmtCircuit, bmt2DBuildingDesigner, bmt3DBuildingDesigner, bmtScan, bmtTexture, bmtScreenShot };
// A row holds the enumerator, its name as text, its code, the caption and, where given, a short
// caption. The code is typed by hand, so a row and its enumerator must be added or moved together:
// bmtScan is the fifth enumerator, value 4, and its row says 4. The array takes its length from
// the rows, so there is no count to adjust.
inline constexpr core::TModelEnumMember<TBuildingMediaType> TBuildingMediaTypeMembers[] = {
    {bmtNone, "bmtNone", 0, "ohne", "-"},
    {bmtCircuit, "bmtCircuit", 1, "Verlegeplan für Fußbodenheizung", "VP"},
    {bmt2DBuildingDesigner, "bmt2DBuildingDesigner", 2, "2D Raumplaner", "2D"},
    {bmt3DBuildingDesigner, "bmt3DBuildingDesigner", 3, "3D Gebäudeplaner", "3D"},
    {bmtScan, "bmtScan", 4, "Scan", "SC"},
    {bmtTexture, "bmtTexture", 5, "Textur", "TE"},
    {bmtScreenShot, "bmtScreenShot", 6, "Bildschirmaufnahme", "BA"},
};
// Expands to TBuildingMediaTypeTable and the alias TBuildingMediaEnum. The class name is passed as
// separate text, so renaming the alias means changing the string as well.
VR_ENUM_TABLE(TBuildingMediaType, TBuildingMediaEnum, "TBuildingMediaEnum", "bmt");

// bctStorey is one kind for both ceiling and floor ("Decke/Boden"), while
// TBuildingElementReferenceType keeps the two apart as brrCeiling (7) and brrFloor (8). Codes
// therefore can't be carried from one enumeration to the other.
enum TBuildingElementType : std::uint8_t { bctNone, bctWall, bctDoor, bctWindow, bctStorey, bctRoof, bctColumn, bctBeam, bctDormer, bctLanding, bctStair, bctBaseSlap, bctDuct, bctOpening, bctFacade };
inline constexpr core::TModelEnumMember<TBuildingElementType> TBuildingElementTypeMembers[] = {
    {bctNone, "bctNone", 0, "ohne", "-"}, {bctWall, "bctWall", 1, "Wand", "WA"}, {bctDoor, "bctDoor", 2, "Tür", "T"},
    {bctWindow, "bctWindow", 3, "Fenster", "FE"}, {bctStorey, "bctStorey", 4, "Decke/Boden", "DE/BO"},
    {bctRoof, "bctRoof", 5, "Dach", "DA"}, {bctColumn, "bctColumn", 6, "Stütze", "ST"}, {bctBeam, "bctBeam", 7, "Unterzug", "UZ"},
    {bctDormer, "bctDormer", 8, "Gaube", "G"}, {bctLanding, "bctLanding", 9, "Zwischenebene", "E"},
    {bctStair, "bctStair", 10, "Treppe", "TR"}, {bctBaseSlap, "bctBaseSlap", 11, "Grundplatte", "GP"},
    {bctDuct, "bctDuct", 12, "Schacht", "S"}, {bctOpening, "bctOpening", 13, "Öffnung", "O"},
    {bctFacade, "bctFacade", 14, "Fassade", "FA"},
};
VR_ENUM_TABLE(TBuildingElementType, TBuildingElementEnum, "TBuildingElementEnum", "bct");

// Names what an element borders on: indoor air, outdoor air, both, soil or roof. The short
// captions are the letters of the German terms, with "i/a" for the combined case bcuInsideOutside.
// That case is a member with its own code 3, not a bit combination of bcuInside and bcuOutside,
// even though 1 | 2 happens to give 3; bcuGround (4) and bcuRoof (5) are plain ordinals too.
enum TBuildingElementUsageType : std::uint8_t { bcuNone, bcuInside, bcuOutside, bcuInsideOutside, bcuGround, bcuRoof };
inline constexpr core::TModelEnumMember<TBuildingElementUsageType> TBuildingElementUsageTypeMembers[] = {
    {bcuNone, "bcuNone", 0, "?"}, {bcuInside, "bcuInside", 1, "Innen", "i"}, {bcuOutside, "bcuOutside", 2, "Außenluft", "a"},
    {bcuInsideOutside, "bcuInsideOutside", 3, "Innen/Außenluft", "i/a"}, {bcuGround, "bcuGround", 4, "Erdreich", "e"},
    {bcuRoof, "bcuRoof", 5, "Dach", "d"},
};
VR_ENUM_TABLE(TBuildingElementUsageType, TBuildingElementUsageEnum, "TBuildingElementUsageEnum", "bcu");

// Describes what lies on the other side of an element. It overlaps with TBuildingElementUsageType
// but numbers its members differently: the ground is btaGround (5) here and bcuGround (4) there,
// so a cast between the two changes the meaning.
enum TBuildingAdjacentType : std::uint8_t { btaNone, btaHeated, btaUnHeated, btaOutside, btaInternal, btaGround };
inline constexpr core::TModelEnumMember<TBuildingAdjacentType> TBuildingAdjacentTypeMembers[] = {
    {btaNone, "btaNone", 0, "?"}, {btaHeated, "btaHeated", 1, "grenzt an beheizt", "b"},
    {btaUnHeated, "btaUnHeated", 2, "grenzt an unbeheizt", "u"}, {btaOutside, "btaOutside", 3, "grenzt an Aussenluft", "a"},
    {btaInternal, "btaInternal", 4, "grenzt an innen", "i"}, {btaGround, "btaGround", 5, "grenzt an Erdreich", "e"},
};
VR_ENUM_TABLE(TBuildingAdjacentType, TBuildingAdjacentEnum, "TBuildingAdjacentEnum", "bta");

// Gives the position of a layer relative to its element. By the captions, front means the side
// facing the room and rear the outer side, while bcaInside is a layer within the element and not
// one on its room side.
enum TBuildingElementAssignmentDirectionType : std::uint8_t { bcaNone, bcaFrontSide, bcaRearSide, bcaInside };
inline constexpr core::TModelEnumMember<TBuildingElementAssignmentDirectionType> TBuildingElementAssignmentDirectionTypeMembers[] = {
    {bcaNone, "bcaNone", 0, "?"}, {bcaFrontSide, "bcaFrontSide", 1, "Schicht auf der Innenseite des Bauteils", "innen"},
    {bcaRearSide, "bcaRearSide", 2, "Schicht auf der Aussenseite des Bauteils", "aussen"},
    {bcaInside, "bcaInside", 3, "Innenliegende Schicht des Bauteils", "innerhalb"},
};
VR_ENUM_TABLE(TBuildingElementAssignmentDirectionType, TBuildingElementAssignmentDirectionEnum,
              "TBuildingElementAssignmentDirectionEnum", "bca");

// Tells apart the air layers of an element by how strongly they are ventilated. The codes don't
// rise with the air flow: bvaVentilated (1) comes before the still layer bvaStaticVentilated (2),
// so compare for equality and not with less or greater.
enum TBuildingElementVentilatedType : std::uint8_t { bvaNone, bvaVentilated, bvaStaticVentilated, bvaLowVentilated, bvaHighVentilated };
inline constexpr core::TModelEnumMember<TBuildingElementVentilatedType> TBuildingElementVentilatedTypeMembers[] = {
    {bvaNone, "bvaNone", 0, "?"}, {bvaVentilated, "bvaVentilated", 1, "Hinterlüftet", "v"},
    {bvaStaticVentilated, "bvaStaticVentilated", 2, "Ruhende Luftschicht", "a"},
    {bvaLowVentilated, "bvaLowVentilated", 3, "Schwach belüftete Luftschicht", "l"},
    {bvaHighVentilated, "bvaHighVentilated", 4, "Stark belüftete Luftschicht", "h"},
};
VR_ENUM_TABLE(TBuildingElementVentilatedType, TBuildingElementVentilatedEnum, "TBuildingElementVentilatedEnum", "bva");

// The codes do not follow the number of panes. Double glazing appears as witDouble (2) and again
// with heat protection as witHeatInsulation (3), whereas the triple version is
// witTripleHeatInsulation (6), behind the two sun protection kinds. Code that needs the pane count
// has to map the members one by one.
enum TBuildingWindowIsoType : std::uint8_t { witNone, witSingle, witDouble, witHeatInsulation, witSunProtection, witSunProtectionReflective, witTripleHeatInsulation };
inline constexpr core::TModelEnumMember<TBuildingWindowIsoType> TBuildingWindowIsoTypeMembers[] = {
    {witNone, "witNone", 0, "ohne", "-"}, {witSingle, "witSingle", 1, "Einfachverglasung", "einfach"},
    {witDouble, "witDouble", 2, "Doppelverglasung", "doppelt"},
    {witHeatInsulation, "witHeatInsulation", 3, "Wärmeschutzverglasung 2-fach", "WSV 2-fach"},
    {witSunProtection, "witSunProtection", 4, "Sonnenschutzverglasung", "SSV"},
    {witSunProtectionReflective, "witSunProtectionReflective", 5, "Sonnenschutzverglasung verspiegelt", "SSV verspiegelt"},
    {witTripleHeatInsulation, "witTripleHeatInsulation", 6, "Wärmeschutzverglasung 3-fach", "WSV 3-fach"},
};
VR_ENUM_TABLE(TBuildingWindowIsoType, TBuildingWindowIsoEnum, "TBuildingWindowIsoEnum", "wit");

// Here the order does carry meaning: the codes 1 to 3 run from light to heavy construction, with 0
// for not specified. The short captions follow the German words, so heavy is "s" for "schwere
// Bauart".
enum TBuildingConstructionType : std::uint8_t { btcNone, btcLight, btcMedium, btcHeavy };
inline constexpr core::TModelEnumMember<TBuildingConstructionType> TBuildingConstructionTypeMembers[] = {
    {btcNone, "btcNone", 0, "?"}, {btcLight, "btcLight", 1, "leichte Bauart", "l"},
    {btcMedium, "btcMedium", 2, "mittlere Bauart", "m"}, {btcHeavy, "btcHeavy", 3, "schwere Bauart", "s"},
};
VR_ENUM_TABLE(TBuildingConstructionType, TBuildingConstructionEnum, "TBuildingConstructionEnum", "btc");

// The rows stop after the caption, so the short caption is left to the default of the member type.
// The same holds for the other tables whose rows have four values.
enum TBuildingFacadeType : std::uint8_t { bftNone, bftHalfTimbering, bftPanel };
inline constexpr core::TModelEnumMember<TBuildingFacadeType> TBuildingFacadeTypeMembers[] = {
    {bftNone, "bftNone", 0, "?"}, {bftHalfTimbering, "bftHalfTimbering", 1, "Fachwerk"}, {bftPanel, "bftPanel", 2, "Plattenbau"},
};
VR_ENUM_TABLE(TBuildingFacadeType, TBuildingFacadeEnum, "TBuildingFacadeEnum", "bft");

// The prefix is part of the meaning when the English word repeats: brtShed is the roof form
// "Sheddach" with code 9, while bdoShed is the dormer form "Schleppgaube" with code 3.
enum TBuildingRoofType : std::uint8_t { brtNone, brtHalfHip, brtMansard, brtGable, brtMonoPitched, brtFlat, brtPitched, brtHip, brtPyramidHip, brtShed, brtGambrel, brtRainbow, brtButterfly, brtDome, brtShell };
inline constexpr core::TModelEnumMember<TBuildingRoofType> TBuildingRoofTypeMembers[] = {
    {brtNone, "brtNone", 0, "?"}, {brtHalfHip, "brtHalfHip", 1, "Krüppelwalmdach"}, {brtMansard, "brtMansard", 2, "Mansarddach"},
    {brtGable, "brtGable", 3, "Satteldach"}, {brtMonoPitched, "brtMonoPitched", 4, "Pultdach"}, {brtFlat, "brtFlat", 5, "Flachdach"},
    {brtPitched, "brtPitched", 6, "Steildach"}, {brtHip, "brtHip", 7, "Walmdach"}, {brtPyramidHip, "brtPyramidHip", 8, "Zeltdach"},
    {brtShed, "brtShed", 9, "Sheddach"}, {brtGambrel, "brtGambrel", 10, "Tonnnendach"}, {brtRainbow, "brtRainbow", 11, "Gotisch"},
    {brtButterfly, "brtButterfly", 12, "Grabendach"}, {brtDome, "brtDome", 13, "Kirchturm"},
    {brtShell, "brtShell", 14, "Schalenkonstruktion"},
};
VR_ENUM_TABLE(TBuildingRoofType, TBuildingRoofEnum, "TBuildingRoofEnum", "brt");

// bstLShape is the L with its leg on the left and bstLRShape its counterpart on the right, as the
// captions state; the first name alone doesn't show that it is limited to one side. bstUserDefined
// (1) is a real choice and differs from bstNone (0), which stands for no shape.
enum TBuildingSurfaceShapeType : std::uint8_t { bstNone, bstUserDefined, bstPolygon, bstSquare, bstLShape, bstLRShape, bstTShape, bstUShape, bstRectangle, bstTriangle, bstTrapezoid, bstSegmentOfCircle };
inline constexpr core::TModelEnumMember<TBuildingSurfaceShapeType> TBuildingSurfaceShapeTypeMembers[] = {
    {bstNone, "bstNone", 0, "?"}, {bstUserDefined, "bstUserDefined", 1, "benutzerdefiniert"}, {bstPolygon, "bstPolygon", 2, "Polygon"},
    {bstSquare, "bstSquare", 3, "Quadrat"}, {bstLShape, "bstLShape", 4, "L-Form links"}, {bstLRShape, "bstLRShape", 5, "L-Form rechts"},
    {bstTShape, "bstTShape", 6, "T-Form"}, {bstUShape, "bstUShape", 7, "U-Form"}, {bstRectangle, "bstRectangle", 8, "Rechteck"},
    {bstTriangle, "bstTriangle", 9, "Dreick"}, {bstTrapezoid, "bstTrapezoid", 10, "Trapetz"},
    {bstSegmentOfCircle, "bstSegmentOfCircle", 11, "Kreissegment"},
};
VR_ENUM_TABLE(TBuildingSurfaceShapeType, TBuildingSurfaceShapeEnum, "TBuildingSurfaceShapeEnum", "bst");

// Shares the first two meanings with the surface shapes, none at 0 and user-defined at 1, but
// parts from them at 2: bvtCylinder here, bstPolygon there.
enum TBuildingVolumeShapeType : std::uint8_t { bvtNone, bvtUserDefined, bvtCylinder, bvtCone };
inline constexpr core::TModelEnumMember<TBuildingVolumeShapeType> TBuildingVolumeShapeTypeMembers[] = {
    {bvtNone, "bvtNone", 0, "?"}, {bvtUserDefined, "bvtUserDefined", 1, "benutzerdefiniert"},
    {bvtCylinder, "bvtCylinder", 2, "Zylinder"}, {bvtCone, "bvtCone", 3, "Kegel"},
};
VR_ENUM_TABLE(TBuildingVolumeShapeType, TBuildingVolumeShapeEnum, "TBuildingVolumeShapeEnum", "bvt");

enum TBuildingElementOrientationType : std::uint8_t { botNone, botN, botNNE, botNE, botENE, botE, botESE, botSE, botSSE, botS, botSSW, botSW, botWSW, botW, botWNW, botNW, botNNW };
// The captions are the German compass points, in which east is "O" for "Ost". botNE therefore
// reads "NO" and botESE reads "OSO"; don't take "NO" for a negative answer when these texts show
// up in data.
inline constexpr core::TModelEnumMember<TBuildingElementOrientationType> TBuildingElementOrientationTypeMembers[] = {
    {botNone, "botNone", 0, "?"}, {botN, "botN", 1, "N"}, {botNNE, "botNNE", 2, "NNO"}, {botNE, "botNE", 3, "NO"},
    {botENE, "botENE", 4, "ONO"}, {botE, "botE", 5, "O"}, {botESE, "botESE", 6, "OSO"}, {botSE, "botSE", 7, "SO"},
    {botSSE, "botSSE", 8, "SSO"}, {botS, "botS", 9, "S"}, {botSSW, "botSSW", 10, "SSW"}, {botSW, "botSW", 11, "SW"},
    {botWSW, "botWSW", 12, "WSW"}, {botW, "botW", 13, "W"}, {botWNW, "botWNW", 14, "WNW"}, {botNW, "botNW", 15, "NW"},
    {botNNW, "botNNW", 16, "NNW"},
};
// Written out instead of going through VR_ENUM_TABLE, because the macro would also declare
// TBuildingElementOrientationEnum as an alias, and that name is needed for the class that follows.
inline constexpr core::TModelEnumTable<TBuildingElementOrientationType> TBuildingElementOrientationTypeTable{
    "TBuildingElementOrientationEnum", "bot", TBuildingElementOrientationTypeMembers};

/// The compass sector of an element together with its azimuth in degrees (-1: none).
class TBuildingElementOrientationEnum
    : public core::TModelEnumOf<TBuildingElementOrientationType, TBuildingElementOrientationTypeTable> {
    using TBase = core::TModelEnumOf<TBuildingElementOrientationType, TBuildingElementOrientationTypeTable>;

public:
    /// Sector n (1..16) -> (n - 1) * 22.5 degrees; none -> -1.
    static double SectorToAzimuth(TBuildingElementOrientationType sector);
    /// Negative -> none; else rounded half to even and looked up in the whole-degree ranges.
    static TBuildingElementOrientationType AzimuthToSector(double degrees);

    // Returns the sector kept by the base class and does not derive it from FAzimuth at this
    // point. Sector and azimuth are thus two stored values, which is why a change to one has to
    // bring the other along.
    TBuildingElementOrientationType GetBuildingElementOrientationType() const { return GetType(); }
    /// A different sector sets the azimuth to the sector's centre.
    void SetBuildingElementOrientationType(TBuildingElementOrientationType value);
    // Overrides the base version because the base knows nothing of FAzimuth. Setting a code
    // through the base alone would move the sector and leave the azimuth at its former value;
    // being virtual, this version also applies when the object is reached through a base pointer
    // or reference.
    void SetID(int code) override;
    /// A different azimuth derives the sector.
    void SetAzimuth(double degrees);
    // Gives degrees clockwise from north, or -1 when no direction is set. Callers must check for
    // the negative value before calculating with it, since -1 would otherwise pass for a direction
    // just west of north.
    double GetAzimuth() const { return FAzimuth; }
    // Virtual like SetID, so code that handles the object through its base class gets the answer
    // of this class, which has a second value besides the sector.
    bool IsAssigned() const override;

private:
    // Starts at -1 to match the sector none, so that a new object agrees with itself. 0 would not
    // do as the empty value, because it is the azimuth of north: (1 - 1) * 22.5 = 0.
    double FAzimuth = -1;
};

// The codes are not ordered by size: the two-family house is 4, behind the non-residential
// building with 3. A test such as "less than bbtNonResidential" would miss it, so residential
// buildings have to be named one by one.
enum TBuildingType : std::uint8_t { bbtNone, bbtOneFamily, bbtMultiple, bbtNonResidential, bbtTwoFamily };
inline constexpr core::TModelEnumMember<TBuildingType> TBuildingTypeMembers[] = {
    {bbtNone, "bbtNone", 0, "?"}, {bbtOneFamily, "bbtOneFamily", 1, "Einfamilienhaus", "EFH"},
    {bbtMultiple, "bbtMultiple", 2, "Mehrfamilienhaus", "MFH"}, {bbtNonResidential, "bbtNonResidential", 3, "Nicht-Wohngebäude", "NWG"},
    {bbtTwoFamily, "bbtTwoFamily", 4, "Zweifamilienhaus", "ZFH"},
};
VR_ENUM_TABLE(TBuildingType, TBuildingEnum, "TBuildingEnum", "bbt");

// Says how the house stands relative to its neighbours: free, at the end of a row or between two
// others. The short captions are abbreviated words here and not single letters.
enum TBuildingLocationType : std::uint8_t { bltNone, bltDetached, bltCorner, bltMiddle };
inline constexpr core::TModelEnumMember<TBuildingLocationType> TBuildingLocationTypeMembers[] = {
    {bltNone, "bltNone", 0, "?"}, {bltDetached, "bltDetached", 1, "freistehend", "frei"},
    {bltCorner, "bltCorner", 2, "Eckhaus", "Eck"}, {bltMiddle, "bltMiddle", 3, "Mittelhaus", "Mitte"},
};
VR_ENUM_TABLE(TBuildingLocationType, TBuildingLocationEnum, "TBuildingLocationEnum", "blt");

// Zero is a full answer in this enumeration, "ohne Anbau", and not a sign for an unknown value as
// in the tables whose first caption is "?".
enum TBuildingAdditionType : std::uint8_t { batNone, batBuilding };
inline constexpr core::TModelEnumMember<TBuildingAdditionType> TBuildingAdditionTypeMembers[] = {
    {batNone, "batNone", 0, "ohne Anbau", "ohne"}, {batBuilding, "batBuilding", 1, "mit Anbau", "mit"},
};
VR_ENUM_TABLE(TBuildingAdditionType, TBuildingAdditionEnum, "TBuildingAdditionEnum", "bat");

// The names are easily misread: mftBase is the ground floor ("Erdgeschoss", EG), while mftGround
// is the storey below it ("Untergeschoss", UG). The first four real members run from top to
// bottom, roof 1 to basement 4, and mftLanding (5) stands outside that order.
enum TFloorType : std::uint8_t { mftNone, mftRoof, mftFloor, mftBase, mftGround, mftLanding };
inline constexpr core::TModelEnumMember<TFloorType> TFloorTypeMembers[] = {
    {mftNone, "mftNone", 0, "?"}, {mftRoof, "mftRoof", 1, "Dachgeschoss", "DG"}, {mftFloor, "mftFloor", 2, "Obergeschoss", "OG"},
    {mftBase, "mftBase", 3, "Erdgeschoss", "EG"}, {mftGround, "mftGround", 4, "Untergeschoss", "UG"},
    {mftLanding, "mftLanding", 5, "Plattform", "EB"},
};
VR_ENUM_TABLE(TFloorType, TFloorEnum, "TFloorEnum", "mft");

// The members are different ways of grouping space and not levels of one scale: the envelope
// surface, dwelling units, the HVAC zone and the conditioned zone. For mztHVAC caption and short
// caption are the same text.
enum TZoneType : std::uint8_t { mztNone, mztCladdingSurface, mztAppartment, mztHVAC, mztConditioned };
inline constexpr core::TModelEnumMember<TZoneType> TZoneTypeMembers[] = {
    {mztNone, "mztNone", 0, "ohne", "-"}, {mztCladdingSurface, "mztCladdingSurface", 1, "Hüllfläche", "HF"},
    {mztAppartment, "mztAppartment", 2, "Wohneinheiten", "WE"}, {mztHVAC, "mztHVAC", 3, "HVAC", "HVAC"},
    {mztConditioned, "mztConditioned", 4, "konditioniert", "K"},
};
VR_ENUM_TABLE(TZoneType, TZoneEnum, "TZoneEnum", "mzt");

// Codes 1 to 12 are mainly rooms of a dwelling and 14 to 22 those of public or commercial
// buildings, but the ranges are no reliable test: mrtUserDefined (13) sits between them, and the
// cellar and boiler rooms follow at 23 and 24.
enum TRoomType : std::uint8_t { mrtNone, mrtLiving, mrtSleeping, mrtChild, mrtKitchen, mrtEating, mrtHall, mrtGuests, mrtHobby, mrtAdjoiningRoom, mrtStorageRoom, mrtBath, mrtWC, mrtUserDefined, mrtOffice, mrtConference, mrtClass, mrtExhibition, mrtSales, mrtMainHall, mrtExamination, mrtHotel, mrtMainStairway, mrtBasement, mrtCentralHeating };
inline constexpr core::TModelEnumMember<TRoomType> TRoomTypeMembers[] = {
    {mrtNone, "mrtNone", 0, "?"}, {mrtLiving, "mrtLiving", 1, "Wohnen"}, {mrtSleeping, "mrtSleeping", 2, "Schlafen"},
    {mrtChild, "mrtChild", 3, "Kind"}, {mrtKitchen, "mrtKitchen", 4, "Küche"}, {mrtEating, "mrtEating", 5, "Essen"},
    {mrtHall, "mrtHall", 6, "Flur"}, {mrtGuests, "mrtGuests", 7, "Gäste"}, {mrtHobby, "mrtHobby", 8, "Hobby"},
    {mrtAdjoiningRoom, "mrtAdjoiningRoom", 9, "Nebenraum"}, {mrtStorageRoom, "mrtStorageRoom", 10, "Hauswirtschaftsraum"},
    {mrtBath, "mrtBath", 11, "Bad"}, {mrtWC, "mrtWC", 12, "WC"}, {mrtUserDefined, "mrtUserDefined", 13, "benutzerdefiniert"},
    {mrtOffice, "mrtOffice", 14, "Büroraum"}, {mrtConference, "mrtConference", 15, "Sitzungszimmer"},
    {mrtClass, "mrtClass", 16, "Unterrichtsraum"}, {mrtExhibition, "mrtExhibition", 17, "Ausstellungsraum"},
    {mrtSales, "mrtSales", 18, "Verkaufsraum/Laden"}, {mrtMainHall, "mrtMainHall", 19, "Schalterhalle"},
    {mrtExamination, "mrtExamination", 20, "Untersuchungszimmer"}, {mrtHotel, "mrtHotel", 21, "Hotelzimmer"},
    {mrtMainStairway, "mrtMainStairway", 22, "Haupttreppenraum"}, {mrtBasement, "mrtBasement", 23, "Kellerraum"},
    {mrtCentralHeating, "mrtCentralHeating", 24, "Heizraum"},
};
VR_ENUM_TABLE(TRoomType, TRoomEnum, "TRoomEnum", "mrt");

// Agrees with TBuildingAdjacentType up to 2, heated at 1 and unheated at 2, with the same short
// captions "b" and "u". At 3 they part: bhtPartiallyHeated here, btaOutside there. A cast would
// work for the first values and then turn a partly heated space into outside air.
enum TModelHeatingType : std::uint8_t { bhtNone, bhtHeated, bhtUnHeated, bhtPartiallyHeated };
inline constexpr core::TModelEnumMember<TModelHeatingType> TModelHeatingTypeMembers[] = {
    {bhtNone, "bhtNone", 0, "?"}, {bhtHeated, "bhtHeated", 1, "beheizt", "b"}, {bhtUnHeated, "bhtUnHeated", 2, "unbeheizt", "u"},
    {bhtPartiallyHeated, "bhtPartiallyHeated", 3, "teilweise beheizt", "t"},
};
VR_ENUM_TABLE(TModelHeatingType, TModelHeatingEnum, "TModelHeatingEnum", "bht");

// Distinguishes only coast and inland. The long captions add the word "Region" to the place, the
// short ones leave it out.
enum TSiteType : std::uint8_t { sitNone, sitCoast, sitCountry };
inline constexpr core::TModelEnumMember<TSiteType> TSiteTypeMembers[] = {
    {sitNone, "sitNone", 0, "ohne", "-"}, {sitCoast, "sitCoast", 1, "Region Küste", "Küste"},
    {sitCountry, "sitCountry", 2, "Region Inland", "Inland"},
};
VR_ENUM_TABLE(TSiteType, TSiteEnum, "TSiteEnum", "sit");

// The real members are in alphabetical order of their English names, with steUserDefined last. A
// new kind still belongs at the end: placed between steLight (7) and steMoisture (8), it would
// take over 8, and stored data with that code would change its meaning. Note the close pairs:
// steHumidity is the moisture of the air and steMoisture moisture in general; steHeat counts
// amounts of heat and steTemperature measures degrees.
enum TSensorType : std::uint8_t { steNone, steCo2, steFire, steFlow, steGas, steHeat, steHumidity, steLight, steMoisture, steMovement, stePressure, steSmoke, steSound, steTemperature, steUserDefined };
inline constexpr core::TModelEnumMember<TSensorType> TSensorTypeMembers[] = {
    {steNone, "steNone", 0, "ohne", "-"}, {steCo2, "steCo2", 1, "CO2"}, {steFire, "steFire", 2, "Feuer"},
    {steFlow, "steFlow", 3, "Durchfluß"}, {steGas, "steGas", 4, "Gas"}, {steHeat, "steHeat", 5, "Wärmemengen"},
    {steHumidity, "steHumidity", 6, "Luftfeuchte"}, {steLight, "steLight", 7, "Licht"}, {steMoisture, "steMoisture", 8, "Feuchte"},
    {steMovement, "steMovement", 9, "Bewegung"}, {stePressure, "stePressure", 10, "Druck"}, {steSmoke, "steSmoke", 11, "Rauch"},
    {steSound, "steSound", 12, "Geräusch"}, {steTemperature, "steTemperature", 13, "Temperatur"},
    {steUserDefined, "steUserDefined", 14, "Benutzerdefiniert"},
};
VR_ENUM_TABLE(TSensorType, TSensorEnum, "TSensorEnum", "ste");

// States how or where a sensor is mounted, independent of what it measures: in an immersion
// sleeve, strapped on, in a room or outdoors.
enum TSensorInstallationSiteType : std::uint8_t { sieNone, sieImmersionSleeve, sieClipOn, sieRoom, sieOutside };
inline constexpr core::TModelEnumMember<TSensorInstallationSiteType> TSensorInstallationSiteTypeMembers[] = {
    {sieNone, "sieNone", 0, "ohne"}, {sieImmersionSleeve, "sieImmersionSleeve", 1, "Tauchhülse"},
    {sieClipOn, "sieClipOn", 2, "Anlegefühler"}, {sieRoom, "sieRoom", 3, "Raumfühler"}, {sieOutside, "sieOutside", 4, "Aussenfühler"},
};
VR_ENUM_TABLE(TSensorInstallationSiteType, TSensorInstallationSiteEnum, "TSensorInstallationSiteEnum", "sie");

// pitUsageStandard (1) and pitUsage (2) are separate members, so code that looks for usage
// profiles in general has to test for both.
enum TProfileType : std::uint8_t { pitNone, pitUsageStandard, pitUsage, pitTariff, pitLighting, pitSunShading, pitHeating, pitCooling, pitPerson, pitDevice, pitVentilation, pitTime };
inline constexpr core::TModelEnumMember<TProfileType> TProfileTypeMembers[] = {
    {pitNone, "pitNone", 0, "ohne", "-"}, {pitUsageStandard, "pitUsageStandard", 1, "Standardnutzerprofil"},
    {pitUsage, "pitUsage", 2, "Nutzerprofil"}, {pitTariff, "pitTariff", 3, "Tarifprofil"},
    {pitLighting, "pitLighting", 4, "Beleuchtungsprofil"}, {pitSunShading, "pitSunShading", 5, "Sonnenschutzprofil"},
    {pitHeating, "pitHeating", 6, "Heizungsprofil"}, {pitCooling, "pitCooling", 7, "Kühlungsprofil"},
    {pitPerson, "pitPerson", 8, "Personenprofil"}, {pitDevice, "pitDevice", 9, "Geräteprofil"},
    {pitVentilation, "pitVentilation", 10, "Lüftung"}, {pitTime, "pitTime", 11, "Zeitprofil"},
};
VR_ENUM_TABLE(TProfileType, TProfileEnum, "TProfileEnum", "pit");

// Mixes fuels with electricity prices. Codes 6 to 10 are the electricity tariffs ("Stromtarif"),
// with fuels on both sides of that block: 1 to 5 and 11 to 14. potRemunerationForFeedingCHP (15)
// runs the other way, as it is a payment received for power fed into the grid and not a price
// paid.
enum TProfileTariffType : std::uint8_t { potNone, potFuelOil, potNaturalGasTypeH, potNaturalGasTypeL, potLiquidGas, potWoodPellets, potHeatPump, potDayNight, potDay, potNight, potStandard, potRapeseedMethylEster, potBioMethane, potRapeOil, potBioEthanol, potRemunerationForFeedingCHP };
inline constexpr core::TModelEnumMember<TProfileTariffType> TProfileTariffTypeMembers[] = {
    {potNone, "potNone", 0, "ohne", "-"}, {potFuelOil, "potFuelOil", 1, "Heizöl EL"},
    {potNaturalGasTypeH, "potNaturalGasTypeH", 2, "Erdgas H"}, {potNaturalGasTypeL, "potNaturalGasTypeL", 3, "Erdgas L"},
    {potLiquidGas, "potLiquidGas", 4, "Flüssiggas"}, {potWoodPellets, "potWoodPellets", 5, "Holzpellets"},
    {potHeatPump, "potHeatPump", 6, "Stromtarif Wärmepumpe"}, {potDayNight, "potDayNight", 7, "Stromtarif Tag/Nacht"},
    {potDay, "potDay", 8, "Stromtarif Tag"}, {potNight, "potNight", 9, "Stromtarif Nacht"},
    {potStandard, "potStandard", 10, "Stromtarif Normal"}, {potRapeseedMethylEster, "potRapeseedMethylEster", 11, "Rapsmethylester (RME)"},
    {potBioMethane, "potBioMethane", 12, "Biomethan"}, {potRapeOil, "potRapeOil", 13, "Rapsöl"},
    {potBioEthanol, "potBioEthanol", 14, "Bioethanol"},
    {potRemunerationForFeedingCHP, "potRemunerationForFeedingCHP", 15, "Einspeisevergütung BHKW"},
};
VR_ENUM_TABLE(TProfileTariffType, TProfileTariffEnum, "TProfileTariffEnum", "pot");

// Separates the running phase of a contract from the phase in which supply is interrupted. The
// short captions are whole words, so they need more room than the letters of other tables.
enum TProfileContractRateTariffType : std::uint8_t { pdcNone, pdcOperationMode, pdcBreakMode };
inline constexpr core::TModelEnumMember<TProfileContractRateTariffType> TProfileContractRateTariffTypeMembers[] = {
    {pdcNone, "pdcNone", 0, "ohne", "-"}, {pdcOperationMode, "pdcOperationMode", 1, "Betriebsmodus", "Betrieb"},
    {pdcBreakMode, "pdcBreakMode", 2, "Unterbrechungsmodus", "Unterbrechung"},
};
VR_ENUM_TABLE(TProfileContractRateTariffType, TProfileContractRateTariffEnum, "TProfileContractRateTariffEnum", "pdc");

// The digit in a name is not the code: pud5DaysPerWeek has code 4, pud6DaysPerWeek 5 and
// pud7DaysPerWeek 6, so the number of days is the code plus one for these three members alone.
// pudDaily (3) and pud7DaysPerWeek are separate members in spite of their similar sense.
enum TProfileUsageDayType : std::uint8_t { pudNone, pudWorkDays, pudDailyWithoutSummer, pudDaily, pud5DaysPerWeek, pud6DaysPerWeek, pud7DaysPerWeek, pudSchoolDays, pudAuditorium };
inline constexpr core::TModelEnumMember<TProfileUsageDayType> TProfileUsageDayTypeMembers[] = {
    {pudNone, "pudNone", 0, "ohne", "-"}, {pudWorkDays, "pudWorkDays", 1, "Werktags"},
    {pudDailyWithoutSummer, "pudDailyWithoutSummer", 2, "täglich ohne Sommerbetrieb"}, {pudDaily, "pudDaily", 3, "täglich"},
    {pud5DaysPerWeek, "pud5DaysPerWeek", 4, "5-Tage Woche"}, {pud6DaysPerWeek, "pud6DaysPerWeek", 5, "6-Tage Woche"},
    {pud7DaysPerWeek, "pud7DaysPerWeek", 6, "7-Tage Woche"}, {pudSchoolDays, "pudSchoolDays", 7, "Schulzeit"},
    {pudAuditorium, "pudAuditorium", 8, "Hörsaalnutzung"},
};
VR_ENUM_TABLE(TProfileUsageDayType, TProfileUsageDayEnum, "TProfileUsageDayEnum", "pud");

// With 35 as its highest value this is the longest list of the header. Codes 1 to 33 are uses
// found in non-residential buildings; 34 and 35 are the one-family and two-family house. These two
// also have the short captions "EFH" and "ZFH", which TBuildingType uses for its codes 1 and 4, so
// a short caption identifies a member only together with its enumeration.
enum TProfileUsageType : std::uint8_t { putNone, putSingleOffice, putOfficeSmall, putOfficeBig, putMeetingRoom, putCounterArea, putRetailStoreNoCooling, putRetailStoreWithCooling, putClassroomSchool, putAuditorium, putBedRoom, putHotelRoom, putCanteen, putRestaurant, putKitchenInNonresidentalBuildings, putKitchenPrearrangementStorage, putToiletSanitaryFacilities, putMiscellaneousLounge, putAuxiliarySpaces, putCirculationArea, putStoragePlantArchive, putComputerCentre, putWorkshopAssemblyProduction, putSpectatorArea, putFoyer, putStage, putFairCongress, putExhibitionRoomMuseum, putLibraryReadingRoom, putLibraryFreehand, putLibraryRepository, putSportsHall, putParkingGaragePrivateOfficeUse, putParkingGaragePublicUse, putDetachedHouse, putSemiDetachedHouse };
inline constexpr core::TModelEnumMember<TProfileUsageType> TProfileUsageTypeMembers[] = {
    {putNone, "putNone", 0, "ohne", "-"},
    {putSingleOffice, "putSingleOffice", 1, "Einzelbüro"},
    {putOfficeSmall, "putOfficeSmall", 2, "Gruppenbüro (2 bis 6 Arbeitsplätze)"},
    {putOfficeBig, "putOfficeBig", 3, "Großraumbüro (ab 7 Arbeitsplätze)"},
    {putMeetingRoom, "putMeetingRoom", 4, "Besprechung, Sitzung, Seminar"},
    {putCounterArea, "putCounterArea", 5, "Schalterhalle"},
    {putRetailStoreNoCooling, "putRetailStoreNoCooling", 6, "Einzelhandel / Kaufhaus (ohne Kühlprodukte)"},
    {putRetailStoreWithCooling, "putRetailStoreWithCooling", 7, "Einzelhandel / Kaufhaus (mit Kühlprodukten)"},
    {putClassroomSchool, "putClassroomSchool", 8, "Klassenzimmer (Schulen)"},
    {putAuditorium, "putAuditorium", 9, "Hörsaal, Auditorium"},
    {putBedRoom, "putBedRoom", 10, "Bettenzimmer"},
    {putHotelRoom, "putHotelRoom", 11, "Hotelzimmer"},
    {putCanteen, "putCanteen", 12, "Kantine"},
    {putRestaurant, "putRestaurant", 13, "Restaurant"},
    {putKitchenInNonresidentalBuildings, "putKitchenInNonresidentalBuildings", 14, "Küchen in Nichtwohngebäuden"},
    {putKitchenPrearrangementStorage, "putKitchenPrearrangementStorage", 15, "Küche - Vorbereitung, Lager"},
    {putToiletSanitaryFacilities, "putToiletSanitaryFacilities", 16, "WC und Sanitärräume in Nichtwohngebäuden"},
    {putMiscellaneousLounge, "putMiscellaneousLounge", 17, "Sonstige Aufenthaltsräume"},
    {putAuxiliarySpaces, "putAuxiliarySpaces", 18, "Nebenflächen (ohne Aufenthaltsräume)"},
    {putCirculationArea, "putCirculationArea", 19, "Verkehrsflächen"},
    {putStoragePlantArchive, "putStoragePlantArchive", 20, "Lager, Technik, Archiv"},
    {putComputerCentre, "putComputerCentre", 21, "Serverraum, Rechenzentrum"},
    {putWorkshopAssemblyProduction, "putWorkshopAssemblyProduction", 22, "Werkstatt, Montage, Fertigung"},
    {putSpectatorArea, "putSpectatorArea", 23, "Zuschauerbereich (Theater und Veranstaltungsbauten)"},
    {putFoyer, "putFoyer", 24, "Foyer (Theater und Veranstaltungsbauten"},
    {putStage, "putStage", 25, "Bühne (Theater und Veranstaltungsbauten)"},
    {putFairCongress, "putFairCongress", 26, "Messe / Kongress"},
    {putExhibitionRoomMuseum, "putExhibitionRoomMuseum", 27, "Ausstellungsräume und Museum mit konservatorischen Anforderungen"},
    {putLibraryReadingRoom, "putLibraryReadingRoom", 28, "Bibliothek - Lesesaal"},
    {putLibraryFreehand, "putLibraryFreehand", 29, "Bibliothek - Freihandbereich"},
    {putLibraryRepository, "putLibraryRepository", 30, "Bibliothek - Magazin und Depot"},
    {putSportsHall, "putSportsHall", 31, "Sporthalle"},
    {putParkingGaragePrivateOfficeUse, "putParkingGaragePrivateOfficeUse", 32, "Parkhäuser (Büro- und Privatnutzung)"},
    {putParkingGaragePublicUse, "putParkingGaragePublicUse", 33, "Parkhäuser (öffentliche Nutzung)"},
    {putDetachedHouse, "putDetachedHouse", 34, "Einfamilienhaus", "EFH"},
    {putSemiDetachedHouse, "putSemiDetachedHouse", 35, "Zweifamilienhaus", "ZFH"},
};
VR_ENUM_TABLE(TProfileUsageType, TProfileUsageEnum, "TProfileUsageEnum", "put");

// Refines the element kinds by position: walls, doors and windows come in an external and an
// internal form, each pair numbered with the external one first. Windows in the roof have their
// own member, so a search for windows has to cover 5, 6 and 10.
enum TBuildingElementReferenceType : std::uint8_t { brrNone, brrExternalWall, brrInternalWall, brrOutsideDoor, brrInternalDoor, brrOutsideWindow, brrInternalWindow, brrCeiling, brrFloor, brrRoof, brrSkylight, brrRoofWall };
inline constexpr core::TModelEnumMember<TBuildingElementReferenceType> TBuildingElementReferenceTypeMembers[] = {
    {brrNone, "brrNone", 0, "?"}, {brrExternalWall, "brrExternalWall", 1, "Aussenwand", "AW"},
    {brrInternalWall, "brrInternalWall", 2, "Innenwand", "IW"}, {brrOutsideDoor, "brrOutsideDoor", 3, "Aussentür", "AT"},
    {brrInternalDoor, "brrInternalDoor", 4, "Innentür", "IT"}, {brrOutsideWindow, "brrOutsideWindow", 5, "Aussenfenster", "AF"},
    {brrInternalWindow, "brrInternalWindow", 6, "Innenfenster", "IF"}, {brrCeiling, "brrCeiling", 7, "Decke", "DE"},
    {brrFloor, "brrFloor", 8, "Fußboden", "FB"}, {brrRoof, "brrRoof", 9, "Dach", "DA"},
    {brrSkylight, "brrSkylight", 10, "Dachfenster", "DF"}, {brrRoofWall, "brrRoofWall", 11, "Dachwand", "DW"},
};
VR_ENUM_TABLE(TBuildingElementReferenceType, TBuildingElementReferenceEnum, "TBuildingElementReferenceEnum", "brr");

// Materials of element layers.
enum TMaterialGroupType : std::uint8_t { mgdNone, mgdPlasters, mgdComponents, mgdPlates, mgdBrickwork, mgdInsulation, mgdWood, mgdCoatings, mgdOthers };
// The none row uses "-" as its long caption, where other tables have "ohne" or "?". Code that
// recognises an empty value should therefore test the code 0 and not the text.
inline constexpr core::TModelEnumMember<TMaterialGroupType> TMaterialGroupTypeMembers[] = {
    {mgdNone, "mgdNone", 0, "-"}, {mgdPlasters, "mgdPlasters", 1, "Putze"}, {mgdComponents, "mgdComponents", 2, "Bauteile"},
    {mgdPlates, "mgdPlates", 3, "Bauplatten"}, {mgdBrickwork, "mgdBrickwork", 4, "Mauerwerk"},
    {mgdInsulation, "mgdInsulation", 5, "Dämmung"}, {mgdWood, "mgdWood", 6, "Holz"}, {mgdCoatings, "mgdCoatings", 7, "Beläge"},
    {mgdOthers, "mgdOthers", 8, "Sonstige"},
};
VR_ENUM_TABLE(TMaterialGroupType, TMaterialGroupEnum, "TMaterialGroupEnum", "mgd");

// Names the substance itself, whereas TMaterialGroupType sorts by product group. Some words occur
// in both with other codes: insulation is 1 here and 5 there, wood 12 here and 6 there. Air and
// soil count as materials too, mmdAir (10) and mmdGround (11).
enum TMaterialType : std::uint8_t { mmdNone, mmdInsulation, mmdCeramic, mmdClay, mmdConcrete, mmdMetal, mmdPlastic, mmdBrick, mmdGlass, mmdLightMetal, mmdAir, mmdGround, mmdWood };
inline constexpr core::TModelEnumMember<TMaterialType> TMaterialTypeMembers[] = {
    {mmdNone, "mmdNone", 0, "?"}, {mmdInsulation, "mmdInsulation", 1, "Dämmung"}, {mmdCeramic, "mmdCeramic", 2, "Keramik"},
    {mmdClay, "mmdClay", 3, "Ton"}, {mmdConcrete, "mmdConcrete", 4, "Beton"}, {mmdMetal, "mmdMetal", 5, "Metall"},
    {mmdPlastic, "mmdPlastic", 6, "Kunststoff"}, {mmdBrick, "mmdBrick", 7, "Stein"}, {mmdGlass, "mmdGlass", 8, "Glas"},
    {mmdLightMetal, "mmdLightMetal", 9, "Leichtmetall"}, {mmdAir, "mmdAir", 10, "Luft"}, {mmdGround, "mmdGround", 11, "Erdreich"},
    {mmdWood, "mmdWood", 12, "Holz"},
};
VR_ENUM_TABLE(TMaterialType, TMaterialEnum, "TMaterialEnum", "mmd");

// The sub-kinds of the element kinds. Their captions for a value outside the members are a text of
// each enumeration's own ("ohne" or "?").
inline constexpr char KindOtherOhne[] = "ohne";
// A named array and not a literal at the place of use, because a string literal can't be a const
// char* template argument. As inline constexpr it has one address in the whole program, so the
// classes built with it are the same type in each translation unit.
inline constexpr char KindOtherUnknown[] = "?";

// Adds a caption for values that have no row. Such values can occur because the enums have a fixed
// uint8_t base, which lets a cast from any number between 0 and 255 produce a valid enum value.
// Other must point to a named array like KindOtherOhne.
template <class TType, const core::TModelEnumTable<TType>& Table, const char* Other>
class TBuildingKindEnumOf : public core::TModelEnumOf<TType, Table> {
    using TBase = core::TModelEnumOf<TType, Table>;

public:
    // Passes the stored value to the static function, so that objects and bare values share one
    // fallback. The this-> is required: GetType comes from a base that depends on the template
    // parameters, and an unqualified name would not be looked up there.
    QString GetCaption() const override { return TypeToCaption(this->GetType()); }
    QString GetShortCaption() const override { return TypeToShortCaption(this->GetType()); }
    static QString TypeToCaption(TType value)
    {
        // A row decides, not the meaning of the value. For TBuildingDormerEnum, bdoNone has a row
        // and takes the path through the table, whose caption is "ohne"; the value 9 has none and
        // gives "?". The text is read as UTF-8.
        return Table.ByValue(value) ? TBase::ValueToCaption(value) : QString::fromUtf8(Other);
    }
    static QString TypeToShortCaption(TType value)
    {
        // Uses the same Other text as the long caption, so the two empty cases differ: for
        // TBuildingBaseSlapEnum the row of bslNone holds "-", while a value without a row such as
        // 9 gives "ohne".
        return Table.ByValue(value) ? TBase::ValueToShortCaption(value) : QString::fromUtf8(Other);
    }
};

// Works like VR_ENUM_TABLE but forms the class name from the alias with #Enum, so these two can't
// drift apart. Type##Members has to exist already, and Other must be the name of an array and not
// a quoted text.
#define VR_KIND_ENUM(Type, Enum, Prefix, Other)                                                             \
    inline constexpr core::TModelEnumTable<Type> Type##Table{#Enum, Prefix, Type##Members};              \
    using Enum = TBuildingKindEnumOf<Type, Type##Table, Other>

// The caption "Grundplatte" of bslBasement is also that of the element kind bctBaseSlap, so the
// text alone doesn't tell kind and sub-kind apart.
enum TBuildingBaseSlapType : std::uint8_t { bslNone, bslBasement, bslSuspendedFloor };
inline constexpr core::TModelEnumMember<TBuildingBaseSlapType> TBuildingBaseSlapTypeMembers[] = {
    {bslNone, "bslNone", 0, "ohne", "-"}, {bslBasement, "bslBasement", 1, "Grundplatte", "G"},
    {bslSuspendedFloor, "bslSuspendedFloor", 2, "aufgeständerte Bodenplatte", "AG"},
};
VR_KIND_ENUM(TBuildingBaseSlapType, TBuildingBaseSlapEnum, "bsl", KindOtherOhne);

// Takes KindOtherUnknown although its none row says "ohne", so a value outside the table stays
// visibly different from a dormer without a kind.
enum TBuildingDormerType : std::uint8_t { bdoNone, bdoGable, bdoTriangle, bdoShed };
inline constexpr core::TModelEnumMember<TBuildingDormerType> TBuildingDormerTypeMembers[] = {
    {bdoNone, "bdoNone", 0, "ohne", "-"}, {bdoGable, "bdoGable", 1, "Giebelgaube", "G"},
    {bdoTriangle, "bdoTriangle", 2, "Dreiecksgaube", "D"}, {bdoShed, "bdoShed", 3, "Schleppgaube", "S"},
};
VR_KIND_ENUM(TBuildingDormerType, TBuildingDormerEnum, "bdo", KindOtherUnknown);

// Separates an opening that goes through the element from a niche that only reaches into it.
enum TBuildingOpeningType : std::uint8_t { bopNone, bopOpening, bopNiche };
inline constexpr core::TModelEnumMember<TBuildingOpeningType> TBuildingOpeningTypeMembers[] = {
    {bopNone, "bopNone", 0, "ohne", "-"}, {bopOpening, "bopOpening", 1, "Durchbruch", "DB"}, {bopNiche, "bopNiche", 2, "Nische", "N"},
};
VR_KIND_ENUM(TBuildingOpeningType, TBuildingOpeningEnum, "bop", KindOtherUnknown);

// The kinds with only the member none.
#define VR_NONE_KIND_ENUM(Type, Enum, Member, Prefix)                                                       \
    enum Type : std::uint8_t { Member };                                                                    \
    inline constexpr core::TModelEnumMember<Type> Type##Members[] = {{Member, #Member, 0, "ohne", "-"}};     \
    VR_KIND_ENUM(Type, Enum, Prefix, KindOtherOhne)

// Creates the enum, a table with one row and the class in one step. The row is {bbaNone,
// "bbaNone", 0, "ohne", "-"}, its name text coming from #Member. For a value other than 0 the long
// caption is "ohne" as well, so in these kinds only the short caption, "-" against "ohne", shows
// the difference.
VR_NONE_KIND_ENUM(TBuildingBeamType, TBuildingBeamEnum, bbaNone, "bba");
VR_NONE_KIND_ENUM(TBuildingColumnType, TBuildingColumnEnum, bcnNone, "bcn");
VR_NONE_KIND_ENUM(TBuildingDoorType, TBuildingDoorEnum, bdtNone, "bdt");
VR_NONE_KIND_ENUM(TBuildingDuctType, TBuildingDuctEnum, bucNone, "buc");
VR_NONE_KIND_ENUM(TBuildingLandingType, TBuildingLandingEnum, blaNone, "bla");
VR_NONE_KIND_ENUM(TBuildingStairType, TBuildingStairEnum, bsrNone, "bsr");
VR_NONE_KIND_ENUM(TBuildingStoreyType, TBuildingStoreyEnum, bsoNone, "bso");
VR_NONE_KIND_ENUM(TBuildingWallType, TBuildingWallEnum, bwaNone, "bwa");
// To give one of these kinds real members, replace its line with an enum, a member array and a
// VR_KIND_ENUM call as for TBuildingOpeningType; keeping both would define the type twice. The new
// code has to stand before the #undef lines, since macros are expanded where they are used:
// VR_NONE_KIND_ENUM too needs VR_KIND_ENUM still defined at this point.
VR_NONE_KIND_ENUM(TBuildingWindowType, TBuildingWindowEnum, bwtNone, "bwt");

#undef VR_NONE_KIND_ENUM
#undef VR_KIND_ENUM

#undef VR_ENUM_TABLE

} // namespace domain
