/*
 * Compiles a filter expression over one table's fields into a tree of nodes, then evaluates that
 * tree on a row of column storage or writes it as an SQL WHERE clause with bound values.
 * TFilterParser tokenizes the whole text first, then descends by precedence (OR, AND, NOT,
 * comparison), resolving field names, coercing literals to their field's kind and appending nodes
 * to the filter's node list, whose indices link parent to child and whose Root is the top.
 * Literals are numbered as they are met, so Bound can copy a compiled tree and put new values in
 * their places. CollectEqualities lists the field = value comparisons reachable through AND alone.
 */
#include "platform/db/filter.h"

#include <QDate>

#include "foundation/cp1251.h"
#include "foundation/error.h"

namespace {
// A quoted text set against a numeric field: a number, or a day number for a date field.
bool TextAsNumber(const TFieldDef& def, const QString& text, double& out)
{
    // Dates are tried as dd.MM.yyyy first, then as ISO: "01.02.2020" and "2020-02-01" give the
    // same day number; anything else sets 0 and fails.
    if (def.Type == TFieldType::Date) {
        QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        out = d.isValid() ? static_cast<double>(d.toJulianDay()) : 0;
        return d.isValid();
    }
    bool ok = false;
    // Blanks around the number are allowed, so " 12.5 " reads as 12.5.
    out = text.trimmed().toDouble(&ok);
    return ok;
}

// A number as written in a filter; whole numbers, the engine's sizes and codes, are read
// directly, which gives the same value as the general conversion.
bool NumberLiteral(const QString& text, double& out)
{
    const qsizetype n = text.size();
    qsizetype i = n > 0 && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) ? 1 : 0;
    // Up to 15 digits keep the value below 10^15, which a double holds exactly; an empty text, a
    // lone sign or a longer text goes to the general conversion instead.
    if (n - i < 1 || n - i > 15) {
        bool ok = false;
        out = text.toDouble(&ok);
        return ok;
    }
    const bool negative = text[0] == QLatin1Char('-');
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Any other character, such as a point or an exponent, hands the whole text to the general
        // conversion; "-42" stays here and gives -42.
        if (c < u'0' || c > u'9') {
            bool ok = false;
            out = text.toDouble(&ok);
            return ok;
        }
        v = v * 10 + (c - u'0');
    }
    out = negative ? -static_cast<double>(v) : static_cast<double>(v);
    return true;
}

enum class TTok { End, Name, QuotedName, String, Number, Op, LParen, RParen, And, Or, Not };

struct TToken
{
    TTok Kind = TTok::End;
    QString Text;
    qsizetype Pos = 0; // 1-based position in the filter text
};
} // namespace

// Recursive descent over the token list; every failure names the position in the text.
class TFilterParser
{
public:
    TFilterParser(const QString& text, const TTableDef& def, TFilter& out) : Src(text), Def(def), Out(out) {}

    void Run()
    {
        Tokenize();
        // Tokenize always ends the list with an End token, so front() exists even for empty text.
        if (Tokens.front().Kind == TTok::End)
            return; // a blank filter lets every row through
        Out.Root = ParseOr();
        // A complete expression followed by more tokens, such as "A=1 )", is an error rather than
        // being ignored.
        if (Cur().Kind != TTok::End)
            Fail(QStringLiteral("лишний текст"), Cur());
        // Equalities are collected only after a successful parse; a blank filter leaves the list
        // empty.
        Out.CollectEqualities(Out.Root);
    }

private:
    [[noreturn]] void Fail(const QString& what, const TToken& at) const
    {
        // The End token has a position past the text, so it is reported as the end of the
        // expression instead.
        const QString where = at.Kind == TTok::End ? QStringLiteral("в конце выражения")
                                                   : QStringLiteral("в позиции %1").arg(at.Pos);
        throw TError(QStringLiteral("Ошибка в выражении фильтра %1: %2\r\nФильтр: %3").arg(where, what, Src));
    }

    void Tokenize()
    {
        qsizetype i = 0;
        const qsizetype n = Src.size();
        while (true) {
            while (i < n && Src[i].isSpace())
                ++i;
            TToken t;
            // The position is taken before the token is consumed, so it points at the token's
            // first character.
            t.Pos = i + 1;
            if (i >= n) {
                Tokens.push_back(t);
                return;
            }
            const QChar c = Src[i];
            if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
                t.Kind = c == QLatin1Char('(') ? TTok::LParen : TTok::RParen;
                ++i;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                t.Kind = c == QLatin1Char('\'') ? TTok::String : TTok::QuotedName;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (Src[i] == c) {
                        // A doubled quote stands for one quote inside: 'O''Neil' gives O'Neil.
                        // Single quotes make a text value, double quotes a field name.
                        if (i + 1 < n && Src[i + 1] == c) {
                            t.Text += c;
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    t.Text += Src[i++];
                }
                if (!closed)
                    Fail(c == QLatin1Char('\'') ? QStringLiteral("не закрыта кавычка текста")
                                                : QStringLiteral("не закрыта кавычка имени поля"),
                         t);
            } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) &&
                                       i + 1 < n && (Src[i + 1].isDigit() || Src[i + 1] == QLatin1Char('.')))) {
                // A sign or point starts a number only when a digit or point follows, so a lone
                // "-" falls through to the invalid-character error. Several points are accepted
                // here and rejected when ParseOperand converts the text.
                t.Kind = TTok::Number;
                qsizetype j = i;
                if (Src[j] == QLatin1Char('-') || Src[j] == QLatin1Char('+'))
                    ++j;
                while (j < n && (Src[j].isDigit() || Src[j] == QLatin1Char('.')))
                    ++j;
                // Digits that run straight into a letter, as in "12abc", are refused rather than
                // split into a number and a name.
                if (j < n && (Src[j].isLetter() || Src[j] == QLatin1Char('_')))
                    Fail(QStringLiteral("неверное число"), t);
                t.Text = Src.mid(i, j - i);
                i = j;
            } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
                t.Kind = TTok::Op;
                t.Text = c;
                ++i;
                // '=' may follow any of the four characters and '>' only '<', which yields "<>"; a
                // lone "!" has no meaning and fails.
                if (i < n && (Src[i] == QLatin1Char('=') || (c == QLatin1Char('<') && Src[i] == QLatin1Char('>')))) {
                    t.Text += Src[i];
                    ++i;
                }
                if (t.Text == QLatin1String("!"))
                    Fail(QStringLiteral("неизвестная операция \"!\""), t);
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                qsizetype j = i;
                while (j < n && (Src[j].isLetterOrNumber() || Src[j] == QLatin1Char('_')))
                    ++j;
                t.Text = Src.mid(i, j - i);
                i = j;
                // Keywords are recognised in any letter case, so a field called and, or or not
                // must be written in double quotes.
                const QString low = t.Text.toLower();
                t.Kind = low == QLatin1String("and") ? TTok::And
                         : low == QLatin1String("or") ? TTok::Or
                         : low == QLatin1String("not") ? TTok::Not
                                                       : TTok::Name;
            } else {
                Fail(QStringLiteral("недопустимый символ \"%1\"").arg(c), t);
            }
            Tokens.push_back(t);
        }
    }

    const TToken& Cur() const { return Tokens[Pos]; }
    // Take never moves past the final End token, so reading beyond the end keeps returning End.
    const TToken& Take() { return Tokens[Pos < Tokens.size() - 1 ? Pos++ : Pos]; }

    // Nodes refer to one another by index into Out.Nodes; the new node's index is returned to its
    // parent.
    int Add(TFilter::TNode node)
    {
        Out.Nodes.push_back(std::move(node));
        return static_cast<int>(Out.Nodes.size() - 1);
    }

    // OR binds loosest, then AND, then NOT; both loops fold to the left, so "a=1 or b=2 or c=3"
    // becomes Or(Or(a,b),c).
    int ParseOr()
    {
        int left = ParseAnd();
        while (Cur().Kind == TTok::Or) {
            Take();
            TFilter::TNode n;
            n.Kind = TFilter::TNode::Or;
            n.Left = left;
            n.Right = ParseAnd();
            left = Add(std::move(n));
        }
        return left;
    }

    int ParseAnd()
    {
        int left = ParseNot();
        while (Cur().Kind == TTok::And) {
            Take();
            TFilter::TNode n;
            n.Kind = TFilter::TNode::And;
            n.Left = left;
            n.Right = ParseNot();
            left = Add(std::move(n));
        }
        return left;
    }

    int ParseNot()
    {
        // NOT recurses on itself, so "not not A=1" nests two nodes; parentheses add no node and
        // return the inner root.
        if (Cur().Kind == TTok::Not) {
            Take();
            TFilter::TNode n;
            n.Kind = TFilter::TNode::Not;
            n.Left = ParseNot();
            return Add(std::move(n));
        }
        if (Cur().Kind == TTok::LParen) {
            const TToken open = Take();
            const int inner = ParseOr();
            if (Cur().Kind != TTok::RParen)
                Fail(QStringLiteral("ожидается \")\" к скобке в позиции %1").arg(open.Pos), Cur());
            Take();
            return inner;
        }
        return ParseComparison();
    }

    TFilter::TOperand ParseOperand()
    {
        const TToken t = Take();
        TFilter::TOperand o;
        switch (t.Kind) {
        case TTok::Name:
        case TTok::QuotedName: {
            // Field names are matched without regard to letter case; an unknown name fails with
            // its position.
            o.Field = Def.FieldIndex(t.Text);
            if (o.Field < 0)
                throw TError(QStringLiteral("Поле [%1] не найдено в таблице %2 (позиция %3)\r\nФильтр: %4")
                                 .arg(t.Text, Def.FileName)
                                 .arg(t.Pos)
                                 .arg(Src));
            o.IsText = IsTextType(Def.Fields[o.Field].Type);
            return o;
        }
        case TTok::String:
            o.IsText = true;
            o.Text = t.Text;
            // Literals are numbered in the order the parser meets them; Bound expects its values
            // in that same order.
            o.Literal = Out.LiteralCount++;
            return o;
        case TTok::Number: {
            bool ok = false;
            o.Literal = Out.LiteralCount++;
            // This conversion also rejects texts like "1.2.3" that the tokenizer let through.
            o.Num = t.Text.toDouble(&ok);
            if (!ok)
                Fail(QStringLiteral("неверное число \"%1\"").arg(t.Text), t);
            return o;
        }
        default:
            // Fail does not return, so no value is needed after it.
            Fail(QStringLiteral("ожидается имя поля или значение"), t);
        }
    }

    // A literal set against a field takes the field's kind: text for text fields, a number
    // (dates as day numbers) for the others.
    void Coerce(const TFilter::TOperand& field, TFilter::TOperand& lit, const TToken& at)
    {
        // Only a literal set against a field of the other kind is changed; two fields, or a field
        // and a literal of its own kind, pass unchanged. The literal's text is kept alongside the
        // number.
        if (field.Field < 0 || lit.Field >= 0 || field.IsText == lit.IsText)
            return;
        const TFieldDef& def = Def.Fields[field.Field];
        // A number against a text field is refused; only text may become a number, as '01.02.2020'
        // against a date field becomes a day number.
        if (field.IsText)
            Fail(QStringLiteral("поле [%1] текстовое, а значение числовое").arg(def.Name), at);
        if (!TextAsNumber(def, lit.Text, lit.Num))
            Fail(def.Type == TFieldType::Date
                     ? QStringLiteral("неверная дата '%1' для поля [%2]").arg(lit.Text, def.Name)
                     : QStringLiteral("поле [%1] числовое, а значение '%2' не число").arg(def.Name, lit.Text),
                 at);
        lit.IsText = false;
    }

    int ParseComparison()
    {
        const TToken start = Cur();
        TFilter::TNode n;
        n.A = ParseOperand();
        const TToken op = Take();
        if (op.Kind != TTok::Op)
            Fail(QStringLiteral("ожидается операция сравнения"), op);
        static const std::pair<const char*, TFilter::TOp> ops[] = {
            {"=", TFilter::TOp::Eq},  {"==", TFilter::TOp::Eq}, {"<>", TFilter::TOp::Ne}, {"!=", TFilter::TOp::Ne},
            {"<", TFilter::TOp::Lt},  {">", TFilter::TOp::Gt},  {"<=", TFilter::TOp::Le}, {">=", TFilter::TOp::Ge}};
        bool known = false;
        // Every table entry is compared, so both spellings of equal and of not-equal map to the
        // same operation.
        for (const auto& [text, code] : ops)
            if (op.Text == QLatin1String(text)) {
                n.Op = code;
                known = true;
            }
        if (!known)
            Fail(QStringLiteral("неизвестная операция \"%1\"").arg(op.Text), op);
        const TToken second = Cur();
        n.B = ParseOperand();
        // Comparing two values, as in "1=1", is refused, so every comparison names at least one
        // field, which Bound and SqlOf rely on.
        if (n.A.Field < 0 && n.B.Field < 0)
            Fail(QStringLiteral("сравнение двух значений без поля"), start);
        // Both orders are tried so that the literal may stand on either side of the field.
        Coerce(n.A, n.B, second);
        Coerce(n.B, n.A, start);
        // Two fields of different kinds remain mismatched after coercion and fail here.
        if (n.A.IsText != n.B.IsText)
            Fail(QStringLiteral("сравнение текста с числом"), start);
        return Add(std::move(n));
    }

    const QString& Src;
    const TTableDef& Def;
    TFilter& Out;
    std::vector<TToken> Tokens;
    size_t Pos = 0;
};

std::shared_ptr<const TFilter> TFilter::Compile(const QString& text, const TTableDef& def)
{
    // A parse error is thrown out of Run, so a filter is returned only when the whole text
    // compiled.
    auto filter = std::make_shared<TFilter>();
    filter->Source = text;
    TFilterParser(text, def, *filter).Run();
    return filter;
}

std::shared_ptr<const TFilter> TFilter::Bound(const QString& text, const std::vector<TLiteral>& literals,
                                              const TTableDef& def) const
{
    // The new values must match the compiled literals one for one; a different count gives null
    // instead of a filter.
    if (static_cast<int>(literals.size()) != LiteralCount)
        return nullptr;
    // The copy keeps this filter's node tree; only the literal operands are rewritten.
    auto filter = std::make_shared<TFilter>(*this);
    filter->Source = text;
    for (TNode& n : filter->Nodes) {
        if (n.Kind != TNode::Cmp)
            continue;
        // Each comparison is checked from both sides, since a literal may stand left or right.
        for (auto [lit, other] : {std::pair{&n.A, &n.B}, std::pair{&n.B, &n.A}}) {
            if (lit->Literal < 0)
                continue;
            const TLiteral& value = literals[static_cast<size_t>(lit->Literal)];
            // An unquoted value is read as a number; a quoted one replaces the text and, when the
            // literal faces a numeric field (the other side is always a field), is converted the
            // way the parser would, so "01.02.2020" against a date becomes a day number. Any value
            // that does not convert gives null.
            if (!value.Quoted) {
                if (!NumberLiteral(value.Text, lit->Num))
                    return nullptr;
            } else {
                lit->Text = value.Text;
                if (!lit->IsText && !TextAsNumber(def.Fields[other->Field], value.Text, lit->Num))
                    return nullptr;
            }
        }
    }
    // The equalities were copied with the old values, so they are gathered again from the new
    // ones.
    filter->TopEqualities.clear();
    if (filter->Root >= 0)
        filter->CollectEqualities(filter->Root);
    return filter;
}

void TFilter::CollectEqualities(int node)
{
    // Only AND nodes are descended, and only = between exactly one field and one literal is
    // recorded, since a comparison under OR or NOT need not hold for every match: for "A='x' and
    // (B=1 or C=2)" only A is recorded.
    const TNode& n = Nodes[static_cast<size_t>(node)];
    if (n.Kind == TNode::And) {
        CollectEqualities(n.Left);
        CollectEqualities(n.Right);
    } else if (n.Kind == TNode::Cmp && n.Op == TOp::Eq && (n.A.Field < 0) != (n.B.Field < 0)) {
        const TOperand& field = n.A.Field >= 0 ? n.A : n.B;
        const TOperand& lit = n.A.Field >= 0 ? n.B : n.A;
        TopEqualities.push_back({field.Field, lit.IsText, lit.Text, lit.Num});
    }
}

bool TFilter::Matches(const std::vector<TColumn>& columns, size_t slot) const
{
    // A blank filter has no root and matches every row; slot picks the row within the columns.
    return Root < 0 || Eval(Root, columns, slot);
}

namespace {
template <typename T>
bool Compare(const T& a, const T& b, TFilter::TOp op)
{
    // Every operation is built from == and < alone: Gt swaps the sides, Le and Ge negate the
    // opposite test.
    switch (op) {
    case TFilter::TOp::Eq: return a == b;
    case TFilter::TOp::Ne: return !(a == b);
    case TFilter::TOp::Lt: return a < b;
    case TFilter::TOp::Gt: return b < a;
    case TFilter::TOp::Le: return !(b < a);
    case TFilter::TOp::Ge: return !(a < b);
    }
    return false;
}
} // namespace

bool TFilter::Eval(int node, const std::vector<TColumn>& columns, size_t slot) const
{
    const TNode& n = Nodes[static_cast<size_t>(node)];
    switch (n.Kind) {
    // AND and OR stop at the first side that decides the answer.
    case TNode::And: return Eval(n.Left, columns, slot) && Eval(n.Right, columns, slot);
    case TNode::Or: return Eval(n.Left, columns, slot) || Eval(n.Right, columns, slot);
    case TNode::Not: return !Eval(n.Left, columns, slot);
    case TNode::Cmp: break;
    }
    // The parser leaves both sides of a comparison the same kind, so checking A alone decides
    // between text and number.
    if (n.A.IsText) {
        const QString& a = n.A.Field >= 0 ? columns[static_cast<size_t>(n.A.Field)].TextAt(slot) : n.A.Text;
        const QString& b = n.B.Field >= 0 ? columns[static_cast<size_t>(n.B.Field)].TextAt(slot) : n.B.Text;
        // Equality compares the strings as they are, letter case included; only ordering converts
        // both sides, on every call.
        if (n.Op == TOp::Eq)
            return a == b;
        if (n.Op == TOp::Ne)
            return a != b;
        // Order of text follows the bytes of the code page the catalogue is kept in.
        return Compare(ToCp1251(a), ToCp1251(b), n.Op);
    }
    const double a = n.A.Field >= 0 ? columns[static_cast<size_t>(n.A.Field)].NumAt(slot) : n.A.Num;
    const double b = n.B.Field >= 0 ? columns[static_cast<size_t>(n.B.Field)].NumAt(slot) : n.B.Num;
    return Compare(a, b, n.Op);
}

QString TFilter::SqlWhere(const TTableDef& def, QVariantList& binds) const
{
    // A blank filter gives "1", a condition every row meets.
    return Root < 0 ? QStringLiteral("1") : SqlOf(Root, true, def, binds);
}

// A blank stored cell is NULL, which SQL compares as unknown where the filter compares '' or 0.
// An unknown comparison drops the row as false would under an even number of nots, as true
// would under an odd one; only where the filter's answer for the blank differs is IFNULL
// needed, which keeps the store's indexes usable for the other comparisons.
QString TFilter::SqlOf(int node, bool positive, const TTableDef& def, QVariantList& binds) const
{
    // positive is false under an odd number of NOTs: And and Or pass it on unchanged, Not flips
    // it.
    const TNode& n = Nodes[static_cast<size_t>(node)];
    // The marks are bound in the order they stand, so the sides are written left first.
    if (n.Kind == TNode::And || n.Kind == TNode::Or) {
        const QString left = SqlOf(n.Left, positive, def, binds);
        const QString right = SqlOf(n.Right, positive, def, binds);
        return QStringLiteral("(%1 %2 %3)").arg(left, n.Kind == TNode::And ? QStringLiteral("AND") : QStringLiteral("OR"), right);
    }
    if (n.Kind == TNode::Not)
        return QStringLiteral("NOT %1").arg(SqlOf(n.Left, !positive, def, binds));
    // Indexed by the TOp value, so this order has to follow the enumeration's.
    static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
    // When both sides are fields either cell may be blank, so both are always wrapped in IFNULL.
    const bool bothFields = n.A.Field >= 0 && n.B.Field >= 0;
    // The filter's answer when the field's cell is blank.
    bool blankAnswer = false;
    if (!bothFields) {
        const bool fieldFirst = n.A.Field >= 0;
        const TOperand& lit = fieldFirst ? n.B : n.A;
        if (n.A.IsText) {
            // The blank is an empty byte array compared with the literal's bytes, the same order
            // Eval uses for text.
            const QByteArray blank, value = ToCp1251(lit.Text);
            blankAnswer = fieldFirst ? Compare(blank, value, n.Op) : Compare(value, blank, n.Op);
        } else {
            // A blank number cell counts as 0: for "Qty > 5" the blank answer is 0 > 5, false.
            blankAnswer = fieldFirst ? Compare(0.0, lit.Num, n.Op) : Compare(lit.Num, 0.0, n.Op);
        }
    }
    // For "Qty > 5" with no NOT, blankAnswer false differs from positive true, so the plain column
    // is written and NULL drops the row as the filter would; under one NOT both are false, so
    // IFNULL(Qty, 0) keeps the blank row just as "not 0 > 5" does.
    const bool ifNull = bothFields || blankAnswer == positive;
    auto operand = [&](const TOperand& o, const TOperand& other) -> QString {
        if (o.Field < 0) {
            // A literal always faces a field, so other names the column whose type decides the
            // binding: dates go as "yyyy-MM-dd" text, other numbers as doubles.
            const TFieldType type = def.Fields[other.Field].Type;
            if (o.IsText)
                binds.append(o.Text.isEmpty() ? QStringLiteral("") : o.Text); // a null QString binds NULL
            else if (type == TFieldType::Date)
                binds.append(QDate::fromJulianDay(static_cast<qint64>(o.Num)).toString(QStringLiteral("yyyy-MM-dd")));
            else
                binds.append(o.Num);
            return QStringLiteral("?");
        }
        const TFieldDef& f = def.Fields[o.Field];
        // Double quotes inside a field name are doubled, so a"b is written "a""b".
        const QString name = QLatin1Char('"') + QString(f.Name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        if (!ifNull)
            return name;
        // Date cells default to '' like text, other numeric cells to 0.
        const bool text = IsTextType(f.Type) || f.Type == TFieldType::Date;
        return QStringLiteral("IFNULL(%1, %2)").arg(name, text ? QStringLiteral("''") : QStringLiteral("0"));
    };
    // The left side is built first so its value is bound before the right's, matching the order of
    // the marks.
    const QString left = operand(n.A, n.B);
    const QString right = operand(n.B, n.A);
    return QStringLiteral("%1 %2 %3").arg(left, QLatin1String(ops[static_cast<int>(n.Op)]), right);
}
