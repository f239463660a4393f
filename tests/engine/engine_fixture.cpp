/*
 * Implements the fakes and the fixture for the engine tests. A fake sash holds its sides, records
 * handle calls, evaluates a few formulas and collects items, merging equal lines. The fake
 * complect drops empty lines and sorts the rest. A scripted chooser answers article questions from
 * a queue. EngineTest imports the test catalogue once per suite, and registers a fresh engine, the
 * chooser and a debug source for every test. On teardown it checks that every catalogue table is
 * restored and that no message was shown.
 */
#include "engine_fixture.h"

#include <algorithm>

#include "catalog/catalog_import.h"
#include "engine/article_lookups.h"
#include "foundation/cp1251.h"
#include "foundation/error.h"
#include "support/scripted_messages.h"

using namespace Engine;

std::unique_ptr<QTemporaryDir> EngineTest::Dir;
std::unique_ptr<TDM> EngineTest::DmInstance;

// Sides go in the order height, width, height, width, so a 1000 x 1400 sash has sides 1400, 1000,
// 1400, 1000.
std::unique_ptr<TFakeSash> TFakeSash::Rectangle(int width, int height)
{
    auto sash = std::make_unique<TFakeSash>();
    sash->Width = width;
    sash->Height = height;
    for (int length : {height, width, height, width}) {
        TFakeSide side;
        side.Length = length;
        sash->SidesList.push_back(side);
    }
    return sash;
}

// Returns the 0-based index of the first handle side, or -1 when there is none.
int TFakeSash::FirstHandleSide() const
{
    for (size_t i = 0; i < SidesList.size(); ++i)
        if (SidesList[i].HandleSide)
            return static_cast<int>(i);
    return -1;
}

// Every call is recorded, even for sides that carry no handle. Such sides get height 0 and keep
// their direction. at() throws on an index out of range.
void TFakeSash::SetHandle(int index, int height, int direction)
{
    HandleCalls.emplace_back(index, height, direction);
    TFakeSide& side = SidesList.at(static_cast<size_t>(index));
    if (side.HandleSide) {
        side.HandleHeight = height;
        side.HandleDirection = direction;
    } else {
        side.HandleHeight = 0;
    }
}

// Only "FFB/2", FG(n) and FFL(n) are understood. Any other formula, or an n outside 1..SideCount,
// yields 0.
double TFakeSash::Evaluate(const QString& formula)
{
    if (formula == QStringLiteral("FFB/2"))
        return Width / 2.0;
    const auto arg = [&](const QString& name) -> int {
        // Cuts off the name and both brackets: "FFL(2)" takes mid(4, 1), which is "2".
        return formula.mid(name.size() + 1, formula.size() - name.size() - 2).toInt();
    };
    if (formula.startsWith(QStringLiteral("FG("))) {
        const int n = arg(QStringLiteral("FG"));
        return n >= 1 && n <= SideCount() ? SidesList[static_cast<size_t>(n - 1)].HandleHeight : 0;
    }
    if (formula.startsWith(QStringLiteral("FFL("))) {
        const int n = arg(QStringLiteral("FFL"));
        return n >= 1 && n <= SideCount() ? SidesList[static_cast<size_t>(n - 1)].Length : 0;
    }
    return 0;
}

// Returns the index of the first item with that article, or -1 when there is none.
int TFakeSash::FindArticle(const QString& article) const
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].ID == article)
            return static_cast<int>(i);
    return -1;
}

void TFakeSash::AddItem(const QString& article, const QString& parentComplect, const QString& history, bool noMerge,
                        double length, const QString& comment, int count, int sideNo)
{
    // Empty articles, zero counts and virtual articles add nothing.
    if (article.isEmpty() || count == 0 || IsVirtualArticle(article))
        return;
    QString kept = history;
    // When merging, a line equal in article, parent, length, side and comment takes the extra
    // count. A new merged line keeps no history, and only noMerge lines keep it.
    if (!noMerge) {
        for (TEngineItem& item : Items)
            if (item.ID == article && item.ParentComplect == parentComplect && item.Length == length &&
                item.SideNo == sideNo && item.Comment == comment) {
                item.Count += count;
                return;
            }
        kept.clear();
    }
    Items.push_back(TEngineItem{article, length, count, kept, comment, sideNo, parentComplect});
}

QStringList TFakeSash::Lines() const
{
    QStringList lines;
    for (const TEngineItem& item : Items) {
        // The format is "ID xCount sSide Parent". A comment in quotes is added only when it is
        // non-empty, and " L" plus the length only when the length is non-zero.
        QString line = QStringLiteral("%1 x%2 s%3 %4").arg(item.ID).arg(item.Count).arg(item.SideNo).arg(item.ParentComplect);
        if (!item.Comment.isEmpty())
            line += QStringLiteral(" '") + item.Comment + QLatin1Char('\'');
        if (item.Length != 0)
            line += QStringLiteral(" L") + QString::number(item.Length);
        lines << line;
    }
    return lines;
}

void TFakeComplect::DropEmptyAndSort()
{
    auto& items = FakeSash.Items;
    // Lines with a zero count are removed before sorting. The stable sort compares IDs by their
    // CP1251 bytes, so lines with the same ID keep their insertion order.
    items.erase(std::remove_if(items.begin(), items.end(), [](const TEngineItem& i) { return i.Count == 0; }),
                items.end());
    std::stable_sort(items.begin(), items.end(),
                     [](const TEngineItem& a, const TEngineItem& b) { return ToCp1251(a.ID) < ToCp1251(b.ID); });
}

// Records the key value of every row in table order, plus the caption and prompt. It takes the
// next scripted answer, or row 1 accepted when the script is empty, and moves the table to that
// row before returning.
bool TScriptedChooser::Choose(TTable& table, const QString& keyField, const QStringList&, const QString& caption,
                              const QString& prompt)
{
    QStringList rows;
    for (table.First(); !table.Eof(); table.Next())
        rows << table.FieldByName(keyField).AsString();
    Asked.push_back(rows);
    Caption = caption;
    Prompt = prompt;
    TAnswer answer{1, true};
    if (!Script.empty()) {
        answer = Script.front();
        Script.erase(Script.begin());
    }
    table.SetRecNo(answer.Row);
    return answer.Ok;
}

void EngineTest::SetUpTestSuite()
{
    Dir = std::make_unique<QTemporaryDir>();
    // The engine tests use their own catalogue from the test data directory, not the demo one.
    ImportCatalog(QStringLiteral(DIRAVIR_TEST_DATA_DIR "/engine_catalog"), Dir->filePath(QStringLiteral("cat")));
    DmInstance = std::make_unique<TDM>();
    DmInstance->ConnectCatalog(Dir->filePath(QStringLiteral("cat")));
    DmInstance->OpenCatalogTables();
}

void EngineTest::TearDownTestSuite()
{
    DmInstance.reset();
    Dir.reset();
}

void EngineTest::SetUp()
{
    // Aborts the test when the suite setup failed to create the data module.
    ASSERT_TRUE(DmInstance);
    TScriptedMessages::Current().Clear();
    // A new engine for every test keeps cached state from passing between tests.
    Fresh = std::make_unique<TFittingsEngine>(DmInstance.get());
    RegisterFittingsCalculator(Fresh.get());
    SetArticleChooser(&Chooser);
    // The lambda reads the fixture's Debug field at each call, so a test can switch debug mode
    // between runs.
    SetDebugModeSource([this] { return Debug; });
}

void EngineTest::TearDown()
{
    // The hooks are unregistered before the engine is destroyed, so no registered pointer outlives
    // it.
    SetArticleChooser(nullptr);
    SetDebugModeSource({});
    RegisterFittingsCalculator(nullptr);
    Fresh.reset();
    // Each calculation, including one that failed, must leave every table unfiltered, with an
    // empty filter and its controls enabled.
    for (TTable* t : Dm().CatalogTables()) {
        EXPECT_FALSE(t->Filtered()) << t->TableName().toStdString();
        EXPECT_TRUE(t->Filter().isEmpty()) << t->TableName().toStdString();
        EXPECT_FALSE(t->ControlsDisabled()) << t->TableName().toStdString();
    }
    EXPECT_TRUE(TScriptedMessages::Current().Shown().empty()) << TScriptedMessages::Current().Texts().join(QLatin1Char('|')).toStdString();
}

// Returns the message of a TError, or an empty string when the body throws nothing. Other
// exception types propagate.
QString EngineTest::Raised(const std::function<void()>& body)
{
    try {
        body();
    } catch (const TError& e) {
        return e.Message();
    }
    return QString();
}
