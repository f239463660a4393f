/*
 * Tests RunExport and WriteExportFile against the fixture's catalogue. Each order has one position
 * per GiveLines call, with the given lines in the first sash. Requests point into a nested folder
 * that does not exist yet. The tests check the outcome, the file bytes, the scripted messages and
 * the remembered registry values. Overwriting is injected as a TOverwrite: AskUser asks through
 * ShowConfirm, which the tests answer from the TScriptedMessages queue, and Replace is left empty.
 */
#include "export/export_run.h"

#include "export/export_fixture.h"
#include "export/export_source.h"
#include "foundation/cp1251.h"
#include "foundation/messages.h"
#include "model/order.h"
#include "platform/registry/registry.h"

namespace {

// The dialogs' way: the user answers the question; the command line's: the file is replaced.
const TOverwrite AskUser = [](const QString& question) { return ShowConfirm(question); };
const TOverwrite Replace;

// An order whose merged list is given line by line: the export only merges what the sashes hold.
class ExportRun : public TExportTest
{
protected:
    // The base SetUp runs first so the catalogue exists. Order.No becomes each request's order
    // name.
    void SetUp() override
    {
        TExportTest::SetUp();
        Order.No = QStringLiteral("12-345");
    }

    // One position whose first sash holds the lines.
    void GiveLines(std::initializer_list<TokfMatListItem> lines)
    {
        // Each call appends another position. Number 1 and Included true make its sash lines count
        // in the export.
        TokfConstruction& position = Order.AddPosition();
        position.Number = 1;
        position.Included = true;
        for (const TokfMatListItem& line : lines)
            position.Flugel1.MatList.Add(line);
    }

    // The fixed code 0000 and order 12 give Z00000012.txt for Tbm. The folder out/deep does not
    // exist yet, so a write must create it.
    TExportRequest Request(TExportFormat format)
    {
        TExportRequest r;
        r.FirmID = QStringLiteral("0000");
        r.FirmName = QStringLiteral("Окна");
        r.OrderNo = 12;
        r.OrderDate = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
        r.OrderName = Order.No;
        r.FileName = ExportFileName(Path(QStringLiteral("out/deep")), r.FirmID, r.OrderNo, format);
        return r;
    }

    TokfOrder Order;
};

TEST_F(ExportRun, WritesIntoANewFolderAndRemembersTheRequest)
{
    GiveLines({Line("GEAR", 2), Line("ROD", 1.5f)});
    const TExportRequest request = Request(TExportFormat::Tbm);
    // Upload is left at its default, so RunExport writes and remembers the request without trying
    // to send it.
    const TExportOutcome outcome = RunExport(TExportFormat::Tbm, TExportSource(&Order), request, AskUser);
    EXPECT_EQ(outcome.Write, TWriteOutcome::Written);
    EXPECT_FALSE(outcome.UploadTried);
    EXPECT_TRUE(TScriptedMessages::Current().Texts().isEmpty()) << TScriptedMessages::Current().Texts().join(QLatin1Char('|')).toStdString();
    const QByteArray bytes = ReadBytes(request.FileName);
    EXPECT_EQ(bytes.count("\r\n"), 13);

    TRegistry reg;
    // RunExport stores the request under the Tbm key once the file is written.
    ASSERT_TRUE(reg.OpenKey(RememberedKey(TExportFormat::Tbm), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("OrderNo")), 12);
    EXPECT_EQ(reg.ReadString(QStringLiteral("FileName")), request.FileName);
}

TEST_F(ExportRun, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    GiveLines({Line("GEAR", 2)});
    const TExportRequest request = Request(TExportFormat::Vorne);
    // The folder and an old file are made by hand so the overwrite question comes up.
    QDir().mkpath(QFileInfo(request.FileName).absolutePath());
    QFile old(request.FileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old request");
    old.close();

    // The scripted answer 0 refuses the overwrite, so the outcome is Kept and the old bytes stay.
    // The answer 1 before the second call agrees, so the file is written.
    TScriptedMessages::Current().Answer(0);
    EXPECT_EQ(WriteExportFile(TExportFormat::Vorne, TExportSource(&Order), request, AskUser), TWriteOutcome::Kept);
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              QStringList{QStringLiteral("Файл [%1] уже существует!\r\nПереписать?").arg(QDir::toNativeSeparators(request.FileName))});
    EXPECT_EQ(ReadBytes(request.FileName), QByteArray("old request"));

    TScriptedMessages::Current().Answer(1);
    EXPECT_EQ(WriteExportFile(TExportFormat::Vorne, TExportSource(&Order), request, AskUser), TWriteOutcome::Written);
    EXPECT_TRUE(ReadBytes(request.FileName).contains("Ворне") == false); // the request, not the old text
    EXPECT_NE(ReadBytes(request.FileName), QByteArray("old request"));
}

// The final name keeps what it held; the lines before the missing article are kept beside it.
TEST_F(ExportRun, AFailedRequestNeverReachesTheFinalName)
{
    // NOSUCH is not in the catalogue, so writing stops there. GEAR is written before the failure
    // and ROD is never reached. Writing goes to the name with a trailing ~, so only a complete
    // file takes the final name.
    GiveLines({Line("GEAR", 1), Line("NOSUCH", 1), Line("ROD", 1)});
    for (TExportFormat format : {TExportFormat::Tbm, TExportFormat::Xml}) {
        TScriptedMessages::Current().Clear();
        const TExportRequest request = Request(format);
        const QString partial = request.FileName + QLatin1Char('~');
        EXPECT_EQ(WriteExportFile(format, TExportSource(&Order), request, Replace), TWriteOutcome::Failed);
        EXPECT_FALSE(QFileInfo::exists(request.FileName));
        // XML carries GEAR's first maker's number and the text format its second, so each format
        // is checked for its own number.
        EXPECT_TRUE(ReadBytes(partial).contains(format == TExportFormat::Xml ? QByteArray("300010") : QByteArray("ZV.10115")));
        EXPECT_FALSE(ReadBytes(partial).contains("ZV.40100"));
        const QString name = format == TExportFormat::Xml ? QStringLiteral("XML") : QStringLiteral("ТБМ Навигатор");
        EXPECT_EQ(TScriptedMessages::Current().Texts(),
                  QStringList{QStringLiteral("Ошибка записи данных в файл экспорта %1 %2!\r\n"
                                             "В каталоге отсутствуют данные для [NOSUCH]!\r\n(Поиск [Наименование] через [Код])\r\n"
                                             "Данные, записанные до ошибки, сохранены в файле [%3].")
                                  .arg(name, QDir::toNativeSeparators(request.FileName), QDir::toNativeSeparators(partial))});
    }

    // A later complete request takes the final name and clears the partial one.
    Order.Position(0).Flugel1.MatList.Delete(1);
    const TExportRequest request = Request(TExportFormat::Tbm);
    EXPECT_EQ(WriteExportFile(TExportFormat::Tbm, TExportSource(&Order), request, Replace), TWriteOutcome::Written);
    EXPECT_TRUE(QFileInfo::exists(request.FileName));
    EXPECT_FALSE(QFileInfo::exists(request.FileName + QLatin1Char('~')));
}

TEST_F(ExportRun, VorneListsTheLinesByArticleName)
{
    GiveLines({Line("ROD", 1), Line("GEAR", 1), Line("BARE", 1)});
    const TExportRequest request = Request(TExportFormat::Vorne);
    ASSERT_EQ(WriteExportFile(TExportFormat::Vorne, TExportSource(&Order), request, Replace), TWriteOutcome::Written);
    const QByteArray bytes = ReadBytes(request.FileName);
    // The file is in CP1251, so the names are looked up as CP1251 bytes. The lines were given as
    // ROD, GEAR, BARE but must appear as BARE, GEAR, ROD, and bare > 0 also proves BARE was found.
    const qsizetype bare = bytes.indexOf(ToCp1251(QStringLiteral("Заглушка")));
    const qsizetype gear = bytes.indexOf(ToCp1251(QStringLiteral("Редуктор")));
    const qsizetype rod = bytes.indexOf(ToCp1251(QStringLiteral("Тяга")));
    EXPECT_TRUE(bare > 0 && bare < gear && gear < rod);
}

// The upload is tried with the request written; with no server named it fails with the cause.
TEST_F(ExportRun, XmlUploadWithoutAServerFailsAndTheFileStays)
{
    GiveLines({Line("GEAR", 1)});
    TExportRequest request = Request(TExportFormat::Xml);
    // No FTP server is set, so the upload is tried but fails with one message, and the written
    // file stays.
    request.Upload = true;
    const TExportOutcome outcome = RunExport(TExportFormat::Xml, TExportSource(&Order), request, AskUser);
    EXPECT_EQ(outcome.Write, TWriteOutcome::Written);
    EXPECT_TRUE(outcome.UploadTried);
    EXPECT_FALSE(outcome.Uploaded);
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              QStringList{QStringLiteral("Неудачная попытка отправки файла на сервер. Не указан сервер FTP.")});
    EXPECT_TRUE(QFileInfo::exists(request.FileName));

    // A request that could not be written is not sent at all.
    GiveLines({Line("NOSUCH", 1)});
    TScriptedMessages::Current().Clear();
    const TExportOutcome failed = RunExport(TExportFormat::Xml, TExportSource(&Order), request, Replace);
    EXPECT_EQ(failed.Write, TWriteOutcome::Failed);
    EXPECT_FALSE(failed.UploadTried);
    EXPECT_EQ(TScriptedMessages::Current().Texts().size(), 1);
}

} // namespace
