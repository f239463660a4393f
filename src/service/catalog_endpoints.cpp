/*
 * Answers the read-only catalogue queries that feed a fittings dialog: systems, the complects of
 * one sash slot, the properties those complects offer, decor colours, profile systems and
 * currencies. Each handler first checks its query with ReadSystem and ReadInt, which fill a 400
 * reply when a check fails. It then walks a catalogue table under a filter the engine builds, and
 * Rows turns each row into a JSON object. Complects can also try each main complect against a
 * window size by building a one-position order through the engine. CatalogRoutes hands the
 * handlers to the HTTP layer, which runs each one as a queued calculation.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

#include "catalog/data_module.h"
#include "engine/complect_filters.h"
#include "engine/filter_guard.h"
#include "engine/filter_text.h"
#include "engine/new_order.h"
#include "engine/param_lookups.h"
#include "engine/property_choices.h"
#include "foundation/error.h"
#include "model/order.h"
#include "model/order_json.h"
#include "service/service_routes.h"

// What a client needs to offer the choices of the fittings dialog, filtered as the dialog filters
// them.
namespace {

// Precondition: TDM::Current() must point to an open catalogue. The HTTP layer runs a handler only
// while the catalogue is open and answers 503 otherwise.
TDM& Dm()
{
    return *TDM::Current();
}

// The rows of a table under a filter, one object each.
QJsonArray Rows(TTable& table, const QString& filter, const std::function<QJsonObject(TTable&)>& row)
{
    // The guard is held for the whole walk, so the filter is in force from First to Eof.
    // Currencies passes an empty filter string to it.
    Engine::TFilterGuard guard(table, filter);
    QJsonArray rows;
    for (table.First(); !table.Eof(); table.Next())
        rows.append(row(table));
    return rows;
}

QString Text(TTable& t, const char* field)
{
    // Trimmed so that leading and trailing whitespace of the stored text never reaches the JSON.
    return t.FieldByName(QLatin1String(field)).AsString().trimmed();
}
qint64 Int(TTable& t, const char* field)
{
    return t.FieldByName(QLatin1String(field)).AsInteger();
}

// A whole number of the query within its range; false with the 400 reply otherwise.
bool ReadInt(const TServiceRequest& request, const QString& key, int min, int max, int fallback, int& value,
             TServiceReply& failure)
{
    const QString text = request.Query.value(key);
    // An absent or empty key counts as valid and takes the fallback; otherwise toInt sets ok. For
    // example, slot=7 with range 0..6 parses but fails the range test, and slot=abc fails to
    // parse; both end in the 400 naming `slot` and quoting the given text.
    bool ok = text.isEmpty();
    value = ok ? fallback : text.toInt(&ok);
    if (ok && value >= min && value <= max)
        return true;
    // The key goes into the reply as its key field, so a client can tell which parameter was
    // refused.
    failure = ErrorReply(
        400, QStringLiteral("%1: ожидается целое число от %2 до %3, указано «%4»").arg(key).arg(min).arg(max).arg(text),
        key);
    return false;
}

// The fittings system of the query, which must be one the dialog offers.
bool ReadSystem(const TServiceRequest& request, QString& system, TServiceReply& failure)
{
    system = request.Query.value(QStringLiteral("system"));
    // An empty system is refused before any lookup. Any other value must be an ID row of
    // T_SysList, and the two cases get different messages.
    if (!system.isEmpty() && Engine::HasRow(Dm().T_SysList, QStringLiteral("ID"), system))
        return true;
    failure = ErrorReply(400,
                         system.isEmpty() ? QStringLiteral("system: укажите систему фурнитуры")
                                          : QStringLiteral("Система фурнитуры «%1» не найдена в каталоге").arg(system),
                         QStringLiteral("system"));
    return false;
}

TServiceReply Systems(const TServiceRequest&)
{
    return JsonReply(200, {{QStringLiteral("systems"), Rows(Dm().T_SysList, Engine::FurnSysListFilter(), [](TTable& t) {
                                return QJsonObject{{QStringLiteral("id"), Text(t, "ID")},
                                                   {QStringLiteral("name"), Text(t, "Name")},
                                                   {QStringLiteral("shortName"), Text(t, "ShortName")},
                                                   {QStringLiteral("baseColor"), Text(t, "BaseColor")}};
                            })}});
}

// Why a single-sash window of that size cannot take the main complect, in the engine's own words:
// the position is calculated as `order build` would; empty when it can.
QString WhyNot(const QString& system, int objectType, const QString& complect, const QString& handle, int width,
               int height)
{
    // Builds the smallest order document the engine accepts for this check: one position numbered
    // 001, figure 0, the given size, and one sash carrying the complect and handle under the given
    // system.
    QJsonObject sash{{QStringLiteral("MainComplect"), complect}, {QStringLiteral("HandleComplect"), handle}};
    QJsonObject position{{QStringLiteral("PosNo"), QStringLiteral("001")},
                         {QStringLiteral("ObjectType"), objectType},
                         {QStringLiteral("Figure"), 0},
                         {QStringLiteral("B"), width},
                         {QStringLiteral("H"), height},
                         {QStringLiteral("Fittings"), QJsonObject{{QStringLiteral("FurnSys"), system},
                                                                  {QStringLiteral("Sashes"), QJsonArray{sash}}}}};
    const QJsonObject document{{QStringLiteral("FurnSys"), system},
                               {QStringLiteral("Positions"), QJsonArray{position}}};
    try {
        const TNewOrderDefaults defaults = Engine::NewOrderDefaults();
        TokfOrder order;
        // The built order is thrown away. Only whether BuildOrder throws matters, so a successful
        // build means the size fits and the result is empty.
        Engine::BuildOrder(ReadOrderInput(QJsonDocument(document).toJson(), defaults), defaults, order);
    } catch (const std::exception& e) {
        // The engine's message is returned with its trailing position marker for 001 removed,
        // since the document has only that one position.
        return ErrorText(e).remove(QStringLiteral("\r\n[Позиция: 001]"));
    }
    return {};
}

// The complects of one slot of a sash: system, product type (0 window, 1 door), material, the
// sash's arrangement (-1 single, 0 left main, 1 right main) and whether it is the main sash, the
// handle complect chosen (for the locks). With a window's width and height the main complects say
// whether a single sash of that size takes them, and why not.
TServiceReply Complects(const TServiceRequest& request)
{
    QString system;
    TServiceReply failure;
    // Defaults when a key is absent: main slot, window, material 0, single sash, main sash. Width
    // and height 0 mean no fit check.
    int slot = 0, objectType = 0, material = 0, arrangement = -1, main = 1, width = 0, height = 0;
    // The chain stops at the first failing parameter, so the 400 names only that one, and the
    // system is checked first.
    if (!ReadSystem(request, system, failure) || !ReadInt(request, QStringLiteral("slot"), 0, 6, 0, slot, failure) ||
        !ReadInt(request, QStringLiteral("objectType"), 0, 1, 0, objectType, failure) ||
        !ReadInt(request, QStringLiteral("material"), 0, 99999, 0, material, failure) ||
        !ReadInt(request, QStringLiteral("arrangement"), -1, 1, -1, arrangement, failure) ||
        !ReadInt(request, QStringLiteral("main"), 0, 1, 1, main, failure) ||
        !ReadInt(request, QStringLiteral("width"), 0, 99999, 0, width, failure) ||
        !ReadInt(request, QStringLiteral("height"), 0, 99999, 0, height, failure))
        return failure;
    Engine::TComplectListContext context;
    context.CommonGroup = Engine::SystemCommonGroup(system, true);
    context.Material = material;
    context.Groups = Engine::ComplectGroupsOf(objectType);
    // A single sash (-1) is passed on as 2, while left and right main pass 0 and 1 unchanged. For
    // example, arrangement=-1 with main=1 calls MainSubGroups(2, true).
    context.SubGroups = Engine::MainSubGroups(arrangement < 0 ? 2 : arrangement, main == 1);
    const QString handle = request.Query.value(QStringLiteral("handle"));
    // Without a handle the handle group is 0. The handle is also passed on unchanged to each fit
    // check below.
    context.HandleGroup = handle.isEmpty() ? 0 : Engine::ComplectGroup(handle);
    QJsonArray complects = Rows(Dm().T_FrnComp, Engine::ComplectListFilter(slot, context), [](TTable& t) {
        return QJsonObject{
            {QStringLiteral("id"), Text(t, "ID")},          {QStringLiteral("name"), Text(t, "Name")},
            {QStringLiteral("group"), Int(t, "Group")},     {QStringLiteral("subGroup"), Int(t, "SubGroup")},
            {QStringLiteral("propKey"), Int(t, "PropKey")}, {QStringLiteral("note"), Text(t, "Note")}};
    });
    // Only the main slot with both dimensions positive gets the check. Each complect listed costs
    // one full order build inside this single calculation.
    if (slot == 0 && width > 0 && height > 0)
        for (qsizetype i = 0; i < complects.size(); ++i) {
            // QJsonArray holds values, so the object is copied out, extended and written back at
            // the same index.
            QJsonObject c = complects.at(i).toObject();
            const QString reason =
                WhyNot(system, objectType, c.value(QStringLiteral("id")).toString(), handle, width, height);
            // fits is true exactly when WhyNot returned an empty text. reason is added only when
            // fits is false.
            c.insert(QStringLiteral("fits"), reason.isEmpty());
            if (!reason.isEmpty())
                c.insert(QStringLiteral("reason"), reason);
            complects[i] = c;
        }
    return JsonReply(200, {{QStringLiteral("complects"), complects}});
}

// The properties the complects offer (complects=ID,ID,... by slot from the main complect on, an
// empty place for a slot without one), each with its values and the one in force.
TServiceReply Properties(const TServiceRequest& request)
{
    // A missing parameter splits into one empty entry, which the loop skips, so every key of
    // `keys` keeps its value-initialised default.
    const QStringList ids = request.Query.value(QStringLiteral("complects")).split(QLatin1Char(','));
    Engine::TSlotKeys keys{};
    // Entries beyond the slots of TSlotKeys are ignored, and an entry of spaces counts as empty.
    // For example, complects=A,,B fills slots 0 and 2 and leaves slot 1 unset.
    for (int slot = 0; slot < int(keys.size()) && slot < ids.size(); ++slot) {
        const QString id = ids.at(slot).trimmed();
        if (id.isEmpty())
            continue;
        // One unknown ID refuses the whole request with 400 instead of skipping its slot.
        if (!Engine::ComplectExists(id))
            return ErrorReply(400, QStringLiteral("Комплект «%1» не найден в каталоге").arg(id),
                              QStringLiteral("complects"));
        keys[size_t(slot)] = Engine::ComplectPropKey(id);
    }
    QJsonArray rows;
    for (const Engine::TPropertyRow& row : Engine::PropertyRows(keys))
        rows.append(QJsonObject{{QStringLiteral("tag"), row.Tag()},
                                {QStringLiteral("slot"), row.Slot},
                                {QStringLiteral("caption"), row.Caption},
                                {QStringLiteral("values"), QJsonArray::fromStringList(row.Values)},
                                {QStringLiteral("value"), row.Value}});
    return JsonReply(200, {{QStringLiteral("properties"), rows}});
}

TServiceReply Colors(const TServiceRequest& request)
{
    QString system;
    TServiceReply failure;
    if (!ReadSystem(request, system, failure))
        return failure;
    return JsonReply(200,
                     {{QStringLiteral("colors"), Rows(Dm().T_SysColor, Engine::DecorColorFilter(system), [](TTable& t) {
                           // The displayed name comes from the engine by ID, while the article is
                           // read from the row itself.
                           const QString id = Text(t, "ID");
                           return QJsonObject{{QStringLiteral("id"), id},
                                              {QStringLiteral("name"), Engine::ColorName(id)},
                                              {QStringLiteral("article"), Text(t, "Article")}};
                       })}});
}

TServiceReply ProfileSystems(const TServiceRequest& request)
{
    QString system;
    TServiceReply failure;
    if (!ReadSystem(request, system, failure))
        return failure;
    return JsonReply(200, {{QStringLiteral("profileSystems"),
                            Rows(Dm().T_SysProf, Engine::KeeperSystemFilter(system), [](TTable& t) {
                                // The id comes from the SchlSysID column, not from ID.
                                return QJsonObject{{QStringLiteral("id"), Text(t, "SchlSysID")},
                                                   {QStringLiteral("name"), Text(t, "Name")}};
                            })}});
}

TServiceReply Currencies(const TServiceRequest&)
{
    // The empty filter lists every currency row. Value becomes the floating-point rate, and ID and
    // Dec are read as integers.
    return JsonReply(200, {{QStringLiteral("currencies"), Rows(Dm().T_Currency, {}, [](TTable& t) {
                                return QJsonObject{
                                    {QStringLiteral("id"), Int(t, "ID")},
                                    {QStringLiteral("name"), Text(t, "Name")},
                                    {QStringLiteral("rate"), t.FieldByName(QStringLiteral("Value")).AsFloat()},
                                    {QStringLiteral("decimals"), Int(t, "Dec")}};
                            })}});
}

} // namespace

std::vector<TServiceRoute> CatalogRoutes()
{
    // Every catalogue route is a GET, so Route registers each one with Server.Get.
    return {{"GET", "/v1/catalog/systems", Systems},
            {"GET", "/v1/catalog/complects", Complects},
            {"GET", "/v1/catalog/properties", Properties},
            {"GET", "/v1/catalog/colors", Colors},
            {"GET", "/v1/catalog/profile-systems", ProfileSystems},
            {"GET", "/v1/catalog/currencies", Currencies}};
}
