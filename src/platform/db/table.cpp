/*
 * Holds a stored table in memory as column storage and serves it through a dataset-style cursor.
 * Each row has a slot: Columns hold its cells, RowIds its store rowid, and Alive whether it is
 * current. Order lists live slots in the current sort, OrderPos maps each slot back to its place
 * in Order, and View holds the filtered subset. Open runs CheckStore, LoadRows, Resort and
 * RebuildView in that order. Edits go into Buffer in Edit or Insert state, and Post writes them to
 * the store, or only to memory under cached updates. Post then appends a fresh slot, marks the old
 * one dead and resorts. DropIndexes must run whenever slots or order change, and signals are held
 * back while DisableCount is above zero.
 */
#include "platform/db/table.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "foundation/error.h"
#include "platform/db/database.h"
#include "platform/db/sqlite_reader.h"

namespace {
QString EngineText(const QSqlError& e)
{
    // The driver's own message is preferred; QSqlError's general text is used only when the driver
    // gave none.
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
}

QStringList SplitNames(const QString& names)
{
    // Splits on semicolons, trims each name and drops empty ones, so "Name; ;Code" gives Name and
    // Code.
    QStringList out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            out.append(n.trimmed());
    return out;
}

// A value given by a caller, in the in-memory form of a column: text or number (dates as days).
bool NumberOf(const QVariant& v, TFieldType type, double& out)
{
    // A null value reads as 0 and counts as success.
    if (v.isNull()) {
        out = 0;
        return true;
    }
    // A date may come as QDate, QDateTime or text in yyyy-MM-dd or dd.MM.yyyy form; anything else
    // fails.
    if (type == TFieldType::Date) {
        QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
        if (!d.isValid() && v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        if (!d.isValid()) {
            d = QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid())
                d = QDate::fromString(v.toString(), QStringLiteral("dd.MM.yyyy"));
        }
        if (!d.isValid())
            return false;
        out = static_cast<double>(d.toJulianDay());
        return true;
    }
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? 1 : 0;
        return true;
    }
    bool ok = false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) {
            out = 0;
            return true;
        }
        // A comma is taken as the decimal separator, so "3,5" reads as 3.5; an empty trimmed text
        // reads as 0.
        out = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // Only a logical field also takes true or false as words, in any letter case.
        if (!ok && type == TFieldType::Logical) {
            const QString low = s.toLower();
            if (low == QLatin1String("true") || low == QLatin1String("false")) {
                out = low == QLatin1String("true") ? 1 : 0;
                return true;
            }
        }
        return ok;
    }
    out = v.toDouble(&ok);
    return ok;
}

double RoundTo(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // std::round rounds halves away from zero, so RoundTo(1.25, 1) is 1.3 and RoundTo(-1.25, 1) is
    // -1.3.
    return std::round(v * scale) / scale;
}
} // namespace

// ---- TField ----

QVariant TField::Value() const { return Owner->FieldValue(*this); }

QString TField::AsString() const
{
    size_t slot = 0;
    // While browsing, a data field is read straight from its column; in edit, insert, lookup or
    // calculated cases the QVariant path below is used.
    if (const TColumn* col = Owner->StoredCell(*this, slot)) {
        if (col->IsText())
            return col->TextAt(slot);
        if (col->IsBlank(slot))
            return QString();
        const double n = col->NumAt(slot);
        switch (Def.Type) {
        case TFieldType::Date: return QDate::fromJulianDay(static_cast<qint64>(n)).toString(QStringLiteral("dd.MM.yyyy"));
        case TFieldType::Logical: return n != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case TFieldType::Decimal:
        // Fifteen significant digits, with no trailing zeros.
        case TFieldType::Money: return QString::number(n, 'g', 15);
        // Integer types are rounded to the nearest whole number, so a stored 2.6 shows as "3".
        default: return QString::number(static_cast<qint64>(std::llround(n)));
        }
    }
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    switch (Def.Type) {
    case TFieldType::Date: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case TFieldType::Logical: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Decimal:
    case TFieldType::Money: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

bool TField::StoredNumber(double& value) const
{
    size_t slot = 0;
    const TColumn* col = Owner->StoredCell(*this, slot);
    // Text columns and cells outside browsing report false so that the caller converts through
    // Value instead; a blank cell counts as 0.
    if (!col || col->IsText())
        return false;
    const double n = col->IsBlank(slot) ? 0 : col->NumAt(slot);
    switch (Def.Type) {
    // A date is truncated to a whole Julian day.
    case TFieldType::Date: value = static_cast<double>(static_cast<qint64>(n)); break;
    case TFieldType::Logical: value = n != 0 ? 1 : 0; break;
    case TFieldType::Decimal:
    case TFieldType::Money: value = n; break;
    default: value = static_cast<double>(std::llround(n)); break;
    }
    return true;
}

int TField::AsInteger() const
{
    if (double n = 0; StoredNumber(n))
        return static_cast<int>(std::llround(n));
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    // A text field must hold a whole number after trimming; anything else throws.
    if (IsTextType(Def.Type)) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw TError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return n;
    }
    // A date field gives its Julian day number.
    if (Def.Type == TFieldType::Date)
        return static_cast<int>(v.toDate().toJulianDay());
    return static_cast<int>(std::llround(v.toDouble()));
}

double TField::AsFloat() const
{
    if (double n = 0; StoredNumber(n))
        return n;
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    // A text field must parse as a number after trimming; anything else throws.
    if (IsTextType(Def.Type)) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw TError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
    }
    if (Def.Type == TFieldType::Date)
        return static_cast<double>(v.toDate().toJulianDay());
    return v.toDouble();
}

// Goes through AsFloat, so it throws for the same texts as AsFloat does.
TMoney TField::AsCurrency() const { return TMoney::FromDouble(AsFloat()); }

QDate TField::AsDate() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QDate();
    if (Def.Type == TFieldType::Date)
        return v.toDate();
    // Other fields are parsed as dd.MM.yyyy text; text in any other form gives an invalid QDate.
    return QDate::fromString(v.toString(), QStringLiteral("dd.MM.yyyy"));
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    // Only true, t, 1, y and yes count as true, in any letter case and after trimming.
    if (IsTextType(Def.Type)) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1") ||
               s == QLatin1String("y") || s == QLatin1String("yes");
    }
    return v.toDouble() != 0;
}

void TField::SetValue(const QVariant& value) { Owner->SetFieldValue(*this, value); }

// ---- TTable ----

TTable::TTable(TTableDef def, QObject* parent) : QObject(parent), TableDef(std::move(def))
{
    // For stored fields FieldNo and Column are both the definition's position; lookup and
    // calculated fields added later get only a FieldNo.
    for (qsizetype i = 0; i < TableDef.Fields.size(); ++i) {
        auto f = std::make_unique<TField>();
        f->Owner = this;
        f->Def = TableDef.Fields[i];
        f->FieldNo = static_cast<int>(i);
        f->Column = static_cast<int>(i);
        FieldList.push_back(std::move(f));
    }
}

TTable::~TTable() = default;

void TTable::CheckActive() const
{
    // Messages name the table by FileName.
    if (DataState == TDataSetState::Inactive)
        throw TError(QStringLiteral("Таблица %1 не открыта").arg(TableDef.FileName));
}

void TTable::CheckBrowse(const char* what) const
{
    // Throws both when the table is closed and when a row is being edited or inserted.
    CheckActive();
    if (DataState != TDataSetState::Browse)
        throw TError(QStringLiteral("Таблица %1 редактируется: %2 невозможно").arg(TableDef.FileName, QLatin1String(what)));
}

TField* TTable::FindField(const QString& name)
{
    // Names match in any letter case, and the first match wins.
    for (auto& f : FieldList)
        if (f->Def.Name.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField& TTable::FieldByName(const QString& name)
{
    if (TField* f = FindField(name))
        return *f;
    throw TError(QStringLiteral("%1: Field '%2' not found").arg(TableDef.FileName, name));
}

void TTable::AddLookupField(const QString& name, TFieldType type, int size, const QString& keyField,
                            TTable* lookupTable, const QString& lookupKey, const QString& lookupResult)
{
    auto f = std::make_unique<TField>();
    f->Owner = this;
    // No Column is set: FieldValue and ValueAt resolve lookup fields through the key field and
    // never through a column.
    f->Def = {name, type, size, 0};
    f->FieldKind = TField::Lookup;
    f->FieldNo = FieldCount();
    f->KeyField = keyField;
    f->LookupTable = lookupTable;
    f->LookupKey = lookupKey;
    f->LookupResult = lookupResult;
    FieldList.push_back(std::move(f));
}

void TTable::AddCalculatedField(const QString& name, TFieldType type, int size)
{
    auto f = std::make_unique<TField>();
    f->Owner = this;
    f->Def = {name, type, size, 0};
    f->FieldKind = TField::Calculated;
    f->FieldNo = FieldCount();
    FieldList.push_back(std::move(f));
}

// ---- opening and loading ----

void TTable::Open()
{
    // Opening an open table does nothing.
    if (Active())
        return;
    if (!Database || !Database->Connected())
        throw TError(QStringLiteral("База данных таблицы %1 не подключена").arg(TableDef.FileName));
    // Store checks and the order check both run before any row is read; CheckStore is virtual and
    // empty for a query.
    CheckStore();
    // The order must name known fields before any row is read.
    if (!CurIndexName.isEmpty() && !TableDef.Index(CurIndexName))
        throw TError(QStringLiteral("Индекс %1 не найден в таблице %2").arg(CurIndexName, TableDef.FileName));
    // State becomes Browse only after rows are loaded; Resort needs Alive, and RebuildView needs
    // Order and OrderPos.
    LoadRows();
    DataState = TDataSetState::Browse;
    Resort();
    RebuildView(false);
    emit StateChanged();
}

void TTable::CheckStore()
{
    if (!Database->HasTable(TableDef.Name))
        throw TError(QStringLiteral("Таблица %1 не найдена в базе данных %2").arg(TableDef.Name, Database->FilePath()));
    // Each defined field must appear among the stored columns in some letter case; extra stored
    // columns are allowed.
    const QStringList stored = Database->Columns(TableDef.Name);
    for (const auto& f : TableDef.Fields) {
        const bool present = std::any_of(stored.begin(), stored.end(), [&](const QString& s) {
            return s.compare(f.Name, Qt::CaseInsensitive) == 0;
        });
        if (!present)
            throw TError(QStringLiteral("В таблице %1 нет поля %2").arg(TableDef.Name, f.Name));
    }
}

void TTable::ReplaceFields(TTableDef def)
{
    // Fields are rebuilt from the new definition, so TField pointers taken earlier no longer
    // belong to this table.
    TableDef = std::move(def);
    FieldList.clear();
    for (qsizetype i = 0; i < TableDef.Fields.size(); ++i) {
        auto f = std::make_unique<TField>();
        f->Owner = this;
        f->Def = TableDef.Fields[i];
        f->FieldNo = static_cast<int>(i);
        f->Column = static_cast<int>(i);
        FieldList.push_back(std::move(f));
    }
    DropIndexes();
    // The filter cache is cleared before recompiling, so the texts are compiled again against the
    // new fields.
    FilterCache.Clear();
    LocateFields.clear();
    IndexedColumns.clear();
    UserFilter.reset();
    FixedFilter.reset();
    if (!FilterText.trimmed().isEmpty())
        UserFilter = Compiled(FilterText);
    if (!BaseFilterText.trimmed().isEmpty())
        FixedFilter = Compiled(BaseFilterText);
}

// Closing a closed table does nothing; the definition, order and filter texts stay for the next
// Open.
void TTable::Close()
{
    if (!Active())
        return;
    Columns.clear();
    RowIds.clear();
    Alive.clear();
    Order.clear();
    OrderPos.clear();
    View.clear();
    ViewAll = false;
    DropIndexes();
    Buffer.clear();
    Cur = -1;
    EofFlag = BofFlag = true;
    DataState = TDataSetState::Inactive;
    NotifyReset();
    emit StateChanged();
}

void TTable::LoadRows()
{
    DropIndexes();
    // The direct reader sees only committed rows; inside a transaction of our own connection the
    // rows it has just written must be seen too.
    if (Database->DirectlyReadable()) {
        TSqliteReader reader(Database->FilePath(), Database->ColumnSnapshotRows());
        // When the file cannot be opened directly, loading falls back to Qt SQL below, which
        // reports the real problem.
        if (reader.IsOpen()) {
            if (!reader.Read(TableDef, Columns, RowIds))
                throw TError(reader.ErrorText());
            // Every loaded slot starts alive.
            Alive.assign(RowIds.size(), 1);
            return;
        }
    }
    QStringList cols;
    for (const auto& f : TableDef.Fields)
        cols.append(TDatabase::Quote(f.Name));
    // Counted first: a PostgreSQL connection runs nothing else while a forward-only read is open.
    size_t expected = 0;
    {
        // The inner block ends the count query before the forward-only read starts; a failed count
        // leaves expected at 0.
        QSqlQuery count(Database->Handle());
        if (count.exec(QStringLiteral("SELECT count(*) FROM %1").arg(TDatabase::Quote(TableDef.Name))) && count.next())
            expected = static_cast<size_t>(count.value(0).toLongLong());
    }
    QSqlQuery q(Database->Handle());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                    .arg(cols.join(QStringLiteral(", ")), TDatabase::Quote(TableDef.Name))))
        throw Database->Failure(q.lastError());
    LoadFrom(q, true, expected);
}

void TTable::LoadFrom(QSqlQuery& q, bool withRowIds, size_t expected)
{
    Columns.clear();
    for (const auto& f : TableDef.Fields) {
        // One column per field, text or numeric by the field's type.
        Columns.emplace_back(IsTextType(f.Type));
        Columns.back().Reserve(expected);
    }
    RowIds.clear();
    Alive.clear();
    RowIds.reserve(expected);
    Alive.reserve(expected);
    DropIndexes();
    const int n = static_cast<int>(TableDef.Fields.size());
    const int first = withRowIds ? 1 : 0;
    while (q.next()) {
        // Without row ids, rows are numbered 1, 2, 3 in the order read.
        RowIds.push_back(withRowIds ? q.value(0).toLongLong() : static_cast<qint64>(RowIds.size()) + 1);
        Alive.push_back(1);
        for (int c = 0; c < n; ++c) {
            TColumn& col = Columns[static_cast<size_t>(c)];
            const QVariant v = q.value(c + first);
            if (col.IsText()) {
                // A NULL text is stored as empty text.
                col.AppendText(v.isNull() ? QString() : v.toString());
            } else if (v.isNull()) {
                col.AppendNum(0, true);
            } else if (TableDef.Fields[c].Type == TFieldType::Date) {
                const QDate d = QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
                // A date is expected as yyyy-MM-dd text; one that does not parse becomes a blank
                // cell.
                col.AppendNum(d.isValid() ? static_cast<double>(d.toJulianDay()) : 0, !d.isValid());
            } else {
                col.AppendNum(v.toDouble(), false);
            }
        }
    }
    // Errors during next() end the loop like the last row, so the error is checked after it.
    if (q.lastError().isValid())
        throw Database ? Database->Failure(q.lastError()) : TError(EngineText(q.lastError()));
    for (const TColumn& col : Columns)
        col.DropValueLookup();
}

// ---- order ----

std::vector<int> TTable::OrderColumns(std::vector<bool>* caseInsensitive) const
{
    QStringList names;
    bool ci = false;
    // Names given by SetIndexFieldNames come first, then a named index, then the primary index;
    // with none, the order list is empty.
    if (!CurIndexFields.isEmpty()) {
        names = SplitNames(CurIndexFields);
        // Like the engine, field names pick the index that begins with them (the primary one
        // first), and the rows follow that whole index.
        std::vector<const TIndexDef*> candidates;
        if (const TIndexDef* primary = TableDef.Primary())
            candidates.push_back(primary);
        for (const auto& index : TableDef.Indexes)
            if (!index.Primary)
                candidates.push_back(&index);
        // For names Code and indexes Id (primary) and Code,Date, the rows follow Code then Date
        // with the Code,Date index's case rule. If no index leads with the names, they are used as
        // given and case-sensitive.
        for (const TIndexDef* index : candidates) {
            bool leads = index->Fields.size() >= names.size();
            for (qsizetype i = 0; leads && i < names.size(); ++i)
                leads = index->Fields[i].compare(names[i], Qt::CaseInsensitive) == 0;
            if (leads) {
                names = index->Fields;
                ci = index->CaseInsensitive;
                break;
            }
        }
    } else if (!CurIndexName.isEmpty()) {
        if (const TIndexDef* index = TableDef.Index(CurIndexName)) {
            names = index->Fields;
            ci = index->CaseInsensitive;
        }
    } else if (const TIndexDef* primary = TableDef.Primary()) {
        names = primary->Fields;
        ci = primary->CaseInsensitive;
    }
    std::vector<int> cols;
    // Names that are not fields are skipped, and caseInsensitive stays parallel to the returned
    // columns.
    for (const QString& n : names) {
        const int c = TableDef.FieldIndex(n);
        if (c >= 0) {
            cols.push_back(c);
            if (caseInsensitive)
                caseInsensitive->push_back(ci);
        }
    }
    return cols;
}

void TTable::Resort()
{
    // Equality indexes list their rows in the current order, so they go with it.
    DropIndexes();
    Order.clear();
    // Dead slots never enter Order, and the rest start in slot order, which is the tiebreak for
    // equal keys.
    for (size_t s = 0; s < Alive.size(); ++s)
        if (Alive[s])
            Order.push_back(static_cast<int>(s));
    std::vector<bool> ci;
    const std::vector<int> cols = OrderColumns(&ci);
    // A stable counting sort on each key column's value ranks, last key first: a pass costs one
    // read of a small rank table per row, where comparing texts costs cache misses.
    std::vector<int> sorted(Order.size());
    // Each pass is stable, so after the last pass, on the first key, rows equal on it keep the
    // order of the later keys.
    for (size_t k = cols.size(); k-- > 0;) {
        const TColumn& col = Columns[static_cast<size_t>(cols[k])];
        const std::vector<std::uint32_t>& ranks = col.Ranks(ci[k]);
        // start[r + 1] counts rows of rank r, and the running sums turn it into rank r's first
        // position. Ranks 1, 0, 1 give counts 1 and 2, starts 0 and 1; the rank-0 row lands at 0,
        // and the rank-1 rows at 1 and 2 in their previous order.
        std::vector<std::uint32_t> start(ranks.size() + 1, 0);
        for (int s : Order)
            ++start[ranks[col.Code(static_cast<size_t>(s))] + 1];
        for (size_t r = 1; r < start.size(); ++r)
            start[r] += start[r - 1];
        for (int s : Order)
            sorted[start[ranks[col.Code(static_cast<size_t>(s))]]++] = s;
        Order.swap(sorted);
    }
    // Dead slots keep position -1, which Locate reads as not visible.
    OrderPos.assign(Alive.size(), -1);
    for (size_t i = 0; i < Order.size(); ++i)
        OrderPos[static_cast<size_t>(Order[i])] = static_cast<int>(i);
}

void TTable::SetIndexName(const QString& name)
{
    // An empty name goes back to the primary index; an unknown one throws before anything changes.
    if (!name.isEmpty() && !TableDef.Index(name))
        throw TError(QStringLiteral("Индекс %1 не найден в таблице %2").arg(name, TableDef.FileName));
    CurIndexName = name;
    CurIndexFields.clear();
    // Cached indexed-column answers depend on the order, so they are cleared.
    IndexedColumns.clear();
    if (Active()) {
        CheckBrowse("смена порядка");
        Resort();
        // The current row is kept by its row id if it stays visible.
        RebuildView(true);
    }
}

void TTable::SetIndexFieldNames(const QString& names)
{
    // Every name is checked before any is applied.
    for (const QString& n : SplitNames(names))
        if (TableDef.FieldIndex(n) < 0)
            throw TError(QStringLiteral("%1: Field '%2' not found").arg(TableDef.FileName, n));
    CurIndexFields = names;
    CurIndexName.clear();
    IndexedColumns.clear();
    if (Active()) {
        CheckBrowse("смена порядка");
        Resort();
        RebuildView(true);
    }
}

// ---- filters ----

std::shared_ptr<const TFilter> TTable::Compiled(const QString& text)
{
    return FilterCache.Get(text, TableDef);
}

void TTable::SetFilter(const QString& text)
{
    // Setting the same text again does nothing once it is compiled, or if it is empty.
    if (text == FilterText && (UserFilter || text.isEmpty()))
        return;
    auto compiled = text.trimmed().isEmpty() ? nullptr : Compiled(text);
    // Changing a filter that is not applied is allowed even while editing.
    if (Active() && FilterOn)
        CheckBrowse("смена фильтра");
    FilterText = text;
    UserFilter = compiled;
    if (Active() && FilterOn)
        RebuildView(false);
}

void TTable::SetFiltered(bool on)
{
    if (on == FilterOn)
        return;
    if (Active())
        CheckBrowse("смена фильтра");
    FilterOn = on;
    if (Active())
        RebuildView(false);
}

void TTable::SetBaseFilter(const QString& text)
{
    // The base filter applies whether or not filtering is on; an empty text removes it.
    FixedFilter = text.trimmed().isEmpty() ? nullptr : Compiled(text);
    BaseFilterText = text;
    if (Active())
        RebuildView(false);
}

void TTable::SetIndexNarrowing(bool on) { Narrowing = on; }

void TTable::SetSqlAnswers(bool on) { SqlAnswered = on; }

void TTable::SqlView(const TFilter* user, const TFilter* fixed)
{
    QVariantList binds;
    QStringList conditions;
    // Fixed conditions come first, so binds are gathered in the order of their placeholders in the
    // joined WHERE.
    for (const TFilter* f : {fixed, user})
        if (f)
            conditions.append(f->SqlWhere(TableDef, binds));
    QSqlQuery q(Database->Handle());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                  .arg(TDatabase::Quote(TableDef.Name), conditions.join(QStringLiteral(" AND "))));
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw TError(EngineText(q.lastError()));
    // The rowid-to-slot map is built once over live slots; DropIndexes empties it when slots
    // change.
    if (SlotOfRowId.empty())
        for (size_t s = 0; s < RowIds.size(); ++s)
            if (Alive[s])
                SlotOfRowId[RowIds[s]] = static_cast<int>(s);
    // Row ids the store returns that have no live slot in memory are skipped.
    while (q.next())
        if (auto it = SlotOfRowId.find(q.value(0).toLongLong()); it != SlotOfRowId.end())
            View.push_back(it->second);
    // Sorting by order position keeps View in the current order, which Locate's binary search
    // relies on.
    std::sort(View.begin(), View.end(), [&](int a, int b) { return OrderPos[static_cast<size_t>(a)] < OrderPos[static_cast<size_t>(b)]; });
}

bool TTable::Indexed(int column) const
{
    // Asked for every equality of every filter set; the answer changes only with the order.
    if (IndexedColumns.empty())
        IndexedColumns.assign(static_cast<size_t>(TableDef.Fields.size()), -1);
    std::int8_t& known = IndexedColumns[static_cast<size_t>(column)];
    if (known >= 0)
        return known != 0;
    known = 0;
    const QString& name = TableDef.Fields[column].Name;
    // A field anywhere in any index counts, not only a leading one, and so does a field named in
    // the current field-name order.
    for (const auto& index : TableDef.Indexes)
        for (const auto& f : index.Fields)
            if (f.compare(name, Qt::CaseInsensitive) == 0)
                known = 1;
    for (const QString& f : SplitNames(CurIndexFields))
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            known = 1;
    return known != 0;
}

void TTable::DropIndexes()
{
    // The counter is shared by all tables, so each call gives this table a Version no other call
    // has produced.
    static std::atomic<quint64> versions{0};
    EqualityIndexes.clear();
    SlotOfRowId.clear();
    LastProbe = TProbe();
    Version = ++versions;
}

std::span<const int> TTable::EqualitySlots(int column, const TFilter::TEquality& eq)
{
    const TColumn& col = Columns[static_cast<size_t>(column)];
    // The engine probes a key and then filters or locates by the same key at once; a probe of a
    // large index costs several cache misses, the repeat a string comparison.
    if (LastProbe.Column == column && (col.IsText() ? LastProbe.Text == eq.Text : LastProbe.Num == eq.Num))
        return LastProbe.Rows;
    auto it = EqualityIndexes.find(column);
    if (it == EqualityIndexes.end()) {
        it = EqualityIndexes.emplace(column, TEqualityIndex()).first;
        // An index is built on the first probe of its column, over Order, so each key's rows come
        // in the current order.
        it->second.Build(col, Order);
    }
    const std::uint32_t code = col.IsText() ? col.FindText(eq.Text) : col.FindNum(eq.Num);
    const std::span<const int> rows = it->second.Rows(col, code);
    LastProbe = {column, col.IsText() ? eq.Text : QString(), eq.Num, rows};
    return rows;
}

void TTable::RebuildView(bool keepRow)
{
    // The current row's id is taken before View is cleared, since Bookmark reads the visible rows.
    const qint64 keep = keepRow ? Bookmark() : 0;
    View.clear();
    const TFilter* user = FilterOn && UserFilter ? UserFilter.get() : nullptr;
    const TFilter* fixed = FixedFilter.get();
    // The user filter counts only while filtering is on; with no filter in effect every ordered
    // row is visible.
    ViewAll = !user && !fixed;
    // The store answers only without cached updates, because cached edits exist only in memory.
    if (!ViewAll && SqlAnswered && !CachedUpdates) {
        SqlView(user, fixed);
    } else if (!ViewAll) {
        // The smallest candidate list that an and-ed equality on an indexed field allows.
        std::optional<std::span<const int>> best;
        if (Narrowing) {
            for (const TFilter* f : {user, fixed}) {
                if (!f)
                    continue;
                for (const auto& eq : f->Equalities())
                    if (Indexed(eq.Field)) {
                        // The shortest row list among indexed equalities is kept; every candidate
                        // is still tested against both whole filters.
                        const std::span<const int> c = EqualitySlots(eq.Field, eq);
                        if (!best || c.size() < best->size())
                            best = c;
                    }
            }
        }
        auto pass = [&](int s) {
            return (!fixed || fixed->Matches(Columns, static_cast<size_t>(s))) &&
                   (!user || user->Matches(Columns, static_cast<size_t>(s)));
        };
        if (best) {
            // Candidates are kept in the order they had when the index was built, which is the
            // current order; a row edited since then drops the index, so no sort is needed.
            for (int s : *best)
                if (pass(s))
                    View.push_back(s);
        } else {
            for (int s : Order)
                if (pass(s))
                    View.push_back(s);
        }
    }
    const std::vector<int>& visible = Visible();
    // The cursor goes back to the kept row if it is still visible, otherwise to the first row, or
    // -1 when nothing is visible.
    int pos = visible.empty() ? -1 : 0;
    if (keep != 0)
        for (size_t i = 0; i < visible.size(); ++i)
            if (RowIds[static_cast<size_t>(visible[i])] == keep) {
                pos = static_cast<int>(i);
                break;
            }
    Cur = pos;
    BofFlag = true;
    EofFlag = visible.empty();
    NotifyReset();
}

// ---- navigation ----

int TTable::RecordCount() const
{
    CheckActive();
    return static_cast<int>(Visible().size());
}

void TTable::MoveTo(int viewPos)
{
    // No bounds check: callers pass a valid position or -1.
    Cur = viewPos;
    NotifyCurrent();
}

void TTable::First()
{
    CheckBrowse("переход");
    // An empty view leaves no current row, with both BOF and EOF set.
    MoveTo(Visible().empty() ? -1 : 0);
    BofFlag = true;
    EofFlag = Visible().empty();
}

void TTable::Last()
{
    CheckBrowse("переход");
    MoveTo(Visible().empty() ? -1 : static_cast<int>(Visible().size()) - 1);
    EofFlag = true;
    BofFlag = Visible().empty();
}

void TTable::Next()
{
    CheckBrowse("переход");
    if (Cur + 1 < static_cast<int>(Visible().size())) {
        MoveTo(Cur + 1);
        BofFlag = EofFlag = false;
    } else {
        // At the last row the cursor stays put and only EOF is set.
        EofFlag = true;
    }
}

void TTable::Prior()
{
    CheckBrowse("переход");
    if (Cur > 0) {
        MoveTo(Cur - 1);
        BofFlag = EofFlag = false;
    } else {
        // At the first row the cursor stays put and only BOF is set.
        BofFlag = true;
    }
}

void TTable::SetRecNo(int recNo)
{
    CheckBrowse("переход");
    // Record numbers are 1-based; an out-of-range number is ignored and leaves the flags
    // unchanged.
    if (recNo >= 1 && recNo <= static_cast<int>(Visible().size())) {
        MoveTo(recNo - 1);
        BofFlag = EofFlag = false;
    }
}

qint64 TTable::Bookmark() const
{
    // 0 means no current row; RebuildView and Refresh treat 0 as nothing to keep.
    if (Cur < 0 || Cur >= static_cast<int>(Visible().size()))
        return 0;
    return RowIds[static_cast<size_t>(Visible()[static_cast<size_t>(Cur)])];
}

bool TTable::GotoBookmark(qint64 bookmark)
{
    CheckBrowse("переход");
    // A linear search over the visible rows; a row hidden by a filter is not found.
    for (size_t i = 0; i < Visible().size(); ++i)
        if (RowIds[static_cast<size_t>(Visible()[i])] == bookmark) {
            MoveTo(static_cast<int>(i));
            BofFlag = EofFlag = false;
            return true;
        }
    return false;
}

const std::vector<int>& TTable::LocateColumns(const QString& fields, qsizetype count)
{
    // The engine locates by the same few field lists all the time.
    if (auto it = LocateFields.constFind(fields); it != LocateFields.constEnd() && it->size() == size_t(count))
        return *it;
    const QStringList names = SplitNames(fields);
    // A different number of values than field names throws, like an unknown field.
    if (names.size() != count)
        throw TError(QStringLiteral("%1: число полей и значений поиска не совпадает").arg(TableDef.FileName));
    std::vector<int> columns;
    for (const QString& name : names) {
        const int c = TableDef.FieldIndex(name);
        if (c < 0)
            throw TError(QStringLiteral("%1: Field '%2' not found").arg(TableDef.FileName, name));
        columns.push_back(c);
    }
    return *LocateFields.insert(fields, std::move(columns));
}

bool TTable::Locate(const QString& fields, const QVariantList& values, TLocateOptions options)
{
    CheckBrowse("поиск");
    const std::vector<int>& columns = LocateColumns(fields, values.size());
    struct TKey { int Column; bool Text; QString S; double N; };
    std::vector<TKey> keys;
    keys.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        const QVariant& value = values[static_cast<qsizetype>(i)];
        // A null text key searches for empty text, the form NULL texts are stored in.
        TKey k{c, Columns[static_cast<size_t>(c)].IsText(), QString(), 0};
        if (k.Text)
            k.S = value.isNull() ? QString() : value.toString();
        else if (!NumberOf(value, TableDef.Fields[c].Type, k.N))
            return false; // a value of the wrong kind matches no row
        keys.push_back(k);
    }
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    auto matches = [&](int s) {
        for (const auto& k : keys) {
            const TColumn& col = Columns[static_cast<size_t>(k.Column)];
            if (k.Text) {
                const QString& v = col.TextAt(static_cast<size_t>(s));
                const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                // A partial key matches a prefix, so "Ab" finds "Abc".
                if (partial ? !v.startsWith(k.S, cs) : v.compare(k.S, cs) != 0)
                    return false;
            } else if (col.NumAt(static_cast<size_t>(s)) != k.N) {
                return false;
            }
        }
        return true;
    };
    int found = -1;
    // An exact search on an indexed field goes through its equality index.
    const TKey* indexed = nullptr;
    // Only an exact, case-sensitive search uses an index, through the first key on an indexed
    // field; the other keys are checked by matches.
    if (!ci && !partial)
        for (const auto& k : keys)
            if (Indexed(k.Column)) {
                indexed = &k;
                break;
            }
    if (indexed) {
        const std::span<const int> c = EqualitySlots(indexed->Column, {indexed->Column, indexed->Text, indexed->S, indexed->N});
        // The visible rows follow the current order, so a candidate's place among them is found by
        // a binary search on its order position: a slot-wide map would cost a pass over the whole
        // table after every filter change, and the engine locates right after setting filters.
        auto visiblePos = [&](int s) -> int {
            const int op = OrderPos[static_cast<size_t>(s)];
            // Dead slots have no order position; with every row visible, the order position is the
            // visible position.
            if (op < 0 || ViewAll)
                return op;
            // View is sorted by order position, so lower_bound finds where the slot would be, and
            // equality confirms it is there.
            auto it = std::lower_bound(View.begin(), View.end(), op,
                                       [&](int v, int key) { return OrderPos[static_cast<size_t>(v)] < key; });
            return it != View.end() && *it == s ? static_cast<int>(it - View.begin()) : -1;
        };
        // Candidates come in the current order, so the first one visible and matching is the row.
        for (int s : c) {
            const int p = visiblePos(s);
            if (p >= 0 && matches(s)) {
                found = p;
                break;
            }
        }
    } else {
        // Otherwise a linear scan of the visible rows returns the first match in the current
        // order.
        for (size_t i = 0; i < Visible().size(); ++i)
            if (matches(Visible()[i])) {
                found = static_cast<int>(i);
                break;
            }
    }
    if (found < 0)
        return false;
    MoveTo(found);
    BofFlag = EofFlag = false;
    return true;
}

QVariant TTable::Lookup(const QString& keyField, const QVariant& key, const QString& resultField)
{
    CheckActive();
    const int kc = TableDef.FieldIndex(keyField);
    const int rc = TableDef.FieldIndex(resultField);
    if (kc < 0 || rc < 0)
        throw TError(QStringLiteral("%1: Field '%2' not found").arg(TableDef.FileName, kc < 0 ? keyField : resultField));
    // The search ignores filters: the equality index covers all live rows.
    TFilter::TEquality eq{kc, Columns[static_cast<size_t>(kc)].IsText(), QString(), 0};
    if (eq.IsText)
        eq.Text = key.isNull() ? QString() : key.toString();
    else if (!NumberOf(key, TableDef.Fields[kc].Type, eq.Num))
        return QVariant();
    const std::span<const int> rows = EqualitySlots(kc, eq);
    if (rows.empty())
        return QVariant();
    // The first match in the current order gives the result.
    return CellValue(static_cast<size_t>(rows.front()), rc);
}

int TTable::CompareKey(int slot, const std::vector<QVariant>& key, size_t count) const
{
    std::vector<bool> ci;
    // Only the first count order columns are compared, so a shorter key compares as a prefix of
    // the order.
    const std::vector<int> cols = OrderColumns(&ci);
    for (size_t i = 0; i < count && i < cols.size(); ++i) {
        const TColumn& col = Columns[static_cast<size_t>(cols[i])];
        int r;
        if (col.IsText()) {
            r = col.TextAt(static_cast<size_t>(slot)).compare(key[i].toString(), ci[i] ? Qt::CaseInsensitive : Qt::CaseSensitive);
        } else {
            double k = 0;
            // A key that does not convert compares as 0.
            NumberOf(key[i], TableDef.Fields[cols[i]].Type, k);
            const double v = col.NumAt(static_cast<size_t>(slot));
            r = v < k ? -1 : (k < v ? 1 : 0);
        }
        if (r != 0)
            return r;
    }
    return 0;
}

bool TTable::FindKey(const QVariantList& values)
{
    CheckBrowse("поиск");
    // Without an order there is nothing to search by, so this throws.
    if (OrderColumns(nullptr).empty())
        throw TError(QStringLiteral("%1: у таблицы нет индекса для поиска по ключу").arg(TableDef.FileName));
    const std::vector<QVariant> key(values.begin(), values.end());
    // A binary search over visible rows, which follow the order; the comparison ignores the value
    // 0 passed in. With order Code and key B, it lands on the first row whose Code is not below B,
    // and finds only if it equals B.
    auto it = std::lower_bound(Visible().begin(), Visible().end(), 0, [&](int s, int) { return CompareKey(s, key, key.size()) < 0; });
    if (it == Visible().end() || CompareKey(*it, key, key.size()) != 0)
        return false;
    MoveTo(static_cast<int>(it - Visible().begin()));
    BofFlag = EofFlag = false;
    return true;
}

void TTable::FindNearest(const QVariantList& values)
{
    CheckBrowse("поиск");
    const std::vector<QVariant> key(values.begin(), values.end());
    auto it = std::lower_bound(Visible().begin(), Visible().end(), 0, [&](int s, int) { return CompareKey(s, key, key.size()) < 0; });
    // An empty view leaves the cursor as it is.
    if (Visible().empty())
        return;
    // A key past every row lands on the last row.
    MoveTo(it == Visible().end() ? static_cast<int>(Visible().size()) - 1 : static_cast<int>(it - Visible().begin()));
    BofFlag = EofFlag = false;
}

// ---- values ----

QVariant TTable::CellValue(size_t slot, int column) const
{
    const TColumn& col = Columns[static_cast<size_t>(column)];
    if (col.IsText()) {
        const QString& s = col.TextAt(slot);
        // Empty text reads back as null.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    if (col.IsBlank(slot))
        return QVariant();
    const double v = col.NumAt(slot);
    switch (TableDef.Fields[column].Type) {
    case TFieldType::Date: return QDate::fromJulianDay(static_cast<qint64>(v));
    case TFieldType::Logical: return v != 0;
    case TFieldType::Decimal:
    case TFieldType::Money: return v;
    // Integer types are rounded to whole numbers.
    default: return static_cast<qint64>(std::llround(v));
    }
}

// The stored cell a data field reads while browsing, for the typed reads that need no QVariant
// (the engine reads fields millions of times); null when the field reads otherwise.
const TColumn* TTable::StoredCell(const TField& f, size_t& slot) const
{
    // Only stored fields while browsing with a valid current row; everything else goes through
    // FieldValue.
    if (f.FieldKind != TField::Data || DataState != TDataSetState::Browse || Cur < 0 ||
        Cur >= static_cast<int>(Visible().size()))
        return nullptr;
    slot = static_cast<size_t>(Visible()[static_cast<size_t>(Cur)]);
    return &Columns[static_cast<size_t>(f.Column)];
}

QVariant TTable::FieldValue(const TField& f) const
{
    // Calculated fields always read null here.
    if (!Active() || f.FieldKind == TField::Calculated)
        return QVariant();
    if (f.FieldKind == TField::Lookup) {
        const TField* key = const_cast<TTable*>(this)->FindField(f.KeyField);
        if (!key || !f.LookupTable || !f.LookupTable->Active())
            return QVariant();
        // A lookup field takes its key field's value and resolves it through the other table's
        // Lookup, which returns the first matching row in that table's order.
        return f.LookupTable->Lookup(f.LookupKey, key->Value(), f.LookupResult);
    }
    if (DataState == TDataSetState::Edit || DataState == TDataSetState::Insert)
        return Buffer[static_cast<size_t>(f.Column)];
    if (Cur < 0 || Cur >= static_cast<int>(Visible().size()))
        return QVariant();
    return CellValue(static_cast<size_t>(Visible()[static_cast<size_t>(Cur)]), f.Column);
}

QVariant TTable::ValueAt(int row, int field) const
{
    // row is a visible position, independent of the cursor; out-of-range arguments read null.
    if (row < 0 || row >= static_cast<int>(Visible().size()) || field < 0 || field >= FieldCount())
        return QVariant();
    const TField& f = *FieldList[static_cast<size_t>(field)];
    if (f.FieldKind == TField::Data)
        return CellValue(static_cast<size_t>(Visible()[static_cast<size_t>(row)]), f.Column);
    if (f.FieldKind == TField::Calculated)
        return QVariant();
    const int kc = TableDef.FieldIndex(f.KeyField);
    if (kc < 0 || !f.LookupTable || !f.LookupTable->Active())
        return QVariant();
    return f.LookupTable->Lookup(f.LookupKey, CellValue(static_cast<size_t>(Visible()[static_cast<size_t>(row)]), kc),
                                 f.LookupResult);
}

void TTable::SetFieldValue(const TField& f, const QVariant& value)
{
    if (DataState != TDataSetState::Edit && DataState != TDataSetState::Insert)
        throw TError(QStringLiteral("%1: таблица не в режиме редактирования").arg(TableDef.FileName));
    if (f.ReadOnly())
        throw TError(QStringLiteral("%1: поле %2 только для чтения").arg(TableDef.FileName, f.Def.Name));
    QVariant v;
    if (!value.isNull()) {
        if (IsTextType(f.Def.Type)) {
            // A date given for a text field is written as dd.MM.yyyy; Text fields longer than Size
            // are cut to Size, and empty text is stored as null.
            QString s = value.typeId() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                           : value.toString();
            if (f.Def.Type == TFieldType::Text && f.Def.Size > 0 && s.size() > f.Def.Size)
                s.truncate(f.Def.Size);
            if (!s.isEmpty())
                v = s;
        } else {
            double n = 0;
            // Blank text clears a numeric field instead of failing to parse.
            if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) {
                v = QVariant();
            } else {
                if (!NumberOf(value, f.Def.Type, n))
                    throw TError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.toString(), f.Def.Name));
                switch (f.Def.Type) {
                case TFieldType::Date: v = QDate::fromJulianDay(static_cast<qint64>(n)); break;
                case TFieldType::Logical: v = n != 0; break;
                case TFieldType::Decimal: v = RoundTo(n, f.Def.Decimals); break;
                case TFieldType::Money: v = RoundTo(n, 4); break;
                default: {
                    const qint64 i = std::llround(n);
                    // Int16 allows -32768 to 32767, other integer types the 32-bit range, so 40000
                    // into an Int16 field throws.
                    const qint64 limit = f.Def.Type == TFieldType::Int16 ? 32767 : 2147483647LL;
                    if (i > limit || i < -limit - 1)
                        throw TError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                                         .arg(i)
                                         .arg(f.Def.Name)
                                         .arg(-limit - 1)
                                         .arg(limit));
                    v = i;
                }
                }
            }
        }
    }
    Buffer[static_cast<size_t>(f.Column)] = v;
    // RowUpdated is not deferred; while controls are disabled it is simply not sent.
    if (DisableCount == 0 && Cur >= 0)
        emit RowUpdated(Cur);
}

// ---- editing ----

QVariant TTable::ToStore(int column, const QVariant& v) const
{
    if (v.isNull())
        return QVariant(QMetaType(IsTextType(TableDef.Fields[column].Type) ? QMetaType::QString : QMetaType::Double));
    switch (TableDef.Fields[column].Type) {
    // Dates are stored as yyyy-MM-dd, the form LoadFrom and the direct reader parse back.
    case TFieldType::Date: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case TFieldType::Logical: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

void TTable::Append()
{
    CheckBrowse("добавление");
    // The buffer starts with all nulls; the cursor stays where it was until Post.
    Buffer.assign(static_cast<size_t>(TableDef.Fields.size()), QVariant());
    DataState = TDataSetState::Insert;
    emit StateChanged();
}

void TTable::Insert() { Append(); }

void TTable::Edit()
{
    CheckActive();
    // Calling Edit while already editing or inserting does nothing.
    if (DataState != TDataSetState::Browse)
        return;
    if (Cur < 0) {
        // With no current row, Edit inserts a new row instead.
        Append();
        return;
    }
    Buffer.clear();
    const size_t slot = static_cast<size_t>(Visible()[static_cast<size_t>(Cur)]);
    for (int c = 0; c < static_cast<int>(TableDef.Fields.size()); ++c)
        Buffer.push_back(CellValue(slot, c));
    DataState = TDataSetState::Edit;
    emit StateChanged();
}

void TTable::Cancel()
{
    if (DataState != TDataSetState::Edit && DataState != TDataSetState::Insert)
        return;
    Buffer.clear();
    DataState = TDataSetState::Browse;
    emit StateChanged();
    // The cursor is announced again so that views show the stored values in place of the buffer.
    NotifyCurrent();
}

void TTable::Post()
{
    if (DataState != TDataSetState::Edit && DataState != TDataSetState::Insert)
        return;
    if (CachedUpdates) {
        PostInMemory();
        return;
    }
    const QString table = TDatabase::Quote(TableDef.Name);
    QStringList stored;
    for (const auto& f : TableDef.Fields)
        stored.append(TDatabase::Quote(f.Name));
    // One statement writes the row and hands back what the store numbered and kept, so that
    // memory holds exactly that; it is its own transaction on either engine.
    const QString returning = QStringLiteral(" RETURNING rowid, ") + stored.join(QStringLiteral(", "));
    QSqlQuery q(Database->Handle());
    QVariantList binds;
    if (DataState == TDataSetState::Insert) {
        QStringList marks;
        for (int c = 0; c < static_cast<int>(TableDef.Fields.size()); ++c) {
            if (TableDef.Fields[c].Type == TFieldType::AutoInc) {
                // The statement itself computes the next value as the largest stored one plus one:
                // 42 after 41, or 1 in an empty table.
                marks.append(QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)").arg(stored[c], table));
            } else {
                marks.append(QStringLiteral("?"));
                binds.append(ToStore(c, Buffer[static_cast<size_t>(c)]));
            }
        }
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, stored.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))) +
                  returning);
    } else {
        QStringList sets;
        for (int c = 0; c < static_cast<int>(TableDef.Fields.size()); ++c) {
            if (TableDef.Fields[c].Type == TFieldType::AutoInc)
                continue;
            sets.append(stored[c] + QStringLiteral(" = ?"));
            binds.append(ToStore(c, Buffer[static_cast<size_t>(c)]));
        }
        // AutoInc values are never rewritten by an update, and the rowid is bound last to match
        // the final placeholder.
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))) +
                  returning);
        binds.append(RowIds[static_cast<size_t>(Visible()[static_cast<size_t>(Cur)])]);
    }
    for (const auto& b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw Database->Failure(q.lastError());
    // No row back from an update: another running copy deleted the row meanwhile. The edit stays
    // so that what was typed is not lost.
    if (!q.next()) {
        if (q.lastError().isValid())
            throw Database->Failure(q.lastError());
        throw TError(QStringLiteral("%1: запись удалена другим пользователем").arg(TableDef.FileName));
    }
    QVariantList row;
    // The returned row holds the rowid followed by every field, one more value than there are
    // fields.
    for (int c = 0; c <= static_cast<int>(TableDef.Fields.size()); ++c)
        row.append(q.value(c));
    const qint64 rowId = row[0].toLongLong();
    // SQLite commits a statement with a returned row only when it runs to its end: that is where
    // a full disk shows. Finishing it unread would drop the failure and keep a row never stored.
    if (q.next() || q.lastError().isValid())
        throw Database->Failure(q.lastError());
    q.finish();
    if (DataState == TDataSetState::Edit)
        Alive[static_cast<size_t>(Visible()[static_cast<size_t>(Cur)])] = 0;
    SlotFromStore(row);
    Buffer.clear();
    DataState = TDataSetState::Browse;
    // A new slot invalidates every index, so indexes are dropped before the resort, and the cursor
    // follows the written row by its id.
    DropIndexes();
    Resort();
    RebuildView(false);
    GotoBookmark(rowId);
    emit StateChanged();
}

void TTable::PostInMemory()
{
    qint64 rowId = 0;
    if (DataState == TDataSetState::Insert) {
        // A new row takes one more than the largest row id ever held in memory, dead slots
        // included.
        rowId = RowIds.empty() ? 1 : *std::max_element(RowIds.begin(), RowIds.end()) + 1;
        for (int c = 0; c < static_cast<int>(TableDef.Fields.size()); ++c)
            if (TableDef.Fields[c].Type == TFieldType::AutoInc) {
                double top = 0;
                // An AutoInc field takes one more than its largest value among live rows, with
                // blank cells counting as their stored number.
                for (size_t slot = 0; slot < Alive.size(); ++slot)
                    if (Alive[slot])
                        top = std::max(top, Columns[static_cast<size_t>(c)].NumAt(slot));
                Buffer[static_cast<size_t>(c)] = static_cast<qint64>(top) + 1;
            }
    } else {
        const size_t old = static_cast<size_t>(Visible()[static_cast<size_t>(Cur)]);
        rowId = RowIds[old];
        // An edit keeps its row id, and its old slot dies.
        Alive[old] = 0;
    }
    QVariantList row{rowId};
    // Values go through ToStore so SlotFromStore reads them as it would read the store's returned
    // row; dates come back through NumberOf's yyyy-MM-dd form.
    for (int c = 0; c < static_cast<int>(TableDef.Fields.size()); ++c)
        row.append(ToStore(c, Buffer[static_cast<size_t>(c)]));
    SlotFromStore(row);
    Buffer.clear();
    DataState = TDataSetState::Browse;
    Resort();
    RebuildView(false);
    GotoBookmark(rowId);
    emit StateChanged();
}

size_t TTable::SlotFromStore(const QVariantList& row)
{
    RowIds.push_back(row[0].toLongLong());
    Alive.push_back(1);
    for (int c = 0; c < static_cast<int>(TableDef.Fields.size()); ++c) {
        TColumn& col = Columns[static_cast<size_t>(c)];
        const QVariant& v = row[c + 1];
        if (col.IsText()) {
            col.AppendText(v.isNull() ? QString() : v.toString());
            continue;
        }
        double n = 0;
        // A null value, or one that does not convert to the column's kind, becomes a blank cell.
        const bool blank = v.isNull() || !NumberOf(v, TableDef.Fields[c].Type, n);
        col.AppendNum(blank ? 0 : n, blank);
    }
    return RowIds.size() - 1;
}

void TTable::Delete()
{
    CheckBrowse("удаление");
    if (Cur < 0)
        throw TError(QStringLiteral("%1: нет записи для удаления").arg(TableDef.FileName));
    const size_t slot = static_cast<size_t>(Visible()[static_cast<size_t>(Cur)]);
    // Under cached updates the row disappears only from memory.
    if (!CachedUpdates) {
        QSqlQuery q(Database->Handle());
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(TDatabase::Quote(TableDef.Name)));
        q.addBindValue(RowIds[slot]);
        if (!q.exec())
            throw Database->Failure(q.lastError());
    }
    const int pos = Cur;
    Alive[slot] = 0;
    DropIndexes();
    Resort();
    RebuildView(false);
    // The cursor stays at the same position, or moves to the last row when the deleted row was
    // last.
    if (!Visible().empty())
        MoveTo(std::min(pos, static_cast<int>(Visible().size()) - 1));
    EofFlag = Visible().empty();
    BofFlag = Visible().empty();
}

void TTable::Refresh()
{
    CheckBrowse("обновление");
    const qint64 keep = Bookmark();
    // Every row is read again, so edits made by others show up, and the current row is kept by its
    // id if it still exists.
    LoadRows();
    Resort();
    RebuildView(false);
    if (keep != 0)
        GotoBookmark(keep);
    BofFlag = false;
    EofFlag = Visible().empty();
}

// ---- notifications ----

void TTable::DisableControls() { ++DisableCount; }

void TTable::EnableControls()
{
    // Only the call that brings the count to zero sends the held-back reset; extra calls at zero
    // do nothing.
    if (DisableCount > 0 && --DisableCount == 0 && ResetPending) {
        ResetPending = false;
        emit DataReset();
    }
}

void TTable::NotifyReset()
{
    if (DisableCount > 0)
        ResetPending = true;
    else
        emit DataReset();
}

void TTable::NotifyCurrent()
{
    // A cursor move while controls are disabled is held back as a full reset.
    if (DisableCount > 0)
        ResetPending = true;
    else
        emit CurrentChanged(Cur);
}
