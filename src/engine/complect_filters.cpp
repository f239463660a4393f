/*
 * Builds the text filters that select catalogue rows for the fittings lists, substituting numbers
 * through QString::arg. Every complect-slot filter joins three clauses. The first is a
 * common-group clause that accepts the system's group, its hundred base or 0. The second is a
 * group clause for the slot. The third, except in the last slot, keeps rows in use for the
 * material or for any material.
 */
#include "engine/complect_filters.h"

#include "engine/filter_text.h"

namespace Engine {

TComplectGroups ComplectGroupsOf(int objectType)
{
    if (objectType == 0)
        return {10, 20, QStringLiteral("(Group=%1 or Group=%2)").arg(30).arg(32),
                QStringLiteral("(Group=%1 or Group=%2)").arg(40).arg(42)};
    // Any object type other than 0 takes this wider set; the chained arg calls fill %1 to %4 in
    // order.
    return {11, 21, QStringLiteral("(Group=%1 or Group=%2 or Group=%3 or Group=%4)").arg(31).arg(33).arg(34).arg(32),
            QStringLiteral("(Group=%1 or Group=%2 or Group=%3 or Group=%4)").arg(41).arg(43).arg(44).arg(42)};
}

std::array<int, 3> MainSubGroups(int arrangement, bool currentIsMain)
{
    switch (arrangement) {
    case 0: return currentIsMain ? std::array<int, 3>{11, 11, 11} : std::array<int, 3>{22, 23, 24};
    case 1: return currentIsMain ? std::array<int, 3>{21, 21, 21} : std::array<int, 3>{12, 13, 14};
    // Other arrangements give zeros, which match only rows with SubGroup 0.
    default: return {0, 0, 0};
    }
}

// For example, 315 gives 300, 300 stays 300 and 42 gives 0.
int CommonGroupBase(int commonGroup) { return commonGroup / 100 * 100; }

namespace {
QString Common(const TComplectListContext& c)
{
    // For group 315 this gives (CommonGrp=315 or CommonGrp=300 or CommonGrp=0).
    return QStringLiteral("(CommonGrp=%1 or CommonGrp=%2 or CommonGrp=%3)")
        .arg(c.CommonGroup)
        .arg(CommonGroupBase(c.CommonGroup))
        .arg(0);
}

QString UsedOfMaterial(const TComplectListContext& c)
{
    // Rows with Material 0 are listed for every material.
    return QStringLiteral("Use=%1 and (Material=%2 or Material=%3)").arg(1).arg(c.Material).arg(0);
}
} // namespace

QString ComplectListFilter(int slot, const TComplectListContext& c)
{
    const QString common = Common(c);
    switch (slot) {
    case 0:
        return QStringLiteral("%1 and (Group=%2 or Group=%3) and (SubGroup=%4 or SubGroup=%5 or SubGroup=%6) and %7")
            .arg(common)
            .arg(c.Groups.Main)
            .arg(12)
            .arg(c.SubGroups[0])
            .arg(c.SubGroups[1])
            .arg(c.SubGroups[2])
            .arg(UsedOfMaterial(c));
    // The three-string arg fills %1 to %3 in one pass, so the group text is not substituted again.
    case 1: return QStringLiteral("%1 and %2 and %3").arg(common, c.Groups.Handles, UsedOfMaterial(c));
    case 2:
        return QStringLiteral("%1 and (Group=%2 or Group=%3) and %4").arg(common).arg(c.Groups.Hinge).arg(22).arg(UsedOfMaterial(c));
    case 3: {
        // A door handle made for a latch lock or a roller lock takes only locks of its kind.
        const int kind = c.HandleGroup == 33 ? 43 : c.HandleGroup == 34 ? 44 : 0;
        if (kind != 0)
            return QStringLiteral("%1 and (Group=%2 or Group=%3 or Group=%4) and %5")
                .arg(common)
                .arg(41)
                .arg(kind)
                .arg(42)
                .arg(UsedOfMaterial(c));
        return QStringLiteral("%1 and %2 and %3").arg(common, c.Groups.Locks, UsedOfMaterial(c));
    }
    case 4: return QStringLiteral("%1 and Group=%2 and %3").arg(common).arg(45).arg(UsedOfMaterial(c));
    case 5: return QStringLiteral("%1 and Group=%2 and %3").arg(common).arg(50).arg(UsedOfMaterial(c));
    case 6: return QStringLiteral("%1 and Group=%2 and Use=%3").arg(common).arg(46).arg(1);
    // Slots outside 0 to 6 get an empty filter.
    default: return {};
    }
}

QString FurnSysListFilter() { return QStringLiteral("Group=%1 and Use=%2").arg(1).arg(1); }

QString KeeperSystemFilter(const QString& furnSys)
{
    if (furnSys.isEmpty())
        return {};
    // A system that does not parse as a number gives 0, while ' 315 ' gives '300'.
    return QStringLiteral("FurnSysID='%1'").arg(CommonGroupBase(furnSys.trimmed().toInt()));
}

QString DecorColorFilter(const QString& furnSys) { return QStringLiteral("System=%1").arg(FilterQuote(furnSys)); }

} // namespace Engine
