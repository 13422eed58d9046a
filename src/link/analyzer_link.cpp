#include "link/analyzer_link.h"

#include "link/analyzer_commands.h"
#include "link/port_access.h"
#include "link/port_state.h"
#include "link/protocol_identity.h"
#include "link/protocol_trace.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>
#include <vector>

namespace analyzer {

namespace {

constexpr int IdentifyWaitMs = 50;
constexpr int ScanStartPauseMs = 300;
constexpr int FoundPauseMs = 2000;
// In the tick mode the bar moves at least this often while the reply is awaited.
constexpr int TickRefreshMs = 20;

constexpr char NotRecognisedText[] = "Команда анализатором не опознана!";
constexpr char CloseFailedText[] = "Ошибка закрытия порта!";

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

// Handlers reached from the events handled during an exchange find the link busy; the code in
// LinkError stays the exchange's own, also when a handler throws.
class KeepLinkError {
public:
    explicit KeepLinkError(int& code) : code_(code), own_(code) {}
    KeepLinkError(const KeepLinkError&) = delete;
    KeepLinkError& operator=(const KeepLinkError&) = delete;
    ~KeepLinkError() { code_ = own_; }

private:
    int& code_;
    int own_;
};

} // namespace

AnalyzerLink::AnalyzerLink(Operator& op, Clock& clock, ProgramSettings& settings,
                           const QString& portMapPath)
    : port_(clock), op_(op), clock_(clock), settings_(settings), view_(&noLinkView) {
    port_.Directory().SetMapPath(portMapPath);
    port_.BaudRate = LineBaudRate;
    // The settle after each request and the port's other waits leave the person's input for
    // later, but the windows repaint: over a long operation the screen stays current.
    port_.SetWhileWaiting([this] {
        const KeepLinkError keep(linkError_);
        op_.ProcessPaintEvents();
    });
}

void AnalyzerLink::Start() {
    port_.RefreshPortTable();
}

void AnalyzerLink::SetPortRoots(PortRoots roots) {
    port_.Directory().SetRoots(std::move(roots));
}

QString AnalyzerLink::AddVirtualPort(const QString& path, const QString& label) {
    const QString name = port_.Directory().AddVirtualPort(path, label);
    if (!name.isEmpty()) {
        port_.RefreshPortTable();
    }
    return name;
}

const PortDirectory& AnalyzerLink::EnumeratePorts() {
    port_.EnumeratePorts();
    return port_.Directory();
}

void AnalyzerLink::SetLinkError(int code) {
    // Never one the port search has shown already: ShowLinkError tells it.
    shownAlready_ = LinkCode::None;
    linkError_ = code;
}

int AnalyzerLink::TakeLinkError() {
    shownAlready_ = LinkCode::None;
    return std::exchange(linkError_, LinkCode::None);
}

void AnalyzerLink::SetView(LinkView* view) {
    view_ = view != nullptr ? view : &noLinkView;
}

uint32_t AnalyzerLink::Reply24() const {
    ShortReply reply;
    std::copy_n(replyBuffer_.begin(), reply.size(), reply.begin());
    return ReplyNumber24(reply);
}

// The busy mark of one exchange, however the exchange ends. An exception thrown from an event
// handled during the wait leaves the line in between a request and its reply: the port is
// closed then, so that the next exchange finds the analyzer afresh.
class AnalyzerLink::BusyMark {
public:
    explicit BusyMark(AnalyzerLink& link)
        : link_(link), exceptionsBefore_(std::uncaught_exceptions()) {
        link_.view_->SetExchangeRunning(true);
        link_.busy_ = true;
    }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

    ~BusyMark() {
        link_.busy_ = false;
        link_.searchInProgress_ = false;
        if (std::uncaught_exceptions() > exceptionsBefore_) {
            link_.port_.ClosePort(QStringLiteral("an error interrupted the exchange"));
            link_.foundPort_ = 0;
        }
        try {
            link_.view_->SetExchangeRunning(false);
        } catch (...) {
            // Nothing may leave a destructor; the mark is down, which is what matters here.
        }
    }

private:
    AnalyzerLink& link_;
    int exceptionsBefore_;
};

void AnalyzerLink::Exchange(uint8_t command, uint8_t p1, uint8_t p2, uint8_t p3, int replyLength,
                            int sendWaitMs, int stallMs) {
    if (busy_) {
        // Reached from an event handled while another exchange waits: its bytes must not mix
        // with the running one's, so this request is refused untouched.
        op_.SetStatus(QString::fromUtf8(AnalyzerLink::BusyStatusText));
        linkError_ = LinkCode::NotReadyToSend;
        return;
    }
    const BusyMark mark(*this);
    RunExchange(command, p1, p2, p3, replyLength, sendWaitMs, stallMs);
    if (trace_ != nullptr && linkError_ != LinkCode::None) {
        trace_->Error(linkError_, errorTexts_.Text(linkError_));
    }
}

void AnalyzerLink::SetTrace(ProtocolTrace* trace) {
    trace_ = trace;
    port_.SetTrace(trace);
}

void AnalyzerLink::RunExchange(uint8_t command, uint8_t p1, uint8_t p2, uint8_t p3, int replyLength,
                               int sendWaitMs, int stallMs) {
    // A failure not yet shown blocks the exchange, also before a search could hide it.
    if (linkError_ != LinkCode::None) {
        return;
    }
    shownAlready_ = LinkCode::None;
    if (port_.PortIsOpen && !port_.DeviceAlive()) {
        // The device went away since the last exchange, perhaps re-plugged at once under the
        // same name before the watchdog looked: its old descriptor stays dead, so search anew.
        DropVanishedPort();
    }
    if (!port_.PortIsOpen) {
        searchInProgress_ = true;
        PortSearch();
        searchInProgress_ = false;
        const int shownBySearch = std::exchange(shownBySearch_, LinkCode::None);
        if (foundPort_ == 0) {
            // The search may have shown its own failure already; the caller still must not
            // take the untouched reply buffer for an answer, nor tell the failure a second time.
            if (linkError_ == LinkCode::None) {
                linkError_ =
                    shownBySearch != LinkCode::None ? shownBySearch : LinkCode::NoConnection;
                shownAlready_ = shownBySearch;
            }
            return;
        }
    }
    if (linkError_ != LinkCode::None) {
        return;
    }
    replyLength = std::clamp(replyLength, 0, ReplyBufferSize);
    request_ = {0, 0, 0, 0};
    std::fill_n(replyBuffer_.begin(), replyLength, uint8_t{0});
    request_ = {command, p1, p2, p3};
    if (!Send(sendWaitMs)) {
        return;
    }
    Receive(replyLength, stallMs);
}

bool AnalyzerLink::Report(const PortResult& result) {
    linkError_ = result.code;
    if (result.code == LinkCode::SystemError) {
        errorTexts_.SetSystemError(result.systemError);
    }
    if (result.closeFailed) {
        op_.StandardError(QString::fromUtf8(CloseFailedText));
    }
    if (result.stuckAfterWrite) {
        // Shown at once; the request went out, so the exchange goes on to its reply.
        op_.StandardError(errorTexts_.Text(LinkCode::OutputStuck));
        linkError_ = LinkCode::None;
    }
    return linkError_ == LinkCode::None;
}

void AnalyzerLink::ClosePort(const QString& why) {
    const int pending = linkError_;
    Report(port_.ClosePort(why));
    linkError_ = pending; // a close changes no code
}

bool AnalyzerLink::Send(int sendWaitMs) {
    const int64_t deadline = clock_.monotonicMs() + std::max(sendWaitMs, 0);
    while (port_.QueueCounts().output != 0) {
        if (clock_.monotonicMs() >= deadline) {
            linkError_ = LinkCode::NotReadyToSend;
            return false;
        }
        port_.PollStep();
    }
    // The analyzer speaks only when asked, so whatever waits now answers no request of ours:
    // a reply that came after an exchange gave up on it, or noise. Left there, it would be read
    // as the start of this request's reply and shift every reply after it.
    const std::vector<uint8_t> stale = port_.DiscardInput();
    if (trace_ != nullptr && !stale.empty()) {
        trace_->StaleInputDropped(stale);
    }
    linkError_ = LinkCode::None;
    TraceRequest(trace_, request_);
    return Report(port_.WriteBlock(request_.data(), static_cast<int>(request_.size())));
}

void AnalyzerLink::LoseConnection(int code, const QString& why) {
    ClosePort(why);
    linkError_ = code;
    foundPort_ = 0;
    op_.SetProgressPosition(0);
}

bool AnalyzerLink::Receive(int replyLength, int stallMs, bool refuseSurplus) {
    const auto wanted = static_cast<uint32_t>(replyLength);
    const int64_t period = std::max(stallMs, 1);
    uint32_t last = port_.InputCount();
    int64_t checkAt = clock_.monotonicMs() + period;
    int64_t ticksFrom = clock_.monotonicMs();
    uint32_t shown = op_.ProgressPosition();
    while (port_.InputCount() < wanted) {
        // Sleeps until bytes come, the program has events to handle, or the next look at the
        // stall period is due.
        int64_t wait = std::max<int64_t>(checkAt - clock_.monotonicMs(), 0);
        if (progress_ == ProgressMode::Ticks) {
            wait = std::min<int64_t>(wait, TickRefreshMs);
        }
        port_.WaitForInput(wanted, static_cast<int>(wait));
        const int64_t now = clock_.monotonicMs();
        if (now >= checkAt) {
            const uint32_t input = port_.InputCount();
            if (input == last) {
                // Not a byte for a whole stall period: the analyzer is gone or has stopped.
                if (trace_ != nullptr) {
                    // What did come is what a maintainer needs most: a short reply such as the
                    // not-recognised 43 DE DE DE to a command that waits for pages.
                    trace_->ReplyMissing(request_[0], port_.PendingInput(), replyLength);
                }
                LoseConnection(LinkCode::NoConnection,
                               input == 0
                                   ? QStringLiteral("no reply in %1 ms").arg(period)
                                   : QStringLiteral("the reply stopped for %1 ms").arg(period));
                return false;
            }
            last = input;
            checkAt = now + period;
        }
        {
            const KeepLinkError keep(linkError_);
            op_.ProcessEvents();
        }
        if (progress_ == ProgressMode::Bytes || progress_ == ProgressMode::BytesAlso) {
            if (last != shown) {
                op_.SetProgressPosition(last);
                shown = last;
            }
        } else if (progress_ == ProgressMode::Ticks && now > ticksFrom) {
            op_.AdvanceProgress(static_cast<uint32_t>(now - ticksFrom));
            ticksFrom = now;
        }
    }
    if (!Report(port_.ReadBlock(replyBuffer_.data(), replyLength))) {
        LoseConnection(LinkCode::NoConnection, QStringLiteral("the reply could not be read"));
        return false;
    }
    TraceReply(trace_, request_[0],
               std::span<const uint8_t>(replyBuffer_.data(), static_cast<size_t>(replyLength)));
    // Nothing was waiting when the request went out, so bytes beyond the reply mean that some
    // of what came answers no request of ours, and which bytes those are cannot be told: the
    // reply is refused like a garbled one, and the next exchange finds the analyzer afresh.
    if (const uint32_t surplus = refuseSurplus ? port_.InputCount() : 0; surplus != 0) {
        if (trace_ != nullptr) {
            trace_->ReplySurplus(request_[0], port_.PendingInput());
        }
        LoseConnection(LinkCode::NoConnection, QStringLiteral("more bytes came than the reply"));
        return false;
    }
    return true;
}

bool AnalyzerLink::Identify() {
    request_ = {0, 0, 0, 0};
    std::fill_n(replyBuffer_.begin(), ReplyLength::Identification, uint8_t{0});
    request_ = IdentificationRequest;
    // A reply that spells the literal identifies the analyzer whatever follows it: bytes behind
    // it are, as a rule, the answer to an identification this search asked for before and gave
    // up on, and the next request drops them.
    if (!Send(IdentifyWaitMs) ||
        !Receive(ReplyLength::Identification, IdentifyWaitMs, /*refuseSurplus=*/false)) {
        return false;
    }
    return IsIdentificationReply(
        std::span<const uint8_t>(replyBuffer_.data(), ReplyLength::Identification));
}

void AnalyzerLink::NoteCause(const QString& name, const QString& cause) {
    causes_ << name + QLatin1Char(' ') + cause;
}

void AnalyzerLink::NoteRefused(const QString& name, const ProbeDetail& detail) {
    switch (detail.cause) {
    case ProbeCause::NoPermission:
        denied_ << name + QStringLiteral(" (") + detail.path + QLatin1Char(')');
        if (deniedGroup_.isEmpty()) {
            deniedGroup_ = DeviceGroup(detail.path);
        }
        NoteCause(name, QStringLiteral("no permission"));
        break;
    case ProbeCause::Busy:
        busyPorts_ << name + QStringLiteral(" (") + detail.path + QStringLiteral(") — ") +
                          HoldersText(detail.holders);
        NoteCause(name, QStringLiteral("busy"));
        break;
    case ProbeCause::Other:
        NoteCause(name, QStringLiteral("unavailable"));
        break;
    case ProbeCause::None:
        NoteCause(name, QStringLiteral("absent"));
        break;
    }
}

void AnalyzerLink::PortSearch() {
    view_->SetPortCaption(QStringLiteral(" "));
    view_->RepaintMainWindow();
    port_.RefreshPortTable();
    if (foundPort_ != 0) {
        return;
    }
    denied_.clear();
    deniedGroup_.clear();
    busyPorts_.clear();
    causes_.clear();
    accessHint_.clear();
    // What the person is told after a search in vain, besides the error's own text.
    const auto hint = [this] {
        QStringList parts;
        for (const QString& part :
             {AccessHintText(denied_, deniedGroup_), BusyHintText(busyPorts_)}) {
            if (!part.isEmpty()) {
                parts << part;
            }
        }
        return parts.join(QStringLiteral("$$"));
    };
    // Which port failed how, for the trace: the error's text is the same whatever the cause.
    const auto traceCauses = [this] {
        if (trace_ == nullptr) {
            return;
        }
        for (const PortEntry& gone : port_.Directory().AbsentPorts()) {
            if (!causes_.contains(gone.name + QStringLiteral(" absent"))) {
                NoteCause(gone.name, QStringLiteral("absent"));
            }
        }
        trace_->SearchFailed(causes_);
    };
    // After an identification in vain: a port that said nothing, or something else.
    const auto noteNotAnalyzer = [this](const QString& name) {
        NoteCause(name, linkError_ == LinkCode::NoConnection
                            ? QStringLiteral("silent (opened, no analyzer answered)")
                            : QStringLiteral("answered, but not as the analyzer"));
    };

    const int remembered = settings_.Port;
    if (remembered >= 1 && remembered <= PortDirectory::MaxPortNumber) {
        view_->SetFindPortColor(clBlue);
        view_->SetFindPortCaption(QStringLiteral("Открываем порт ..."));
        port_.PortName = PortNameOfNumber(remembered);
        ProbeDetail detail;
        if (port_.ProbePort(port_.PortName, &detail) != ProbeResult::Free) {
            NoteRefused(port_.PortName, detail);
        } else if (Report(port_.EnsurePortOpen())) {
            if (Identify()) {
                foundPort_ = remembered;
                view_->SetPortCaption(port_.Directory().Caption(port_.PortName));
                view_->RepaintMainWindow();
                return;
            }
            noteNotAnalyzer(port_.PortName);
            ClosePort(QStringLiteral("no analyzer on it"));
        } else {
            NoteCause(port_.PortName, QStringLiteral("would not open"));
        }
    }
    if (searchRememberedPortOnly_) {
        linkError_ = LinkCode::AnalyzerNotFound;
        accessHint_ = hint();
        traceCauses();
        return;
    }

    view_->SetFindPortColor(clRed);
    view_->SetFindPortCaption(QStringLiteral("Поиск порта ..."));
    view_->ShowFindPort();
    view_->RepaintFindPort();
    port_.DelayMs(ScanStartPauseMs);
    foundPort_ = 0;
    // A copy: the table may be refreshed by the watchdog while the scan waits for replies.
    const auto table = port_.PortTable;
    for (const QString& name : table) {
        if (name.isEmpty()) {
            break;
        }
        ProbeDetail detail;
        if (port_.ProbePort(name, &detail) != ProbeResult::Free) {
            if (name != PortNameOfNumber(remembered)) {
                NoteRefused(name, detail);
            }
            continue;
        }
        view_->SetFindPortCaption(QStringLiteral("Проверка порта ") + name);
        view_->RepaintFindPort();
        port_.PortName = name;
        if (!Report(port_.EnsurePortOpen())) {
            NoteCause(name, QStringLiteral("would not open"));
            continue;
        }
        const int number = PortNumberOfName(name);
        if (!Identify() || number == 0) {
            noteNotAnalyzer(name);
            ClosePort(QStringLiteral("no analyzer on it"));
            continue;
        }
        foundPort_ = number;
        view_->SetPortCaption(port_.Directory().Caption(name));
        view_->RepaintMainWindow();
        break;
    }

    if (foundPort_ == 0) {
        linkError_ = LinkCode::AnalyzerNotFound;
        accessHint_ = hint();
        traceCauses();
        view_->HideFindPort();
        return;
    }

    // Inside the exchange that started the search: sent straight, not through Exchange.
    RunExchange(Cmd::ReadSerialNumber, 0, 0, 0, ReplyLength::Short,
                SerialNumberLoadTimes.sendWaitMs, SerialNumberLoadTimes.stallMs);
    if (linkError_ != LinkCode::None) {
        shownBySearch_ = linkError_;
        ShowLinkError();
        view_->HideFindPort();
        return;
    }
    view_->SetFindPortColor(clGreen);
    view_->SetFindPortCaption(QStringLiteral("АИКП №") + QString::number(Reply24()) +
                              QStringLiteral("  на порте COM") + QString::number(foundPort_) +
                              QStringLiteral(" найден"));
    view_->RepaintFindPort();
    port_.DelayMs(FoundPauseMs);
    view_->HideFindPort();
    settings_.Port = foundPort_;
}

bool AnalyzerLink::IsRecognised(bool complain) {
    ShortReply reply;
    std::copy_n(replyBuffer_.begin(), reply.size(), reply.begin());
    if (!IsNotRecognisedReply(reply)) {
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
    const Answer<SoftwareVersion> version = ReadSoftwareVersion(*this);
    if (!version.ok()) {
        ShowLinkError();
        return false;
    }
    return version.recognised;
}

void AnalyzerLink::ShowLinkError() {
    if (linkError_ == LinkCode::None) {
        return;
    }
    if (std::exchange(shownAlready_, LinkCode::None) == linkError_) {
        linkError_ = LinkCode::None; // the search told it when it met it
        return;
    }
    const int code = linkError_ > LinkCode::MaxShown ? LinkCode::Unknown : linkError_;
    op_.MessageDialog(QString::number(code), errorTexts_.Text(code), DialogType::Error,
                      DialogButtons::Ok);
    linkError_ = LinkCode::None;
    if (code == LinkCode::AnalyzerNotFound && !accessHint_.isEmpty()) {
        op_.MessageDialog(QString(), accessHint_, DialogType::Warning, DialogButtons::Ok);
        accessHint_.clear();
    }
}

void AnalyzerLink::WatchdogStep() {
    // During a search, and during any exchange: a port closed under a running exchange would
    // pull its descriptor from under the wait; the exchange notices a vanished device itself.
    if (searchInProgress_ || busy_) {
        return;
    }
    if (port_.PortIsOpen) {
        port_.EnumeratePorts();
        const QString name = PortNameOfNumber(foundPort_);
        const auto& present = port_.WorkingTable();
        const bool listed = std::find(present.begin(), present.end(), name) != present.end();
        if (listed && port_.DeviceAlive()) {
            view_->SetPortFrameColor(clBlue);
        } else {
            DropVanishedPort();
        }
    }
    view_->RepaintPortPanel();
}

void AnalyzerLink::DropVanishedPort() {
    ClosePort(QStringLiteral("the device is gone"));
    foundPort_ = 0;
    view_->SetPortFrameColor(clTeal);
    view_->SetPortCaption(QStringLiteral(" "));
}

} // namespace analyzer
