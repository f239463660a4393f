/*
 * Builds the property rows a sash's complect slots offer from FrnProp and SysProp, applies stored
 * "slot=ID" choices to those rows and turns the rows back into such lines. PropertyValues reads
 * FrnProp under one filter of all nonzero keys and joins each row with SysProp. PropertyRows
 * places each value in its slot, sorts by slot and ID, and starts a new row at every change of
 * slot or decade. ApplyPropertyChoices finds a row by its tag and CollectPropertyChoices searches
 * SysProp by value name, so a choice travels as a name and not as an ID.
 */
#include "engine/property_choices.h"

#include <algorithm>

#include "catalog/data_module.h"
#include "engine/engine_hooks.h"
#include "engine/filter_guard.h"
#include "engine/filter_text.h"

namespace Engine {

namespace {

// Integer division truncates, so 112 and 119 both give 110.
int Decade(int id) { return id / 10 * 10; }

// The slot whose key the value carries: the highest of several, -1 for none.
int SlotOf(const TSlotKeys& keys, int propKey)
{
    // Walking down from the top slot makes a key shared by several slots land in the highest of
    // them.
    for (int slot = ComplectSlotCount - 1; slot >= 0; --slot)
        if (keys[static_cast<size_t>(slot)] == propKey)
            return slot;
    return -1;
}

QString SysPropText(int id, const QString& field)
{
    return EngineCatalog().T_SysProp.Lookup(QStringLiteral("ID"), id, field).toString();
}

} // namespace

int ComplectPropKey(const QString& complectId)
{
    // An empty code is answered without touching the table.
    if (complectId.isEmpty())
        return 0;
    // A code with no FrnComp row yields a null lookup, whose toInt() is 0.
    return EngineCatalog().T_FrnComp.Lookup(QStringLiteral("ID"), complectId, QStringLiteral("PropKey")).toInt();
}

QList<TPropertyValue> PropertyValues(const QList<int>& keys)
{
    QStringList clauses;
    // Keys of 0 add no clause; a repeated key only repeats a clause, which the "or" makes
    // harmless.
    for (int key : keys)
        if (key != 0)
            clauses << QStringLiteral("PropKey=%1").arg(key);
    // With no nonzero key, no filter is set and the table is never read.
    if (clauses.isEmpty())
        return {};
    TDM& dm = EngineCatalog();
    TTable& props = dm.T_FrnProp;
    QList<TPropertyValue> values;
    TFilterGuard guard(props, clauses.join(QStringLiteral(" or ")));
    for (props.First(); !props.Eof(); props.Next()) {
        TPropertyValue v;
        v.ID = props.FieldByName(QStringLiteral("ID")).AsInteger();
        // A FrnProp row whose ID has no SysProp row is dropped here, before any of its text is
        // read.
        if (dm.T_SysProp.Lookup(QStringLiteral("ID"), v.ID, QStringLiteral("ID")).isNull())
            continue;
        v.GroupName = SysPropText(v.ID, QStringLiteral("GroupName"));
        v.ValueName = SysPropText(v.ID, QStringLiteral("ValueName"));
        v.Default = props.FieldByName(QStringLiteral("Default")).AsInteger();
        v.PropKey = props.FieldByName(QStringLiteral("PropKey")).AsInteger();
        values << v;
    }
    return values;
}

QList<TPropertyRow> PropertyRows(const TSlotKeys& keys)
{
    struct TPlaced
    {
        int Slot;
        TPropertyValue Value;
    };
    std::vector<TPlaced> placed;
    // All slots' keys go into one query; each returned value carries a PropKey that is one of
    // them.
    for (const TPropertyValue& v : PropertyValues(QList<int>(keys.begin(), keys.end()))) {
        const int slot = SlotOf(keys, v.PropKey);
        if (slot >= 0)
            placed.push_back({slot, v});
    }
    // Slot by slot, so that the values of one decade come together whatever the table's order.
    std::stable_sort(placed.begin(), placed.end(), [](const TPlaced& a, const TPlaced& b) {
        // For example, slot 0 values 121, 111 and 112 sort to 111, 112, 121 and become a row for
        // decade 110 with two values and a row for decade 120 with one.
        return a.Slot != b.Slot ? a.Slot < b.Slot : a.Value.ID < b.Value.ID;
    });
    QList<TPropertyRow> rows;
    for (const TPlaced& p : placed) {
        // The caption comes from the GroupName of the first value of the row in ID order.
        if (rows.isEmpty() || rows.last().Slot != p.Slot || rows.last().Decade != Decade(p.Value.ID))
            rows.append({p.Slot, Decade(p.Value.ID), p.Value.GroupName, {}, {}});
        TPropertyRow& row = rows.last();
        row.Values << p.Value.ValueName;
        // When several values of a row are marked 1, the last one in ID order wins.
        if (p.Value.Default == 1)
            row.Value = p.Value.ValueName;
    }
    // A row with no default takes its lowest-ID value.
    for (TPropertyRow& row : rows)
        if (row.Value.isEmpty() && !row.Values.isEmpty())
            row.Value = row.Values.first();
    return rows;
}

void ApplyPropertyChoices(QList<TPropertyRow>& rows, const QStringList& choices)
{
    for (const QString& line : choices) {
        // A line without '=' is skipped.
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at < 0)
            continue;
        bool ok = false;
        // The slot part is not parsed; it is pasted into the tag as written, so "1=112" looks for
        // the tag "1=110".
        const int id = line.mid(at + 1).trimmed().toInt(&ok);
        if (!ok)
            continue;
        const QString tag = QStringLiteral("%1=%2").arg(line.left(at)).arg(Decade(id));
        // Every row with the tag is set; a later line for the same tag overrides an earlier one.
        for (TPropertyRow& row : rows) {
            if (row.Tag() != tag)
                continue;
            const QString value = SysPropText(id, QStringLiteral("ValueName"));
            // A name that the row does not list leaves the row's value unchanged.
            if (row.Values.contains(value))
                row.Value = value;
        }
    }
}

QStringList CollectPropertyChoices(const QList<TPropertyRow>& rows)
{
    TTable& sysProp = EngineCatalog().T_SysProp;
    QStringList choices;
    for (const TPropertyRow& row : rows) {
        // Only a row with no values at all has an empty Value here.
        if (row.Value.isEmpty())
            continue;
        // The search reaches 1000 IDs up from the decade and not just its ten, so decade 110
        // covers 110 to 1109.
        TFilterGuard guard(sysProp, QStringLiteral("(ID >=%1 and ID < %2 and ValueName=%3)")
                                        .arg(row.Decade)
                                        .arg(row.Decade + 1000)
                                        .arg(FilterQuote(row.Value)));
        // The lowest ID is the decade's own value whatever order the table keeps.
        int id = -1;
        for (sysProp.First(); !sysProp.Eof(); sysProp.Next()) {
            const int candidate = sysProp.FieldByName(QStringLiteral("ID")).AsInteger();
            if (id < 0 || candidate < id)
                id = candidate;
        }
        // When no SysProp row has the name in that span, the row writes no line.
        if (id >= 0)
            choices << QStringLiteral("%1=%2").arg(row.Slot).arg(id);
    }
    return choices;
}

} // namespace Engine
