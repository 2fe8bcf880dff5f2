#include "Bauteil.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "SqlDataSet.h"
#include "modBuilding.h"
#include "modVirBauteil.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "Numbers.h"

#include <cmath>

using environment::FloatsDiffer;
using environment::FloatsEqual;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {

inline constexpr int txtElementDbError = 2040;

void ShowElementError(const QString& label, const std::exception& e, const QString& marker = {})
{
    environment::ShowTextErrorBoxFmt(txtElementDbError, marker, label + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
}

} // namespace

double EffectiveUValue(double uValue, double lambda, double dickeCm)
{
    if (FloatsEqual(lambda, 0.0) || FloatsEqual(dickeCm, 0.0))
        return uValue;
    // The layer's resistance adds to the element's; an element without U-value stays without.
    if (FloatsEqual(uValue, 0.0))
        return 0.0;
    return 1.0 / (1.0 / uValue + (dickeCm / 100.0) / lambda);
}

double ElementTransmissionLoss(bool heated, double insideTemperature, double neighbourTemperature, double uValue,
                               double lambda, double dickeCm, double netArea)
{
    if (!heated || insideTemperature <= 0.0 || std::fabs(insideTemperature - neighbourTemperature) < 4.0)
        return 0.0;
    return EffectiveUValue(uValue, lambda, dickeCm) * netArea * (insideTemperature - neighbourTemperature);
}

QString BuildKurzBezeichnung(int ordnungsNummer, int kind)
{
    QString text = QString::number(ordnungsNummer);
    if (text.size() == 1)
        text += QLatin1Char(' ');
    return text + QLatin1Char(' ') + GetBauteilKindName(kind);
}

double getAbzugsflaeche(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int bauteilNr)
{
    try {
        return SafeVarToFloat(ScalarSql(db, QStringLiteral("select sum(BruttoFlaeche) from Bauteil where GebaeudeNr = :Geb "
                                                           "and GeschossNr = :Gesch and RaumNr = :Raum and ParentBauteilNr = :Nr"),
                                        {{"Geb", gebaeudeNr}, {"Gesch", geschossNr}, {"Raum", raumNr}, {"Nr", bauteilNr}}));
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" Bauteil.getAbzugsflaeche"), e);
        return 0.0;
    }
}

namespace {
bool HasDeductions(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int bauteilNr, const char* label)
{
    try {
        return ScalarSql(db, QStringLiteral("select LfdNr from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                            "and RaumNr = :Raum and ParentBauteilNr = :Nr limit 1"),
                         {{"Geb", gebaeudeNr}, {"Gesch", geschossNr}, {"Raum", raumNr}, {"Nr", bauteilNr}})
            .isValid();
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QLatin1String(label), e);
        return false;
    }
}
} // namespace

bool getBauteilHatAbzugsflaechen(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int bauteilNr)
{
    return HasDeductions(db, gebaeudeNr, geschossNr, raumNr, bauteilNr, " Bauteil.getBauteilHatAbzugsflaechen");
}

bool AbzugsflaecheAktualisieren(const QSqlDatabase& db, const TModelVirRoom* room, int gebaeudeNr, int geschossNr,
                                int raumNr, int bauteilNr)
{
    const double deduction = getAbzugsflaeche(db, gebaeudeNr, geschossNr, raumNr, bauteilNr);
    try {
        QSqlQuery q = ExecSql(db, QStringLiteral("select BruttoFlaeche, Lambda, Dicke, U_Wert, AngrenzTemperatur, InnenTemperatur "
                                                 "from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch and "
                                                 "RaumNr = :Raum and BauteilNr = :Nr"),
                              {{"Geb", gebaeudeNr}, {"Gesch", geschossNr}, {"Raum", raumNr}, {"Nr", bauteilNr}});
        if (!q.next())
            return true;
        const double net = SafeVarToFloat(q.value(0)) - deduction;
        const bool heated = room ? room->Beheizt : true;
        const double inside = room ? room->NormInnenTemperatur : SafeVarToInt(q.value(5));
        const double loss = ElementTransmissionLoss(heated, inside, SafeVarToFloat(q.value(4)), SafeVarToFloat(q.value(3)),
                                                    SafeVarToFloat(q.value(1)), SafeVarToFloat(q.value(2)), net);
        q.finish();
        ExecSql(db, QStringLiteral("update Bauteil set AbzugsFlaeche = :Abzug, NettoFlaeche = :Netto, "
                                   "TransmissionsWaermeVerlust = :Loss where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                   "and RaumNr = :Raum and BauteilNr = :Nr"),
                {{"Abzug", deduction}, {"Netto", net}, {"Loss", loss}, {"Geb", gebaeudeNr}, {"Gesch", geschossNr},
                 {"Raum", raumNr}, {"Nr", bauteilNr}});
        return true;
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" Bauteil.AbzugsflaecheAktualisieren"), e);
        return false;
    }
}

TLast::TEntry* TLast::GetEntry(unsigned char kind, unsigned char adjacency)
{
    static TEntry entries[16];
    switch (kind) {
    case bkAF: return &entries[0];
    case bkAT: return &entries[1];
    case bkAW: return adjacency == akAussenluft ? &entries[2] : adjacency == akErdreich ? &entries[3] : nullptr;
    case bkDF: return &entries[4];
    case bkDA: return &entries[5];
    case bkDE: return adjacency == akUnbeheizt ? &entries[6] : adjacency == akBeheizt ? &entries[7] : nullptr;
    case bkFB: return adjacency >= akAussenluft && adjacency <= akBeheizt ? &entries[7 + adjacency] : nullptr;
    case bkIF: return &entries[12];
    case bkIT: return &entries[13];
    case bkIW: return adjacency == akUnbeheizt ? &entries[14] : adjacency == akBeheizt ? &entries[15] : nullptr;
    default: return nullptr;
    }
}

TBauteil::TBauteil(TModelVirRoom* room) : FRoom(room)
{
}

TSqlDataSet* TBauteil::GetDataSet()
{
    TdmTabellen* module = dmTabellen();
    return module ? &module->tabBauteil : nullptr;
}

QSqlDatabase TBauteil::Db()
{
    TSqlDataSet* ds = GetDataSet();
    return ds ? ds->Connection() : QSqlDatabase();
}

void TBauteil::WriteField(const char* column, const QVariant& value)
{
    if (!EditRow())
        return;
    GetDataSet()->SetValue(QLatin1String(column), value);
    ++FWrites;
}

bool TBauteil::WriteFloat(double& field, double value, const char* column)
{
    if (!FloatsDiffer(field, value))
        return false;
    field = value;
    WriteField(column, value);
    return true;
}

void TBauteil::SetKurzBezeichnung(const QString& text)
{
    if (!HasRecord() || text == KurzBezeichnung)
        return;
    KurzBezeichnung = text;
    WriteField("KurzBezeichnung", text);
}

void TBauteil::ReadRow()
{
    TSqlDataSet* ds = GetDataSet();
    if (!ds)
        return;
    auto v = [ds](const char* column) { return ds->Value(QLatin1String(column)); };
    LfdNr = SafeVarToInt(v("LfdNr"));
    OrdnungsNummer = SafeVarToInt(v("OrdnungsNummer"));
    KurzBezeichnung = v("KurzBezeichnung").toString();
    GebaeudeNr = SafeVarToInt(v("GebaeudeNr"));
    GeschossNr = SafeVarToInt(v("GeschossNr"));
    RaumNr = SafeVarToInt(v("RaumNr"));
    BauteilNr = SafeVarToInt(v("BauteilNr"));
    IstAbzugsflaeche = SafeVarToBool(v("IstAbzugsflaeche"));
    BauteilTyp = BauteilKindFromTableType(SafeVarToInt(v("BauteilTyp")));
    ParentBauteilNr = SafeVarToInt(v("ParentBauteilNr"));
    Himmelsrichtung = SafeVarToInt(v("Himmelsrichtung"));
    Laenge = SafeVarToFloat(v("Laenge"));
    Breite = SafeVarToFloat(v("Breite"));
    IstRechteckig = SafeVarToBool(v("IstRechteckig"));
    IstRaumhoch = SafeVarToBool(v("IstRaumhoch"));
    BruttoFlaecheEinzeln = SafeVarToFloat(v("BruttoFlaecheEinzeln"));
    BruttoFlaeche = SafeVarToFloat(v("BruttoFlaeche"));
    AbzugsFlaeche = SafeVarToFloat(v("AbzugsFlaeche"));
    NettoFlaeche = SafeVarToFloat(v("NettoFlaeche"));
    AngrenzArt = AdjacencyKindFromTable(SafeVarToInt(v("AngrenzArt")));
    AngrenzTemperatur = SafeVarToFloat(v("AngrenzTemperatur"));
    Katalog_ID = SafeVarToInt(v("Katalog_ID"));
    U_Wert = SafeVarToFloat(v("U_Wert"));
    TransmissionsWaermeVerlust = SafeVarToFloat(v("TransmissionsWaermeVerlust"));
    InnenTemperatur = SafeVarToInt(v("InnenTemperatur"));
    Lambda = SafeVarToFloat(v("Lambda"));
    Dicke = SafeVarToFloat(v("Dicke"));
    HatAbzugsflaechen = !IstAbzugsflaeche && GetHatAbzugsflaechen();
}

void TBauteil::Refresh()
{
    TSqlDataSet* ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        Clear(true);
        return;
    }
    ReadRow();
    UpdateDerivedFields();
}

void TBauteil::UpdateDerivedFields()
{
    if (!HasRecord())
        return;
    const int writesBefore = FWrites;
    UpdateKurzBezeichnung();
    if (!IstAbzugsflaeche && ParentBauteilNr != 0) {
        ParentBauteilNr = 0;
        WriteField("ParentBauteilNr", 0);
    }
    if (BauteilTyp != bkAW && BauteilTyp != bkIW && IstRaumhoch) {
        IstRaumhoch = false;
        WriteField("IstRaumhoch", SqlBool(false));
    }
    if (IstRechteckig) {
        if (IstRaumhoch && FRoom)
            WriteFloat(Laenge, FRoom->RaumHoehe, "Laenge");
        WriteFloat(BruttoFlaecheEinzeln, Laenge * Breite, "BruttoFlaecheEinzeln");
    } else {
        WriteFloat(Laenge, 0.0, "Laenge");
        WriteFloat(Breite, 0.0, "Breite");
    }
    // A deduction whose gross area changes here also brings its parent up to date after the post.
    if (WriteFloat(BruttoFlaeche, BruttoFlaecheEinzeln, "BruttoFlaeche") && IstAbzugsflaeche)
        FormerParentBauteilNr = ParentBauteilNr;
    const double deduction = HatAbzugsflaechen ? getAbzugsflaeche(Db(), GebaeudeNr, GeschossNr, RaumNr, BauteilNr) : 0.0;
    WriteFloat(AbzugsFlaeche, deduction, "AbzugsFlaeche");
    WriteFloat(NettoFlaeche, BruttoFlaeche - AbzugsFlaeche, "NettoFlaeche");
    if (FRoom && InnenTemperatur != FRoom->NormInnenTemperatur) {
        InnenTemperatur = FRoom->NormInnenTemperatur;
        WriteField("InnenTemperatur", InnenTemperatur);
    }
    WriteFloat(TransmissionsWaermeVerlust, CalcTransmissionsWaermeVerlust(), "TransmissionsWaermeVerlust");
    if (FWrites != writesBefore)
        PostRow();
}

bool TBauteil::Add(bool, unsigned char)
{
    return false;
}

bool TBauteil::Delete()
{
    return false;
}

bool TBauteil::CanMove(bool)
{
    return false;
}

void TBauteil::Move(bool)
{
}

void TBauteil::Clear(bool keys)
{
    if (keys) {
        LfdNr = 0;
        GebaeudeNr = 0;
        GeschossNr = 0;
        RaumNr = 0;
        BauteilNr = 0;
        OrdnungsNummer = 0;
    }
    KurzBezeichnung = QStringLiteral("?");
    IstAbzugsflaeche = false;
    ParentBauteilNr = 0;
    Himmelsrichtung = 0;
    BauteilTyp = bkNone;
    HatAbzugsflaechen = false;
    Laenge = Breite = 0.0;
    IstRechteckig = true;
    IstRaumhoch = false;
    BruttoFlaecheEinzeln = BruttoFlaeche = AbzugsFlaeche = NettoFlaeche = 0.0;
    AngrenzArt = akNone;
    AngrenzTemperatur = 0.0;
    Katalog_ID = 0;
    U_Wert = 0.0;
    TransmissionsWaermeVerlust = 0.0;
    Lambda = Dicke = 0.0;
    InnenTemperatur = FRoom ? FRoom->NormInnenTemperatur : 0;
}

void TBauteil::AfterPost()
{
    if (FormerParentBauteilNr <= 0)
        return;
    AbzugsflaecheAktualisieren(Db(), FRoom, GebaeudeNr, GeschossNr, RaumNr, FormerParentBauteilNr);
    FormerParentBauteilNr = 0;
    if (TdmTabellen* module = dmTabellen())
        module->RefreshBauteile();
    RefreshAbzugsflaechen();
}

void TBauteil::RefreshAbzugsflaechen()
{
    TSqlDataSet* ds = GetDataSet();
    TdmTabellen* module = dmTabellen();
    if (!ds || !module || !HasRecord())
        return;
    const int lfdNr = LfdNr;
    const int bauteilNr = BauteilNr;
    TEventsOff eventsOff(*module);
    ds->Next();
    while (!ds->Eof() && SafeVarToInt(ds->Value(QStringLiteral("ParentBauteilNr"))) == bauteilNr) {
        ReadRow();
        UpdateDerivedFields();
        ds->Next();
    }
    if (ds->Locate(QStringLiteral("LfdNr"), lfdNr)) {
        ReadRow();
        UpdateDerivedFields();
    }
}

void TBauteil::SetAngrenzArt(unsigned char adjacency)
{
    if (!HasRecord() || adjacency == AngrenzArt)
        return;
    AngrenzArt = adjacency;
    WriteField("AngrenzArt", AdjacencyKindToTable(adjacency));
    const TModelVirProject* project = FRoom ? FRoom->Project : nullptr;
    if (project && adjacency == akAussenluft)
        WriteFloat(AngrenzTemperatur, project->DesignOutdoorTemperature(), "AngrenzTemperatur");
    else if (project && adjacency == akErdreich)
        WriteFloat(AngrenzTemperatur, project->AnnualMeanTemperature(), "AngrenzTemperatur");
    UpdateTransmissionsWaermeVerlust();
}

void TBauteil::SetAngrenzTemperatur(double degrees)
{
    if (HasRecord() && WriteFloat(AngrenzTemperatur, degrees, "AngrenzTemperatur"))
        UpdateTransmissionsWaermeVerlust();
}

void TBauteil::SetHimmelsrichtung(int degrees)
{
    if (!HasRecord() || degrees == Himmelsrichtung)
        return;
    Himmelsrichtung = degrees;
    WriteField("Himmelsrichtung", degrees);
    if (!HatAbzugsflaechen)
        return;
    try {
        ExecSql(Db(), QStringLiteral("update Bauteil set Himmelsrichtung = :Dir where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                     "and RaumNr = :Raum and ParentBauteilNr = :Nr"),
                {{"Dir", degrees}, {"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Nr", BauteilNr}});
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TBauteil.SetHimmelsrichtung"), e);
    }
}

void TBauteil::SetIstRechteckig(bool rectangular)
{
    if (!HasRecord() || rectangular == IstRechteckig)
        return;
    IstRechteckig = rectangular;
    WriteField("IstRechteckig", SqlBool(rectangular));
    WriteFloat(Breite, 0.0, "Breite");
    const bool roomHigh = rectangular && (BauteilTyp == bkAW || BauteilTyp == bkIW);
    WriteFloat(Laenge, roomHigh && FRoom ? FRoom->RaumHoehe : 0.0, "Laenge");
    UpdateBruttoFlaecheEinzeln();
}

void TBauteil::SetLaenge(double metres)
{
    if (!HasRecord() || !WriteFloat(Laenge, metres, "Laenge"))
        return;
    const bool roomHigh = FRoom && FloatsEqual(metres, FRoom->RaumHoehe);
    if (roomHigh != IstRaumhoch) {
        IstRaumhoch = roomHigh;
        WriteField("IstRaumhoch", SqlBool(roomHigh));
    }
    UpdateBruttoFlaecheEinzeln();
}

void TBauteil::SetBreite(double metres)
{
    if (HasRecord() && WriteFloat(Breite, metres, "Breite"))
        UpdateBruttoFlaecheEinzeln();
}

void TBauteil::SetBruttoFlaecheEinzeln(double area)
{
    if (!HasRecord() || IstRechteckig || !WriteFloat(BruttoFlaecheEinzeln, area, "BruttoFlaecheEinzeln"))
        return;
    WriteFloat(Breite, 0.0, "Breite");
    WriteFloat(Laenge, 0.0, "Laenge");
    UpdateBruttoFlaeche();
}

void TBauteil::SetKatalog_ID(int id)
{
    if (!HasRecord() || id == Katalog_ID)
        return;
    double uValue = 0.0;
    if (id >= 1) {
        try {
            uValue = SafeVarToFloat(ScalarSql(Db(), QStringLiteral("select [U-Wert] from BauteilKatalog where Bauteil_ID = :Id"),
                                              {{"Id", id}}));
        } catch (const environment::EDatabaseError& e) {
            ShowElementError(QStringLiteral(" TBauteil.SetKatalog_ID"), e);
            return;
        }
    }
    Katalog_ID = id;
    WriteField("Katalog_ID", id);
    if (WriteFloat(U_Wert, uValue, "U_Wert"))
        UpdateTransmissionsWaermeVerlust();
}

void TBauteil::SetU_Wert(double uValue)
{
    if (!HasRecord() || !WriteFloat(U_Wert, uValue, "U_Wert"))
        return;
    if (Katalog_ID != 0) {
        Katalog_ID = 0;
        WriteField("Katalog_ID", 0);
    }
    UpdateTransmissionsWaermeVerlust();
}

void TBauteil::SetLambda(double lambda)
{
    if (HasRecord() && WriteFloat(Lambda, lambda, "Lambda"))
        UpdateTransmissionsWaermeVerlust();
}

void TBauteil::SetDicke(double cm)
{
    if (HasRecord() && WriteFloat(Dicke, cm, "Dicke"))
        UpdateTransmissionsWaermeVerlust();
}

bool TBauteil::GetHatAbzugsflaechen()
{
    return HasDeductions(Db(), GebaeudeNr, GeschossNr, RaumNr, BauteilNr, " TBauteil.GetHatAbzugsflaechen");
}

bool TBauteil::IstZulaessigeKatalog_ID()
{
    if (Katalog_ID <= 0 || BauteilTyp == bkNone || AngrenzArt == akNone)
        return false;
    try {
        QSqlQuery q = ExecSql(Db(), QStringLiteral("select Kennzeichen, Angrenzbedingung from BauteilKatalog where Bauteil_ID = :Id"),
                              {{"Id", Katalog_ID}});
        return q.next() && q.value(0).toString().contains(GetBauteilKindCode(BauteilTyp)) &&
               q.value(1).toString().contains(GetAdjacencyLetter(AngrenzArt));
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" Bauteil.IstZulaessigeKatalog_ID:"), e);
        return false;
    }
}

void TBauteil::CheckKatalog_ID()
{
    if (Katalog_ID > 0 && !IstZulaessigeKatalog_ID()) {
        Katalog_ID = 0;
        WriteField("Katalog_ID", 0);
    }
    if (Katalog_ID == 0 && FloatsEqual(U_Wert, 0.0))
        ApplyLastValues();
}

void TBauteil::ApplyLastValues()
{
    const bool ignoresAdjacency = BauteilTyp == bkAF || BauteilTyp == bkAT || BauteilTyp == bkDF || BauteilTyp == bkIF ||
                                  BauteilTyp == bkIT;
    const TLast::TEntry* entry = TLast::GetEntry(BauteilTyp, ignoresAdjacency ? static_cast<unsigned char>(akNone) : AngrenzArt);
    if (!entry)
        return;
    Katalog_ID = entry->KatalogId;
    WriteField("Katalog_ID", Katalog_ID);
    U_Wert = entry->UWert;
    WriteField("U_Wert", U_Wert);
}

void TBauteil::UpdateKurzBezeichnung()
{
    const QString text = BuildKurzBezeichnung(OrdnungsNummer, BauteilTyp);
    if (text != KurzBezeichnung) {
        KurzBezeichnung = text;
        WriteField("KurzBezeichnung", text);
    }
}

void TBauteil::UpdateParentAbzugsflaeche()
{
    if (IstAbzugsflaeche && ParentBauteilNr > 0)
        AbzugsflaecheAktualisieren(Db(), FRoom, GebaeudeNr, GeschossNr, RaumNr, ParentBauteilNr);
}

void TBauteil::UpdateBruttoFlaecheEinzeln()
{
    if (WriteFloat(BruttoFlaecheEinzeln, Laenge * Breite, "BruttoFlaecheEinzeln"))
        UpdateBruttoFlaeche();
}

void TBauteil::UpdateBruttoFlaeche()
{
    if (!FloatsDiffer(BruttoFlaeche, BruttoFlaecheEinzeln))
        return;
    if (IstAbzugsflaeche)
        FormerParentBauteilNr = ParentBauteilNr;
    WriteFloat(BruttoFlaeche, BruttoFlaecheEinzeln, "BruttoFlaeche");
    UpdateNettoFlaeche();
}

void TBauteil::UpdateNettoFlaeche()
{
    if (WriteFloat(NettoFlaeche, BruttoFlaeche - AbzugsFlaeche, "NettoFlaeche"))
        UpdateTransmissionsWaermeVerlust();
}

void TBauteil::UpdateTransmissionsWaermeVerlust()
{
    WriteFloat(TransmissionsWaermeVerlust, CalcTransmissionsWaermeVerlust(), "TransmissionsWaermeVerlust");
}

double TBauteil::CalcTransmissionsWaermeVerlust() const
{
    if (!FRoom)
        return 0.0;
    return ElementTransmissionLoss(FRoom->Beheizt, FRoom->NormInnenTemperatur, AngrenzTemperatur, U_Wert, Lambda, Dicke,
                                   NettoFlaeche);
}

} // namespace calc
