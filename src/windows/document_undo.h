#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>

// The undo history of one document window. A step keeps the document as its stored bytes before
// and after a command, so that undo and redo restore exactly what was there, whatever the command
// touched. The history holds at most MaxSteps steps and MaxBytes bytes; the oldest go first. The
// document counts as saved exactly while the history stands where it was last saved.
class TDocumentUndo : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxSteps = 100;
    static constexpr qint64 MaxBytes = 50LL * 1024 * 1024;

    // `bytes` writes the document, `apply` replaces it with written bytes and shows it.
    TDocumentUndo(std::function<QByteArray()> bytes, std::function<void(const QByteArray&)> apply,
                  QObject* parent = nullptr);

    QUndoStack& Stack() { return History; }
    // Bytes the steps hold (before and after of every step).
    qint64 HeldBytes() const;

    // Closes a command: a step named `name` ("удаление позиции") from the document as the history
    // last knew it to the document as it is now; nothing when the two are the same bytes.
    void Commit(const QString& name);
    // The document was saved as it is now.
    void MarkSaved();
    // Loaded or reloaded from its file, or set up anew (saved unless `saved` is false): the
    // history starts here, so undo never reaches back past the file.
    void Restart(bool saved = true);

    // Undo and redo apply bytes; true while they do, so that the window does not record the
    // restoring as a change of its own.
    bool Applying() const { return ApplyingBytes; }
    void Apply(const QByteArray& bytes);

signals:
    // The document became saved or changed by moving through the history.
    void SavedChanged(bool saved);

private:
    void KeepWithinBounds();

    QUndoStack History;
    std::function<QByteArray()> Bytes;
    std::function<void(const QByteArray&)> ApplyBytes;
    // The document as the history last knew it: the state before the next step.
    QByteArray Baseline;
    bool ApplyingBytes = false;
    bool Rebuilding = false;
};

// One command as a step of the history: when it goes, whatever the command changed (also when
// it failed half-way) becomes a step under its name.
class TUndoStep
{
public:
    TUndoStep(TDocumentUndo& undo, QString name) : Undo(undo), Name(std::move(name)) {}
    ~TUndoStep() { Undo.Commit(Name); }
    TUndoStep(const TUndoStep&) = delete;
    TUndoStep& operator=(const TUndoStep&) = delete;

private:
    TDocumentUndo& Undo;
    QString Name;
};
