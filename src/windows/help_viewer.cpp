/*
 * A dialog wrapping one text browser that shows local help pages from the folder HelpDir finds.
 * Links open inside the browser, not in an outside program.
 */
#include "windows/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/messages.h"

THelpViewer::THelpViewer(QWidget* parent) : QDialog(parent), View(new QTextBrowser)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Справка"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    View->setObjectName(QStringLiteral("HelpBrowser"));
    View->setOpenLinks(true);
    View->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(View);
    resize(640, 560);
}

QString THelpViewer::HelpDir()
{
    const QString app = QCoreApplication::applicationDirPath();
    // The candidate folders are tried in order, relative to the executable and then to the working
    // directory. The first one holding index.html wins and is returned as a canonical path.
    for (const QString& dir :
         {app + QStringLiteral("/../share/diravir/help"), app + QStringLiteral("/../data/help"),
          app + QStringLiteral("/../../data/help"), QDir::currentPath() + QStringLiteral("/data/help")})
        if (QFileInfo::exists(dir + QStringLiteral("/index.html")))
            return QDir(dir).canonicalPath();
    return {};
}

bool THelpViewer::ShowPage(const QString& page)
{
    const QString dir = HelpDir();
    if (dir.isEmpty()) {
        ShowWarning(QStringLiteral("Справка не установлена: не найдена папка help с файлом index.html."));
        return false;
    }
    // A page missing from the folder falls back to index.html, so an unknown name still opens the
    // guide's front page.
    const QString file =
        QDir(dir).filePath(QFileInfo::exists(QDir(dir).filePath(page)) ? page : QStringLiteral("index.html"));
    View->setSource(QUrl::fromLocalFile(file));
    show();
    raise();
    activateWindow();
    return true;
}

QString THelpViewer::CurrentPage() const
{
    // Only the file name of the shown source, e.g. order.html, the same form ShowPage takes.
    return QFileInfo(View->source().toLocalFile()).fileName();
}
