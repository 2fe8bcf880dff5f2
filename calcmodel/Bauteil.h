#pragma once

#include "BasicElement.h"
#include "CodeMappings.h"

#include <QSqlDatabase>
#include <QString>

namespace calc {

class TModelVirRoom;

// Database errors of element operations since the start of the run; an element command compares
// the count before and after to learn that one of its steps failed.
int ElementErrorCount();
// Element error boxes shown since the start of the run.
int ElementErrorBoxCount();
// Shows a database error of an element operation in the element error box (text 2040) with the
// operation's label and, where given, its step marker; counted for ElementErrorCount. A write that
// was skipped because the command's transaction had failed before is counted but not shown: the
// failure itself is told.
void ShowElementError(const QString& label, const std::exception& e, const QString& marker = {});

// The nearest ordinary element before an element (all zero when there is none).
struct TParentData
{
    int BauteilNr = 0;
    unsigned char BauteilTyp = 0; // model numbering
    unsigned char AngrenzArt = 0;
    int AngrenzGeschNr = 0;
    int AngrenzRaumNr = 0;
    double AngrenzTemperatur = 0.0;
    int Himmelsrichtung = 0;
    double Neigung = 0.0;
};

// The effective U-value of an element with an added insulation layer (conductivity W/(m K),
// thickness cm). Without a layer the U-value itself; a U-value of 0 stays 0.
double EffectiveUValue(double uValue, double lambda, double dickeCm);
// Transmission loss of one element, W: 0 for an unheated room, an inside temperature of 0 or below,
// or a temperature difference below 4 K; otherwise effective U x net area x (Ti - Tn). A warmer
// neighbour gives a negative loss.
double ElementTransmissionLoss(bool heated, double insideTemperature, double neighbourTemperature, double uValue,
                               double lambda, double dickeCm, double netArea);

// Cursor over the current element row of the element data module's dataset (table Bauteil): every
// edit of an element goes through its setters, which write the column and recompute what depends on
// it (areas, loss). The room is the one whose elements the dataset shows; not owned.
class TBauteil : public TBasicElement
{
public:
    explicit TBauteil(TModelVirRoom* room = nullptr);

    void SetKurzBezeichnung(const QString& text) override;
    bool AcceptDataTransfer() override { return false; }
    TSqlDataSet* GetDataSet() override;
    void ReadRow() override;
    void Refresh() override;
    void UpdateDerivedFields() override;
    // Appends a row of the kind with its defaults at the end of the room's list or in front of the
    // current element, and posts it; false (the user has been told) when that was not possible.
    bool Add(bool atEnd, unsigned char kind) override;
    bool Delete() override;
    void Clear(bool keys) override;
    void AfterPost() override;
    bool CanMove(bool up) override;
    void Move(bool up) override;

    int GetNewBauteilNr();
    TParentData GetParentData();
    // Makes the element a deduction of the ordinary element before it, or an ordinary element again
    // (only the last deduction of a parent); refusals are shown.
    void SetIstAbzugsFlaeche(bool deduction);
    // Changes the kind under the deduction rules; a wall or roof gives up its deductions.
    void SetBauteilTyp(unsigned char kind);
    // The kinds the element may take: those its parent admits for a deduction, else all ten.
    TKindSet GetZulBauteilTypen();

    void SetAngrenzArt(unsigned char adjacency);
    void SetAngrenzTemperatur(double degrees);
    void SetHimmelsrichtung(int degrees);
    void SetIstRechteckig(bool rectangular);
    void SetLaenge(double metres);
    void SetBreite(double metres);
    void SetBruttoFlaecheEinzeln(double area);
    void SetKatalog_ID(int id);
    void SetU_Wert(double uValue);
    void SetLambda(double lambda);
    void SetDicke(double cm);

    bool GetHatAbzugsflaechen();
    TKindSet GetZulAngrenzArten() const { return AdmissibleAdjacencyKinds(BauteilTyp); }
    bool IstZulaessigeKatalog_ID();
    void CheckKatalog_ID();
    void ApplyLastValues();
    void UpdateKurzBezeichnung();
    void UpdateParentAbzugsflaeche();
    void RefreshAbzugsflaechen();
    void UpdateBruttoFlaecheEinzeln();
    void UpdateBruttoFlaeche();
    void UpdateNettoFlaeche();
    void UpdateTransmissionsWaermeVerlust();
    double CalcTransmissionsWaermeVerlust() const;

    TModelVirRoom* Room() const { return FRoom; }
    void SetRoom(TModelVirRoom* room) { FRoom = room; }

    int GebaeudeNr = 0;
    int GeschossNr = 0;
    int RaumNr = 0;
    int BauteilNr = 0;
    bool IstAbzugsflaeche = false;
    unsigned char BauteilTyp = bkNone; // model numbering
    int ParentBauteilNr = 0;
    bool HatAbzugsflaechen = false;
    int Himmelsrichtung = 0;
    double Laenge = 0.0;
    double Breite = 0.0;
    bool IstRechteckig = true;
    bool IstRaumhoch = false;
    double BruttoFlaecheEinzeln = 0.0;
    double BruttoFlaeche = 0.0;
    double AbzugsFlaeche = 0.0;
    double NettoFlaeche = 0.0;
    unsigned char AngrenzArt = akNone;
    double AngrenzTemperatur = 0.0;
    int Katalog_ID = 0;
    double U_Wert = 0.0;
    double TransmissionsWaermeVerlust = 0.0;
    int InnenTemperatur = 0;
    // The parent whose deduction area is recomputed after the next post; 0 for none.
    int FormerParentBauteilNr = 0;
    double Lambda = 0.0;
    double Dicke = 0.0;

private:
    int MaxOrdNr();
    int GetOrdNr(bool atEnd, int before);
    int GetHimmelsrichtung(int ordnungsNummer);
    // Every row of the room behind the element moves up one place.
    void Aufruecken();
    QSqlDatabase Db();
    void WriteField(const char* column, const QVariant& value);
    bool WriteFloat(double& field, double value, const char* column);
    int FWrites = 0;
    TModelVirRoom* FRoom = nullptr;
};

// Last catalogue id and U-value per element kind and adjacency; zero-filled, and nothing stores
// into it.
class TLast
{
public:
    struct TEntry { int KatalogId = 0; double UWert = 0.0; };
    // nullptr for a combination without an entry; the adjacency is ignored for AF, AT, DF, DA, IF, IT.
    static TEntry* GetEntry(unsigned char kind, unsigned char adjacency);
};

// Deduction area, net area and loss of an element row recomputed in the table, by the same loss
// rule as every element (the room gives the heated flag and the inside temperature; without a
// room the row's stored inside temperature counts). False after a database error.
bool AbzugsflaecheAktualisieren(const QSqlDatabase& db, const TModelVirRoom* room, int gebaeudeNr, int geschossNr,
                                int raumNr, int bauteilNr);
// Sum of the gross areas of the element's deductions; 0 after a database error.
double getAbzugsflaeche(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int bauteilNr);
bool getBauteilHatAbzugsflaechen(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int bauteilNr);
// Every row of the room from an order number on moves by delta places and gets the short text of
// its new number; raises environment::EDatabaseError.
void ShiftElementRows(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int firstOrder, int delta);
// "<n>" (padded with a blank to two places), a blank and the kind's name.
QString BuildKurzBezeichnung(int ordnungsNummer, int kind);

} // namespace calc
