// The recovery after a crash, tried as it happens: a window program changes an order, is killed
// without a chance to close, and the next start offers the change back.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "config/dm_startup.h"
#include "config/document_recovery.h"
#include "config/installer.h"
#include "config/start_config.h"
#include "config/startup.h"
#include "model/order.h"
#include "platform/registry/registry.h"
#include "support/scripted_messages.h"
#include "windows/order_form.h"
#include "windows/qt_startup_shell.h"
#include "windows/recovery_dlg.h"

namespace {

const char* ChildVariable = "DIRAVIR_RECOVERY_CHILD";

// The window program's start, with every modal window answered by OK, until the frame closes or
// the process is killed. `running` acts once the frame is up; `idle` once nothing modal is left
// for a moment, returning true to close the frame.
struct TProgramRun
{
    std::function<void(TMainForm&)> Running;
    std::function<bool(TMainForm&)> Idle;
    QStringList Offers; // the recovery offer's entries, one list per offer, joined by "|"

    bool Run(TQtStartupShell& shell)
    {
        shell.OnRunning = [this](TMainForm& main) {
            if (Running)
                Running(main);
        };
        QTimer driver;
        driver.setInterval(20);
        int idle = 0;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                idle = 0;
                if (auto* offer = qobject_cast<TRecoveryDlg*>(modal)) {
                    QStringList entries;
                    for (int row = 0; row < offer->List()->count(); ++row)
                        entries << offer->List()->item(row)->text();
                    Offers << entries.join(u'|');
                }
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->accept();
                return;
            }
            TMainForm* main = shell.MainForm();
            if (main && main->isVisible() && ++idle > 10 && Idle && Idle(*main)) {
                driver.stop();
                main->close();
            }
        });
        driver.start();
        TDMStartupDatabase database;
        TStartup startup(shell, database);
        return startup.Run({QStringLiteral("diravir"), QStringLiteral("/nopresentation")});
    }
};

class RecoveryProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Environment = {
            {"HOME", Path("home")}, {"XDG_DATA_HOME", Path("data")}, {"DIRAVIR_REGISTRY", Path("registry.ini")}};
        for (const auto& [name, value] : Environment) {
            Saved << qgetenv(name);
            qputenv(name, value.toLocal8Bit());
        }
        TScriptedMessages::Current().Clear();

        TInstallOptions options;
        options.ConfigName = QStringLiteral("Демо");
        options.Root = Path("demo");
        options.CatalogFrom = QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min");
        options.MakeDefault = true;
        InstallConfiguration(options);
        // A quiet start (no registry window, no currency reminder) and a copy every second.
        TRegistry reg;
        reg.OpenKey(RegistryBaseKey, true);
        reg.WriteInteger(QStringLiteral("AutoOpenReg"), 0);
        reg.WriteInteger(QStringLiteral("AutoLoadCurrency"), 0);
        reg.WriteInteger(QStringLiteral("RecoveryInterval"), 1);

        TStartConfig config;
        config.ServerDir = RegisteredConfigurations().at(0).ServerDir;
        config.CatalogDir = RegisteredConfigurations().at(0).CatalogDir;
        config.DeriveFolders();
        ASSERT_TRUE(QDir().mkpath(config.OrdersDir));
        OrderFile = QDir::toNativeSeparators(QDir(config.OrdersDir).filePath(QStringLiteral("1207.kfo370")));
        TokfOrder order;
        order.No = QStringLiteral("1207");
        order.Customer = QStringLiteral("Петров");
        for (const char* no : {"001", "002"}) {
            TokfConstruction& position = order.AddPosition();
            position.PosNo = QString::fromLatin1(no);
            position.Name = QStringLiteral("Окно");
            position.Number = 1;
        }
        ASSERT_TRUE(order.SaveToFile(OrderFile));
    }
    void TearDown() override
    {
        for (int i = 0; i < Saved.size(); ++i)
            Saved[i].isNull() ? qunsetenv(Environment[i].first) : qputenv(Environment[i].first, Saved[i]);
    }

    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    QString RecoveryFolder() const { return Path("data") + QStringLiteral("/Diravir/Recovery/Демо"); }
    QStringList CopiesLeft() const
    {
        QStringList copies;
        QDirIterator it(RecoveryFolder(), {QStringLiteral("*.recovery")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            copies << it.next();
        return copies;
    }

    QTemporaryDir Dir;
    std::vector<std::pair<const char*, QString>> Environment;
    QList<QByteArray> Saved;
    QString OrderFile;
};

// Runs only as the program that the test below starts and kills.
TEST(RecoveryProcessChild, ChangesAnOrderAndWaitsToBeKilled)
{
    const QString work = qEnvironmentVariable(ChildVariable);
    if (work.isEmpty())
        GTEST_SKIP() << "started by RecoveryProcess.KilledProgramOffersTheChangedOrderAtTheNextStart";
    TQtStartupShell shell;
    TProgramRun run;
    run.Running = [&](TMainForm& main) {
        main.OpenDocument(TChildKind::Order, QFile::decodeName(qgetenv("DIRAVIR_RECOVERY_ORDER")));
        auto* form = dynamic_cast<TOrderForm*>(main.ActiveChild());
        if (!form)
            return;
        // The first position deleted through the window's command, answered with OK.
        form->DeletePosItemClick();
        QFile expected(work + QStringLiteral("/expected.bin"));
        if (expected.open(QIODevice::WriteOnly))
            expected.write(form->DocumentBytes());
    };
    run.Run(shell);
}

TEST_F(RecoveryProcess, KilledProgramOffersTheChangedOrderAtTheNextStart)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), Dir.path());
    env.insert(QStringLiteral("DIRAVIR_RECOVERY_ORDER"), OrderFile);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    const QDateTime started = QDateTime::currentDateTime();
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=RecoveryProcessChild.ChangesAnOrderAndWaitsToBeKilled")});
    ASSERT_TRUE(program.waitForStarted());
    // Killed as a power cut would stop it, as soon as the copy is there.
    QDeadlineTimer deadline(90000);
    while (CopiesLeft().isEmpty() && !deadline.hasExpired() && program.state() == QProcess::Running)
        QTest::qWait(100);
    program.kill();
    program.waitForFinished();
    const QDateTime killed = QDateTime::currentDateTime();
    ASSERT_EQ(CopiesLeft().size(), 1) << "the program wrote no recovery copy";
    QFile expectedFile(Path("expected.bin"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    const QByteArray expected = expectedFile.readAll();
    ASSERT_FALSE(expected.isEmpty());

    // The next start offers the order, once, under its number and the time of the change.
    TQtStartupShell shell;
    TProgramRun run;
    QByteArray recovered;
    QString fileName;
    bool modified = false;
    QStringList positions;
    run.Idle = [&](TMainForm& main) {
        auto* form = main.Children().isEmpty() ? nullptr : dynamic_cast<TOrderForm*>(main.Children().first());
        if (form) {
            recovered = form->DocumentBytes();
            fileName = form->FileName();
            modified = form->IsModified();
            for (int i = 0; i < form->Order().PositionCount(); ++i)
                positions << form->Order().Position(i).PosNo;
        }
        // Closed without saving: a clean close.
        TScriptedMessages::Current().Answer(2);
        return true;
    };
    ASSERT_TRUE(run.Run(shell));
    ASSERT_EQ(run.Offers.size(), 1);
    QStringList possible;
    for (QDateTime t = started.addSecs(-60); t <= killed.addSecs(60); t = t.addSecs(60))
        possible << QStringLiteral("Заказ 1207 — изменён %1").arg(t.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    EXPECT_TRUE(possible.contains(run.Offers.first())) << run.Offers.first().toStdString();

    // The window shows the changed order under its own name, as changed, byte for byte.
    EXPECT_EQ(fileName, OrderFile);
    EXPECT_TRUE(modified);
    EXPECT_EQ(positions, QStringList{QStringLiteral("002")});
    EXPECT_TRUE(recovered == expected);
    TokfOrder onDisk;
    ASSERT_TRUE(onDisk.LoadFromFile(OrderFile));
    EXPECT_EQ(onDisk.PositionCount(), 2) << "the order's own file is never written by the recovery";
    // Its copy was taken over by the run and went with its clean close.
    EXPECT_TRUE(CopiesLeft().isEmpty()) << CopiesLeft().join(u' ').toStdString();
    EXPECT_EQ(TScriptedMessages::Current().Texts(), QStringList{QStringLiteral("Сохранить заказ?")});
}

TEST_F(RecoveryProcess, UnreadableCopiesAreNamedAndKeptAside)
{
    // A crashed run's folder: a copy cut short, and one whose content is no order.
    const QString run = RecoveryFolder() + QStringLiteral("/run-20261213-140300-1");
    ASSERT_TRUE(QDir().mkpath(run));
    TRecoveryCopy copy;
    copy.Kind = QStringLiteral("order");
    copy.FileName = OrderFile;
    copy.IsNew = false;
    copy.Title = QStringLiteral("Заказ 1208");
    copy.Changed = QDateTime(QDate(2026, 12, 13), QTime(14, 3));
    copy.Bytes = QByteArrayLiteral("no order at all");
    QByteArray cut = TRecoveryStore::Serialize(copy);
    cut.chop(3);
    for (const auto& [name, bytes] :
         {std::pair{QStringLiteral("1 1208.kfo370.recovery"), cut},
          std::pair{QStringLiteral("2 1208.kfo370.recovery"), TRecoveryStore::Serialize(copy)}}) {
        QFile file(run + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TQtStartupShell shell;
    TProgramRun program;
    int children = -1;
    program.Idle = [&](TMainForm& main) {
        children = static_cast<int>(main.Children().size());
        return true;
    };
    ASSERT_TRUE(program.Run(shell));
    // The readable one was offered; chosen, it could not be opened either.
    EXPECT_EQ(program.Offers, QStringList{QStringLiteral("Заказ 1208 — изменён 13.12.2026 14:03")});
    EXPECT_EQ(children, 0);
    const QString aside = RecoveryFolder() + QStringLiteral("/Повреждённые");
    const QString first = QDir::toNativeSeparators(aside + QStringLiteral("/1 1208.kfo370.recovery"));
    const QString second = QDir::toNativeSeparators(aside + QStringLiteral("/2 1208.kfo370.recovery"));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    const QStringList texts = TScriptedMessages::Current().Texts();
    ASSERT_EQ(texts.size(), 3) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[0],
              QStringLiteral("Не удалось прочитать копии для восстановления:\r\n%1\r\nОни не удалены и отложены "
                             "в папку %2.")
                  .arg(first, QDir::toNativeSeparators(aside)));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Копия для восстановления не читается!\r\n("))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("Не удалось открыть документы из копий для восстановления:\r\n%1\r\nКопии не "
                                       "удалены и отложены в папку %2.")
                            .arg(second, QDir::toNativeSeparators(aside)));
    EXPECT_FALSE(QFileInfo::exists(run));
}

} // namespace
