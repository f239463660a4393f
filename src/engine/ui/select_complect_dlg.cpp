/*
 * Builds the complect chooser: one root that shows every complect, with the complect groups under
 * it, each of which filters the table by its exact group code. Everything else comes from the
 * shared group chooser.
 */
#include "engine/ui/select_complect_dlg.h"

const QList<TGroupNode>& TSelectComplectDlg::Groups()
{
    // The root's code is -1, meaning no code, so it gets no NodeFilter of its own. The list is
    // built once and shared.
    static const QList<TGroupNode> groups = {
        {QStringLiteral("Все комплекты"),
         -1,
         {{QStringLiteral("Комплект оконный"), 10},
          {QStringLiteral("Комплект дверной"), 11},
          {QStringLiteral("Комплект универсальный"), 12},
          {QStringLiteral("Петля оконная"), 20},
          {QStringLiteral("Петля дверная"), 21},
          {QStringLiteral("Петля универсальная"), 22},
          {QStringLiteral("Ручка оконная"), 30},
          {QStringLiteral("Ручка дверная"), 31},
          {QStringLiteral("Ручка универсальная"), 32},
          {QStringLiteral("Замок оконный"), 40},
          {QStringLiteral("Замок дверной"), 41},
          {QStringLiteral("Замок универсальный"), 42},
          {QStringLiteral("Цилиндр"), 43},
          {QStringLiteral("Доводчик"), 50},
          {QStringLiteral("Фрамужный механизм"), 60},
          {QStringLiteral("Прочее"), 70}}},
    };
    return groups;
}

TSelectComplectDlg::TSelectComplectDlg(QWidget* parent)
    : TGroupChooserDlg(QStringLiteral("Список комплектов"), Groups(), parent)
{
    setObjectName(QStringLiteral("SelectComplectDlg"));
}

bool TSelectComplectDlg::Execute(TTable& table, const QString& keyField, const QString& caption, int expandGroup,
                                 int selectGroup, const TLinkedField& linked, const QStringList& columns)
{
    // Passes no callback, since this chooser adds nothing above the grid.
    return Run(table, keyField, caption, expandGroup, selectGroup, linked, columns, {});
}

QString TSelectComplectDlg::NodeFilter(const QTreeWidgetItem&, int code) const
{
    // The node is ignored: every coded node here is a leaf, so an exact match is enough.
    return QStringLiteral("Group=%1").arg(code);
}
