/*
 * Looks up sash parameters, systems, colours and complects in the engine's catalogue, decides
 * whether a property key applies to a sash's choices, and resolves a sash's selection parameters.
 * Most functions locate a row in one table of EngineCatalog() and read fields from it, so they
 * move that shared table's current row. A failed locate gives a zero or empty default, or raises
 * when the function is not quiet. PropKeyAllowed keeps its answers in EngineAnswers(), keyed on
 * the property key and the slot's choice lines.
 */
#include "engine/param_lookups.h"

#include "catalog/catalog_codes.h"
#include "catalog/data_module.h"
#include "engine/catalog_answers.h"
#include "engine/engine_hooks.h"
#include "engine/engine_sash.h"
#include "engine/field_cache.h"
#include "engine/filter_guard.h"
#include "foundation/error.h"

namespace Engine {

namespace {

// All four parameter tables are keyed by an integer ID column.
bool LocateCode(TTable& table, int code)
{
    return table.Locate(QStringLiteral("ID"), code);
}

bool LocateText(TTable& table, const QString& field, const QString& value)
{
    return table.Locate(field, value);
}

int IntField(TTable& table, const char* name)
{
    return Field(table, name).AsInteger();
}

QString TextField(TTable& table, const char* name)
{
    return Field(table, name).AsString();
}

QString CodeName(TTable& table, int code)
{
    // An unknown code gives an empty name instead of raising.
    return LocateCode(table, code) ? TextField(table, "Name") : QString();
}

bool LocateComplect(const QString& id)
{
    return LocateText(EngineCatalog().T_FrnComp, QStringLiteral("ID"), id);
}

} // namespace

void ReadFalzParams(int code, bool quiet, TSelectionParams& params)
{
    // Zeroing the outputs before the look-up is what leaves zeros in place after a quiet miss.
    params.FalzLuft = params.FalzSize = params.FalzPos = 0;
    TTable& t = EngineCatalog().T_FalzList;
    if (!LocateCode(t, code)) {
        if (quiet)
            return;
        throw TError(QStringLiteral("В БД параметров фальца отсутствуют данные для кода [%1]!").arg(code));
    }
    params.FalzLuft = IntField(t, "FalzLuft");
    params.FalzSize = IntField(t, "FalzSize");
    params.FalzPos = IntField(t, "FalzPos");
}

void ReadDornMass(int code, bool quiet, TSelectionParams& params)
{
    params.DornMass = 0;
    TTable& t = EngineCatalog().T_DornList;
    if (!LocateCode(t, code)) {
        if (quiet)
            return;
        throw TError(QStringLiteral("В БД параметров дорнмасса отсутствуют данные для кода [%1]!").arg(code));
    }
    // The value is read as a double and narrowed to float.
    params.DornMass = static_cast<float>(t.FieldByName(QStringLiteral("DornMass")).AsFloat());
}

void ReadStulpType(int code, bool quiet, quint8& mullionType)
{
    mullionType = 0;
    TTable& t = EngineCatalog().T_StulpList;
    if (!LocateCode(t, code)) {
        if (quiet)
            return;
        throw TError(QStringLiteral("В БД типов штульпа отсутствуют данные для кода [%1]!").arg(code));
    }
    // The StulpType value is narrowed to quint8, so only its low byte is kept.
    mullionType = static_cast<quint8>(IntField(t, "StulpType"));
}

void ReadOpenType(int code, bool quiet, TSelectionParams& params)
{
    params.OpenType = 0;
    TTable& t = EngineCatalog().T_OpenList;
    if (!LocateCode(t, code)) {
        if (quiet)
            return;
        throw TError(QStringLiteral("В БД типов открываний створок отсутствуют данные для кода [%1]!").arg(code));
    }
    params.OpenType = static_cast<quint8>(IntField(t, "OpenType"));
}

QString FalzName(int code)
{
    return CodeName(EngineCatalog().T_FalzList, code);
}

QString DornName(int code)
{
    return CodeName(EngineCatalog().T_DornList, code);
}

QString StulpName(int code)
{
    return CodeName(EngineCatalog().T_StulpList, code);
}

QString OpenTypeName(int code)
{
    return CodeName(EngineCatalog().T_OpenList, code);
}

int SystemCommonGroup(const QString& systemId, bool quiet)
{
    TTable& t = EngineCatalog().T_SysList;
    if (!LocateText(t, QStringLiteral("ID"), systemId)) {
        // A quiet miss gives group 0, the same value as a system row whose CommonGrp is 0.
        if (quiet)
            return 0;
        throw TError(QStringLiteral("В БД отсутствуют данные для системы [%1]!").arg(systemId));
    }
    return IntField(t, "CommonGrp");
}

QString SystemName(const QString& systemId)
{
    TTable& t = EngineCatalog().T_SysList;
    return LocateText(t, QStringLiteral("ID"), systemId) ? TextField(t, "Name") : QString();
}

QString SystemBaseColor(const QString& systemId)
{
    TTable& t = EngineCatalog().T_SysList;
    return LocateText(t, QStringLiteral("ID"), systemId) ? TextField(t, "BaseColor") : QString();
}

QString KeeperSystemName(const QString& keeperSystemId)
{
    TTable& t = EngineCatalog().T_SysProf;
    return LocateText(t, QStringLiteral("SchlSysID"), keeperSystemId) ? TextField(t, "Name") : QString();
}

QString ColorName(const QString& colorCode)
{
    // An empty colour code returns early, without moving the colour table's current row.
    if (colorCode.isEmpty())
        return QString();
    TTable& t = EngineCatalog().T_Color;
    return LocateText(t, QStringLiteral("Color"), colorCode) ? TextField(t, "Name") : QString();
}

bool ComplectExists(const QString& complectId)
{
    return LocateComplect(complectId);
}

QString ComplectName(const QString& complectId)
{
    if (!LocateComplect(complectId))
        throw TError(QStringLiteral("В БД комплектов фурнитур отсутствуют\r\nданные для комплекта [%1]").arg(complectId));
    return TextField(EngineCatalog().T_FrnComp, "Name");
}

bool TryComplectName(const QString& complectId, QString& name)
{
    name.clear();
    if (!LocateComplect(complectId))
        return false;
    name = TextField(EngineCatalog().T_FrnComp, "Name");
    return true;
}

int ComplectGroup(const QString& complectId)
{
    return LocateComplect(complectId) ? IntField(EngineCatalog().T_FrnComp, "Group") : 0;
}

int ComplectScreenColor(const QString& complectId)
{
    // An unknown complect gives 0xFFFFFF, which is white.
    return LocateComplect(complectId) ? IntField(EngineCatalog().T_FrnComp, "ScrColor") : 0xFFFFFF;
}

int ComplectImage(const QString& complectId)
{
    return LocateComplect(complectId) ? IntField(EngineCatalog().T_FrnComp, "Image") : 0;
}

QString ComplectPrintName(const QString& complectId, bool& printable)
{
    printable = false;
    if (!LocateComplect(complectId))
        return QString();
    TTable& t = EngineCatalog().T_FrnComp;
    // The complect is printable only when the field holds exactly 1, but its print name is
    // returned whatever that value is.
    printable = IntField(t, "Printable") == 1;
    return TextField(t, "PrintName");
}

int HandleDirection(const QString& complectId, int sideNo)
{
    TTable& t = EngineCatalog().T_FrnSide;
    // The two-column key matches the complect's ID and the side number together.
    if (!t.Locate(QStringLiteral("ID;Side"), QVariantList{complectId, sideNo}))
        return 0;
    return IntField(t, "HandleDirect");
}

namespace {

// A key with no FrnProp rows applies to every sash. For each choice line in the slot, an exact row
// for the key and that ID accepts the choice. Otherwise the key's rows in the same block of ten
// decide: for choice 23 the block is 20 to 29, and any row of the key there without 23 rejects the
// sash, while an empty block leaves the choice unconcerned.
bool PropKeyAllowedNow(int propKey, const QStringList& choices, QChar slotChar)
{
    TTable& props = EngineCatalog().T_FrnProp;
    if (!props.Locate(QStringLiteral("PropKey"), propKey))
        return true;
    for (const QString& line : choices) {
        if (line.isEmpty() || line.at(0) != slotChar)
            continue;
        bool ok = false;
        // Skips the slot character and the separator, then parses the property ID; text that is
        // not a number raises instead of being skipped.
        const int p = line.mid(2).trimmed().toInt(&ok);
        if (!ok)
            throw TError(QStringLiteral("'%1' is not a valid integer value").arg(line.mid(2)));
        if (props.Locate(QStringLiteral("PropKey;ID"), QVariantList{propKey, p}))
            continue;
        const int d = p / 10 * 10;
        TFilterGuard guard(props, QStringLiteral("PropKey = %1 and ID >= %2 and ID < %3").arg(propKey).arg(d).arg(d + 10));
        if (props.RecordCount() > 0)
            return false;
    }
    return true;
}

} // namespace

// The listed check is cached separately, and an unlisted key is allowed at once. The cache key is
// the property key followed by each matching line with its length in front, so that differently
// split lines cannot produce the same text: key 5 with the line "1:23" gives "5 4:1:23".
bool PropKeyAllowed(int propKey, const QStringList& choices, int slot)
{
    // Asked for every complect row, keeper and accessory of a sash with the same choices; the
    // answer depends on the key, the choices of the slot and FrnProp only.
    TTable& props = EngineCatalog().T_FrnProp;
    TCatalogAnswers& answers = EngineAnswers();
    if (!answers.PropKeyListed.Get(props, propKey, [&] { return props.Locate(QStringLiteral("PropKey"), propKey); }))
        return true;
    const QChar slotChar = QString::number(slot).at(0);
    QString key = QString::number(propKey);
    for (const QString& line : choices)
        if (!line.isEmpty() && line.at(0) == slotChar)
            key += QLatin1Char(' ') + QString::number(line.size()) + QLatin1Char(':') + line;
    return answers.PropKeyAllowed.Get(props, key, [&] { return PropKeyAllowedNow(propKey, choices, slotChar); });
}

// The look-ups are not quiet, so an unknown rebate, backset or opening code raises before the
// value checks. The backset must be greater than 0, and a NaN value fails that test as well. Each
// rebate value must be at least 1, and the message shows them as air/size-position, for example
// 12/20-9.
TSelectionParams ResolveSelectionParams(TEngineComplect& complect)
{
    TSelectionParams params;
    params.ProfWidth = complect.ProfWidth();
    params.Thickness = complect.ProfThickness();
    ReadFalzParams(complect.FalzType(), false, params);
    ReadDornMass(complect.Sash().DornType(), false, params);
    ReadOpenType(complect.OpenType(), false, params);
    if (!(params.DornMass > 0))
        throw TError(QStringLiteral("Не определена величина 'Дормасс'!"));
    if (params.FalzLuft < 1 || params.FalzSize < 1 || params.FalzPos < 1)
        throw TError(QStringLiteral("В документации не установлены\r\nпараметры фальца %1/%2-%3!")
                         .arg(params.FalzLuft)
                         .arg(params.FalzSize)
                         .arg(params.FalzPos));
    return params;
}

quint8 ResolveMullionType(TEngineComplect& complect)
{
    // A single sash returns the fixed constant without reading the mullion table; two sashes look
    // up the complect's mullion code and raise if it is unknown.
    if (!HasTwoSashes(complect.Arrangement()))
        return SingleSashMullionType;
    quint8 mullion = 0;
    ReadStulpType(complect.StulpType(), false, mullion);
    return mullion;
}

} // namespace Engine
