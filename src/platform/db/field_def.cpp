/*
 * Looks up columns and indexes of a table definition by name regardless of letter case, builds the
 * folded key that stands in for a case-insensitive primary key, and turns a compact field list
 * into column definitions. FoldedKey goes through Primary, so both always see the same index: the
 * first one marked primary.
 */
#include "platform/db/field_def.h"

#include "foundation/error.h"

int TTableDef::FieldIndex(const QString& name) const
{
    for (qsizetype i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const TIndexDef* TTableDef::Primary() const
{
    // The list is scanned in order, so when more than one index is marked primary only the first
    // is ever returned.
    for (const auto& index : Indexes)
        if (index.Primary)
            return &index;
    return nullptr;
}

const TIndexDef* TTableDef::FoldedKey() const
{
    const TIndexDef* primary = Primary();
    return primary && primary->CaseInsensitive ? primary : nullptr;
}

QString TTableDef::FoldKey(const QStringList& texts)
{
    QStringList folded;
    for (const QString& text : texts)
        folded << text.toCaseFolded();
    // The parts are joined by a separator character, so keys ("ab","c") and ("a","bc") differ
    // unless a text holds that character itself.
    return folded.join(QChar(0x1F));
}

const TIndexDef* TTableDef::Index(const QString& name) const
{
    // Skips the primary index even when its name would match, so only secondary indexes are found
    // here.
    for (const auto& index : Indexes)
        if (!index.Primary && index.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

QList<TFieldDef> ParseFieldList(const QString& fieldList)
{
    QList<TFieldDef> fields;
    const QStringList items = fieldList.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        // The last colon splits name from type, so "Code:A10" gives name Code and type A10; a
        // colon at the start (no name) or at the end (no type) is malformed.
        const qsizetype colon = item.lastIndexOf(QLatin1Char(':'));
        if (colon <= 0 || colon == item.size() - 1)
            throw TError(QStringLiteral("Неверное описание поля [%1]").arg(item));
        TFieldDef f;
        f.Name = item.left(colon);
        const QString type = item.mid(colon + 1);
        const QChar kind = type.at(0);
        const QString arg = type.mid(1);
        bool ok = true;
        switch (kind.unicode()) {
        // Text and decimal need a number after the letter: "A" alone or "Nx" leaves ok false and
        // fails. The other letters take no number and ignore whatever follows them.
        case 'A': f.Type = TFieldType::Text; f.Size = arg.toInt(&ok); break;
        case 'M': f.Type = TFieldType::Memo; break;
        case 'S': f.Type = TFieldType::Int16; break;
        case 'I': f.Type = TFieldType::Int32; break;
        case '+': f.Type = TFieldType::AutoInc; break;
        case 'N': f.Type = TFieldType::Decimal; f.Decimals = arg.toInt(&ok); break;
        case '$': f.Type = TFieldType::Money; break;
        case 'D': f.Type = TFieldType::Date; break;
        case 'L': f.Type = TFieldType::Logical; break;
        default: ok = false;
        }
        if (!ok)
            throw TError(QStringLiteral("Неверное описание поля [%1]").arg(item));
        fields.append(f);
    }
    return fields;
}
