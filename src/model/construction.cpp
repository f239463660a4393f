/*
 * Holds one order position: its settings, price per piece and two sashes. Write stores them field
 * by field, and Read must follow the same order. Assign and the backup pair copy a position
 * through that stream form in the current version. SetFittings spreads a fittings choice over the
 * sashes by Arrangement and reprices. FirstComplect and NextComplect walk the sashes' complects
 * with a one-step cursor.
 */
#include "model/construction.h"

#include "foundation/error.h"
#include "foundation/typed_stream.h"
#include "model/fittings_calculator.h"
#include "model/stored_limits.h"
#include "model/stored_reader.h"
#include "model/versions.h"

TokfConstruction::TokfConstruction(TokfOrder* order) : Flugel1(this), Flugel2(this), Order(order) {}

TokfConstruction::~TokfConstruction() = default;

void TokfConstruction::Write(TSpecStream& stream) const
{
    stream.WriteBoolean(Included);
    stream.WriteString(PosNo);
    stream.WriteString(Name);
    stream.WriteInteger(Number);
    stream.WriteByte(ObjectType);
    stream.WriteString(FurnSys);
    stream.WriteString(ProfSys);
    stream.WriteString(Color);
    stream.WriteInteger(FalzType);
    stream.WriteInteger(StulpType);
    stream.WriteDouble(ProfWidth);
    stream.WriteDouble(ProfThickness);
    stream.WriteInteger(OpenType);
    stream.WriteCurrency(Price);
    stream.WriteStrings(Note);
    stream.WriteByte(Arrangement);
    Flugel1.Write(stream);
    Flugel2.Write(stream);
}

void TokfConstruction::Read(TSpecStream& stream, const QString& version)
{
    TStoredReader in(stream);
    Included = in.Boolean();
    PosNo = in.String();
    Name = in.String();
    Number = in.Integer("Number", 0, StoredLimits::MaxPieces);
    ObjectType = in.Byte("ObjectType", 1);
    FurnSys = in.String();
    ProfSys = in.String();
    Color = in.String();
    // Files older than VersionNoObsoleteCodes hold two more strings here, which are read and
    // dropped.
    if (IsVersionOlder(version, VersionNoObsoleteCodes())) {
        in.String();
        in.String();
    }
    FalzType = in.Integer();
    // Files older than VersionSashDornType keep one dorn type for the whole position, before
    // StulpType. It is copied into both sashes once they are read, replacing what their own Read
    // set.
    const bool sharedDorn = IsVersionOlder(version, VersionSashDornType());
    const std::int32_t dornType = sharedDorn ? in.Integer() : 0;
    StulpType = in.Integer();
    ProfWidth = in.Single("ProfWidth", 0, StoredLimits::MaxProfileMm);
    ProfThickness = in.Single("ProfThickness", 0, StoredLimits::MaxProfileMm);
    OpenType = in.Integer();
    Price = in.Currency();
    Note = in.Strings();
    Arrangement = in.Byte("Arrangement", arSingle);
    Flugel1.Read(stream, version);
    Flugel2.Read(stream, version);
    if (sharedDorn) {
        Flugel1.DornType = dornType;
        Flugel2.DornType = dornType;
    }
}

void TokfConstruction::Assign(const TokfConstruction& source)
{
    if (&source == this)
        return;
    try {
        // Everything Write stores is copied and read back as the current version; Order is not
        // stored, so this position keeps its owner.
        CopyThroughStream([&](TSpecStream& s) { source.Write(s); },
                          [&](TSpecStream& s) { Read(s, OrderFormatVersion()); });
    } catch (const std::exception& e) {
        throw TError(QStringLiteral("Ошибка копирования позиции!\r\n(%1)").arg(ErrorText(e)));
    }
}

void TokfConstruction::SaveBackup(TSpecStream& stream) const
{
    try {
        Write(stream);
    } catch (const std::exception& e) {
        throw TError(QStringLiteral("Ошибка создания резервной копии объекта!\r\n(%1)").arg(ErrorText(e)));
    }
}

void TokfConstruction::RestoreBackup(TSpecStream& stream)
{
    try {
        // Reads from the start of the stream, which is expected to hold one Write of this class
        // from its beginning, as SaveBackup gives into a fresh stream.
        stream.Seek(0);
        Read(stream, OrderFormatVersion());
    } catch (const std::exception& e) {
        throw TError(QStringLiteral("Ошибка восстановления объекта из резервной копии!\r\n(%1)").arg(ErrorText(e)));
    }
}

// Price is per piece: 1500 at Number 3 costs 4500.
TMoney TokfConstruction::Cost() const { return Price * static_cast<long double>(Number); }

void TokfConstruction::AddToMatList(TokfMatList& list) const
{
    // Both sashes' material lists are merged into the list, each with Number passed along.
    MergeMatList(list, Flugel1.MatList, Number);
    MergeMatList(list, Flugel2.MatList, Number);
}

void TokfConstruction::SetFittings(const TFittingsChoice& choice)
{
    FurnSys = choice.FurnSys;
    ProfSys = choice.ProfSys;
    Color = choice.Color;
    FalzType = choice.FalzType;
    StulpType = choice.StulpType;
    OpenType = choice.OpenType;
    ProfWidth = choice.ProfWidth;
    ProfThickness = choice.ProfThickness;
    // A single sash frees the second sash's complect. arRightMain sets the second sash before the
    // first; the other arrangements set the first before the second.
    switch (Arrangement) {
    case arSingle:
        Flugel1.SetComplect(FurnSys, ProfSys, Color, choice.First);
        DropComplect(2);
        break;
    case arRightMain:
        Flugel2.SetComplect(FurnSys, ProfSys, Color, choice.Second);
        Flugel1.SetComplect(FurnSys, ProfSys, Color, choice.First);
        break;
    default:
        Flugel1.SetComplect(FurnSys, ProfSys, Color, choice.First);
        Flugel2.SetComplect(FurnSys, ProfSys, Color, choice.Second);
        break;
    }
    RecalcPrice();
}

void TokfConstruction::SetFittingsNoRecalc(const TComplectChoice& first, const TComplectChoice& second)
{
    Flugel1.SetComplectNoRecalc(first);
    // Price is not recomputed here.
    if (Arrangement == arSingle)
        DropComplect(2);
    else
        Flugel2.SetComplectNoRecalc(second);
}

void TokfConstruction::DropComplect(int which)
{
    TokfFlugel& flugel = which == 1 ? Flugel1 : Flugel2;
    flugel.Complect.reset();
    // Besides the complect, every side of the sash has its roles cleared.
    for (int i = 0; i < flugel.SideCount(); ++i)
        flugel.Side(i).ClearRoles();
}

TOverallSize TokfConstruction::OverallSize() const
{
    const TFalzSize first = Flugel1.FalzSize();
    if (Arrangement == arSingle)
        return {static_cast<double>(first.Width), static_cast<double>(first.Height)};
    const TFalzSize second = Flugel2.FalzSize();
    // Two sashes stand side by side: 600x1400 and 800x1400 give 1400x1400; the second sash's
    // height is not used.
    return {static_cast<double>(first.Width) + second.Width, static_cast<double>(first.Height)};
}

void TokfConstruction::RecalcPrice()
{
    // Starts from zero and adds each sash's material cost after rebuilding its list, so the sum
    // comes from current lists.
    Price = {};
    for (TokfFlugel* flugel : {&Flugel1, &Flugel2}) {
        flugel->BuildMatList();
        Price += flugel->MatListCost();
    }
}

TokfFurnComp* TokfConstruction::FirstComplect()
{
    // The cursor is armed only for two sashes. Then First gives Flugel1's complect, Next gives
    // Flugel2's, and every later Next gives null. With a single sash, the first Next already gives
    // null.
    ComplectCursor = Arrangement != arSingle;
    return Flugel1.Complect.get();
}

TokfFurnComp* TokfConstruction::NextComplect()
{
    // Checking Arrangement again keeps an arrangement changed between calls from reaching Flugel2;
    // either call returns null where a sash has no complect.
    const bool armed = ComplectCursor && Arrangement != arSingle;
    ComplectCursor = false;
    return armed ? Flugel2.Complect.get() : nullptr;
}

void TokfConstruction::ComplectNames(QStringList& names) const
{
    TFittingsCalculator& catalogue = FittingsCalculator();
    for (const TokfFlugel* flugel : {&Flugel1, &Flugel2}) {
        // Sashes without a complect and empty codes are skipped. Names come in the order main,
        // handle, hinge, cylinder, closer, first sash then second.
        if (!flugel->Complect)
            continue;
        const TokfFurnComp& c = *flugel->Complect;
        for (const QString* code : {&c.MainComplect, &c.HandleComplect, &c.HingeComplect, &c.CylinderComplect,
                                    &c.CloserComplect}) {
            if (code->isEmpty())
                continue;
            QString name;
            catalogue.TryComplectName(*code, name);
            names.append(name);
        }
    }
}
