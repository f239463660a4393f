/*
 * Keeps an order's positions as owned pointers and stores the whole order in a stream. Write puts
 * the header, pricing settings, currencies, notes and each position. Read checks the signature and
 * compares the stored version with the current one. It then reads the same fields, choosing
 * between type codes and obsolete codes by version. SaveToFile writes to a stream, rereads it
 * through CheckReadable and only then writes the file; LoadFromFile reads and then checks that the
 * stream was used up. FirstIncluded and NextIncluded share Cursor to walk the included positions.
 */
#include "model/order.h"

#include <algorithm>

#include "foundation/cp1251.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ole_date.h"
#include "foundation/typed_stream.h"
#include "model/stored_limits.h"
#include "model/stored_reader.h"
#include "model/versions.h"

namespace {
// A position holds at least its own cells and two empty sashes.
constexpr int MinPositionBytes = 200;
// The value Cursor takes once the walk has ended: NextIncluded then starts past the last index and
// returns nullptr again.
constexpr int CursorPastEnd = 100000;

// A generous estimate of the stored size, so that a large order is not copied over and over
// while the stream's buffer grows.
qint64 StoredSizeEstimate(const TokfOrder& order)
{
    // For example, one position whose sashes each have 4 sides, 10 material lines and no complect
    // gives 4096 + 1024 + 2 × (512 + 800 + 1400) = 10544 bytes.
    qint64 estimate = 4096;
    for (int i = 0; i < order.PositionCount(); ++i) {
        const TokfConstruction& p = order.Position(i);
        estimate += 1024;
        for (const TokfFlugel* f : {&p.Flugel1, &p.Flugel2}) {
            estimate += 512 + f->SideCount() * 200 + f->MatList.Count() * 140;
            if (f->Complect)
                estimate += f->Complect->ItemCount() * 180;
        }
    }
    return estimate;
}
} // namespace

TokfOrder::TokfOrder() : Signature(OrderSignature()), Version(OrderFormatVersion())
{
    const QDateTime now = QDateTime::currentDateTime();
    // Both creation stamps get the same instant, while Date keeps only the day.
    CreateTime = ToOleDate(now);
    CreateTime2 = CreateTime;
    Date = ToOleDate(now.date());
}

TokfOrder::~TokfOrder() = default;

TokfConstruction& TokfOrder::AddPosition() { return AddPosition(std::make_unique<TokfConstruction>(this)); }

TokfConstruction& TokfOrder::AddPosition(std::unique_ptr<TokfConstruction> position)
{
    // Order is set whatever the position pointed to before, so its back pointer always names its
    // owner.
    position->Order = this;
    Positions.push_back(std::move(position));
    return *Positions.back();
}

int TokfOrder::IndexOf(const TokfConstruction* position) const
{
    // The search is by address and returns -1 for a position this order does not own.
    for (size_t i = 0; i < Positions.size(); ++i)
        if (Positions[i].get() == position)
            return static_cast<int>(i);
    return -1;
}

void TokfOrder::Clear() { Positions.clear(); }

void TokfOrder::Delete(int index)
{
    if (index >= 0 && index < PositionCount())
        Positions.erase(Positions.begin() + index);
}

void TokfOrder::Move(int from, int to)
{
    const int count = PositionCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    auto first = Positions.begin();
    // For example, in ABCDE moving 1 to 3 rotates BCD left to give ACDBE, and moving 3 to 1
    // rotates BCD right to give ADBCE.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void TokfOrder::Replace(int index, std::unique_ptr<TokfConstruction> position)
{
    position->Order = this;
    // at throws std::out_of_range for a bad index, after position->Order has already been set.
    Positions.at(static_cast<size_t>(index)) = std::move(position);
}

TokfConstruction* TokfOrder::FindByPosNo(const QString& posNo)
{
    // Both sides are upper-cased by the code page's rules, and the first match wins.
    const QString wanted = UpperCp1251(posNo);
    for (const auto& position : Positions)
        if (UpperCp1251(position->PosNo) == wanted)
            return position.get();
    return nullptr;
}

int TokfOrder::CountIncluded() const
{
    return static_cast<int>(std::count_if(Positions.begin(), Positions.end(), [](const auto& p) { return p->Included; }));
}

TokfConstruction* TokfOrder::FirstIncluded()
{
    Cursor = 0;
    return NextIncluded();
}

TokfConstruction* TokfOrder::NextIncluded()
{
    // The walk resumes at the stored index, so positions added during a walk are still reached,
    // while deleting or moving positions shifts what the index points at.
    for (int i = Cursor; i < PositionCount(); ++i)
        if (Positions[static_cast<size_t>(i)]->Included) {
            Cursor = i + 1;
            return Positions[static_cast<size_t>(i)].get();
        }
    Cursor = CursorPastEnd;
    return nullptr;
}

TMoney TokfOrder::TotalCost() const
{
    TMoney total;
    for (const auto& position : Positions)
        if (position->Included)
            total += position->Cost();
    return total;
}

TMoney TokfOrder::TotalNDSSum() const
{
    if (!TotalNDS)
        return {};
    // For example, a total of 1000 with NDSTax 20 gives 200.
    return TotalCost().MulDiv(static_cast<long double>(NDSTax), 100.0L);
}

TMoney TokfOrder::TotalWithNDS() const { return TotalCost() + TotalNDSSum(); }

void TokfOrder::SortByPosNo()
{
    std::stable_sort(Positions.begin(), Positions.end(),
                     [](const auto& a, const auto& b) { return CompareCp1251(a->PosNo, b->PosNo) < 0; });
}

void TokfOrder::SortByName()
{
    std::stable_sort(Positions.begin(), Positions.end(),
                     [](const auto& a, const auto& b) { return CompareCp1251(a->Name, b->Name) < 0; });
}

void TokfOrder::BuildMatList(TokfMatList& list) const
{
    for (const auto& position : Positions)
        if (position->Included)
            position->AddToMatList(list);
}

void TokfOrder::Write(TSpecStream& stream) const
{
    // The reserve is counted from the current position, so a stream that already holds data grows
    // by the whole estimate.
    stream.Reserve(stream.Position() + StoredSizeEstimate(*this));
    stream.WriteString(Signature);
    stream.WriteString(Version);
    stream.WriteInteger(Reserved1);
    stream.WriteInteger(Reserved2);
    stream.WriteDate(CreateTime);
    stream.WriteDate(CreateTime2);
    stream.WriteInteger(Reserved3);
    // Every field here must follow the exact order that Read uses.
    for (const QString* text : {&No, &AltNo, &Customer, &Object, &Address, &Phone, &Remark})
        stream.WriteString(*text);
    stream.WriteDate(Date);
    stream.WriteBoolean(DateChecked);
    for (const QString* text : {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        stream.WriteString(*text);
    // The four type codes are always written in this layout. SaveToFile sets Version to the
    // current format first, so the header matches the layout.
    for (std::int32_t value : {FalzType, DornType, StulpType, OpenType, PriceGroupNo})
        stream.WriteInteger(value);
    stream.WriteDouble(NDSTax);
    stream.WriteBoolean(TotalNDS);
    stream.WriteBoolean(ShowIncludingNDS);
    Currencies.Write(stream);
    stream.WriteInteger(Currency);
    stream.WriteStrings(Notes);
    stream.WriteInteger(PositionCount());
    for (const auto& position : Positions)
        position->Write(stream);
}

TFileResult TokfOrder::Read(TSpecStream& stream, TOlderVersions older) { return Read(stream, older, nullptr); }

TFileResult TokfOrder::Read(TSpecStream& stream, TOlderVersions older, TokfConstruction* scratch)
{
    TFileResult result{TFileStatus::Done, {}};
    TStoredReader in(stream);
    // Anything else (a selection, a JSON text, a foreign file) would be read out of step into
    // garbage; its first bytes are no count of this text.
    if (!in.NextStringIs(OrderSignature()))
        throw TStreamError(QStringLiteral("Файл не является файлом заказа"));
    Signature = in.String();
    Version = in.String();
    Reserved1 = in.Integer();
    Reserved2 = in.Integer();
    CreateTime = in.DateDays("CreateTime");
    CreateTime2 = in.DateDays("CreateTime2");
    Reserved3 = in.Integer();

    const QString current = OrderFormatVersion();
    // Three outcomes are possible. A newer version stops here. An older one stops under Refuse, or
    // else is marked Converted and read on. Version keeps the stored value, so the fields below
    // follow the file's layout.
    if (Version != current) {
        if (!IsVersionOlder(Version, current))
            return {TFileStatus::NewerVersion,
                    QStringLiteral("Вы пытаетесь открыть заказ, созданный более новой версией программы, чем текущая.\r\n"
                                   "Данный модуль технолога поддерживает файлы заказа\r\nверсии не старше: %1!\r\n"
                                   "Загружаемая версия: %2")
                        .arg(current, Version)};
        const QString question =
            QStringLiteral("Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: %1\r\nТекущая версия: %2")
                .arg(Version, current);
        if (older == TOlderVersions::Refuse)
            return {TFileStatus::OlderVersion, question};
        result.Status = TFileStatus::Converted;
    }

    for (QString* text : {&No, &AltNo, &Customer, &Object, &Address, &Phone, &Remark})
        *text = in.String();
    Date = in.DateDays("Date");
    DateChecked = in.Boolean();
    for (QString* text : {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        *text = in.String();
    // Older files hold two strings in place of the four type codes, which then keep their current
    // values.
    if (IsVersionNotOlder(Version, VersionNoObsoleteCodes())) {
        FalzType = in.Integer();
        DornType = in.Integer();
        StulpType = in.Integer();
        OpenType = in.Integer();
    } else {
        ObsoleteCode1 = in.String();
        ObsoleteCode2 = in.String();
    }
    PriceGroupNo = in.Integer();
    NDSTax = in.Single("NDSTax", 0, StoredLimits::MaxVatPercent);
    TotalNDS = in.Boolean();
    ShowIncludingNDS = in.Boolean();
    Currencies.Read(stream, Version);
    Currency = in.Integer();
    Notes = in.Strings();

    // Positions are dropped only once the header has been read, so the early returns above leave
    // the old positions in place.
    Positions.clear();
    const int count = in.Count(MinPositionBytes);
    // With a scratch position every stored position overwrites that one object, and Positions
    // stays empty.
    if (scratch) {
        for (int i = 0; i < count; ++i)
            scratch->Read(stream, Version);
        return result;
    }
    Positions.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        AddPosition().Read(stream, Version);
    return result;
}

void TokfOrder::CheckReadable(const TSpecStream& stream)
{
    // The whole reader runs over the bytes, but every position is read into the same scratch
    // position: a large order is neither built a second time nor freed again, and the check
    // refuses exactly what opening the file would refuse, since reading a position depends on
    // nothing but its bytes and the format version.
    TSpecStream check(stream.Bytes());
    TokfOrder reread;
    TokfConstruction scratch(&reread);
    // Convert keeps the version check from stopping the reread before the positions.
    reread.Read(check, TOlderVersions::Convert, &scratch);
}

TFileResult TokfOrder::SaveToFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return {TFileStatus::Failed, QStringLiteral("Ошибка сохранения заказа!\r\n(не указан файл)")};
    const QString previous = Version;
    try {
        // Version is set before Write so that the stored header names the layout Write produces.
        Version = OrderFormatVersion();
        // An order whose total overflows would be saved only to fail whenever it is shown.
        TotalWithNDS();
        TSpecStream stream;
        Write(stream);
        // What the reader would refuse is not written: the order would be lost at its next opening.
        CheckReadable(stream);
        // The file is touched only after the reread has succeeded.
        SaveStreamToFile(stream, fileName);
        return {TFileStatus::Done, {}};
    } catch (const std::exception& e) {
        // Restoring the previous value keeps the order reporting the version it was loaded with.
        Version = previous;
        return {TFileStatus::Failed, QStringLiteral("Ошибка сохранения заказа!\r\n(%1)").arg(ErrorText(e))};
    }
}

TFileResult TokfOrder::LoadFromFile(const QString& fileName, TOlderVersions older)
{
    try {
        if (fileName.isEmpty())
            throw TError(QStringLiteral("не указан файл"));
        TSpecStream stream = LoadStreamFromFile(fileName);
        const TFileResult result = Read(stream, older);
        // The end of the stream is checked only when the result tests true, since a stopped read
        // leaves the rest unread.
        if (result)
            CheckStreamEnd(stream);
        return result;
    } catch (const std::exception& e) {
        // Every error, a foreign signature included, becomes Failed with its text.
        return {TFileStatus::Failed, QStringLiteral("Ошибка загрузки заказа!\r\n(%1)").arg(ErrorText(e))};
    }
}
