// analyzer-sim: a simulated analyzer on a pseudo-terminal, for trying the program, training and
// support without hardware.

#include "link/protocol_trace.h"
#include "sim/analyzer_device.h"
#include "sim/indicator_options.h"
#include "sim/pty_server.h"
#include "util/command_options.h"
#include "util/program_version.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <set>

namespace {

using analyzer::sim::AnalyzerDevice;
using analyzer::sim::PtyServer;
using analyzer::sim::Request;

// Given only when the image cannot be saved at the end; whatever stops the simulator before it
// serves ends with the usage status instead.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Flushed at once because standard output is buffered in blocks when it is a pipe or a file, and a
// script waiting for the listening line would not see it.
void Say(FILE* stream, const QString& text) {
    std::fprintf(stream, "analyzer-sim: %s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

int UsageError(const QString& text) {
    Say(stderr, text);
    std::fputs(QStringLiteral("Справка: analyzer-sim --help\n").toLocal8Bit().constData(), stderr);
    return ExitUsage;
}

// One line a request: local time, the four bytes in hex, the length of the reply.
class ProtocolLog {
public:
    // The file is opened for appending, so the lines of earlier runs stay. On failure the reason
    // goes to error, which must not be null.
    bool Open(const QString& path, QString* error) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            *error = QStringLiteral("%1: %2").arg(path, file_.errorString());
            return false;
        }
        return true;
    }
    // Called through the request listener, on the thread that runs the device's Handle.
    void Write(const Request& request, size_t replyLength) {
        QString bytes;
        for (uint8_t byte : request) {
            // Two digits, filled with a zero and in capitals: the bytes 5, 0, 0, 10 become " 05 00
            // 00 0A".
            bytes += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        }
        const QString line = QStringLiteral("%1 %2  reply %3 bytes\n")
                                 .arg(QDateTime::currentDateTime().toString(
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                      bytes)
                                 .arg(replyLength);
        // The line is put together before the lock is taken; the lock covers only the file, so two
        // lines cannot mix.
        std::lock_guard lock(mutex_);
        file_.write(line.toUtf8());
        // Flushed line by line, so the log can be followed while the simulator runs and keeps its
        // last lines if the process is killed.
        file_.flush();
    }

private:
    std::mutex mutex_;
    QFile file_;
};

// Reads a decimal number and accepts it from low to high, both included. The text is read as 64
// bits before the range is checked, so 4294967296 is refused and does not wrap round to 0. On
// failure the value is left as it was.
bool ParseNumber(const QString& text, uint32_t low, uint32_t high, uint32_t* value) {
    bool ok = false;
    const qulonglong number = text.toULongLong(&ok, 10);
    if (!ok || number < low || number > high) {
        return false;
    }
    *value = static_cast<uint32_t>(number);
    return true;
}

// The tool's options: one name each, as the command line writes them.
namespace Option {
const QString Link = QStringLiteral("link");
const QString Image = QStringLiteral("image");
const QString Save = QStringLiteral("save");
const QString OldFirmware = QStringLiteral("old-firmware");
const QString Pace = QStringLiteral("pace");
const QString Log = QStringLiteral("log");
const QString Trace = QStringLiteral("trace");
const QString Sample = QStringLiteral("sample");
const QString Seed = QStringLiteral("seed");
const QString Serial = QStringLiteral("serial");
const QString NoAdapter = QStringLiteral("no-adapter");
const QString AdapterFirmware = QStringLiteral("adapter-firmware");
const QString AdapterType = QStringLiteral("adapter-type");
const QString AdapterException = QStringLiteral("adapter-exception");
const QString Misreport = QStringLiteral("misreport");
const QString Silent = QStringLiteral("silent");
const QString Stall = QStringLiteral("stall");
} // namespace Option

analyzer::CommandOptions ToolOptions() {
    analyzer::CommandOptions options;
    options.Add({Option::Link, QStringLiteral("PATH"),
                 QStringLiteral("обязателен: PATH становится символической ссылкой на ведомую "
                                "сторону псевдотерминала и удаляется при выходе")});
    options.Add({Option::Image, QStringLiteral("FILE"),
                 QStringLiteral("начать с этим образом памяти: 32768 байт, адрес 0 первым "
                                "(ответ на команду 5)")});
    options.Add({Option::Save, QStringLiteral("FILE"),
                 QStringLiteral("при выходе сохранить образ памяти в FILE")});
    options.Add({Option::Sample, QStringLiteral("N"),
                 QStringLiteral("заполнить память N образцами индикаторов (от 0 до 500); не "
                                "вместе с --image")});
    options.Add({Option::Seed, QStringLiteral("S"),
                 QStringLiteral("начальное число образцов (по умолчанию 1): одно и то же число "
                                "дает одни и те же индикаторы")});
    options.Add({Option::Serial, QStringLiteral("N"),
                 QStringLiteral("серийный номер анализатора (от 0 до 16777215); по умолчанию — "
                                "из образа, иначе %1")
                     .arg(AnalyzerDevice::DefaultSerialNumber)});
    options.Add({Option::OldFirmware, QString(),
                 QStringLiteral("старый набор команд: на новые команды (48, 49, 54, 59, 60 и "
                                "выше) приходит ответ \"не распознано\" 222, 222, 222")});
    options.Add({Option::Pace, QString(),
                 QStringLiteral("отправлять ответы со скоростью настоящей линии, 5760 байт в "
                                "секунду (57600 бод, 8N1)")});
    options.Add({Option::NoAdapter, QString(),
                 QStringLiteral("начать без подключенного адаптера RS485 (SIGUSR1 подключает и "
                                "отключает его)")});
    options.Add({Option::AdapterFirmware, QStringLiteral("YYMMDD"),
                 QStringLiteral("версия ПО адаптера RS485, цифры года, месяца и дня (по "
                                "умолчанию 120411); до 120411 он принимает номера регистров "
                                "буквами, до 111121 его нельзя настроить")});
    options.Add({Option::AdapterType, QStringLiteral("T"),
                 QStringLiteral("тип, который сообщает адаптер RS485: 1 ПКТ-485А (по "
                                "умолчанию), 2 ПКТ-485В, 3 ПКТ-485Б, 0 не определен")});
    options.Add({Option::AdapterException, QStringLiteral("CODE"),
                 QStringLiteral("адаптер RS485 отвечает на запрос типа исключением с этим кодом "
                                "(от 1 до 255)")});
    options.Add({Option::Misreport, QStringLiteral("CMD"),
                 QStringLiteral("ответ на это чтение настройки (34 серийный номер, 26 опорное "
                                "напряжение, 12 частота генератора, 11 коррекция) отличается "
                                "от хранимого значения младшим битом, и проверка выходных "
                                "параметров не проходит")});
    options.Add({Option::Silent, QStringLiteral("CMD[,CMD...]"),
                 QStringLiteral("неисправность: на эти команды (от 0 до 255) анализатор не "
                                "отвечает ничего, остальные выполняет как обычно")});
    options.Add({Option::Stall, QStringLiteral("CMD:BYTES"),
                 QStringLiteral("неисправность: каждый ответ на эту команду обрывается после "
                                "BYTES байт (34:2 — два байта серийного номера, затем тишина)")});
    analyzer::sim::IndicatorOptions::AddTo(options);
    options.Add({Option::Log, QStringLiteral("FILE"),
                 QStringLiteral("дописывать в FILE каждый полученный запрос: время, четыре "
                                "байта в шестнадцатеричном виде, длину ответа")});
    options.Add({Option::Trace, QStringLiteral("FILE"),
                 QStringLiteral("дописывать в FILE протокол обмена: каждый запрос и "
                                "отправленный ответ в шестнадцатеричном виде со временем до "
                                "миллисекунды, открытие и закрытие псевдотерминала; в той же "
                                "форме, что и --trace программы")});
    options.OfferVersion();
    return options;
}

analyzer::HelpPage ToolHelp(const analyzer::CommandOptions& options) {
    analyzer::HelpPage page;
    page.usage = QStringLiteral("analyzer-sim --link PATH [параметры]");
    page.description = QStringLiteral(
        "Имитатор анализатора индикаторов коррозионных процессов на псевдотерминале: для\n"
        "знакомства с программой, обучения и поддержки без анализатора. Укажите программе\n"
        "путь PATH (например, строкой COM20=PATH в файле Analyzer.ports), и она говорит с\n"
        "имитатором, как с анализатором на последовательном порте.");
    page.sections.push_back(options.OptionsSection());
    page.sections.push_back(
        {QStringLiteral("Сигналы"),
         {{QStringLiteral("SIGINT, SIGTERM, SIGHUP"),
           QStringLiteral("остановить имитатор (Ctrl+C); с --save образ памяти сохраняется")},
          {QStringLiteral("SIGUSR1"), QStringLiteral("подключить или отключить адаптер RS485")},
          {QStringLiteral("SIGUSR2"),
           QStringLiteral("вставить индикатор в гнездо программирования или вынуть его")}}});
    page.sections.push_back(
        {QStringLiteral("Коды выхода"),
         {{QStringLiteral("0"), QStringLiteral("имитатор остановлен")},
          {QStringLiteral("1"), QStringLiteral("образ памяти не сохранен")},
          {QStringLiteral("2"), QStringLiteral("ошибка в командной строке, образ или журнал "
                                               "нельзя открыть, путь ссылки занят")}}});
    return page;
}

// A step that may end the tool: nothing to go on, or the exit code.
using StepEnd = std::optional<int>;

StepEnd ReadCommandLine(int argc, char** argv, analyzer::CommandOptions& parser) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    switch (parser.Parse(arguments)) {
    case analyzer::CommandOptions::Outcome::Help:
        std::fputs(ToolHelp(parser).Text().toLocal8Bit().constData(), stdout);
        return 0;
    case analyzer::CommandOptions::Outcome::Version:
        std::printf("analyzer-sim %s\n", analyzer::ProgramVersion().toLocal8Bit().constData());
        return 0;
    case analyzer::CommandOptions::Outcome::Error:
        return UsageError(parser.Error());
    case analyzer::CommandOptions::Outcome::Go:
        break;
    }
    if (!parser.IsSet(Option::Link)) {
        return UsageError(QStringLiteral("не указан параметр --link PATH"));
    }
    if (parser.IsSet(Option::Seed) && !parser.IsSet(Option::Sample)) {
        return UsageError(QStringLiteral("--seed задается только вместе с --sample"));
    }
    if (parser.IsSet(Option::Image) && parser.IsSet(Option::Sample)) {
        return UsageError(QStringLiteral("--image и --sample исключают друг друга"));
    }
    return std::nullopt;
}

// What the memory starts with: an image, samples, the serial number.
StepEnd FillMemory(const analyzer::CommandOptions& parser, AnalyzerDevice& device) {
    QString error;
    if (parser.IsSet(Option::Image) && !device.LoadImage(parser.Value(Option::Image), &error)) {
        return UsageError(error);
    }
    if (parser.IsSet(Option::Sample)) {
        uint32_t count = 0;
        uint32_t seedValue = 0;
        if (!ParseNumber(parser.Value(Option::Sample), 0, 500, &count)) {
            return UsageError(QStringLiteral("--sample ждет число индикаторов от 0 до 500"));
        }
        const QString seedText =
            parser.IsSet(Option::Seed) ? parser.Value(Option::Seed) : QStringLiteral("1");
        if (!ParseNumber(seedText, 0, UINT32_MAX, &seedValue)) {
            return UsageError(QStringLiteral("--seed ждет целое число от 0 до 4294967295"));
        }
        device.FillSample(static_cast<int>(count), seedValue);
    }
    if (parser.IsSet(Option::Serial)) {
        uint32_t number = 0;
        if (!ParseNumber(parser.Value(Option::Serial), 0, 0xFFFFFF, &number)) {
            return UsageError(QStringLiteral("--serial ждет число от 0 до 16777215"));
        }
        device.SetSerialNumber(number);
    }
    return std::nullopt;
}

// The command set, the RS485 adapter behind the analyzer and the indicator in its socket.
StepEnd FitOut(const analyzer::CommandOptions& parser, AnalyzerDevice& device) {
    device.SetOldFirmware(parser.IsSet(Option::OldFirmware));
    device.SetAdapterConnected(!parser.IsSet(Option::NoAdapter));
    if (parser.IsSet(Option::AdapterFirmware)) {
        uint32_t firmware = 0;
        if (!ParseNumber(parser.Value(Option::AdapterFirmware), 0, 0xFFFFFF, &firmware)) {
            return UsageError(QStringLiteral("--adapter-firmware ждет число от 0 до 16777215"));
        }
        device.SetAdapterFirmware(firmware);
    }
    if (parser.IsSet(Option::AdapterType)) {
        uint32_t type = 0;
        if (!ParseNumber(parser.Value(Option::AdapterType), 0, 255, &type)) {
            return UsageError(QStringLiteral("--adapter-type ждет число от 0 до 255"));
        }
        device.SetAdapterType(static_cast<uint8_t>(type));
    }
    if (parser.IsSet(Option::AdapterException)) {
        uint32_t code = 0;
        if (!ParseNumber(parser.Value(Option::AdapterException), 1, 255, &code)) {
            return UsageError(QStringLiteral("--adapter-exception ждет код от 1 до 255"));
        }
        device.SetAdapterTypeException(static_cast<int>(code));
    }
    QString error;
    if (!analyzer::sim::IndicatorOptions::Apply(parser, device, &error)) {
        return UsageError(error);
    }
    return std::nullopt;
}

// The faults asked for: a misreported setting, commands left unanswered, replies cut short.
StepEnd InjectFaults(const analyzer::CommandOptions& parser, AnalyzerDevice& device) {
    if (parser.IsSet(Option::Misreport)) {
        uint32_t command = 0;
        if (!ParseNumber(parser.Value(Option::Misreport), 0, 255, &command) ||
            (command != 34 && command != 26 && command != 12 && command != 11)) {
            return UsageError(QStringLiteral("--misreport ждет одно из чисел 34, 26, 12, 11"));
        }
        device.SetMisreportedRead(static_cast<int>(command));
    }
    if (parser.IsSet(Option::Silent)) {
        std::set<uint8_t> commands;
        for (const QString& value : parser.Value(Option::Silent).split(QLatin1Char(','))) {
            uint32_t command = 0;
            if (!ParseNumber(value.trimmed(), 0, 255, &command)) {
                return UsageError(QStringLiteral("--silent ждет номера команд от 0 до 255 через "
                                                 "запятую"));
            }
            commands.insert(static_cast<uint8_t>(command));
        }
        device.SetSilentTo(commands);
    }
    if (parser.IsSet(Option::Stall)) {
        const QStringList parts = parser.Value(Option::Stall).split(QLatin1Char(':'));
        uint32_t command = 0;
        uint32_t bytes = 0;
        if (parts.size() != 2 || !ParseNumber(parts[0], 0, 255, &command) ||
            !ParseNumber(parts[1], 0, 32767, &bytes)) {
            return UsageError(QStringLiteral("--stall ждет номер команды от 0 до 255 и число "
                                             "байт, например 34:2"));
        }
        device.SetStallAfter(static_cast<int>(bytes));
        device.SetFaultTarget({static_cast<uint8_t>(command)});
    }
    return std::nullopt;
}

// The request log and the protocol trace, opened and told every request the device answers.
StepEnd StartRecording(const analyzer::CommandOptions& parser, AnalyzerDevice& device,
                       ProtocolLog& protocolLog, analyzer::ProtocolTrace& protocolTrace) {
    QString error;
    if (parser.IsSet(Option::Log) && !protocolLog.Open(parser.Value(Option::Log), &error)) {
        return UsageError(error);
    }
    if (parser.IsSet(Option::Trace) &&
        !protocolTrace.Open(parser.Value(Option::Trace), QStringLiteral("analyzer-sim"), &error)) {
        return UsageError(error);
    }
    if (parser.IsSet(Option::Log)) {
        device.SetRequestListener([&protocolLog](const Request& request, size_t length) {
            protocolLog.Write(request, length);
        });
    }
    if (parser.IsSet(Option::Trace)) {
        device.SetReplyListener(
            [&protocolTrace](const Request& request, std::span<const uint8_t> reply) {
                protocolTrace.Request(request);
                protocolTrace.Reply(request[0], reply);
            });
    }
    return std::nullopt;
}

// The signals the tool waits for, held back from every thread (the server's inherits the mask)
// so that only sigwait takes them.
sigset_t HoldBackSignals() {
    // A closed terminal or pipe on standard output must not end the simulator mid-session.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // Not stops: SIGUSR1 plugs the adapter in or out, SIGUSR2 the indicator, while the simulator
    // serves.
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

void AnnounceServing(const analyzer::CommandOptions& parser, const PtyServer& server,
                     const AnalyzerDevice& device) {
    Say(stdout,
        QStringLiteral("ждет запросов на %1 (ссылка %2), анализатор № %3%4%5%6")
            .arg(server.SlavePath(), parser.Value(Option::Link))
            .arg(device.SerialNumber())
            .arg(parser.IsSet(Option::OldFirmware) ? QStringLiteral(", старый набор команд")
                                                   : QString())
            .arg(parser.IsSet(Option::Pace) ? QStringLiteral(", скорость линии") : QString())
            .arg(parser.IsSet(Option::NoAdapter) ? QStringLiteral(", без адаптера RS485")
                                                 : QString()));
}

// Serves until a stop signal; SIGUSR1 and SIGUSR2 plug the adapter and the indicator in or out
// meanwhile.
void ServeUntilStopped(const sigset_t& signals, AnalyzerDevice& device) {
    int signal = 0;
    while (sigwait(&signals, &signal) == 0 && (signal == SIGUSR1 || signal == SIGUSR2)) {
        if (signal == SIGUSR2) {
            const bool plugged = !device.IndicatorConnected();
            device.SetIndicatorConnected(plugged);
            Say(stdout,
                plugged ? QStringLiteral("индикатор вставлен") : QStringLiteral("индикатор вынут"));
            continue;
        }
        const bool plugged = !device.AdapterConnected();
        device.SetAdapterConnected(plugged);
        Say(stdout, plugged ? QStringLiteral("адаптер RS485 подключен")
                            : QStringLiteral("адаптер RS485 отключен"));
    }
}

int SaveMemory(const analyzer::CommandOptions& parser, const AnalyzerDevice& device) {
    if (!parser.IsSet(Option::Save)) {
        return 0;
    }
    QString error;
    if (!device.SaveImage(parser.Value(Option::Save), &error)) {
        Say(stderr, QStringLiteral("образ памяти не сохранен: %1").arg(error));
        return ExitFailure;
    }
    Say(stdout, QStringLiteral("образ памяти сохранен в %1").arg(parser.Value(Option::Save)));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    analyzer::CommandOptions parser = ToolOptions();
    if (const StepEnd end = ReadCommandLine(argc, argv, parser)) {
        return *end;
    }
    auto device = std::make_unique<AnalyzerDevice>();
    ProtocolLog protocolLog;
    analyzer::ProtocolTrace protocolTrace;
    for (const auto& step : {FillMemory, FitOut, InjectFaults}) {
        if (const StepEnd end = step(parser, *device)) {
            return *end;
        }
    }
    if (const StepEnd end = StartRecording(parser, *device, protocolLog, protocolTrace)) {
        return *end;
    }
    const sigset_t signals = HoldBackSignals();

    PtyServer server(*device);
    server.SetPaced(parser.IsSet(Option::Pace));
    const QString linkPath = parser.Value(Option::Link);
    QString error;
    if (!server.Start(&error, linkPath)) {
        return UsageError(error);
    }
    if (protocolTrace.IsOpen()) {
        protocolTrace.PortOpened(QStringLiteral("pty"), server.SlavePath() +
                                                            QStringLiteral(" (link ") + linkPath +
                                                            QLatin1Char(')'));
    }
    AnnounceServing(parser, server, *device);
    ServeUntilStopped(signals, *device);
    server.Stop();
    if (protocolTrace.IsOpen()) {
        protocolTrace.PortClosed(QStringLiteral("pty"), QStringLiteral("the simulator stops"));
    }
    return SaveMemory(parser, *device);
}
