#include "windows/qt_startup_shell.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QWindow>

#include "catalog/data_module.h"
#include "catalog/ui/catalog_dlg.h"
#include "config/document_recovery.h"
#include "config/recent_files.h"
#include "config/setup.h"
#include "config/start_config.h"
#include "config/ui/config_list_dlg.h"
#include "config/ui/currency_dlg.h"
#include "config/ui/firm_info_dlg.h"
#include "config/ui/options_dlg.h"
#include "config/ui/price_group_dlg.h"
#include "config/ui/splash_form.h"
#include "export/ui/ftp_setup_dlg.h"
#include "foundation/ui/qt_messages.h"
#include "platform/report/ui/report_designer.h"
#include "model/order.h"
#include "model/selection.h"
#include "reports/dm_report.h"
#include "reports/report_list.h"
#include "windows/about_dlg.h"
#include "windows/main_form.h"
#include "windows/order_form.h"
#include "windows/order_selection_form.h"
#include "windows/recovery_keeper.h"

namespace {

// Copies the setup's firm fields into the details record, in the order of its members; StoreFirm
// writes them back field by field.
TFirmDetails FirmOf(const TokfSetup& s)
{
    return {s.FirmName, s.FirmLogo,  s.FirmAddress,  s.FirmJustAddress, s.FirmZipCode,
            s.FirmPhone1, s.FirmPhone2, s.FirmPhone3, s.FirmFax,        s.FirmEMail,
            s.FirmInternet, s.FirmINN, s.FirmAccount, s.FirmDirector,   s.FirmBookKeeper};
}

void StoreFirm(TokfSetup& s, const TFirmDetails& d)
{
    s.FirmName = d.Name;
    s.FirmLogo = d.Logo;
    s.FirmAddress = d.Address;
    s.FirmJustAddress = d.JustAddress;
    s.FirmZipCode = d.ZipCode;
    s.FirmPhone1 = d.Phone1;
    s.FirmPhone2 = d.Phone2;
    s.FirmPhone3 = d.Phone3;
    s.FirmFax = d.Fax;
    s.FirmEMail = d.EMail;
    s.FirmInternet = d.Internet;
    s.FirmINN = d.INN;
    s.FirmAccount = d.Account;
    s.FirmDirector = d.Director;
    s.FirmBookKeeper = d.BookKeeper;
}

QPrinter& SharedPrinter()
{
    // A single function-local printer, created on first use, so printer settings made in the setup
    // dialog are kept for the rest of the process.
    static QPrinter printer;
    return printer;
}

} // namespace

void WireSettingsCommands(TMainForm& frame)
{
    TFrameCommands& c = frame.Commands();
    c.FirmInfo = [&frame] {
        // Commands that need the setup do nothing while none is loaded.
        if (!HasSetup())
            return;
        TFirmDetails details = FirmOf(Setup());
        // The details are written back to the setup only when the dialog is accepted.
        if (TFirmInfoDlg::Run(details, &frame))
            StoreFirm(Setup(), details);
    };
    c.Options = [&frame] {
        if (!HasSetup())
            return;
        TokfSetup& s = Setup();
        TOptionValues v{s.AlertIfNotFull, s.AutoReg,           s.AutoOpenReg,      s.MoveToRecycled,
                        s.AutoLoadCurrency, s.ShowDealerExports, s.RecoveryInterval};
        // Every option is written back only on OK; cancelling leaves the setup untouched.
        if (!TOptionsDlg::Run(v, &frame))
            return;
        s.AlertIfNotFull = v.AlertIfNotFull;
        s.AutoReg = v.AutoReg;
        s.AutoOpenReg = v.AutoOpenReg;
        s.MoveToRecycled = v.MoveToRecycled;
        s.AutoLoadCurrency = v.AutoLoadCurrency;
        s.ShowDealerExports = v.ShowDealerExports;
        s.RecoveryInterval = v.RecoveryInterval;
        // The open documents show or hide their dealer export commands at once.
        frame.UpdateMenuItems();
    };
    c.FtpSetup = [&frame] {
        if (HasSetup())
            TFTPSetupDlg::Run(Setup(), &frame);
    };
    c.PriceGroups = [&frame] {
        if (TDM* dm = TDM::Current())
            TPriceGroupDlg::Run(dm->T_PriceGrp, &frame);
    };
    c.Catalog = [&frame] {
        if (TDM* dm = TDM::Current())
            TCatalogDlg::Run(*dm, &frame);
    };
    c.Currency = [&frame](const QString& caption) {
        if (TDM* dm = TDM::Current())
            TStartup::CurrencyDialogClosed(TCurrencyDlg::Run(dm->T_Currency, caption, &frame));
    };
    c.Presentation = [&frame] {
        TPresentationRotoDlg dialog(&frame);
        dialog.exec();
    };
    c.About = [&frame] {
        TAboutDlg dialog(&frame);
        dialog.exec();
    };
    c.DebugMode = [](bool on) {
        if (HasSetup())
            Setup().DebugMode = on;
    };
    c.ReportDesigner = [&frame] {
        // The preview shows the active order or selection, bound as for printing.
        TReportDocument document;
        QString caption;
        // An order window is checked first. Any other kind of active child leaves the document
        // empty, and the designer opens without a preview document.
        if (auto* order = dynamic_cast<TOrderForm*>(frame.ActiveChild())) {
            document.Order = &order->Order();
            caption = QStringLiteral("Заказ № %1").arg(document.Order->No);
        } else if (auto* selection = dynamic_cast<TOrderSelectionForm*>(frame.ActiveChild())) {
            document.Selection = &selection->Selection();
            caption = QStringLiteral("Выборка № %1").arg(document.Selection->No);
        }
        if (!document.Order && !document.Selection) {
            RunReportDesigner(frame, StartConfig().ReportDir);
            return;
        }
        // The module lives on the stack, and RunReportDesigner returns only after the designer is
        // destroyed, so the callback's reference to it stays valid. The document is captured by
        // value.
        TDM_Report module;
        RunReportDesigner(
            frame, StartConfig().ReportDir,
            [&module, document](TReport& report) {
                // Each binding releases the previous report first, so repeated previews start from
                // a clean module.
                module.ReleaseReport();
                if (document.Selection)
                    module.SetReportObject(document.Selection);
                else
                    module.SetReportObject(document.Order);
                module.BindReport(report);
            },
            caption);
    };
    c.PrinterSetup = [&frame] {
        // The dialog edits the shared printer, so its choices carry over to later calls.
        QPrintDialog dialog(&SharedPrinter(), &frame);
        dialog.setWindowTitle(QStringLiteral("Настройка принтера"));
        dialog.exec();
    };
    // The items of these commands were greyed until now.
    frame.UpdateMenuItems();
}

void RunReportDesigner(QWidget& frame, const QString& reportFolder, const std::function<void(TReport&)>& bindDocument,
                       const QString& documentCaption)
{
    // Modal like the dialogs: the frame cannot close under unsaved template changes.
    auto* designer = new TReportDesignerForm(reportFolder, &frame);
    designer->BindDocument = bindDocument;
    designer->DocumentCaption = documentCaption;
    designer->CheckNow();
    designer->setWindowFlag(Qt::Window);
    designer->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The local loop quits when the designer object is destroyed, so this function blocks until
    // then.
    QObject::connect(designer, &QObject::destroyed, &loop, &QEventLoop::quit);
    designer->show();
    loop.exec();
}

TQtStartupShell::TQtStartupShell() = default;

// Destroying the shell closes the splash and deletes the frame.
TQtStartupShell::~TQtStartupShell() { DestroyAll(); }

int TQtStartupShell::ChooseConfiguration(const QStringList& names, int preselected)
{
    TConfigListDlg dialog;
    // QStringList::value gives an empty name for an out-of-range index. The result is -1 on
    // cancel, otherwise the chosen combo index.
    dialog.SetConfigs(names, names.value(preselected));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.Combo()->currentIndex();
}

void TQtStartupShell::PlainMessage(const QString& text)
{
    // The arrow cursor is shown while the message box is modal.
    TArrowWhileModal arrow;
    QMessageBox box(QMessageBox::NoIcon, QString(), DisplayText(text), QMessageBox::Ok);
    box.exec();
}

void TQtStartupShell::ShowSplash()
{
    SplashForm = new TSplashForm;
    SplashForm->setAttribute(Qt::WA_DeleteOnClose);
    SplashForm->show();
    // The start keeps the event loop from running until the main window is up; unless the window
    // system has put the splash on the screen first, it stays blank for all that time.
    const QDeadlineTimer deadline(500);
    // Waits at most 500 ms, in 10 ms slices, for the window system to expose the splash, while
    // user input is held back. The pointer is checked each round because a splash that deletes
    // itself on close may be gone.
    while (SplashForm && SplashForm->windowHandle() && !SplashForm->windowHandle()->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    // repaint paints immediately, without waiting for the event loop.
    if (SplashForm)
        SplashForm->repaint();
}

void TQtStartupShell::SetSplashStatus(const QString& text)
{
    if (SplashForm)
        SplashForm->SetStatus(text);
}

void TQtStartupShell::SetSplashProgress(int percent)
{
    if (SplashForm)
        SplashForm->SetProgress(percent);
}

void TQtStartupShell::CloseSplash()
{
    if (SplashForm) {
        SplashForm->hide();
        // Deleting leaves the guarded pointer null, so later status, progress and close calls do
        // nothing.
        delete SplashForm.data();
    }
}

void TQtStartupShell::SetApplicationTitle(const QString& title) { QApplication::setApplicationName(title); }

void TQtStartupShell::CreateReportModule() { ReportModule = std::make_unique<TDM_Report>(); }
// This shell has no export filters to create.
void TQtStartupShell::CreateExportFilters() {}

void TQtStartupShell::CreateMainWindow()
{
    const TStartConfig& config = StartConfig();
    TFrameSettings settings;
    settings.ConfigName = config.ConfigName;
    settings.DeveloperMode = config.DeveloperMode;
    settings.OrdersFolder = config.OrdersDir;
    settings.SelectionsFolder = config.SelectionsDir;
    // The state is read from the setup each time it is asked for, and is 0 while no setup is
    // loaded; the recovery interval below works the same way.
    settings.ChildWindowState = [] { return HasSetup() ? Setup().OrderWinState : 0; };
    Main = new TMainForm(settings);
    Main->SetChildFactory(Factory);
    Recent = std::make_unique<TRecentFiles>(config.ConfigName);
    Main->SetRecentFiles(Recent.get());
    Keeper = new TRecoveryKeeper(*Main, TRecoveryStore::FolderFor(config.ConfigName),
                                 [] { return HasSetup() ? Setup().RecoveryInterval : 0; });
    // Commands are wired only after the frame exists, because the wiring ends by refreshing the
    // frame's menu items.
    WireSettingsCommands(*Main);
}

void TQtStartupShell::SetMainWindowState(int state)
{
    if (Main) {
        Main->SetWindowStateCode(state);
        Main->repaint();
    }
}

void TQtStartupShell::PostDeferred(TWindowRequest action)
{
    // The registry opened by the start-up option only where there is a registry window.
    if (action == WM_OPENREGISTRY && Factory && !Factory->Offers(TChildKind::Registry))
        return;
    if (Main)
        Main->PostDeferred(static_cast<int>(action));
}

void TQtStartupShell::RunMessageLoop()
{
    if (!Main)
        return;
    // The loop ends when the frame closes for good, whatever other top-level windows remain.
    QObject::connect(Main.data(), &TMainForm::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    Main->show();
    // After the actions start-up posted: what a crash left is offered once the frame is up.
    if (Keeper)
        QMetaObject::invokeMethod(
            Keeper.data(), [this] { Keeper->OfferRecovery(); }, Qt::QueuedConnection);
    if (OnRunning)
        QTimer::singleShot(0, Main.data(), [this] {
            if (Main)
                OnRunning(*Main);
        });
    QApplication::exec();
}

// Without a frame the state reads as 0.
int TQtStartupShell::MainWindowState() { return Main ? Main->WindowStateCode() : 0; }

void TQtStartupShell::DestroyAll()
{
    CloseSplash();
    // The guarded pointer gives null once the frame is gone, and deleting null does nothing.
    delete Main.data();
}
