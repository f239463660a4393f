#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

// The offer after a crash: the documents whose unsaved changes can be brought back, each with a
// check box, all checked to begin with.
class TRecoveryDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TRecoveryDlg(const QStringList& entries, QWidget* parent = nullptr);

    QListWidget* List() const { return Entries; }
    // The rows checked, in list order.
    QList<int> Chosen() const;

    // Shows the offer; the rows chosen, none when the user declined.
    static QList<int> Run(const QStringList& entries, QWidget* parent);

private:
    QListWidget* Entries;
};
