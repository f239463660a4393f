/*
 * Builds one table object per catalogue table from the schema definitions and binds each to its
 * connection. Before any table opens, it adds fixed filters, index orders, lookup fields and
 * calculated fields. A process-wide list of live modules grows in the constructor and shrinks in
 * the destructor, so Current() returns the newest. Connect opens the catalogue, registry and
 * report stores in that order, importing a catalogue folder first when needed. OpenCatalogTables
 * and CloseCatalogTables walk Opening, which holds every catalogue table but not the order
 * registry; Disconnect closes tables before their connections.
 */
#include "catalog/data_module.h"

#include <QDir>

#include "catalog/catalog_schema.h"
#include "foundation/error.h"
#include "platform/db/dataset_routines.h"

namespace {
// Live data modules in the order of their creation; the last one is in force.
std::vector<TDM*>& Live()
{
    // A function-local static, so the list exists on first use whatever order other statics are
    // built in; it holds raw pointers and deletes nothing.
    static std::vector<TDM*> live;
    return live;
}

// Every name the constructor passes must exist in the catalogue schema; the assert catches an
// unknown one in debug builds.
const TTableDef& Def(const char* name)
{
    const TTableDef* def = FindCatalogTableDef(QString::fromLatin1(name));
    Q_ASSERT(def);
    return *def;
}
} // namespace

// Four members share the ParamList definition and differ only by the base filters set below; the
// order registry takes its own definition instead of a catalogue one.
TDM::TDM()
    : T_Color(Def("COLORSET")), T_Currency(Def("Currency")), T_PriceGrp(Def("PriceGrp")), T_SysList(Def("SysList")),
      T_SysColor(Def("SysColor")), T_SysProp(Def("SysProp")), T_SysProf(Def("SysProf")), T_Catalog(Def("Catalog")),
      T_Material(Def("Material")), T_FalzList(Def("ParamList")), T_DornList(Def("ParamList")),
      T_StulpList(Def("ParamList")), T_OpenList(Def("ParamList")), T_FrnComp(Def("FrnComp")),
      T_FrnSide(Def("FrnSide")), T_FrnItem(Def("FrnItem")), T_FrnSet(Def("FrnSet")), T_FrnArt(Def("FrnArt")),
      T_FrnSchl(Def("FrnSchl")), T_FrnDop(Def("FrnDop")), T_FrnAbd(Def("FrnAbd")), T_FrnProp(Def("FrnProp")),
      T_FrnItoI(Def("FrnItoI")), T_OrderList(OrderListTableDef())
{
    // Opening fixes the order used by OpenCatalogTables and CloseCatalogTables and exposed by
    // CatalogTables; T_OrderList stays out because it lives in the registry database.
    Opening = {&T_Color,    &T_Currency,  &T_PriceGrp, &T_SysList,   &T_SysColor, &T_SysProp,
               &T_SysProf,  &T_Catalog,   &T_Material, &T_FalzList,  &T_DornList, &T_StulpList,
               &T_OpenList, &T_FrnComp,   &T_FrnSide,  &T_FrnItem,   &T_FrnSet,   &T_FrnArt,
               &T_FrnSchl,  &T_FrnDop,    &T_FrnAbd,   &T_FrnProp,   &T_FrnItoI};
    for (TTable* t : Opening)
        t->SetDatabase(&DB_Catalog);
    // Since ConnectCatalog closes only the tables in Opening, reconnecting the catalogue leaves
    // the order list untouched.
    T_OrderList.SetDatabase(&DB_Registry);

    // The fixed views stay in force whatever filter a user of the object sets and clears.
    T_Material.SetBaseFilter(QStringLiteral("ID <> 0"));
    // The four ParamList views split one table by ID range: a row with ID 250 shows only in
    // T_DornList, and one with ID 50 in none of them.
    T_FalzList.SetBaseFilter(QStringLiteral("ID >= 100 and ID <= 199"));
    T_DornList.SetBaseFilter(QStringLiteral("ID >= 200 and ID <= 299"));
    T_StulpList.SetBaseFilter(QStringLiteral("ID >= 300 and ID <= 399"));
    T_OpenList.SetBaseFilter(QStringLiteral("ID >= 400 and ID <= 499"));

    // FrnSide, FrnSet and FrnArt are ordered by ID; FrnSchl, FrnDop and FrnAbd by their catalogue
    // code.
    T_FrnSide.SetIndexFieldNames(QStringLiteral("ID"));
    T_FrnSet.SetIndexFieldNames(QStringLiteral("ID"));
    T_FrnArt.SetIndexFieldNames(QStringLiteral("ID"));
    T_FrnSchl.SetIndexFieldNames(QStringLiteral("CatalogID"));
    T_FrnDop.SetIndexFieldNames(QStringLiteral("CatalogID"));
    T_FrnAbd.SetIndexFieldNames(QStringLiteral("CatalogID"));

    // CurrencyLookup shows the Name of the T_Currency row whose ID equals this row's Currency, in
    // a 10-character text field.
    T_Catalog.AddLookupField(QStringLiteral("CurrencyLookup"), TFieldType::Text, 10, QStringLiteral("Currency"),
                             &T_Currency, QStringLiteral("ID"), QStringLiteral("Name"));
    T_Catalog.AddLookupField(QStringLiteral("PriceGroupLookup"), TFieldType::Text, 20, QStringLiteral("PriceGrp"),
                             &T_PriceGrp, QStringLiteral("GroupID"), QStringLiteral("Name"));
    T_FrnSet.AddLookupField(QStringLiteral("ItemLookup"), TFieldType::Text, 70, QStringLiteral("Item"), &T_FrnItem,
                            QStringLiteral("ID"), QStringLiteral("Name"));
    // Here the names run the other way: SysColor's own ID is matched against the Color column of
    // COLORSET.
    T_SysColor.AddLookupField(QStringLiteral("ColorName"), TFieldType::Text, 30, QStringLiteral("ID"), &T_Color,
                              QStringLiteral("Color"), QStringLiteral("Name"));

    // Ten tables, the order registry among them, get Selected as a calculated flag rather than a
    // stored column.
    for (TTable* t : {&T_OrderList, &T_FrnSide, &T_FrnComp, &T_FrnSet, &T_FrnItem, &T_FrnArt, &T_FrnDop, &T_FrnAbd,
                      &T_FrnSchl, &T_FrnProp})
        t->AddCalculatedField(QStringLiteral("Selected"), TFieldType::Logical);
    for (const char* name : {"StulpTypeLookup", "RadiusType1Lookup", "RadiusType2Lookup"})
        T_FrnSet.AddCalculatedField(QString::fromLatin1(name), TFieldType::Text, 50);
    // The alternatives list shows it beside the article: the user chooses by the name.
    T_FrnArt.AddLookupField(QStringLiteral("CatalogNameLookup"), TFieldType::Text, 50, QStringLiteral("CatalogID"),
                            &T_Catalog, QStringLiteral("ID"), QStringLiteral("Name"));
    // On these four tables NameLookup is a calculated field, not a lookup field; FrnProp's is 80
    // characters wide against 50 for the others.
    T_FrnDop.AddCalculatedField(QStringLiteral("NameLookup"), TFieldType::Text, 50);
    T_FrnAbd.AddCalculatedField(QStringLiteral("NameLookup"), TFieldType::Text, 50);
    T_FrnSchl.AddCalculatedField(QStringLiteral("NameLookup"), TFieldType::Text, 50);
    T_FrnProp.AddCalculatedField(QStringLiteral("NameLookup"), TFieldType::Text, 80);

    // Registered last, so a constructor that throws earlier leaves no entry in the list.
    Live().push_back(this);
}

TDM::~TDM()
{
    // Tables and connections close first; then the module leaves the list, and Current() falls
    // back to the module created before it, if any.
    Disconnect();
    std::erase(Live(), this);
}

// With modules A and then B alive, Current() gives B; destroying B makes it give A again.
TDM* TDM::Current() { return Live().empty() ? nullptr : Live().back(); }

void TDM::ConnectCatalog(const QString& catalogDir, const TImportProgress& progress)
{
    // Closes the catalogue tables first, so that none stays open on the store being replaced.
    CloseCatalogTables();
    // A URL is opened as it is, with no import and no column snapshots, so the remote catalogue
    // must already hold its tables.
    if (TDatabaseUrl::IsUrl(catalogDir)) {
        DB_Catalog.OpenUrl(catalogDir);
        return;
    }
    // A local folder is imported in place, with the same folder as source and target; missing
    // tables are reported rather than failing the import.
    if (CatalogNeedsImport(catalogDir))
        ImportCatalog(catalogDir, catalogDir, 0, progress, TMissingTables::Report);
    // Passes false where the registry and report pass true; by the class contract, the catalogue
    // store must already exist here.
    DB_Catalog.Open(QDir(catalogDir).filePath(QString::fromLatin1(CatalogStoreFile)), false);
    // Below this a table reads from its rows about as fast as from a snapshot.
    DB_Catalog.KeepColumnSnapshots(10000);
}

QString TDM::ConnectRegistry(const QString& registryDir)
{
    // The order list closes before its connection is switched.
    CloseDataSet(T_OrderList);
    if (TDatabaseUrl::IsUrl(registryDir)) {
        DB_Registry.OpenUrl(registryDir);
    } else {
        // A folder that cannot be made surfaces as a failure of the Open that follows.
        QDir().mkpath(registryDir);
        DB_Registry.Open(QDir(registryDir).filePath(QString::fromLatin1(RegistryStoreFile)), true);
    }
    // Besides ensuring the order-list table, this returns the groups of order numbers that differ
    // only by letter case; each group becomes one comma-joined line of the warning.
    const QList<QStringList> shared = DB_Registry.EnsureTable(OrderListTableDef());
    // With no such groups, the empty string tells Connect's caller there is nothing to show.
    if (shared.isEmpty())
        return QString();
    QStringList lines;
    for (const QStringList& spellings : shared)
        lines << spellings.join(QStringLiteral(", "));
    // Groups {A-1, a-1} and {B2, b2} give the lines "A-1, a-1" and "B2, b2", joined with CR LF
    // like the message's own breaks.
    return QStringLiteral("В реестре заказов есть номера, различающиеся только регистром букв:\r\n%1\r\n"
                          "Все записи сохранены. Оставьте у каждого заказа один номер: до тех пор реестр не "
                          "отличит такой номер, зарегистрированный одновременно с двух рабочих мест.")
        .arg(lines.join(QStringLiteral("\r\n")));
}

void TDM::ConnectReport(const QString& reportDir)
{
    if (TDatabaseUrl::IsUrl(reportDir)) {
        DB_Report.OpenUrl(reportDir);
    } else {
        QDir().mkpath(reportDir);
        DB_Report.Open(QDir(reportDir).filePath(QString::fromLatin1(ReportStoreFile)), true);
    }
    // The result of EnsureTable is ignored here, unlike for the registry.
    DB_Report.EnsureTable(ReportTableDef());
}

QString TDM::Connect(const QString& catalogDir, const QString& registryDir, const QString& reportDir,
                     const TImportProgress& progress)
{
    // There is no rollback: if the registry fails, the catalogue stays connected and the report is
    // never reached.
    ConnectCatalog(catalogDir, progress);
    const QString registryWarning = ConnectRegistry(registryDir);
    ConnectReport(reportDir);
    return registryWarning;
}

void TDM::Disconnect()
{
    CloseCatalogTables();
    CloseDataSet(T_OrderList);
    DB_Catalog.Close();
    DB_Registry.Close();
    DB_Report.Close();
}

bool TDM::OpenCatalogTables(const std::function<void(int opened, int total)>& opened)
{
    // Each result overwrites the one before, so true means only that the last table in Opening
    // opened.
    bool last = false;
    const int total = static_cast<int>(Opening.size());
    for (int i = 0; i < total; ++i) {
        last = OpenDataSet(*Opening[static_cast<size_t>(i)]);
        // The callback gets counts 1/23 through 23/23, one call per table in Opening, including
        // tables that failed.
        if (opened)
            opened(i + 1, total);
    }
    return last;
}

void TDM::CloseCatalogTables()
{
    // Only active tables are closed, so a fresh module or a repeated Disconnect goes through
    // without closing anything.
    for (TTable* t : Opening)
        if (t->Active())
            CloseDataSet(*t);
}
