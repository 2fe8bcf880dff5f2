/*
 * Builds messages through named factories, keeps them in an owning list and walks that list with
 * an iterator. The list hands out plain pointers, which are valid only until their message is
 * removed or the list is cleared. The iterator holds just a position and reads the list's count
 * afresh on each step.
 */
#include "ProgrammMeldungen.h"

#include <cassert>

namespace calc {

TMeldung::TMeldung(TModelVirCore* target, const QString& text, unsigned char kind, int page)
    : FText(text), FKind(kind), FPage(page), FTarget(target)
{
}

std::unique_ptr<TMeldung> TMeldung::Create(const QString& text, unsigned char kind)
{
    // The constructor is private, so std::make_unique cannot reach it. Without a target or page,
    // nullptr and 0 are stored.
    return std::unique_ptr<TMeldung>(new TMeldung(nullptr, text, kind, 0));
}

std::unique_ptr<TMeldung> TMeldung::CreateWithPage(const QString& text, unsigned char kind, int page)
{
    return std::unique_ptr<TMeldung>(new TMeldung(nullptr, text, kind, page));
}

std::unique_ptr<TMeldung> TMeldung::CreateForObject(TModelVirCore* target, const QString& text, unsigned char kind)
{
    return std::unique_ptr<TMeldung>(new TMeldung(target, text, kind, 0));
}

std::unique_ptr<TMeldung> TMeldung::CreateForObjectWithPage(TModelVirCore* target, const QString& text,
                                                            unsigned char kind, int page)
{
    return std::unique_ptr<TMeldung>(new TMeldung(target, text, kind, page));
}

void TMeldungsListe::Add(std::unique_ptr<TMeldung> message)
{
    // Null is dropped here because RemoveText and RemoveIf dereference every entry unchecked.
    if (message)
        FItems.push_back(std::move(message));
}

void TMeldungsListe::Clear()
{
    FItems.clear();
}

void TMeldungsListe::RemoveText(const QString& text)
{
    std::erase_if(FItems, [&text](const std::unique_ptr<TMeldung>& m) { return m->GetText() == text; });
}

void TMeldungsListe::RemoveIf(const std::function<bool(const TMeldung&)>& drop)
{
    std::erase_if(FItems, [&drop](const std::unique_ptr<TMeldung>& m) { return drop(*m); });
}

TMeldung* TMeldungsListe::GetItem(int position) const
{
    assert(position >= 0 && position < Count());
    // Where assert is compiled out, at() still throws std::out_of_range; a negative position
    // becomes a huge index and throws too.
    return FItems.at(static_cast<size_t>(position)).get();
}

bool TMeldungIterator::Next()
{
    // With two messages the position goes -1, 0, 1; the next call returns false and stays at 1, so
    // Current still gives the last message.
    if (!FList || FPosition >= FList->Count() - 1)
        return false;
    ++FPosition;
    return true;
}

TMeldung* TMeldungIterator::Current() const
{
    if (!FList || FPosition < 0 || FPosition >= FList->Count())
        return nullptr;
    return FList->GetItem(FPosition);
}

} // namespace calc
