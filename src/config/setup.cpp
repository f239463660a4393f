/*
 * Loads and saves the program settings held in a TokfSetup. Firm details, new-order defaults, tax,
 * currency and FTP account come from the configuration's settings file; window states and options
 * come from the per-user registry. Tables of member pointers let the load and save code walk the
 * same key lists. Loading happens once in the constructor, and Save writes back only when that
 * load found the file. The single process-wide instance is reached through Setup() after
 * InstallSetup, and helper functions convert hex-stored texts and reals so that what is written
 * reads back the same.
 */
#include "config/setup.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "config/ini_file.h"
#include "foundation/cp1251.h"
#include "foundation/error.h"
#include "foundation/formats.h"
#include "foundation/messages.h"
#include "foundation/text_helpers.h"
#include "foundation/wait_guard.h"
#include "platform/registry/registry.h"

namespace {

// The process-wide settings, set and cleared by InstallSetup and not owned here.
TokfSetup* Installed = nullptr;

const QString Firm = QStringLiteral("Firm");
const QString Money = QStringLiteral("Money");
const QString Tax = QStringLiteral("Tax");
const QString Defaults = QStringLiteral("Defaults");
const QString Ftp = QStringLiteral("FTP");

// The firm keys with their fields, in the order they are read and written.
struct TFirmKey
{
    const char* Key;
    QString TokfSetup::*Field;
};
// LoadFile and SaveFile both iterate this table, so adding a row makes a firm key both read and
// written.
const TFirmKey FirmKeys[] = {
    {"Name", &TokfSetup::FirmName},       {"Logo", &TokfSetup::FirmLogo},
    {"Address", &TokfSetup::FirmAddress}, {"JustAddress", &TokfSetup::FirmJustAddress},
    {"ZipCode", &TokfSetup::FirmZipCode}, {"Phone1", &TokfSetup::FirmPhone1},
    {"Phone2", &TokfSetup::FirmPhone2},   {"Phone3", &TokfSetup::FirmPhone3},
    {"Fax", &TokfSetup::FirmFax},         {"EMail", &TokfSetup::FirmEMail},
    {"Internet", &TokfSetup::FirmInternet}, {"INN", &TokfSetup::FirmINN},
    {"Account", &TokfSetup::FirmAccount}, {"Director", &TokfSetup::FirmDirector},
    {"BookKeeper", &TokfSetup::FirmBookKeeper},
};

// Registry integers with their defaults; the options are stored as 1 and 0.
struct TRegInt
{
    const char* Name;
    int TokfSetup::*Field;
    int Default;
};
// LoadRegistry and SaveRegistry both iterate these rows. Each Default is what a missing or
// unreadable value leaves in the field.
const TRegInt RegInts[] = {
    {"TechnologMainWinState", &TokfSetup::MainWinState, wsNormal},
    {"TechnologOrderWinState", &TokfSetup::OrderWinState, wsNormal},
    {"TechnologDesignWinState", &TokfSetup::DesignWinState, wsNormal},
    {"TechnologDesignFormW", &TokfSetup::DesignFormW, 640},
    {"TechnologDesignFormH", &TokfSetup::DesignFormH, 480},
    {"RecoveryInterval", &TokfSetup::RecoveryInterval, 60},
};
struct TRegBool
{
    const char* Name;
    bool TokfSetup::*Field;
    // Every option defaults to on unless its row gives false.
    bool Default = true;
};
const TRegBool RegBools[] = {
    {"AlertIfNotFull", &TokfSetup::AlertIfNotFull}, {"AutoReg", &TokfSetup::AutoReg},
    {"AutoOpenReg", &TokfSetup::AutoOpenReg},       {"MoveToRecycled", &TokfSetup::MoveToRecycled},
    {"AutoLoadCurrency", &TokfSetup::AutoLoadCurrency},
    {"ShowDealerExports", &TokfSetup::ShowDealerExports, false},
};

QString K(const char* key) { return QString::fromLatin1(key); }

float ReadFloatKey(const TIniFile& ini, const QString& section, const QString& key)
{
    bool ok = false;
    // The default "0" makes a missing key read as 0. A text like "1e40" parses as a finite double
    // but is infinite as a float, so it also yields 0.
    const double value = ParseSettingsFloat(ini.ReadString(section, key, QStringLiteral("0")), &ok);
    // Past the range of the field the value would be infinite and save as a text no reader takes.
    return ok && std::isfinite(static_cast<float>(value)) ? static_cast<float>(value) : 0.0f;
}

// A value of the settings file that cannot be what its key wants: the program does not guess,
// it says which file, section and key to mend.
[[noreturn]] void BadSetting(const QString& file, const QString& section, const QString& key, const QString& value,
                             const QString& wanted)
{
    // Always throws. In LoadFile this aborts the whole load, and the TError leaves the
    // constructor.
    throw TError(QStringLiteral("Файл настроек %1: значение [%2] %3=\"%4\" неверно, %5.\r\n"
                                "Исправьте значение в файле или задайте его заново в настройках программы.")
                     .arg(QDir::toNativeSeparators(file), section, key, value, wanted));
}

// The FTP name and password are kept as hex digits; anything else is no stored name at all.
QString ReadHexKey(const TIniFile& ini, const QString& file, const QString& section, const QString& key)
{
    // Surrounding blanks are dropped. An empty value passes the digit check and decodes to an
    // empty text.
    const QString hex = ini.ReadString(section, key, QString()).trimmed();
    // Each character is tested alone, so "4G" is refused at "G" instead of being partly decoded.
    for (const QChar c : hex)
        if (HexToByte(QString(c)) < 0)
            BadSetting(file, section, key, hex,
                       QStringLiteral("ожидаются шестнадцатеричные цифры (так программа хранит его)"));
    return DecodeHexText(hex);
}

void MakeHidden([[maybe_unused]] const QString& folder)
{
#ifdef Q_OS_WIN
    const std::wstring path = QDir::toNativeSeparators(folder).toStdWString();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_HIDDEN))
        SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
#endif
}

} // namespace

// Throws when nothing is installed instead of returning a null reference. HasSetup lets callers
// check first.
TokfSetup& Setup()
{
    if (!Installed)
        throw TError(QStringLiteral("Настройки не загружены"));
    return *Installed;
}
bool HasSetup() { return Installed != nullptr; }
void InstallSetup(TokfSetup* setup) { Installed = setup; }

// E.g. "ab" becomes "6162": each Windows-1251 byte is written as two lower-case hex digits.
QString EncodeHexText(const QString& text) { return QString::fromLatin1(ToCp1251(text).toHex()); }

QString DecodeHexText(const QString& hex)
{
    // E.g. "abc" is read as "0abc", giving bytes 0x0A and 0xBC. A pair that HexToByte rejects is
    // dropped, not replaced.
    const QString digits = hex.size() % 2 ? QLatin1Char('0') + hex : hex;
    QByteArray bytes;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int b = HexToByte(digits.mid(i, 2));
        if (b >= 0)
            bytes += static_cast<char>(b);
    }
    return FromCp1251(bytes);
}

QString SettingsFloatText(float value)
{
    // The shortest text that reads back as the same single, so 19.9 stays "19.9" in the file
    // instead of the 15 digits of its binary approximation.
    char buffer[64];
    // to_chars with a format but no precision yields the shortest text that reads back as the same
    // float.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    // Read as a double, that text is e.g. 19.9, where widening the float directly would print as
    // 19.8999996185303. If to_chars failed, the widened value is used.
    const double shortest = ec == std::errc() ? QString::fromLatin1(buffer, end - buffer).toDouble() : value;
    QString text = QString::number(shortest, 'g', 15);
    // Exponent form is avoided. E.g. 1e-5 becomes "0.000010000000000" in fixed form, and the regex
    // trims it to "0.00001".
    if (text.contains(QLatin1Char('e')))
        text = QString::number(shortest, 'f', 15).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    // E.g. 19.9 is written as "19,9" when the separator in force is a comma.
    text.replace(QLatin1Char('.'), Formats().DecimalSeparator());
    return text;
}

double ParseSettingsFloat(const QString& text, bool* ok)
{
    // The separator in force is "," for the whole run, so a value written by this program is read
    // back whatever the regional settings; a point is accepted as well.
    QString t = text.trimmed();
    // Both the separator in force and a comma become a point before the C locale parses, so "20,5"
    // and "20.5" both read as 20.5.
    t.replace(Formats().DecimalSeparator(), QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool valid = false;
    const double value = QLocale::c().toDouble(t, &valid);
    *ok = valid && std::isfinite(value);
    return *ok ? value : 0.0;
}

TokfSetup::TokfSetup(const TStartConfig& config) : Config(config)
{
    // Save checks Loaded, and start-up discards a setup whose file was not found.
    Loaded = Load();
}

bool TokfSetup::Load()
{
    // Without a settings file nothing is read, not even the registry, and no folders are created.
    // The fields keep their in-class defaults.
    if (Config.SettingsFile.isEmpty() || !QFileInfo(Config.SettingsFile).isFile())
        return false;
    {
        TWaitGuard wait;
        LoadFile();
    }
    {
        TWaitGuard wait;
        LoadRegistry();
    }
    // Folders are made only after both reads. A TError thrown by LoadFile skips this step.
    CreateFolders();
    return true;
}

void TokfSetup::LoadFile()
{
    const TIniFile ini(Config.SettingsFile);
    for (const auto& f : FirmKeys)
        this->*f.Field = ini.ReadString(Firm, K(f.Key), QString());
    CurCurrency = ini.ReadInteger(Money, QStringLiteral("CurCurrency"), 0);

    // A missing key reads as 18. A value that is no number or lies outside 0..100 aborts the load
    // with a message naming the key.
    const QString nds = RemoveBlanks(ini.ReadString(Tax, QStringLiteral("NDSTax"), QStringLiteral("18")));
    bool ok = false;
    NDSTax = static_cast<float>(ParseSettingsFloat(nds, &ok));
    if (!ok || NDSTax < 0 || NDSTax > 100)
        BadSetting(Config.SettingsFile, Tax, QStringLiteral("NDSTax"), nds,
                   QStringLiteral("ожидается ставка НДС в процентах от 0 до 100, например 20"));
    TotalNDS = ini.ReadBool(Tax, QStringLiteral("TotalNDS"), true);
    ShowIncludingNDS = ini.ReadBool(Tax, QStringLiteral("ShowIncludingNDS"), true);
    PriceGrpNo = ini.ReadInteger(Tax, QStringLiteral("PriceGrpNo"), 0);

    PriceGroupNames.clear();
    // There are always ten names, keyed 1 to 10. A missing one gets a default that carries its
    // number.
    for (int i = 1; i <= 10; ++i)
        PriceGroupNames << ini.ReadString(QStringLiteral("PriceGroupNames"), QString::number(i),
                                          QStringLiteral("?????? #%1").arg(i));

    DefProfSys = ini.ReadString(Defaults, QStringLiteral("DefProfSys"), QString());
    DefFurnSys = ini.ReadString(Defaults, QStringLiteral("DefFurnSys"), QString());
    DefFurnSysGroup = ini.ReadInteger(Defaults, QStringLiteral("DefFurnSysGroup"), 0);
    DefInnerProfColor = ini.ReadString(Defaults, QStringLiteral("DefInnerProfColor"), QString());
    DefOuterProfColor = ini.ReadString(Defaults, QStringLiteral("DefOuterProfColor"), QString());
    DefFurnColor = ini.ReadString(Defaults, QStringLiteral("DefFurnColor"), QString());
    DefHandle = ini.ReadString(Defaults, QStringLiteral("DefHandle"), QString());
    DefMaterial = ini.ReadInteger(Defaults, QStringLiteral("DefMaterial"), 1);
    DefFalzType = ini.ReadInteger(Defaults, QStringLiteral("DefFalzType"), 0);
    DefDornType = ini.ReadInteger(Defaults, QStringLiteral("DefDornType"), 0);
    DefStulpFalzType = ini.ReadInteger(Defaults, QStringLiteral("DefStulpFalzType"), 0);
    DefFlugelType = ini.ReadInteger(Defaults, QStringLiteral("DefFlugelType"), 0);
    DefProfWidth = ReadFloatKey(ini, Defaults, QStringLiteral("DefProfWidth"));
    DefProfThickness = ReadFloatKey(ini, Defaults, QStringLiteral("DefProfThickness"));
    // Like DefFurnSysGroup, PriceGrpNo, TotalNDS, ShowIncludingNDS and UserDefineHeight, this
    // field is never written by SaveFile.
    ReportLogo = ini.ReadString(QStringLiteral("Report"), QStringLiteral("Logo"), QString());
    UserDefineHeight = ini.ReadBool(Defaults, QStringLiteral("UserDefineHeight"), true);

    FtpHost = ini.ReadString(Ftp, QStringLiteral("ftpHost"), QString());
    FtpPort = ini.ReadInteger(Ftp, QStringLiteral("ftpPort"), 21);
    // A stored value that is not hex digits aborts the load with a message. An absent one reads as
    // an empty name.
    FtpUserName = ReadHexKey(ini, Config.SettingsFile, Ftp, QStringLiteral("ftpUserName"));
    FtpPassword = ReadHexKey(ini, Config.SettingsFile, Ftp, QStringLiteral("ftpPassword"));
    FtpDir = ini.ReadString(Ftp, QStringLiteral("ftpDir"), QString());
    FtpUpload = ini.ReadBool(Ftp, QStringLiteral("ftpUpload"), false);
}

void TokfSetup::LoadRegistry()
{
    // Defaults first, so that a value that cannot be read leaves a sensible one.
    for (const auto& v : RegInts)
        this->*v.Field = v.Default;
    for (const auto& v : RegBools)
        this->*v.Field = v.Default;
    try {
        TRegistry reg;
        // The key is opened with creation allowed. A value absent from it keeps its default. Any
        // exception is shown, and the values read before it stay.
        reg.OpenKey(RegistryBaseKey, true);
        for (const auto& v : RegInts)
            if (reg.ValueExists(K(v.Name)))
                this->*v.Field = reg.ReadInteger(K(v.Name));
        for (const auto& v : RegBools)
            if (reg.ValueExists(K(v.Name)))
                this->*v.Field = reg.ReadBool(K(v.Name));
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка чтения из системного реестра!\r\n(%1)").arg(ErrorText(e)));
    }
}

void TokfSetup::CreateFolders() const
{
    const QString folders[] = {Config.ServerDir, Config.OrdersDir, Config.RecycleDir, Config.ArchiveDir,
                               Config.SelectionsDir, Config.ReportDir, Config.ExportDir};
    for (const QString& folder : folders) {
        if (folder.isEmpty() || QFileInfo::exists(folder))
            continue;
        // mkpath also creates missing parent folders. A failed creation is not reported.
        QDir().mkpath(folder);
        // Only the recycle folder is hidden, only when it has just been created, and only on
        // Windows.
        if (folder == Config.RecycleDir)
            MakeHidden(folder);
    }
}

void TokfSetup::Save()
{
    // Without a loaded file nothing is written, so defaults never replace the user's stored
    // settings.
    if (!Loaded)
        return;
    {
        TWaitGuard wait;
        SaveRegistry();
    }
    {
        TWaitGuard wait;
        SaveFile();
    }
}

void TokfSetup::SaveRegistry()
{
    // Errors are shown rather than thrown, so Save at exit always reaches SaveFile.
    try {
        TRegistry reg;
        reg.OpenKey(RegistryBaseKey, true);
        for (const auto& v : RegInts)
            reg.WriteInteger(K(v.Name), this->*v.Field);
        for (const auto& v : RegBools)
            reg.WriteBool(K(v.Name), this->*v.Field);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка записи в системный реестр!\r\n(%1)").arg(ErrorText(e)));
    }
}

void TokfSetup::SaveFile()
{
    // As with the registry, errors are only shown. Only the keys below are written; the read-only
    // fields are not.
    try {
        TIniFile ini(Config.SettingsFile);
        ini.WriteString(Defaults, QStringLiteral("DefProfSys"), DefProfSys);
        ini.WriteString(Defaults, QStringLiteral("DefInnerProfColor"), DefInnerProfColor);
        ini.WriteString(Defaults, QStringLiteral("DefOuterProfColor"), DefOuterProfColor);
        ini.WriteString(Defaults, QStringLiteral("DefFurnSys"), DefFurnSys);
        ini.WriteString(Defaults, QStringLiteral("DefFurnColor"), DefFurnColor);
        ini.WriteString(Defaults, QStringLiteral("DefHandle"), DefHandle);
        ini.WriteInteger(Defaults, QStringLiteral("DefMaterial"), DefMaterial);
        ini.WriteInteger(Defaults, QStringLiteral("DefFalzType"), DefFalzType);
        ini.WriteInteger(Defaults, QStringLiteral("DefStulpFalzType"), DefStulpFalzType);
        ini.WriteInteger(Defaults, QStringLiteral("DefFlugelType"), DefFlugelType);
        ini.WriteInteger(Defaults, QStringLiteral("DefDornType"), DefDornType);
        ini.WriteString(Defaults, QStringLiteral("DefProfWidth"), SettingsFloatText(DefProfWidth));
        ini.WriteString(Defaults, QStringLiteral("DefProfThickness"), SettingsFloatText(DefProfThickness));
        ini.WriteInteger(Money, QStringLiteral("CurCurrency"), CurCurrency);
        ini.WriteString(Tax, QStringLiteral("NDSTax"), SettingsFloatText(NDSTax));
        for (const auto& f : FirmKeys)
            ini.WriteString(Firm, K(f.Key), this->*f.Field);
        ini.WriteString(Ftp, QStringLiteral("ftpHost"), FtpHost);
        ini.WriteInteger(Ftp, QStringLiteral("ftpPort"), FtpPort);
        // Name and password are written back as hex, the form ReadHexKey demands on the next load.
        ini.WriteString(Ftp, QStringLiteral("ftpUserName"), EncodeHexText(FtpUserName));
        ini.WriteString(Ftp, QStringLiteral("ftpPassword"), EncodeHexText(FtpPassword));
        ini.WriteString(Ftp, QStringLiteral("ftpDir"), FtpDir);
        ini.WriteBool(Ftp, QStringLiteral("ftpUpload"), FtpUpload);
        ini.UpdateFile();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}

QString TokfSetup::PhonesLine() const
{
    QString line;
    // E.g. ZipCode "017", Phone1 empty, Phone2 "123" and Fax "456" give "017 123,456". With no
    // numbers at all the line stays empty, without the zip code.
    for (const QString* number : {&FirmPhone1, &FirmPhone2, &FirmPhone3, &FirmFax}) {
        if (number->isEmpty())
            continue;
        if (line.isEmpty())
            line = FirmZipCode + QLatin1Char(' ') + *number;
        else
            line += QLatin1Char(',') + *number;
    }
    return line;
}
