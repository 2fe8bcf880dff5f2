/*
 * Copies the base fields of a model object and writes them back to that object or another one.
 * Both directions first reject a missing object and remember the given one, then move the fields,
 * and finally let the virtual Accepts judge the class.
 */
#include "modMemento.h"

namespace core {

namespace {
void CheckObject(TModelBase* obj)
{
    if (!obj)
        throw EModelClassException(QStringLiteral("Obj = nil"));
}
} // namespace

void TModelMemento::SetMemento(TModelBase* obj)
{
    CheckObject(obj);
    FObject = obj;
}

void TModelMemento::GetMemento(TModelBase* obj)
{
    CheckObject(obj);
    FObject = obj;
}

void TModelBaseMemento::SetMemento(TModelBase* obj)
{
    TModelMemento::SetMemento(obj);
    FID = obj->GetID();
    FUUID = obj->GetUUID();
    FSN = obj->GetSN();
    FShortDescription = obj->GetShortDescription();
    FLongDescription = obj->GetLongDescription();
    FInfoDescription = obj->GetInfoDescription();
    // The fields are already taken when this raises, so the memento then holds the rejected
    // object's values.
    CheckAccepted(obj, "SetMemento");
}

void TModelBaseMemento::GetMemento(TModelBase* obj)
{
    TModelMemento::GetMemento(obj);
    obj->SetID(FID);
    obj->SetUUID(FUUID);
    obj->SetSN(FSN);
    obj->SetShortDescription(FShortDescription);
    obj->SetLongDescription(FLongDescription);
    obj->SetInfoDescription(FInfoDescription);
    // A rejected object has already been overwritten at this point; the exception does not undo
    // the setters.
    CheckAccepted(obj, "GetMemento");
}

void TModelBaseMemento::CheckAccepted(const TModelBase* obj, const char* operation) const
{
    if (!Accepts(obj))
        throw EModelCastException(QStringLiteral("Invalid ClassType %1.%2(%3)")
                                      .arg(ClassNameOf(this), QLatin1String(operation), ClassNameOf(obj)));
}

bool TModelCoreMemento::Accepts(const TModelBase* obj) const
{
    // The cast also accepts classes derived from TModelCore.
    return dynamic_cast<const TModelCore*>(obj) != nullptr;
}

bool TModelPropertyMemento::Accepts(const TModelBase* obj) const
{
    return dynamic_cast<const TModelProperty*>(obj) != nullptr;
}

} // namespace core
