#include "link/analyzer_link.h"

#include "link/analyzer_commands.h"
#include "link/port_access.h"

#include <algorithm>
#include <cerrno>

namespace analyzer {

namespace {

constexpr int IdentifyWaitMs = 50;
constexpr int SerialNumberWaitMs = 200;
constexpr int VersionSendWaitMs = 100;
constexpr int VersionStallMs = 200;
constexpr int ScanStartPauseMs = 300;
constexpr int FoundPauseMs = 2000;

constexpr char NotRecognisedText[] = "Команда анализатором не опознана!";

// Stands in while the main window has not attached its own view.
class NoLinkView final : public LinkView {
public:
    void SetPortCaption(const QString&) override {}
    void SetPortFrameColor(uint32_t) override {}
    void RepaintPortPanel() override {}
    void RepaintMainWindow() override {}
    void SetFindPortColor(uint32_t) override {}
    void SetFindPortCaption(const QString&) override {}
    void ShowFindPort() override {}
    void HideFindPort() override {}
    void RepaintFindPort() override {}
    void SetExchangeRunning(bool) override {}
};

NoLinkView noLinkView;

} // namespace

AnalyzerLink::AnalyzerLink(Operator& op, Clock& clock, ProgramSettings& settings,
                           const QString& portMapPath)
    : Port(LinkError, ErrorTexts, op, clock), op_(op), clock_(clock), settings_(settings),
      view_(&noLinkView) {
    Port.Directory().SetMapPath(portMapPath);
    Port.BaudRate = LineBaudRate;
}

void AnalyzerLink::Start() {
    Port.RefreshPortTable();
}

void AnalyzerLink::SetView(LinkView* view) {
    view_ = view != nullptr ? view : &noLinkView;
}

uint32_t AnalyzerLink::Reply24() const {
    return uint32_t{ReplyBuffer[1]} << 16 | uint32_t{ReplyBuffer[2]} << 8 | ReplyBuffer[3];
}

void AnalyzerLink::Exchange(uint8_t command, uint8_t p1, uint8_t p2, uint8_t p3, int replyLength,
                            int sendWaitMs, int stallMs) {
    if (busy_) {
        // Reached from an event handled while another exchange waits: its bytes must not mix
        // with the running one's, so this request is refused untouched.
        op_.SetStatus(QString::fromUtf8(AnalyzerLink::BusyStatusText));
        LinkError = LinkCode::NotReadyToSend;
        return;
    }
    busy_ = true;
    view_->SetExchangeRunning(true);
    RunExchange(command, p1, p2, p3, replyLength, sendWaitMs, stallMs);
    busy_ = false;
    view_->SetExchangeRunning(false);
}

void AnalyzerLink::RunExchange(uint8_t command, uint8_t p1, uint8_t p2, uint8_t p3, int replyLength,
                               int sendWaitMs, int stallMs) {
    // A failure not yet shown blocks the exchange, also before a search could hide it.
    if (LinkError != LinkCode::None) {
        return;
    }
    if (!Port.PortIsOpen) {
        SearchInProgress = true;
        PortSearch();
        SearchInProgress = false;
        if (FoundPort == 0) {
            // The search may have shown its own failure already; the caller still must not
            // take the untouched reply buffer for an answer.
            if (LinkError == LinkCode::None) {
                LinkError = LinkCode::NoConnection;
            }
            return;
        }
    }
    if (LinkError != LinkCode::None) {
        return;
    }
    replyLength = std::clamp(replyLength, 0, ReplyBufferSize);
    request_ = {0, 0, 0, 0};
    std::fill_n(ReplyBuffer.begin(), replyLength, uint8_t{0});
    request_ = {command, p1, p2, p3};
    if (!Send(sendWaitMs)) {
        return;
    }
    Receive(replyLength, stallMs);
}

bool AnalyzerLink::Send(int sendWaitMs) {
    const int64_t deadline = clock_.monotonicMs() + std::max(sendWaitMs, 0);
    while (Port.QueueCounts().output != 0) {
        if (clock_.monotonicMs() >= deadline) {
            LinkError = LinkCode::NotReadyToSend;
            return false;
        }
        clock_.sleepStep();
    }
    LinkError = LinkCode::None;
    Port.WriteBlock(request_.data(), static_cast<int>(request_.size()));
    return LinkError == LinkCode::None;
}

void AnalyzerLink::LoseConnection(int code) {
    LinkError = code;
    Port.ClosePort();
    FoundPort = 0;
    op_.SetProgressPosition(0);
}

bool AnalyzerLink::Receive(int replyLength, int stallMs) {
    const auto wanted = static_cast<uint32_t>(replyLength);
    const int64_t period = std::max(stallMs, 1);
    uint32_t last = Port.QueueCounts().input;
    int64_t checkAt = clock_.monotonicMs() + period;
    int64_t ticksFrom = clock_.monotonicMs();
    uint32_t shown = op_.ProgressPosition();
    while (Port.QueueCounts().input < wanted) {
        // At most a millisecond; sooner when bytes arrive.
        Port.WaitForInput(1);
        const int64_t now = clock_.monotonicMs();
        if (now >= checkAt) {
            const uint32_t input = Port.QueueCounts().input;
            if (input == last) {
                // Not a byte for a whole stall period: the analyzer is gone or has stopped.
                LoseConnection(LinkCode::NoConnection);
                return false;
            }
            last = input;
            checkAt = now + period;
        }
        // Handlers reached here find the link busy; the code in LinkError is this exchange's.
        const int own = LinkError;
        op_.ProcessEvents();
        LinkError = own;
        if (ProgressMode == ProgressModes::Bytes || ProgressMode == ProgressModes::BytesAlso) {
            if (last != shown) {
                op_.SetProgressPosition(last);
                shown = last;
            }
        } else if (ProgressMode == ProgressModes::Ticks && now > ticksFrom) {
            op_.AdvanceProgress(static_cast<uint32_t>(now - ticksFrom));
            ticksFrom = now;
        }
    }
    Port.ReadBlock(ReplyBuffer.data(), replyLength);
    if (LinkError != LinkCode::None) {
        LoseConnection(LinkCode::NoConnection);
        return false;
    }
    return true;
}

bool AnalyzerLink::Identify() {
    request_ = {0, 0, 0, 0};
    std::fill_n(ReplyBuffer.begin(), ReplyLength::Identification, uint8_t{0});
    request_ = {Cmd::Identify, 0, 0, 255};
    if (!Send(IdentifyWaitMs) || !Receive(ReplyLength::Identification, IdentifyWaitMs)) {
        return false;
    }
    // Only spaces pad the text; any other byte, 0 included, makes it a different text.
    int begin = 0;
    int end = ReplyLength::Identification;
    while (begin < end && ReplyBuffer[static_cast<size_t>(begin)] == ' ') {
        ++begin;
    }
    while (end > begin && ReplyBuffer[static_cast<size_t>(end - 1)] == ' ') {
        --end;
    }
    const QByteArrayView text(reinterpret_cast<const char*>(ReplyBuffer.data()) + begin,
                              end - begin);
    return text == IdentificationLiteral;
}

void AnalyzerLink::NoteDenied(const QString& name, const ProbeDetail& detail) {
    if (detail.systemError == EACCES || detail.systemError == EPERM) {
        denied_ << name + QStringLiteral(" (") + detail.path + QLatin1Char(')');
        if (deniedGroup_.isEmpty()) {
            deniedGroup_ = DeviceGroup(detail.path);
        }
    }
}

void AnalyzerLink::PortSearch() {
    view_->SetPortCaption(QStringLiteral(" "));
    view_->RepaintMainWindow();
    Port.RefreshPortTable();
    if (FoundPort != 0) {
        return;
    }
    denied_.clear();
    deniedGroup_.clear();
    accessHint_.clear();

    const int remembered = settings_.Port;
    if (remembered >= 1 && remembered <= PortDirectory::MaxPortNumber) {
        view_->SetFindPortColor(clBlue);
        view_->SetFindPortCaption(QStringLiteral("Открываем порт ..."));
        Port.PortName = PortNameOfNumber(remembered);
        ProbeDetail detail;
        if (Port.ProbePort(Port.PortName, &detail) != ProbeResult::Free) {
            NoteDenied(Port.PortName, detail);
        } else if (Port.EnsurePortOpen()) {
            if (Identify()) {
                FoundPort = remembered;
                view_->SetPortCaption(Port.PortName);
                view_->RepaintMainWindow();
                return;
            }
            Port.ClosePort();
        }
    }

    view_->SetFindPortColor(clRed);
    view_->SetFindPortCaption(QStringLiteral("Поиск порта ..."));
    view_->ShowFindPort();
    view_->RepaintFindPort();
    Port.DelayMs(ScanStartPauseMs);
    FoundPort = 0;
    // A copy: the table may be refreshed by the watchdog while the scan waits for replies.
    const auto table = Port.PortTable;
    for (const QString& name : table) {
        if (name.isEmpty()) {
            break;
        }
        ProbeDetail detail;
        if (Port.ProbePort(name, &detail) != ProbeResult::Free) {
            if (name != PortNameOfNumber(remembered)) {
                NoteDenied(name, detail);
            }
            continue;
        }
        view_->SetFindPortCaption(QStringLiteral("Проверка порта ") + name);
        view_->RepaintFindPort();
        Port.PortName = name;
        if (!Port.EnsurePortOpen()) {
            continue;
        }
        const int number = PortNumberOfName(name);
        if (!Identify() || number == 0) {
            Port.ClosePort();
            continue;
        }
        FoundPort = number;
        view_->SetPortCaption(name);
        view_->RepaintMainWindow();
        break;
    }

    if (FoundPort == 0) {
        LinkError = LinkCode::AnalyzerNotFound;
        accessHint_ = AccessHintText(denied_, deniedGroup_);
        view_->HideFindPort();
        return;
    }

    RunExchange(Cmd::ReadSerialNumber, 0, 0, 0, ReplyLength::Short, SerialNumberWaitMs,
                SerialNumberWaitMs);
    if (LinkError != LinkCode::None) {
        ShowLinkError();
        view_->HideFindPort();
        return;
    }
    view_->SetFindPortColor(clGreen);
    view_->SetFindPortCaption(QStringLiteral("АИКП №") + QString::number(Reply24()) +
                              QStringLiteral("  на порте COM") + QString::number(FoundPort) +
                              QStringLiteral(" найден"));
    view_->RepaintFindPort();
    Port.DelayMs(FoundPauseMs);
    view_->HideFindPort();
    settings_.Port = FoundPort;
}

bool AnalyzerLink::IsRecognised(bool complain) {
    const bool notRecognised = ReplyBuffer[1] == NotRecognisedByte &&
                               ReplyBuffer[2] == NotRecognisedByte &&
                               ReplyBuffer[3] == NotRecognisedByte;
    if (!notRecognised) {
        return true;
    }
    if (complain) {
        op_.MessageDialog(QString(), QString::fromUtf8(NotRecognisedText), DialogType::Error,
                          DialogButtons::Ok);
    }
    return false;
}

bool AnalyzerLink::ProbeNewProtocol() {
    if (settings_.FlagOldConnect) {
        return false;
    }
    return ProbeNewProtocolAlways();
}

bool AnalyzerLink::ProbeNewProtocolAlways() {
    Exchange(Cmd::ReadSoftwareVersion, 0, 0, 0, ReplyLength::Short, VersionSendWaitMs,
             VersionStallMs);
    if (LinkError != LinkCode::None) {
        ShowLinkError();
        return false;
    }
    return IsRecognised(false);
}

void AnalyzerLink::ShowLinkError() {
    if (LinkError == LinkCode::None) {
        return;
    }
    const int code = LinkError > LinkCode::MaxShown ? LinkCode::Unknown : LinkError;
    op_.MessageDialog(QString::number(code), ErrorTexts.Text(code), DialogType::Error,
                      DialogButtons::Ok);
    LinkError = LinkCode::None;
    if (code == LinkCode::AnalyzerNotFound && !accessHint_.isEmpty()) {
        op_.MessageDialog(QString(), accessHint_, DialogType::Warning, DialogButtons::Ok);
        accessHint_.clear();
    }
}

void AnalyzerLink::WatchdogStep() {
    if (SearchInProgress) {
        return;
    }
    if (Port.PortIsOpen) {
        Port.EnumeratePorts();
        const QString name = PortNameOfNumber(FoundPort);
        const auto& present = Port.WorkingTable();
        const bool listed = std::find(present.begin(), present.end(), name) != present.end();
        if (listed && Port.DeviceAlive()) {
            view_->SetPortFrameColor(clBlue);
        } else {
            Port.ClosePort();
            FoundPort = 0;
            view_->SetPortFrameColor(clTeal);
            view_->SetPortCaption(QStringLiteral(" "));
        }
    }
    view_->RepaintPortPanel();
}

} // namespace analyzer
