/*
 * Serves the command-line tool's document commands: it reads input files, checks catalogue codes
 * against the current data module, loads or builds orders and selections, and turns them into
 * text, JSON or CSV. LoadOrder, LoadSelection and BuildOrder each end by setting the global
 * pricing context from their document. PrintMatList later reads that context to pick the currency
 * of its plain-text prices, so one of them must run first. Failures go to ShowError and come back
 * as false, not as exceptions. The only exceptions caught here are those from position building
 * and currency names.
 */
#include "app/cli/cli_documents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include "app/cli/command.h"
#include "catalog/data_module.h"
#include "catalog/demo_generator.h"
#include "engine/article_lookups.h"
#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "foundation/ole_date.h"
#include "foundation/path_helpers.h"
#include "foundation/text_helpers.h"
#include "foundation/typed_stream.h"
#include "model/order.h"
#include "model/pricing.h"
#include "model/selection.h"
#include "platform/db/table.h"

// Two checks in turn: InputFileProblem catches problems before opening, and the open itself can
// still fail. Both use the same message form, and bytes stays untouched unless both pass.
bool ReadInputFile(const QString& path, QByteArray& bytes)
{
    if (const QString problem = InputFileProblem(path); !problem.isEmpty()) {
        ShowError(QStringLiteral("Невозможно открыть файл %1!\r\n(%2)").arg(path, problem));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("Невозможно открыть файл %1!\r\n(%2)").arg(path, file.errorString()));
        return false;
    }
    bytes = file.readAll();
    return true;
}

// The lambda looks up TDM::Current() on each call, not when it is made, so a current data module
// is needed only when a code is checked. A currency code is read with toInt, so a non-numeric code
// becomes 0 and is looked up as 0.
TKnownCode CatalogCodes()
{
    return [](TCatalogCode kind, const QString& code) {
        TDM& dm = *TDM::Current();
        switch (kind) {
        case TCatalogCode::FurnSys: return dm.T_SysList.Locate(QStringLiteral("ID"), code);
        case TCatalogCode::ProfSys: return dm.T_SysProf.Locate(QStringLiteral("SchlSysID"), code);
        case TCatalogCode::Color: return dm.T_Color.Locate(QStringLiteral("Color"), code);
        case TCatalogCode::Currency: return dm.T_Currency.Locate(QStringLiteral("ID"), code.toInt());
        }
        return false;
    };
}

// The context gets the order's currency, tax rate and the address of its currency list, not a copy
// of the list.
void MakePricingContext(const TokfOrder& order)
{
    SetPricingContext({order.Currency, order.NDSTax, &order.Currencies});
}

void MakePricingContext(const TokfOrderSelection& selection)
{
    SetPricingContext({selection.Currency, selection.NDSTax, &selection.Currencies});
}

// An older-version result gets an added hint about --convert; any other failure shows its own
// message. The result's own Ok() decides what is returned.
bool Reported(const TFileResult& result)
{
    if (result.Status == TFileStatus::OlderVersion)
        ShowError(result.Message + QStringLiteral("\r\nФайл не конвертирован (укажите --convert)"));
    else if (!result)
        ShowError(result.Message);
    return result.Ok();
}

bool LoadOrder(const QString& path, TokfOrder& order, TOlderVersions older)
{
    if (const QString problem = InputFileProblem(path); !problem.isEmpty()) {
        ShowError(QStringLiteral("Ошибка загрузки заказа!\r\n(%1: %2)").arg(path, problem));
        return false;
    }
    // The pricing context is set only after a successful load, so a failed load leaves the
    // previous context in force.
    if (!Reported(order.LoadFromFile(path, older)))
        return false;
    MakePricingContext(order);
    return true;
}

bool LoadSelection(const QString& path, TokfOrderSelection& selection, TOlderVersions older)
{
    if (const QString problem = InputFileProblem(path); !problem.isEmpty()) {
        ShowError(QStringLiteral("Ошибка загрузки выборки!\r\n(%1: %2)").arg(path, problem));
        return false;
    }
    if (!Reported(selection.LoadFromFile(path, older)))
        return false;
    MakePricingContext(selection);
    return true;
}

// Steps run in order: currency snapshot, header, pricing context, then positions, so the context
// is in place before any position is built.
bool BuildOrder(const TOrderInput& input, const TNewOrderDefaults& defaults, TokfOrder& order)
{
    TakeSnapshot(order.Currencies);
    ApplyOrderHeader(order, input, defaults);
    MakePricingContext(order);
    for (const TPositionInput& in : input.Positions) {
        // The position is added before it is built, so on failure the order keeps it half built,
        // along with all earlier positions.
        TokfConstruction& position = order.AddPosition();
        try {
            BuildPosition(position, in);
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("%1\r\n[Позиция: %2]").arg(ErrorText(e), in.PosNo));
            return false;
        }
    }
    return true;
}

// An unknown currency leaves the symbol empty, and trimmed() drops the spacing left where the
// symbol would have gone.
QString MoneyText(TMoney value, int currency)
{
    QString symbol;
    try {
        symbol = Engine::CurrencyName(currency);
    } catch (const std::exception&) {
        // An unknown currency shows the amount alone.
    }
    return Formats().FormatMoney(value, 4, symbol).trimmed();
}

void PrintJson(const QJsonObject& object)
{
    PrintOut(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

namespace {

// Machine output (CSV): a point and four decimals.
QString Money(TMoney value)
{
    return value.ToString(4);
}

// Sizes, lengths and quantities are floats: the shortest text that is the same float.
QString Number(float value)
{
    return ShortestText(value);
}

// Shortest float text with the point swapped for the locale separator, e.g. 1.5 becomes "1,5"
// where the separator is a comma.
QString NumberText(float value)
{
    return ShortestText(value).replace(QLatin1Char('.'), Formats().DecimalSeparator());
}

QString NumberText(double value)
{
    // Fixed notation at shortest round-trip precision, e.g. 20 gives "20" and 0.1 gives "0.1",
    // never an exponent.
    return QString::number(value, 'f', QLocale::FloatingPointShortest)
        .replace(QLatin1Char('.'), Formats().DecimalSeparator());
}

// Describes one sash: falz size, dorn type, chosen complects, properties and each fitting line,
// then its specification's line count and cost. A sash with no complect stops after the first
// line.
QString SashText(const TokfFlugel& sash, int number, int currency)
{
    const TFalzSize size = sash.FalzSize();
    QString text = QStringLiteral("  Створка %1: FFB %2 x FFH %3 мм, дорнмасс %4\n")
                       .arg(number)
                       .arg(size.Width)
                       .arg(size.Height)
                       .arg(sash.DornType);
    const TokfFurnComp* c = sash.Complect.get();
    if (!c)
        return text + QStringLiteral("    без фурнитуры\n");
    const QStringList codes{c->MainComplect, c->HandleComplect, c->HingeComplect, c->LockComplect,
                            c->CylinderComplect, c->CloserComplect, c->LatchComplect};
    QStringList chosen;
    // Empty complect codes are skipped, but every extra complect is listed.
    for (const QString& s : codes)
        if (!s.isEmpty())
            chosen << s;
    chosen << c->ExtraComplects;
    text += QStringLiteral("    Комплекты: %1\n").arg(chosen.join(QStringLiteral(", ")));
    if (!c->Properties.isEmpty())
        text += QStringLiteral("    Свойства: %1\n").arg(c->Properties.join(QStringLiteral(", ")));
    text += QStringLiteral("    Фурнитура:\n");
    for (int i = 0; i < c->ItemCount(); ++i) {
        const TokfFurnItem& item = c->Item(i);
        // A negative width in arg pads on the right, so IDs line up in a 14-character column.
        text += QStringLiteral("      %1  x%2").arg(item.ID, -14).arg(item.Count);
        // Length and side appear only when positive; zero means none was given.
        if (item.Length > 0)
            text += QStringLiteral("  L=%1").arg(NumberText(item.Length));
        if (item.SideNo > 0)
            text += QStringLiteral("  сторона %1").arg(item.SideNo);
        text += QStringLiteral("  [%1]").arg(item.ParentComplect);
        if (!item.Comment.isEmpty())
            text += QStringLiteral("  %1").arg(item.Comment);
        text += QLatin1Char('\n');
    }
    text += QStringLiteral("    Спецификация створки: %1, %2\n")
                .arg(CountText(sash.MatList.Count(), QStringLiteral("строка"), QStringLiteral("строки"),
                               QStringLiteral("строк")),
                     MoneyText(sash.MatListCost(), currency));
    return text;
}

} // namespace

QString OrderText(const TokfOrder& order)
{
    QString text = QStringLiteral("Заказ № %1 от %2 (версия файла %3)\n")
                       .arg(order.No, OleDateToDate(order.Date).toString(QStringLiteral("dd.MM.yyyy")), order.Version);
    const auto field = [&](const char* caption, const QString& value) {
        // Empty header fields are left out instead of printed with a blank value.
        if (!value.isEmpty())
            text += QStringLiteral("%1: %2\n").arg(QString::fromUtf8(caption), value);
    };
    field("Заказчик", order.Customer);
    field("Объект", order.Object);
    field("Адрес", order.Address);
    field("Телефон", order.Phone);
    field("Примечание", order.Remark);
    text += QStringLiteral("Фурнитура %1, цвет %2, ответные планки %3; фальц %4, дорнмасс %5, штульп %6, тип створки %7\n")
                .arg(order.FurnSys, order.FurnColor, order.ProfSys)
                .arg(order.FalzType)
                .arg(order.DornType)
                .arg(order.StulpType)
                .arg(order.OpenType);
    text += QStringLiteral("Валюта %1, НДС %2%\n").arg(order.Currency).arg(NumberText(order.NDSTax));
    for (const QString& note : order.Notes)
        text += QStringLiteral("  %1\n").arg(note);
    for (int i = 0; i < order.PositionCount(); ++i) {
        const TokfConstruction& c = order.Position(i);
        const TOverallSize size = c.OverallSize();
        text += QStringLiteral("\nПозиция %1%2: %3, %4 x %5 мм, %6 шт., цена %7, стоимость %8\n")
                    .arg(c.PosNo, c.Included ? QString() : QStringLiteral(" (не включена)"), c.Name)
                    .arg(NumberText(size.Width))
                    .arg(NumberText(size.Height))
                    .arg(c.Number)
                    .arg(MoneyText(c.Price, order.Currency), MoneyText(c.Cost(), order.Currency));
        text += SashText(c.Flugel1, 1, order.Currency);
        // A single-sash arrangement prints only the first sash; every other arrangement prints
        // both.
        if (c.Arrangement != arSingle)
            text += SashText(c.Flugel2, 2, order.Currency);
    }
    text += QStringLiteral("\nИтого: %1, НДС: %2, всего: %3\n")
                .arg(MoneyText(order.TotalCost(), order.Currency), MoneyText(order.TotalNDSSum(), order.Currency),
                     MoneyText(order.TotalWithNDS(), order.Currency));
    return text;
}

QString SelectionText(const TokfOrderSelection& s)
{
    QString text = QStringLiteral("Выборка № %1 от %2 (версия файла %3)\n")
                       .arg(s.No, OleDateToDate(s.Date).toString(QStringLiteral("dd.MM.yyyy")), s.Version);
    if (!s.Name.isEmpty())
        text += QStringLiteral("Наименование: %1\n").arg(s.Name);
    // The header dialog's captions of the two modes.
    const QString rounding = s.RoundMode == 1 ? QStringLiteral("До мин. торговой величины")
                             : s.RoundMode == 0 ? QStringLiteral("Нет")
                                                : QString::number(s.RoundMode);
    text +=
        QStringLiteral("Валюта %1, НДС %2%, округление: %3\n").arg(s.Currency).arg(NumberText(s.NDSTax)).arg(rounding);
    for (const QString& note : s.Note)
        text += QStringLiteral("  %1\n").arg(note);
    for (int i = 0; i < s.Count(); ++i) {
        const TokfOrderSelectionItem& e = s.Entry(i);
        text += QStringLiteral("%1 Заказ %2, позиция %3: %4, %5 шт., файл %6\n")
                    .arg(e.Included ? QStringLiteral("[x]") : QStringLiteral("[ ]"), e.OrderNo, e.PosNo, e.PosName)
                    .arg(e.Number)
                    .arg(e.OrderFile);
    }
    return text;
}

void PrintMatList(const TokfMatList& source, const QString& sort, bool json, bool csv)
{
    // Sorts a copy so the caller's list keeps its order. Only "name" sorts by name; any other
    // value, including empty, sorts by ID.
    TokfMatList list = source;
    if (sort == QLatin1String("name"))
        SortByName(list);
    else
        SortById(list);
    TTable& catalog = TDM::Current()->T_Catalog;
    // Each output line does one catalogue lookup per shown field, matched on ID.
    const auto look = [&](const QString& id, const char* field) {
        return catalog.Lookup(QStringLiteral("ID"), id, QLatin1String(field)).toString();
    };
    // Totalled from the copy; sorting does not change the sum.
    const TMoney total = MatListCost(list);
    if (json) {
        QJsonArray lines;
        // Quantity passes through its shortest text before becoming a double, so JSON shows the
        // float's short form, e.g. 0.1 and not 0.10000000149.
        for (const TokfMatListItem& line : list)
            lines.append(QJsonObject{
                {QStringLiteral("ID"), line.ID},
                {QStringLiteral("Article"), look(line.ID, "Article")},
                {QStringLiteral("ProdArticle"), look(line.ID, "ProdArticle")},
                {QStringLiteral("ProdArticle2"), look(line.ID, "ProdArticle2")},
                {QStringLiteral("ProdArticle3"), look(line.ID, "ProdArticle3")},
                {QStringLiteral("Name"), look(line.ID, "Name")},
                {QStringLiteral("Unit"), look(line.ID, "Unit")},
                {QStringLiteral("Quantity"), ShortestText(line.Quantity).toDouble()},
                {QStringLiteral("Price"), MoneyNumber(line.Price)},
                {QStringLiteral("Cost"), MoneyNumber(line.Cost)},
            });
        PrintJson(QJsonObject{{QStringLiteral("Lines"), lines}, {QStringLiteral("Total"), MoneyNumber(total)}});
        return;
    }
    if (csv) {
        // A cell is quoted only when it holds a comma, quote or newline, and inner quotes are
        // doubled: a"b,c becomes "a""b,c".
        const auto quote = [](QString v) {
            if (v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')))
                v = QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            return v;
        };
        QString text = QStringLiteral("ID,Article,ProdArticle,ProdArticle2,ProdArticle3,Name,Unit,Quantity,Price,Cost\n");
        for (const TokfMatListItem& line : list) {
            QStringList cells{line.ID, look(line.ID, "Article"), look(line.ID, "ProdArticle"), look(line.ID, "ProdArticle2"),
                              look(line.ID, "ProdArticle3"), look(line.ID, "Name"), look(line.ID, "Unit"),
                              Number(line.Quantity), Money(line.Price), Money(line.Cost)};
            for (QString& cell : cells)
                cell = quote(cell);
            text += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
        }
        // The total row puts "Итого" in the Name column (sixth) and the sum in the Cost column
        // (tenth).
        text += QStringLiteral(",,,,,Итого,,,,%1\n").arg(Money(total));
        PrintOut(text);
        return;
    }
    // Priced in the currency of the document in force.
    const int currency = PricingContext().Currency;
    QString text;
    for (const TokfMatListItem& line : list)
        text += QStringLiteral("%1  %2  %3  %4 %5 x %6 = %7\n")
                    .arg(line.ID, -14)
                    .arg(look(line.ID, "Article"), -12)
                    .arg(look(line.ID, "Name"))
                    .arg(NumberText(line.Quantity), look(line.ID, "Unit"), MoneyText(line.Price, currency),
                         MoneyText(line.Cost, currency));
    text += QStringLiteral("Итого: %1\n").arg(MoneyText(total, currency));
    PrintOut(text);
}

QString FindReferenceOrdersDir()
{
    const QString catalog = FindDemoCatalogDir();
    if (catalog.isEmpty())
        return {};
    // The reference orders sit in an orders folder beside the demo catalogue. The result is empty
    // if there is no demo catalogue or no such folder.
    const QString orders = QDir::cleanPath(QDir(catalog).absoluteFilePath(QStringLiteral("../orders")));
    return QFileInfo(orders).isDir() ? orders : QString();
}

QStringList ReferenceOrderFiles(const QString& dir)
{
    if (dir.isEmpty())
        return {};
    QStringList files;
    // The expected-result files also match ref-*.json, so they are filtered out here; the rest
    // keep name order.
    for (const QString& name : QDir(dir).entryList({QStringLiteral("ref-*.json")}, QDir::Files, QDir::Name))
        if (!name.endsWith(QLatin1String(".expected.json")))
            files << QDir(dir).filePath(name);
    return files;
}
