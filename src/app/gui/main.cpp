#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <ctime>

#include "config/dm_startup.h"
#include "config/installer.h"
#include "config/startup.h"
#include "engine/fittings_engine.h"
#include "engine/ui/lookup_article_chooser.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/latin_mnemonics.h"
#include "foundation/ui/qt_messages.h"
#include "reports/okf_fr_draw_view.h"
#include "windows/main_form.h"
#include "windows/qt_startup_shell.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Diravir ФУРНИТУРА"));
    QApplication::setApplicationVersion(QStringLiteral(DIRAVIR_VERSION));
    // The Russian mnemonics answer a Latin keyboard layout too.
    const TLatinMnemonics latinMnemonics;
    // The frame ends the run itself; dialogs shown before it must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (print preview, printer and file dialogs) speak Russian like the rest.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // The model calculates through whichever engine is registered; the application uses the real one.
    Engine::RegisterFittingsEngine();
    // Alternative articles are the user's choice here; the command-line tool decides by its option.
    TLookupArticleChooser chooser;
    Engine::SetArticleChooser(&chooser);
    // Report templates may show position sketches from now until the program ends.
    const TokfFRDrawObject sketchObject;

    TQtMessages messages;
    InstallMessageHandler(&messages);
    // The first start of an installation: with no configuration registered, the shipped demo
    // catalogue becomes the user's configuration, as the workshop installation would set one up.
    if (RegisteredConfigurations().empty()) {
        try {
            InstallShippedDemo(QStringLiteral("Демо"),
                               QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                   QStringLiteral("/Diravir/Demo"),
                               true);
        } catch (const std::exception& e) {
            ShowError(ErrorText(e));
        }
    }

    int rc = 0;
    {
        TQtStartupShell shell;
        // The start-up benchmark starts the program with this set: it reports the processor time
        // spent until the main window is shown, and ends the run there. The configuration chooser
        // and any other question on the way are answered as the user's Enter would answer them.
        QTimer probeEnter;
        if (qEnvironmentVariableIsSet("DIRAVIR_STARTUP_PROBE")) {
            QObject::connect(&probeEnter, &QTimer::timeout, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->accept();
            });
            probeEnter.start(5);
            shell.OnRunning = [](TMainForm& main) {
                std::printf("main_window_shown_cpu_ms %.1f\n", 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
                std::fflush(stdout);
                main.close();
            };
        }
        TDMStartupDatabase database;
        TStartup startup(shell, database);
        rc = startup.Run(QApplication::arguments()) ? 0 : 1;
    }
    InstallMessageHandler(nullptr);
    Engine::SetArticleChooser(nullptr);
    return rc;
}
