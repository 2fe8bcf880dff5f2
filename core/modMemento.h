#pragma once

// Mementos: a snapshot of a model object's base state that can be written back.

#include "modCore.h"

namespace core {

class TModelMemento {
public:
    virtual ~TModelMemento() = default;
    /// Takes a snapshot of Obj. No object: EModelClassException "Obj = nil".
    virtual void SetMemento(TModelBase* obj);
    /// Writes the snapshot into Obj. No object: EModelClassException "Obj = nil".
    virtual void GetMemento(TModelBase* obj);
    TModelBase* GetObject() const { return FObject; }

private:
    TModelBase* FObject = nullptr;
};

/// Snapshot of ID, UUID, SN and the three descriptions.
class TModelBaseMemento : public TModelMemento {
public:
    void SetMemento(TModelBase* obj) override;
    /// Writes through the setters, so a changed description notifies and an unchanged one does not.
    void GetMemento(TModelBase* obj) override;

protected:
    /// Narrower mementos accept only their class; checked after the base part is taken or written,
    /// raising EModelCastException "Invalid ClassType %s.SetMemento(%s)" / "...GetMemento(%s)".
    virtual bool Accepts(const TModelBase*) const { return true; }

private:
    void CheckAccepted(const TModelBase* obj, const char* operation) const;

    int FID = -1;
    TGuid FUUID = TGuid::Null();
    int FSN = 0;
    QString FShortDescription;
    QString FLongDescription;
    QString FInfoDescription;
};

class TModelCoreMemento : public TModelBaseMemento {
protected:
    bool Accepts(const TModelBase* obj) const override;
};

class TModelPropertyMemento : public TModelBaseMemento {
protected:
    bool Accepts(const TModelBase* obj) const override;
};

} // namespace core
