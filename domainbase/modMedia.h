#pragma once

// A file attached to the model: a drawing, a picture, a document or the geometry of a building,
// named by a folder part and a name part and classified by its file format. Base of the building
// media and of the catalogue media.

#include "modComponent.h"
#include "modList.h"
#include "modMediaTypes.h"

#include <memory>

namespace domain {

class TModelMediaComponent : public core::TModelComponent {
public:
    using TModelComponent::TModelComponent;
};

class TModelMedia : public TModelMediaComponent {
public:
    TModelMedia() = default;
    TModelMedia(core::TModelCore* parent, core::TModelCore* owner) : TModelMediaComponent(parent, owner) {}

    TMediaEnum* GetMediaType() const { return FMediaType.get(); }
    /// The setters assign only a different text.
    void SetMediaName(const QString& value);
    QString GetMediaName() const { return FMediaName; }
    void SetMediaLink(const QString& value);
    QString GetMediaLink() const { return FMediaLink; }
    /// Link, name, a point and the extension, joined without a separator between link and name;
    /// empty when the name or the link is empty or the type is none.
    QString GetFileName() const;

    /// The component copy; a source that is no media object raises EModelCastException
    /// "Invalid ClassType %s.copy(%s)"; then the type and the four texts.
    bool Copy(const core::TModelBase* source) override;

    // Two further texts of a medium, only emptied and copied here.
    QString Note;
    QString Source;

private:
    std::unique_ptr<TMediaEnum> FMediaType = std::make_unique<TMediaEnum>();
    QString FMediaName;
    QString FMediaLink;
};

class TModelMediaList : public core::TModelCoreListOf<TModelMedia> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};

} // namespace domain
