#pragma once

#include "app/program_settings.h"
#include "link/link_errors.h"
#include "link/link_view.h"
#include "link/serial_port.h"
#include "util/clock.h"
#include "util/operator.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace analyzer {

class ProtocolTrace;

// How the main window's progress bar follows a long exchange.
enum class ProgressMode {
    Off = 0,
    Bytes = 1,     // position = reply bytes received so far
    BytesAlso = 2, // the same, for the callers that read records
    Ticks = 3,     // one step per millisecond waited
};

// The one road to the analyzer: finds it on the serial ports, sends 4-byte requests, collects
// replies of known length in ReplyBuffer and reports failures in LinkError. The remembered port
// ("PORT=") and "FlagOldConnect=" live in the settings.
class AnalyzerLink {
public:
    static constexpr int ReplyBufferSize = 32768;
    static constexpr uint32_t LineBaudRate = 57600;
    // Shown when something asks for the analyzer while an exchange is waiting for it.
    static constexpr char BusyStatusText[] = "Идет обмен с анализатором. Дождитесь его окончания.";

    AnalyzerLink(Operator& op, Clock& clock, ProgramSettings& settings, const QString& portMapPath);
    AnalyzerLink(const AnalyzerLink&) = delete;
    AnalyzerLink& operator=(const AnalyzerLink&) = delete;

    // LinkError: the code of the last failed exchange or checked input, 0 for none. A code not
    // yet shown blocks every exchange until ShowLinkError shows it or a caller takes it.
    int LinkError() const { return linkError_; }
    // A failure found outside the exchange: a typed value refused, or an answer its caller
    // cannot use. It blocks the exchanges as a failed exchange does.
    void SetLinkError(int code);
    // The pending code, cleared unshown: the caller tells the person its own way (or not).
    int TakeLinkError();
    void ShowLinkError();

    // The reply of the last exchange from offset 0; only the exchange writes it.
    const std::array<uint8_t, ReplyBufferSize>& ReplyBuffer() const { return replyBuffer_; }
    // 1..255 while the analyzer's port is open; 0 = none.
    int FoundPort() const { return foundPort_; }
    // The port as the exchange leaves it: open or not, its name, its table of ports.
    const SerialPort& Port() const { return port_; }
    const ErrorTextTable& ErrorTexts() const { return errorTexts_; }
    bool SearchInProgress() const { return searchInProgress_; }

    ProgressMode Progress() const { return progress_; }
    void SetProgress(ProgressMode mode) { progress_ = mode; }

    // Where the system's serial ports are looked up (tests point it at a folder of their own).
    void SetPortRoots(PortRoots roots);
    // Where the open port's bytes go and come from (a line served in the same thread, for the
    // fuzz targets); null for the system's calls.
    void SetPortStream(PortStream* stream) { port_.SetStream(stream); }
    // A port the system does not list (the demo analyzer's pseudo-terminal), numbered and added
    // to the port table at once; its name, empty when no number is free.
    QString AddVirtualPort(const QString& path, const QString& label = {});
    // The ports present now, enumerated afresh for the ports list; the search's table stays.
    const PortDirectory& EnumeratePorts();

    // Start-up: the port table filled from the ports present.
    void Start();
    void SetView(LinkView* view);

    void Exchange(uint8_t command, uint8_t p1, uint8_t p2, uint8_t p3, int replyLength,
                  int sendWaitMs, int stallMs);
    void PortSearch();
    bool IsRecognised(bool complain);
    bool ProbeNewProtocol();
    bool ProbeNewProtocolAlways();
    // Timer3: closes the port when its device has gone.
    void WatchdogStep();
    // Closes the port (at exit, or when a test lets go of it); says so if the system refused.
    // why: for the trace, which tells every close with its reason.
    void ClosePort(const QString& why = QStringLiteral("released by the program"));
    // Where every request, reply, open, close and failure is traced; null (the default) for no
    // trace.
    void SetTrace(ProtocolTrace* trace);
    // A search tries the remembered port alone and scans no other (a port named by the person,
    // as analyzer-cli --port does).
    void SearchRememberedPortOnly() { searchRememberedPortOnly_ = true; }

    bool Busy() const { return busy_; }
    int RememberedPort() const { return settings_.Port; }
    bool FlagOldConnect() const { return settings_.FlagOldConnect; }
    void SetFlagOldConnect(bool old) { settings_.FlagOldConnect = old; }
    // Reply bytes 1..3 as a 24-bit big-endian number.
    uint32_t Reply24() const;
    // Where the last search met ports this user may not open or another program holds (empty
    // when none).
    const QString& AccessHint() const { return accessHint_; }

private:
    class BusyMark;

    void RunExchange(uint8_t command, uint8_t p1, uint8_t p2, uint8_t p3, int replyLength,
                     int sendWaitMs, int stallMs);
    bool Identify();
    bool Send(int sendWaitMs);
    // refuseSurplus: bytes beyond the reply fail the exchange (see Receive).
    bool Receive(int replyLength, int stallMs, bool refuseSurplus = true);
    void LoseConnection(int code, const QString& why);
    // The port's device has gone: closed, forgotten, and the port panel says so.
    void DropVanishedPort();
    // What a port operation ended with: LinkError, the system error text, and the messages
    // the port layer shows at once. True when it succeeded.
    bool Report(const PortResult& result);
    // Why a port of the search was passed over: for the hint after a failed search, and for
    // the trace, which names the cause of every port (busy, no permission, absent, silent).
    void NoteRefused(const QString& name, const ProbeDetail& detail);
    void NoteCause(const QString& name, const QString& cause);

    // Planting a state the public interface cannot reach (tests/support/link_test_access.h).
    friend struct LinkTestAccess;

    int linkError_ = 0;
    std::array<uint8_t, ReplyBufferSize> replyBuffer_{};
    int foundPort_ = 0;
    ProgressMode progress_ = ProgressMode::Off;
    bool searchInProgress_ = false;
    bool searchRememberedPortOnly_ = false;
    ErrorTextTable errorTexts_;
    SerialPort port_;

    Operator& op_;
    Clock& clock_;
    ProgramSettings& settings_;
    LinkView* view_;
    std::array<uint8_t, 4> request_{};
    bool busy_ = false;
    ProtocolTrace* trace_ = nullptr;
    QStringList denied_; // "COM3 (/dev/ttyUSB0)" per port refused for lack of permission
    QString deniedGroup_;
    QStringList
        busyPorts_;      // "COM3 (/dev/ttyUSB0) — ModemManager (PID 812)" per port held elsewhere
    QStringList causes_; // "COM1 silent" per port the search tried in vain
    QString accessHint_;
    // The failure the search showed itself (its serial number read), and the same failure left
    // in LinkError for the caller, which ShowLinkError then clears without showing it again.
    int shownBySearch_ = 0;
    int shownAlready_ = 0;
};

} // namespace analyzer
