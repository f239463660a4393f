#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>

#include "cli/cli_fixture.h"
#include "foundation/ole_date.h"
#include "model/order.h"

namespace {

// Each test on a configuration of its own: the registry starts empty and on the suite's store,
// whatever an earlier test left (rows, a registry server switched off).
class RegistryCli : public CliTest
{
protected:
    void SetUp() override
    {
        TearDownTestSuite();
        SetUpTestSuite();
    }

    static QString Server(const QString& name) { return Work(QStringLiteral("root/Server/") + name); }
    static QJsonArray Rows()
    {
        const TCliRun list = Run({QStringLiteral("registry"), QStringLiteral("list"), QStringLiteral("--json")});
        EXPECT_EQ(list.Exit, 0) << list.Err.toStdString();
        return ParseJson(list.Out)[QStringLiteral("Rows")].toArray();
    }
    // An order file with only a header: registering reads nothing more.
    static QString WriteOrder(const QString& path, const QString& no)
    {
        TokfOrder order;
        order.No = no;
        order.Customer = QStringLiteral("Заказчик ") + no;
        order.Date = ToOleDate(QDate(2026, 12, 1));
        EXPECT_TRUE(order.SaveToFile(path));
        return path;
    }
    // Runs diravir-cli as several processes at once.
    static QList<TCliRun> RunTogether(const QList<QStringList>& argLists)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList& args : argLists) {
            auto process = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DIRAVIR_REGISTRY"), Work(QStringLiteral("registry.ini")));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            process->setProcessEnvironment(env);
            process->start(QStringLiteral(DIRAVIR_CLI_PATH), args);
            processes.push_back(std::move(process));
        }
        QList<TCliRun> runs;
        for (auto& process : processes) {
            TCliRun run;
            if (process->waitForFinished(600000)) {
                run.Exit = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
                run.Out = QString::fromUtf8(process->readAllStandardOutput());
                run.Err = QString::fromUtf8(process->readAllStandardError());
            } else {
                process->kill();
                process->waitForFinished();
            }
            runs << run;
        }
        return runs;
    }
};

TEST_F(RegistryCli, RegistersListsFindsAndRemovesOrders)
{
    const QString a = Server(QStringLiteral("Orders/ref-02.kfo370"));
    const QString b = Server(QStringLiteral("Orders/Sub/ref-04.kfo370"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(b).absolutePath()));
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"),
                   ReferenceOrder(QStringLiteral("ref-02-tt-700x1400.json")), a})
                  .Exit,
              0);
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"),
                   ReferenceOrder(QStringLiteral("ref-04-mullion-1400x1500.json")), b})
                  .Exit,
              0);

    const TCliRun add = Run({QStringLiteral("registry"), QStringLiteral("add"), a, b});
    ASSERT_EQ(add.Exit, 0) << add.Err.toStdString();
    EXPECT_TRUE(add.Out.contains(QStringLiteral("Зарегистрировано заказов: 2 из 2")));
    const TCliRun again = Run({QStringLiteral("registry"), QStringLiteral("add"), a});
    EXPECT_EQ(again.Exit, 1);
    EXPECT_TRUE(again.Err.contains(QStringLiteral("Загружаемый заказ № REF-02 уже существует"))) << again.Err.toStdString();

    const QJsonArray rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first[QStringLiteral("No")].toString(), QStringLiteral("REF-02"));
    EXPECT_EQ(first[QStringLiteral("OrderFile")].toString(), QStringLiteral("%REF-02.KFO370"));
    EXPECT_EQ(first[QStringLiteral("RegDate")].toString(), QStringLiteral("2026-12-01"));
    EXPECT_EQ(first[QStringLiteral("Customer")].toString(), QStringLiteral("Демо-заказчик"));
    // Reference order 02 (data/orders): 6486.4402 and 20 % VAT, 1297.2880 (1297.28804).
    EXPECT_DOUBLE_EQ(first[QStringLiteral("Cost")].toDouble(), 7783.7282);
    EXPECT_EQ(rows[1].toObject()[QStringLiteral("OrderFile")].toString(),
              QStringLiteral("%SUB") + QDir::separator() + QStringLiteral("REF-04.KFO370"));
    const TCliRun text = Run({QStringLiteral("registry"), QStringLiteral("list")});
    EXPECT_EQ(text.Out.count(QLatin1Char('\n')), 2);
    // The cost as the order window shows money: four decimals and the currency's name.
    EXPECT_TRUE(text.Out.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral(" 7 783,7282 руб. ")))
        << text.Out.toStdString();

    const TCliRun found = Run({QStringLiteral("registry"), QStringLiteral("find"), QStringLiteral("No"), QStringLiteral("ref-04"), QStringLiteral("--json")});
    ASSERT_EQ(found.Exit, 0) << found.Err.toStdString();
    EXPECT_EQ(ParseJson(found.Out)[QStringLiteral("Rows")].toArray()[0].toObject()[QStringLiteral("No")].toString(), QStringLiteral("REF-04"));
    EXPECT_EQ(Run({QStringLiteral("registry"), QStringLiteral("find"), QStringLiteral("Customer"), QStringLiteral("нет")}).Exit, 1);
    EXPECT_EQ(Run({QStringLiteral("registry"), QStringLiteral("find"), QStringLiteral("Cost"), QStringLiteral("1")}).Exit, 2);

    const TCliRun recycled = Run({QStringLiteral("registry"), QStringLiteral("delete"), QStringLiteral("ref-04"), QStringLiteral("--recycle")});
    EXPECT_EQ(recycled.Exit, 0) << recycled.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(QFileInfo::exists(Server(QStringLiteral("Recycled/ref-04.kfo"))));
    const TCliRun archived = Run({QStringLiteral("registry"), QStringLiteral("archive"), QStringLiteral("REF-02")});
    EXPECT_EQ(archived.Exit, 0) << archived.Err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Server(QStringLiteral("Archive/ref-02.kfo"))));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Run({QStringLiteral("registry"), QStringLiteral("delete"), QStringLiteral("REF-02")}).Exit, 1);
}

// Two copies registering at once: every row arrives and nobody hears of a locked database; the
// same number from both, in two letter cases, is registered once, and the other copy says it is
// registered already.
TEST_F(RegistryCli, TwoCopiesRegisterAtOnce)
{
    const int perCopy = 500;
    QList<QStringList> batches{{QStringLiteral("registry"), QStringLiteral("add")}, {QStringLiteral("registry"), QStringLiteral("add")}};
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < perCopy; ++i) {
            const QString no = QStringLiteral("P%1-%2").arg(copy).arg(i, 3, 10, QLatin1Char('0'));
            batches[copy] << WriteOrder(Server(QStringLiteral("Orders/%1.kfo370").arg(no)), no);
        }
    QElapsedTimer clock;
    clock.start();
    const QList<TCliRun> runs = RunTogether(batches);
    std::printf("two copies registered %d orders each in %lld ms\n", perCopy, static_cast<long long>(clock.elapsed()));
    for (const TCliRun& run : runs) {
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    }
    EXPECT_EQ(Rows().size(), 2 * perCopy);

    const QString one = WriteOrder(Server(QStringLiteral("Orders/same-1.kfo370")), QStringLiteral("ЁЛКА-Ж"));
    const QString two = WriteOrder(Server(QStringLiteral("Orders/same-2.kfo370")), QStringLiteral("ёлка-ж"));
    const QList<TCliRun> same = RunTogether({{QStringLiteral("registry"), QStringLiteral("add"), one},
                                             {QStringLiteral("registry"), QStringLiteral("add"), two}});
    ASSERT_EQ(same.size(), 2);
    EXPECT_EQ((same[0].Exit == 0) + (same[1].Exit == 0), 1) << same[0].Err.toStdString() << same[1].Err.toStdString();
    const TCliRun& refused = same[0].Exit == 0 ? same[1] : same[0];
    EXPECT_EQ(refused.Exit, 1);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("уже существует\nв реестре заказов"))) << refused.Err.toStdString();
    EXPECT_EQ(Rows().size(), 2 * perCopy + 1);
}

// The configuration names its registry server once: installing again keeps it, `config list`
// shows it, "none" removes it, and a URL that carries a password is refused before anything is
// written.
TEST_F(RegistryCli, InstallKeepsTheRecordedServerAndRefusesAPasswordInTheUrl)
{
    const QStringList install{QStringLiteral("install"), QStringLiteral("--config"), QStringLiteral("Демо"),
                              QStringLiteral("--root"), Work(QStringLiteral("root"))};
    for (const char* url : {"postgresql://diravir:secret@127.0.0.1:5432/diravir",
                            "postgresql://diravir@127.0.0.1:5432/diravir?password=secret"}) {
        const TCliRun refused = Run(install + QStringList{QStringLiteral("--registry-url"), QString::fromLatin1(url)});
        EXPECT_EQ(refused.Exit, 1) << url;
        EXPECT_TRUE(refused.Err.contains(QStringLiteral("пароль не хранится в адресе"))) << refused.Err.toStdString();
    }
    const TCliRun again = Run(install);
    ASSERT_EQ(again.Exit, 0) << again.Err.toStdString();
    const QString list = Run({QStringLiteral("config"), QStringLiteral("list")}).Out;
    if (TTestDatabase::Postgres())
        EXPECT_TRUE(list.contains(QStringLiteral("  OKFRegistryURL=") + CliTest::Server->Url() + QLatin1Char('\n'))) << list.toStdString();
    else
        EXPECT_FALSE(list.contains(QStringLiteral("OKFRegistryURL"))) << list.toStdString();
    const TCliRun rows = Run({QStringLiteral("registry"), QStringLiteral("list")});
    EXPECT_EQ(rows.Exit, 0) << rows.Err.toStdString();

    // "none" brings the configuration back to the store in its folders.
    const TCliRun local = Run(install + QStringList{QStringLiteral("--registry-url"), QStringLiteral("none")});
    ASSERT_EQ(local.Exit, 0) << local.Err.toStdString();
    EXPECT_FALSE(Run({QStringLiteral("config"), QStringLiteral("list")}).Out.contains(QStringLiteral("OKFRegistryURL")));
    EXPECT_EQ(Run({QStringLiteral("registry"), QStringLiteral("list")}).Exit, 0);
}

} // namespace
