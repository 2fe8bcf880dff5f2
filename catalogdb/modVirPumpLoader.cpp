/*
 * Reads pump curve rows with one SQL statement per loader and builds catalogue objects from them
 * under the root. Execute takes the rows from the kept copy or the database and gives them to the
 * loader's Walk, which goes through them once and calls BeginCatalog, BeginBasis, BeginSize and
 * AddRowPoints as the row values change. TRun carries the open catalogue, pump and record from row
 * to row, so these steps depend on their order, and a null in it makes later steps skip. gKept is
 * shared by the whole process under gKeptLock.
 */
#include "modVirPumpLoader.h"

#include "ADODMLCommand.h"
#include "CatalogTable.h"
#include "FileUtils.h"
#include "frmMeldungI18N.h"
#include "dalADOProvider.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <mutex>

namespace catalogdb {

using namespace catalog;
using core::TDalProvider;
using core::TGuid;

namespace {

using TCurveRow = TModelVireltoPumpLoaderBase::TCurveRow;
using TCurveRows = TModelVireltoPumpLoaderBase::TCurveRows;

// The rows of a statement as the walk reads them; the columns are looked up by name once.
TCurveRows ReadCurveRows(QSqlQuery& query)
{
    const QSqlRecord columns = query.record();
    struct TColumn {
        const char* Name;
        QVariant TCurveRow::*Field;
    };
    static const TColumn named[] = {
        {"KennName", &TCurveRow::KennName},           {"Fest", &TCurveRow::Fest},
        {"BasisGUID", &TCurveRow::BasisGUID},         {"DimGUID", &TCurveRow::DimGUID},
        {"HerstellerID", &TCurveRow::HerstellerID},   {"HerstellerName", &TCurveRow::HerstellerName},
        {"EnergieLabel", &TCurveRow::EnergieLabel},   {"Nennweite", &TCurveRow::Nennweite},
        {"MaxVolumenstrom", &TCurveRow::MaxVolumenstrom}, {"MinFoerdehoehe", &TCurveRow::MinFoerdehoehe},
        {"MaxFoerdehoehe", &TCurveRow::MaxFoerdehoehe}, {"Zwillingspumpe", &TCurveRow::Zwillingspumpe},
        {"ImageName", &TCurveRow::ImageName},         {"Volumenstrom", &TCurveRow::Volumenstrom}};
    // A column the statement does not select is left out here, and its field stays as the new row
    // was made: the user statement has no BasisGUID, DimGUID or Zwillingspumpe, the fixed one no
    // HerstellerName.
    std::vector<std::pair<int, QVariant TCurveRow::*>> fields;
    for (const TColumn& column : named)
        if (const int index = columns.indexOf(QLatin1String(column.Name)); index >= 0)
            fields.emplace_back(index, column.Field);
    int stages[8];
    for (int stage = 1; stage <= 8; ++stage)
        stages[stage - 1] = columns.indexOf(QStringLiteral("Stufe%1").arg(stage));
    TCurveRows rows;
    while (query.next()) {
        TCurveRow& row = rows.emplace_back();
        for (const auto& [index, field] : fields)
            row.*field = query.value(index);
        for (int stage = 0; stage < 8; ++stage)
            if (stages[stage] >= 0)
                row.Stages[stage] = query.value(stages[stage]);
    }
    return rows;
}

// Walk opens a new maker, pump or size when a value differs from the row before, so it relies on
// this ORDER BY. The inner join leaves out names without curve rows. The text is part of the key,
// so the loader and FixedCurvesKept must both take it from here.
QString FixedCurvesSql()
{
    return QStringLiteral(
        "SELECT KennlinienFestNamen.NameID, KennlinienFestNamen.KennName, KennlinienFestNamen.Fest, "
        "KennlinienFestNamen.BasisGUID, KennlinienFestNamen.DimGUID, KennlinienFestNamen.HerstellerID, "
        "KennlinienFestNamen.SortID, KennlinienFestNamen.EnergieLabel, KennlinienFestNamen.Nennweite, "
        "KennlinienFestNamen.MaxVolumenstrom, KennlinienFestNamen.MinFoerdehoehe, KennlinienFestNamen.MaxFoerdehoehe, "
        "KennlinienFestNamen.Zwillingspumpe, KennlinienFestNamen.ImageName, KennlinienFest.KennId, "
        "KennlinienFest.Volumenstrom, KennlinienFest.Stufe1, KennlinienFest.Stufe2, KennlinienFest.Stufe3, "
        "KennlinienFest.Stufe4, KennlinienFest.Stufe5, KennlinienFest.Stufe6, KennlinienFest.Stufe7, "
        "KennlinienFest.Stufe8 FROM KennlinienFest INNER JOIN KennlinienFestNamen ON "
        "KennlinienFest.NameID = KennlinienFestNamen.NameID WHERE KennlinienFestNamen.Zwillingspumpe = 0 "
        "ORDER BY KennlinienFestNamen.HerstellerID, KennlinienFestNamen.SortID, KennlinienFest.KennId");
}

// The rows of the fixed curves, kept with what they were read from: the file with its stamp and
// change counter, the statement, and the language.
struct TKeptCurves {
    QString File;
    environment::TFileStamp Stamp{};
    QByteArray ChangeCounter;
    QString Language;
    QString Sql;
    std::shared_ptr<const TCurveRows> Rows;
};

// Guards gKept. It is held to compare and copy, not while a database is read, so two threads may
// both read the same file and the later store stays.
std::mutex gKeptLock;
TKeptCurves gKept;

// The key of a connection's rows now; none (empty file) for a connection without a file.
TKeptCurves CurrentKey(const QSqlDatabase& connection, const QString& sql)
{
    // File is filled in last: after an early return it is still empty, which means that rows are
    // neither looked up nor kept.
    TKeptCurves key;
    const QString file = connection.databaseName();
    if (file.isEmpty() || file == QLatin1String(":memory:"))
        return key;
    key.Stamp = environment::FileStamp(file);
    if (key.Stamp == environment::TFileStamp{})
        return key;
    // The database file's change counter (header bytes 24..27) rises with every commit, also with
    // one inside the clock tick of the stamp's last read.
    QFile header(file);
    if (!header.open(QIODevice::ReadOnly) || !header.seek(24) || (key.ChangeCounter = header.read(4)).size() != 4)
        return key;
    key.File = file;
    key.Language = environment::CurrentLanguage();
    key.Sql = sql;
    return key;
}

bool SameKey(const TKeptCurves& a, const TKeptCurves& b)
{
    // Testing a.File alone is enough, as the next comparison makes b.File equal to it. The test
    // keeps an unfilled gKept from matching a key without file.
    return !a.File.isEmpty() && a.File == b.File && a.Stamp == b.Stamp && a.ChangeCounter == b.ChangeCounter && a.Language == b.Language && a.Sql == b.Sql;
}

// When InsertObject succeeds, ownership leaves the unique_ptr and the caller gets a borrowed
// pointer. On failure the object is destroyed here and the answer is null, which a caller must
// test before using it.
template <class T>
T* InsertNew(std::unique_ptr<T> object)
{
    if (!object->InsertObject())
        return nullptr;
    return object.release();
}

} // namespace

// A negative head marks a stage without a value. Those before the first point are passed over; the
// first one after a point ends the row. Heads -1, -1, 5, 4, -1, 3, 2, 1 make points for stages 3
// and 4 and the answer 2. With pointNumber 7 they get the IDs 7 and 8, and the caller's counter
// goes on at 9. A head of 0 does make a point.
int AddStagePoints(TModelCatalogPumpTechData& record, double flow, const double (&heads)[8], int& pointNumber)
{
    int made = 0;
    for (int stage = 1; stage <= 8; ++stage) {
        const double head = heads[stage - 1];
        if (head < 0) {
            if (made > 0)
                break;
            continue;
        }
        auto point = std::make_unique<TModelCatalogPumpCharacteristicCurve>();
        point->SetID(pointNumber++);
        point->SetLongDescription(QStringLiteral("Stufe%1").arg(stage));
        point->Stage = stage;
        point->Flow = flow;
        point->Head = head;
        record.GetCharacteristicCurve()->Add(std::move(point));
        ++made;
    }
    return made;
}

// Takes the key, gets the rows by lookup or SQL, then walks them. A missing root or connection, a
// statement error and an exception out of Walk are recorded and answered with false; objects
// inserted before such an exception are not taken back here.
bool TModelVireltoPumpLoaderBase::Execute()
{
    auto* root = dynamic_cast<TModelTIM*>(GetModel());
    const QSqlDatabase connection = ConnectionOf(GetProvider());
    if (!root || !connection.isValid()) {
        RecordLoaderFailure(*this, QStringLiteral("%1: kein Katalog oder keine Verbindung").arg(GetCaption()));
        return false;
    }
    // The key is taken before the read, so that a file changed while it is read is read again.
    const TKeptCurves key = KeepsRows() ? CurrentKey(connection, Sql()) : TKeptCurves{};
    std::shared_ptr<const TCurveRows> rows;
    if (!key.File.isEmpty()) {
        const std::lock_guard<std::mutex> guard(gKeptLock);
        if (SameKey(gKept, key))
            rows = gKept.Rows;
    }
    // Made even when kept rows are used, since the failure message after Walk takes its class and
    // name from it.
    core::TADODMLCommand command(connection, QStringLiteral("SelectSingle.TModelCatalogPump"), Sql(), root, GetDAL(), 0,
                                 nullptr);
    if (!rows) {
        command.Execute();
        if (command.HasError()) {
            RecordLoaderFailure(*this, command.GetError());
            return false;
        }
        QSqlQuery* query = command.GetRecordset();
        rows = std::make_shared<const TCurveRows>(query ? ReadCurveRows(*query) : TCurveRows{});
        if (!key.File.isEmpty()) {
            const std::lock_guard<std::mutex> guard(gKeptLock);
            gKept = key;
            gKept.Rows = rows;
        }
    }
    try {
        Walk(*root, *rows);
    } catch (const std::exception& e) {
        RecordLoaderFailure(*this, QStringLiteral("%1 %2 %3").arg(core::ClassNameOf(&command), command.GetName(),
                                                                 QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

// Inserts the catalogue first, because its content node is built on it. run.Node is cleared in
// between, so a catalogue that fails to insert does not leave the node of the one before;
// run.Catalog is then null and both walks begin no pump.
void TModelVireltoPumpLoaderBase::BeginCatalog(TModelTIM& root, TRun& run, TModelCatalogManufacturer* maker,
                                               const QString& name)
{
    auto catalog = std::make_unique<TModelCatalog>(&root, &root);
    catalog->SetLongDescription(name);
    // RemoveUserPumps picks its catalogues by this field, comparing it with "User".
    catalog->SetInfoDescription(Kind());
    catalog->SetManufacturer(maker);
    run.Catalog = InsertNew(std::move(catalog));
    run.Node = nullptr;
    if (!run.Catalog)
        return;
    auto node = std::make_unique<TModelCatalogContent>(run.Catalog, run.Catalog);
    node->SetShortDescription(QStringLiteral("Pumpe"));
    node->SetLongDescription(QStringLiteral("Pumpe"));
    node->SetInfoDescription(QStringLiteral("Pumpe"));
    node->SetID(100);
    node->SetSortNum(1);
    node->SetOId(1);
    // A system node, so that the catalogue's pumps are listed where the pump choice looks.
    node->SetContentType(cttSystem);
    run.Node = InsertNew(std::move(node));
}

// Opens a pump: the basis, its entries in catalogue and node, and its picture. run.Catalog must be
// set, as it is used without a test. A null guid leaves the basis the UUID it already has.
void TModelVireltoPumpLoaderBase::BeginBasis(TModelTIM& root, TRun& run, TModelCatalogManufacturer* maker,
                                             const TCurveRow& row, const TGuid& guid, bool twin)
{
    const QString name = TDalProvider::VarToStr(row.KennName);
    auto basis = std::make_unique<TModelCatalogPumpBasis>(&root, &root);
    if (!guid.IsNull())
        basis->SetUUID(guid);
    basis->SetManufacturer(maker);
    basis->SetOId(run.BasisNumber);
    basis->SetShortDescription(name);
    basis->SetLongDescription(name);
    basis->GetPumpBasis()->SetType(ptbCirculatingHeat);
    basis->GetPumpConstruction()->SetType(twin ? ppoTwinSystem : ppoSingle);
    basis->GetPumpDesign()->SetType(dtpNone);
    basis->GetPumpHydraulic()->SetType(TDalProvider::VarToBool(row.Fest) ? phtMultiPass : phtMultiStep);
    // Reset before the insert: should that fail, run.Record is null and AddRowPoints drops the
    // rows that follow instead of giving them to the pump before.
    run.SizeNumber = 1;
    run.Record = nullptr;
    run.Basis = InsertNew(std::move(basis));
    if (!run.Basis)
        return;
    run.Catalog->GetBases()->Add(run.Basis);
    if (run.Node) {
        auto entry = std::make_unique<TModelCatalogContents>(run.Node, run.Catalog);
        entry->SetBasis(run.Basis);
        InsertNew(std::move(entry));
        // Asks first, so that the pump does not stand twice in the node if inserting the entry has
        // already put it there.
        if (!run.Node->GetBases()->FindByGUID(run.Basis->GetUUID()))
            run.Node->GetBases()->Add(run.Basis);
    }
    auto picture = std::make_unique<TModelCatalogMedia>(&root, &root);
    picture->SetID(run.BasisNumber);
    picture->SetShortDescription(name);
    picture->SetLongDescription(name);
    picture->SetMediaName(TDalProvider::VarToStr(row.ImageName));
    if (TModelCatalogMedia* media = InsertNew(std::move(picture)))
        run.Basis->GetMedia()->Add(media);
    ++run.BasisNumber;
}

// Hangs a size under the open pump, which must be set, and one technical record under the size;
// later rows add their points to that record until the next size. The energy label gets a prefix,
// so "A " becomes "eecA".
void TModelVireltoPumpLoaderBase::BeginSize(TModelTIM& root, TRun& run, const TCurveRow& row, const TGuid& guid)
{
    auto size = std::make_unique<TModelCatalogPumpDimension>(run.Basis, &root);
    if (!guid.IsNull())
        size->SetUUID(guid);
    size->SetLongDescription(TDalProvider::VarToStr(row.KennName));
    size->SetOId(run.SizeNumber);
    size->GetEnergyEfficiencyClass()->SetName(QStringLiteral("eec") + TDalProvider::VarToStr(row.EnergieLabel).trimmed());
    size->SetNominalWidth(TDalProvider::VarToStr(row.Nennweite));
    size->SetInfoDescription(Kind());
    TModelCatalogPumpDimension* inserted = InsertNew(std::move(size));
    run.Record = nullptr;
    if (!inserted)
        return;
    auto record = std::make_unique<TModelCatalogPumpTechData>(inserted, &root);
    record->MaxHead = TDalProvider::VarToFloat(row.MaxFoerdehoehe);
    record->MinHead = TDalProvider::VarToFloat(row.MinFoerdehoehe);
    record->MaxFlow = TDalProvider::VarToFloat(row.MaxVolumenstrom);
    run.Record = InsertNew(std::move(record));
}

void TModelVireltoPumpLoaderBase::AddRowPoints(TRun& run, const TCurveRow& row)
{
    // Without a record the row is dropped and uses no numbers. Otherwise SizeNumber goes up once
    // per row: a first size with ten rows has OId 1, the pump's next size 11.
    if (!run.Record)
        return;
    double heads[8];
    for (int stage = 1; stage <= 8; ++stage)
        heads[stage - 1] = TDalProvider::VarToFloat(row.Stages[stage - 1]);
    AddStagePoints(*run.Record, TDalProvider::VarToFloat(row.Volumenstrom), heads, run.PointNumber);
    ++run.SizeNumber;
}

// --- Fixed curves ----------------------------------------------------------------------------------

bool TModelVireltoPumpLoader::Initialize()
{
    SetCaption(QStringLiteral("Katalog-Pumpe"));
    return true;
}

QString TModelVireltoPumpLoader::GetManufacturerName(int number) const
{
    switch (number) {
    case 1:
        return QStringLiteral("Wilo");
    case 2:
        return QStringLiteral("Grundfos");
    case 3:
        return QStringLiteral("Biral");
    default:
        return QString();
    }
}

QString TModelVireltoPumpLoader::Sql() const
{
    return FixedCurvesSql();
}

// Opens what changed against the row before, from the outside in: maker with catalogue, then pump,
// then size. In an empty root the rows (maker 1, pump A, size a), (1, A, a), (1, A, b), (1, B, c)
// give one maker, one catalogue, two pumps and three sizes; the two rows of size a share one
// record.
void TModelVireltoPumpLoader::Walk(TModelTIM& root, const TCurveRows& rows)
{
    TRun run;
    int lastNumber = 0;
    QString lastBasis;
    QString lastSize;
    TModelCatalogManufacturer* maker = nullptr;
    bool skipBasis = false;
    for (const TCurveRow& row : rows) {
        const int number = TDalProvider::VarToInt(row.HerstellerID);
        const QString basisText = TDalProvider::VarToStr(row.BasisGUID);
        const QString sizeText = TDalProvider::VarToStr(row.DimGUID);
        if (number != lastNumber) {
            lastNumber = number;
            lastBasis.clear();
            lastSize.clear();
            auto newMaker = std::make_unique<TModelCatalogManufacturer>(&root, &root);
            newMaker->SetShortDescription(QString::number(number));
            newMaker->SetLongDescription(GetManufacturerName(number));
            maker = InsertNew(std::move(newMaker));
            BeginCatalog(root, run, maker, GetManufacturerName(number));
            run.Basis = nullptr;
            run.Record = nullptr;
        }
        if (basisText != lastBasis && run.Catalog) {
            lastBasis = basisText;
            const TGuid guid = TDalProvider::VarToGUID(row.BasisGUID);
            // A pump read by an earlier run stays as it is.
            skipBasis = !guid.IsNull() && root.GetBases()->FindByGUID(guid);
            // Cleared for a skipped pump too, so that its sizes and points do not go to the pump
            // before.
            run.Basis = nullptr;
            run.Record = nullptr;
            if (!skipBasis)
                BeginBasis(root, run, maker, row, guid, TDalProvider::VarToBool(row.Zwillingspumpe));
        }
        if (sizeText != lastSize && run.Basis && !skipBasis) {
            lastSize = sizeText;
            BeginSize(root, run, row, TDalProvider::VarToGUID(row.DimGUID));
        }
        if (!skipBasis)
            AddRowPoints(run, row);
    }
}

// --- User curves -----------------------------------------------------------------------------------

bool TModelVireltoUserPumpLoader::Initialize()
{
    SetCaption(QStringLiteral("User-Pumpe"));
    return true;
}

QString TModelVireltoUserPumpLoader::GetManufacturerName(int number) const
{
    static const char* const names[] = {"Unbekannt", "Wilo", "Grundfos", "Biral", "Vogel", "Speck", "Dab-Pumpen", "Halm"};
    // The limit is the length of the list above and has to change with it; a number outside 0 to 7
    // gives an empty name.
    return number >= 0 && number < 8 ? QString::fromUtf8(names[number]) : QString();
}

// The order is by NameID, but Walk groups by KennName: NameID 4 and 5 with the same name, one
// after the other, become one pump with one size.
QString TModelVireltoUserPumpLoader::Sql() const
{
    return QStringLiteral(
        "SELECT KennlinienNamen.NameID, KennlinienNamen.KennName, KennlinienNamen.Fest, KennlinienNamen.HerstellerID, "
        "KennlinienNamen.HerstellerName, KennlinienNamen.EnergieLabel, KennlinienNamen.Nennweite, "
        "KennlinienNamen.MaxVolumenstrom, KennlinienNamen.MinFoerdehoehe, KennlinienNamen.MaxFoerdehoehe, "
        "KennlinienNamen.ImageName, Kennlinien.KennId, Kennlinien.Volumenstrom, Kennlinien.Stufe1, Kennlinien.Stufe2, "
        "Kennlinien.Stufe3, Kennlinien.Stufe4, Kennlinien.Stufe5, Kennlinien.Stufe6, Kennlinien.Stufe7, "
        "Kennlinien.Stufe8 FROM Kennlinien INNER JOIN KennlinienNamen ON Kennlinien.NameID = KennlinienNamen.NameID "
        "ORDER BY KennlinienNamen.NameID, Kennlinien.KennId");
}

// Pumps and makers are collected first, because they are reached through the catalogue. Then the
// catalogue is deleted, each pump followed by its pictures, and the makers last, after the pumps
// that refer to them.
void TModelVireltoUserPumpLoader::RemoveUserPumps(TModelTIM& root)
{
    TModelCatalogList* catalogs = root.GetCatalogs();
    // Counting down keeps the indexes still to visit valid when a catalogue leaves the list.
    for (int i = catalogs->Count() - 1; i >= 0; --i) {
        TModelCatalog* catalog = catalogs->GetItem(i);
        if (!catalog || catalog->GetInfoDescription().trimmed() != QLatin1String("User"))
            continue;
        QList<TModelCatalogBasis*> bases;
        for (int b = 0; b < catalog->GetBases()->Count(); ++b)
            bases << catalog->GetBases()->GetItem(b);
        QList<TModelCatalogManufacturer*> makers;
        if (catalog->GetManufacturer())
            makers << catalog->GetManufacturer();
        catalog->DeleteObject();
        for (TModelCatalogBasis* basis : bases) {
            // A maker may stand on the catalogue and on several pumps; the check keeps it from
            // being deleted twice.
            if (basis->GetManufacturer() && !makers.contains(basis->GetManufacturer()))
                makers << basis->GetManufacturer();
            QList<TModelCatalogMedia*> pictures;
            if (basis->HasMedia())
                for (int m = 0; m < basis->GetMedia()->Count(); ++m)
                    pictures << basis->GetMedia()->GetItem(m);
            basis->DeleteObject();
            for (TModelCatalogMedia* picture : pictures)
                picture->DeleteObject();
        }
        for (TModelCatalogManufacturer* maker : makers)
            maker->DeleteObject();
    }
}

// Replaces the user pumps as a whole: catalogues marked "User" go first, even when there are no
// new rows. The new pumps share one catalogue, named after the first row's maker number, while a
// change of name brings a new maker, pump and size.
void TModelVireltoUserPumpLoader::Walk(TModelTIM& root, const TCurveRows& rows)
{
    RemoveUserPumps(root);
    TRun run;
    QString lastName;
    QString lastSizeName;
    bool first = true;
    for (const TCurveRow& row : rows) {
        const int number = TDalProvider::VarToInt(row.HerstellerID);
        const QString name = TDalProvider::VarToStr(row.KennName);
        TModelCatalogManufacturer* maker = nullptr;
        if (name != lastName) {
            const QString given = TDalProvider::VarToStr(row.HerstellerName).trimmed();
            auto newMaker = std::make_unique<TModelCatalogManufacturer>(&root, &root);
            newMaker->SetShortDescription(QString::number(number));
            // HerstellerName counts for number 0 alone: 0 with an empty name gives "Unbekannt",
            // and 1 to 7 give the listed name whatever the column holds.
            newMaker->SetLongDescription(number == 0 && !given.isEmpty() ? given : GetManufacturerName(number));
            // Every maker joins the root, which keeps it as long as its pumps.
            maker = InsertNew(std::move(newMaker));
        }
        if (first) {
            first = false;
            BeginCatalog(root, run, maker, GetManufacturerName(number));
        }
        if (name != lastName && run.Catalog) {
            // Has to follow the maker step above, which still compares with the old lastName.
            lastName = name;
            BeginBasis(root, run, maker, row, TGuid::Null(), false);
        }
        if (name != lastSizeName && run.Basis) {
            lastSizeName = name;
            BeginSize(root, run, row, TGuid::Null());
        }
        AddRowPoints(run, row);
    }
}

// An invalid connection is left out without counting as a failure, so with neither one valid the
// answer is true.
bool LoadPumps(TModelTIM& root, const QSqlDatabase& baseData, const QSqlDatabase& userData)
{
    bool ok = true;
    auto run = [&](auto loader) {
        loader.Initialize();
        // Execute stands before ok, so the user pumps are loaded even after the fixed ones failed.
        ok = loader.Execute() && ok;
        loader.Finish();
    };
    if (baseData.isValid()) {
        auto provider = core::TDalADOProvider::CreateWithConnection(baseData);
        run(TModelVireltoPumpLoader(&root, provider.get(), nullptr));
    }
    if (userData.isValid()) {
        auto provider = core::TDalADOProvider::CreateWithConnection(userData);
        run(TModelVireltoUserPumpLoader(&root, provider.get(), nullptr));
    }
    return ok;
}

bool FixedCurvesKept(const QSqlDatabase& baseData)
{
    // The key is made before the lock is taken, since that opens the file. The answer is false
    // before a first load and once the file, its stamp or counter, or the language differs from
    // what was kept.
    const TKeptCurves key = CurrentKey(baseData, FixedCurvesSql());
    const std::lock_guard<std::mutex> guard(gKeptLock);
    return SameKey(gKept, key) && gKept.Rows;
}

} // namespace catalogdb
