/*
 * Tests for TokfSetup, which loads the configuration's settings from its ini file (SettingsFile)
 * and a few window and option values from the registry under RegistryBaseKey, and whose Save
 * writes both back. Loading only happens when the settings file exists; an existing file also
 * makes loading create the working folders. Save rewrites existing lines in place, keeps unknown
 * lines and comments, never writes some keys, and still writes the file when the registry fails.
 * The helpers EncodeHexText, DecodeHexText and SettingsFloatText, and the PhonesLine formatter,
 * are checked on their own.
 */
#include "config/setup.h"
#include "config_fixture.h"
#include "foundation/error.h"
#include "platform/registry/registry.h"

namespace {

class SetupTest : public ConfigFixture
{
protected:
    // Writes to the settings file of the fixture's configuration, the file TokfSetup reads.
    void WriteSettings(const QString& text) { WriteFile(Config.SettingsFile, text); }
};

TEST_F(SetupTest, WithoutTheSettingsFileNothingIsLoadedCreatedOrSaved)
{
    // No settings file has been written in this test.
    TokfSetup setup(Config);
    EXPECT_FALSE(setup.Loaded);
    EXPECT_FALSE(setup.AutoReg);
    EXPECT_EQ(setup.DefMaterial, 0);
    EXPECT_TRUE(setup.PriceGroupNames.isEmpty());
    // Save on a setup that never loaded writes nothing: no folders, no ini file, no registry.ini.
    setup.Save();
    EXPECT_FALSE(QDir(Config.ServerDir).exists());
    EXPECT_FALSE(QFile::exists(Config.SettingsFile));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("registry.ini"))));
}

TEST_F(SetupTest, AnEmptySettingsFileGivesTheDefaultsAndCreatesTheFolders)
{
    // An empty file still counts as present, so defaults apply and Loaded is true.
    WriteSettings(QString());
    TokfSetup setup(Config);
    ASSERT_TRUE(setup.Loaded);
    EXPECT_FLOAT_EQ(setup.NDSTax, 18.0f);
    EXPECT_EQ(setup.DefMaterial, 1);
    EXPECT_EQ(setup.FtpPort, 21);
    EXPECT_TRUE(setup.TotalNDS);
    EXPECT_TRUE(setup.ShowIncludingNDS);
    EXPECT_TRUE(setup.UserDefineHeight);
    EXPECT_TRUE(setup.AlertIfNotFull && setup.AutoReg && setup.AutoOpenReg && setup.MoveToRecycled
                && setup.AutoLoadCurrency);
    EXPECT_EQ(setup.DesignFormW, 640);
    EXPECT_EQ(setup.DesignFormH, 480);
    ASSERT_EQ(setup.PriceGroupNames.size(), 10);
    EXPECT_EQ(setup.PriceGroupNames.front(), QStringLiteral("?????? #1"));
    EXPECT_EQ(setup.PriceGroupNames.back(), QStringLiteral("?????? #10"));
    // Loading creates every working folder that the configuration derives.
    for (const QString& folder : {Config.ServerDir, Config.OrdersDir, Config.RecycleDir, Config.ArchiveDir,
                                  Config.SelectionsDir, Config.ReportDir, Config.ExportDir})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    // The registry folder holds the registry database and comes with the installation.
    EXPECT_FALSE(QDir(Config.RegistryDir).exists());
}

// Each line is written under [Tax]. The cases show the rules: blanks inside the value are removed
// ("1 8" gives 18), an empty value gives 0, a missing key keeps the default 18, and a comma or a
// point both work as the decimal separator.
TEST_F(SetupTest, NdsTaxIsReadWithoutBlanks)
{
    struct TCase
    {
        const char* Line;
        float Expected;
    } const cases[] = {
        {"NDSTax=1 8", 18.0f}, {"NDSTax=", 0.0f}, {"", 18.0f}, {"NDSTax= 19,5 ", 19.5f}, {"NDSTax=19.5", 19.5f},
    };
    for (const auto& c : cases) {
        WriteSettings(QStringLiteral("[Tax]\n") + QString::fromUtf8(c.Line) + QLatin1Char('\n'));
        EXPECT_FLOAT_EQ(TokfSetup(Config).NDSTax, c.Expected) << c.Line;
    }
    // A percent sign makes the value unreadable, so constructing the setup throws.
    WriteSettings(QStringLiteral("[Tax]\nNDSTax=18%\n"));
    try {
        TokfSetup setup(Config);
        ADD_FAILURE() << "no failure";
    } catch (const TError& e) {
        // The message names the file with native separators, the section, the key and the bad
        // value.
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Файл настроек %1: значение [Tax] NDSTax=\"18%\" неверно, ожидается ставка НДС в "
                                 "процентах от 0 до 100, например 20.\r\nИсправьте значение в файле или задайте его "
                                 "заново в настройках программы.")
                      .arg(QDir::toNativeSeparators(Config.SettingsFile)));
    }
}

TEST_F(SetupTest, ReadOnlyKeysAreNeverWrittenAndOthersAreReplacedInPlace)
{
    // The file holds a comment, a foreign section [Mine], and an unreadable DefProfWidth, all of
    // which must survive or be handled by Save.
    WriteSettings(QStringLiteral("; настройки\n[Mine]\nA=1\n[Tax]\nNDSTax=20\nTotalNDS=1\nPriceGrpNo=3\n"
                                 "[PriceGroupNames]\n1=Розница\n[Defaults]\nDefProfWidth=abc\nDefMaterial=2\n"
                                 "DefFurnSysGroup=4\n"));
    {
        TokfSetup setup(Config);
        EXPECT_EQ(setup.PriceGroupNames[0], QStringLiteral("Розница"));
        EXPECT_EQ(setup.PriceGroupNames[1], QStringLiteral("?????? #2"));
        EXPECT_EQ(setup.PriceGrpNo, 3);
        EXPECT_EQ(setup.DefFurnSysGroup, 4);
        // "abc" reads as 0 rather than failing.
        EXPECT_FLOAT_EQ(setup.DefProfWidth, 0.0f);
        // TotalNDS, PriceGrpNo and the group names are changed here, but the file checks below
        // show they are never written.
        setup.TotalNDS = false;
        setup.PriceGrpNo = 5;
        setup.PriceGroupNames[0] = QStringLiteral("x");
        setup.NDSTax = 19.9f;
        setup.DefProfThickness = 68;
        setup.Save();
    }
    const QString text = ReadFile(Config.SettingsFile);
    // Comment, foreign section and key order are kept; NDSTax is replaced on its own line as
    // "19,9"; the lines come out with CRLF endings.
    EXPECT_TRUE(text.startsWith(QStringLiteral("; настройки\r\n[Mine]\r\nA=1\r\n[Tax]\r\nNDSTax=19,9\r\n"
                                               "TotalNDS=1\r\nPriceGrpNo=3\r\n[PriceGroupNames]\r\n1=Розница\r\n")))
        << text.toStdString();
    // The unreadable value is written back as the 0 it was read as.
    EXPECT_TRUE(text.contains(QStringLiteral("DefProfWidth=0\r\n")));
    // A key that was absent, DefProfThickness, is added.
    EXPECT_TRUE(text.contains(QStringLiteral("DefProfThickness=68\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("DefFurnSysGroup=4\r\n")));
    // UserDefineHeight has a default but is not added.
    EXPECT_FALSE(text.contains(QStringLiteral("UserDefineHeight")));

    TokfSetup again(Config);
    EXPECT_TRUE(again.TotalNDS);
    EXPECT_EQ(again.PriceGrpNo, 3);
    EXPECT_FLOAT_EQ(again.NDSTax, 19.9f);
}

TEST_F(SetupTest, RegistryValuesAndDesignerSizeAreWrittenBack)
{
    WriteSettings(QString());
    {
        TRegistry reg;
        reg.OpenKey(RegistryBaseKey, true);
        reg.WriteInteger(QStringLiteral("TechnologMainWinState"), 2);
        // The lowercase value name is still picked up at load, giving AutoReg false.
        reg.WriteInteger(QStringLiteral("autoreg"), 0);
    }
    {
        TokfSetup setup(Config);
        // The stored 2 reads as wsMaximized.
        EXPECT_EQ(setup.MainWinState, wsMaximized);
        EXPECT_FALSE(setup.AutoReg);
        setup.AutoOpenReg = false;
        setup.Save();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(RegistryBaseKey, false));
    // The designer size is written back even though it was never in the registry: 640 by 480 are
    // the defaults.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("TechnologDesignFormW")), 640);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("TechnologDesignFormH")), 480);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("TechnologMainWinState")), 2);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("AutoReg")), 0);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("AutoOpenReg")), 0);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("AutoLoadCurrency")), 1);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("ShowDealerExports")), 0);
    // After Save the key holds exactly 11 values.
    EXPECT_EQ(reg.GetValueNames().size(), 11);
}

TEST_F(SetupTest, RegistryFailuresAreShownAndTheFileIsStillWritten)
{
    WriteSettings(QString());
    {
        TRegistry reg;
        reg.OpenKey(RegistryBaseKey, true);
        // A string where an integer is expected makes the registry read fail.
        reg.WriteString(QStringLiteral("TechnologMainWinState"), QStringLiteral("wide"));
        reg.WriteInteger(QStringLiteral("TechnologDesignFormW"), 800);
    }
    TokfSetup setup(Config);
    // The failure is shown as one message box with the reason, instead of throwing.
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              QStringList{QStringLiteral("Ошибка чтения из системного реестра!\r\n(Invalid data type for "
                                         "'TechnologMainWinState')")});
    EXPECT_EQ(setup.MainWinState, wsNormal);
    EXPECT_EQ(setup.DesignFormW, 640); // values after the failing one are not read
    // Loading still goes on to create the folders.
    EXPECT_TRUE(QDir(Config.OrdersDir).exists());

    TScriptedMessages::Current().Clear();
    // The registry file cannot be replaced now.
    QFile::remove(Path(QStringLiteral("registry.ini")));
    // A directory in place of registry.ini makes the registry write fail.
    QDir().mkpath(Path(QStringLiteral("registry.ini")));
    setup.FirmName = QStringLiteral("Окна");
    setup.Save();
    ASSERT_EQ(TScriptedMessages::Current().Texts().size(), 1);
    EXPECT_TRUE(TScriptedMessages::Current().Texts()[0].startsWith(QStringLiteral("Ошибка записи в системный реестр!\r\n(")));
    // The settings file is written even though the registry part of Save failed.
    EXPECT_TRUE(ReadFile(Config.SettingsFile).contains(QStringLiteral("Name=Окна")));
}

TEST_F(SetupTest, FtpCredentialsAreStoredAsHex)
{
    // Each character becomes two hex digits of its code.
    EXPECT_EQ(EncodeHexText(QStringLiteral("abc")), QStringLiteral("616263"));
    EXPECT_EQ(DecodeHexText(QStringLiteral("616263")), QStringLiteral("abc"));
    // An odd length takes the leading digit alone as one character, here code 1, and pairs the
    // rest.
    EXPECT_EQ(DecodeHexText(QStringLiteral("16263")), QStringLiteral("\x01" "bc"));
    EXPECT_EQ(DecodeHexText(QString()), QString());

    WriteSettings(QStringLiteral("[FTP]\nftpUserName=757365\n"));
    {
        TokfSetup setup(Config);
        // The stored value is decoded on load.
        EXPECT_EQ(setup.FtpUserName, QStringLiteral("use"));
        setup.FtpPassword = QStringLiteral("Пароль №1");
        setup.FtpUpload = true;
        setup.Save();
    }
    // The password is stored as hex, one byte and two digits per character: nine characters give
    // eighteen digits.
    EXPECT_TRUE(ReadFile(Config.SettingsFile).contains(QStringLiteral("ftpPassword=cf6710c9204b4a2d67\r\n")));
    TokfSetup again(Config);
    EXPECT_EQ(again.FtpPassword, QStringLiteral("Пароль №1"));
    EXPECT_TRUE(again.FtpUpload);
}

TEST_F(SetupTest, PhonesLine)
{
    TokfSetup setup(Config);
    setup.FirmZipCode = QStringLiteral("017");
    // A zip code with no phones gives an empty line.
    EXPECT_EQ(setup.PhonesLine(), QString());
    setup.FirmPhone1 = QStringLiteral("123");
    setup.FirmPhone3 = QStringLiteral("456");
    // Zip, a space, then the non-empty phones joined by commas.
    EXPECT_EQ(setup.PhonesLine(), QStringLiteral("017 123,456"));
    setup.FirmPhone1.clear();
    setup.FirmFax = QStringLiteral("789");
    // An empty phone is skipped and the fax follows the phones.
    EXPECT_EQ(setup.PhonesLine(), QStringLiteral("017 456,789"));
}

TEST(SettingsFloatText, GeneralFormatWithTheSeparatorInForce)
{
    // Resets the shared number formats so the separator in force is the comma these expectations
    // use.
    Formats().Reset();
    EXPECT_EQ(SettingsFloatText(18.0f), QStringLiteral("18"));
    EXPECT_EQ(SettingsFloatText(0.1f), QStringLiteral("0,1"));
    EXPECT_EQ(SettingsFloatText(-2.25f), QStringLiteral("-2,25"));
    // Large values are written in full, not in exponent notation.
    EXPECT_EQ(SettingsFloatText(1e20f), QStringLiteral("100000000000000000000"));
}

} // namespace
