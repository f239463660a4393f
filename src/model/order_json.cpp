/*
 * Reads order and selection documents given as JSON, checks them strictly, and writes orders and
 * selections back out as JSON. ParseObject rejects bad syntax, a non-object root and any key given
 * twice in one object. CheckObject then tests each key against a key table and the kind it must
 * hold, and range and catalogue checks follow; every failure throws TError with a path built by
 * TPlace. ReadOrderInput and ReadSelectionInput keep the checked root object in Header, so
 * ApplyOrderHeader and ApplySelectionHeader must run on input those readers returned, because
 * their plain reads rely on kinds already being checked. BuildPosition copies systems from the
 * position's order when one is set, so the header should be applied to that order first.
 */
#include "model/order_json.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <limits>

#include "foundation/cp1251.h"
#include "foundation/error.h"
#include "foundation/ole_date.h"
#include "model/order.h"
#include "model/order_files.h"
#include "model/selection.h"
#include "model/stored_limits.h"

namespace {

// The kind of value a key must hold; CheckValue tests each kind and KindText gives the reason
// shown when a value has the wrong kind.
enum class TKind { String, Int, Number, Bool, Date, Lines, Object, Array };

// One permitted key with its kind. CheckObject searches a table by name, and a key missing from
// the table fails as "неизвестный ключ".
struct TKey
{
    const char* Name;
    TKind Kind;
};

// Keys allowed at the root of an order. Positions is only checked as an array here; ReadOrderInput
// checks each element as an object, and ReadPosition checks it against PositionKeys.
const TKey OrderKeys[] = {
    {"No", TKind::String},           {"AltNo", TKind::String},          {"Customer", TKind::String},
    {"Object", TKind::String},       {"Address", TKind::String},        {"Phone", TKind::String},
    {"Remark", TKind::String},       {"Date", TKind::Date},             {"DateChecked", TKind::Bool},
    {"ProfSys", TKind::String},      {"InnerProfColor", TKind::String}, {"OuterProfColor", TKind::String},
    {"FurnSys", TKind::String},      {"FurnColor", TKind::String},      {"Handle", TKind::String},
    {"FalzType", TKind::Int},        {"DornType", TKind::Int},          {"StulpType", TKind::Int},
    {"OpenType", TKind::Int},        {"Material", TKind::Int},          {"PriceGroupNo", TKind::Int},
    {"NDSTax", TKind::Number},       {"TotalNDS", TKind::Bool},         {"ShowIncludingNDS", TKind::Bool},
    {"Currency", TKind::Int},        {"Notes", TKind::Lines},           {"Positions", TKind::Array},
    // What "order show --json" adds: accepted so that its output can be built again, and ignored
    // (a build takes a fresh snapshot and computes everything anew).
    {"Version", TKind::String},      {"Currencies", TKind::Array},      {"TotalCost", TKind::Number},
    {"TotalNDSSum", TKind::Number},  {"TotalWithNDS", TKind::Number},
};

// Keys allowed in one element of Positions. Fittings is only checked as an object here;
// ReadPosition checks it against FittingsKeys when it is present.
const TKey PositionKeys[] = {
    {"PosNo", TKind::String}, {"Name", TKind::String}, {"Number", TKind::Int},   {"ObjectType", TKind::Int},
    {"Included", TKind::Bool}, {"Note", TKind::Lines}, {"Figure", TKind::Int},   {"B", TKind::Number},
    {"H", TKind::Number},     {"X", TKind::Number},    {"Y", TKind::Number},     {"R", TKind::Number},
    {"Fittings", TKind::Object},
    // Computed, ignored on input.
    {"Width", TKind::Number}, {"Height", TKind::Number}, {"Arrangement", TKind::Int}, {"Price", TKind::Number},
    {"Cost", TKind::Number},
};

// Keys allowed in a position's Fittings object; each element of Sashes is checked separately
// against SashKeys.
const TKey FittingsKeys[] = {
    {"FurnSys", TKind::String},  {"ProfSys", TKind::String},    {"Color", TKind::String},
    {"FalzType", TKind::Int},    {"StulpType", TKind::Int},     {"OpenType", TKind::Int},
    {"ProfWidth", TKind::Number}, {"ProfThickness", TKind::Number}, {"Sashes", TKind::Array},
};

// Keys allowed in one sash of Fittings.Sashes. The computed keys pass CheckObject but ReadSash
// never reads them.
const TKey SashKeys[] = {
    {"MainComplect", TKind::String},     {"HingeComplect", TKind::String}, {"HandleComplect", TKind::String},
    {"LockComplect", TKind::String},     {"CylinderComplect", TKind::String},
    {"CloserComplect", TKind::String},   {"LatchComplect", TKind::String}, {"UserHeightSet", TKind::Bool},
    {"UserHandleHeight", TKind::Int},    {"DornType", TKind::Int},         {"Properties", TKind::Lines},
    {"ExtraComplects", TKind::Lines},
    // Computed, ignored on input.
    {"FFB", TKind::Int}, {"FFH", TKind::Int}, {"Items", TKind::Array}, {"MatList", TKind::Array},
};

// Keys allowed at the root of a selection. Orders and Entries are both listed, but
// ReadSelectionInput requires exactly one of them.
const TKey SelectionKeys[] = {
    {"No", TKind::String},     {"Date", TKind::Date},     {"Name", TKind::String}, {"Currency", TKind::Int},
    {"NDSTax", TKind::Number}, {"RoundMode", TKind::Int}, {"Note", TKind::Lines},  {"Orders", TKind::Lines},
    {"Entries", TKind::Array},
};

// Keys allowed in one element of a selection's Entries. ReadSelectionInput additionally requires
// OrderFile to be non-empty and PosNo to be present.
const TKey EntryKeys[] = {
    {"OrderFile", TKind::String}, {"PosNo", TKind::String}, {"Included", TKind::Bool},
};

// Where a value sits in the document, for the messages.
struct TPlace
{
    // Built up by Child and Item. It is empty at the root, so a root-level Child("No") yields "No"
    // with no leading dot.
    QString Path;     // "Positions[2].Fittings"
    // Set once per position and carried unchanged into every child place, so any message from
    // inside a position still names that position.
    QString Position; // " (позиция 2 «003»)" or empty
    // The word naming the document in messages; it is carried unchanged into child places.
    QString Document; // "заказа" / "выборки"

    // Adds a key to the path with a dot between parts, for example "Positions[2]" with "Fittings"
    // gives "Positions[2].Fittings".
    TPlace Child(const QString& key) const { return {Path.isEmpty() ? key : Path + QLatin1Char('.') + key, Position, Document}; }
    // Adds an index in brackets with no dot, for example "Positions[2].Fittings.Sashes" with 1
    // gives "Positions[2].Fittings.Sashes[1]".
    TPlace Item(int index) const { return {Path + QStringLiteral("[%1]").arg(index), Position, Document}; }

    // Always throws, so code after a failing check never runs with the bad value. CheckObject
    // relies on this when it dereferences the table entry after the unknown-key branch.
    [[noreturn]] void Fail(const QString& reason) const
    {
        // The message runs document word, path, position label, then reason. At the root the path
        // and label are empty text.
        throw TError(QStringLiteral("Ошибка в данных %1: %2%3: %4").arg(Document, Path, Position, reason));
    }
};

// The reason used for a value of the wrong kind. CheckValue uses it, and so do the array loops
// that find an element that is not an object.
QString KindText(TKind kind)
{
    switch (kind) {
    case TKind::String: return QStringLiteral("ожидается строка");
    case TKind::Int: return QStringLiteral("ожидается целое число");
    case TKind::Number: return QStringLiteral("ожидается число");
    case TKind::Bool: return QStringLiteral("ожидается true или false");
    case TKind::Date: return QStringLiteral("ожидается дата в виде \"гггг-мм-дд\"");
    case TKind::Lines: return QStringLiteral("ожидается массив строк");
    case TKind::Object: return QStringLiteral("ожидается объект");
    case TKind::Array: return QStringLiteral("ожидается массив");
    }
    return {};
}

// The files keep text in Windows-1251: what the page cannot hold is refused here rather than
// changed into "?" or cut at a zero when the file is written.
void CheckStorable(const QString& text, const TPlace& place)
{
    // UnstorableCharacter gives an empty text when every character can be stored; otherwise the
    // text it returns is quoted in the message.
    if (const QString bad = UnstorableCharacter(text); !bad.isEmpty())
        place.Fail(QStringLiteral("символ %1 нельзя сохранить в файле (кодировка Windows-1251)").arg(bad));
}

// All the digits of a number as given: a short form such as 1e+08 or -2.14748e+09 would not show
// the number typed.
QString NumberText(double value)
{
    // Fixed notation for magnitudes below 1e15, so 1e8 prints as "100000000" rather than "1e+08".
    // Larger magnitudes keep the shortest exponent form to avoid a very long row of digits.
    return std::abs(value) < 1e15 ? QString::number(value, 'f', QLocale::FloatingPointShortest)
                                  : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void CheckRange(const QJsonObject& o, const char* key, double min, double max, const TPlace& place, const QString& what)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isUndefined() && (v.toDouble() < min || v.toDouble() > max))
        place.Child(QLatin1String(key))
            .Fail(QStringLiteral("%1 должна быть от %2 до %3, указано %4")
                      .arg(what, NumberText(min), NumberText(max), NumberText(v.toDouble())));
}

// A code the catalogue lacks would not fail: another system gives another fittings list, another
// currency fails only when the document is priced.
void CheckCode(const TKnownCode& known, TCatalogCode kind, const QJsonObject& o, const char* key, const TPlace& place)
{
    const QString code = o.value(QLatin1String(key)).toString();
    // Passes when no lookup is given (known tests false), when the key is absent or its text is
    // empty, or when the catalogue holds the code.
    if (!known || code.isEmpty() || known(kind, code))
        return;
    // Only FurnSys and ProfSys get their own wording; every other kind, which callers only pass as
    // Color, is reported as a colour.
    const QString what = kind == TCatalogCode::FurnSys   ? QStringLiteral("система фурнитуры «%1» не найдена")
                         : kind == TCatalogCode::ProfSys ? QStringLiteral("система ответных планок «%1» не найдена")
                                                         : QStringLiteral("цвет «%1» не найден");
    place.Child(QLatin1String(key)).Fail(what.arg(code) + QStringLiteral(" в каталоге"));
}

// The currency code is an integer key, so it is handed to the lookup as decimal text; for example
// 5 is looked up as "5". An absent key passes.
void CheckCurrency(const TKnownCode& known, const QJsonObject& o, const TPlace& place)
{
    const QJsonValue v = o.value(QLatin1String("Currency"));
    if (known && !v.isUndefined() && !known(TCatalogCode::Currency, QString::number(v.toInt())))
        place.Child(QStringLiteral("Currency")).Fail(QStringLiteral("валюта с кодом %1 не найдена в каталоге").arg(v.toInt()));
}

// The key that an object of the document holds twice, or an empty text. The JSON reader keeps the
// last of them without a word, and which one was meant cannot be known.
QString DuplicateKey(const QByteArray& json)
{
    // One open brace or bracket. ExpectKey is set by '{' and by each comma inside an object, and
    // is cleared once a key string is read. This is how a string in value position is told apart
    // from a key.
    struct TFrame
    {
        bool Object = false;
        bool ExpectKey = false;
        QSet<QString> Keys;
    };
    std::vector<TFrame> frames;
    // ParseObject calls this only after the JSON reader has accepted the text, so brackets balance
    // and every string is closed.
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (c == '{' || c == '[') {
            // Arrays push a frame too, so the commas between array elements are not taken for
            // commas between keys.
            frames.push_back({c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !frames.empty()) {
            // Each object has its own Keys set, so the same key in two sibling objects, such as
            // two elements of Positions, is not a duplicate.
            frames.pop_back();
        } else if (c == ',' && !frames.empty() && frames.back().Object) {
            frames.back().ExpectKey = true;
        } else if (c == '"') {
            const qsizetype start = i;
            // A backslash skips the next character, so an escaped quote inside a key does not end
            // the string early.
            for (++i; i < json.size() && json.at(i) != '"'; ++i)
                if (json.at(i) == '\\')
                    ++i;
            // Strings inside arrays, and strings after a colon, are skipped here. Only the scan
            // position has moved past them.
            if (frames.empty() || !frames.back().Object || !frames.back().ExpectKey)
                continue;
            // The key as the reader decodes it, escapes and all.
            const QString key = QJsonDocument::fromJson("[" + json.mid(start, i - start + 1) + "]").array().at(0).toString();
            if (frames.back().Keys.contains(key))
                return key;
            frames.back().Keys.insert(key);
            frames.back().ExpectKey = false;
        }
    }
    return {};
}

// JSON has one number type, so 3.0 passes as an integer. A value of 2.5 fails, and so does any
// whole number outside the 32-bit signed range, such as 3e9. This range check is what lets Int
// cast the value to int safely.
bool IsInt(const QJsonValue& v)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    return std::floor(d) == d && d >= std::numeric_limits<std::int32_t>::min() &&
           d <= std::numeric_limits<std::int32_t>::max();
}

// Checks one value against its kind and throws at the given place on a mismatch. Text values are
// also checked for storability, whether they are single strings or elements of a string array.
void CheckValue(const QJsonValue& v, TKind kind, const TPlace& place)
{
    bool ok = true;
    switch (kind) {
    case TKind::String:
        ok = v.isString();
        if (ok)
            CheckStorable(v.toString(), place);
        break;
    case TKind::Int: ok = IsInt(v); break;
    // A number must also be finite to count as a Number.
    case TKind::Number: ok = v.isDouble() && std::isfinite(v.toDouble()); break;
    case TKind::Bool: ok = v.isBool(); break;
    // The text must be a real calendar day in the yyyy-MM-dd form; a month of 13, or a day the
    // month lacks, makes QDate invalid.
    case TKind::Date: ok = v.isString() && QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd")).isValid(); break;
    case TKind::Object: ok = v.isObject(); break;
    case TKind::Array: ok = v.isArray(); break;
    // Each element of the array must be a storable string. A failing element is named by its
    // index, for example "Notes[3]".
    case TKind::Lines:
        ok = v.isArray();
        if (ok) {
            const QJsonArray lines = v.toArray();
            for (int i = 0; i < lines.size(); ++i) {
                if (!lines.at(i).isString())
                    place.Item(i).Fail(KindText(TKind::String));
                // A non-string element has already thrown, so CheckStorable only ever sees string
                // elements.
                CheckStorable(lines.at(i).toString(), place.Item(i));
            }
        }
        break;
    }
    if (!ok)
        place.Fail(KindText(kind));
}

// Every key in the object must appear in the table and hold the kind the table gives it. The first
// key that fails throws, so the object is either fully accepted or rejected.
template <size_t N>
void CheckObject(const QJsonObject& object, const TKey (&keys)[N], const TPlace& place)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const TKey* known = nullptr;
        for (const TKey& k : keys)
            if (it.key() == QLatin1String(k.Name))
                known = &k;
        // Fail does not return, so known is non-null on the next line.
        if (!known)
            place.Child(it.key()).Fail(QStringLiteral("неизвестный ключ"));
        CheckValue(it.value(), known->Kind, place.Child(it.key()));
    }
}

// The three checks run in a fixed order: syntax, then an object root, then duplicate keys.
// DuplicateKey relies on the text having passed the first check.
QJsonObject ParseObject(const QByteArray& json, const QString& document)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // The offset is the byte position in the input at which the reader stopped.
    if (error.error != QJsonParseError::NoError)
        throw TError(QStringLiteral("Ошибка в данных %1: неверный JSON в позиции %2 (%3)")
                         .arg(document)
                         .arg(error.offset)
                         .arg(error.errorString()));
    if (!doc.isObject())
        throw TError(QStringLiteral("Ошибка в данных %1: ожидается объект JSON").arg(document));
    if (const QString key = DuplicateKey(json); !key.isEmpty())
        throw TError(QStringLiteral("Ошибка в данных %1: ключ «%2» указан в одном объекте дважды").arg(document, key));
    return doc.object();
}

// These readers return the fallback when the key is absent. Otherwise they convert the value
// without checking it, so they must only be used on objects CheckObject has passed.
QString Str(const QJsonObject& o, const char* key, const QString& fallback = {})
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() ? fallback : v.toString();
}

int Int(const QJsonObject& o, const char* key, int fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // The cast cannot overflow for a value checked as Int, because IsInt already bounded it to the
    // 32-bit range.
    return v.isUndefined() ? fallback : static_cast<int>(v.toDouble());
}

double Num(const QJsonObject& o, const char* key, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() ? fallback : v.toDouble();
}

// Unlike Num, this keeps "absent" apart from 0, so ProposeShape receives which sizes were actually
// given.
std::optional<double> OptNum(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return std::nullopt;
    return v.toDouble();
}

bool Bool(const QJsonObject& o, const char* key, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isUndefined() ? fallback : v.toBool();
}

// An absent key gives an empty list, because the undefined value converts to an empty array.
QStringList Lines(const QJsonObject& o, const char* key)
{
    QStringList lines;
    for (const QJsonValue& v : o.value(QLatin1String(key)).toArray())
        lines << v.toString();
    return lines;
}

QJsonArray LinesArray(const QStringList& lines)
{
    QJsonArray a;
    for (const QString& line : lines)
        a.append(line);
    return a;
}

// Reads one sash object that CheckObject has already passed. DornType falls back to the order's
// value, and UserHandleHeight is range-checked before it is read.
TComplectChoice ReadSash(const QJsonObject& o, int orderDorn, const TPlace& place)
{
    // A slot digit 0 to 6, '=', then an optional signed whole number with spaces allowed around
    // it. "3= -12" matches, while "7=1" and "3=a" fail.
    static const QRegularExpression PropertyLine(QStringLiteral("^[0-6]=\\s*-?\\d+\\s*$"));
    TComplectChoice c;
    c.MainComplect = Str(o, "MainComplect");
    c.HingeComplect = Str(o, "HingeComplect");
    c.HandleComplect = Str(o, "HandleComplect");
    c.LockComplect = Str(o, "LockComplect");
    c.CylinderComplect = Str(o, "CylinderComplect");
    c.CloserComplect = Str(o, "CloserComplect");
    c.LatchComplect = Str(o, "LatchComplect");
    c.UserHeightSet = Bool(o, "UserHeightSet", false);
    CheckRange(o, "UserHandleHeight", 0, StoredLimits::MaxSizeMm, place, QStringLiteral("высота ручки"));
    c.UserHandleHeight = Int(o, "UserHandleHeight", 0);
    c.DornType = Int(o, "DornType", orderDorn);
    c.Properties = Lines(o, "Properties");
    for (int i = 0; i < c.Properties.size(); ++i)
        if (!PropertyLine.match(c.Properties.at(i)).hasMatch())
            place.Child(QStringLiteral("Properties")).Item(i).Fail(
                QStringLiteral("ожидается строка вида \"слот=код\" (слот 0..6), указано \"%1\"").arg(c.Properties.at(i)));
    c.ExtraComplects = Lines(o, "ExtraComplects");
    return c;
}

// Reads one element of Positions. It labels the place, checks keys, checks the ranges of the
// position's own fields and fills defaults. It then takes the fittings from the order header and
// lets a Fittings object in the position override them.
TPositionInput ReadPosition(const QJsonObject& o, int index, int positionCount, const TNewOrderDefaults& d,
                            const QJsonObject& header, const TKnownCode& known)
{
    const QJsonValue posNo = o.value(QLatin1String("PosNo"));
    TPlace place{QStringLiteral("Positions[%1]").arg(index), QString(), QStringLiteral("заказа")};
    // The label uses the 1-based position number. For example, index 2 with PosNo "003" gives "
    // (позиция 3 «003»)". The isString test matters because keys are checked only on the next
    // line.
    place.Position = posNo.isString() ? QStringLiteral(" (позиция %1 «%2»)").arg(index + 1).arg(posNo.toString())
                                      : QStringLiteral(" (позиция %1)").arg(index + 1);
    CheckObject(o, PositionKeys, place);

    TPositionInput p;
    const int figure = Int(o, "Figure", 0);
    // Figure is checked here, before it is passed to ProposedPositionName, ProposeShape,
    // ArrangementOfFigure and SashCountOfFigure.
    if (figure < 0 || figure > 7)
        place.Child(QStringLiteral("Figure")).Fail(QStringLiteral("тип фигуры должен быть от 0 до 7, указано %1").arg(figure));
    p.ObjectType = Int(o, "ObjectType", d.ObjectType);
    if (p.ObjectType < 0 || p.ObjectType > 1)
        place.Child(QStringLiteral("ObjectType")).Fail(
            QStringLiteral("тип изделия должен быть 0 (окно) или 1 (дверь с порогом), указано %1").arg(p.ObjectType));
    // The count defaults to 1, and 0 is allowed.
    p.Number = Int(o, "Number", 1);
    if (p.Number < 0 || p.Number > 99999)
        place.Child(QStringLiteral("Number")).Fail(QStringLiteral("количество должно быть от 0 до 99999"));
    // Absent sizes are skipped; given ones must lie within 0..99999 inclusive.
    for (const char* key : {"B", "H", "X", "Y", "R"}) {
        const std::optional<double> v = OptNum(o, key);
        if (v && (*v < 0 || *v > 99999))
            place.Child(QLatin1String(key)).Fail(QStringLiteral("размер должен быть от 0 до 99999 мм"));
    }
    // ReadOrderInput passes the element's own index as positionCount, which equals the number of
    // positions read before this one.
    p.PosNo = Str(o, "PosNo", ProposedPosNo(positionCount));
    p.Name = Str(o, "Name", ProposedPositionName(p.ObjectType, figure));
    p.Included = Bool(o, "Included", true);
    p.Note = Lines(o, "Note");
    p.Shape = ProposeShape(figure, p.ObjectType, {OptNum(o, "B"), OptNum(o, "H"), OptNum(o, "X"), OptNum(o, "Y"), OptNum(o, "R")});
    p.Arrangement = ArrangementOfFigure(figure);

    // The order's systems and codes, as the position dialog hands them on.
    TFittingsChoice& f = p.Fittings;
    // These header keys were checked by ReadOrderInput's CheckObject before any position is read,
    // so the plain reads here see the right kinds.
    f.FurnSys = Str(header, "FurnSys", d.FurnSys);
    f.ProfSys = Str(header, "ProfSys", d.ProfSys);
    f.Color = Str(header, "FurnColor", d.FurnColor);
    f.FalzType = Int(header, "FalzType", d.FalzType);
    f.StulpType = Int(header, "StulpType", d.StulpType);
    f.OpenType = Int(header, "OpenType", d.OpenType);
    // The header has no profile size keys, so only the defaults or the position's Fittings can set
    // these sizes.
    f.ProfWidth = d.ProfWidth;
    f.ProfThickness = d.ProfThickness;
    const int orderDorn = Int(header, "DornType", d.DornType);
    f.First.DornType = orderDorn;
    f.Second.DornType = orderDorn;

    // Only a Fittings object sets HasFittings here, and BuildPosition calls SetFittings only when
    // HasFittings is set. Without the object, the values filled from the header are not applied.
    const QJsonValue fittings = o.value(QLatin1String("Fittings"));
    if (fittings.isObject()) {
        const TPlace fp = place.Child(QStringLiteral("Fittings"));
        const QJsonObject fo = fittings.toObject();
        CheckObject(fo, FittingsKeys, fp);
        // The catalogue code checks come after CheckObject, so each checked value is already known
        // to be a string.
        CheckRange(fo, "ProfWidth", 0, StoredLimits::MaxProfileMm, fp, QStringLiteral("ширина профиля"));
        CheckRange(fo, "ProfThickness", 0, StoredLimits::MaxProfileMm, fp, QStringLiteral("толщина профиля"));
        CheckCode(known, TCatalogCode::FurnSys, fo, "FurnSys", fp);
        CheckCode(known, TCatalogCode::ProfSys, fo, "ProfSys", fp);
        CheckCode(known, TCatalogCode::Color, fo, "Color", fp);
        p.HasFittings = true;
        f.FurnSys = Str(fo, "FurnSys", f.FurnSys);
        f.ProfSys = Str(fo, "ProfSys", f.ProfSys);
        f.Color = Str(fo, "Color", f.Color);
        f.FalzType = Int(fo, "FalzType", f.FalzType);
        f.StulpType = Int(fo, "StulpType", f.StulpType);
        f.OpenType = Int(fo, "OpenType", f.OpenType);
        f.ProfWidth = static_cast<float>(Num(fo, "ProfWidth", f.ProfWidth));
        f.ProfThickness = static_cast<float>(Num(fo, "ProfThickness", f.ProfThickness));
        const QJsonArray sashes = fo.value(QLatin1String("Sashes")).toArray();
        // The number of sashes must equal the count the figure calls for; neither fewer nor more
        // is accepted.
        const int wanted = SashCountOfFigure(figure);
        if (sashes.size() != wanted)
            fp.Child(QStringLiteral("Sashes")).Fail(QStringLiteral("для фигуры %1 нужно створок: %2, указано: %3")
                                                       .arg(figure)
                                                       .arg(wanted)
                                                       .arg(sashes.size()));
        // Element 0 fills First and any later element fills Second.
        for (int i = 0; i < sashes.size(); ++i) {
            const TPlace sp = fp.Child(QStringLiteral("Sashes")).Item(i);
            if (!sashes.at(i).isObject())
                sp.Fail(KindText(TKind::Object));
            // Elements are checked one at a time here, because FittingsKeys only checks that
            // Sashes is an array.
            CheckObject(sashes.at(i).toObject(), SashKeys, sp);
            (i == 0 ? f.First : f.Second) = ReadSash(sashes.at(i).toObject(), orderDorn, sp);
        }
    }
    return p;
}

// An absent key keeps the fallback. A present value has already passed the Date kind check, so the
// parse gives a valid QDate.
double OleDate(const QJsonObject& o, const char* key, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    return ToOleDate(QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd")));
}

QString DateText(double ole)
{
    return OleDateToDate(ole).toString(QStringLiteral("yyyy-MM-dd"));
}

// A float widened to double carries extra binary digits: 0.1f becomes 0.100000001490116…, which 7
// significant digits bring back to 0.1.
double Float(float value)
{
    // A stored single shown with the digits it was given, not its binary tail.
    return QString::number(static_cast<double>(value), 'g', 7).toDouble();
}

// Writes every key SashKeys lists. With no Complect, the complect keys get empty text, false or 0,
// and Items is empty; DornType, the falz size and MatList still come from the sash. FFB, FFH,
// Items and MatList are computed output that the readers ignore.
QJsonObject SashToJson(const TokfFlugel& sash)
{
    QJsonObject s;
    const TokfFurnComp* c = sash.Complect.get();
    s[QStringLiteral("MainComplect")] = c ? c->MainComplect : QString();
    s[QStringLiteral("HingeComplect")] = c ? c->HingeComplect : QString();
    s[QStringLiteral("HandleComplect")] = c ? c->HandleComplect : QString();
    s[QStringLiteral("LockComplect")] = c ? c->LockComplect : QString();
    s[QStringLiteral("CylinderComplect")] = c ? c->CylinderComplect : QString();
    s[QStringLiteral("CloserComplect")] = c ? c->CloserComplect : QString();
    s[QStringLiteral("LatchComplect")] = c ? c->LatchComplect : QString();
    s[QStringLiteral("UserHeightSet")] = c ? c->UserHeightSet : false;
    s[QStringLiteral("UserHandleHeight")] = c ? c->UserHandleHeight : 0;
    s[QStringLiteral("DornType")] = sash.DornType;
    s[QStringLiteral("Properties")] = LinesArray(c ? c->Properties : QStringList());
    s[QStringLiteral("ExtraComplects")] = LinesArray(c ? c->ExtraComplects : QStringList());
    const TFalzSize size = sash.FalzSize();
    s[QStringLiteral("FFB")] = size.Width;
    s[QStringLiteral("FFH")] = size.Height;
    QJsonArray items;
    // Testing c in the loop condition means a sash without a complect gives an empty Items array.
    for (int i = 0; c && i < c->ItemCount(); ++i) {
        const TokfFurnItem& item = c->Item(i);
        items.append(QJsonObject{
            {QStringLiteral("ID"), item.ID},
            {QStringLiteral("Length"), Float(item.Length)},
            {QStringLiteral("Count"), item.Count},
            {QStringLiteral("SideNo"), item.SideNo},
            {QStringLiteral("ParentComplect"), item.ParentComplect},
            {QStringLiteral("Comment"), item.Comment},
            {QStringLiteral("History"), item.History},
        });
    }
    s[QStringLiteral("Items")] = items;
    QJsonArray lines;
    for (const TokfMatListItem& line : sash.MatList)
        lines.append(QJsonObject{
            {QStringLiteral("ID"), line.ID},
            {QStringLiteral("Quantity"), Float(line.Quantity)},
            {QStringLiteral("Price"), MoneyNumber(line.Price)},
            {QStringLiteral("Cost"), MoneyNumber(line.Cost)},
        });
    s[QStringLiteral("MatList")] = lines;
    return s;
}

// Each currency becomes its ID and its rate, with the rate shown through Float.
QJsonArray CurrenciesJson(const TokfCurrencyList& list)
{
    QJsonArray a;
    for (const TokfCurrencyItem& c : list)
        a.append(QJsonObject{{QStringLiteral("ID"), c.ID}, {QStringLiteral("Rate"), Float(c.Rate)}});
    return a;
}

} // namespace

// The money value is parsed back from the text ToString(4) gives, so the JSON number shows the
// same digits as that text.
double MoneyNumber(TMoney value)
{
    return value.ToString(4).toDouble();
}

// Reads and checks a whole order. The root object is kept in Header for ApplyOrderHeader, and the
// positions are read in document order into Positions. Any failure throws, so a returned input has
// passed every check.
TOrderInput ReadOrderInput(const QByteArray& json, const TNewOrderDefaults& defaults, const TKnownCode& known)
{
    TOrderInput input;
    input.Header = ParseObject(json, QStringLiteral("заказа"));
    const TPlace root{QString(), QString(), QStringLiteral("заказа")};
    CheckObject(input.Header, OrderKeys, root);
    CheckRange(input.Header, "NDSTax", 0, StoredLimits::MaxVatPercent, root, QStringLiteral("ставка НДС"));
    CheckCode(known, TCatalogCode::FurnSys, input.Header, "FurnSys", root);
    CheckCode(known, TCatalogCode::ProfSys, input.Header, "ProfSys", root);
    // All three colour keys are checked against the colour catalogue.
    for (const char* colour : {"FurnColor", "InnerProfColor", "OuterProfColor"})
        CheckCode(known, TCatalogCode::Color, input.Header, colour, root);
    // A longer number would be cut when registered, and two numbers alike in their first
    // characters would then be one.
    if (const QString no = input.Header.value(QLatin1String("No")).toString(); no.size() > StoredLimits::MaxOrderNo)
        root.Child(QStringLiteral("No"))
            .Fail(QStringLiteral("номер заказа длиннее %1 символов (%2), реестр заказов хранит не более %1")
                      .arg(StoredLimits::MaxOrderNo)
                      .arg(no.size()));
    CheckCurrency(known, input.Header, root);
    // An absent Positions key gives an empty array, so an order with no positions is accepted.
    const QJsonArray positions = input.Header.value(QLatin1String("Positions")).toArray();
    // Positions are found by their numbers, ignoring letter case: two equal numbers would make
    // the second one unreachable.
    QHash<QString, int> numbers;
    for (int i = 0; i < positions.size(); ++i) {
        // This label has no PosNo in it, because the element may not even be an object;
        // ReadPosition builds the fuller label itself.
        const TPlace place{QStringLiteral("Positions[%1]").arg(i), QStringLiteral(" (позиция %1)").arg(i + 1), QStringLiteral("заказа")};
        if (!positions.at(i).isObject())
            place.Fail(KindText(TKind::Object));
        // The index is passed both as the position's place and as its count, which determines the
        // proposed PosNo.
        input.Positions.push_back(ReadPosition(positions.at(i).toObject(), i, i, defaults, input.Header, known));
        // UpperCp1251 makes the comparison ignore case, so "a1" and "A1" collide. The PosNo
        // compared is the one actually used, which may be the proposed one.
        const QString number = UpperCp1251(input.Positions.back().PosNo);
        // The message names the earlier position by its 1-based number, which is its index plus 1.
        if (const auto first = numbers.constFind(number); first != numbers.cend())
            place.Child(QStringLiteral("PosNo")).Fail(QStringLiteral("номер «%1» уже есть у позиции %2")
                                                          .arg(input.Positions.back().PosNo)
                                                          .arg(first.value() + 1));
        numbers.insert(number, i);
    }
    return input;
}

// Copies the header into the order, each field falling back to the new-order defaults when absent.
// Exceptions: Date keeps the order's current date, DateChecked defaults to true, and the text
// fields and Notes default to empty. No checks run here.
void ApplyOrderHeader(TokfOrder& order, const TOrderInput& input, const TNewOrderDefaults& d)
{
    const QJsonObject& h = input.Header;
    order.No = Str(h, "No");
    order.AltNo = Str(h, "AltNo");
    order.Customer = Str(h, "Customer");
    order.Object = Str(h, "Object");
    order.Address = Str(h, "Address");
    order.Phone = Str(h, "Phone");
    order.Remark = Str(h, "Remark");
    order.Date = OleDate(h, "Date", order.Date);
    order.DateChecked = Bool(h, "DateChecked", true);
    order.ProfSys = Str(h, "ProfSys", d.ProfSys);
    order.InnerProfColor = Str(h, "InnerProfColor", d.InnerProfColor);
    order.OuterProfColor = Str(h, "OuterProfColor", d.OuterProfColor);
    order.FurnSys = Str(h, "FurnSys", d.FurnSys);
    order.FurnColor = Str(h, "FurnColor", d.FurnColor);
    order.Handle = Str(h, "Handle", d.Handle);
    order.FalzType = Int(h, "FalzType", d.FalzType);
    order.DornType = Int(h, "DornType", d.DornType);
    order.StulpType = Int(h, "StulpType", d.StulpType);
    order.OpenType = Int(h, "OpenType", d.OpenType);
    order.Material = Int(h, "Material", d.Material);
    order.PriceGroupNo = Int(h, "PriceGroupNo", d.PriceGroupNo);
    // The rate is narrowed to float for storage; OrderToJson shows it again through Float.
    order.NDSTax = static_cast<float>(Num(h, "NDSTax", d.NDSTax));
    order.TotalNDS = Bool(h, "TotalNDS", d.TotalNDS);
    order.ShowIncludingNDS = Bool(h, "ShowIncludingNDS", d.ShowIncludingNDS);
    order.Currency = Int(h, "Currency", d.Currency);
    order.Notes = Lines(h, "Notes");
}

// Applies one read position to a construction. The systems and types come from the construction's
// order when it has one, rather than from input.Fittings. After the outline is built, the second
// sash's DornType is applied only for a non-single arrangement, and the full fittings choice is
// applied only if the input gave one.
void BuildPosition(TokfConstruction& position, const TPositionInput& input)
{
    position.PosNo = input.PosNo;
    position.Name = input.Name;
    position.Number = input.Number;
    position.ObjectType = static_cast<std::uint8_t>(input.ObjectType);
    position.Included = input.Included;
    position.Note = input.Note;
    position.Arrangement = input.Arrangement;
    const TFittingsChoice& f = input.Fittings;
    if (TokfOrder* order = position.Order) {
        position.ProfSys = order->ProfSys;
        position.FurnSys = order->FurnSys;
        position.Color = order->FurnColor;
        position.FalzType = order->FalzType;
        position.StulpType = order->StulpType;
        position.OpenType = order->OpenType;
    }
    // The outline takes the first sash's DornType, which is the order's value unless a Fittings
    // sash gave its own.
    position.BuildOutline(input.Shape, f.First.DornType);
    if (input.Arrangement != arSingle)
        position.Flugel2.DornType = f.Second.DornType;
    if (input.HasFittings)
        position.SetFittings(f);
}

// Writes the order with its stored fields plus computed totals and, per position, the size,
// arrangement, price, cost and fittings. Every key written at the root, in each position, in
// Fittings and in each sash is listed in the matching key table, so the output passes
// ReadOrderInput's key checks. The computed keys are accepted there but ignored.
QJsonObject OrderToJson(const TokfOrder& order)
{
    QJsonObject o;
    o[QStringLiteral("Version")] = order.Version;
    o[QStringLiteral("No")] = order.No;
    o[QStringLiteral("AltNo")] = order.AltNo;
    o[QStringLiteral("Customer")] = order.Customer;
    o[QStringLiteral("Object")] = order.Object;
    o[QStringLiteral("Address")] = order.Address;
    o[QStringLiteral("Phone")] = order.Phone;
    o[QStringLiteral("Remark")] = order.Remark;
    o[QStringLiteral("Date")] = DateText(order.Date);
    o[QStringLiteral("DateChecked")] = order.DateChecked;
    o[QStringLiteral("ProfSys")] = order.ProfSys;
    o[QStringLiteral("InnerProfColor")] = order.InnerProfColor;
    o[QStringLiteral("OuterProfColor")] = order.OuterProfColor;
    o[QStringLiteral("FurnSys")] = order.FurnSys;
    o[QStringLiteral("FurnColor")] = order.FurnColor;
    o[QStringLiteral("Handle")] = order.Handle;
    o[QStringLiteral("FalzType")] = order.FalzType;
    o[QStringLiteral("DornType")] = order.DornType;
    o[QStringLiteral("StulpType")] = order.StulpType;
    o[QStringLiteral("OpenType")] = order.OpenType;
    o[QStringLiteral("Material")] = order.Material;
    o[QStringLiteral("PriceGroupNo")] = order.PriceGroupNo;
    o[QStringLiteral("NDSTax")] = Float(order.NDSTax);
    o[QStringLiteral("TotalNDS")] = order.TotalNDS;
    o[QStringLiteral("ShowIncludingNDS")] = order.ShowIncludingNDS;
    o[QStringLiteral("Currency")] = order.Currency;
    o[QStringLiteral("Notes")] = LinesArray(order.Notes);
    o[QStringLiteral("Currencies")] = CurrenciesJson(order.Currencies);
    o[QStringLiteral("TotalCost")] = MoneyNumber(order.TotalCost());
    o[QStringLiteral("TotalNDSSum")] = MoneyNumber(order.TotalNDSSum());
    o[QStringLiteral("TotalWithNDS")] = MoneyNumber(order.TotalWithNDS());

    QJsonArray positions;
    for (int i = 0; i < order.PositionCount(); ++i) {
        const TokfConstruction& c = order.Position(i);
        QJsonObject p;
        p[QStringLiteral("PosNo")] = c.PosNo;
        p[QStringLiteral("Name")] = c.Name;
        p[QStringLiteral("Number")] = c.Number;
        p[QStringLiteral("ObjectType")] = c.ObjectType;
        p[QStringLiteral("Included")] = c.Included;
        p[QStringLiteral("Note")] = LinesArray(c.Note);
        // The figure and the five sizes are read back from the construction through ShapeOf, the
        // same fields ReadPosition passes to ProposeShape.
        const TOutlineShape shape = ShapeOf(c);
        p[QStringLiteral("Figure")] = shape.Figure;
        p[QStringLiteral("B")] = shape.Width;
        p[QStringLiteral("H")] = shape.Height;
        p[QStringLiteral("X")] = shape.X;
        p[QStringLiteral("Y")] = shape.Y;
        // R is a float and goes through Float; the other sizes are written as ShapeOf gives them.
        p[QStringLiteral("R")] = Float(shape.Radius1);
        const TOverallSize size = c.OverallSize();
        p[QStringLiteral("Width")] = size.Width;
        p[QStringLiteral("Height")] = size.Height;
        p[QStringLiteral("Arrangement")] = c.Arrangement;
        p[QStringLiteral("Price")] = MoneyNumber(c.Price);
        p[QStringLiteral("Cost")] = MoneyNumber(c.Cost());
        QJsonObject f;
        f[QStringLiteral("FurnSys")] = c.FurnSys;
        f[QStringLiteral("ProfSys")] = c.ProfSys;
        f[QStringLiteral("Color")] = c.Color;
        f[QStringLiteral("FalzType")] = c.FalzType;
        f[QStringLiteral("StulpType")] = c.StulpType;
        f[QStringLiteral("OpenType")] = c.OpenType;
        f[QStringLiteral("ProfWidth")] = Float(c.ProfWidth);
        f[QStringLiteral("ProfThickness")] = Float(c.ProfThickness);
        // One sash for a single arrangement, two otherwise, the same test BuildPosition uses for
        // the second sash's DornType.
        QJsonArray sashes{SashToJson(c.Flugel1)};
        if (c.Arrangement != arSingle)
            sashes.append(SashToJson(c.Flugel2));
        f[QStringLiteral("Sashes")] = sashes;
        p[QStringLiteral("Fittings")] = f;
        positions.append(p);
    }
    o[QStringLiteral("Positions")] = positions;
    return o;
}

// Reads and checks a selection document. It needs exactly one of Orders and Entries, checks the
// header values and each reference, and keeps the root object in Header for ApplySelectionHeader.
TSelectionInput ReadSelectionInput(const QByteArray& json, const TKnownCode& known)
{
    TSelectionInput input;
    input.Header = ParseObject(json, QStringLiteral("выборки"));
    const TPlace root{QString(), QString(), QStringLiteral("выборки")};
    CheckObject(input.Header, SelectionKeys, root);
    const bool hasOrders = input.Header.contains(QLatin1String("Orders"));
    input.HasEntries = input.Header.contains(QLatin1String("Entries"));
    // Both keys present and both absent fail alike; the message is attached to Orders either way.
    if (hasOrders == input.HasEntries)
        root.Child(QStringLiteral("Orders")).Fail(QStringLiteral("нужен ровно один из ключей Orders и Entries"));
    CheckRange(input.Header, "NDSTax", 0, StoredLimits::MaxVatPercent, root, QStringLiteral("ставка НДС"));
    CheckCurrency(known, input.Header, root);
    const QStringList orders = Lines(input.Header, "Orders");
    // Each reference in Orders is checked on its own, so a failure names it by index, for example
    // "Orders[1]".
    for (int i = 0; i < orders.size(); ++i)
        if (ReferenceLeavesOrdersFolder(orders.at(i)))
            root.Child(QStringLiteral("Orders")).Item(i).Fail(QStringLiteral("ссылка «%1» ведёт за пределы папки заказов").arg(orders.at(i)));
    // An absent RoundMode reads as 0 and passes.
    const int roundMode = Int(input.Header, "RoundMode", 0);
    if (roundMode < 0 || roundMode > 1)
        root.Child(QStringLiteral("RoundMode")).Fail(QStringLiteral("режим округления должен быть 0 или 1"));
    input.Orders = Lines(input.Header, "Orders");
    const QJsonArray entries = input.Header.value(QLatin1String("Entries")).toArray();
    for (int i = 0; i < entries.size(); ++i) {
        const TPlace place = root.Child(QStringLiteral("Entries")).Item(i);
        if (!entries.at(i).isObject())
            place.Fail(KindText(TKind::Object));
        const QJsonObject e = entries.at(i).toObject();
        CheckObject(e, EntryKeys, place);
        // OrderFile must be non-empty, while PosNo must only be present: an empty PosNo text
        // passes the check below.
        if (Str(e, "OrderFile").isEmpty())
            place.Child(QStringLiteral("OrderFile")).Fail(QStringLiteral("не указан файл заказа"));
        if (ReferenceLeavesOrdersFolder(Str(e, "OrderFile")))
            place.Child(QStringLiteral("OrderFile")).Fail(QStringLiteral("ссылка «%1» ведёт за пределы папки заказов").arg(Str(e, "OrderFile")));
        if (!e.contains(QLatin1String("PosNo")))
            place.Child(QStringLiteral("PosNo")).Fail(QStringLiteral("не указан номер позиции"));
        // Included defaults to true when absent.
        input.Entries.push_back({Str(e, "OrderFile"), Str(e, "PosNo"), Bool(e, "Included", true)});
    }
    return input;
}

// Copies the checked header into the selection. No and Name are trimmed, Date keeps its current
// value when absent, Currency and NDSTax fall back to the given defaults, and PriceGroupNo is
// always set to 0, since SelectionKeys has no such key.
void ApplySelectionHeader(TokfOrderSelection& s, const TSelectionInput& input, int defaultCurrency, float defaultNDSTax)
{
    const QJsonObject& h = input.Header;
    s.No = Str(h, "No").trimmed();
    s.Name = Str(h, "Name").trimmed();
    s.Date = OleDate(h, "Date", s.Date);
    s.Currency = Int(h, "Currency", defaultCurrency);
    s.NDSTax = static_cast<float>(Num(h, "NDSTax", defaultNDSTax));
    s.PriceGroupNo = 0;
    s.RoundMode = static_cast<std::uint8_t>(Int(h, "RoundMode", 0));
    s.Note = Lines(h, "Note");
}

// Writes the selection header, its currencies and one object per entry. The entry objects carry
// the order number, the position number and name, the sizes, the count and the order file, as the
// selection stores them.
QJsonObject SelectionToJson(const TokfOrderSelection& s)
{
    QJsonObject o;
    o[QStringLiteral("Version")] = s.Version;
    o[QStringLiteral("No")] = s.No;
    o[QStringLiteral("Date")] = DateText(s.Date);
    o[QStringLiteral("Name")] = s.Name;
    o[QStringLiteral("Currency")] = s.Currency;
    o[QStringLiteral("NDSTax")] = Float(s.NDSTax);
    o[QStringLiteral("PriceGroupNo")] = s.PriceGroupNo;
    o[QStringLiteral("RoundMode")] = s.RoundMode;
    o[QStringLiteral("Note")] = LinesArray(s.Note);
    o[QStringLiteral("Currencies")] = CurrenciesJson(s.Currencies);
    QJsonArray entries;
    for (int i = 0; i < s.Count(); ++i) {
        const TokfOrderSelectionItem& e = s.Entry(i);
        entries.append(QJsonObject{
            {QStringLiteral("Included"), e.Included},
            {QStringLiteral("OrderNo"), e.OrderNo},
            {QStringLiteral("PosNo"), e.PosNo},
            {QStringLiteral("Width"), Float(e.Width)},
            {QStringLiteral("Height"), Float(e.Height)},
            {QStringLiteral("Number"), e.Number},
            {QStringLiteral("PosName"), e.PosName},
            {QStringLiteral("OrderFile"), e.OrderFile},
        });
    }
    o[QStringLiteral("Entries")] = entries;
    return o;
}
