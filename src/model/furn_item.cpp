/*
 * Holds one fittings line of a complect and moves it to and from a typed stream. Set fills every
 * field, or clears the line when the id is empty or the count is zero. Write puts the fields in a
 * fixed order with the side group last, and Read takes them back in that order. Read skips each
 * group that a format version, turned into three layout flags, did not store.
 */
#include "model/furn_item.h"

#include "foundation/typed_stream.h"
#include "model/stored_limits.h"
#include "model/stored_reader.h"
#include "model/versions.h"

void TokfFurnItem::Set(const QString& id, const QString& parentComplect, const QString& history, double length,
                       const QString& comment, int count, int sideNo)
{
    // A line with no article or no pieces becomes an empty line rather than a half-filled one.
    if (id.isEmpty() || count == 0) {
        Clear();
        return;
    }
    ID = id;
    ParentComplect = parentComplect;
    History = history;
    // Length is held as a single, so a double length keeps only about seven significant digits.
    Length = static_cast<float>(length);
    Comment = comment;
    Count = count;
    SideNo = sideNo;
    Reserved[0] = Reserved[1] = Reserved[2] = 0;
}

void TokfFurnItem::Clear()
{
    ID.clear();
    History.clear();
    Comment.clear();
    ParentComplect.clear();
    Length = 0;
    Count = 0;
    SideNo = 0;
    Reserved[0] = Reserved[1] = Reserved[2] = 0;
}

void TokfFurnItem::Write(TSpecStream& stream) const
{
    // These writes are in the order Read expects; the side group comes last as one block so a
    // layout without it can stop before it.
    stream.WriteString(ID);
    stream.WriteDouble(Length);
    stream.WriteInteger(Count);
    stream.WriteString(History);
    stream.WriteString(Comment);
    stream.WriteInteger(SideNo);
    for (std::int32_t reserved : Reserved)
        stream.WriteInteger(reserved);
    stream.WriteString(ParentComplect);
}

TFurnItemLayout TFurnItemLayout::Of(const QString& version)
{
    // Each flag is true when the stored version is not older than its own threshold version; the
    // three are compared independently.
    return {IsVersionNotOlder(version, VersionItemHistory()), IsVersionNotOlder(version, VersionItemComment()),
            IsVersionNotOlder(version, VersionItemSide())};
}

void TokfFurnItem::Read(TSpecStream& stream, const QString& version) { Read(stream, TFurnItemLayout::Of(version)); }

void TokfFurnItem::Read(TSpecStream& stream, const TFurnItemLayout& layout)
{
    TStoredReader in(stream);
    ID = in.String();
    // Length and Count are range-checked; negative values within the limits are accepted.
    Length = in.Single("Length", -StoredLimits::MaxItemLengthMm, StoredLimits::MaxItemLengthMm);
    Count = in.Integer("Count", -StoredLimits::MaxItemCount, StoredLimits::MaxItemCount);
    if (layout.HasHistory)
        History = in.String();
    if (layout.HasComment)
        Comment = in.String();
    // The fields of a group that the layout lacks are left as they were, not reset.
    if (layout.HasSide) {
        SideNo = in.Integer();
        for (std::int32_t& reserved : Reserved)
            reserved = in.Integer();
        ParentComplect = in.String();
    }
}
