/*
 * Finds the catalogue article for one fittings element and the sash values in the request. It
 * first requires the element to have FrnArt rows and documentation facts, and then a keeper system
 * when the element's flags ask for one. Next it applies the built filter through a guard, falls
 * back to the colourless filter for a coloured element, and asks the chooser when several rows
 * fit. It reads the article code and handle height from the current row. A miss returns false or
 * raises, depending on Required and the alert text, and a zero handle height is replaced with half
 * the filter's dimension.
 */
#include "engine/match_article.h"

#include "catalog/data_module.h"
#include "engine/element_facts.h"
#include "engine/engine_hooks.h"
#include "engine/field_cache.h"
#include "engine/filter_guard.h"
#include "engine/rules.h"
#include "foundation/error.h"

namespace Engine {

bool MatchArticle(const TArticleRequest& request, TArticleMatch& match)
{
    // Resetting the output first means every false return leaves an empty article and a zero
    // height.
    match = TArticleMatch();
    TDM& dm = EngineCatalog();
    TTable& arts = dm.T_FrnArt;
    const QString& element = request.Query.ElementId;
    // An element with no FrnArt rows at all returns false even when the request is Required.
    if (!HasRow(arts, QStringLiteral("ID"), element))
        return false;

    const TElementFacts facts = ElementFacts(element);
    if (!facts.Found)
        throw TError(QStringLiteral("Элемент фурнитуры [%1] не найден в документации!").arg(element));
    const QString& elementName = facts.Name;
    const TElementFlags& flags = facts.Flags;
    // The keeper-system check comes before the filter is built, because the filter's keeper clause
    // needs a value.
    if (flags.HasProfSys && request.Query.KeeperSystem.isEmpty())
        throw TError(QStringLiteral("Для комплекта фурнитуры [%1]\r\nне указана система ответных планок!")
                         .arg(request.OwnerName));

    const TArticleFilter filter = BuildArticleFilter(flags, request.Query);
    bool found = false;
    {
        TFilterGuard guard(arts, filter.Filter);
        found = arts.RecordCount() > 0;
        // Only a coloured element gets the second attempt, because Fallback is empty for any other
        // element.
        if (!found && flags.HasColor) {
            guard.Change(filter.Fallback);
            found = arts.RecordCount() > 0;
        }
        if (found) {
            arts.First();
            // With more than one candidate, the values below are read from whichever row is
            // current after the chooser returns.
            if (arts.RecordCount() > 1)
                ArticleChooser().Choose(
                    arts, QStringLiteral("CatalogID"), {QStringLiteral("CatalogID"), QStringLiteral("CatalogNameLookup")},
                    QStringLiteral("Список артикулов"),
                    QStringLiteral("В документации присутствует несколько альтернативных вариантов. Выберите нужный элемент."));
            if (!arts.Eof() || arts.RecordCount() > 0) {
                match.Article = Field(arts, "CatalogID").AsString();
                match.HandleHeight = Field(arts, "HandleHeight").AsInteger();
            }
        }
    }

    if (!found) {
        match.HandleHeight = 0;
        // An article that is not required and not found is a quiet false. A required one raises
        // AlertText when one is given, and otherwise the standard message, which quotes the
        // coloured filter that was tried first.
        if (!request.Required)
            return false;
        if (!request.AlertText.isEmpty())
            throw TError(request.AlertText);
        throw TError(QStringLiteral("В БД артикулов фурнитуры не найден подходящий\r\nартикул для элемента фурнитуры "
                                    "[%1]!\r\n\r\nИскомый запрос:\r\n%2")
                         .arg(elementName, filter.Filter));
    }
    if (match.Article.isEmpty())
        throw TError(QStringLiteral("В БД артикулов фурнитуры найден пустой\r\nартикул для элемента фурнитуры [%1]!")
                         .arg(elementName));
    // Without DefineHandleHeight the height is always 0. With it, a row whose height is 0 takes
    // half the dimension: a Dimension of 1235 gives RoundHalfAway(617.5) = 618.
    if (!request.DefineHandleHeight)
        match.HandleHeight = 0;
    else if (match.HandleHeight == 0)
        match.HandleHeight = RoundHalfAway(filter.Dimension / 2);
    return true;
}

} // namespace Engine
