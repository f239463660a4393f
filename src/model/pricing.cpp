/*
 * Prices catalogue articles in the active currency. PricingContext gives the currency, VAT rate
 * and rate snapshot from the settings, or from a module-level standalone copy when no settings
 * object exists. ArticlePrice converts the article's catalogue price by the snapshot's rates, then
 * adds its price group's markup.
 */
#include "model/pricing.h"

#include "config/setup.h"
#include "foundation/error.h"
#include "foundation/geometry.h"
#include "model/currency_list.h"
#include "model/fittings_calculator.h"

namespace {

// Used while no settings object exists (command-line tools, tests).
TPricingContext Standalone;

double CheckedRate(const TokfCurrencyList* snapshot, int currency)
{
    // A missing snapshot gives 0 and passes; only a currency absent from the snapshot is refused.
    const double rate = RateOf(snapshot, currency);
    // A rate of -1 would turn into a negative price that nobody notices on a long list.
    if (rate < 0)
        throw TError(QStringLiteral("В снимке курсов валют нет валюты [%1]!").arg(currency));
    return rate;
}

} // namespace

TPricingContext PricingContext()
{
    if (!HasSetup())
        return Standalone;
    const TokfSetup& setup = Setup();
    return {setup.ActiveCurrency, setup.ActiveNDS, setup.ActiveCurrencies};
}

void SetPricingContext(const TPricingContext& context)
{
    if (!HasSetup()) {
        Standalone = context;
        return;
    }
    TokfSetup& setup = Setup();
    setup.ActiveCurrency = context.Currency;
    setup.ActiveNDS = context.NDSTax;
    setup.ActiveCurrencies = context.Rates;
}

void TakeSnapshot(TokfCurrencyList& snapshot)
{
    snapshot.Clear();
    for (const TCurrencyRate& rate : FittingsCalculator().CurrencyRates())
        snapshot.Add({rate.ID, static_cast<float>(rate.Value)});
}

double RateOf(const TokfCurrencyList* snapshot, int currency)
{
    // No snapshot gives 0, which ConvertPrice refuses as a current rate; a currency not in the
    // snapshot gives -1.
    if (!snapshot)
        return 0;
    const int index = IndexOfCurrency(snapshot, currency);
    return index < 0 ? -1 : static_cast<double>(snapshot->Item(index).Rate);
}

int IndexOfCurrency(const TokfCurrencyList* snapshot, int currency)
{
    if (!snapshot)
        return -1;
    for (int i = 0; i < snapshot->Count(); ++i)
        if (snapshot->Item(i).ID == currency)
            return i;
    return -1;
}

TMoney ConvertPrice(TMoney amount, int sourceCurrency, double currentRate)
{
    if (currentRate == 0)
        throw TError(QStringLiteral("Значение текущей валюты = 0!"));
    const double sourceRate = CheckedRate(PricingContext().Rates, sourceCurrency);
    // amount × sourceRate ÷ currentRate; e.g. 100 in a currency at rate 2, with a current rate of
    // 4, gives 50.
    return amount.MulDiv(static_cast<long double>(sourceRate), static_cast<long double>(currentRate));
}

double PriceGroupMarkup(int group, int column)
{
    const std::optional<double> markup = FittingsCalculator().PriceGroupMarkup(group, column);
    if (!markup)
        throw TError(QStringLiteral("В каталоге ценовых групп отсутствуют данные для группы [%1]!").arg(group));
    return *markup;
}

TMoney ArticlePrice(const QString& articleId, bool quiet)
{
    const TPricingContext context = PricingContext();
    const double rate = RateOf(context.Rates, context.Currency);
    // Called only for its throw: a current currency missing from the snapshot raises here.
    if (rate < 0)
        CheckedRate(context.Rates, context.Currency);
    // Rounded to four decimals before it divides, so e.g. 2.71828 becomes 2.7183.
    const double currentRate = RoundTo(rate, 4);

    const std::optional<TArticlePriceData> article = FittingsCalculator().ArticlePriceData(articleId);
    if (!article) {
        if (quiet)
            return {};
        throw TError(QStringLiteral("В каталоге отсутствуют данные для [%1]!\r\n(Поиск [Наименование] через [Код])")
                         .arg(articleId));
    }
    const TMoney price = ConvertPrice(article->Price, article->Currency, currentRate);
    // Group 0 has no markup; otherwise the group's first column is a percentage rounded to four
    // decimals, so 15 makes the price 1.15 times as high.
    const double markup = article->PriceGrp != 0 ? RoundTo(PriceGroupMarkup(article->PriceGrp, 0), 4) : 0.0;
    return price * (1.0L + static_cast<long double>(markup) / 100.0L);
}
