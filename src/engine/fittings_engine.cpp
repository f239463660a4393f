/*
 * Serves the model's complect, side-role, article and currency questions from a catalogue data
 * module: the one bound at construction, or else the one in force at each read. Most methods that
 * go through the free Engine functions first put a TRunning guard in place, so that
 * FittingsEngine(), and with it EngineCatalog() and EngineAnswers(), returns this engine for the
 * length of the call. When the call ends, the guard restores whichever engine was running before,
 * so nested calls through different engines unwind in order. Without a running engine,
 * FittingsEngine() falls back to the engine registered with the model, then to an owned engine
 * created when first needed.
 */
#include "engine/fittings_engine.h"

#include "catalog/data_module.h"
#include "engine/article_lookups.h"
#include "engine/calculate_complect.h"
#include "engine/catalog_answers.h"
#include "engine/engine_hooks.h"
#include "engine/field_cache.h"
#include "engine/filter_guard.h"
#include "engine/filter_text.h"
#include "engine/model_adapter.h"
#include "engine/param_lookups.h"
#include "foundation/error.h"

namespace {

// Written only by TRunning, and null whenever no engine call is under way; FittingsEngine() checks
// it before anything else.
TFittingsEngine* Running = nullptr;     // the engine one of whose calls is running
// Replacing this pointer destroys the previous owned engine, and that engine's destructor drops
// its model registration if it still holds it.
std::unique_ptr<TFittingsEngine> Owned; // made by RegisterFittingsEngine, or on first need

// Puts an engine in force for the engine's functions while one of its calls runs, so that an
// engine reached as an object reads its own catalogue whichever engine the model has.
class TRunning
{
public:
    // Remembering the previous value lets nested guards stack: an engine call made inside another
    // engine's call restores the outer engine when it returns.
    explicit TRunning(TFittingsEngine* engine) : Previous(Running) { Running = engine; }
    ~TRunning() { Running = Previous; }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;

private:
    TFittingsEngine* Previous;
};

} // namespace

// A null catalogue leaves the engine unbound, so Catalog() follows TDM::Current() from one call to
// the next; the remembered answers start empty.
TFittingsEngine::TFittingsEngine(TDM* catalog) : Bound(catalog), Remembered(std::make_unique<Engine::TCatalogAnswers>())
{
}

TFittingsEngine::~TFittingsEngine()
{
    // Drops the registration only when the model's calculator is this engine, so the model is
    // never left pointing at a destroyed engine.
    if (&FittingsCalculator() == this)
        RegisterFittingsCalculator(nullptr);
}

TDM& TFittingsEngine::Catalog() const
{
    // The bound module wins; an unbound engine resolves the current module at every call and so
    // follows a data module that is replaced later.
    TDM* dm = Bound ? Bound : TDM::Current();
    if (!dm)
        throw TError(QStringLiteral("Модуль данных каталога не создан!"));
    return *dm;
}

bool TFittingsEngine::CalculateComplect(TokfFurnComp& complect)
{
    // Without the guard, Engine::CalculateComplect would read whichever catalogue FittingsEngine()
    // resolves to, which is not necessarily this engine's.
    TRunning running(this);
    TFurnCompView view(complect);
    return Engine::CalculateComplect(&view);
}

QList<TSideRole> TFittingsEngine::SideRoles(const QString& complectId)
{
    using namespace Engine;
    TRunning running(this);
    // Asked for every sash a complect is set on.
    TTable& sides = Catalog().T_FrnSide;
    // The lambda reads the table only when no answer for this complect ID is remembered. It
    // narrows FrnSide to the complect's rows with the unspaced key form and builds one TSideRole
    // per row, in the table's order.
    return Answers().SideRoles.Get(sides, complectId, [&] {
        QList<TSideRole> roles;
        TFilterGuard guard(sides, KeyFilter(QStringLiteral("ID"), complectId, false));
        auto field = [&](const char* name) { return Field(sides, name).AsInteger(); };
        for (sides.First(); !sides.Eof(); sides.Next())
            roles.append(TSideRole{field("Side"), field("OpenMode"), field("RotSide"), field("Handled"),
                                   field("Banded"), field("Drived"), field("HandleDirect")});
        return roles;
    });
}

int TFittingsEngine::ComplectImage(const QString& complectId)
{
    TRunning running(this);
    return Engine::ComplectImage(complectId);
}

int TFittingsEngine::ComplectScreenColor(const QString& complectId)
{
    TRunning running(this);
    return Engine::ComplectScreenColor(complectId);
}

bool TFittingsEngine::TryComplectName(const QString& complectId, QString& name)
{
    TRunning running(this);
    return Engine::TryComplectName(complectId, name);
}

bool TFittingsEngine::IsVirtualArticle(const QString& articleId)
{
    TRunning running(this);
    return Engine::IsVirtualArticle(articleId);
}

std::optional<TArticlePriceData> TFittingsEngine::ArticlePriceData(const QString& articleId)
{
    // An empty ID returns nullopt before any look-up, and so does an article that ArticleFacts
    // does not find.
    if (articleId.isEmpty())
        return std::nullopt;
    TRunning running(this);
    const Engine::TArticleFacts facts = Engine::ArticleFacts(articleId);
    if (!facts.Found)
        return std::nullopt;
    return TArticlePriceData{facts.Price, facts.Currency, facts.PriceGrp};
}

QString TFittingsEngine::ArticleName(const QString& articleId)
{
    TRunning running(this);
    return Engine::ArticleFacts(articleId).Name;
}

double TFittingsEngine::ArticleMinTrade(const QString& articleId)
{
    TRunning running(this);
    // The MinTrade column is read from the T_Catalog row that is current after LocateArticle
    // succeeds; a missing column or a null value gives 0.
    if (articleId.isEmpty() || !Engine::LocateArticle(articleId))
        return 0;
    // Older catalogues have no such column; the look-up is rare, so no cached field.
    const TField* field = Catalog().T_Catalog.FindField(QStringLiteral("MinTrade"));
    return field && !field->IsNull() ? field->AsFloat() : 0;
}

std::optional<double> TFittingsEngine::PriceGroupMarkup(int groupId, int column)
{
    TTable& t = Catalog().T_PriceGrp;
    if (!t.Locate(QStringLiteral("GroupID"), groupId))
        return std::nullopt;
    // The column number is 0-based, while the field names are 1-based: column 0 reads Reduce_1 and
    // column 2 reads Reduce_3. A group row without that column gives nullopt.
    TField* field = t.FindField(QStringLiteral("Reduce_%1").arg(column + 1));
    if (!field)
        return std::nullopt;
    return field->AsFloat();
}

QList<TCurrencyRate> TFittingsEngine::CurrencyRates()
{
    TTable& t = Catalog().T_Currency;
    QList<TCurrencyRate> rates;
    // Walks every currency row from the first one and leaves the table at Eof.
    for (t.First(); !t.Eof(); t.Next())
        rates.append(TCurrencyRate{t.FieldByName(QStringLiteral("ID")).AsInteger(),
                                   t.FieldByName(QStringLiteral("Value")).AsFloat(),
                                   t.FieldByName(QStringLiteral("Dec")).AsInteger()});
    return rates;
}

namespace Engine {

void RegisterFittingsEngine()
{
    // The model must not hold the old engine while it goes.
    RegisterFittingsCalculator(nullptr);
    // The new engine is unbound, so it reads whichever data module is in force, and its answers
    // start empty.
    Owned = std::make_unique<TFittingsEngine>();
    RegisterFittingsCalculator(Owned.get());
}

TFittingsEngine& FittingsEngine()
{
    // A running engine comes before the registered one, so an engine called directly as an object
    // reads its own catalogue even while the model has a different one registered.
    if (Running)
        return *Running;
    // The dynamic_cast skips a registered calculator that is not a TFittingsEngine, and the lookup
    // then moves on to the owned engine.
    if (auto* registered = dynamic_cast<TFittingsEngine*>(&FittingsCalculator()))
        return *registered;
    // Created unbound the first time it is needed, and kept for later calls.
    if (!Owned)
        Owned = std::make_unique<TFittingsEngine>();
    return *Owned;
}

TDM& EngineCatalog()
{
    return FittingsEngine().Catalog();
}

TCatalogAnswers& EngineAnswers()
{
    return FittingsEngine().Answers();
}

} // namespace Engine
