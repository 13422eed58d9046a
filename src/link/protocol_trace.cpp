#include "link/protocol_trace.h"

#include "link/analyzer_commands.h"
#include "link/protocol_adapter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace analyzer {

namespace {

// Each name is the spelling of its constant, so the trace and the code use one word.
#define ANALYZER_COMMAND(name)                                                                     \
    std::pair<uint8_t, const char*> {                                                              \
        Cmd::name, #name                                                                           \
    }
// CommandName searches from the front, so the order has no effect unless two entries share a code;
// then the first one names it. The array takes its size from the list, so a new command needs just
// its own entry, and without one it shows as "?".
constexpr std::array CommandNames{
    ANALYZER_COMMAND(ReadMemory),
    ANALYZER_COMMAND(SetClockCorrection),
    ANALYZER_COMMAND(SetTime),
    ANALYZER_COMMAND(SetDate),
    ANALYZER_COMMAND(ReadClockCorrection),
    ANALYZER_COMMAND(ReadOscillator),
    ANALYZER_COMMAND(SetOscillator),
    ANALYZER_COMMAND(ClearPage),
    ANALYZER_COMMAND(ReadPage),
    ANALYZER_COMMAND(ReadClockTime),
    ANALYZER_COMMAND(ReadClockDate),
    ANALYZER_COMMAND(ReadMemoryByte),
    ANALYZER_COMMAND(WriteMemoryByte),
    ANALYZER_COMMAND(StoreTransferByte),
    ANALYZER_COMMAND(ReadTransferByte),
    ANALYZER_COMMAND(StoreTransferInPage),
    ANALYZER_COMMAND(SetReferenceVoltage),
    ANALYZER_COMMAND(ReadReferenceVoltage),
    ANALYZER_COMMAND(ReadPageIdNumber),
    ANALYZER_COMMAND(WriteSerialNumber),
    ANALYZER_COMMAND(ReadSerialNumber),
    ANALYZER_COMMAND(WriteIndicator),
    ANALYZER_COMMAND(EnterProgramming),
    ANALYZER_COMMAND(LeaveProgramming),
    ANALYZER_COMMAND(IndicatorConnected),
    ANALYZER_COMMAND(ReadIndicator),
    ANALYZER_COMMAND(SetVirtualSpeed),
    ANALYZER_COMMAND(ReadVirtualSpeed),
    ANALYZER_COMMAND(SetClockChipDisplay),
    ANALYZER_COMMAND(ReadClockChipDisplay),
    ANALYZER_COMMAND(SetManufactureDate),
    ANALYZER_COMMAND(ReadManufactureDate),
    ANALYZER_COMMAND(StoreTransferByteNew),
    ANALYZER_COMMAND(ReadTransferByteNew),
    ANALYZER_COMMAND(WriteIndicatorNew),
    ANALYZER_COMMAND(ReadIndicatorByteNew),
    ANALYZER_COMMAND(ReadSoftwareVersion),
    ANALYZER_COMMAND(RecordDeleted),
    ANALYZER_COMMAND(RecordStored),
    ANALYZER_COMMAND(RecordsCleared),
    ANALYZER_COMMAND(ReadActiveRecordCount),
    ANALYZER_COMMAND(MarkPageActive),
    ANALYZER_COMMAND(ReadActiveRecords),
    ANALYZER_COMMAND(ReadActivityFlags),
    ANALYZER_COMMAND(AdapterRelay),
    ANALYZER_COMMAND(ReadIndicatorType),
    ANALYZER_COMMAND(ReadWriteDelay),
    ANALYZER_COMMAND(SetChipType),
    ANALYZER_COMMAND(ReadBatteryVoltage),
    ANALYZER_COMMAND(Identify),
};
#undef ANALYZER_COMMAND

// The sub-functions the analyzer relays to the RS485 adapter, spelled as their constants.
#define ADAPTER_FUNCTION(name)                                                                     \
    std::pair<uint8_t, const char*> {                                                              \
        AdapterFunction::name, #name                                                               \
    }
constexpr std::array AdapterFunctionNames{
    ADAPTER_FUNCTION(EnterConfiguration), ADAPTER_FUNCTION(LeaveConfiguration),
    ADAPTER_FUNCTION(ReadRegister),       ADAPTER_FUNCTION(WriteRegister),
    ADAPTER_FUNCTION(Connected),          ADAPTER_FUNCTION(FirmwareVersion),
    ADAPTER_FUNCTION(DeviceType),
};
#undef ADAPTER_FUNCTION

constexpr int NameWidth = 22;
constexpr int EventWidth = 7; // "search" and a space

QString CommandColumn(uint8_t command) {
    // Three columns hold the largest uint8_t, 255, and the negative width pads the name on its
    // right. Command 8 gives two spaces, "8 SetClockCorrection" and four spaces of padding.
    return QStringLiteral("%1 %2").arg(int{command}, 3).arg(CommandName(command), -NameWidth);
}

// What follows the bytes of a relayed request or its reply: the sub-function's name, and the
// adapter's exception code when it answered with one.
QString RelaySuffix(uint8_t function, std::span<const uint8_t> reply) {
    QString text = QStringLiteral("  ") + AdapterFunctionName(function);
    // An exception comes back as the function's number with the exception bit set, and its code is
    // the fourth byte. The size is tested first so that both bytes exist when read; Request passes
    // an empty reply, so its line never shows an exception.
    if (reply.size() >= 4 && reply[1] == (function | AdapterExceptionBit)) {
        text += QStringLiteral(" exception ") + QString::number(reply[3]);
    }
    return text;
}

// The mark of the analyzer's "command not recognised" (bytes 1 to 3 all 222) on a 4-byte reply,
// the first thing to look for when a command fails.
QString RecognitionSuffix(std::span<const uint8_t> reply) {
    return reply.size() == 4 && reply[1] == NotRecognisedByte && reply[2] == NotRecognisedByte &&
                   reply[3] == NotRecognisedByte
               ? QStringLiteral("  not recognised")
               : QString();
}

// Short runs of bytes after ": " on the event's line, long ones on lines of their own.
QString BytesAfterText(std::span<const uint8_t> bytes);

// Long runs of bytes: a line of their own per BytesPerLine, each with its offset.
QString HexLines(std::span<const uint8_t> bytes) {
    QString text;
    // The last line takes what is left: 70 bytes give lines of 32, 32 and 6 bytes at the decimal
    // offsets 00000, 00032 and 00064.
    for (size_t offset = 0; offset < bytes.size(); offset += ProtocolTrace::BytesPerLine) {
        const size_t count = std::min<size_t>(ProtocolTrace::BytesPerLine, bytes.size() - offset);
        // The line break with the plus sign is the mark by which Write finds continuation lines.
        // It replaces the plus with the indent, so the two places must change together.
        text += QStringLiteral("\n+%1  ").arg(offset, 5, 10, QLatin1Char('0')) +
                HexBytes(bytes.subspan(offset, count));
    }
    return text;
}

QString BytesAfterText(std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        return {};
    }
    if (bytes.size() <= static_cast<size_t>(ProtocolTrace::BytesPerLine)) {
        return QStringLiteral(": ") + HexBytes(bytes) + RecognitionSuffix(bytes);
    }
    return HexLines(bytes);
}

} // namespace

QString TraceTimeStamp(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString AdapterFunctionName(uint8_t function) {
    const auto it = std::find_if(AdapterFunctionNames.begin(), AdapterFunctionNames.end(),
                                 [function](const auto& entry) { return entry.first == function; });
    return it == AdapterFunctionNames.end() ? QStringLiteral("?") : QString::fromLatin1(it->second);
}

QString CommandName(uint8_t command) {
    const auto it = std::find_if(CommandNames.begin(), CommandNames.end(),
                                 [command](const auto& entry) { return entry.first == command; });
    return it == CommandNames.end() ? QStringLiteral("?") : QString::fromLatin1(it->second);
}

QString HexBytes(std::span<const uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    QString text;
    // Two digits and a space per byte, one character more than needed because the first byte has
    // no space before it.
    text.reserve(static_cast<qsizetype>(bytes.size()) * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            text += QLatin1Char(' ');
        }
        // The high four bits come first: 0x4F gives 4 and then F.
        text += QLatin1Char(Digits[bytes[i] >> 4]);
        text += QLatin1Char(Digits[bytes[i] & 0x0F]);
    }
    return text;
}

ProtocolTrace::ProtocolTrace(TimeSource now) : now_(std::move(now)) {
    // Calling an empty std::function throws, so a missing clock is replaced here, before the first
    // Write can call it.
    if (!now_) {
        now_ = [] {
            return QDateTime::currentDateTime();
        };
    }
}

bool ProtocolTrace::Open(const QString& path, const QString& writer, QString* error) {
    {
        std::lock_guard lock(mutex_);
        file_.close();
        file_.setFileName(path);
        // Unbuffered: each event reaches the file at once, also when the program is killed.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            if (error != nullptr) {
                *error = path + QStringLiteral(": ") + file_.errorString();
            }
            return false;
        }
    }
    writer_ = writer;
    Write(QStringLiteral("trace"), writer + QStringLiteral(" (> request to the analyzer, "
                                                           "< its reply)"));
    return true;
}

bool ProtocolTrace::IsOpen() const {
    std::lock_guard lock(mutex_);
    return file_.isOpen();
}

QString ProtocolTrace::Path() const {
    std::lock_guard lock(mutex_);
    return file_.fileName();
}

void ProtocolTrace::Close() {
    Write(QStringLiteral("trace"), writer_ + QStringLiteral(" stops the trace"));
    std::lock_guard lock(mutex_);
    file_.close();
}

void ProtocolTrace::Write(const QString& event, const QString& text) {
    const QString stamp = TraceTimeStamp(now_()) + QLatin1Char(' ');
    QString lines = stamp + event.leftJustified(EventWidth) + text + QLatin1Char('\n');
    // Continuation lines start under the text, so a reader's eye finds each event's start.
    lines.replace(QStringLiteral("\n+"),
                  QLatin1Char('\n') + QString(stamp.size() + EventWidth, QLatin1Char(' ')));
    const QByteArray bytes = lines.toUtf8();
    std::lock_guard lock(mutex_);
    if (file_.isOpen()) {
        file_.write(bytes);
    }
}

void ProtocolTrace::PortOpened(const QString& name, const QString& path) {
    Write(QStringLiteral("open"), name + QLatin1Char(' ') + path);
}

void ProtocolTrace::PortClosed(const QString& name, const QString& why) {
    Write(QStringLiteral("close"), why.isEmpty() ? name : name + QStringLiteral(": ") + why);
}

// systemError is an errno value, and its message comes in the locale's encoding. SerialPort passes
// ENOENT with an empty path when the name leads to no device.
void ProtocolTrace::PortOpenFailed(const QString& name, const QString& path, int systemError) {
    Write(QStringLiteral("error"), QStringLiteral("open ") + name + QLatin1Char(' ') + path +
                                       QStringLiteral(": ") +
                                       QString::fromLocal8Bit(std::strerror(systemError)));
}

void ProtocolTrace::PortProbed(const QString& name, const QString& path, const QString& outcome) {
    Write(QStringLiteral("probe"), name + QLatin1Char(' ') + path + QStringLiteral(": ") + outcome);
}

void ProtocolTrace::Request(std::span<const uint8_t> request) {
    // An empty request is shown as command 0 instead of reading a byte that is not there.
    const uint8_t command = request.empty() ? 0 : request[0];
    QString text = CommandColumn(command) + QLatin1Char(' ') + HexBytes(request);
    if (command == Cmd::AdapterRelay && request.size() >= 2) {
        // Reply is told just the relay command, so the sub-function is kept here for it, both to
        // name it and to recognise its exception.
        relayedFunction_ = request[1];
        text += RelaySuffix(request[1], {});
    }
    Write(QStringLiteral(">"), text);
}

void ProtocolTrace::Reply(uint8_t command, std::span<const uint8_t> reply) {
    if (reply.empty()) {
        Write(QStringLiteral("<"), CommandColumn(command) + QStringLiteral(" no reply"));
        return;
    }
    if (reply.size() <= static_cast<size_t>(BytesPerLine)) {
        QString text = CommandColumn(command) + QLatin1Char(' ') + HexBytes(reply);
        if (command == Cmd::AdapterRelay) {
            text += RelaySuffix(relayedFunction_, reply);
        }
        Write(QStringLiteral("<"), text + RecognitionSuffix(reply));
        return;
    }
    Write(QStringLiteral("<"), CommandColumn(command) + QLatin1Char(' ') +
                                   QString::number(reply.size()) + QStringLiteral(" bytes") +
                                   HexLines(reply));
}

void ProtocolTrace::StaleInputDropped(std::span<const uint8_t> bytes) {
    QString text = QString::number(bytes.size()) + QStringLiteral(" bytes waiting before the "
                                                                  "request, dropped");
    if (bytes.size() <= static_cast<size_t>(BytesPerLine)) {
        text += QStringLiteral(": ") + HexBytes(bytes);
    } else {
        text += HexLines(bytes);
    }
    Write(QStringLiteral("drop"), text);
}

void ProtocolTrace::ReplySurplus(uint8_t command, std::span<const uint8_t> surplus) {
    Write(QStringLiteral("<"), CommandColumn(command) + QLatin1Char(' ') +
                                   QString::number(surplus.size()) +
                                   QStringLiteral(" bytes more than the reply came; not taken") +
                                   BytesAfterText(surplus));
}

void ProtocolTrace::ReplyMissing(uint8_t command, std::span<const uint8_t> received, int expected) {
    Write(QStringLiteral("<"),
          CommandColumn(command) + QLatin1Char(' ') + QString::number(received.size()) +
              QStringLiteral(" of ") + QString::number(expected) +
              QStringLiteral(" bytes came, then nothing") + BytesAfterText(received));
}

void ProtocolTrace::SearchFailed(const QStringList& causes) {
    Write(QStringLiteral("search"),
          causes.isEmpty()
              ? QStringLiteral("no analyzer found: no serial port to try")
              : QStringLiteral("no analyzer found: ") + causes.join(QStringLiteral("; ")));
}

// A "$" in the text becomes a space, and simplified turns each run of white space, line breaks
// included, into one space, so the failure stays on one line. The copy is needed because replace
// works in place and text is const.
void ProtocolTrace::Error(int code, const QString& text) {
    Write(QStringLiteral("error"),
          QString::number(code) + QStringLiteral(": ") +
              QString(text).replace(QLatin1Char('$'), QLatin1Char(' ')).simplified());
}

void ProtocolTrace::Note(const QString& text) {
    Write(QStringLiteral("note"), text);
}

} // namespace analyzer
