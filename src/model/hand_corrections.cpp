/*
 * Lists the fittings lines of a position that differ from what recalculating its complects would
 * give. HandCorrectedLines copies the position, recalculates the copy's complects and compares
 * each sash pair with CompareLines. CompareLines first pairs each line of the position with an
 * identical unused line of the copy. It then pairs the leftovers by article id alone, reporting
 * them as count changes, additions or deletions. The texts of both sashes go into one list, in
 * sash order.
 */
#include "model/hand_corrections.h"

#include <vector>

#include "model/construction.h"
#include "model/furn_comp.h"
#include "model/furn_item.h"

namespace {

bool SameLine(const TokfFurnItem& a, const TokfFurnItem& b)
{
    // History and ParentComplect are not compared, so lines that differ only there count as the
    // same.
    return a.ID == b.ID && a.Count == b.Count && a.Length == b.Length && a.SideNo == b.SideNo && a.Comment == b.Comment;
}

QString LineText(const TokfFurnItem& item)
{
    const QString length =
        item.Length > 0 ? QStringLiteral(", %1 мм").arg(static_cast<double>(item.Length)) : QString();
    // For example, ID "A" with length 0 and count 3 gives "A: 3 шт."; with length 1200 it gives
    // "A, 1200 мм: 3 шт.".
    return QStringLiteral("%1%2: %3 шт.").arg(item.ID, length).arg(item.Count);
}

// The lines of `own` that `fresh` lacks, and those of `fresh` that were deleted from `own`.
void CompareLines(const TokfFurnComp& own, const TokfFurnComp& fresh, QStringList& lines)
{
    // Each fresh line can be paired at most once, so two identical own lines need two identical
    // fresh lines.
    std::vector<bool> matched(static_cast<size_t>(fresh.ItemCount()), false);
    std::vector<int> unmatched;
    for (int i = 0; i < own.ItemCount(); ++i) {
        bool found = false;
        for (int j = 0; j < fresh.ItemCount() && !found; ++j)
            if (!matched[static_cast<size_t>(j)] && SameLine(own.Item(i), fresh.Item(j)))
                found = matched[static_cast<size_t>(j)] = true;
        if (!found)
            unmatched.push_back(i);
    }
    // An own line without an exact match takes the first unused fresh line of the same id and is
    // reported as a count change, even when its length or side differ.
    for (const int i : unmatched) {
        const TokfFurnItem& item = own.Item(i);
        int was = -1;
        for (int j = 0; j < fresh.ItemCount() && was < 0; ++j)
            if (!matched[static_cast<size_t>(j)] && fresh.Item(j).ID == item.ID)
                was = j;
        if (was >= 0) {
            matched[static_cast<size_t>(was)] = true;
            lines << QStringLiteral("%1 (вместо %2 шт.)").arg(LineText(item)).arg(fresh.Item(was).Count);
        } else {
            lines << QStringLiteral("%1 (добавлена вручную)").arg(LineText(item));
        }
    }
    // Fresh lines still unpaired are given by the calculation but missing from the position.
    for (int j = 0; j < fresh.ItemCount(); ++j)
        if (!matched[static_cast<size_t>(j)])
            lines << QStringLiteral("%1 (удалена вручную)").arg(LineText(fresh.Item(j)));
}

} // namespace

QStringList HandCorrectedLines(const TokfConstruction& position)
{
    // The recalculation works on a copy, so the position's own lines stay untouched.
    TokfConstruction calculated(position.Order);
    calculated.Assign(position);
    // The sashes in the order the fittings are set in: the main sash of a right-hand pair last.
    const bool rightMain = position.Arrangement == arRightMain;
    const TokfFlugel* own[2] = {rightMain ? &position.Flugel2 : &position.Flugel1,
                                rightMain ? &position.Flugel1 : &position.Flugel2};
    TokfFlugel* fresh[2] = {rightMain ? &calculated.Flugel2 : &calculated.Flugel1,
                            rightMain ? &calculated.Flugel1 : &calculated.Flugel2};
    QStringList lines;
    try {
        // A throw while recalculating either sash empties the whole result, even when the other
        // sash was already recalculated.
        for (int i = 0; i < 2; ++i)
            if (own[i]->Complect && fresh[i]->Complect)
                fresh[i]->Complect->Recalculate();
    } catch (const std::exception&) {
        return {};
    }
    for (int i = 0; i < 2; ++i)
        if (own[i]->Complect && fresh[i]->Complect)
            CompareLines(*own[i]->Complect, *fresh[i]->Complect, lines);
    return lines;
}
