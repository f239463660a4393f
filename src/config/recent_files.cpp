/*
 * Keeps a configuration's recent-file list as registry values "1" to "9" under one key; the list
 * is read and rewritten whole on each change.
 */
#include "config/recent_files.h"

#include <QDir>
#include <QFileInfo>

#include "config/start_config.h"
#include "platform/registry/registry.h"

namespace {

QString Normalized(const QString& path)
{
    // Absolute, cleaned and native, so "dir/../a.kfo" and "a.kfo" given from the same folder
    // compare equal.
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool SameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

} // namespace

TRecentFiles::TRecentFiles(const QString& configName)
{
    // A backslash would split the configuration's name into two keys.
    QString name = configName;
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    RegistryKey = RegistryBaseKey + QStringLiteral("\\RecentFiles\\") + name;
}

QStringList TRecentFiles::Files() const
{
    QStringList files;
    try {
        TRegistry reg;
        if (!reg.OpenKey(RegistryKey, false))
            return files;
        // Gaps in the numbering are skipped, so the list comes back without holes.
        for (int i = 1; i <= Capacity; ++i) {
            const QString path = reg.ReadString(QString::number(i));
            if (!path.isEmpty())
                files << path;
        }
    } catch (const std::exception&) {
        // A registry that fails to read gives an empty list, never an exception.
        files.clear();
    }
    return files;
}

void TRecentFiles::Add(const QString& path)
{
    const QString added = Normalized(path);
    QStringList files = Files();
    // A path found at position 5 moves to 1 and the others shift down; a new path pushes the ninth
    // one out.
    files.removeIf([&](const QString& file) { return SameFile(file, added); });
    files.prepend(added);
    Store(files.mid(0, Capacity));
}

void TRecentFiles::Remove(const QString& path)
{
    const QString removed = Normalized(path);
    QStringList files = Files();
    files.removeIf([&](const QString& file) { return SameFile(file, removed); });
    Store(files);
}

void TRecentFiles::Store(const QStringList& files)
{
    try {
        TRegistry reg;
        reg.OpenKey(RegistryKey, true);
        for (int i = 1; i <= Capacity; ++i) {
            const QString name = QString::number(i);
            // Values beyond the list's length are deleted, so a shorter list leaves no old entries
            // behind.
            if (i <= files.size())
                reg.WriteString(name, files.at(i - 1));
            else if (reg.ValueExists(name))
                reg.DeleteValue(name);
        }
    } catch (const std::exception&) {
        // The list is a convenience; the document itself was opened or saved all the same.
    }
}
