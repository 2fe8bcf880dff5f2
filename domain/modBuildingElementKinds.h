#pragma once

// The kinds of building element (wall, door, window, storey ceiling, roof, column, beam, dormer,
// landing, stair, base slab, duct, opening, facade): each fixes the element type code, carries its
// sub-kind and, for some kinds, a few further values that are carried, copied and reset only.
// The element factory makes the elements the reader of stored elements needs.

#include "modBIM.h"

#include "dalCore.h"

#include <array>

namespace domain {

/// The common part of every kind: the type code set by the constructors, the sub-kind and Count
/// further values preset to 0 or, with MissingDefault, to no value.
template <class TSelf, TBuildingElementType Code, class TKindEnum, int Count = 0, bool MissingDefault = false>
class TModelBuildingElementKindOf : public TModelBuildingElement {
public:
    static constexpr TBuildingElementType ElementTypeCode = Code;

    TModelBuildingElementKindOf() { GetElementType()->SetType(Code); }
    TModelBuildingElementKindOf(core::TModelCore* parent, core::TModelCore* owner) : TModelBuildingElement(parent, owner)
    {
        GetElementType()->SetType(Code);
    }

    TKindEnum* GetKindType() { return &FKind; }
    /// The further values 1..Count; 0 outside.
    double GetValue(int index) const { return index >= 1 && index <= Count ? FValues[index - 1] : 0; }
    void SetValue(int index, double value)
    {
        if (index >= 1 && index <= Count)
            FValues[index - 1] = value;
    }

    /// The element part first; then a source of another kind raises EModelCopyException.
    bool Copy(const core::TModelBase* source) override
    {
        const bool result = TModelBuildingElement::Copy(source);
        const auto& o = RequireCopySource<TSelf>(this, source);
        return GuardedCopy(result, [&] {
            FKind.SetType(o.FKind.GetType());
            FValues = o.FValues;
            static_cast<TSelf*>(this)->CopyOwn(o);
        });
    }
    /// The element's reset (type none), then the sub-kind and the values.
    void Reinitialize() override
    {
        TModelBuildingElement::Reinitialize();
        ResetKind();
        static_cast<TSelf*>(this)->ReinitializeOwn();
    }
    bool Clear() override
    {
        const bool result = core::TModelComponent::Clear();
        ResetKind();
        static_cast<TSelf*>(this)->ClearOwn();
        return result;
    }

protected:
    // The hooks of the kinds with parts of their own.
    void CopyOwn(const TSelf&) {}
    void ReinitializeOwn() {}
    void ClearOwn() {}

private:
    static constexpr std::array<double, Count> Defaults()
    {
        std::array<double, Count> values{};
        for (double& v : values)
            v = MissingDefault ? core::TModelCoreConst::NullValue : 0;
        return values;
    }
    void ResetKind()
    {
        FKind.SetType(TKindEnum::None);
        FValues = Defaults();
    }

    TKindEnum FKind;
    std::array<double, Count> FValues = Defaults();
};

/// The landing's and stair's optional detail object: none unless the caller sets one; copied
/// from the source element itself and reset with the element.
template <class TSelf, TBuildingElementType Code, class TKindEnum>
class TModelBuildingElementWithDetailOf : public TModelBuildingElementKindOf<TSelf, Code, TKindEnum> {
    using TBase = TModelBuildingElementKindOf<TSelf, Code, TKindEnum>;
    friend TBase;

public:
    using TBase::TBase;

    bool HasKindDetail() const { return FKindDetail != nullptr; }
    core::TModelBase* GetKindDetail() const { return FKindDetail.get(); }
    void SetKindDetail(std::unique_ptr<core::TModelBase> detail) { FKindDetail = std::move(detail); }

protected:
    void CopyOwn(const TSelf& source)
    {
        if (FKindDetail && !FKindDetail->Copy(&source))
            throw std::runtime_error("detail not copied");
    }
    void ReinitializeOwn()
    {
        if (FKindDetail)
            FKindDetail->Clear();
    }
    void ClearOwn() { ReinitializeOwn(); }

private:
    std::unique_ptr<core::TModelBase> FKindDetail;
};

#define VR_ELEMENT_KIND(Class, ...)                                                                          \
    class Class : public TModelBuildingElementKindOf<Class, __VA_ARGS__> {                                   \
    public:                                                                                                  \
        using TModelBuildingElementKindOf::TModelBuildingElementKindOf;                                      \
    }

VR_ELEMENT_KIND(TModelBuildingElementWall, bctWall, TBuildingWallEnum);
VR_ELEMENT_KIND(TModelBuildingElementDoor, bctDoor, TBuildingDoorEnum, 2);
VR_ELEMENT_KIND(TModelBuildingElementStorey, bctStorey, TBuildingStoreyEnum);
VR_ELEMENT_KIND(TModelBuildingElementRoof, bctRoof, TBuildingRoofEnum, 5, true);
VR_ELEMENT_KIND(TModelBuildingElementColumn, bctColumn, TBuildingColumnEnum);
VR_ELEMENT_KIND(TModelBuildingElementBeam, bctBeam, TBuildingBeamEnum);
VR_ELEMENT_KIND(TModelBuildingElementDormer, bctDormer, TBuildingDormerEnum, 2, true);
VR_ELEMENT_KIND(TModelBuildingElementBaseSlap, bctBaseSlap, TBuildingBaseSlapEnum);
VR_ELEMENT_KIND(TModelBuildingElementDuct, bctDuct, TBuildingDuctEnum);
VR_ELEMENT_KIND(TModelBuildingElementOpening, bctOpening, TBuildingOpeningEnum, 3);
VR_ELEMENT_KIND(TModelBuildingElementFacade, bctFacade, TBuildingFacadeEnum);

#undef VR_ELEMENT_KIND

/// A window: its sub-kind, its glazing and three values.
class TModelBuildingElementWindow : public TModelBuildingElementKindOf<TModelBuildingElementWindow, bctWindow, TBuildingWindowEnum, 3> {
    friend TModelBuildingElementKindOf;

public:
    using TModelBuildingElementKindOf::TModelBuildingElementKindOf;
    TBuildingWindowIsoEnum* GetGlazingType() { return &FGlazing; }

protected:
    void CopyOwn(const TModelBuildingElementWindow& source) { FGlazing.SetType(source.FGlazing.GetType()); }
    void ReinitializeOwn() { FGlazing.SetType(witNone); }
    void ClearOwn() { ReinitializeOwn(); }

private:
    TBuildingWindowIsoEnum FGlazing;
};

class TModelBuildingElementLanding
    : public TModelBuildingElementWithDetailOf<TModelBuildingElementLanding, bctLanding, TBuildingLandingEnum> {
public:
    using TModelBuildingElementWithDetailOf::TModelBuildingElementWithDetailOf;
};

class TModelBuildingElementStair
    : public TModelBuildingElementWithDetailOf<TModelBuildingElementStair, bctStair, TBuildingStairEnum> {
public:
    using TModelBuildingElementWithDetailOf::TModelBuildingElementWithDetailOf;
};

/// The element factory of the reader of stored elements.
class TBuildingElementHelperClass {
public:
    TBuildingElementHelperClass() = delete;

    /// The class GUID of the data-access object the factory attaches to every element it makes.
    static core::TGuid ElementDalGuid();

    /// A plain element (whatever ElementType says; its type stays none) under Parent and Owner,
    /// with the data-access object of ElementDalGuid from Dals attached. No parent:
    /// EModelParentException; no list: EModelNullReferenceException; a list without that object:
    /// EDalCoreDalNotFoundException, and no element is handed out.
    static std::unique_ptr<TModelBuildingElement> CreateElement(TBuildingElementType elementType,
                                                                TModelBuildingElementReference* parent,
                                                                core::TDalCoreList* dals, core::TModelCore* owner);
    /// The stored code through the element-type enumeration (an unknown code is logged and read as none).
    static std::unique_ptr<TModelBuildingElement> CreateElementByID(int elementTypeID, TModelBuildingElementReference* parent,
                                                                    core::TDalCoreList* dals, core::TModelCore* owner);
};

} // namespace domain
