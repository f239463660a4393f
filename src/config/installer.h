#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Sets up a database configuration for the current user, as the Windows installation did: the
// folders under one root, the catalogue, the registry and report stores, a settings file with
// workable defaults and the configuration's registry key.
struct TInstallOptions
{
    QString ConfigName;
    QString Root;
    QString CatalogFrom; // Paradox or CSV catalogue to import; empty: keep or create an empty one
    QString ReportsFrom; // report templates to copy and register (reports.csv); empty: none
    int Codepage = 0;    // for Paradox tables without a code page in their header
    bool MakeDefault = false;
    bool Force = false;  // replace an existing catalogue
    // PostgreSQL databases in place of the folders' stores (OKFRegistryURL, OKFCatalogURL,
    // OKFReportURL); empty keeps what the configuration recorded before, NoUrl removes it so that
    // the folders' store serves again. Never with a password.
    QString RegistryUrl;
    QString CatalogUrl;
    QString ReportUrl;
    static inline const QString NoUrl = QStringLiteral("none");
};

// Returns the lines that tell what was done; raises TError when the configuration cannot be set
// up (a second run over the same root only fills in what is missing).
QStringList InstallConfiguration(const TInstallOptions& options);

// The shipped demo catalogue with its settings file and report templates installed under `root`
// as the configuration `name`, as the installation of a workshop would set one up; the lines of
// InstallConfiguration, which it raises like. Empty, with nothing done, when no demo catalogue is
// shipped.
QStringList InstallShippedDemo(const QString& name, const QString& root, bool makeDefault);

struct TConfigurationInfo
{
    QString Name;
    QString CatalogDir;
    QString ServerDir;
    QString ReportDir;
    QString TempDir;
    QString RegistryUrl;
    QString CatalogUrl;
    QString ReportUrl;
    bool IsDefault = false;
};
// The configurations registered for the current user, in registry order.
std::vector<TConfigurationInfo> RegisteredConfigurations();
