/*
 * Keeps a selection: a list of entries, each naming a position of an order file by order number,
 * position number and stored file reference, with display copies of its size, pieces and name. The
 * selection is written to a binary stream in this order: signature, version, header fields,
 * currencies, notes, then the entry count and the entries. Refresh, OrderNumbers and BuildMatList
 * walk the entries with TOrderWalk, which reloads an order only when the path changes from the
 * previous entry, so entries grouped by file load each file once. Saving writes to memory, reads
 * that back with the same reader and only then writes the file; loading checks that nothing
 * follows the data.
 */
#include "model/selection.h"

#include <QFileInfo>
#include <algorithm>

#include "foundation/cp1251.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ole_date.h"
#include "foundation/typed_stream.h"
#include "model/order.h"
#include "model/order_files.h"
#include "model/stored_limits.h"
#include "model/stored_reader.h"
#include "model/versions.h"

namespace {

// The smallest size of one stored entry handed to the count reader, 4 × 16 + 4 × 4 = 80 bytes.
constexpr int MinEntryBytes = 4 * 16 + 4 * 4;

// Loads the entries' orders one after another into one order object, reading a file again only
// when the path changes, with the wait cursor shown.
class TOrderWalk
{
public:
    // The wait cursor lasts as long as the walk object, so it is also ended when an exception
    // leaves the caller's loop.
    TOrderWalk() { BeginWait(); }
    ~TOrderWalk() { EndWait(); }
    TOrderWalk(const TOrderWalk&) = delete;
    TOrderWalk& operator=(const TOrderWalk&) = delete;

    // The order of the path, or nullptr when it cannot be loaded (after saying why).
    // newlyLoaded tells whether the path differs from the last one.
    TokfOrder* Visit(const QString& path, bool& newlyLoaded)
    {
        // The first call always loads, even for an empty path; after that only a change from the
        // immediately preceding path reloads. Paths A, B, A load three times.
        newlyLoaded = !Started || path != LastPath;
        if (newlyLoaded) {
            Started = true;
            LastPath = path;
            // Each load replaces the order object, so a pointer returned earlier is freed here;
            // callers use it only within one loop step.
            Order = std::make_unique<TokfOrder>();
            const TFileResult result = Order->LoadFromFile(LocateStoredFile(path));
            Loaded = result.Ok();
            // A failed load is remembered for its path: further entries of the same path get
            // nullptr without a second message.
            if (!Loaded)
                ShowError(result.Message);
        }
        return Loaded ? Order.get() : nullptr;
    }

private:
    std::unique_ptr<TokfOrder> Order;
    QString LastPath;
    bool Started = false;
    bool Loaded = false;
};

// The key pairs are compared in turn and the first non-zero result decides; 0 when all are equal.
// For OrderNo "12" and "12" with PosNo "3" and "4", the PosNo comparison gives the result.
int CompareKeys(std::initializer_list<std::pair<const QString*, const QString*>> keys)
{
    for (const auto& [a, b] : keys)
        if (const int c = CompareCp1251(*a, *b); c != 0)
            return c;
    return 0;
}

} // namespace

void TokfOrderSelectionItem::SetOrderPath(const QString& path) { OrderFile = OrderFileReference(path); }

// The field order is the stored format of an entry and must match Read.
void TokfOrderSelectionItem::Write(TSpecStream& stream) const
{
    stream.WriteBoolean(Included);
    stream.WriteString(OrderNo);
    stream.WriteString(PosNo);
    stream.WriteDouble(Width);
    stream.WriteDouble(Height);
    stream.WriteInteger(Number);
    stream.WriteString(PosName);
    stream.WriteString(OrderFile);
}

// The version is not used: entries are read the same way in every version.
void TokfOrderSelectionItem::Read(TSpecStream& stream, const QString&)
{
    TStoredReader in(stream);
    Included = in.Boolean();
    OrderNo = in.String();
    PosNo = in.String();
    // Sizes may be up to twice the largest entered size (199998 mm), and pieces up to 99999.
    Width = in.Single("Width", 0, 2.0 * StoredLimits::MaxSizeMm);
    Height = in.Single("Height", 0, 2.0 * StoredLimits::MaxSizeMm);
    Number = in.Integer("Number", 0, StoredLimits::MaxPieces);
    PosName = in.String();
    // The stream position is taken before the reference, so the error names where the reference
    // begins.
    const qint64 at = stream.Position();
    OrderFile = in.String();
    // A reference that leads outside the orders folder raises, which fails the whole read.
    if (ReferenceLeavesOrdersFolder(OrderFile))
        throw TStreamError(QStringLiteral("Ссылка на файл заказа «%1» ведёт за пределы папки заказов (позиция %2)").arg(OrderFile).arg(at));
}

TokfOrderSelection::TokfOrderSelection() : Signature(SelectionSignature()), Version(SelectionFormatVersion())
{
    const QDateTime now = QDateTime::currentDateTime();
    // Both creation stamps get the current moment as an OLE day count with a time fraction, while
    // Date gets today's date alone.
    CreateTime = ToOleDate(now);
    CreateTime2 = CreateTime;
    Date = ToOleDate(now.date());
}

TokfOrderSelection::~TokfOrderSelection() = default;

TokfOrderSelectionItem& TokfOrderSelection::Add()
{
    // Entries live on the heap and carry their owner, so references to them survive the vector
    // growing; Delete and Clear free them.
    Entries.push_back(std::make_unique<TokfOrderSelectionItem>(this));
    return *Entries.back();
}

void TokfOrderSelection::Delete(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < Count())
        Entries.erase(Entries.begin() + index);
}

void TokfOrderSelection::Move(int from, int to)
{
    // Rotation example with [A,B,C,D,E]: from 1 to 3 gives [A,C,D,B,E], and from 3 to 1 gives
    // [A,D,B,C,E].
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    auto first = Entries.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

int TokfOrderSelection::CountIncluded() const
{
    return static_cast<int>(std::count_if(Entries.begin(), Entries.end(), [](const auto& e) { return e->Included; }));
}

int TokfOrderSelection::IndexOf(const QString& orderNo, const QString& posNo) const
{
    // Both sides are upper-cased with the CP1251 rules, and then the texts must be equal. The
    // first match is returned, so a later entry with the same pair is never found.
    const QString order = UpperCp1251(orderNo);
    const QString pos = UpperCp1251(posNo);
    for (size_t i = 0; i < Entries.size(); ++i)
        if (UpperCp1251(Entries[i]->OrderNo) == order && UpperCp1251(Entries[i]->PosNo) == pos)
            return static_cast<int>(i);
    return -1;
}

QString TokfOrderSelection::OrderPath(const TokfOrderSelectionItem& entry) const
{
    return OrderFilePath(entry.OrderFile);
}

TokfConstruction* TokfOrderSelection::EntryPosition(const TokfOrderSelectionItem& entry) const
{
    // A missing file gives nullptr without a message; a file that exists but fails to load shows
    // the loader's message.
    const QString path = LocateStoredFile(OrderPath(entry));
    if (!QFileInfo::exists(path))
        return nullptr;
    auto order = std::make_unique<TokfOrder>();
    if (const TFileResult result = order->LoadFromFile(path); !result) {
        ShowError(result.Message);
        return nullptr;
    }
    TokfConstruction* position = order->FindByPosNo(entry.PosNo);
    // When the position is not found, the order is freed here as the unique pointer goes out of
    // scope.
    if (position)
        order.release(); // owned by the caller through the position's Order
    return position;
}

void TokfOrderSelection::Refresh(bool updateIncluded)
{
    TOrderWalk walk;
    // An entry whose order cannot be loaded, or whose position number is no longer in the order,
    // keeps its old values.
    for (const auto& entry : Entries) {
        bool newlyLoaded = false;
        TokfOrder* order = walk.Visit(OrderPath(*entry), newlyLoaded);
        if (!order)
            continue;
        const TokfConstruction* position = order->FindByPosNo(entry->PosNo);
        if (!position)
            continue;
        if (updateIncluded)
            entry->Included = position->Included;
        // The order number and the position number are taken as the order spells them, so their
        // letter case may change.
        entry->OrderNo = order->No;
        entry->PosNo = position->PosNo;
        // The display sizes come from the order like the other copies: zeros would show every
        // refreshed entry as a position without size.
        const TOverallSize size = position->OverallSize();
        entry->Width = static_cast<float>(size.Width);
        entry->Height = static_cast<float>(size.Height);
        entry->Number = position->Number;
        entry->PosName = position->Name;
    }
}

// A number is added only when the walk loads a new file. Entries of files A, A, B, A give
// "noA,noB,noA", and a file that fails to load adds nothing.
QString TokfOrderSelection::OrderNumbers() const
{
    TOrderWalk walk;
    QStringList numbers;
    for (const auto& entry : Entries) {
        bool newlyLoaded = false;
        const TokfOrder* order = walk.Visit(OrderPath(*entry), newlyLoaded);
        if (order && newlyLoaded)
            numbers.append(order->No);
    }
    return numbers.join(QLatin1Char(','));
}

void TokfOrderSelection::BuildMatList(TokfMatList& list) const
{
    {
        // The inner block ends the walk, with its cursor and last order, before sorting and
        // repricing.
        TOrderWalk walk;
        for (const auto& entry : Entries) {
            // Excluded entries skip the walk entirely, so in A (included), B (excluded), A
            // (included) file A is loaded once and B never.
            if (!entry->Included)
                continue;
            bool newlyLoaded = false;
            TokfOrder* order = walk.Visit(OrderPath(*entry), newlyLoaded);
            if (!order)
                continue;
            if (const TokfConstruction* position = order->FindByPosNo(entry->PosNo))
                position->AddToMatList(list);
        }
    }
    // Sorting and repricing act on the merged list, after every included position has added its
    // lines.
    SortById(list);
    RepriceList(list);
    // Purchasing buys whole packs: the list says how much to order, not how much is fitted.
    if (RoundMode == 1)
        RoundToMinTrade(list);
}

void TokfOrderSelection::SortByOrderPos()
{
    // The sort is stable: entries equal on every key keep their relative order.
    std::stable_sort(Entries.begin(), Entries.end(), [](const auto& a, const auto& b) {
        return CompareKeys({{&a->OrderNo, &b->OrderNo}, {&a->PosNo, &b->PosNo}}) < 0;
    });
}

void TokfOrderSelection::SortByPosOrder()
{
    std::stable_sort(Entries.begin(), Entries.end(), [](const auto& a, const auto& b) {
        return CompareKeys({{&a->PosNo, &b->PosNo}, {&a->OrderNo, &b->OrderNo}}) < 0;
    });
}

void TokfOrderSelection::SortByNameOrderPos()
{
    std::stable_sort(Entries.begin(), Entries.end(), [](const auto& a, const auto& b) {
        return CompareKeys({{&a->PosName, &b->PosName}, {&a->OrderNo, &b->OrderNo}, {&a->PosNo, &b->PosNo}}) < 0;
    });
}

void TokfOrderSelection::SortByFileOrderPos()
{
    // Grouping entries by file reference lets TOrderWalk load each order file once.
    std::stable_sort(Entries.begin(), Entries.end(), [](const auto& a, const auto& b) {
        return CompareKeys({{&a->OrderFile, &b->OrderFile}, {&a->OrderNo, &b->OrderNo}, {&a->PosNo, &b->PosNo}}) < 0;
    });
}

// The field order is the selection's file format; Read takes the fields in the same order, with
// the count just before the entries.
void TokfOrderSelection::Write(TSpecStream& stream) const
{
    stream.WriteString(Signature);
    stream.WriteString(Version);
    stream.WriteInteger(Reserved1);
    stream.WriteInteger(Reserved2);
    stream.WriteDate(CreateTime);
    stream.WriteDate(CreateTime2);
    stream.WriteInteger(Reserved3);
    stream.WriteString(No);
    stream.WriteDate(Date);
    stream.WriteString(Name);
    Currencies.Write(stream);
    stream.WriteInteger(Currency);
    stream.WriteInteger(PriceGroupNo);
    stream.WriteDouble(NDSTax);
    stream.WriteByte(RoundMode);
    stream.WriteStrings(Note);
    stream.WriteInteger(Count());
    for (const auto& entry : Entries)
        entry->Write(stream);
}

TFileResult TokfOrderSelection::Read(TSpecStream& stream, TOlderVersions older)
{
    TFileResult result{TFileStatus::Done, {}};
    TStoredReader in(stream);
    // A file with a foreign signature is refused before any field is taken.
    if (!in.NextStringIs(SelectionSignature()))
        throw TStreamError(QStringLiteral("Файл не является файлом выборки"));
    Signature = in.String();
    Version = in.String();
    const QString current = SelectionFormatVersion();
    // Any version text other than the current one is either older, which is converted or refused,
    // or is treated as newer and stops the read.
    if (Version != current) {
        if (!IsVersionOlder(Version, current))
            return {TFileStatus::NewerVersion,
                    QStringLiteral("Вы пытаетесь открыть выборку, созданную более новой версией программы, чем текущая.\r\n"
                                   "Данный модуль поддерживает файлы выборки\r\nверсии не старше: %1!\r\n"
                                   "Загружаемая версия: %2")
                        .arg(current, Version)};
        const QString question =
            QStringLiteral("Необходимо конвертировать файл выборки!\r\nЗагружаемая версия: %1\r\nТекущая версия: %2")
                .arg(Version, current);
        // With Refuse, the conversion message is returned as OlderVersion. Otherwise the reading
        // goes on with the same field sequence, and only the currencies are given the file's
        // version.
        if (older == TOlderVersions::Refuse)
            return {TFileStatus::OlderVersion, question};
        result.Status = TFileStatus::Converted;
    }
    Reserved1 = in.Integer();
    Reserved2 = in.Integer();
    CreateTime = in.DateDays("CreateTime");
    CreateTime2 = in.DateDays("CreateTime2");
    Reserved3 = in.Integer();
    No = in.String();
    Date = in.DateDays("Date");
    Name = in.String();
    Currencies.Read(stream, Version);
    Currency = in.Integer();
    PriceGroupNo = in.Integer();
    NDSTax = in.Single("NDSTax", 0, StoredLimits::MaxVatPercent);
    // RoundMode above 1 is refused; NDSTax must lie between 0 and 100.
    RoundMode = in.Byte("RoundMode", 1);
    Note = in.Strings();
    // The entries read from the stream replace the existing ones.
    Entries.clear();
    // The count is given the minimum entry size, so the reader can check it against the bytes left
    // in the stream.
    const int count = in.Count(MinEntryBytes);
    for (int i = 0; i < count; ++i)
        Add().Read(stream, Version);
    return result;
}

TFileResult TokfOrderSelection::SaveToFile(const QString& fileName)
{
    // An empty name fails before Version is touched.
    if (fileName.isEmpty())
        return {TFileStatus::Failed, QStringLiteral("Ошибка сохранения выборки!\r\n(не указан файл)")};
    // The file is always written in the current format; the previous version text is restored if
    // anything raises.
    const QString previous = Version;
    try {
        Version = SelectionFormatVersion();
        TSpecStream stream;
        Write(stream);
        // What the reader would refuse is not written: the selection would be lost at its next opening.
        TSpecStream check(stream.Bytes());
        // The check reads into a throwaway selection; only an exception from that read stops the
        // file from being written.
        TokfOrderSelection reread;
        reread.Read(check);
        SaveStreamToFile(stream, fileName);
        return {TFileStatus::Done, {}};
    } catch (const std::exception& e) {
        Version = previous;
        return {TFileStatus::Failed, QStringLiteral("Ошибка сохранения выборки!\r\n(%1)").arg(ErrorText(e))};
    }
}

TFileResult TokfOrderSelection::LoadFromFile(const QString& fileName, TOlderVersions older)
{
    try {
        if (fileName.isEmpty())
            throw TError(QStringLiteral("не указан файл"));
        TSpecStream stream = LoadStreamFromFile(fileName);
        const TFileResult result = Read(stream, older);
        // Only a complete read checks for trailing data. A NewerVersion or OlderVersion stop
        // leaves the rest of the stream unread, and that rest is not checked.
        if (result)
            CheckStreamEnd(stream);
        return result;
    } catch (const std::exception& e) {
        // Every exception, including a refused reference in an entry, becomes a Failed result with
        // its text.
        return {TFileStatus::Failed, QStringLiteral("Ошибка загрузки выборки!\r\n(%1)").arg(ErrorText(e))};
    }
}
