// analyzer-sim: a simulated analyzer on a pseudo-terminal, for trying the program, training and
// support without hardware.

#include "link/protocol_trace.h"
#include "sim/analyzer_device.h"
#include "sim/indicator_options.h"
#include "sim/pty_server.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <pthread.h>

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

// Returns the exit status, so that main can report and leave in one statement.
int UsageError(const QString& text) {
    Say(stderr, text);
    std::fprintf(stderr, "Try 'analyzer-sim --help'.\n");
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

} // namespace

// Reads the options, prepares the device and the logs, and only then starts the server, so the
// first request already meets the finished set-up. The main thread then does nothing but wait for
// signals until one of them asks it to stop; after that the server is stopped and the image is
// saved if that was asked for.
int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // The parser gets this list directly, program name first, because no Qt application object
        // is created.
        arguments << QString::fromLocal8Bit(argv[i]);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves a simulated analyzer of corrosion-process indicators on a pseudo-terminal.\n"
        "Point the program at PATH (for example a line COM9=PATH in Analyzer.ports) and it\n"
        "talks to the simulator as to an analyzer on a serial port. Stops on Ctrl+C or SIGTERM;\n"
        "SIGUSR1 plugs the RS485 adapter in or out, SIGUSR2 the indicator."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Creates PATH as a symbolic link to the "
                                                 "pseudo-terminal's slave; removed on exit. "
                                                 "Required."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption image(QStringLiteral("image"),
                                   QStringLiteral("Starts with this memory image: 32768 bytes, "
                                                  "address 0 first (the reply of command 5)."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption save(QStringLiteral("save"),
                                  QStringLiteral("Saves the memory image to FILE on exit."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption oldFirmware(
        QStringLiteral("old-firmware"),
        QStringLiteral("Old command set: the newer commands (48, 49, 54, 59, and 60 and above) "
                       "get the not-recognised reply 222, 222, 222."));
    const QCommandLineOption pace(QStringLiteral("pace"),
                                  QStringLiteral("Sends replies at the speed of the real line, "
                                                 "5760 bytes a second (57600 baud 8N1)."));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Appends every request received to FILE: time, "
                                                "the four bytes in hex, the reply length."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Appends a protocol trace to FILE: every request and the reply sent, in "
                       "hexadecimal with the time to the millisecond, and the pseudo-terminal's "
                       "opening and closing; the program's --trace writes the same form."),
        QStringLiteral("FILE"));
    const QCommandLineOption sample(QStringLiteral("sample"),
                                    QStringLiteral("Fills the memory with N sample indicators "
                                                   "(0 to 500). Not with --image."),
                                    QStringLiteral("N"));
    // The default of 1 is what value() gives when the option is absent, while isSet() still says
    // no; the checks below use both.
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the sample data (default 1): the same "
                                                 "seed gives the same indicators."),
                                  QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption serial(QStringLiteral("serial"),
                                    QStringLiteral("Serial number of the analyzer (0 to "
                                                   "16777215); default: the image's, else %1.")
                                        .arg(AnalyzerDevice::DefaultSerialNumber),
                                    QStringLiteral("N"));
    const QCommandLineOption noAdapter(
        QStringLiteral("no-adapter"),
        QStringLiteral("Starts with no RS485 adapter plugged in (SIGUSR1 plugs it in or out)."));
    const QCommandLineOption adapterFirmware(
        QStringLiteral("adapter-firmware"),
        QStringLiteral("Firmware of the RS485 adapter, digits year, month, day (default "
                       "120411); before 120411 it takes register numbers as letters, before "
                       "111121 it cannot be configured."),
        QStringLiteral("YYMMDD"));
    const QCommandLineOption adapterType(
        QStringLiteral("adapter-type"),
        QStringLiteral("Type the RS485 adapter reports: 1 PKT-485A (default), 2 PKT-485V, "
                       "3 PKT-485B, 0 undetermined."),
        QStringLiteral("T"));
    const QCommandLineOption adapterException(
        QStringLiteral("adapter-exception"),
        QStringLiteral("The RS485 adapter answers its type query with this exception code "
                       "(1 to 255)."),
        QStringLiteral("CODE"));
    const QCommandLineOption misreport(
        QStringLiteral("misreport"),
        QStringLiteral("The reply to this settings read (34 serial number, 26 reference, 12 "
                       "oscillator, 11 correction) differs in its lowest bit from the value kept, "
                       "so a factory set-up fails its read-back."),
        QStringLiteral("CMD"));
    parser.addOptions({help, link, image, save, oldFirmware, pace, log, trace, sample, seed, serial,
                       noAdapter, adapterFirmware, adapterType, adapterException, misreport});
    // These options are declared here and carried out by Apply further down, once the device
    // exists.
    const analyzer::sim::IndicatorOptions indicator;
    parser.addOptions(indicator.All());

    // Unlike process(), parse() does not end the program itself, so errors and help leave through
    // the code here with its own exit statuses.
    if (!parser.parse(arguments)) {
        return UsageError(parser.errorText());
    }
    // Comes before the check for --link, so that --help works alone.
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // Without an application object Qt prints a placeholder for the program's name; it is
        // replaced here, and the required option is shown with it.
        text.replace(QStringLiteral("<executable_name> [options]"),
                     QStringLiteral("analyzer-sim --link PATH [options]"));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));
    }
    // An empty path, as in --link=, counts as missing.
    if (!parser.isSet(link) || parser.value(link).isEmpty()) {
        return UsageError(QStringLiteral("--link PATH is required"));
    }
    if (parser.isSet(seed) && !parser.isSet(sample)) {
        return UsageError(QStringLiteral("--seed goes with --sample"));
    }
    // Both fill the same memory, so the second would wipe out the first.
    if (parser.isSet(image) && parser.isSet(sample)) {
        return UsageError(QStringLiteral("--image and --sample exclude each other"));
    }

    auto device = std::make_unique<AnalyzerDevice>();
    QString error;
    // An image that cannot be read or has the wrong size ends the program here, before the
    // pseudo-terminal or any log is opened.
    if (parser.isSet(image) && !device->LoadImage(parser.value(image), &error)) {
        return UsageError(error);
    }
    if (parser.isSet(sample)) {
        uint32_t count = 0;
        uint32_t seedValue = 0;
        // Zero is allowed and asks for sample memory without indicators.
        if (!ParseNumber(parser.value(sample), 0, 500, &count)) {
            return UsageError(
                QStringLiteral("--sample takes a number of indicators from 0 to 500"));
        }
        if (!ParseNumber(parser.value(seed), 0, UINT32_MAX, &seedValue)) {
            return UsageError(QStringLiteral("--seed takes a whole number from 0 to 4294967295"));
        }
        device->FillSample(static_cast<int>(count), seedValue);
    }
    // Must follow the image and the sample: the serial number lives in the memory, so a later load
    // would undo the option. Left out, the number already in the memory stands.
    if (parser.isSet(serial)) {
        uint32_t number = 0;
        if (!ParseNumber(parser.value(serial), 0, 0xFFFFFF, &number)) {
            return UsageError(QStringLiteral("--serial takes a number from 0 to 16777215"));
        }
        device->SetSerialNumber(number);
    }
    device->SetOldFirmware(parser.isSet(oldFirmware));
    device->SetAdapterConnected(!parser.isSet(noAdapter));
    if (parser.isSet(adapterFirmware)) {
        uint32_t firmware = 0;
        // Only the size is checked, not whether the digits make a date; the limit is the largest
        // number of three bytes.
        if (!ParseNumber(parser.value(adapterFirmware), 0, 0xFFFFFF, &firmware)) {
            return UsageError(
                QStringLiteral("--adapter-firmware takes a number from 0 to 16777215"));
        }
        device->SetAdapterFirmware(firmware);
    }
    if (parser.isSet(adapterType)) {
        uint32_t type = 0;
        // The upper limit makes the cast to one byte below exact.
        if (!ParseNumber(parser.value(adapterType), 0, 255, &type)) {
            return UsageError(QStringLiteral("--adapter-type takes a number from 0 to 255"));
        }
        device->SetAdapterType(static_cast<uint8_t>(type));
    }
    if (parser.isSet(adapterException)) {
        uint32_t code = 0;
        if (!ParseNumber(parser.value(adapterException), 1, 255, &code)) {
            return UsageError(QStringLiteral("--adapter-exception takes a code from 1 to 255"));
        }
        device->SetAdapterTypeException(static_cast<int>(code));
    }
    // Apply works on the finished device, and a bad value in one of its options ends the program
    // like the others.
    if (!indicator.Apply(parser, *device, &error)) {
        return UsageError(error);
    }
    if (parser.isSet(misreport)) {
        uint32_t command = 0;
        // The first test only makes sure there is a number; the list after it decides. If parsing
        // fails, the second half is not evaluated.
        if (!ParseNumber(parser.value(misreport), 0, 255, &command) ||
            (command != 34 && command != 26 && command != 12 && command != 11)) {
            return UsageError(QStringLiteral("--misreport takes one of 34, 26, 12, 11"));
        }
        device->SetMisreportedRead(static_cast<int>(command));
    }

    // The callbacks below hold this log and the trace by reference, so both must outlive the last
    // request the server handles. Declaring them before the server sees to that.
    ProtocolLog protocolLog;
    if (parser.isSet(log) && !protocolLog.Open(parser.value(log), &error)) {
        return UsageError(error);
    }
    analyzer::ProtocolTrace protocolTrace;
    if (parser.isSet(trace) &&
        !protocolTrace.Open(parser.value(trace), QStringLiteral("analyzer-sim"), &error)) {
        return UsageError(error);
    }
    if (parser.isSet(log)) {
        // Set only when asked for; without the option the device has no listener to call.
        device->SetRequestListener([&protocolLog](const Request& request, size_t length) {
            protocolLog.Write(request, length);
        });
    }
    if (parser.isSet(trace)) {
        device->SetReplyListener(
            [&protocolTrace](const Request& request, std::span<const uint8_t> reply) {
                // Request and reply are noted together after the device has handled the request.
                // If it kept silent, the reply is an empty span.
                protocolTrace.Request(request);
                protocolTrace.Reply(request[0], reply);
            });
    }

    // A closed terminal or pipe on standard output must not end the simulator mid-session.
    std::signal(SIGPIPE, SIG_IGN);
    // The signals are taken by sigwait below; the server thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Closing the terminal thus stops the simulator in the ordinary way, and the image is still
    // saved.
    sigaddset(&stopSignals, SIGHUP);
    // Not stops: SIGUSR1 plugs the adapter in or out, SIGUSR2 the indicator, while the simulator
    // serves.
    sigaddset(&stopSignals, SIGUSR1);
    sigaddset(&stopSignals, SIGUSR2);
    // Has to come before the server starts its thread. If that thread did not have the signals
    // blocked, one could be delivered there and end the process by its default action, with no
    // image saved.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    PtyServer server(*device);
    server.SetPaced(parser.isSet(pace));
    const QString linkPath = parser.value(link);
    // The last step that can still end the program as a usage error; from here on clients can
    // connect.
    if (!server.Start(&error, linkPath)) {
        return UsageError(error);
    }
    if (protocolTrace.IsOpen()) {
        protocolTrace.PortOpened(QStringLiteral("pty"), server.SlavePath() +
                                                            QStringLiteral(" (link ") + linkPath +
                                                            QLatin1Char(')'));
    }
    // Printed once the server has started, so whoever waits for this line can open the link. The
    // serial number is asked from the device, so one that came with an image is shown correctly.
    Say(stdout,
        QStringLiteral("listening on %1 (link %2), analyzer no. %3%4%5%6")
            .arg(server.SlavePath(), linkPath)
            .arg(device->SerialNumber())
            .arg(parser.isSet(oldFirmware) ? QStringLiteral(", old command set") : QString())
            .arg(parser.isSet(pace) ? QStringLiteral(", paced") : QString())
            .arg(parser.isSet(noAdapter) ? QStringLiteral(", no RS485 adapter") : QString()));

    int signal = 0;
    // Takes one signal at a time. SIGUSR1 and SIGUSR2 run the body and wait again; SIGINT,
    // SIGTERM, SIGHUP or an error from sigwait ends the loop.
    while (sigwait(&stopSignals, &signal) == 0 && (signal == SIGUSR1 || signal == SIGUSR2)) {
        if (signal == SIGUSR2) {
            // The new state is the opposite of what the device reports, so it is right whichever
            // way the options left the indicator.
            const bool plugged = !device->IndicatorConnected();
            device->SetIndicatorConnected(plugged);
            Say(stdout, plugged ? QStringLiteral("indicator plugged in")
                                : QStringLiteral("indicator taken out"));
            continue;
        }
        // Only SIGUSR1 gets this far. After a start with --no-adapter the first one plugs the
        // adapter in; a later unplugging also ends its configuration mode.
        const bool plugged = !device->AdapterConnected();
        device->SetAdapterConnected(plugged);
        Say(stdout, plugged ? QStringLiteral("RS485 adapter plugged in")
                            : QStringLiteral("RS485 adapter unplugged"));
    }
    // Stopped before the trace is closed and the image saved, so that no further request changes
    // the memory or writes to the trace.
    server.Stop();
    if (protocolTrace.IsOpen()) {
        protocolTrace.PortClosed(QStringLiteral("pty"));
    }

    if (parser.isSet(save)) {
        // The message goes to standard error and the status is 1, so a script can tell a lost
        // image from a wrong option, which gives 2.
        if (!device->SaveImage(parser.value(save), &error)) {
            Say(stderr, QStringLiteral("the memory image was not saved: %1").arg(error));
            return ExitFailure;
        }
        Say(stdout, QStringLiteral("memory image saved to %1").arg(parser.value(save)));
    }
    return 0;
}
