/*
 * Gives a grid column its caption and its width in characters. The caption is looked up first in a
 * per-table map keyed "table.field", then in a shared map keyed by the field name alone (both keys
 * in lower case), and otherwise it is the field name as passed. The width comes from the field's
 * data type, capped at 40. A field the table does not have keeps the default width of 10.
 */
#include "catalog/field_display.h"

#include <QHash>

#include "platform/db/table.h"

namespace {

using TCaptions = QHash<QString, QString>; // "table.field" or "field", lower case

// A function-local static is built on the first call and then shared by every later call. The
// common map below works the same way.
const TCaptions& TableCaptions()
{
    static const TCaptions captions = {
        {QStringLiteral("currency.name"), QStringLiteral("Валюта")},
        {QStringLiteral("currency.value"), QStringLiteral("Курс")},
        {QStringLiteral("pricegrp.reduce_1"), QStringLiteral("Скидка, %")},
        {QStringLiteral("pricegrp.groupid"), QStringLiteral("Код группы")},
        {QStringLiteral("catalog.article"), QStringLiteral("Артикул")},
        {QStringLiteral("catalog.prodarticle"), QStringLiteral("Артикул производителя #1")},
        {QStringLiteral("catalog.prodarticle2"), QStringLiteral("Артикул производителя #2")},
        {QStringLiteral("catalog.prodarticle3"), QStringLiteral("Артикул производителя #3")},
        {QStringLiteral("catalog.price"), QStringLiteral("Цена")},
        {QStringLiteral("catalog.currencylookup"), QStringLiteral("Цена")},
        {QStringLiteral("catalog.pricegrouplookup"), QStringLiteral("Ценовая группа")},
        {QStringLiteral("catalog.unit"), QStringLiteral("Ед.изм.")},
        {QStringLiteral("catalog.virtual"), QStringLiteral("Фиктивный")},
        {QStringLiteral("frncomp.symmetricid"), QStringLiteral("Симметричный комплект")},
        {QStringLiteral("frncomp.multisysid"), QStringLiteral("МС код замены")},
        {QStringLiteral("frnitem.hasdornmass"), QStringLiteral("ДорМасс")},
        {QStringLiteral("frnset.item"), QStringLiteral("Элемент")},
        {QStringLiteral("frnart.catalogid"), QStringLiteral("Артикул по каталогу")},
        {QStringLiteral("frndop.number"), QStringLiteral("Артикул аксессуара")},
        {QStringLiteral("frnabd.color"), QStringLiteral("Цвет")},
    };
    return captions;
}

const TCaptions& CommonCaptions()
{
    static const TCaptions captions = {
        {QStringLiteral("id"), QStringLiteral("Код")},
        {QStringLiteral("name"), QStringLiteral("Наименование")},
        {QStringLiteral("group"), QStringLiteral("Группа")},
        {QStringLiteral("catalognamelookup"), QStringLiteral("Наименование")},
        {QStringLiteral("namelookup"), QStringLiteral("Наименование")},
        {QStringLiteral("color"), QStringLiteral("Цвет")},
        {QStringLiteral("system"), QStringLiteral("Система")},
        {QStringLiteral("number"), QStringLiteral("Количество")},
    };
    return captions;
}

// Returns the natural width for each data type. A text field uses its declared size, or 20 when
// the size is zero or negative. For example, Text of size 50 gives 50 (FieldDisplay later cuts it
// to 40), and Int32 gives 11. The final return covers any type the switch does not list.
int NaturalWidth(const TField& field)
{
    switch (field.DataType()) {
    case TFieldType::Text: return field.Size() > 0 ? field.Size() : 20;
    case TFieldType::Memo: return 30;
    case TFieldType::Int16: return 6;
    case TFieldType::Int32:
    case TFieldType::AutoInc: return 11;
    case TFieldType::Logical: return 5;
    case TFieldType::Decimal:
    case TFieldType::Money:
    case TFieldType::Date: return 10;
    }
    return 10;
}

} // namespace

TFieldDisplay FieldDisplay(TTable& table, const QString& field)
{
    TFieldDisplay display;
    // Lowering both the field and the table name makes the lookup ignore case. The final fallback
    // still returns the caller's own spelling.
    const QString key = field.toLower();
    QString stem = table.Def().Name.toLower();
    // For table "Catalog", field "Price" finds "catalog.price". Field "Name" has no "catalog.name"
    // entry, so it falls to the common "name" caption. A field found in neither map, such as
    // "Weight", is shown as "Weight".
    display.Label = TableCaptions().value(stem + QLatin1Char('.') + key, CommonCaptions().value(key, field));
    // When the table has no such field, Width keeps the struct's default of 10.
    if (const TField* f = table.FindField(field))
        display.Width = qMin(NaturalWidth(*f), 40);
    return display;
}
