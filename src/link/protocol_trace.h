#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

namespace analyzer {

// A protocol trace for support: every request to the analyzer and every reply, with the time to
// the millisecond and its time zone (ISO 8601), the direction, the command's number and name and
// the bytes in hexadecimal, and the port's opens, closes (with the reason) and errors, appended to
// a text file line by line as they happen.
// Whoever talks to the analyzer holds a pointer to one, null while no trace was asked for, so
// that an exchange without a trace costs one comparison per event.
//
// ">" marks a request to the analyzer and "<" its reply, on the program's side and on the
// simulator's alike, so the two traces of one conversation read the same way.
class ProtocolTrace {
public:
    using TimeSource = std::function<QDateTime()>;

    // now: the clock of the time stamps (default the local time).
    explicit ProtocolTrace(TimeSource now = {});
    ProtocolTrace(const ProtocolTrace&) = delete;
    ProtocolTrace& operator=(const ProtocolTrace&) = delete;

    // Appends to the file, creating it when missing, and writes a first line naming the writer;
    // false with a reason when it cannot be opened.
    bool Open(const QString& path, const QString& writer, QString* error);
    bool IsOpen() const;
    // Writes a last line and closes the file; nothing is written afterwards until Open.
    void Close();
    // The file written to (empty before the first Open).
    QString Path() const;

    void PortOpened(const QString& name, const QString& path);
    // why: what closed it ("no reply in 200 ms", "the device is gone", "the program ends").
    void PortClosed(const QString& name, const QString& why = {});
    // A port that would not open, with the system's reason.
    void PortOpenFailed(const QString& name, const QString& path, int systemError);
    // What the port search learned of a port it looked at: "free", "busy", "absent" ...
    void PortProbed(const QString& name, const QString& path, const QString& outcome);
    // The four request bytes as sent. A request the analyzer relays to the RS485 adapter is
    // followed by the sub-function's name, and so is its reply, with the adapter's exception.
    void Request(std::span<const uint8_t> request);
    // A whole reply to a command (to the request traced last, for a relayed one).
    void Reply(uint8_t command, std::span<const uint8_t> reply);
    // A reply that stopped: how many of the expected bytes had come, and those bytes.
    void ReplyMissing(uint8_t command, std::span<const uint8_t> received, int expected);
    // Bytes that were waiting when a request was about to go out, dropped unread.
    void StaleInputDropped(std::span<const uint8_t> bytes);
    // More bytes came than the reply's length: the ones beyond it.
    void ReplySurplus(uint8_t command, std::span<const uint8_t> surplus);
    // A port search that found no analyzer: each port it passed over and why ("COM3 busy",
    // "COM1 silent (opened, no analyzer answered)", "COM21 absent").
    void SearchFailed(const QStringList& causes);
    // A failure with its code and the text the program shows for it.
    void Error(int code, const QString& text);
    void Note(const QString& text);

    // Bytes per line of hexadecimal.
    static constexpr int BytesPerLine = 32;

private:
    void Write(const QString& event, const QString& text);

    TimeSource now_;
    mutable std::mutex mutex_; // the simulator writes from its server thread
    QFile file_;
    // Request and reply come from one thread, the program's or the simulator's server's.
    uint8_t relayedFunction_ = 0;
    QString writer_;
};

// The hooks where the link meets the line. Without a trace each is one comparison: nothing is
// copied, formatted or written.
inline void TraceRequest(ProtocolTrace* trace, std::span<const uint8_t> request) {
    if (trace != nullptr) {
        trace->Request(request);
    }
}
inline void TraceReply(ProtocolTrace* trace, uint8_t command, std::span<const uint8_t> reply) {
    if (trace != nullptr) {
        trace->Reply(command, reply);
    }
}

// The name of a command code as the trace shows it ("ReadSerialNumber"); "?" when unknown.
QString CommandName(uint8_t command);

// The name of a sub-function relayed to the RS485 adapter ("ReadRegister"); "?" when unknown.
QString AdapterFunctionName(uint8_t function);

// The bytes as upper-case hexadecimal pairs, separated by spaces.
QString HexBytes(std::span<const uint8_t> bytes);

// A time as the trace stamps it: ISO 8601 to the millisecond with the offset of its time zone,
// "2027-01-02T14:03:05.123+03:00".
QString TraceTimeStamp(const QDateTime& time);

} // namespace analyzer
