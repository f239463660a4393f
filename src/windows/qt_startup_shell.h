#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "config/startup.h"
#include "config/ui/splash_form.h"
#include "windows/child_factory.h"
#include "windows/main_form.h"
#include "windows/recovery_keeper.h"

class TReport;
class TDM_Report;
class TRecentFiles;

// The windows of start-up on Qt: the chooser, the splash, the main window with its commands wired
// to the settings dialogs, and the message loop.
class TQtStartupShell : public TStartupShell
{
public:
    TQtStartupShell();
    ~TQtStartupShell() override;

    int ChooseConfiguration(const QStringList& names, int preselected) override;
    void PlainMessage(const QString& text) override;
    void ShowSplash() override;
    void SetSplashStatus(const QString& text) override;
    void SetSplashProgress(int percent) override;
    void CloseSplash() override;
    void SetApplicationTitle(const QString& title) override;
    void CreateReportModule() override;
    void CreateMainWindow() override;
    void CreateExportFilters() override;
    void SetMainWindowState(int state) override;
    void PostDeferred(TWindowRequest action) override;
    void RunMessageLoop() override;
    int MainWindowState() override;
    void DestroyAll() override;

    TMainForm* MainForm() const { return Main.data(); }
    TSplashForm* Splash() const { return SplashForm.data(); }
    TRecoveryKeeper* Recovery() const { return Keeper.data(); }
    // Creates the order, selection and registry windows; the application's own unless replaced.
    void SetChildFactory(TChildFactory* factory) { Factory = factory; }
    // Called once the message loop is up with the main window shown; the start-up benchmark ends
    // its measurement there.
    std::function<void(TMainForm&)> OnRunning;

private:
    QPointer<TMainForm> Main;
    QPointer<TSplashForm> SplashForm;
    QPointer<TRecoveryKeeper> Keeper;
    std::unique_ptr<TDM_Report> ReportModule;
    std::unique_ptr<TRecentFiles> Recent;
    TAppChildFactory AppFactory;
    TChildFactory* Factory = &AppFactory;
};

// The frame's settings dialogs on the settings object and the catalogue tables.
void WireSettingsCommands(TMainForm& frame);
// The report designer on the templates of the report folder, until the user closes it. The
// preview shows the document bindDocument binds (the current order or selection), or an empty one.
void RunReportDesigner(QWidget& frame, const QString& reportFolder,
                       const std::function<void(TReport&)>& bindDocument = {}, const QString& documentCaption = {});
