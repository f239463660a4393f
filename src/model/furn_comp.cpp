/*
 * Holds a sash's chosen complect codes and expands them into article lines. SetAll stores codes
 * and choices and then Recalculate has the registered calculator fill the lines through AddItem.
 * SetCodes stores the codes only and keeps the lines. Both go through ApplySideRoles, which
 * fetches display attributes from the catalogue and writes open, handle, band and drive roles onto
 * the owning sash's sides, or clears the complect when no code is set. Write and Read use one
 * fixed field order followed by the lines.
 */
#include "model/furn_comp.h"

#include <algorithm>

#include "foundation/cp1251.h"
#include "foundation/geometry.h"
#include "foundation/typed_stream.h"
#include "model/fittings_calculator.h"
#include "model/flugel.h"
#include "model/stored_limits.h"
#include "model/stored_reader.h"

namespace {
// The smallest stored item: an empty ID, two cells, and nothing of the later versions.
constexpr int MinItemBytes = 4 + 2 * 16;
// Hinge image used when no hinge complect is chosen.
constexpr int NoHingeImage = 20;
} // namespace

bool TComplectChoice::NoComplects() const
{
    // Properties and extra complects play no part in this test.
    return MainComplect.isEmpty() && HingeComplect.isEmpty() && HandleComplect.isEmpty() && LockComplect.isEmpty()
           && CylinderComplect.isEmpty() && CloserComplect.isEmpty() && LatchComplect.isEmpty();
}

TokfFurnComp::TokfFurnComp(TokfFlugel* flugel) : Flugel(flugel) {}

TokfFurnComp::~TokfFurnComp() = default;

QString TokfFurnComp::SlotComplect(int slot) const
{
    // Any slot value outside the cs constants yields an empty code.
    switch (slot) {
    case csMain: return MainComplect;
    case csHandle: return HandleComplect;
    case csHinge: return HingeComplect;
    case csLock: return LockComplect;
    case csCylinder: return CylinderComplect;
    case csCloser: return CloserComplect;
    case csLatch: return LatchComplect;
    default: return {};
    }
}

TokfFurnItem& TokfFurnComp::AppendItem()
{
    return Items.emplace_back(this);
}

void TokfFurnComp::DeleteItem(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < ItemCount())
        Items.erase(Items.begin() + index);
}

void TokfFurnComp::RemoveEmptyItems()
{
    // Only a count of exactly 0 is removed; negative counts stay.
    std::erase_if(Items, [](const TokfFurnItem& item) { return item.Count == 0; });
}

void TokfFurnComp::SortItemsById()
{
    // A stable sort keeps lines with equal article codes in their previous order.
    std::stable_sort(Items.begin(), Items.end(), [](const auto& a, const auto& b) {
        return CompareCp1251(a.ID, b.ID) < 0;
    });
}

void TokfFurnComp::Clear()
{
    FurnSys.clear();
    ProfSys.clear();
    Color.clear();
    MainComplect.clear();
    HingeComplect.clear();
    HandleComplect.clear();
    LockComplect.clear();
    CylinderComplect.clear();
    CloserComplect.clear();
    LatchComplect.clear();
    UserHandleHeight = 0;
    UserHeightSet = false;
    // -1 marks "no image", apart from the 0 the calculator returns for an unknown complect.
    MainImage = HandleImage = HingeImage = CloserImage = SpareImage = -1;
    HandleColor = HingeColor = CloserColor = SpareColor = 0;
    Properties.clear();
    ExtraComplects.clear();
    ClearItems();
}

void TokfFurnComp::ClearItems() { Items.clear(); }

void TokfFurnComp::SetAll(const QString& furnSys, const QString& profSys, const QString& color,
                          const TComplectChoice& choice)
{
    FurnSys = furnSys;
    ProfSys = profSys;
    Color = color;
    TakeCodes(choice);
    // Properties and extra complects are copied only here; SetCodes leaves them as they were.
    Properties = choice.Properties;
    ExtraComplects = choice.ExtraComplects;
    // If Recalculate throws, the fields assigned above remain.
    Recalculate();
}

void TokfFurnComp::TakeCodes(const TComplectChoice& choice)
{
    MainComplect = choice.MainComplect;
    HingeComplect = choice.HingeComplect;
    HandleComplect = choice.HandleComplect;
    LockComplect = choice.LockComplect;
    CylinderComplect = choice.CylinderComplect;
    CloserComplect = choice.CloserComplect;
    LatchComplect = choice.LatchComplect;
    UserHandleHeight = choice.UserHandleHeight;
    UserHeightSet = choice.UserHeightSet;
}

void TokfFurnComp::SetCodes(const TComplectChoice& choice)
{
    TakeCodes(choice);
    // The engine's counters are zeroed here too, though no calculation runs.
    CalcCounter1 = CalcCounter2 = 0;
    ApplySideRoles();
}

void TokfFurnComp::Recalculate()
{
    CalcCounter1 = CalcCounter2 = 0;
    ApplySideRoles();
    // AddItem merges into lines already present, so the list is emptied before the engine runs.
    // After a failure it is emptied again, so no partial expansion remains.
    ClearItems();
    try {
        FittingsCalculator().CalculateComplect(*this);
    } catch (...) {
        ClearItems();
        throw;
    }
}

void TokfFurnComp::ApplySideRoles()
{
    // Extra complects count when their joined text is non-empty. With the "\r\n" separator, a list
    // of two entries counts even when both are empty.
    bool anyCode = !ExtraComplects.join(QStringLiteral("\r\n")).isEmpty();
    for (int slot = 0; slot < ComplectSlotCount && !anyCode; ++slot)
        anyCode = !SlotComplect(slot).isEmpty();
    // With no code at all the complect is cleared, lines included, and the sides keep their roles.
    if (!anyCode) {
        Clear();
        return;
    }

    TFittingsCalculator& catalogue = FittingsCalculator();
    MainImage = catalogue.ComplectImage(MainComplect);
    HandleImage = catalogue.ComplectImage(HandleComplect);
    CloserImage = catalogue.ComplectImage(CloserComplect);
    HandleColor = catalogue.ComplectScreenColor(HandleComplect);
    CloserColor = catalogue.ComplectScreenColor(CloserComplect);
    // Without a hinge complect the hinge shows the main complect's colour and the fixed
    // NoHingeImage.
    if (!HingeComplect.isEmpty()) {
        HingeColor = catalogue.ComplectScreenColor(HingeComplect);
        HingeImage = catalogue.ComplectImage(HingeComplect);
    } else {
        HingeColor = catalogue.ComplectScreenColor(MainComplect);
        HingeImage = NoHingeImage;
    }

    // A complect without a sash stops after the display attributes.
    if (!Flugel)
        return;
    // Side roles come only from the main complect; without one every side is cleared.
    if (MainComplect.isEmpty()) {
        for (int i = 0; i < Flugel->SideCount(); ++i)
            Flugel->Side(i).ClearRoles();
        return;
    }

    const QList<TSideRole> roles = catalogue.SideRoles(MainComplect);
    for (const TSideRole& role : roles) {
        // Catalogue sides are 1-based, and rows past the sash's corners or sides are skipped. On a
        // four-sided sash, Side 1 sets side 0 and Side 5 is ignored.
        const int i = role.Side - 1;
        if (i < 0 || i >= Flugel->PointCount() || i >= Flugel->SideCount())
            continue;
        TokfLine& side = Flugel->Side(i);
        // Sides with no row keep their earlier roles. RotSide is set only for an open side, turned
        // 0-based.
        side.OpenSide = role.OpenMode == 1;
        if (side.OpenSide)
            side.RotSide = role.RotSide - 1;
        // A handle needs the catalogue's mark and either a handle complect or a window-kind main
        // complect.
        side.HandleSide = role.Handled == 1 && (!HandleComplect.isEmpty() || IsWindowKind());
        if (side.HandleSide) {
            // The direction comes from the first row of this side, as a keyed look-up finds it.
            const auto first = std::find_if(roles.begin(), roles.end(),
                                            [&](const TSideRole& r) { return r.Side == role.Side; });
            // Without a user height the handle sits at mid-side, rounded half away: a side of 1205
            // gives 603.
            const int height = UserHeightSet ? UserHandleHeight : RoundHalfAway(Flugel->SideLength(i) / 2);
            side.SetHandle(height, first->HandleDirect);
        } else
            side.SetHandle(0, 0);
        side.Banded = role.Banded == 1;
        side.Drived = role.Drived == 1;
    }
}

void TokfFurnComp::AddItem(const QString& id, const QString& parentComplect, const QString& history, bool noMerge,
                           double length, const QString& comment, int count, int sideNo)
{
    // Empty articles, zero counts and articles the catalogue marks virtual are dropped before any
    // merge.
    if (id.isEmpty() || count == 0 || FittingsCalculator().IsVirtualArticle(id))
        return;
    QString kept = history;
    // With noMerge a new line is always appended and keeps the history. Otherwise an equal line
    // takes the count, and a new line starts without history.
    if (!noMerge) {
        const int found = FindItem(id, parentComplect, length, sideNo, comment);
        if (found >= 0) {
            Item(found).AddCount(count);
            return;
        }
        kept.clear();
    }
    AppendItem().Set(id, parentComplect, kept, length, comment, count, sideNo);
}

int TokfFurnComp::FindItem(const QString& id, const QString& parentComplect, double length, int sideNo,
                           const QString& comment) const
{
    // Lengths are kept in single precision, so the one asked for is compared as stored.
    const float wanted = static_cast<float>(length);
    for (int i = 0; i < ItemCount(); ++i) {
        const TokfFurnItem& item = Items[static_cast<size_t>(i)];
        // All five keys must match, so lines that differ only in comment stay apart.
        if (item.ID == id && item.ParentComplect == parentComplect && item.Length == wanted && item.SideNo == sideNo
            && item.Comment == comment)
            return i;
    }
    return -1;
}

// Returns the first line with the article, whatever its other keys; -1 if none.
int TokfFurnComp::FindArticle(const QString& id) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (Items[static_cast<size_t>(i)].ID == id)
            return i;
    return -1;
}

void TokfFurnComp::Write(TSpecStream& stream) const
{
    // This order must match Read field for field.
    stream.WriteString(FurnSys);
    stream.WriteString(ProfSys);
    stream.WriteString(Color);
    stream.WriteString(MainComplect);
    stream.WriteString(HingeComplect);
    stream.WriteString(HandleComplect);
    stream.WriteInteger(UserHandleHeight);
    stream.WriteBoolean(UserHeightSet);
    stream.WriteString(LockComplect);
    stream.WriteString(CylinderComplect);
    stream.WriteString(CloserComplect);
    stream.WriteString(LatchComplect);
    for (int value : {MainImage, HandleImage, HingeImage, CloserImage, SpareImage, HandleColor, HingeColor,
                      CloserColor, SpareColor})
        stream.WriteInteger(value);
    stream.WriteStrings(Properties);
    stream.WriteStrings(ExtraComplects);
    stream.WriteInteger(ItemCount());
    for (const TokfFurnItem& item : Items)
        item.Write(stream);
}

void TokfFurnComp::Read(TSpecStream& stream, const QString& version)
{
    TStoredReader in(stream);
    FurnSys = in.String();
    ProfSys = in.String();
    Color = in.String();
    MainComplect = in.String();
    HingeComplect = in.String();
    HandleComplect = in.String();
    // The reader bounds the handle height to plus or minus MaxSizeMm.
    UserHandleHeight = in.Integer("UserHandleHeight", -StoredLimits::MaxSizeMm, StoredLimits::MaxSizeMm);
    UserHeightSet = in.Boolean();
    LockComplect = in.String();
    CylinderComplect = in.String();
    CloserComplect = in.String();
    LatchComplect = in.String();
    for (int* value : {&MainImage, &HandleImage, &HingeImage, &CloserImage, &SpareImage, &HandleColor, &HingeColor,
                       &CloserColor, &SpareColor})
        *value = in.Integer();
    Properties = in.Strings();
    ExtraComplects = in.Strings();
    // Stored lines replace the current ones instead of being appended.
    ClearItems();
    const int count = in.Count(MinItemBytes);
    // The line layout is chosen once from the file version and used for every line.
    const TFurnItemLayout layout = TFurnItemLayout::Of(version);
    Items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        AppendItem().Read(stream, layout);
}
