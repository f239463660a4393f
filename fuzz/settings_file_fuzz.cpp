// Loads the settings from an arbitrary settings file (OKFurniture.ini) of a configuration in a
// scratch folder, with a registry file of its own. A damaged file may only be refused with TError;
// settings that load must save and load again to the same values.
// Seeds: fuzz/corpus/settings_file, the demo configuration's settings file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "config/setup.h"
#include "foundation/error.h"
#include "model_fuzz_support.h"

namespace {

QTemporaryDir* Scratch = nullptr;

TStartConfig Configuration()
{
    TStartConfig config;
    config.CatalogDir = Scratch->filePath(QStringLiteral("Catalog"));
    config.ServerDir = Scratch->filePath(QStringLiteral("Server"));
    config.ReportDir = Scratch->filePath(QStringLiteral("Report"));
    config.DeriveFolders();
    return config;
}

// Every value the file gives, as the program sees it.
QStringList Values(const TokfSetup& s)
{
    QStringList values{s.FirmName,     s.FirmLogo,          s.FirmAddress,       s.FirmJustAddress, s.FirmZipCode,
                       s.FirmPhone1,   s.FirmPhone2,        s.FirmPhone3,        s.FirmFax,         s.FirmEMail,
                       s.FirmInternet, s.FirmINN,           s.FirmAccount,       s.FirmDirector,    s.FirmBookKeeper,
                       s.DefProfSys,   s.DefInnerProfColor, s.DefOuterProfColor, s.DefFurnSys,      s.DefFurnColor,
                       s.DefHandle,    s.ReportLogo,        s.FtpHost,           s.FtpUserName,     s.FtpPassword,
                       s.FtpDir};
    for (const double number :
         {double(s.DefFurnSysGroup), double(s.DefMaterial), double(s.CurCurrency), double(s.PriceGrpNo),
          double(s.NDSTax), double(s.TotalNDS), double(s.ShowIncludingNDS), double(s.DefFalzType),
          double(s.DefDornType), double(s.DefStulpFalzType), double(s.DefFlugelType), double(s.DefProfWidth),
          double(s.DefProfThickness), double(s.UserDefineHeight), double(s.FtpPort), double(s.FtpUpload)})
        values << QString::number(number, 'g', 17);
    return values + s.PriceGroupNames;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static TFuzzMessages messages;
    InstallMessageHandler(&messages);
    // Every run writes the file and the registry: on a memory file system, where syncs cost
    // nothing, the fuzzer runs some thirty times faster than on a disk.
    static QTemporaryDir scratch(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                                     ? QStringLiteral("/dev/shm/diravir-settings-fuzz-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/diravir-settings-fuzz-XXXXXX"));
    Scratch = &scratch;
    qputenv("DIRAVIR_REGISTRY", scratch.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
    QDir().mkpath(Configuration().CatalogDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const TStartConfig config = Configuration();
    {
        QFile file(config.SettingsFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QStringList loaded;
    try {
        TokfSetup setup(config);
        if (!setup.Loaded)
            std::abort(); // the file is there
        loaded = Values(setup);
        setup.Save();
    } catch (const TError&) {
        return 0;
    }
    // What was loaded and saved loads again, the same.
    try {
        const TokfSetup again(config);
        if (!again.Loaded || Values(again) != loaded)
            std::abort();
    } catch (const TError&) {
        std::abort();
    }
    return 0;
}
