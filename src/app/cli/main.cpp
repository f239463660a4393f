#include <QCoreApplication>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/cli/command.h"
#include "foundation/error.h"
#include "foundation/file_save.h"

namespace {
std::vector<TCliCommandInfo>& Registry()
{
    static std::vector<TCliCommandInfo> commands;
    return commands;
}

// The first error of a write to standard output: output that did not arrive is a failure of the
// command, whatever it computed (a full disk behind a redirection, a closed pipe).
int OutputError = 0;

void Write(FILE* to, QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to) != static_cast<size_t>(bytes.size())
        && to == stdout && OutputError == 0)
        OutputError = errno != 0 ? errno : EIO;
}

// Flushes standard output; false (with the message) when anything written to it was lost.
bool OutputArrived()
{
    errno = 0;
    if (std::fflush(stdout) != 0 && OutputError == 0)
        OutputError = errno != 0 ? errno : EIO;
    if (OutputError == 0 && std::ferror(stdout))
        OutputError = EIO;
    if (OutputError == 0)
        return true;
    PrintErr(QStringLiteral("Ошибка записи в стандартный вывод: %1\n").arg(SystemErrorText(OutputError)));
    return false;
}

// Standard error carries the system's messages for callers that read them; Qt's own notes (for
// example about the offscreen platform's runtime folder) would only be noise there.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg || qEnvironmentVariableIsSet("DIRAVIR_QT_MESSAGES"))
        PrintErr(text + QLatin1Char('\n'));
}

// Set when a usage line went to standard error, so that the dispatcher adds none of its own.
bool UsagePrinted = false;

const QString Blanks = QStringLiteral("   ");

QString Synopsis(const QString& usage)
{
    const qsizetype end = usage.indexOf(Blanks);
    return end < 0 ? usage : usage.left(end);
}

// "order build IN.json OUT.kfo370 ...   what it does" as a command's help.
QString CommandHelp(const QString& usage)
{
    const qsizetype end = usage.indexOf(Blanks);
    QString text = QStringLiteral("Использование: diravir-cli ") + Synopsis(usage) + QLatin1Char('\n');
    if (end >= 0)
        text += QLatin1Char('\n') + usage.mid(end).trimmed() + QLatin1Char('\n');
    return text;
}

QString CommandList(const QString& firstWord = {})
{
    QString text;
    for (const auto& c : Registry())
        if (firstWord.isEmpty() || c.Name.section(QLatin1Char(' '), 0, 0) == firstWord)
            text += QStringLiteral("  ") + c.Usage + QLatin1Char('\n');
    return text;
}

QString Usage()
{
    return QStringLiteral("Использование: diravir-cli КОМАНДА [ПАРАМЕТРЫ]\n"
                          "               diravir-cli КОМАНДА --help   справка по команде\n\nКоманды:\n") +
           CommandList();
}

bool AsksForHelp(const QStringList& args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

// The longest registered name that the arguments start with ("order build" over "order").
const TCliCommandInfo* Choose(const QStringList& args, qsizetype& words)
{
    const TCliCommandInfo* chosen = nullptr;
    words = 0;
    for (const auto& c : Registry()) {
        const QStringList parts = c.Name.split(QLatin1Char(' '));
        if (parts.size() <= args.size() && args.mid(0, parts.size()) == parts && parts.size() > words) {
            chosen = &c;
            words = parts.size();
        }
    }
    return chosen;
}

// Arguments that name no command: help for a group ("order --help"), or a usage failure that
// lists what there is.
int NoCommand(const QStringList& args)
{
    const QString group = CommandList(args.first());
    if (!group.isEmpty() && AsksForHelp(args)) {
        PrintOut(QStringLiteral("Использование: diravir-cli %1 КОМАНДА [ПАРАМЕТРЫ]\n\nКоманды:\n").arg(args.first()) + group);
        return 0;
    }
    if (!group.isEmpty()) {
        PrintErr(QStringLiteral("Использование: diravir-cli %1 КОМАНДА [ПАРАМЕТРЫ]\n\nКоманды:\n").arg(args.first()) + group);
        return 2;
    }
    PrintErr(QStringLiteral("Неизвестная команда: %1\n\n").arg(args.first()) + Usage());
    return 2;
}

int Dispatch(const QStringList& args)
{
    qsizetype words = 0;
    const TCliCommandInfo* chosen = Choose(args, words);
    if (!chosen)
        return NoCommand(args);
    if (AsksForHelp(args.mid(words))) {
        PrintOut(CommandHelp(chosen->Usage));
        return 0;
    }
    int code = 1;
    try {
        code = chosen->Handler(args.mid(words));
    } catch (const std::exception& e) {
        PrintErr(ErrorText(e) + QLatin1Char('\n'));
        code = 1;
    }
    if (code == 2 && !UsagePrinted)
        UsageError(chosen->Usage);
    return code;
}
} // namespace

TCliCommand::TCliCommand(QString name, QString usage, THandler handler)
{
    Registry().push_back({std::move(name), std::move(usage), std::move(handler)});
}

const std::vector<TCliCommandInfo>& CliCommands()
{
    return Registry();
}

int UsageError(const QString& usage)
{
    PrintErr(QStringLiteral("Использование: diravir-cli ") + Synopsis(usage) + QLatin1Char('\n'));
    UsagePrinted = true;
    return 2;
}

void PrintOut(const QString& text)
{
    Write(stdout, text);
}
void PrintErr(const QString& text)
{
    Write(stderr, text);
}

int main(int argc, char** argv)
{
    // Sketches paint text on images, which needs a GUI application; it runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QtMessages);
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        PrintErr(Usage());
        return 2;
    }
    if (args.first() == QLatin1String("help") || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        if (args.size() == 1) {
            PrintOut(Usage());
            return OutputArrived() ? 0 : 1;
        }
        // "help order build" is "order build --help".
        args = args.mid(1) << QStringLiteral("--help");
    }
    const int code = Dispatch(args);
    return OutputArrived() ? code : 1;
}
