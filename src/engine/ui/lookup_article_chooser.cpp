#include "engine/ui/lookup_article_chooser.h"

#include <QApplication>

#include "catalog/ui/db_lookup2_dlg.h"
#include "foundation/ui/qt_messages.h"

bool TLookupArticleChooser::Choose(TTable& table, const QString& keyField, const QStringList& columns,
                                   const QString& caption, const QString& prompt)
{
    // A calculation may run under the hourglass; the user needs the arrow to choose.
    TArrowWhileModal arrow;
    TDBLookup2Dlg dialog(QApplication::activeWindow());
    return dialog.Execute(table, keyField, prompt, caption, {}, {}, columns);
}
