/*
 * Passes delete, sort-number and change-notice calls on to the project's ten container lists, and
 * copies a project. Copy adds only the five property texts to what the component copy does;
 * container lists and options are not touched by it here.
 */
#include "modProject.h"

namespace core {

bool TModelProjectProperties::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    return CopyOwnFields<TModelProjectProperties>(source, result,
                                                  [this](const TModelProjectProperties& s) { Texts = s.Texts; });
}

bool TModelProject::Copy(const TModelBase* source)
{
    // Runs before the class check, so component fields may already have changed when the exception
    // below is thrown.
    const bool result = TModelComponent::Copy(source);
    const auto* project = dynamic_cast<const TModelProject*>(source);
    if (!project)
        throw EModelCopyException(typeid(*this), typeid(*source),
                                  QStringLiteral("Invalid ClassType %1.copy(%2)")
                                      .arg(ClassNameOf(this), ClassNameOf(source)),
                                  0);
    try {
        if (!FProperties.Copy(&project->FProperties))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return result;
}

TModelContainerList* TModelProject::GetContainerList(int number)
{
    // Numbers count from 1, the array from 0: 3 gives FContainers[2], the list GetBIMList returns,
    // while 0 and 11 give null.
    return number >= 1 && number <= ContainerListCount ? &FContainers[number - 1] : nullptr;
}

bool TModelProject::DeleteObject()
{
    for (auto& list : FContainers)
        list.DeleteObjects();
    FOptions.DeleteObjects();
    return true;
}

void TModelProject::UpdateSortNumbers()
{
    for (auto& list : FContainers)
        list.UpdateObjectsSortNumber();
}

void TModelProject::OnModelChange(TModelCore* sender, TModelBase* obj, bool flag)
{
    for (auto& list : FContainers)
        list.DoNotifyModelChange(sender, obj, flag);
}

} // namespace core
