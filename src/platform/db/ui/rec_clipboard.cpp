/*
 * Keeps one process-wide set of records copied from a table and pastes them back as rows of that
 * same table. Copy stores the source table, the prompt and the names of the asked and random-key
 * fields; Paste reads them, asks through the replaceable Ask callback once per record and fills
 * the numbering and key fields as it goes.
 */
#include "platform/db/ui/rec_clipboard.h"

#include <QApplication>
#include <QInputDialog>
#include <QRandomGenerator>

#include "platform/db/table.h"
#include "platform/db/ui/data_grid.h"

TRecClipBoard& TRecClipBoard::Instance()
{
    static TRecClipBoard clipboard;
    return clipboard;
}

TRecClipBoard::TRecClipBoard()
{
    // The default asker opens a text dialog over the active window; cancelling returns false,
    // which ends a paste.
    Ask = [](const QString& prompt, QString& answer) {
        bool ok = false;
        answer = QInputDialog::getText(QApplication::activeWindow(), QString(), prompt, QLineEdit::Normal, QString(), &ok);
        return ok;
    };
}

void TRecClipBoard::Clear()
{
    Recs.clear();
    SourceTable = nullptr;
}

qint64 TRecClipBoard::RandomKey()
{
    auto* random = QRandomGenerator::global();
    // Computes a * 10000 + b with a below 213000 and b below 9999; a = 5 and b = 42 give 50042,
    // and every result stays below 2,130,000,000.
    return static_cast<qint64>(random->bounded(213000)) * 10000 + random->bounded(9999);
}

void TRecClipBoard::Copy(TTable& table, const QStringList& fields, const QString& prompt, const QString& askedField,
                         const QString& randomKeyField, TDataGrid* grid, bool excluding)
{
    if (!table.Active() || table.IsEmpty())
        return;
    // Earlier records are dropped only once the table is known to have a row; an inactive or empty
    // table leaves the clipboard as it was.
    Recs.clear();
    SourceTable = &table;
    Prompt = prompt;
    AskedField = askedField;
    RandomKeyField = randomKeyField;

    QList<TField*> copied;
    // With excluding set, every data field is kept except those named, compared
    // case-insensitively; an explicit list keeps its own order and drops unknown or non-data
    // names.
    if (fields.isEmpty() || excluding) {
        for (int i = 0; i < table.FieldCount(); ++i) {
            TField& f = table.Fields(i);
            if (f.Kind() == TField::Data && !(excluding && fields.contains(f.FieldName(), Qt::CaseInsensitive)))
                copied << &f;
        }
    } else {
        for (const QString& name : fields)
            if (TField* f = table.FindField(name); f && f->Kind() == TField::Data)
                copied << f;
    }
    const auto copyCurrent = [&] {
        TCustomRec rec;
        rec.Source = &table;
        for (TField* f : copied)
            rec.Fields << TRecField{f->FieldName(), f->Value()};
        Recs << rec;
    };

    const QList<int> marked = grid ? grid->MarkedRows() : QList<int>();
    if (marked.isEmpty()) {
        copyCurrent();
        return;
    }
    const qint64 back = table.Bookmark();
    table.DisableControls();
    for (int row : marked) {
        // Marked rows are zero-based and record numbers one-based, hence row + 1; the walk ends
        // back on the bookmarked row.
        table.SetRecNo(row + 1);
        copyCurrent();
    }
    table.GotoBookmark(back);
    table.EnableControls();
    grid->ClearMarks();
}

int TRecClipBoard::Paste(TTable& table, bool postSingle, int startNumber, const QString& numberField, TPasteMode mode)
{
    if (Recs.isEmpty() || SourceTable.data() != &table || !table.Active())
        return 0;
    int pasted = 0;
    int number = startNumber;
    // Three records are each posted; a single record stays open in insert or edit unless
    // postSingle is set.
    const bool postEach = Recs.size() > 1 || postSingle;
    for (const TCustomRec& rec : Recs) {
        QString asked;
        // The value is asked for before the row is opened, so a cancel or an empty answer stops
        // before the row is opened, and the count returned covers only the records already pasted.
        if (!AskedField.isEmpty() && (!Ask(Prompt, asked) || asked.isEmpty()))
            break;
        if (mode == pmOverwrite)
            table.Edit();
        else
            table.Append(); // rows are placed by the table's order either way
        for (const TRecField& f : rec.Fields) {
            TField* target = table.FindField(f.Name);
            if (target && !target->ReadOnly())
                target->SetValue(f.Value);
        }
        // These are set after the copied values and override them; numbering from startNumber 5
        // over three records gives 5, 6 and 7.
        if (!AskedField.isEmpty())
            table.FieldByName(AskedField).SetValue(asked);
        if (!RandomKeyField.isEmpty())
            table.FieldByName(RandomKeyField).SetValue(RandomKey());
        if (!numberField.isEmpty())
            table.FieldByName(numberField).SetValue(number++);
        if (postEach)
            table.Post();
        ++pasted;
    }
    return pasted;
}
