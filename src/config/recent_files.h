#pragma once

#include <QString>
#include <QStringList>

// The orders and selections last opened or saved in one configuration, newest first, kept in the
// per-user registry so that the list follows the user from run to run. A registry that cannot be
// read or written only costs the list: opening and saving never fail for its sake.
class TRecentFiles
{
public:
    static constexpr int Capacity = 9;

    explicit TRecentFiles(const QString& configName);

    QStringList Files() const;
    // Puts the file first; the same file further down goes, and so does the one beyond the ninth.
    void Add(const QString& path);
    void Remove(const QString& path);

    // "\SoftWare\...\RecentFiles\<configuration>".
    const QString& Key() const { return RegistryKey; }

private:
    void Store(const QStringList& files);

    QString RegistryKey;
};
