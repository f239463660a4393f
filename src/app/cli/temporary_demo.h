#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The shipped demo catalogue as a database configuration of its own for one run, so that the
// demo and the benchmark work on a machine where no configuration is registered. Where a file
// stands in for the registry, the run gets a registry file of its own and the user's is never
// touched; with the real registry the configuration's key is removed again at exit, as is the
// folder with its catalogue.
class TTemporaryDemo
{
public:
    TTemporaryDemo() = default;
    ~TTemporaryDemo();
    TTemporaryDemo(const TTemporaryDemo&) = delete;
    TTemporaryDemo& operator=(const TTemporaryDemo&) = delete;

    // Whether a run without --config needs it: no configuration is registered.
    static bool Needed();
    // Installs and registers it; false after the message on standard error.
    bool Install();
    // The name to open it by (--config).
    QString ConfigName() const { return Name; }

private:
    QTemporaryDir Dir;
    QString Name;
    bool RegistryRedirected = false;
    QByteArray SavedRegistry;
    bool Registered = false;
};
