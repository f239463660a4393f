#include "catalog/catalog_list_report.h"

#include <QHash>

#include "platform/db/table.h"
#include "platform/expr/expr_value.h"
#include "platform/report/report.h"

namespace {

const QByteArray Template = R"(<?xml version="1.0" encoding="UTF-8"?>
<diravir-report version="1" title="Справочник комплектующих">
  <page size="A4" orientation="landscape" margins="10">
    <band kind="report-title" height="12">
      <memo left="0" top="0" width="277" height="9" font="Arial 14 bold" align="center">Справочник комплектующих на [DATE #D]</memo>
    </band>
    <band kind="page-header" height="8">
      <memo left="0" top="0" width="12" height="8" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">№</memo>
      <memo left="12" top="0" width="38" height="8" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Код</memo>
      <memo left="50" top="0" width="30" height="8" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Артикул</memo>
      <memo left="80" top="0" width="26" height="8" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Код изгот.</memo>
      <memo left="106" top="0" width="112" height="8" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Наименование</memo>
      <memo left="218" top="0" width="14" height="8" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Ед.</memo>
      <memo left="232" top="0" width="27" height="8" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Цена</memo>
      <memo left="259" top="0" width="18" height="8" frame="all" fill="#e6e6e6" align="center" valign="center" font="Arial 8 bold">Валюта</memo>
    </band>
    <band kind="master-data" name="Articles" source="Catalog" height="5" stretch="true">
      <memo left="0" top="0" width="12" height="5" frame="all" align="right" font="Arial 8" stretch="true">[LINE]</memo>
      <memo left="12" top="0" width="38" height="5" frame="all" font="Arial 8" stretch="true">[ID]</memo>
      <memo left="50" top="0" width="30" height="5" frame="all" font="Arial 8" stretch="true">[Article]</memo>
      <memo left="80" top="0" width="26" height="5" frame="all" font="Arial 8" stretch="true">[ProdArticle]</memo>
      <memo left="106" top="0" width="112" height="5" frame="all" font="Arial 8" stretch="true">[Name]</memo>
      <memo left="218" top="0" width="14" height="5" frame="all" align="center" font="Arial 8" stretch="true">[Unit]</memo>
      <memo left="232" top="0" width="27" height="5" frame="all" align="right" font="Arial 8" stretch="true">[Price #N2]</memo>
      <memo left="259" top="0" width="18" height="5" frame="all" align="center" font="Arial 8" stretch="true">[CurrencyName]</memo>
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
    TRows(TTable& catalog, TTable& currencies) : Catalog(catalog), Currencies(currencies) {}
    void First() override { Row = 0; }
    void Next() override { ++Row; }
    bool Eof() const override { return !Catalog.Active() || Row >= Catalog.RecordCount(); }

    bool Value(const QString& name, TExprValue& value)
    {
        if (Eof())
            return false;
        if (name.compare(QLatin1String("CurrencyName"), Qt::CaseInsensitive) == 0) {
            const QVariant id = Cell(QStringLiteral("Currency"));
            const QVariant shortName = Currencies.Active() && !id.isNull()
                                           ? Currencies.Lookup(QStringLiteral("ID"), id, QStringLiteral("Name"))
                                           : QVariant();
            value = shortName.toString();
            return true;
        }
        const int field = Catalog.Def().FieldIndex(name);
        if (field < 0)
            return false;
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
    QVariant Cell(const QString& name) const
    {
        const int field = Catalog.Def().FieldIndex(name);
        return field < 0 ? QVariant() : Catalog.ValueAt(Row, field);
    }

    TTable& Catalog;
    TTable& Currencies;
    int Row = 0;
};

TCatalogListReport::TCatalogListReport(TTable& catalog, TTable& currencies)
    : Rows(std::make_unique<TRows>(catalog, currencies)), Rep(std::make_unique<TReport>())
{
    Rep->LoadFromText(Template, QStringLiteral("Справочник комплектующих"));
    Rep->SetDataSource(QStringLiteral("Catalog"), Rows.get());
    Rep->OnGetValue = [this](const QString& name, TExprValue& value) { return Rows->Value(name, value); };
}

TCatalogListReport::~TCatalogListReport() = default;
