/*
 * TTemporaryDemo installs the shipped demo into a temporary folder under a per-process name, so a
 * command can run when no configuration is registered. Needed tells whether that is the case, and
 * Install then does the work, returning false after printing the reason. When
 * TRegistry::StandInFile is non-empty, DIRAVIR_REGISTRY is pointed at a file in the temporary
 * folder, and the destructor restores it. Otherwise the destructor deletes the configuration key
 * named Name.
 */
#include "app/cli/temporary_demo.h"

#include <QCoreApplication>
#include <QFile>

#include "app/cli/command.h"
#include "catalog/demo_generator.h"
#include "config/installer.h"
#include "config/start_config.h"
#include "foundation/error.h"
#include "platform/registry/registry.h"

bool TTemporaryDemo::Needed()
{
    return RegisteredConfigurations().empty();
}

bool TTemporaryDemo::Install()
{
    // The demo catalogue is looked up first, so a failure here leaves the environment and the
    // registry untouched.
    const QString catalog = FindDemoCatalogDir();
    if (catalog.isEmpty()) {
        PrintErr(QStringLiteral("Не зарегистрировано ни одной конфигурации, а демо-каталог не найден; "
                                "укажите конфигурацию через --config\n"));
        return false;
    }
    if (!Dir.isValid()) {
        PrintErr(QStringLiteral("Невозможно создать временную папку!\r\n(%1)\n").arg(Dir.errorString()));
        return false;
    }
    // The previous value is saved so the destructor can restore the variable.
    if (!TRegistry::StandInFile().isEmpty()) {
        SavedRegistry = qgetenv("DIRAVIR_REGISTRY");
        qputenv("DIRAVIR_REGISTRY", QFile::encodeName(Dir.filePath(QStringLiteral("registry.ini"))));
        RegistryRedirected = true;
    }
    // The process id keeps simultaneous runs apart: process 4242 installs as "Демо 4242".
    Name = QStringLiteral("Демо %1").arg(QCoreApplication::applicationPid());
    try {
        // Set before installing, so a half-finished install still has its key deleted by the
        // destructor.
        Registered = true;
        InstallShippedDemo(Name, Dir.filePath(QStringLiteral("Demo")), false);
    } catch (const std::exception& e) {
        PrintErr(ErrorText(e) + QLatin1Char('\n'));
        return false;
    }
    return true;
}

TTemporaryDemo::~TTemporaryDemo()
{
    if (RegistryRedirected) {
        // An empty saved value unsets the variable again; the redirected registry file needs no
        // key deletion.
        if (SavedRegistry.isEmpty())
            qunsetenv("DIRAVIR_REGISTRY");
        else
            qputenv("DIRAVIR_REGISTRY", SavedRegistry);
        return;
    }
    if (!Registered)
        return;
    try {
        TRegistry reg;
        // The key is deleted only when the configurations key opens. Exceptions are caught because
        // a destructor must not throw.
        if (reg.OpenKey(DbConfigKey, false))
            reg.DeleteKey(Name);
    } catch (const std::exception&) {
        // The folder goes anyway; a key left behind names a configuration that no longer opens.
    }
}
