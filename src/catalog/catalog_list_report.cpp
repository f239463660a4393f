/*
 * Prints the catalogue list by feeding a fixed report template from the open catalogue table.
 * TRows is the template's data source named Catalog. The report steps through it with First, Next
 * and Eof, and asks it for each bracketed field through OnGetValue. TRows reads the catalogue row
 * by index and looks up currency and price-group names in their own tables. The report and its
 * source live exactly as long as the TCatalogListReport that owns them.
 */
#include "catalog/catalog_list_report.h"

#include <QHash>

#include "platform/db/table.h"
#include "platform/expr/expr_value.h"
#include "platform/report/report.h"

namespace {

// The nine data columns add up to a width of 277, the same as the title, summary and footer lines,
// and each header cell sits above a data cell with the same left edge and width. Bracketed names
// are answered by TRows::Value; DATE, COUNT, PAGE and TOTALPAGES are not catalogue columns, so
// Value returns false for them.
const QByteArray Template = R"(<?xml version="1.0" encoding="UTF-8"?>
<diravir-report version="1" title="Справочник комплектующих">
  <page size="A4" orientation="landscape" margins="10">
    <band kind="report-title" height="12">
      <memo left="0" top="0" width="277" height="9" font="Arial 14 bold" align="center">Справочник комплектующих на [DATE #D]</memo>
    </band>
    <band kind="page-header" height="10">
      <memo left="0" top="0" width="27" height="10" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Артикул</memo>
      <memo left="27" top="0" width="27" height="10" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Артикул производителя #1</memo>
      <memo left="54" top="0" width="27" height="10" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Артикул производителя #2</memo>
      <memo left="81" top="0" width="27" height="10" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Артикул производителя #3</memo>
      <memo left="108" top="0" width="22" height="10" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Цена</memo>
      <memo left="130" top="0" width="14" height="10" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Цена</memo>
      <memo left="144" top="0" width="25" height="10" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Ценовая группа</memo>
      <memo left="169" top="0" width="94" height="10" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Наименование</memo>
      <memo left="263" top="0" width="14" height="10" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Ед.изм.</memo>
    </band>
    <band kind="master-data" name="Articles" source="Catalog" height="5" stretch="true">
      <memo left="0" top="0" width="27" height="5" frame="all" font="Arial 8" stretch="true">[Article]</memo>
      <memo left="27" top="0" width="27" height="5" frame="all" font="Arial 8" stretch="true">[ProdArticle]</memo>
      <memo left="54" top="0" width="27" height="5" frame="all" font="Arial 8" stretch="true">[ProdArticle2]</memo>
      <memo left="81" top="0" width="27" height="5" frame="all" font="Arial 8" stretch="true">[ProdArticle3]</memo>
      <memo left="108" top="0" width="22" height="5" frame="all" align="right" font="Arial 8" stretch="true">[Price #N2]</memo>
      <memo left="130" top="0" width="14" height="5" frame="all" align="center" font="Arial 8" stretch="true">[CurrencyName]</memo>
      <memo left="144" top="0" width="25" height="5" frame="all" font="Arial 8" stretch="true">[PriceGroupName]</memo>
      <memo left="169" top="0" width="94" height="5" frame="all" font="Arial 8" stretch="true">[Name]</memo>
      <memo left="263" top="0" width="14" height="5" frame="all" align="center" font="Arial 8" stretch="true">[Unit]</memo>
    </band>
    <band kind="report-summary" height="8">
      <memo left="0" top="2" width="277" height="6" align="right" font="Arial 9 bold">Всего артикулов: [COUNT]</memo>
    </band>
    <band kind="page-footer" height="7">
      <memo left="0" top="2" width="277" height="5" font="Arial 8" align="right">Справочник комплектующих. Страница [PAGE] из [TOTALPAGES]</memo>
    </band>
  </page>
</diravir-report>
)";

} // namespace

// The catalogue's visible rows by index, read without moving the table's cursor.
class TCatalogListReport::TRows : public TReportDataSource
{
public:
    TRows(TTable& catalog, TTable& currencies, TTable& priceGroups)
        : Catalog(catalog),
          Currencies(currencies),
          PriceGroups(priceGroups)
    {
    }
    void First() override { Row = 0; }
    void Next() override { ++Row; }
    // The row count is read on every call, so a table that is closed in the meantime reads as
    // ended. Rows follow the table's visible set and current order.
    bool Eof() const override { return !Catalog.Active() || Row >= Catalog.RecordCount(); }

    // Returns false past the end, and for a name that is neither one of the two derived names nor
    // a catalogue column. The derived names match regardless of case.
    bool Value(const QString& name, TExprValue& value)
    {
        if (Eof())
            return false;
        if (name.compare(QLatin1String("CurrencyName"), Qt::CaseInsensitive) == 0) {
            // The row's Currency code is matched against the currency table's ID, and PriceGrp
            // against the price-group table's GroupID.
            value = Named(Currencies, QStringLiteral("ID"), Cell(QStringLiteral("Currency")));
            return true;
        }
        if (name.compare(QLatin1String("PriceGroupName"), Qt::CaseInsensitive) == 0) {
            value = Named(PriceGroups, QStringLiteral("GroupID"), Cell(QStringLiteral("PriceGrp")));
            return true;
        }
        const int field = Catalog.Def().FieldIndex(name);
        if (field < 0)
            return false;
        // Integers and doubles become numbers, so formats such as #N2 apply. Everything else,
        // dates included, goes as text, and a null cell becomes an empty value.
        const QVariant cell = Catalog.ValueAt(Row, field);
        if (cell.isNull())
            value = TExprValue();
        else if (cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::LongLong || cell.typeId() == QMetaType::Int)
            value = cell.toDouble();
        else
            value = cell.toString();
        return true;
    }

private:
    // The name of the row the code stands for in the other table; empty when none.
    static QString Named(TTable& table, const QString& keyField, const QVariant& code)
    {
        // Empty when the table is closed or the row has no code; otherwise the Name that Lookup
        // returns, as text.
        return table.Active() && !code.isNull() ? table.Lookup(keyField, code, QStringLiteral("Name")).toString()
                                                : QString();
    }

    QVariant Cell(const QString& name) const
    {
        const int field = Catalog.Def().FieldIndex(name);
        // A column missing from the definition reads as null, which Named turns into an empty
        // name.
        return field < 0 ? QVariant() : Catalog.ValueAt(Row, field);
    }

    TTable& Catalog;
    TTable& Currencies;
    TTable& PriceGroups;
    int Row = 0;
};

// Rows is built before Rep because of member order, so the lambda's use of Rows is valid. Rep is
// declared later and destroyed first, so the report never outlives its data source.
TCatalogListReport::TCatalogListReport(TTable& catalog, TTable& currencies, TTable& priceGroups)
    : Rows(std::make_unique<TRows>(catalog, currencies, priceGroups)),
      Rep(std::make_unique<TReport>())
{
    Rep->LoadFromText(Template, QStringLiteral("Справочник комплектующих"));
    Rep->SetDataSource(QStringLiteral("Catalog"), Rows.get());
    Rep->OnGetValue = [this](const QString& name, TExprValue& value) { return Rows->Value(name, value); };
}

// Defined here because TRows is a complete type only in this file, and the unique_ptr deleter
// needs that.
TCatalogListReport::~TCatalogListReport() = default;
