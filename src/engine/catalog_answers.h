#pragma once

#include <QList>

#include "engine/article_lookups.h"
#include "engine/catalog_memo.h"
#include "engine/complect_rows.h"
#include "engine/element_facts.h"
#include "model/fittings_calculator.h"

namespace Engine {

// Which of the keeper, colour-accessory and accessory tables list an article.
struct TAttached
{
    bool Keepers = false;
    bool ColorAccessories = false;
    bool Accessories = false;
};

// What one engine remembers of its catalogue, each answer while the tables it was read from stay
// as they were. Every sash asks again for the same complect rows, elements, articles and
// property keys; reading them once is what makes a calculation cheap.
struct TCatalogAnswers
{
    // FrnSet rows by complect; an order uses a few dozen complects, while all of them together
    // are as large as FrnSet itself.
    TCatalogMemo<TComplectRows> ComplectRows{1000};
    TCatalogMemo<TElementFacts> Elements;         // FrnItem by element
    TCatalogMemo<TArticleFacts> Articles;         // Catalog by article
    TCatalogMemo<TAttached> Attached;             // FrnSchl, FrnAbd, FrnDop by article
    TCatalogMemo<bool, int> PropKeyListed;        // whether FrnProp has rows for a key
    TCatalogMemo<bool> PropKeyAllowed;            // by key and the slot's choices
    TCatalogMemo<QList<TSideRole>> SideRoles;     // FrnSide rows by complect
};

// The answers of the engine in force.
TCatalogAnswers& EngineAnswers();

} // namespace Engine
