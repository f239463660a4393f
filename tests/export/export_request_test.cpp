/*
 * Tests the export request helpers: file naming with ExportFileName, proposals with ProposeRequest
 * from remembered values and a context, and storage in the registry. The pure functions are tested
 * directly. The storage tests use the RememberedRequest fixture, which points the registry at a
 * file in a temporary folder. They check raw registry values, how each format is kept apart, and
 * how InitialRequest reports a failed read and still goes on.
 */
#include "export/export_request.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "config/start_config.h"
#include "foundation/ole_date.h"
#include "platform/registry/registry.h"
#include "support/scripted_messages.h"

namespace {

// A fixed moment, so the date expectations are exact.
const QDateTime Now(QDate(2026, 3, 5), QTime(14, 30));

// Both a firm name and an INN are set and upload is on, so each test can see which of them a
// format picks.
TProposalContext Context()
{
    TProposalContext c;
    c.SourceNumber = QStringLiteral("12-345");
    c.ExportFolder = QStringLiteral("/exp");
    c.SettingsFirmName = QStringLiteral("ООО Окна");
    c.SettingsINN = QStringLiteral("7701234567");
    c.SettingsUpload = true;
    c.Now = Now;
    return c;
}

// Builds the path with JoinPath, as the code under test does, so the separators match.
QString Expected(const char* name) { return JoinPath(QStringLiteral("/exp"), QString::fromLatin1(name)); }

// The name is Z, then the firm code, then the order number padded to at least four digits, then an
// extension set by the format. Code 0000 with order 12 gives Z00000012. Code 7 with order 123456
// keeps all six digits.
TEST(ExportFileName, FirmCodeAndAtLeastFourDigitsOfTheNumber)
{
    EXPECT_EQ(ExportFileName(QStringLiteral("/exp"), QStringLiteral("0000"), 12, TExportFormat::Tbm), Expected("Z00000012.txt"));
    EXPECT_EQ(ExportFileName(QStringLiteral("/exp"), QStringLiteral("AB"), 7, TExportFormat::Vorne), Expected("ZAB0007.txt"));
    EXPECT_EQ(ExportFileName(QStringLiteral("/exp"), QString(), 1, TExportFormat::Xml), Expected("Z0001.xml"));
    EXPECT_EQ(ExportFileName(QStringLiteral("/exp"), QStringLiteral("7"), 123456, TExportFormat::Xml), Expected("Z7123456.xml"));
}

// With nothing remembered, Tbm gets the code 0000, the firm name from the settings, order number
// 1, the date Now and the source number as name. Upload stays off even though the settings enable
// it.
TEST(ProposeRequest, WithoutRememberedValues)
{
    const TExportRequest tbm = ProposeRequest(TExportFormat::Tbm, {}, Context());
    EXPECT_EQ(tbm.FirmID, QStringLiteral("0000"));
    EXPECT_EQ(tbm.FirmName, QStringLiteral("ООО Окна"));
    EXPECT_EQ(tbm.OrderNo, 1);
    EXPECT_EQ(tbm.OrderDate, Now);
    EXPECT_EQ(tbm.OrderName, QStringLiteral("12-345"));
    EXPECT_EQ(tbm.FileName, Expected("Z00000001.txt"));
    EXPECT_FALSE(tbm.Upload);

    // The XML dealer knows the firm by its taxpayer number; the upload follows the settings.
    const TExportRequest xml = ProposeRequest(TExportFormat::Xml, {}, Context());
    EXPECT_EQ(xml.FirmID, QStringLiteral("7701234567"));
    EXPECT_EQ(xml.FileName, Expected("Z77012345670001.xml"));
    EXPECT_TRUE(xml.Upload);

    // Without an INN the XML code is empty, which gives Z0001.xml.
    TProposalContext noInn = Context();
    noInn.SettingsINN.clear();
    EXPECT_EQ(ProposeRequest(TExportFormat::Xml, {}, noInn).FileName, Expected("Z0001.xml"));
}

TEST(ProposeRequest, RememberedValuesAndTheirFallbacks)
{
    TRememberedRequest r;
    // HasFirmID with an empty FirmID tells a remembered empty code apart from a code that was
    // never remembered.
    r.HasFirmID = true; // remembered empty
    r.HasFirmName = true;
    r.FirmName = QStringLiteral("Окна-М");
    r.HasOrderNo = true;
    r.OrderNo = 41;
    r.HasOrderDate = true;
    r.OrderDate = QDateTime(QDate(2026, 2, 1), QTime(9, 0));

    const TExportRequest tbm = ProposeRequest(TExportFormat::Tbm, r, Context());
    EXPECT_EQ(tbm.FirmID, QString()); // the text dealers take an empty code as it was sent
    EXPECT_EQ(tbm.FirmName, QStringLiteral("Окна-М"));
    // The remembered order number 41 is proposed as the next one, 42. The remembered date is used
    // instead of Now, and the empty code gives Z0042.txt.
    EXPECT_EQ(tbm.OrderNo, 42);
    EXPECT_EQ(tbm.OrderDate, r.OrderDate);
    EXPECT_EQ(tbm.FileName, Expected("Z0042.txt"));

    const TExportRequest xml = ProposeRequest(TExportFormat::Xml, r, Context());
    EXPECT_EQ(xml.FirmID, QStringLiteral("7701234567")); // an empty code falls back to the INN
    // An empty remembered firm name falls back to the name from the settings.
    r.FirmName.clear();
    EXPECT_EQ(ProposeRequest(TExportFormat::Xml, r, Context()).FirmName, QStringLiteral("ООО Окна"));
}

class RememberedRequest : public ::testing::Test
{
protected:
    // Each test gets its own registry file and an empty message list.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        qputenv("DIRAVIR_REGISTRY", Dir.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
        TScriptedMessages::Current().Clear();
    }
    void TearDown() override { qunsetenv("DIRAVIR_REGISTRY"); }
    QTemporaryDir Dir;
};

// Each format keeps its own values; the date is the 8-byte day count with the time of day.
TEST_F(RememberedRequest, EachFormatRemembersItsOwnRequest)
{
    TExportRequest request;
    request.FirmID = QStringLiteral("AB");
    request.FirmName = QStringLiteral("Окна");
    request.OrderNo = 7;
    request.OrderDate = Now;
    request.FileName = QStringLiteral("/exp/ZAB0007.txt");
    WriteRemembered(TExportFormat::Vorne, request);

    // The raw values are read back to check the stored form: the date takes 8 bytes and reads as a
    // float equal to the OLE date of Now.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SoftWare\\Rizuve\\Diravir\\Zeradevad380\\VORNE"), false));
    EXPECT_EQ(reg.ReadBinary(QStringLiteral("OrderDate")).size(), 8);
    EXPECT_DOUBLE_EQ(reg.ReadFloat(QStringLiteral("OrderDate")), ToOleDate(Now));
    EXPECT_EQ(reg.ReadString(QStringLiteral("FileName")), request.FileName);

    TRememberedRequest vorne;
    ReadRemembered(TExportFormat::Vorne, vorne);
    EXPECT_TRUE(vorne.HasFirmID && vorne.HasFirmName && vorne.HasOrderNo && vorne.HasOrderDate);
    EXPECT_EQ(vorne.FirmID, QStringLiteral("AB"));
    EXPECT_EQ(vorne.OrderNo, 7);
    EXPECT_EQ(vorne.OrderDate, Now);

    // Nothing was written for Tbm, so none of its flags are set.
    TRememberedRequest tbm;
    ReadRemembered(TExportFormat::Tbm, tbm);
    EXPECT_FALSE(tbm.HasFirmID || tbm.HasOrderNo || tbm.HasOrderDate);
}

// The XML request's values sit beside the database configurations without becoming one.
TEST_F(RememberedRequest, XmlValuesDoNotDisturbTheConfigurationList)
{
    TRegistry reg;
    // A configuration subkey is made first. After the XML write the key still lists only that one
    // subkey, and OrderNo is read straight from DbConfigKey, so the XML values sit on that key
    // itself.
    ASSERT_TRUE(reg.OpenKey(DbConfigKey + QStringLiteral("\\Демо"), true));
    TExportRequest request;
    request.OrderNo = 3;
    request.OrderDate = Now;
    WriteRemembered(TExportFormat::Xml, request);
    ASSERT_TRUE(reg.OpenKey(DbConfigKey, false));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Демо")});
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("OrderNo")), 3);
}

TEST_F(RememberedRequest, ReadFailureIsShownAndTheProposalGoesOn)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(RememberedKey(TExportFormat::Tbm), true));
    reg.WriteString(QStringLiteral("FirmID"), QStringLiteral("AB"));
    // The order number is stored as text that is not a number, so reading it fails after FirmID
    // has already been read.
    reg.WriteString(QStringLiteral("OrderNo"), QStringLiteral("семь"));
    const TExportRequest request = InitialRequest(TExportFormat::Tbm, QStringLiteral("12-345"));
    const QStringList shown = TScriptedMessages::Current().Texts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Ошибка загрузки параметров из системного реестра!\r\n(")));
    EXPECT_EQ(request.FirmID, QStringLiteral("AB")); // what was read before the failure
    // The failed order number falls back to the proposal's default of 1.
    EXPECT_EQ(request.OrderNo, 1);
}

} // namespace
