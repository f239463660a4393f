#include "windows/document_undo.h"

#include <vector>

namespace {

class TBytesStep : public QUndoCommand
{
public:
    TBytesStep(TDocumentUndo& owner, const QString& name, QByteArray before, QByteArray after)
        : QUndoCommand(name),
          Owner(owner),
          Before(std::move(before)),
          After(std::move(after))
    {
    }
    // The command itself has changed the document when the step is pushed.
    void redo() override
    {
        if (Done)
            Owner.Apply(After);
        Done = true;
    }
    void undo() override { Owner.Apply(Before); }
    qint64 Size() const { return Before.size() + After.size(); }

    TDocumentUndo& Owner;
    QByteArray Before;
    QByteArray After;
    bool Done = false;
};

} // namespace

TDocumentUndo::TDocumentUndo(std::function<QByteArray()> bytes, std::function<void(const QByteArray&)> apply,
                             QObject* parent)
    : QObject(parent),
      Bytes(std::move(bytes)),
      ApplyBytes(std::move(apply))
{
    History.setUndoLimit(MaxSteps);
    connect(&History, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (!Rebuilding)
            emit SavedChanged(clean);
    });
}

qint64 TDocumentUndo::HeldBytes() const
{
    qint64 total = 0;
    for (int i = 0; i < History.count(); ++i)
        total += static_cast<const TBytesStep*>(History.command(i))->Size();
    return total;
}

void TDocumentUndo::Commit(const QString& name)
{
    if (ApplyingBytes)
        return;
    QByteArray after = Bytes();
    if (after == Baseline)
        return;
    History.push(new TBytesStep(*this, name, Baseline, after));
    Baseline = std::move(after);
    KeepWithinBounds();
}

// The oldest steps go until the rest fit. The history cannot drop its first steps, so it is
// built again from the steps that stay, all of them done (a new step has just dropped any redo).
void TDocumentUndo::KeepWithinBounds()
{
    if (HeldBytes() <= MaxBytes || History.count() < 2)
        return;
    struct TKept
    {
        QString Name;
        QByteArray Before, After;
    };
    const int clean = History.cleanIndex();
    std::vector<TKept> steps;
    for (int i = 0; i < History.count(); ++i) {
        const auto* step = static_cast<const TBytesStep*>(History.command(i));
        steps.push_back({step->text(), step->Before, step->After});
    }
    qint64 total = 0;
    size_t first = steps.size();
    while (first > 0 && total + steps[first - 1].Before.size() + steps[first - 1].After.size() <= MaxBytes) {
        total += steps[first - 1].Before.size() + steps[first - 1].After.size();
        --first;
    }
    // The newest step stays even when it alone is larger than the bound: the last command can
    // always be undone.
    first = std::min(first, steps.size() - 1);
    const bool wasClean = History.isClean();
    Rebuilding = true;
    History.clear();
    for (size_t i = first; i < steps.size(); ++i) {
        if (clean == static_cast<int>(i))
            History.setClean();
        History.push(new TBytesStep(*this, steps[i].Name, steps[i].Before, steps[i].After));
    }
    if (clean == static_cast<int>(steps.size()))
        History.setClean();
    else if (clean < static_cast<int>(first) || clean > static_cast<int>(steps.size()))
        History.resetClean();
    Rebuilding = false;
    if (History.isClean() != wasClean)
        emit SavedChanged(History.isClean());
}

void TDocumentUndo::MarkSaved()
{
    History.setClean();
}

void TDocumentUndo::Restart(bool saved)
{
    Rebuilding = true;
    History.clear();
    if (!saved)
        History.resetClean();
    Rebuilding = false;
    Baseline = Bytes();
    emit SavedChanged(History.isClean());
}

void TDocumentUndo::Apply(const QByteArray& bytes)
{
    ApplyingBytes = true;
    try {
        ApplyBytes(bytes);
    } catch (...) {
        ApplyingBytes = false;
        throw;
    }
    ApplyingBytes = false;
    Baseline = bytes;
}
