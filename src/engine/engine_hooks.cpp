/*
 * Holds the engine's replaceable article chooser and debug-mode source as file-level state,
 * falling back to a first-row chooser and to the settings object.
 */
#include "engine/engine_hooks.h"

#include "config/setup.h"
#include "foundation/error.h"
#include "platform/db/table.h"

namespace {

TFirstRowChooser DefaultChooser;
TArticleChooser* Chooser = nullptr;
std::function<bool()> DebugSource;

} // namespace

namespace Engine {

void SetArticleChooser(TArticleChooser* chooser)
{
    Chooser = chooser;
}

TArticleChooser& ArticleChooser()
{
    return Chooser ? *Chooser : DefaultChooser;
}

void SetDebugModeSource(std::function<bool()> source)
{
    DebugSource = std::move(source);
}

bool EngineDebugMode()
{
    if (DebugSource)
        return DebugSource();
    // With no source set and no settings object, debug mode reads as off.
    return HasSetup() && Setup().DebugMode;
}

} // namespace Engine

bool TRefusingChooser::Choose(TTable& table, const QString& keyField, const QStringList&, const QString&, const QString&)
{
    QStringList keys;
    // Every candidate key under the current filter is gathered for the message; the throw follows
    // on every path, so any call ends in TError, even with a single candidate.
    for (table.First(); !table.Eof(); table.Next())
        keys << table.FieldByName(keyField).AsString();
    throw TError(QStringLiteral("В документации присутствует несколько альтернативных вариантов (%1).\r\n"
                                "Выбор артикула без пользователя невозможен!")
                     .arg(keys.join(QStringLiteral(", "))));
}
