/*
 * Recalculates the prices of an order's included positions one by one, each under a
 * TPositionBackup that is committed only when RecalcPrice succeeds.
 */
#include "model/recalculation.h"

#include "foundation/error.h"
#include "model/order.h"
#include "model/position_backup.h"

TRecalculation RecalculateIncluded(TokfOrder& order, const std::function<bool(int done)>& progress)
{
    TRecalculation result;
    for (int i = 0; i < order.PositionCount(); ++i) {
        TokfConstruction& position = order.Position(i);
        // Skipped positions do not count toward the progress number.
        if (!position.Included)
            continue;
        try {
            TPositionBackup backup(position);
            try {
                position.RecalcPrice();
                backup.Commit();
            } catch (const std::exception& e) {
                result.Error = QStringLiteral("%1\r\n[Позиция: %2]").arg(ErrorText(e), position.PosNo);
                if (const QString failed = backup.Restore(); !failed.isEmpty())
                    result.Error += QStringLiteral("\r\n") + failed;
                // Positions before this one keep their new prices; only the failing one is rolled
                // back.
                return result;
            }
        } catch (const std::exception& e) {
            // The copy could not be taken: the position was not touched.
            result.Error = QStringLiteral("%1\r\n[Позиция: %2]").arg(ErrorText(e), position.PosNo);
            return result;
        }
        ++result.Recalculated;
        // A cancel leaves this position and all before it recalculated, and Recalculated counts
        // them.
        if (progress && !progress(result.Recalculated)) {
            result.Cancelled = true;
            return result;
        }
    }
    return result;
}
