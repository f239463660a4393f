#pragma once

#include "engine/ui/group_chooser_dlg.h"

class QComboBox;
class QLineEdit;

// Picks an article of the general catalogue: the article groups on the left filter the
// catalogue by its group; "Найти" moves to the first row whose search field starts with the text.
class TSelectArticleDlg : public TGroupChooserDlg
{
    Q_OBJECT
public:
    explicit TSelectArticleDlg(QWidget* parent = nullptr);

    // As the complect chooser, with the search text typed at the start and the field the rows
    // are first ordered (and searched) by.
    bool Execute(TTable& table, const QString& keyField, const QString& caption, int expandGroup, int selectGroup,
                 const TLinkedField& linked, const QString& searchText, const QString& sortField,
                 const QStringList& columns);

    static const QList<TGroupNode>& Groups();

    QComboBox* SearchFieldCombo; // "Искать по"
    QLineEdit* SearchEdit;       // "Найти"

protected:
    QString NodeFilter(const QTreeWidgetItem& node, int code) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OrderChanged(const QString& field) override;
    void showEvent(QShowEvent* event) override;

private:
    void Search(const QString& text);
};
