/*
 * Triggers the report designer command of a frame in developer mode, and from inside the modal
 * designer it reads the title and the folder where the designer's open-file dialog starts. It then
 * checks that no designer is left among the frame's children. The report folder is set in the
 * global start-up configuration for this run and restored after the command returns.
 */
#include <QAction>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "config/start_config.h"
#include "platform/report/ui/report_designer.h"
#include "support/modal_helper.h"
#include "support/scripted_messages.h"
#include "windows/main_form.h"
#include "windows/qt_startup_shell.h"

namespace {

// "Дизайнер отчетов..." (developer mode) opens the designer on the report folder of the start-up
// configuration and returns when the designer closes.
TEST(ReportDesignerCommand, OpensTheDesignerOnTheReportFolder)
{
    QTemporaryDir reports;
    // A copy of the global configuration, so it can be restored once the command has returned.
    const TStartConfig saved = StartConfig();
    WritableStartConfig().ReportDir = reports.path();
    TFrameSettings settings;
    settings.DeveloperMode = true;
    TMainForm frame(settings);
    // The designer command is connected to the frame here; the frame alone does not provide the
    // action found below.
    WireSettingsCommands(frame);
    QAction* item = frame.FindAction(QStringLiteral("ReportDesignItem"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible());

    QString title;
    QString folder;
    // Any modal window other than the designer is closed so the trigger can return. The designer's
    // file dialog is replaced by a hook that records the dialog's directory and returns false, so
    // Open shows nothing and opens no file.
    OnNextModal([&](QWidget* modal) {
        auto* designer = qobject_cast<TReportDesignerForm*>(modal);
        if (!designer) {
            modal->close();
            return;
        }
        title = designer->windowTitle();
        designer->RunFileDialog = [&folder](QFileDialog& dialog) {
            folder = dialog.directory().absolutePath();
            return false;
        };
        designer->Open();
        designer->close();
    });
    item->trigger();
    WritableStartConfig() = saved;
    EXPECT_EQ(title, QStringLiteral("Дизайнер отчетов - Новый отчет[*]"));
    EXPECT_EQ(folder, QDir(reports.path()).absolutePath());
    // After being closed, the designer is no longer a child of the frame.
    EXPECT_TRUE(frame.findChildren<TReportDesignerForm*>().isEmpty());
}

} // namespace
