/*
 * Checks that ReadOrderInput and ReadSelectionInput refuse bad JSON input by throwing TError. The
 * message gives the key path, the position where there is one, and the reason. Each case feeds a
 * document to a helper that returns the message, or an empty string when nothing is thrown, and
 * checks that the message contains the expected part. A catalogue callback decides which codes
 * exist, and a valid document at the end of each test must read without error.
 */
#include <gtest/gtest.h>

#include "foundation/error.h"
#include "model/order_json.h"

// Input that the files cannot hold or the model does not allow is refused at the door, with the
// key and the reason, before anything is built or written.

namespace {

// Returns the thrown message, or an empty string when the input is accepted, so a valid document
// compares equal to QString().
QString OrderInputFailure(const QByteArray& json, const TKnownCode& known = {})
{
    try {
        ReadOrderInput(json, {}, known);
    } catch (const TError& e) {
        return e.Message();
    }
    return {};
}

QString SelectionInputFailure(const QByteArray& json, const TKnownCode& known = {})
{
    try {
        ReadSelectionInput(json, known);
    } catch (const TError& e) {
        return e.Message();
    }
    return {};
}

// A catalogue that knows system 100, keeper system K9, colour SR and currencies 1 and 2.
bool Known(TCatalogCode kind, const QString& code)
{
    // Codes arrive as text, so a JSON Currency of 999 is checked here as "999" and refused.
    switch (kind) {
    case TCatalogCode::FurnSys: return code == QLatin1String("100");
    case TCatalogCode::ProfSys: return code == QLatin1String("K9");
    case TCatalogCode::Color: return code == QLatin1String("SR");
    case TCatalogCode::Currency: return code == QLatin1String("1") || code == QLatin1String("2");
    }
    // Any other kind of code is unknown to this catalogue.
    return false;
}

QByteArray Window(const char* fittings)
{
    // Builds a one-position order whose Fittings value is pasted in raw, so that cases can test
    // keys nested inside it.
    return QByteArray(R"({"Positions": [{"PosNo": "001", "Fittings": )") + fittings + "}]}";
}

} // namespace

TEST(OrderInput, BadValuesAreRefusedWithTheKeyAndTheReason)
{
    struct TCase
    {
        const char* What;
        QByteArray Json;
        const char* Message;
    } cases[] = {
        {"VAT rate too high", R"({"NDSTax": 1e308})", "Ошибка в данных заказа: NDSTax: ставка НДС должна быть от 0 до 100"},
        {"VAT rate negative", R"({"NDSTax": -200})", "NDSTax: ставка НДС должна быть от 0 до 100, указано -200"},
        {"profile width huge", Window(R"({"ProfWidth": 1e308, "Sashes": [{}]})"),
         "Positions[0].Fittings.ProfWidth (позиция 1 «001»): ширина профиля должна быть от 0 до 9999"},
        {"profile width negative", Window(R"({"ProfWidth": -1, "Sashes": [{}]})"), "ProfWidth (позиция 1 «001»): ширина профиля"},
        {"profile thickness", Window(R"({"ProfThickness": 1e20, "Sashes": [{}]})"), "ProfThickness (позиция 1 «001»): толщина профиля"},
        {"handle height", Window(R"({"Sashes": [{"UserHandleHeight": -5}]})"), "Sashes[0].UserHandleHeight (позиция 1 «001»): высота ручки"},
        {"VAT rate with every digit", R"({"NDSTax": 100000000})", "ставка НДС должна быть от 0 до 100, указано 100000000"},
        {"VAT rate with its decimals", R"({"NDSTax": 1000000.5})", "ставка НДС должна быть от 0 до 100, указано 1000000.5"},
        {"number longer than the registry keeps", R"({"No": "1234567890123456789012345678901"})",
         "No: номер заказа длиннее 30 символов (31), реестр заказов хранит не более 30"},
        {"key given twice", R"({"No": "1", "Customer": "a", "No": "2"})", "Ошибка в данных заказа: ключ «No» указан в одном объекте дважды"},
        {"key given twice, escaped", R"({"Positions": [{"PosNo": "1", "Pos\u004eo": "2"}]})", "ключ «PosNo» указан в одном объекте дважды"},
        {"position number twice", R"({"Positions": [{"PosNo": "001a"}, {"PosNo": "002"}, {"PosNo": "001A"}]})",
         "Positions[2].PosNo (позиция 3): номер «001A» уже есть у позиции 1"},
        {"text outside the code page", R"({"Customer": "Zoë 中文 😀"})", "Customer: символ «ë» (U+00EB) нельзя сохранить в файле"},
        {"emoji", R"({"Positions": [{"Name": "Окно 😀"}]})", "Positions[0].Name (позиция 1): символ «😀» (U+1F600)"},
        {"lone surrogate", R"({"Notes": ["a\ud800b"]})", "Notes[0]: символ «?» (U+D800)"},
        {"zero in a text", R"({"No": "12\u00003"})", "No: символ NUL (U+0000)"},
    };
    // Checking for containment rather than equality lets each case test only the part it is about.
    for (const TCase& c : cases) {
        const QString message = OrderInputFailure(c.Json);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << c.What << ": " << message.toStdString();
    }
    // Keys inside different objects may repeat, and a valid document still reads.
    EXPECT_EQ(OrderInputFailure(R"({"No": "1", "Positions": [{"No": 1}]})"),
              QStringLiteral("Ошибка в данных заказа: Positions[0].No (позиция 1): неизвестный ключ"));
    // Ё and № are accepted. Just above, a "No" inside a position is refused as an unknown key
    // there, not as a repeat of the order's No.
    EXPECT_EQ(OrderInputFailure(R"({"No": "Ёлка № 5", "NDSTax": 20, "Positions": [{"PosNo": "1"}, {"PosNo": "2"}]})"), QString());
}

TEST(OrderInput, CodesTheCatalogueLacksAreRefused)
{
    // Codes at order level and inside a position's Fittings are both checked through the catalogue
    // callback; the position cases also name the position number and PosNo.
    struct TCase
    {
        const char* What;
        QByteArray Json;
        const char* Message;
    } cases[] = {
        {"fittings system", R"({"FurnSys": "999"})", "FurnSys: система фурнитуры «999» не найдена в каталоге"},
        {"colour", R"({"FurnColor": "XX"})", "FurnColor: цвет «XX» не найден в каталоге"},
        {"inner profile colour", R"({"InnerProfColor": "YY"})", "InnerProfColor: цвет «YY» не найден в каталоге"},
        {"outer profile colour", R"({"OuterProfColor": "Q"})", "OuterProfColor: цвет «Q» не найден в каталоге"},
        {"keeper system", R"({"ProfSys": "K1"})", "ProfSys: система ответных планок «K1» не найдена в каталоге"},
        {"currency", R"({"Currency": 999})", "Currency: валюта с кодом 999 не найдена в каталоге"},
        {"position's system", Window(R"({"FurnSys": "7", "Sashes": [{}]})"),
         "Positions[0].Fittings.FurnSys (позиция 1 «001»): система фурнитуры «7» не найдена"},
        {"position's colour", Window(R"({"Color": "ZZ", "Sashes": [{}]})"), "Fittings.Color (позиция 1 «001»): цвет «ZZ»"},
    };
    for (const TCase& c : cases) {
        const QString message = OrderInputFailure(c.Json, Known);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << c.What << ": " << message.toStdString();
    }
    // Every code that Known accepts passes, including currency 2 given as a JSON number.
    EXPECT_EQ(
        OrderInputFailure(
            R"({"FurnSys": "100", "FurnColor": "SR", "InnerProfColor": "SR", "OuterProfColor": "SR", "ProfSys": "K9", "Currency": 2})",
            Known),
        QString());
}

TEST(SelectionInput, BadValuesAreRefusedWithTheKeyAndTheReason)
{
    // Order references whose .. steps climb out of the orders folder are refused, whether the path
    // uses slashes or backslashes, both in Orders and in an entry's OrderFile.
    struct TCase
    {
        const char* What;
        QByteArray Json;
        const char* Message;
    } cases[] = {
        {"currency", R"({"No": "1", "Currency": 999, "Orders": []})", "Currency: валюта с кодом 999 не найдена в каталоге"},
        {"VAT rate", R"({"No": "1", "NDSTax": -1, "Orders": []})", "NDSTax: ставка НДС должна быть от 0 до 100"},
        {"reference outside", R"({"No": "1", "Orders": ["%../../../x.kfo370"]})",
         "Orders[0]: ссылка «%../../../x.kfo370» ведёт за пределы папки заказов"},
        {"entry outside", R"({"No": "1", "Entries": [{"OrderFile": "%A\\..\\..\\B.KFO370", "PosNo": "1"}]})",
         "Entries[0].OrderFile: ссылка «%A\\..\\..\\B.KFO370» ведёт за пределы папки заказов"},
        {"name outside the code page", R"({"No": "1", "Name": "😀", "Orders": []})", "Name: символ «😀» (U+1F600)"},
    };
    for (const TCase& c : cases) {
        const QString message = SelectionInputFailure(c.Json, Known);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Message))) << c.What << ": " << message.toStdString();
    }
    // A plain backslash reference is accepted, and so is one whose .. step only undoes its own
    // folder.
    EXPECT_EQ(SelectionInputFailure(R"({"No": "1", "Currency": 1, "Orders": ["%A\\B.KFO370", "a/../b.kfo370"]})", Known),
              QString());
}
