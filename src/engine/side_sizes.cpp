/*
 * Reads side size limits from FrnSide. CatalogSideRange spans every row of the table.
 * SideSizeProblems merges, side by side, the ranges of the candidate complects that have exactly
 * as many sides as the sash, and reports each side whose rounded length falls outside the merged
 * range.
 */
#include "engine/side_sizes.h"

#include <QMap>
#include <algorithm>

#include "catalog/data_module.h"
#include "engine/engine_hooks.h"
#include "engine/engine_sash.h"
#include "engine/filter_guard.h"
#include "engine/filter_text.h"
#include "foundation/geometry.h"
#include "platform/db/table.h"

namespace Engine {

namespace {

int IntOf(TTable& t, const char* name)
{
    return t.FieldByName(QString::fromLatin1(name)).AsInteger();
}

} // namespace

TSideRange CatalogSideRange()
{
    TTable& sides = EngineCatalog().T_FrnSide;
    // The scan runs under an empty filter, so every row counts.
    TFilterGuard all(sides, QString());
    TSideRange range;
    bool first = true;
    for (sides.First(); !sides.Eof(); sides.Next()) {
        const int least = IntOf(sides, "MinSize");
        const int most = IntOf(sides, "MaxSize");
        // The first row seeds both bounds.
        range.Min = first ? least : std::min(range.Min, least);
        range.Max = first ? most : std::max(range.Max, most);
        first = false;
    }
    return range;
}

QStringList SideSizeProblems(const TEngineSash& sash, const QStringList& candidates)
{
    const int n = sash.SideCount();
    QMap<int, TSideRange> allowed; // by side index, over the candidates with n sides
    TTable& sides = EngineCatalog().T_FrnSide;
    for (const QString& id : candidates) {
        TFilterGuard guard(sides, KeyFilter(QStringLiteral("ID"), id, false));
        // A complect whose number of FrnSide rows differs from the sash's side count is ignored
        // entirely.
        if (sides.RecordCount() != n)
            continue;
        for (sides.First(); !sides.Eof(); sides.Next()) {
            // Side numbers start at 1. A number outside the sash's sides is ignored.
            const int i = IntOf(sides, "Side") - 1;
            if (i < 0 || i >= n)
                continue;
            const TSideRange row{IntOf(sides, "MinSize"), IntOf(sides, "MaxSize")};
            // The ranges merge as a union: sides allowing 400–1600 and 500–1800 give 400–1800.
            if (!allowed.contains(i))
                allowed.insert(i, row);
            else
                allowed[i] = {std::min(allowed[i].Min, row.Min), std::max(allowed[i].Max, row.Max)};
        }
    }
    QStringList problems;
    for (auto it = allowed.cbegin(); it != allowed.cend(); ++it) {
        // Only sides described by some candidate are checked. A length of 299.5 is compared as
        // 300.
        const int length = RoundHalfAway(sash.SideLength(it.key()));
        // Both bounds are inclusive.
        if (length < it->Min || length > it->Max)
            problems << QStringLiteral("сторона %1: %2 мм (допустимо %3 – %4 мм)")
                            .arg(it.key() + 1)
                            .arg(length)
                            .arg(it->Min)
                            .arg(it->Max);
    }
    return problems;
}

} // namespace Engine
