#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace calc {

class TModelVirCore;

// Message kinds as the result pages show them (the object states run the other way round).
enum : unsigned char { mkFehler = 1, mkWarnung = 2, mkHinweis = 3 };

// One finding of a check or a calculation, with its complete translated text.
class TMeldung
{
public:
    static std::unique_ptr<TMeldung> Create(const QString& text, unsigned char kind);
    static std::unique_ptr<TMeldung> CreateWithPage(const QString& text, unsigned char kind, int page);
    static std::unique_ptr<TMeldung> CreateForObject(TModelVirCore* target, const QString& text, unsigned char kind);
    static std::unique_ptr<TMeldung> CreateForObjectWithPage(TModelVirCore* target, const QString& text,
                                                             unsigned char kind, int page);

    const QString& GetText() const { return FText; }
    unsigned char GetKind() const { return FKind; }
    int GetPage() const { return FPage; }
    // Not owned; nil when the message is about the list's owner.
    TModelVirCore* GetTarget() const { return FTarget; }

private:
    TMeldung(TModelVirCore* target, const QString& text, unsigned char kind, int page);

    QString FText;
    unsigned char FKind = 0;
    int FPage = 0;
    TModelVirCore* FTarget = nullptr;
};

// Owning, ordered list of messages.
class TMeldungsListe
{
public:
    void Add(std::unique_ptr<TMeldung> message);
    void Clear();
    // Removes every message of exactly that text.
    void RemoveText(const QString& text);
    // Removes every message drop says so of.
    void RemoveIf(const std::function<bool(const TMeldung&)>& drop);
    int Count() const { return static_cast<int>(FItems.size()); }
    // Position must lie in 0..Count-1.
    TMeldung* GetItem(int position) const;

private:
    std::vector<std::unique_ptr<TMeldung>> FItems;
};

// Forward iterator over a message list; starts before the first message.
class TMeldungIterator
{
public:
    explicit TMeldungIterator(const TMeldungsListe* list) : FList(list) {}

    void Reset() { FPosition = -1; }
    bool Next();
    TMeldung* Current() const;

private:
    const TMeldungsListe* FList = nullptr;
    int FPosition = -1;
};

} // namespace calc
