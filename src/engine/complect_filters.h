#pragma once

#include <QString>
#include <array>

namespace Engine {

// The filters with which the fittings dialog lists the catalogue's systems and complects.

// The complect groups of a product type (0 window, 1 door with threshold).
struct TComplectGroups
{
    int Main = 10;
    int Hinge = 20;
    QString Handles; // "(Group=30 or Group=32)"
    QString Locks;
};
TComplectGroups ComplectGroupsOf(int objectType);

// The main-complect sub-groups a sash may take: a single sash 0; of two sashes the main one its
// active sub-group (11 left, 21 right), the other one the passive sub-groups of its side.
std::array<int, 3> MainSubGroups(int arrangement, bool currentIsMain);

// What the complect lists of one sash depend on.
struct TComplectListContext
{
    int CommonGroup = 0; // G, the system's common group
    int Material = 0;
    TComplectGroups Groups;
    std::array<int, 3> SubGroups = {0, 0, 0};
    int HandleGroup = 0; // FrnComp.Group of the chosen handle complect
};

// The base B of a common group G: G div 100 * 100.
int CommonGroupBase(int commonGroup);

// The FrnComp filter of a complect slot (0 main ... 6 shoot bolts).
QString ComplectListFilter(int slot, const TComplectListContext& context);
// SysList: the fittings systems in use.
QString FurnSysListFilter();
// SysProf: the keeper systems of a fittings system's family; empty (no filter) without a system.
QString KeeperSystemFilter(const QString& furnSys);
// SysColor: the decor colours of a fittings system.
QString DecorColorFilter(const QString& furnSys);

} // namespace Engine
