/*
 * Implements the texts, the file name and the copy of a media object. GetFileName joins link, name
 * and the extension that MediaTypeToExtension looks up by the type's position.
 */
#include "modMedia.h"

#include <iterator>

namespace domain {

QString MediaTypeToExtension(TMediaType value)
{
    static constexpr const char* extensions[] = {"?",   "zip", "dwg", "dxf", "gz",  "xls", "chm", "ppt", "doc",
                                                 "pdf", "rtf", "xml", "mp2", "gif", "jpg", "png", "tiff", "ico",
                                                 "csv", "css", "html", "txt", "geo", "wmf", "emf", "bmp"};
    // Compares the lengths only, so an inserted media type needs its extension at the same
    // position.
    static_assert(std::size(extensions) == std::size(MediaTypeMembers));
    const auto index = static_cast<std::size_t>(value);
    // metMpeg is 12 and gives "mp2"; 26 is past the end and gives "?".
    return QString::fromLatin1(index < std::size(extensions) ? extensions[index] : "?");
}

void TModelMedia::SetMediaName(const QString& value)
{
    if (value != FMediaName)
        FMediaName = value;
}

void TModelMedia::SetMediaLink(const QString& value)
{
    if (value != FMediaLink)
        FMediaLink = value;
}

QString TModelMedia::GetFileName() const
{
    if (FMediaName.isEmpty() || FMediaLink.isEmpty() || !FMediaType->IsAssigned())
        return QString();
    // The link must bring its own separator: "plans/", "roof" and metDxf give "plans/roof.dxf".
    // One arg call fills the three places in a single pass, so a %1 inside the link stays text.
    return QStringLiteral("%1%2.%3").arg(FMediaLink, FMediaName, MediaTypeToExtension(FMediaType->GetType()));
}

bool TModelMedia::Copy(const core::TModelBase* source)
{
    const bool result = TModelMediaComponent::Copy(source);
    return CopyOwnFields<TModelMedia>(source, result, [this](const TModelMedia& s) {
        FMediaType->SetType(s.FMediaType->GetType());
        Note = s.Note;
        Source = s.Source;
        FMediaName = s.FMediaName;
        FMediaLink = s.FMediaLink;
    });
}

} // namespace domain
