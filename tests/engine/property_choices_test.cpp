#include <gtest/gtest.h>

#include "data_catalog/demo_engine_fixture.h"
#include "engine/property_choices.h"

using namespace Engine;

// The property rows of the demo catalogue: key 1 (window complects) offers micro-lift, burglar
// resistance and slot ventilation, key 4 (the handle) the handle with a lock.
namespace {

class PropertyChoicesTest : public TDemoEngineTest
{
};

std::string Describe(const QList<TPropertyRow>& rows)
{
    QStringList lines;
    for (const TPropertyRow& r : rows)
        lines << QStringLiteral("%1 %2 [%3] %4").arg(r.Tag(), r.Caption, r.Values.join(QLatin1Char('/')), r.Value);
    return lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PropertyChoicesTest, RowsPerSlotAndDecadeWithTheirDefaults)
{
    EXPECT_EQ(ComplectPropKey(QStringLiteral("K100-PO-L")), 1);
    EXPECT_EQ(ComplectPropKey(QStringLiteral("H100-OK")), 4);
    EXPECT_EQ(ComplectPropKey(QStringLiteral("НЕТ-ТАКОГО")), 0);
    EXPECT_EQ(Describe(PropertyRows({1, 4, 0, 0, 0, 0, 0})),
              "0=110 Микролифт [Нет/Есть] Нет\n"
              "0=120 Взломостойкость [Базовая/RC1/RC2] Базовая\n"
              "0=130 Щелевое проветривание [Нет/Есть] Нет\n"
              "1=140 Ручка с замком [Нет/Есть] Нет");
    // A key that two slots share belongs to the higher one; keys without rows give none.
    EXPECT_EQ(Describe(PropertyRows({4, 0, 0, 4, 0, 0, 0})), "3=140 Ручка с замком [Нет/Есть] Нет");
    EXPECT_EQ(Describe(PropertyRows({0, 0, 0, 0, 0, 0, 0})), "");
    EXPECT_EQ(Describe(PropertyRows({12, 0, 0, 0, 0, 0, 0})), "0=110 Микролифт [Есть] Есть"); // no default: the first
}

TEST_F(PropertyChoicesTest, StoredChoicesComeBackAsTheyWereCollected)
{
    QList<TPropertyRow> rows = PropertyRows({1, 4, 0, 0, 0, 0, 0});
    ApplyPropertyChoices(rows, {"0=112", "1=142", "0=123", "2=132", "0=999", "garbage", "0=x"});
    EXPECT_EQ(Describe(rows),
              "0=110 Микролифт [Нет/Есть] Есть\n"
              "0=120 Взломостойкость [Базовая/RC1/RC2] RC2\n"
              "0=130 Щелевое проветривание [Нет/Есть] Нет\n"
              "1=140 Ручка с замком [Нет/Есть] Есть");
    EXPECT_EQ(CollectPropertyChoices(rows).join(QLatin1Char(' ')).toStdString(), "0=112 0=123 0=131 1=142");
}

} // namespace
