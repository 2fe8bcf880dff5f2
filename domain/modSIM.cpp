/*
 * Lets a site enter, leave, copy and reset itself within its site container. Entering, leaving and
 * resetting start with the check that parent and owner are both of the container's class; the
 * unchecked casts of the owner further down rest on it. Each step runs the base class first and
 * then handles the site's region type and five values.
 */
#include "modSIM.h"

using namespace core;

namespace domain {

bool TModelSiteComponent::Copy(const TModelBase* source)
{
    const bool result = TModelComponent::Copy(source);
    const auto& o = RequireCopySource<TModelSiteComponent>(this, source);
    return GuardedCopy(result, [&] { SetID(o.GetID()); });
}

TModelSIM::~TModelSIM() = default;

bool TModelSite::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelSIM, TModelSIM>(exceptionClass);
}

bool TModelSite::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelSiteComponent::DeleteObject();
    // A negative answer from Remove turns into false.
    return static_cast<TModelSIM*>(GetOwner())->GetSites()->Remove(this) >= 0;
}

bool TModelSite::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelSiteComponent::InsertObject();
    return InsertIntoList(*static_cast<TModelSIM*>(GetOwner())->GetSites());
}

bool TModelSite::Copy(const TModelBase* source)
{
    const bool result = TModelSiteComponent::Copy(source);
    const auto& o = RequireCopySource<TModelSite>(this, source);
    return GuardedCopy(result, [&] {
        FSiteType.SetType(o.FSiteType.GetType());
        Values = o.Values;
    });
}

// Unlike Reinitialize, this checks no owner and sets no default name, so it also suits a site
// without a container.
bool TModelSite::Clear()
{
    const bool result = TModelSiteComponent::Clear();
    FSiteType.SetType(sitNone);
    Values.fill(0);
    return result;
}

void TModelSite::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelSiteComponent::Reinitialize();
    SetUniqueLongDescription(static_cast<TModelSIM*>(GetOwner())->GetSites(), QStringLiteral("Umgebung"));
    FSiteType.SetType(sitNone);
    Values.fill(0);
}

} // namespace domain
