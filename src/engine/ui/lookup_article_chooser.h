#pragma once

#include "engine/engine_hooks.h"

// The window program's answer to alternative articles: the user picks one in the lookup list.
// The row under the cursor when the list closes is the one the engine takes, OK or Cancel.
class TLookupArticleChooser final : public TArticleChooser
{
public:
    bool Choose(TTable& table, const QString& keyField, const QStringList& columns, const QString& caption,
                const QString& prompt) override;
};
