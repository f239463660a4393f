#pragma once

#include "engine/ui/group_chooser_dlg.h"

// Picks a catalogue complect (the list of additional complects): the complect groups on the left
// filter the complects by their group.
class TSelectComplectDlg : public TGroupChooserDlg
{
    Q_OBJECT
public:
    explicit TSelectComplectDlg(QWidget* parent = nullptr);

    // `expandGroup` -1 unfolds the whole tree, another code the first root and that group;
    // `selectGroup` -1 chooses the first node, another code that group (none when no group has it).
    bool Execute(TTable& table, const QString& keyField, const QString& caption, int expandGroup, int selectGroup,
                 const TLinkedField& linked, const QStringList& columns);

    // The complect groups as the tree shows them.
    static const QList<TGroupNode>& Groups();

protected:
    QString NodeFilter(const QTreeWidgetItem& node, int code) const override;
};
