#pragma once

#include <memory>

#include "model/fittings_calculator.h"

class TDM;
namespace Engine {
struct TCatalogAnswers;
}

// The selection engine as the model reaches it: complect calculation over a catalogue data
// module, the side roles, complect attributes and the article and currency data of pricing.
// An engine remembers what it read from its catalogue (while the tables stay as they were read);
// a new engine starts with no answers, so a new catalogue or a test never sees another's.
class TFittingsEngine final : public TFittingsCalculator
{
public:
    // Reads `catalog`, or without one the data module in force at each read.
    explicit TFittingsEngine(TDM* catalog = nullptr);
    ~TFittingsEngine() override;
    TFittingsEngine(const TFittingsEngine&) = delete;
    TFittingsEngine& operator=(const TFittingsEngine&) = delete;

    // Raises TError when there is no data module to read.
    TDM& Catalog() const;
    Engine::TCatalogAnswers& Answers() { return *Remembered; }

    bool CalculateComplect(TokfFurnComp& complect) override;
    QList<TSideRole> SideRoles(const QString& complectId) override;
    int ComplectImage(const QString& complectId) override;
    int ComplectScreenColor(const QString& complectId) override;
    bool TryComplectName(const QString& complectId, QString& name) override;
    bool IsVirtualArticle(const QString& articleId) override;
    std::optional<TArticlePriceData> ArticlePriceData(const QString& articleId) override;
    QString ArticleName(const QString& articleId) override;
    double ArticleMinTrade(const QString& articleId) override;
    std::optional<double> PriceGroupMarkup(int groupId, int column) override;
    QList<TCurrencyRate> CurrencyRates() override;

private:
    TDM* Bound;
    std::unique_ptr<Engine::TCatalogAnswers> Remembered;
};

namespace Engine {

// Registers a fresh engine over the data module in force with the model, for the rest of the
// process or until the next registration (start-up and tools); what the previous one remembered
// is gone.
void RegisterFittingsEngine();

// The engine whose catalogue and answers the engine's functions use: the engine running one of
// its own calls, else the engine registered with the model, else one over the data module in force.
TFittingsEngine& FittingsEngine();

} // namespace Engine
