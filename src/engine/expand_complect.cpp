/*
 * Expands a fittings complect onto a sash: it checks that the complect exists and may go on a
 * T-shaped sash, then runs each of its FrnSet rows through a chain of conditions and adds the
 * article each surviving row matches, plus one level of composite parts. ExpandRow tests the
 * property key, the adjacent sash's article, width and height, side lengths, radii, the corner
 * angle, the mullion type and the adjacent sides in that order, dropping the row silently at the
 * first failed condition. Side or corner numbers out of range and missing prerequisites raise
 * TError instead. For a surviving row it derives the principle's dimensions, the colour, the
 * scaled count and the formula length, asks MatchArticle for an article and then calls
 * ExpandComposite for the element.
 */
#include "engine/expand_complect.h"

#include <climits>

#include "catalog/catalog_codes.h"
#include "catalog/data_module.h"
#include "engine/engine_hooks.h"
#include "engine/complect_rows.h"
#include "engine/element_facts.h"
#include "engine/engine_sash.h"
#include "engine/field_cache.h"
#include "engine/filter_guard.h"
#include "engine/match_article.h"
#include "engine/param_lookups.h"
#include "engine/rules.h"
#include "foundation/error.h"

namespace Engine {

namespace {

// Row texts keep %1 for the complect name and %2 for the element name; TRow::Fail fills both in
// that order, so any message passed to Fail must keep those two placeholders.
const QString RowIntro = QStringLiteral("В БД наборов фурнитуры в комплекте [%1]\r\nсодержится элемент фурнитуры [%2],\r\n");
const QString InstallIntro = QStringLiteral("для которого определены условия установки, зависящие от\r\n");
const QString PrincipleIntro = QStringLiteral("который использует принцип расчета, зависящий от\r\n");

// One value for each kind of side, corner or adjacent-side number a row can carry; each selects
// its own message in NumberMessage.
enum class TNumberCheck { L1, L2, R1, R2, Angle, Adjacent, Side1, Side2, Corner };

QString NumberMessage(TNumberCheck which)
{
    const QString sideOn = QStringLiteral("длины стороны, на которую он устанавливается.\r\n");
    const QString radiusOn = QStringLiteral("радиуса стороны, на которую он устанавливается.\r\n");
    const QString principleSide = QStringLiteral("параметров стороны, на которую он устанавливается.\r\n");
    switch (which) {
    case TNumberCheck::L1:
        return RowIntro + InstallIntro + sideOn + QStringLiteral("Номер 1-ой расчетной стороны в условиях определен неверно!");
    case TNumberCheck::L2:
        return RowIntro + InstallIntro + sideOn + QStringLiteral("Номер 2-ой расчетной стороны в условиях определен неверно!");
    case TNumberCheck::R1:
        return RowIntro + InstallIntro + radiusOn + QStringLiteral("Номер 1-ой расчетной стороны в условиях определен неверно!");
    case TNumberCheck::R2:
        return RowIntro + InstallIntro + radiusOn + QStringLiteral("Номер 2-ой расчетной стороны в условиях определен неверно!");
    case TNumberCheck::Angle:
        return RowIntro + InstallIntro + QStringLiteral("параметров угла, на который он устанавливается.\r\n") +
               QStringLiteral("Номер расчетного угла в условиях определен неверно!");
    case TNumberCheck::Adjacent:
        return RowIntro + InstallIntro + QStringLiteral("длины стороны смежной створки.\r\n") +
               QStringLiteral("Номер стороны смежной створки в условиях определен неверно!");
    case TNumberCheck::Side1:
        return RowIntro + PrincipleIntro + principleSide + QStringLiteral("Номер 1-ой расчетной стороны определен неверно!");
    case TNumberCheck::Side2:
        return RowIntro + PrincipleIntro + principleSide + QStringLiteral("Номер 2-ой расчетной стороны определен неверно!");
    case TNumberCheck::Corner:
        return RowIntro + PrincipleIntro + QStringLiteral("угла, на котором он устанавливается.\r\n") +
               QStringLiteral("Номер расчетного угла определен неверно!");
    }
    // Reached only for a value outside the cases listed above.
    return QString();
}

// One FrnSet row being examined, with the names its messages use.
struct TRow
{
    const TComplectRow& Set;
    QString ComplectName;
    QString ElementName;

    // Formats and throws in one step, which lets Index use it on a path that otherwise must return
    // a value.
    [[noreturn]] void Fail(const QString& message) const { throw TError(message.arg(ComplectName, ElementName)); }
    // The 0-based index of a 1-based side or corner number, or the number's message.
    int Index(int number, int count, TNumberCheck which) const
    {
        // For a four-sided sash, number 4 gives index 3, while 0 or 5 throws the message chosen by
        // which.
        if (number < 1 || number > count)
            Fail(NumberMessage(which));
        return number - 1;
    }
};

// A window of [min, max]: a maximum of 0 or less is no upper bound.
bool InWindow(double value, double min, double max)
{
    // Both bounds are inclusive: with min 500 and max 800, values 500 and 800 pass and 900 fails;
    // with max 0, min 500 and value 900 the value passes because there is no upper bound.
    if (max > 0 && !(max >= value))
        return false;
    return !(min > value);
}

bool RadiusWindow(const TRow& row, const TEngineSash& sash, const TComplectRow::TWindow& w, TNumberCheck which)
{
    const double rMin = w.Min, rMax = w.Max;
    const int kinds = w.Type;
    // Both bounds 0 with a Type of 0 or 1 sets no condition, so the side number is not checked at
    // all.
    if (rMin == 0 && rMax == 0 && kinds < 2)
        return true;
    const int i = row.Index(w.No, sash.SideCount(), which);
    // Radius1 is divided by 10 and rounded before the comparison, so the bounds are on that scale:
    // a Radius1 of 1230 compares as 123.
    const int r = RoundHalfAway(sash.Radius1(i) / 10.0);
    if (!InWindow(r, rMin, rMax))
        return false;
    // A Type of 0, or one with HasBit index 1 set, accepts any arc shape; otherwise the side must
    // be a full arc, a partial arc or an ellipse with HasBit index 2, 3 or 4 set respectively.
    if (kinds != 0 && !HasBit(kinds, 1))
        return (sash.IsFullArc(i) && HasBit(kinds, 2)) || (sash.IsPartialArc(i) && HasBit(kinds, 3)) ||
               (sash.IsElliptic(i) && HasBit(kinds, 4));
    return true;
}

// ccByOpening takes the outer colour only for opening type otOuterColour and the inner colour
// otherwise; any rule not listed falls to the decor colour.
QString ColorByRule(int rule, const TExpansionContext& c)
{
    switch (rule) {
    case ccOuter:
        return c.OuterColor;
    case ccInner:
        return c.InnerColor;
    case ccByOpening:
        return c.Params.OpenType == otOuterColour ? c.OuterColor : c.InnerColor;
    default:
        return c.DecorColor;
    }
}

// Keeps the %1 and %2 placeholders of RowIntro, since it is raised through Fail.
const QString AdjacentMissing =
    RowIntro + InstallIntro +
    QStringLiteral("длины стороны смежной створки.\r\nСмежная створка не установлена. Установите сначала створку.");

bool AdjacentWindow(const TRow& row, const TExpansionContext& c, const TComplectRow::TWindow& w)
{
    // A missing adjacent sash is an error only when the row sets at least one bound.
    if (w.Min == 0 && w.Max == 0)
        return true;
    if (!c.Adjacent)
        row.Fail(AdjacentMissing);
    // The side number is checked against the adjacent sash's side count, not against this sash's.
    const int i = row.Index(w.No, c.Adjacent->SideCount(), TNumberCheck::Adjacent);
    return InWindow(c.Adjacent->SideLength(i), w.Min, w.Max);
}

bool LengthWindow(const TRow& row, const TEngineSash& sash, const TComplectRow::TWindow& w, TNumberCheck which)
{
    // Side lengths are compared as they are, unlike radii, which are compared after division by
    // 10.
    if (w.Min == 0 && w.Max == 0)
        return true;
    const int i = row.Index(w.No, sash.SideCount(), which);
    return InWindow(sash.SideLength(i), w.Min, w.Max);
}

bool IsVirtualElement(const QString& element)
{
    // An element missing from FrnItem counts as not virtual, so an article search is still made
    // for it.
    const TElementFacts facts = ElementFacts(element);
    return facts.Found && facts.Virtual;
}

// Steps after the filter: one row of the complect.
void ExpandRow(TRow& row, const QString& complectId, int slot, const TExpansionContext& c)
{
    // The context must carry a sash; it is dereferenced here without a check.
    TEngineSash& sash = *c.Sash;
    const TComplectRow& set = row.Set;
    const QString& element = set.Item;
    if (element.isEmpty())
        throw TError(QStringLiteral("В БД наборов фурнитуры в комплекте\r\n[%1] содержится пустой элемент!")
                         .arg(row.ComplectName));
    // The name is stored before any check that can fail, because every later message uses it; for
    // an element missing from FrnItem it stays empty.
    row.ElementName = ElementFacts(element).Name;
    // A row whose property key does not fit the sash's properties for this slot adds nothing and
    // raises no error.
    if (!PropKeyAllowed(set.PropKey, sash.Properties(), slot))
        return;

    const QString& useIfArt = set.UseIfArt;
    // A row with UseIfArt needs the adjacent sash to have a complect already; having no adjacent
    // sash or no complect there is an error, while an adjacent complect without that article only
    // skips the row.
    if (!useIfArt.isEmpty()) {
        if (!c.Adjacent || !c.Adjacent->HasComplect())
            row.Fail(RowIntro + QStringLiteral("для которого определена ссылка на артикул смежной штульповой створки.\r\n"
                                               "Комплект для смежной створки еще не определен. Установите сначала "
                                               "комплект на соседнюю створку!"));
        if (c.Adjacent->FindArticle(useIfArt) < 0)
            return;
    }

    const int ffbMax = set.FFBMax, ffhMax = set.FFHMax;
    // With FFBMin 40, FFBMax 0 and FFB 60 the row passes, because a maximum of 0 is open; with
    // FFBMax 50 it is dropped. The minimum always applies, so FFBMin 0 admits any non-negative
    // width.
    if ((ffbMax > 0 && ffbMax < c.FFB) || c.FFB < set.FFBMin)
        return;
    if ((ffhMax > 0 && ffhMax < c.FFH) || c.FFH < set.FFHMin)
        return;
    if (!LengthWindow(row, sash, set.L1, TNumberCheck::L1))
        return;
    if (!LengthWindow(row, sash, set.L2, TNumberCheck::L2))
        return;
    if (!RadiusWindow(row, sash, set.R1, TNumberCheck::R1))
        return;
    if (!RadiusWindow(row, sash, set.R2, TNumberCheck::R2))
        return;
    // The angle window uses the same both-zero test as the length windows; the corner number is
    // checked against the side count.
    const double aMin = set.Angle.Min, aMax = set.Angle.Max;
    if (aMin != 0 || aMax != 0) {
        const int i = row.Index(set.Angle.No, sash.SideCount(), TNumberCheck::Angle);
        if (!InWindow(sash.CornerAngle(i), aMin, aMax))
            return;
    }
    // A row whose mullion type StulpTypeAdmits does not accept for the context is dropped without
    // an error.
    if (!StulpTypeAdmits(set.StulpType, c.MullionType))
        return;
    if (!AdjacentWindow(row, c, set.L21))
        return;
    if (!AdjacentWindow(row, c, set.L22))
        return;

    // Dimensions of the calculation principle.
    const int principle = set.Condition;
    // The dimensions stay 0 unless the principle reads that side or corner, so a side number the
    // principle does not use is not validated here; radii are scaled by 1/10 as in RadiusWindow.
    double l1 = 0, r1 = 0, l2 = 0, r2 = 0, angle = 0;
    if (ReadsSide1(principle)) {
        const int i = row.Index(set.Side1No, sash.SideCount(), TNumberCheck::Side1);
        l1 = sash.SideLength(i);
        r1 = RoundHalfAway(sash.Radius1(i) / 10.0);
    }
    if (ReadsSide2(principle)) {
        const int i = row.Index(set.Side2No, sash.SideCount(), TNumberCheck::Side2);
        l2 = sash.SideLength(i);
        r2 = RoundHalfAway(sash.Radius1(i) / 10.0);
    }
    // Only the angle principle reads a corner.
    if (principle == cpAngle) {
        const int i = row.Index(set.AngleNo, sash.SideCount(), TNumberCheck::Corner);
        angle = sash.CornerAngle(i);
    }

    const QString color = ColorByRule(set.ColorCondition, c);

    // Count.
    TScaleRule scale{set.Number, set.ScaleStart, set.ScaleStep, set.ScaleNum, set.ScaleScheme};
    // The count starts at the row's Number and stays there when ScaleCondition is none of the four
    // scale modes; ScaleCount may replace it, measuring side lengths with the flag true and width
    // or height with it false.
    int count = scale.Number;
    TScaleResult scaled = TScaleResult::Ok;
    switch (set.ScaleCondition) {
    case scWidth:
        scaled = ScaleCount(scale, c.FFB, false, count);
        break;
    case scHeight:
        scaled = ScaleCount(scale, c.FFH, false, count);
        break;
    case scSide1:
        // The side number is validated here even when the principle did not read that side.
        scaled = ScaleCount(scale, sash.SideLength(row.Index(set.Side1No, sash.SideCount(), TNumberCheck::Side1)),
                            true, count);
        break;
    case scSide2:
        scaled = ScaleCount(scale, sash.SideLength(row.Index(set.Side2No, sash.SideCount(), TNumberCheck::Side2)),
                            true, count);
        break;
    default:
        break;
    }
    // A zero-step result is an error for the whole expansion; any other result goes on with the
    // count as ScaleCount left it.
    if (scaled == TScaleResult::ZeroStep)
        row.Fail(RowIntro + QStringLiteral("имеющий масштабирование и шаг равный нулю!"));

    // Length.
    double length = 0;
    const QString& formula = set.LenFormula;
    // The formula is evaluated only when UseLen is 1 and a formula is given; otherwise a length of
    // 0 goes to AddItem.
    if (set.UseLen == 1 && !formula.isEmpty()) {
        length = sash.Evaluate(formula);
        const int minLen = set.MinLen;
        // With MinLen 300 and a formula result of 287.5 the error shows 287,5, with one decimal
        // and a comma separator; a result of exactly 300 passes. %3 and %4 are filled in the same
        // arg call after the two names.
        if (minLen > length)
            throw TError((RowIntro + QStringLiteral("имеющий недопустимое расчетное значение длины %3 (Мин. допустимая "
                                                    "длина = %4)!\r\n(Одна из возможных причин - установлена "
                                                    "недопустимая высота ручки при расчете тяги)"))
                             .arg(row.ComplectName, row.ElementName, FormatFixed(length, 1).replace(QLatin1Char('.'), QLatin1Char(',')),
                                  QString::number(minLen)));
    }

    const int itemSide = set.ItemSideNo;
    // A virtual element adds no article of its own, but still reaches ExpandComposite below.
    if (!IsVirtualElement(element)) {
        TArticleRequest request;
        TArticleQuery& q = request.Query;
        q.ElementId = element;
        q.KeeperSystem = sash.KeeperSystem();
        q.Direction = c.Direction;
        q.MullionType = c.MullionType;
        q.ProfWidth = c.ProfWidth;
        q.Color = color;
        // The weight is always 0 here, so an element with CheckWeight is filtered on a weight of
        // 0.00.
        q.Weight = 0;
        q.Params = c.Params;
        q.Angle = angle;
        q.Radius2 = r2;
        q.Radius1 = r1;
        q.Length2 = l2;
        q.Length1 = l1;
        q.FFH = c.FFH;
        q.FFB = c.FFB;
        q.Principle = principle;
        request.OwnerName = row.ComplectName;
        // Only the stored value 1 counts as true for Required and DefineHandleHeight.
        request.Required = set.Required == 1;
        request.AlertText = set.AlertIfNoArt;
        request.DefineHandleHeight = set.DefineHandleHeight == 1;
        TArticleMatch match;
        const QString& note = set.Note;
        const int handleSideNo = set.HandleSideNo;
        if (MatchArticle(request, match)) {
            // The handle is placed from the match only when the user has not set its height and
            // the match gives a nonzero height. HandleSideNo is 1-based: 0 gives index -1, which
            // falls back to FirstHandleSide, and if that is out of range too no handle is set.
            if (!c.UserHandleHeight && match.HandleHeight != 0) {
                int index = handleSideNo - 1;
                if (index < 0 || index >= sash.SideCount())
                    index = sash.FirstHandleSide();
                if (index >= 0 && index < sash.SideCount())
                    sash.SetHandle(index, match.HandleHeight, HandleDirection(complectId, index + 1));
            }
            // Outside debug mode the history of a line is dropped anyway.
            const bool debug = EngineDebugMode();
            // The history text is built only in debug mode; otherwise an empty text and a false
            // flag are passed.
            sash.AddItem(match.Article, complectId,
                         debug ? QStringLiteral("Комплект:%1 -> Элемент:%2 -> Артикул:%3").arg(complectId, element, match.Article)
                               : QString(),
                         debug, length, note, count, itemSide);
        }
    }
    // Runs whether or not the element is virtual and whether or not an article was found, with the
    // scaled count and the row's side.
    ExpandComposite(c, element, complectId, count, slot, itemSide);
}

} // namespace

void ExpandComplect(const QString& complectId, int slot, const TExpansionContext& context)
{
    TDM& dm = EngineCatalog();
    TTable& comps = dm.T_FrnComp;
    // Locate moves FrnComp's cursor to the complect, and the name and T-shape flag below are read
    // from that row.
    if (!comps.Locate(QStringLiteral("ID"), complectId))
        throw TError(QStringLiteral("Комплект фурнитуры [%1] не найден в документации!").arg(complectId));
    const QString complectName = Field(comps, "Name").AsString();
    // A T-shaped opening needs a nonzero TFlugelAvailable on the complect.
    if (context.Params.OpenType == otTShaped && Field(comps, "TFlugelAvailable").AsInteger() == 0)
        throw TError(QStringLiteral("Не допускается установка комплекта [%1] на T-образную створку!").arg(complectId));

    // The local shared pointer keeps the row vector alive for the whole loop, whatever the answer
    // store does meanwhile.
    const TComplectRows rows = ComplectRows(complectId);
    for (const TComplectRow& set : *rows) {
        // Each row gets a fresh TRow with an empty element name, which ExpandRow fills in.
        TRow row{set, complectName, QString()};
        ExpandRow(row, complectId, slot, context);
    }
}

void ExpandComposite(const TExpansionContext& c, const QString& parentElement, const QString& complectId, int count,
                     int slot, int sideNo)
{
    TDM& dm = EngineCatalog();
    TTable& parts = dm.T_FrnItoI;
    // HasRow probes without moving the cursor, so an element with no parts returns before FrnItem
    // is consulted or a filter is set.
    if (!HasRow(parts, QStringLiteral("ID"), parentElement))
        return;
    // A parent that has parts but is missing from FrnItem is an error here, whereas ExpandRow only
    // leaves the name empty.
    const TElementFacts parent = ElementFacts(parentElement);
    if (!parent.Found)
        throw TError(QStringLiteral("Элемент фурнитуры [%1] не найден в документации!").arg(parentElement));
    const QString& parentName = parent.Name;
    TEngineSash& sash = *c.Sash;

    // The guard puts FrnItoI's previous filter back even when a part throws.
    TFilterGuard guard(parts, KeyFilter(QStringLiteral("ID"), parentElement, true));
    auto field = [&](const char* name) -> TField& { return Field(parts, name); };
    const bool debug = EngineDebugMode();
    for (parts.First(); !parts.Eof(); parts.Next()) {
        const QString part = field("Item").AsString();
        if (part.isEmpty())
            throw TError(QStringLiteral("В составе составного элемента [%1] содержится пустой элемент!").arg(parentName));
        const int rowSide = field("ItemSideNo").AsInteger();
        // A part's own nonzero ItemSideNo wins; 0 inherits the side passed in by the caller.
        const int side = rowSide != 0 ? rowSide : sideNo;
        if (!PropKeyAllowed(field("PropKey").AsInteger(), sash.Properties(), slot))
            continue;
        if (!StulpTypeAdmits(field("StulpType").AsInteger(), c.MullionType))
            continue;

        TArticleRequest request;
        TArticleQuery& q = request.Query;
        q.ElementId = part;
        q.KeeperSystem = sash.KeeperSystem();
        q.Direction = c.Direction;
        q.MullionType = c.MullionType;
        q.ProfWidth = c.ProfWidth;
        q.Color = ColorByRule(field("ColorCondition").AsInteger(), c);
        q.Weight = 0;
        q.Params = c.Params;
        // Parts are searched with principle 0 and no lengths, radii or angle, so only the element,
        // colour, selection parameters and flag clauses narrow the articles.
        q.Principle = 0;
        request.OwnerName = parentName;
        request.Required = field("Required").AsInteger() == 1;
        request.AlertText = field("AlertIfNoArt").AsString();
        const QString note = field("Note").AsString();
        const int number = field("Number").AsInteger();
        TArticleMatch match;
        if (MatchArticle(request, match)) {
            // The product is formed in 64 bits: a count of 3 and a Number of 2 add 6 pieces, and a
            // product beyond the int range throws instead of wrapping.
            const long long pieces = static_cast<long long>(count) * number;
            if (pieces < INT_MIN || pieces > INT_MAX)
                throw TError(QStringLiteral("Integer overflow"));
            // Parts are added with a length of 0 and the side chosen above.
            sash.AddItem(match.Article, complectId,
                         debug ? QStringLiteral("Комплект:%1 -> Элемент:%2 -> Элемент:%3 -> Артикул:%4")
                                     .arg(complectId, parentElement, part, match.Article)
                               : QString(),
                         debug, 0, note, static_cast<int>(pieces), side);
        }
    }
}

} // namespace Engine
