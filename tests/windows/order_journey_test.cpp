// A workshop's whole job in the window program, through the real dialogs: a new order, its
// header, a turn-tilt window and a door with their fittings, saved, closed and opened again; the
// file then tells the command-line tool the same fittings lists that the same positions give
// when built from their JSON.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "engine/ui/catalog_combo.h"
#include "engine/ui/set_furn_dlg.h"
#include "model/construction.h"
#include "model/furn_comp.h"
#include "model/furn_item.h"
#include "support/catalog_choice.h"
#include "support/modal_helper.h"
#include "windows/order_prop_dlg.h"
#include "windows/order_window_fixture.h"
#include "windows/simple_pos_prop_dlg.h"

namespace {

struct TCliResult
{
    int Exit = -1;
    QByteArray Out;
    QString Err;
};

// diravir-cli over a demo configuration registered in a registry file of the test's own.
class TCli
{
public:
    explicit TCli(const QString& folder) : Folder(folder) {}

    TCliResult Run(const QStringList& args) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DIRAVIR_REGISTRY"), Folder + QStringLiteral("/registry.ini"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(DIRAVIR_CLI_PATH), args);
        TCliResult result;
        if (!process.waitForFinished(180000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.Out = process.readAllStandardOutput();
        result.Err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    bool Install() const
    {
        QDir().mkpath(Folder + QStringLiteral("/root/Catalog"));
        QFile::copy(QStringLiteral(DIRAVIR_DATA_DIR "/OKFurniture.ini"), Folder + QStringLiteral("/root/Catalog/OKFurniture.ini"));
        const TCliResult run = Run({QStringLiteral("install"), QStringLiteral("--config"), QStringLiteral("Демо"),
                                    QStringLiteral("--root"), Folder + QStringLiteral("/root"), QStringLiteral("--catalog-from"),
                                    QStringLiteral(DIRAVIR_DATA_DIR "/catalog"), QStringLiteral("--default")});
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        return run.Exit == 0;
    }

    QJsonObject Show(const QString& file) const
    {
        const TCliResult run = Run({QStringLiteral("order"), QStringLiteral("show"), file, QStringLiteral("--json")});
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        return QJsonDocument::fromJson(run.Out).object();
    }

private:
    QString Folder;
};

// Each position's sashes as the fittings lists and material lists give them.
QJsonArray FittingsLists(const QJsonObject& order)
{
    QJsonArray lists;
    for (const QJsonValue& p : order.value(QStringLiteral("Positions")).toArray()) {
        const QJsonObject fittings = p.toObject().value(QStringLiteral("Fittings")).toObject();
        for (const QJsonValue& sash : fittings.value(QStringLiteral("Sashes")).toArray()) {
            QJsonArray items;
            for (const QJsonValue& item : sash.toObject().value(QStringLiteral("Items")).toArray()) {
                QJsonObject kept = item.toObject();
                kept.remove(QStringLiteral("History")); // how the line came about, not what it is
                items.append(kept);
            }
            lists.append(QJsonObject{{QStringLiteral("Items"), items},
                                     {QStringLiteral("MatList"), sash.toObject().value(QStringLiteral("MatList"))}});
        }
    }
    return lists;
}

// A dialog that never gets its answer would hang the run: after a minute every modal dialog is
// closed and the test fails instead.
class TModalWatchdog
{
public:
    TModalWatchdog()
    {
        Timer.setSingleShot(true);
        QObject::connect(&Timer, &QTimer::timeout, [] {
            while (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog waited for an answer: " << modal->windowTitle().toStdString();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
                QApplication::processEvents();
            }
        });
        Timer.start(60000);
    }

private:
    QTimer Timer;
};

// Runs `act` on the next shown modal dialog of class T, once it is active; other dialogs that
// come and go before it are left alone.
template <class T>
void OnNextDialog(std::function<void(T&)> act)
{
    auto* timer = new QTimer(&PendingModalActions());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        act(*dialog);
    });
    timer->start();
}

// The position dialog gets `prepare` and OK; the fittings dialog that follows gets `fittings`
// and OK.
void EnterPosition(const std::function<void(TSimplePosPropDlg&)>& prepare, const std::function<void(TSetFurnDlg&)>& fittings)
{
    OnNextDialog<TSimplePosPropDlg>([=](TSimplePosPropDlg& positionDialog) {
        prepare(positionDialog);
        OnNextDialog<TSetFurnDlg>([=](TSetFurnDlg& dialog) {
            fittings(dialog);
            dialog.OKBut->click();
        });
        QTest::keyClick(&positionDialog, Qt::Key_Return);
    });
}

TEST_F(OrderWindowTest, AnOrderEnteredThroughTheDialogsIsSavedReopenedAndPricedAsFromItsJson)
{
    TModalWatchdog watchdog;
    Settings->DefProfWidth = 70;
    Settings->DefProfThickness = 70;
    TAppChildFactory realDialogs;
    Frame->SetChildFactory(&realDialogs);

    // "Новый → Заказ": the window, then its header dialog.
    OnNextDialog<TOrderPropDlg>([](TOrderPropDlg& header) {
        header.OrderNoEdit->setText(QStringLiteral("П-501"));
        header.CustomerEdit->setText(QStringLiteral("Иванов"));
        QTest::keyClick(header.CustomerEdit, Qt::Key_Return);
    });
    Frame->NewOrder();
    QApplication::processEvents();
    TOrderForm* form = ActiveForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Order().No, QStringLiteral("П-501"));

    // A turn-tilt window as proposed (700 x 1400) and a door with its lock.
    EnterPosition([](TSimplePosPropDlg&) {}, [](TSetFurnDlg& d) { EXPECT_TRUE(Choose(d.ComplectCombo, QStringLiteral("K100-PO-L"))); });
    form->NewPosItemClick();
    EnterPosition(
        [](TSimplePosPropDlg& d) {
            auto* type = d.findChild<QComboBox*>(QStringLiteral("ObjTypeCombo"));
            ASSERT_NE(type, nullptr);
            type->setCurrentIndex(1); // a door with threshold
            for (auto [field, size] : {std::pair{"WidthEdit", "900"}, std::pair{"HeightEdit", "2100"}}) {
                auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(field));
                ASSERT_NE(edit, nullptr) << field;
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(size));
            }
        },
        [](TSetFurnDlg& d) {
            EXPECT_TRUE(Choose(d.ComplectCombo, QStringLiteral("D100-L")));
            EXPECT_TRUE(Choose(d.HandleCombo, QStringLiteral("HD100-33")));
            EXPECT_TRUE(Choose(d.DornCombo, QStringLiteral("204"))); // the backset the lock is made for
            EXPECT_TRUE(Choose(d.LockCombo, QStringLiteral("L100-42")));
        });
    form->NewPosItemClick();
    ASSERT_EQ(form->Order().PositionCount(), 2);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();

    // What was typed and chosen, line by line, to compare the reopened order with.
    const auto describe = [](const TokfOrder& order) {
        QStringList lines{QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(order.No, order.Customer)
                              .arg(order.Date)
                              .arg(order.Currency)
                              .arg(static_cast<double>(order.NDSTax))
                              .arg(order.TotalNDS)};
        for (int i = 0; i < order.PositionCount(); ++i) {
            const TokfConstruction& p = order.Position(i);
            lines << QStringLiteral("%1|%2|%3|%4 x %5|%6")
                         .arg(p.PosNo, p.Name)
                         .arg(p.Number)
                         .arg(std::lround(p.OverallSize().Width))
                         .arg(std::lround(p.OverallSize().Height))
                         .arg(p.Price.ToString());
            for (const TokfFlugel* sash : {&p.Flugel1, &p.Flugel2}) {
                if (!sash->Complect)
                    continue;
                const TokfFurnComp& c = *sash->Complect;
                lines << QStringLiteral("  %1|%2|%3|%4|%5|%6")
                             .arg(c.MainComplect, c.HandleComplect, c.HingeComplect, c.LockComplect,
                                  c.Properties.join(u' '))
                             .arg(sash->DornType);
                for (int k = 0; k < c.ItemCount(); ++k)
                    lines << QStringLiteral("    %1|%2|%3|%4")
                                 .arg(c.Item(k).ID)
                                 .arg(c.Item(k).Count)
                                 .arg(static_cast<double>(c.Item(k).Length))
                                 .arg(c.Item(k).SideNo);
            }
        }
        return lines;
    };
    const QStringList typed = describe(form->Order());
    EXPECT_TRUE(typed.first().startsWith(QStringLiteral("П-501|Иванов|")));

    // Saved under the number, closed, opened again with "Открыть...".
    const QString path = OrderPath("Orders", QStringLiteral("П-501.kfo370"));
    AnswerFileDialogs(path);
    Frame->SaveItemClick();
    ASSERT_TRUE(QFileInfo::exists(path)) << DialogTitles.join(u'|').toStdString();
    Frame->CloseItemClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frame->Children().isEmpty());
    Frame->OpenFiles(1);
    QApplication::processEvents();
    ASSERT_NE(ActiveForm(), nullptr);
    const TokfOrder& reopened = ActiveForm()->Order();
    ASSERT_EQ(reopened.PositionCount(), 2);
    EXPECT_EQ(reopened.Position(0).Flugel1.Complect->MainComplect, QStringLiteral("K100-PO-L"));
    EXPECT_EQ(reopened.Position(1).Flugel1.Complect->LockComplect, QStringLiteral("L100-42"));
    EXPECT_EQ(std::lround(reopened.Position(1).OverallSize().Height), 2100);
    // Field by field and line by line as it was typed and calculated.
    EXPECT_EQ(describe(reopened), typed);

    // The command-line tool reads the saved file, builds the same positions from that JSON and
    // reads the built file: the fittings lists agree line by line.
    TCli cli(Dir.path());
    ASSERT_TRUE(cli.Install());
    const QJsonObject saved = cli.Show(path);
    ASSERT_EQ(saved.value(QStringLiteral("Positions")).toArray().size(), 2);
    const QString json = Dir.filePath(QStringLiteral("saved.json"));
    QFile out(json);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(saved).toJson());
    out.close();
    const QString built = Dir.filePath(QStringLiteral("built.kfo370"));
    const TCliResult build = cli.Run({QStringLiteral("order"), QStringLiteral("build"), json, built});
    ASSERT_EQ(build.Exit, 0) << build.Err.toStdString();
    const QJsonArray expected = FittingsLists(cli.Show(built));
    const QJsonArray actual = FittingsLists(saved);
    ASSERT_EQ(actual.size(), 2);
    EXPECT_FALSE(actual.at(0).toObject().value(QStringLiteral("Items")).toArray().isEmpty());
    EXPECT_FALSE(actual.at(1).toObject().value(QStringLiteral("Items")).toArray().isEmpty());
    EXPECT_EQ(actual, expected) << QJsonDocument(actual).toJson().left(2000).toStdString() << "\n---\n"
                                << QJsonDocument(expected).toJson().left(2000).toStdString();
    EXPECT_EQ(saved.value(QStringLiteral("TotalCost")), cli.Show(built).value(QStringLiteral("TotalCost")));
}

} // namespace
