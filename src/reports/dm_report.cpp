/*
 * Supplies the data of report templates for one order or one selection of orders. It resolves
 * named values such as "_ORDER_NO", runs the template's user functions, and drives five data
 * sources over the order's positions, the selection's entries, a position's complects, a
 * complect's items and a material list. SetReportObject chooses the order or the selection, and
 * the cursors read it when they start, so it must be set before the report runs. BindReport
 * connects the report's handlers and sources, and ReleaseReport drops every pointer again.
 * Catalogue look-ups go through KeyedValue and TDM::Current(). Instances form a stack through
 * Newest and Previous, whose top is Current().
 */
#include "reports/dm_report.h"

#include <QFileInfo>
#include <QHash>
#include <functional>

#include "catalog/data_module.h"
#include "config/setup.h"
#include "config/start_config.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/text_helpers.h"
#include "model/construction.h"
#include "model/flugel.h"
#include "model/furn_comp.h"
#include "model/furn_item.h"
#include "model/order.h"
#include "model/selection.h"
#include "platform/db/table.h"
#include "platform/report/picture_view.h"
#include "platform/report/report.h"
#include "reports/money_in_words.h"
#include "reports/okf_fr_draw_view.h"

namespace {

// Newest is the most recently constructed live instance; each instance keeps the one below it in
// Previous.
TDM_Report* Newest = nullptr;

const QString Unknown = QStringLiteral("???");

// Returns null when no TDM is current, so every look-up built on it yields an empty result instead
// of failing.
TTable* CatalogTable(TTable TDM::*table)
{
    TDM* dm = TDM::Current();
    return dm ? &(dm->*table) : nullptr;
}

// Returns an empty text when the table is missing, or when KeyedValue finds no value.
QString NameOf(TTable TDM::*table, const QString& keyField, const QVariant& key, const QString& field = QStringLiteral("Name"))
{
    TTable* t = CatalogTable(table);
    return t ? CatalogText(KeyedValue(*t, keyField, key, field)) : QString();
}

QString SystemName(const QString& id) { return NameOf(&TDM::T_SysList, QStringLiteral("ID"), id); }
QString KeeperSystemName(const QString& id) { return NameOf(&TDM::T_SysProf, QStringLiteral("SchlSysID"), id); }
QString ColorName(const QString& id) { return NameOf(&TDM::T_Color, QStringLiteral("Color"), id); }
QString CurrencyShortName(int id) { return NameOf(&TDM::T_Currency, QStringLiteral("ID"), id); }

QString CatalogField(const QString& id, const QString& field)
{
    return NameOf(&TDM::T_Catalog, QStringLiteral("ID"), id, field);
}

// Tests the ID column itself, so an article whose other fields are empty still counts as present.
bool ArticleExists(const QString& id)
{
    TTable* t = CatalogTable(&TDM::T_Catalog);
    return t && !id.isEmpty() && !KeyedValue(*t, QStringLiteral("ID"), id, QStringLiteral("ID")).isNull();
}

bool HasField(TTable TDM::*table, const QString& field)
{
    TTable* t = CatalogTable(table);
    return t && t->Def().FieldIndex(field) >= 0;
}

// The lines of a note as one text, each line followed by a line break.
QString NoteText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The SysProp keys named by a complect's property choices ("slot=key" lines), each once; only the
// printable ones when asked.
QString PropertyKeys(const TokfFurnComp& complect, bool printableOnly)
{
    QString text = complect.Properties.join(QStringLiteral("\r\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral(";")).replace(QLatin1Char('\n'), QLatin1Char(';')).replace(QLatin1Char('\r'), QLatin1Char(';'));
    QStringList keys;
    TTable* props = CatalogTable(&TDM::T_SysProp);
    if (!props)
        return {};
    for (const QString& token : text.split(QLatin1Char(';'))) {
        const QString key = token.mid(2);
        if (key.isEmpty() || keys.contains(key))
            continue;
        const QVariant printable = KeyedValue(*props, QStringLiteral("ID"), key, QStringLiteral("Printable"));
        const bool found = !KeyedValue(*props, QStringLiteral("ID"), key, QStringLiteral("ID")).isNull();
        if (found && (!printableOnly || printable.toInt() == 1))
            keys << key;
    }
    return keys.join(QLatin1Char(';'));
}

// The "???" rules of the field-list functions: each token of the field list is the text of that
// field, or the token itself when it names no field.
QString FieldList(TTable& table, const QString& keyField, const QString& id, const QStringList& fields)
{
    // Tokens are joined with nothing between them. For the fields "Article; ;Name" the result is
    // the article, one blank, then the name. A token is trimmed only to test it, so " Name" still
    // names a field.
    QString part;
    for (const QString& token : fields) {
        const QString field = token.trimmed();
        if (!field.isEmpty() && table.Def().FieldIndex(field) >= 0)
            part += CatalogText(KeyedValue(table, keyField, id, field));
        else
            part += token; // as written: a blank between two fields stays a blank
    }
    return part;
}

QStringList Tokens(const QString& list)
{
    // Empty parts are kept, so "a;;b" gives three tokens, the middle one empty.
    QStringList tokens = list.split(QLatin1Char(';'));
    return tokens;
}

// The codes of a list a template asks about, one catalogue look-up each: a document holds a few
// hundred; tens of thousands would stall the report for minutes.
constexpr qsizetype MaxListCodes = 2000;

// The count includes empty tokens, so 2001 tokens throw even when some are blank. The function
// name passed in appears in the message.
QStringList ListCodes(const QString& list, const QString& function)
{
    QStringList codes = Tokens(list);
    if (codes.size() > MaxListCodes)
        throw TError(QStringLiteral("%1: в списке %2 кодов, допускается не более %3")
                         .arg(function)
                         .arg(codes.size())
                         .arg(MaxListCodes));
    return codes;
}

} // namespace

// Formats doubles and floats through ExprNumberText, so catalogue numbers print the way expression
// numbers do. A null value gives an empty text.
QString CatalogText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ExprNumberText(value.toDouble());
    default:
        return value.toString();
    }
}

// Gives a null QVariant when the table is inactive, either field is unknown, or Lookup throws
// TError. Other exceptions pass through.
QVariant KeyedValue(TTable& table, const QString& keyField, const QVariant& key, const QString& field)
{
    if (!table.Active() || table.Def().FieldIndex(field) < 0 || table.Def().FieldIndex(keyField) < 0)
        return {};
    try {
        return table.Lookup(keyField, key, field);
    } catch (const TError&) {
        return {};
    }
}

// Pushes this instance onto the stack behind Current() and wires the data-source callbacks.
TDM_Report::TDM_Report() : Previous(Newest)
{
    Newest = this;
    DeclareSources();
}

TDM_Report::~TDM_Report()
{
    // The stack is popped only when this instance is on top.
    if (Newest == this)
        Newest = Previous;
}

TDM_Report* TDM_Report::Current() { return Newest; }

void TDM_Report::DeclareSources()
{
    // Starts at the first position marked Included. When there is none, CurPosition stays null,
    // which OnCheckEof reads as the end.
    frdOrderPosSpec.OnFirst = [this] {
        PositionIndex = -1;
        SetPosition(nullptr);
        if (!CurOrder)
            return;
        for (int i = 0; i < CurOrder->PositionCount(); ++i)
            if (CurOrder->Position(i).Included) {
                PositionIndex = i;
                SetPosition(&CurOrder->Position(i));
                return;
            }
    };
    frdOrderPosSpec.OnNext = [this] {
        if (!CurOrder || !CurPosition)
            return;
        // Searches onward from the current index. Running out resets the index and the position,
        // which ends the band.
        for (int i = PositionIndex + 1; i < CurOrder->PositionCount(); ++i)
            if (CurOrder->Position(i).Included) {
                PositionIndex = i;
                SetPosition(&CurOrder->Position(i));
                return;
            }
        PositionIndex = -1;
        SetPosition(nullptr);
    };
    frdOrderPosSpec.OnCheckEof = [this] { return !CurOrder || !CurPosition; };

    // The end of this source depends on EntryIndex, not CurPosition, so an entry whose position
    // cannot be loaded still gives a row, with only entry-level values.
    frdSelPosSpec.OnFirst = [this] {
        EntryIndex = -1;
        if (CurSelection)
            for (int i = 0; i < CurSelection->Count(); ++i)
                if (CurSelection->Entry(i).Included) {
                    EntryIndex = i;
                    break;
                }
        LoadEntryPosition();
    };
    frdSelPosSpec.OnNext = [this] {
        if (!CurSelection || EntryIndex < 0)
            return;
        int next = -1;
        for (int i = EntryIndex + 1; i < CurSelection->Count(); ++i)
            if (CurSelection->Entry(i).Included) {
                next = i;
                break;
            }
        EntryIndex = next;
        LoadEntryPosition();
    };
    frdSelPosSpec.OnCheckEof = [this] { return !CurSelection || EntryIndex < 0; };

    // Complects come from the current position's own FirstComplect and NextComplect. Each step
    // resets ItemIndex so the item band starts at 0.
    frdFrameFurnCompSpec.OnFirst = [this] {
        CurComplect = CurPosition ? CurPosition->FirstComplect() : nullptr;
        ItemIndex = 0;
    };
    frdFrameFurnCompSpec.OnNext = [this] {
        CurComplect = CurPosition ? CurPosition->NextComplect() : nullptr;
        ItemIndex = 0;
    };
    frdFrameFurnCompSpec.OnCheckEof = [this] { return CurComplect == nullptr; };

    frdFurnCompItemSpec.OnFirst = [this] { ItemIndex = 0; };
    frdFurnCompItemSpec.OnNext = [this] { ++ItemIndex; };
    frdFurnCompItemSpec.OnPrior = [this] { --ItemIndex; };
    // Items are only counted by index. With 3 items, indices 0..2 are rows and 3 ends the band.
    // OnPrior can go to -1, which also reads as the end.
    frdFurnCompItemSpec.OnCheckEof = [this] {
        return !CurComplect || ItemIndex < 0 || ItemIndex > CurComplect->ItemCount() - 1;
    };

    frdOrderMatList.OnFirst = [this] { MatIndex = 0; };
    frdOrderMatList.OnNext = [this] { ++MatIndex; };
    frdOrderMatList.OnPrior = [this] { --MatIndex; };
    // Before a _INIT_ function has built MatList, it is null and the band is empty at once.
    frdOrderMatList.OnCheckEof = [this] { return !MatList || MatIndex < 0 || MatIndex > MatList->Count() - 1; };
}

// The complect and item index belong to the previous position, so they are cleared with every
// change.
void TDM_Report::SetPosition(TokfConstruction* position)
{
    CurPosition = position;
    CurComplect = nullptr;
    ItemIndex = 0;
}

// The position is always cleared first, so a failed load leaves none. The order of each loaded
// position is appended to EntryOrders, which only ReleaseReport empties.
void TDM_Report::LoadEntryPosition()
{
    SetPosition(nullptr);
    if (!CurSelection || EntryIndex < 0)
        return;
    // A missing or unreadable order leaves the entry without a position.
    if (TokfConstruction* position = CurSelection->EntryPosition(CurSelection->Entry(EntryIndex))) {
        EntryOrders.emplace_back(position->Order);
        SetPosition(position);
    }
}

// Switching to one order clears the selection and every cursor; the selection overload below
// mirrors this.
void TDM_Report::SetReportObject(TokfOrder* order)
{
    CurOrder = order;
    CurSelection = nullptr;
    PositionIndex = EntryIndex = -1;
    SetPosition(nullptr);
}

void TDM_Report::SetReportObject(TokfOrderSelection* selection)
{
    CurSelection = selection;
    CurOrder = nullptr;
    PositionIndex = EntryIndex = -1;
    SetPosition(nullptr);
}

// Bound is used later by Argument, _LOADLOGO and _MONEYBYWORD_RUS to evaluate expressions and find
// objects. The source names registered here are the ones templates refer to.
void TDM_Report::BindReport(TReport& report)
{
    Bound = &report;
    report.OnGetValue = [this](const QString& name, TExprValue& value) { return GetValue(name, value); };
    report.OnUserFunction = [this](const QString& name, const QStringList& arguments, TExprValue& result) {
        return CallFunction(name, arguments, result);
    };
    report.OnBeforePrint = [this](TReportView& view) { BeforePrint(view); };
    report.SetDataSource(QStringLiteral("frdOrderPosSpec"), &frdOrderPosSpec);
    report.SetDataSource(QStringLiteral("frdSelPosSpec"), &frdSelPosSpec);
    report.SetDataSource(QStringLiteral("frdFrameFurnCompSpec"), &frdFrameFurnCompSpec);
    report.SetDataSource(QStringLiteral("frdFurnCompItemSpec"), &frdFurnCompItemSpec);
    report.SetDataSource(QStringLiteral("frdOrderMatList"), &frdOrderMatList);
}

// Clears both report objects, the cursors, the material list, the collected orders and Bound. It
// does not touch the handlers installed on the report.
void TDM_Report::ReleaseReport()
{
    CurOrder = nullptr;
    CurSelection = nullptr;
    PositionIndex = EntryIndex = -1;
    SetPosition(nullptr);
    MatList.reset();
    MatIndex = 0;
    EntryOrders.clear();
    Bound = nullptr;
}

// Only views of type TokfFRDrawView are bound, to the current position, which may be null. The
// catch-all keeps a failing sketch from stopping the report.
void TDM_Report::BeforePrint(TReportView& view)
{
    // A sketch that cannot be bound prints its frame; the report goes on.
    try {
        if (auto* sketch = dynamic_cast<TokfFRDrawView*>(&view))
            sketch->Bind(DrawPositionSketch, CurPosition);
    } catch (...) {
    }
}

bool TDM_Report::GetValue(const QString& name, TExprValue& value)
{
    // Names are upper-cased, so templates may write them in any case.
    const QString upper = name.toUpper();
    // The first group that knows the name wins, in this order: firm, order, selection entry,
    // position, selection, material line, complect, item. In selection mode CurOrder is null, so
    // _POS_ values come only through SelectionEntryValue.
    if (FirmValue(upper, value))
        return true;
    if (CurOrder && OrderValue(upper, value))
        return true;
    if (CurSelection && EntryIndex >= 0 && SelectionEntryValue(upper, value))
        return true;
    if (CurOrder && CurPosition && PositionValue(upper, value))
        return true;
    if (CurSelection && SelectionValue(upper, value))
        return true;
    // The range check here is what lets MatLineValue index the list without checking.
    if (MatList && MatIndex >= 0 && MatIndex < MatList->Count() && MatLineValue(upper, value))
        return true;
    if (CurComplect && ComplectValue(upper, value))
        return true;
    // Likewise, ItemValue relies on this check before it reads the current item.
    if (CurComplect && ItemIndex >= 0 && ItemIndex < CurComplect->ItemCount() && ItemValue(upper, value))
        return true;
    return false;
}

bool TDM_Report::FirmValue(const QString& name, TExprValue& value) const
{
    // Only names starting with "_OKF_" are handled. _OKF_CONFIGNAME works without a setup; the
    // rest need HasSetup().
    if (!name.startsWith(QLatin1String("_OKF_")))
        return false;
    if (name == QLatin1String("_OKF_CONFIGNAME")) {
        value = StartConfig().ConfigName;
        return true;
    }
    if (!HasSetup())
        return false;
    const TokfSetup& s = Setup();
    static const QHash<QString, QString TokfSetup::*> fields = {
        {QStringLiteral("_OKF_FIRMNAME"), &TokfSetup::FirmName},
        {QStringLiteral("_OKF_ADDRESS"), &TokfSetup::FirmAddress},
        {QStringLiteral("_OKF_JUSTADDRESS"), &TokfSetup::FirmJustAddress},
        {QStringLiteral("_OKF_ZIPCODE"), &TokfSetup::FirmZipCode},
        {QStringLiteral("_OKF_PHONE_1"), &TokfSetup::FirmPhone1},
        {QStringLiteral("_OKF_PHONE_2"), &TokfSetup::FirmPhone2},
        {QStringLiteral("_OKF_PHONE_3"), &TokfSetup::FirmPhone3},
        {QStringLiteral("_OKF_FAX"), &TokfSetup::FirmFax},
        {QStringLiteral("_OKF_EMAIL"), &TokfSetup::FirmEMail},
        {QStringLiteral("_OKF_INTERNET"), &TokfSetup::FirmInternet},
        {QStringLiteral("_OKF_INN"), &TokfSetup::FirmINN},
        {QStringLiteral("_OKF_ACCOUNT"), &TokfSetup::FirmAccount},
        {QStringLiteral("_OKF_DIRECTOR"), &TokfSetup::FirmDirector},
        {QStringLiteral("_OKF_BOOKKEEPER"), &TokfSetup::FirmBookKeeper},
    };
    // The table holds pointers to QString members of TokfSetup, so each entry reads that field of
    // the current setup.
    if (const auto it = fields.constFind(name); it != fields.constEnd()) {
        value = s.*(it.value());
        return true;
    }
    // The zip code goes only before the first non-empty number. With zip "123456", phone 1 "111",
    // phone 2 empty and fax "333", the result is "123456 111,333"; with no numbers it is empty.
    if (name == QLatin1String("_OKF_PHONES")) {
        QString phones;
        for (const QString& phone : {s.FirmPhone1, s.FirmPhone2, s.FirmPhone3, s.FirmFax}) {
            if (phone.isEmpty())
                continue;
            phones += phones.isEmpty() ? s.FirmZipCode + QLatin1Char(' ') + phone : QLatin1Char(',') + phone;
        }
        value = phones;
        return true;
    }
    return false;
}

bool TDM_Report::OrderValue(const QString& name, TExprValue& value) const
{
    using TGetter = std::function<TExprValue(const TokfOrder&)>;
    // The getters are built once. Catalogue-based entries return empty names when the catalogue
    // lacks the code.
    static const QHash<QString, TGetter> getters = {
        {QStringLiteral("_ORDER_NO"), [](const TokfOrder& o) { return TExprValue(o.No); }},
        {QStringLiteral("_ORDER_ALTNO"), [](const TokfOrder& o) { return TExprValue(o.AltNo); }},
        {QStringLiteral("_ORDER_CUSTOMER"), [](const TokfOrder& o) { return TExprValue(o.Customer); }},
        {QStringLiteral("_ORDER_OBJ"), [](const TokfOrder& o) { return TExprValue(o.Object); }},
        {QStringLiteral("_ORDER_ADDRESS"), [](const TokfOrder& o) { return TExprValue(o.Address); }},
        {QStringLiteral("_ORDER_PHONE"), [](const TokfOrder& o) { return TExprValue(o.Phone); }},
        {QStringLiteral("_ORDER_REMARK"), [](const TokfOrder& o) { return TExprValue(o.Remark); }},
        {QStringLiteral("_ORDER_DATE"), [](const TokfOrder& o) { return TExprValue::FromDays(o.Date); }},
        {QStringLiteral("_ORDER_FURNSYS"), [](const TokfOrder& o) { return TExprValue(SystemName(o.FurnSys)); }},
        {QStringLiteral("_ORDER_FURNCOLOR"), [](const TokfOrder& o) { return TExprValue(ColorName(o.FurnColor)); }},
        {QStringLiteral("_ORDER_PROFSYS"), [](const TokfOrder& o) { return TExprValue(KeeperSystemName(o.ProfSys)); }},
        {QStringLiteral("_ORDER_PRICEGROUPNO"), [](const TokfOrder& o) { return TExprValue(o.PriceGroupNo); }},
        {QStringLiteral("_ORDER_GETTOTALNDS"), [](const TokfOrder& o) { return TExprValue(o.TotalNDS); }},
        {QStringLiteral("_ORDER_SHOWINCLUDENDS"), [](const TokfOrder& o) { return TExprValue(o.ShowIncludingNDS); }},
        {QStringLiteral("_ORDER_NDSTAX"), [](const TokfOrder& o) { return TExprValue(DecimalValue(o.NDSTax)); }},
        {QStringLiteral("_ORDER_CURRENCY"), [](const TokfOrder& o) { return TExprValue(CurrencyShortName(o.Currency)); }},
        // The order's totals as the order window shows them, so that a printed offer agrees with it.
        {QStringLiteral("_ORDER_TOTALCOST"), [](const TokfOrder& o) { return TExprValue(o.TotalCost().ToDouble()); }},
        {QStringLiteral("_ORDER_TOTALNDSSUM"), [](const TokfOrder& o) { return TExprValue(o.TotalNDSSum().ToDouble()); }},
        {QStringLiteral("_ORDER_TOTALWITHNDS"), [](const TokfOrder& o) { return TExprValue(o.TotalWithNDS().ToDouble()); }},
    };
    if (const auto it = getters.constFind(name); it != getters.constEnd()) {
        // GetValue calls this only when CurOrder is set.
        value = it.value()(*CurOrder);
        return true;
    }
    return false;
}

bool TDM_Report::SelectionEntryValue(const QString& name, TExprValue& value) const
{
    // The order number comes from the entry itself, so it is available even when the entry's
    // position could not be loaded.
    if (name == QLatin1String("_POS_ORDERNO")) {
        value = CurSelection->Entry(EntryIndex).OrderNo;
        return true;
    }
    return CurPosition && PositionValue(name, value);
}

bool TDM_Report::PositionValue(const QString& name, TExprValue& value) const
{
    using TGetter = std::function<TExprValue(const TokfConstruction&)>;
    static const QHash<QString, TGetter> getters = {
        {QStringLiteral("_POS_NO"), [](const TokfConstruction& p) { return TExprValue(p.PosNo); }},
        {QStringLiteral("_POS_NAME"), [](const TokfConstruction& p) { return TExprValue(p.Name); }},
        {QStringLiteral("_POS_NUMBER"), [](const TokfConstruction& p) { return TExprValue(p.Number); }},
        {QStringLiteral("_POS_OBJECTTYPE"), [](const TokfConstruction& p) { return TExprValue(static_cast<int>(p.ObjectType)); }},
        {QStringLiteral("_POS_NOTE"), [](const TokfConstruction& p) { return TExprValue(NoteText(p.Note)); }},
        {QStringLiteral("_POS_PROFSYS"), [](const TokfConstruction& p) { return TExprValue(KeeperSystemName(p.ProfSys)); }},
        {QStringLiteral("_POS_FURNSYS"), [](const TokfConstruction& p) { return TExprValue(SystemName(p.FurnSys)); }},
        {QStringLiteral("_POS_COLOR"), [](const TokfConstruction& p) { return TExprValue(ColorName(p.Color)); }},
        // The price of one piece, the cost of the line and the overall size, for offers and invoices.
        {QStringLiteral("_POS_PRICE"), [](const TokfConstruction& p) { return TExprValue(p.Price.ToDouble()); }},
        {QStringLiteral("_POS_COST"), [](const TokfConstruction& p) { return TExprValue(p.Cost().ToDouble()); }},
        {QStringLiteral("_POS_WIDTH"), [](const TokfConstruction& p) { return TExprValue(p.OverallSize().Width); }},
        {QStringLiteral("_POS_HEIGHT"), [](const TokfConstruction& p) { return TExprValue(p.OverallSize().Height); }},
    };
    if (const auto it = getters.constFind(name); it != getters.constEnd()) {
        // Both callers check that CurPosition is set before this lookup.
        value = it.value()(*CurPosition);
        return true;
    }
    return false;
}

bool TDM_Report::SelectionValue(const QString& name, TExprValue& value) const
{
    using TGetter = std::function<TExprValue(const TokfOrderSelection&)>;
    static const QHash<QString, TGetter> getters = {
        {QStringLiteral("_SEL_NO"), [](const TokfOrderSelection& s) { return TExprValue(s.No); }},
        {QStringLiteral("_SEL_DATE"), [](const TokfOrderSelection& s) { return TExprValue::FromDays(s.Date); }},
        {QStringLiteral("_SEL_NAME"), [](const TokfOrderSelection& s) { return TExprValue(s.Name); }},
        {QStringLiteral("_SEL_NOTE"), [](const TokfOrderSelection& s) { return TExprValue(NoteText(s.Note)); }},
        {QStringLiteral("_SEL_ORDERLIST"), [](const TokfOrderSelection& s) { return TExprValue(s.OrderNumbers()); }},
        {QStringLiteral("_SEL_PRICEGROUPNO"), [](const TokfOrderSelection& s) { return TExprValue(s.PriceGroupNo); }},
        {QStringLiteral("_SEL_NDSTAX"), [](const TokfOrderSelection& s) { return TExprValue(DecimalValue(s.NDSTax)); }},
        {QStringLiteral("_SEL_CURRENCY"), [](const TokfOrderSelection& s) { return TExprValue(CurrencyShortName(s.Currency)); }},
    };
    if (const auto it = getters.constFind(name); it != getters.constEnd()) {
        value = it.value()(*CurSelection);
        return true;
    }
    return false;
}

bool TDM_Report::MatLineValue(const QString& name, TExprValue& value) const
{
    // _OMS_ARTICLE and similar return an empty text for an unknown article, whereas _OMS_NAME and
    // _OMS_UNIT throw TError naming the article.
    const TokfMatListItem& line = MatList->Line(MatIndex);
    static const QHash<QString, QString> catalogFields = {
        {QStringLiteral("_OMS_ARTICLE"), QStringLiteral("Article")},
        {QStringLiteral("_OMS_PRODARTICLE"), QStringLiteral("ProdArticle")},
        {QStringLiteral("_OMS_PRODARTICLE1"), QStringLiteral("ProdArticle1")},
        {QStringLiteral("_OMS_PRODARTICLE2"), QStringLiteral("ProdArticle2")},
        {QStringLiteral("_OMS_PRODARTICLE3"), QStringLiteral("ProdArticle3")},
    };
    if (name == QLatin1String("_OMS_ID"))
        value = line.ID;
    else if (const auto it = catalogFields.constFind(name); it != catalogFields.constEnd())
        value = CatalogField(line.ID, it.value());
    else if (name == QLatin1String("_OMS_NAME") || name == QLatin1String("_OMS_UNIT")) {
        if (!ArticleExists(line.ID))
            throw TError(QStringLiteral("В каталоге отсутствуют данные для [%1]!\r\n(Поиск [%2] через [Код])")
                             .arg(line.ID, name == QLatin1String("_OMS_NAME") ? QStringLiteral("Наименование") : QStringLiteral("Ед.изм")));
        value = CatalogField(line.ID, name == QLatin1String("_OMS_NAME") ? QStringLiteral("Name") : QStringLiteral("Unit"));
    } else if (name == QLatin1String("_OMS_NUMBER"))
        value = DecimalValue(line.Quantity);
    else if (name == QLatin1String("_OMS_PRICE"))
        value = line.Price.ToDouble();
    else if (name == QLatin1String("_OMS_COST"))
        value = line.Cost.ToDouble();
    else
        return false;
    return true;
}

bool TDM_Report::ComplectValue(const QString& name, TExprValue& value) const
{
    // Values that depend on the sash are 0 for a complect without one. Printable is true only when
    // the FrnComp row's Printable is 1, and false without that table.
    const TokfFurnComp& c = *CurComplect;
    const TokfFlugel* sash = c.Flugel;
    TTable* comps = CatalogTable(&TDM::T_FrnComp);
    if (name == QLatin1String("_CFCS_FALZSIZE_WIDTH"))
        value = sash ? sash->FalzSize().Width : 0;
    else if (name == QLatin1String("_CFCS_FALZSIZE_HEIGHT"))
        value = sash ? sash->FalzSize().Height : 0;
    else if (name == QLatin1String("_CFCS_HANDLEHEIGHT"))
        value = sash ? sash->HandleHeightOfSash() : 0;
    else if (name == QLatin1String("_CFCS_FURNSYS"))
        value = SystemName(c.FurnSys);
    else if (name == QLatin1String("_CFCS_PROFSYS"))
        value = KeeperSystemName(c.ProfSys);
    else if (name == QLatin1String("_CFCS_FURNCOLOR"))
        value = ColorName(c.Color);
    else if (name == QLatin1String("_CFCS_COMPLECTNAME"))
        value = comps ? CatalogText(KeyedValue(*comps, QStringLiteral("ID"), c.MainComplect, QStringLiteral("PrintName"))) : QString();
    else if (name == QLatin1String("_CFCS_PRINTABLE"))
        value = comps && KeyedValue(*comps, QStringLiteral("ID"), c.MainComplect, QStringLiteral("Printable")).toInt() == 1;
    else if (name == QLatin1String("_CFCS_PROPERTY"))
        value = PropertyKeys(c, true);
    else if (name == QLatin1String("_CFCS_ALLPROPERTY"))
        value = PropertyKeys(c, false);
    else
        return false;
    return true;
}

bool TDM_Report::ItemValue(const QString& name, TExprValue& value) const
{
    // _FCIS_INDEX is the zero-based item index. _FCIS_PARENTCOMPLECT_NAME throws when FrnComp has
    // no name for the parent, including when that table is missing.
    const TokfFurnItem& item = CurComplect->Item(ItemIndex);
    static const QHash<QString, QString> catalogFields = {
        {QStringLiteral("_FCIS_ARTICLE"), QStringLiteral("Article")},
        {QStringLiteral("_FCIS_PRODARTICLE"), QStringLiteral("ProdArticle")},
        {QStringLiteral("_FCIS_PRODARTICLE1"), QStringLiteral("ProdArticle1")},
        {QStringLiteral("_FCIS_PRODARTICLE2"), QStringLiteral("ProdArticle2")},
        {QStringLiteral("_FCIS_PRODARTICLE3"), QStringLiteral("ProdArticle3")},
        {QStringLiteral("_FCIS_NAME"), QStringLiteral("Name")},
        {QStringLiteral("_FCIS_SHORTNAME"), QStringLiteral("ShortName")},
        {QStringLiteral("_FCIS_GOST"), QStringLiteral("GOST")},
        {QStringLiteral("_FCIS_UNIT"), QStringLiteral("Unit")},
        {QStringLiteral("_FCIS_PRINTABLE"), QStringLiteral("Printable")},
    };
    if (name == QLatin1String("_FCIS_INDEX"))
        value = ItemIndex;
    else if (name == QLatin1String("_FCIS_ID"))
        value = item.ID;
    else if (const auto it = catalogFields.constFind(name); it != catalogFields.constEnd())
        value = CatalogField(item.ID, it.value());
    else if (name == QLatin1String("_FCIS_SIDENO"))
        value = item.SideNo;
    else if (name == QLatin1String("_FCIS_PARENTCOMPLECT"))
        value = item.ParentComplect;
    else if (name == QLatin1String("_FCIS_PARENTCOMPLECT_NAME")) {
        TTable* comps = CatalogTable(&TDM::T_FrnComp);
        const QVariant found = comps ? KeyedValue(*comps, QStringLiteral("ID"), item.ParentComplect, QStringLiteral("Name")) : QVariant();
        if (found.isNull())
            throw TError(QStringLiteral("В БД комплектов фурнитур отсутствуют\r\nданные для комплекта [%1]").arg(item.ParentComplect));
        value = CatalogText(found);
    } else if (name == QLatin1String("_FCIS_LENGTH"))
        value = DecimalValue(item.Length);
    else if (name == QLatin1String("_FCIS_COUNT"))
        value = item.Count;
    else if (name == QLatin1String("_FCIS_HISTORY"))
        value = item.History;
    else if (name == QLatin1String("_FCIS_COMMENT"))
        value = item.Comment;
    else
        return false;
    return true;
}

// Evaluates the argument's text as an expression of the bound report. A missing or blank argument,
// no bound report, or an exception from the evaluation gives an empty text.
QString TDM_Report::Argument(const QStringList& arguments, int index) const
{
    if (index >= arguments.size() || arguments.at(index).trimmed().isEmpty())
        return {};
    try {
        if (Bound)
            return Bound->Evaluate(arguments.at(index)).ToString();
    } catch (const std::exception&) {
    }
    return {};
}

void TDM_Report::InitMatList(const QString& sort, bool selection)
{
    // The list is reused and cleared on each call and reading restarts at index 0. When the mode
    // has no matching order or selection, the list stays empty.
    if (MatList)
        MatList->Clear();
    else
        MatList = std::make_unique<TokfMatList>();
    MatIndex = 0;
    // A failure is shown and the report goes on with what the list holds.
    try {
        if (selection && CurSelection)
            CurSelection->BuildMatList(*MatList);
        else if (!selection && CurOrder)
            CurOrder->BuildMatList(*MatList);
        else
            return;
        // Only "SORT_BY_NAME" sorts by name; any other argument, including an empty one, sorts by
        // ID.
        if (sort == QLatin1String("SORT_BY_NAME"))
            SortByName(*MatList);
        else
            SortById(*MatList);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}

bool TDM_Report::CallFunction(const QString& name, const QStringList& arguments, TExprValue& result)
{
    const QString upper = name.toUpper();
    // result is reset first, so a handled function that sets nothing yields an empty value. Only
    // names handled nowhere here return false.
    result = TExprValue();
    if (upper == QLatin1String("_INIT_ORDERMATLIST")) {
        InitMatList(Argument(arguments, 0), false);
    } else if (upper == QLatin1String("_INIT_SELMATLIST")) {
        InitMatList(Argument(arguments, 0), true);
    } else if (upper.contains(QLatin1String("_INIT_"))) {
        // Other initialisers of older templates do nothing.
    } else if (upper == QLatin1String("_LOADLOGO")) {
        // The logo is loaded only when there is a bound report, a setup naming a logo, an object
        // named "LogoPicture" of type TPictureView, and the file itself. Otherwise the call does
        // nothing.
        if (!Bound || !HasSetup() || Setup().ReportLogo.isEmpty())
            return true;
        auto* picture = dynamic_cast<TPictureView*>(Bound->FindObject(QStringLiteral("LogoPicture")));
        const QString file = JoinPath(StartConfig().CatalogDir, Setup().ReportLogo);
        if (picture && QFileInfo::exists(file))
            picture->LoadFromFile(file);
    } else if (upper == QLatin1String("_MONEYBYWORD_RUS")) {
        result = QString();
        if (!CurOrder)
            return true;
        // The amount is 0 when the argument is missing or fails to evaluate. The word forms come
        // from the currency row of the order. Decimals default to 2 when Dec is null, and stay at
        // TMoneyWordForms' defaults without a currency table.
        double amount = 0;
        try {
            if (Bound && !arguments.isEmpty())
                amount = Bound->Evaluate(arguments.at(0)).ToNumber();
        } catch (const std::exception&) {
        }
        TMoneyWordForms forms;
        if (TTable* currencies = CatalogTable(&TDM::T_Currency)) {
            auto field = [&](const char* f) { return KeyedValue(*currencies, QStringLiteral("ID"), CurOrder->Currency, QString::fromLatin1(f)); };
            forms.Nominative = CatalogText(field("Nominative"));
            forms.Genitive = CatalogText(field("Genitive"));
            forms.GenitivePlural = CatalogText(field("GenitivePlural"));
            forms.Gender = field("Gender").toInt();
            const QVariant dec = field("Dec");
            forms.Decimals = dec.isNull() ? 2 : dec.toInt();
        }
        result = MoneyInWordsRus(amount, forms);
    } else if (upper == QLatin1String("_GETCATALOG_FIELDBYID")) {
        const QString id = Argument(arguments, 0);
        const QString field = Argument(arguments, 1);
        if (id.isEmpty() || field.isEmpty() || !ArticleExists(id) || !HasField(&TDM::T_Catalog, field))
            result = Unknown;
        else
            result = CatalogField(id, field);
    } else if (upper == QLatin1String("_GETCATALOG_FIELDLISTBYID")) {
        const QString ids = Argument(arguments, 0);
        const QString fields = Argument(arguments, 1);
        QString separator = Argument(arguments, 2);
        TTable* catalog = CatalogTable(&TDM::T_Catalog);
        if (ids.isEmpty() || fields.isEmpty() || !catalog) {
            result = Unknown;
            return true;
        }
        if (separator.isEmpty())
            separator = QStringLiteral("\r\n");
        QString text;
        // The separator follows every code, including unknown codes and the last one. For "A;B"
        // with B unknown, the result is A's fields followed by "\r\n\r\n".
        for (const QString& raw : ListCodes(ids, upper)) {
            const QString id = raw.trimmed();
            if (ArticleExists(id))
                text += FieldList(*catalog, QStringLiteral("ID"), id, Tokens(fields));
            text += separator;
        }
        result = text;
    } else if (upper == QLatin1String("_GETSYSPROP_FIELDLISTBYID")) {
        const QString ids = Argument(arguments, 0);
        const QString fields = Argument(arguments, 1);
        QString separator = Argument(arguments, 2);
        TTable* props = CatalogTable(&TDM::T_SysProp);
        if (ids.isEmpty() || fields.isEmpty() || !props) {
            result = Unknown;
            return true;
        }
        if (separator.isEmpty())
            separator = QStringLiteral("\r\n");
        QStringList pieces;
        // Here unknown or blank codes are skipped, repeated pieces are kept once, and the
        // separator goes only between pieces.
        for (const QString& raw : ListCodes(ids, upper)) {
            const QString id = raw.trimmed();
            if (id.isEmpty() || KeyedValue(*props, QStringLiteral("ID"), id, QStringLiteral("ID")).isNull())
                continue;
            const QString piece = FieldList(*props, QStringLiteral("ID"), id, Tokens(fields));
            if (!pieces.contains(piece))
                pieces << piece;
        }
        result = pieces.join(separator);
    } else if (upper == QLatin1String("_REPLACESTR")) {
        const QString text = Argument(arguments, 0);
        const QString old = Argument(arguments, 1);
        // The replacement may be empty, in which case every occurrence of old is removed. Matching
        // is case-sensitive.
        if (text.isEmpty() || old.isEmpty())
            result = QString();
        else
            result = QString(text).replace(old, Argument(arguments, 2), Qt::CaseSensitive);
    } else if (upper == QLatin1String("_GETFURNITEM_FIELDBYID")) {
        // The element row with the same ID is looked up, not whichever row the engine left current.
        const QString id = Argument(arguments, 0);
        const QString field = Argument(arguments, 1);
        TTable* items = CatalogTable(&TDM::T_FrnItem);
        // The ID must exist in the catalogue table, and the field must be a column of the FrnItem
        // table, which is then searched by that ID.
        if (id.isEmpty() || field.isEmpty() || !ArticleExists(id) || !HasField(&TDM::T_FrnItem, field) || !items)
            result = Unknown;
        else
            result = CatalogText(KeyedValue(*items, QStringLiteral("ID"), id, field));
    } else {
        return false;
    }
    return true;
}
