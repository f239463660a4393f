/*
 * Keeps, for each table object, the TField references already resolved by name, and drops a
 * table's entry when that table object is destroyed.
 */
#include "engine/field_cache.h"

#include <QString>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/table.h"

namespace Engine {

namespace {

using TEntries = std::vector<std::pair<const char*, TField*>>;

std::unordered_map<const TTable*, TEntries>& Cache()
{
    static std::unordered_map<const TTable*, TEntries> cache;
    return cache;
}

} // namespace

TField& Field(TTable& table, const char* name)
{
    auto& cache = Cache();
    auto it = cache.find(&table);
    // The destroyed handler is registered on first use only, so a new table later created at the
    // same address starts with an empty entry.
    if (it == cache.end()) {
        it = cache.emplace(&table, TEntries()).first;
        const TTable* key = &table;
        QObject::connect(&table, &QObject::destroyed, [key] { Cache().erase(key); });
    }
    // Names are matched by pointer, not by text: the same literal hits, while equal text at
    // another address is resolved again and stored as a second entry.
    for (const auto& [literal, field] : it->second)
        if (literal == name)
            return *field;
    TField& field = table.FieldByName(QString::fromLatin1(name));
    it->second.emplace_back(name, &field);
    return field;
}

} // namespace Engine
