#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "model/furn_comp.h"

namespace Engine {

// The properties a sash's complects offer and the user's choices among them. FrnProp lists, per
// property key of a complect, the SysProp values it offers; SysProp values of one property share
// a decade of IDs (111 and 112 are the two values of property 110).

// One FrnProp row of a key with its SysProp value.
struct TPropertyValue
{
    int ID = 0;
    QString GroupName;
    QString ValueName;
    int Default = 0;
    int PropKey = 0;
};

// One property of a slot as the dialog offers it: its caption, the values, the one in force.
struct TPropertyRow
{
    int Slot = 0;
    int Decade = 0;
    QString Caption;
    QStringList Values;
    QString Value;

    // "slot=decade", which finds the row again for a stored choice.
    QString Tag() const { return QStringLiteral("%1=%2").arg(Slot).arg(Decade); }
};

using TSlotKeys = std::array<int, ComplectSlotCount>;

// FrnComp.PropKey of a complect; 0 for an empty or unknown code.
int ComplectPropKey(const QString& complectId);

// The FrnProp rows of the keys joined with their SysProp rows (a value SysProp lacks is left
// out), in FrnProp's order. Key 0 stands for no key.
QList<TPropertyValue> PropertyValues(const QList<int>& keys);

// The rows of the slots' properties: keys[slot] is the property key of the slot's complect. A
// value belongs to the slot with its key (the highest slot when several share it); each decade
// of a slot makes one row, captioned with the group name, whose value is the one marked as
// default, else the first.
QList<TPropertyRow> PropertyRows(const TSlotKeys& keys);

// Choices are lines "slot=ID". Applying one gives the row of the slot and the ID's decade the
// SysProp value of the ID, when the row offers it.
void ApplyPropertyChoices(QList<TPropertyRow>& rows, const QStringList& choices);
// One line for every row with a value: the ID of the first SysProp value of that name from the
// row's decade on.
QStringList CollectPropertyChoices(const QList<TPropertyRow>& rows);

} // namespace Engine
