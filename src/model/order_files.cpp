/*
 * Maps between the full paths of order files and the stored references to them, and finds a stored
 * path on the local file system. A path inside the orders folder is shortened to "%" plus the rest
 * of the path. The folder is the start-up configuration's unless SetOrdersFolder set an override.
 * The header's default arguments read that folder anew at each call.
 */
#include "model/order_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "config/start_config.h"
#include "foundation/cp1251.h"
#include "foundation/path_helpers.h"

namespace {
// An empty value means no override is set.
QString FolderOverride;
}

QString OrdersFolder() { return FolderOverride.isEmpty() ? StartConfig().OrdersDir : FolderOverride; }

void SetOrdersFolder(const QString& folder) { FolderOverride = folder; }

QString OrderFileReference(const QString& path, const QString& ordersFolder)
{
    const QString upper = UpperCp1251(path);
    // A reference that is already shortened comes back upper-cased but otherwise as it was.
    if (upper.startsWith(QLatin1Char('%')))
        return upper;
    const QString folder = UpperCp1251(TrimFolder(ordersFolder));
    // A separator must follow the folder's name, so a sibling folder whose name merely begins with
    // it is not shortened.
    if (!folder.isEmpty() && upper.size() > folder.size() + 1 && upper.startsWith(folder)
        && IsPathSeparator(upper.at(folder.size())))
        return QLatin1Char('%') + upper.mid(folder.size() + 1);
    return upper;
}

QString OrderFilePath(const QString& reference, const QString& ordersFolder)
{
    if (reference.startsWith(QLatin1Char('%')))
        return UpperCp1251(TrimFolder(ordersFolder) + QLatin1Char('\\') + reference.mid(1));
    return UpperCp1251(reference);
}

bool ReferenceLeavesOrdersFolder(const QString& reference)
{
    if (!reference.startsWith(QLatin1Char('%')))
        return false;
    // Both separators split the path, so ".." is found after either one.
    const QStringList parts = reference.mid(1).split(QRegularExpression(QStringLiteral("[\\\\/]")));
    return parts.contains(QStringLiteral(".."));
}

QString LocateStoredFile(const QString& path)
{
    QString native = path;
#ifndef Q_OS_WIN
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    // The exact path is tried first, and an empty path is returned as it is.
    if (native.isEmpty() || QFileInfo::exists(native))
        return native;
    const QStringList parts = native.split(QLatin1Char('/'));
    // An absolute path keeps "/" as its root.
    QString current = parts.first().isEmpty() ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty())
            continue;
        // A relative path starts from the current working directory.
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        QString found;
        if (dir.exists(part))
            found = part;
        else {
            const QString wanted = UpperCp1251(part);
            // Hidden and system entries are searched too, and the first case-insensitive match
            // wins.
            for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                if (UpperCp1251(entry) == wanted) {
                    found = entry;
                    break;
                }
        }
        // If any part has no match, the whole native path is returned unchanged.
        if (found.isEmpty())
            return native;
        current = current.isEmpty() ? found : (current.endsWith(QLatin1Char('/')) ? current + found : current + QLatin1Char('/') + found);
    }
    return current;
}
