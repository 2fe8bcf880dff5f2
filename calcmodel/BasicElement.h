#pragma once

#include <QString>

#include <functional>

namespace calc {

class TSqlDataSet;

// Cursor over one row of an element table: the row's key, order number and short text, and the
// row operations every concrete element implements.
class TBasicElement
{
public:
    virtual ~TBasicElement() = default;

    virtual void SetKurzBezeichnung(const QString& text) = 0;
    virtual bool AcceptDataTransfer() = 0;
    virtual TSqlDataSet* GetDataSet() = 0;
    virtual void ReadRow() = 0;
    virtual void Refresh() = 0;
    virtual void UpdateDerivedFields() = 0;
    virtual bool Add(bool atEnd, unsigned char kind) = 0;
    virtual bool Delete() = 0;
    virtual void Clear(bool keys) = 0;
    virtual void AfterPost() = 0;
    virtual bool CanMove(bool up) = 0;
    virtual void Move(bool up) = 0;

    bool HasRecord() const { return LfdNr > 0; }
    // Puts the current row into edit state (true when it is or already was); false without a
    // dataset or a record, or when the dataset refuses.
    bool EditRow();
    // Posts the current row (nothing to do in browse state); false without a dataset or a record,
    // or when posting fails.
    bool PostRow();

    int LfdNr = 0;
    int OrdnungsNummer = 0;
    QString KurzBezeichnung;
    // Change notice with a level; nothing is called when it is empty.
    std::function<void(unsigned char)> OnChange;
};

// Maps a two-letter element code of imported project files to the catalogue's kind code and
// adjacency letter; the code is compared in capitals. Unknown codes leave both outputs empty.
void MapElementCode(const QString& code, QString& adjacency, bool neighbourUnheated, QString& kind);

} // namespace calc
