#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class TMainForm;
class TRecoveryStore;
class QWidget;

// Keeps a recovery copy of every changed document of the frame, at most the interval after the
// change, removes it when the document is saved or its window closes, drops all copies when the
// frame closes cleanly, and offers at the next start what a crash left behind.
class TRecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    // `interval` gives the seconds between copies; 0 writes none.
    TRecoveryKeeper(TMainForm& frame, const QString& folder, std::function<int()> interval);
    ~TRecoveryKeeper() override;

    // Copies the documents whose copy is due; with `now` every changed document at once.
    void Keep(bool now = false);
    // Offers the copies left by runs that crashed; run once at start.
    void OfferRecovery();
    TRecoveryStore& Store() { return *Copies; }

    // The offer's dialog: the rows chosen; tests answer it in its place.
    std::function<QList<int>(const QStringList& entries)> ChooseCopies;

private:
    struct TKept
    {
        QPointer<QWidget> Window;
        QString Id;
        QByteArray Digest; // of the bytes last copied; empty while there is no copy
        QDateTime Checked;
    };
    TKept& KeptFor(QWidget* window, const QString& fileName);
    void Forget(const QString& id);

    TMainForm& Frame;
    std::unique_ptr<TRecoveryStore> Copies;
    std::function<int()> Interval;
    QList<TKept> Kept;
    int NextId = 1;
    QTimer Poll;
};
