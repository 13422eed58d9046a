// The analyzer's replies as the program takes them: a simulated analyzer on a pseudo-terminal
// answers every request with bytes of the input, and the program's operations that talk to the
// analyzer run on them. The first byte picks the operation, the second the person's answer to
// questions; then, request by request, a byte that shapes the reply and the reply's bytes (when
// they run out, the analyzer's own replies follow, whole, up to 64 of them, and then silence).
//
// The shaping byte: below 0xA0 the reply has the length the program waits for; 0xA0 to 0xBF cut
// it to a share of that (none at all for 0xA0), 0xC0 to 0xDF send 1 to 32 bytes more in the same
// write, 0xE0 to 0xFF send 1 to 32 bytes more in a write of their own at the program's next
// wait, as a late or stray answer would come.
//
// The program runs on a clock whose time passes only while it waits, and the analyzer answers
// on this thread as each request is written: a wait whose bytes will not come costs no real
// time, and every input runs the same way each time.

#include "adapter/adapter_configuration.h"
#include "adapter/adapter_view.h"
#include "database/analyzer_load.h"
#include "database/analyzer_write.h"
#include "fuzz_support.h"
#include "link/analyzer_commands.h"
#include "link/analyzer_identity_commands.h"
#include "link/port_stream.h"
#include "link/protocol_identity.h"
#include "memory/memory_layout.h"
#include "shell/session.h"
#include "sim/analyzer_device.h"
#include "sim/reply_lengths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace analyzer;
using namespace analyzer::fuzz;

namespace {

// The bytes the analyzer sends while one input runs.
class ReplyFeed {
public:
    void Start(std::span<const uint8_t> bytes) {
        bytes_.assign(bytes.begin(), bytes.end());
        pos_ = 0;
        count_ = 0;
        ownLeft_ = OwnReplies;
    }
    void Stop() { Start({}); }

    // The reply to a request, and the bytes that follow it later.
    struct Shaped {
        std::vector<uint8_t> now;
        std::vector<uint8_t> later;
    };
    Shaped Reply(const sim::Request& request, std::vector<uint8_t> own) {
        if (request == IdentificationRequest) {
            return {std::move(own), {}}; // the port search must find the analyzer
        }
        if (pos_ >= bytes_.size() && ownLeft_-- <= 0) {
            return {}; // the analyzer has fallen silent
        }
        const size_t length = Length(request[0]);
        const uint8_t shape = Byte(0);
        size_t sent = length;
        size_t surplus = 0;
        bool surplusLater = false;
        if (shape >= 0xA0 && shape < 0xC0) {
            sent = length * (shape - 0xA0u) / 32;
        } else if (shape >= 0xC0) {
            surplus = 1 + (shape & 0x1Fu);
            surplusLater = shape >= 0xE0;
        }
        own.resize(length, 0);
        const size_t taken = std::min(length, bytes_.size() - std::min(pos_, bytes_.size()));
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), taken, own.begin());
        pos_ += taken;
        if (request[0] == Cmd::ReadActiveRecordCount) {
            count_ = own[2] << 8 | own[3]; // what the program will ask command 67 for
        }
        own.resize(sent);
        std::vector<uint8_t> extra(surplus);
        for (uint8_t& byte : extra) {
            byte = Byte(0);
        }
        if (surplusLater) {
            return {std::move(own), std::move(extra)};
        }
        own.insert(own.end(), extra.begin(), extra.end());
        return {std::move(own), {}};
    }

private:
    uint8_t Byte(uint8_t fallback) { return pos_ < bytes_.size() ? bytes_[pos_++] : fallback; }
    // The length the program waits for.
    size_t Length(uint8_t command) const {
        return static_cast<size_t>(sim::ReplyLengthOf(command, std::min(count_, RecordPageCount)));
    }

    // The replies of its own the analyzer gives once the input's are used up: enough for a
    // load or a record written back to end, not for a search of all 500 pages after every
    // refused reply, which would make the slowest inputs a thousand times slower than most.
    static constexpr int OwnReplies = 64;

    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
    int count_ = 0;
    int ownLeft_ = OwnReplies;
};

// The analyzer's end of the line. The port is a pseudo-terminal, opened, locked, configured
// and closed as any port, but its bytes go through this stream: the analyzer answers a request
// as it is written, and what it sends is there for the program's next read. Through the
// kernel's terminal an exchange costs a tenth of a millisecond here, and the program's
// operations make dozens of them.
class Line final : public PortStream {
public:
    Line(sim::AnalyzerDevice& device, ReplyFeed& feed) : device_(device), feed_(feed) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            std::abort();
        }
        slavePath_ = QString::fromLocal8Bit(::ptsname(master_));
    }
    ~Line() override { ::close(master_); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    const QString& SlavePath() const { return slavePath_; }
    bool HasInput() const { return !pending_.empty(); }
    void Reset() {
        partial_.clear();
        pending_.clear();
        later_.clear();
    }
    // The program waits: what was promised for later comes now.
    void Serve() {
        pending_.insert(pending_.end(), later_.begin(), later_.end());
        later_.clear();
    }

    ssize_t Read(int, uint8_t* buffer, size_t count) override {
        if (pending_.empty()) {
            errno = EAGAIN;
            return -1;
        }
        const size_t n = std::min(count, pending_.size());
        std::copy_n(pending_.begin(), n, buffer);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<ssize_t>(n);
    }
    ssize_t Write(int, const uint8_t* bytes, size_t count) override {
        partial_.insert(partial_.end(), bytes, bytes + count);
        while (partial_.size() >= 4) {
            const sim::Request request{partial_[0], partial_[1], partial_[2], partial_[3]};
            partial_.erase(partial_.begin(), partial_.begin() + 4);
            ReplyFeed::Shaped reply = feed_.Reply(request, device_.Handle(request));
            pending_.insert(pending_.end(), reply.now.begin(), reply.now.end());
            later_.insert(later_.end(), reply.later.begin(), reply.later.end());
        }
        return static_cast<ssize_t>(count);
    }
    bool OutputQueued(int, int* count) override {
        *count = 0;
        return true;
    }
    void Flush(int, int queues) override {
        if (queues != TCOFLUSH) {
            pending_.clear();
        }
    }

private:
    sim::AnalyzerDevice& device_;
    ReplyFeed& feed_;
    int master_ = -1;
    QString slavePath_;
    std::vector<uint8_t> partial_; // bytes of a request not yet whole
    std::vector<uint8_t> pending_; // sent, not yet read by the program
    std::vector<uint8_t> later_;   // sent once the program next waits
};

// Time that passes only while the program waits; the analyzer has answered before any of it
// passes, so a wait for bytes that are there ends at once, and one for bytes that will not come
// ends at its time-out without a real wait.
class LineClock final : public Clock {
public:
    explicit LineClock(Line& line) : line_(line) {}

    int64_t monotonicMs() const override { return now_; }
    void sleepStep() override {
        line_.Serve();
        ++now_;
    }
    void pause(int milliseconds) override {
        line_.Serve();
        now_ += std::max(milliseconds, 0);
    }
    void waitForBytes(int fd, int milliseconds, BytesWait) override {
        line_.Serve();
        if (fd >= 0 && line_.HasInput()) {
            return; // the wait watches the port: it ends as the bytes are there
        }
        now_ += std::max(milliseconds, 1);
    }
    QDate localDate() const override { return QDate(2024, 6, 15); }
    QDateTime localDateTime() const override {
        return QDateTime(localDate(), QTime(12, 0)).addMSecs(now_);
    }

private:
    Line& line_;
    int64_t now_ = 1'000'000;
};

// The adapter window's memo; the lines must stay few, whatever the device says.
struct AdapterLines final : AdapterView {
    void ClearDeviceLines() override { lines = 0; }
    void AddDeviceLine(const QString&) override { ++lines; }
    void SetProgressMax(int) override {}
    void SetProgressPosition(int) override {}
    void AdvanceProgress() override {}
    void ShowConfigurationMode(bool) override {}
    int lines = 0;
};

// One program, one analyzer, for the whole run.
struct Rig {
    static constexpr int OwnRecords = 4;

    SilentOperator op;
    sim::AnalyzerDevice device;
    ReplyFeed feed;
    Line line{device, feed};
    LineClock clock{line};
    std::unique_ptr<Session> session;
    MemoryImage memory{};
    IndicatorRecord known; // in the table and in every page of the analyzer

    Rig() {
        Application();
        const QDir dir(ScratchDir());
        for (const char* sub : {"sys", "dev", "by-id"}) {
            dir.mkpath(QLatin1String(sub));
        }
        const QString link = dir.filePath(QStringLiteral("analyzer1"));
        QFile::remove(link);
        QFile::link(line.SlavePath(), link);
        const QByteArray map = "COM1=" + QFile::encodeName(link) + '\n';
        WriteScratchFile(
            dir.filePath(QStringLiteral("Analyzer.ports")),
            {reinterpret_cast<const uint8_t*>(map.constData()), static_cast<size_t>(map.size())});
        session = std::make_unique<Session>(
            op, clock, ProgramPaths::For(dir.filePath(QStringLiteral("analyzer")), dir.path(), {}));
        session->link.SetPortStream(&line);
        session->link.SetPortRoots({dir.filePath(QStringLiteral("sys")),
                                    dir.filePath(QStringLiteral("dev")),
                                    dir.filePath(QStringLiteral("by-id"))});
        // The first pages hold the same indicator, so a search for it ends at the first of them
        // the input does not answer; the table holds it as the pages do, so a load writes dates
        // back only to a page of the input's that lacks some. A few records, not 500: the
        // analyzer's own load replies stay short, and the input may claim up to 500.
        device.FillSample(1, 1);
        memory = device.Memory();
        for (int page = 1; page < OwnRecords; ++page) {
            std::copy_n(memory.begin(), RecordPageSize, memory.begin() + PageAddress(page));
            memory[static_cast<size_t>(ActivityFlagsFirst + page)] = 1;
        }
        memory[ActiveRecordCountAddress] = 0;
        memory[ActiveRecordCountAddress + 1] = OwnRecords;
        device.SetMemory(memory);
        known.IdNumber = BigEndian24(memory, PageOffset::IdNumber);
        known.ElementCount = memory[PageOffset::ElementCount];
        known.InitDate = {memory[0], memory[1], memory[2]};
        for (int slot = 0; slot < PageOffset::DateSlotCount; ++slot) {
            known.DateSlots[static_cast<size_t>(slot)] = {memory[3 * slot], memory[3 * slot + 1],
                                                          memory[3 * slot + 2]};
        }
        ShowAnalyzerNumber(session->link, op); // the port is found once
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig rig;
    Session& session = *rig.session;
    FuzzInput input(data, size);
    const uint8_t operation = input.Byte();
    constexpr int answers[] = {DialogResult::Ok, DialogResult::Yes, DialogResult::No,
                               DialogResult::Cancel};
    rig.op.answer = answers[input.Byte() % 4];
    // A load may ask about every one of 500 records; after a few the answer is No, or one
    // input would take as long as a thousand others.
    rig.op.answersLeft = 4;

    rig.device.SetMemory(rig.memory);
    rig.device.ClearLog();
    // The operations fill rows from the first free one, so the rows in use end at an empty one.
    IndicatorBase& base = session.database.IndicatorBase;
    for (int row = 1; row <= IndicatorBase::RowCount && base[row] != IndicatorRecord{}; ++row) {
        base[row] = IndicatorRecord{};
    }
    base[1] = rig.known;
    session.database.SelectedRow = 1;
    session.settings.FlagOldConnect = false;
    rig.feed.Start(input.Rest());
    AdapterLines adapterLines;
    AdapterConfiguration adapter(session.ForAdapter(), adapterLines);
    session.adapter.ConfigurationMode = true;
    switch (operation % 10) {
    case 0:
        ReadAnalyzerIntoTable(session.ForDatabase());
        break;
    case 1:
        session.settings.FlagOldConnect = true; // the whole memory
        ReadAnalyzerIntoTable(session.ForDatabase());
        break;
    case 2:
        WriteSelectedRecordToAnalyzer(session.ForDatabase());
        break;
    case 3:
        ShowAnalyzerNumber(session.link, rig.op);
        break;
    case 4:
        ShowSoftwareVersion(session.link, rig.op);
        break;
    case 5:
        LoadDatabaseAndAnalyzer(session.ForDatabase());
        break;
    case 6:
        adapter.ReadDevice();
        break;
    case 7:
        adapter.WriteSettings(QStringLiteral("300"), QStringLiteral("57600"),
                              QStringLiteral("ASCII"));
        break;
    case 8:
        adapter.EnterConfigurationMode();
        break;
    case 9:
        adapter.CheckConnection(true, true);
        break;
    }
    FUZZ_CHECK(adapterLines.lines <= 1 + 6);
    FUZZ_CHECK(!session.link.Busy());
    // Whatever the replies said, the session is left ready for the next exchange: once the
    // failure is shown, the analyzer's own replies give its number.
    session.link.ShowLinkError();
    FUZZ_CHECK(session.link.LinkError() == 0);
    rig.feed.Stop();
    rig.line.Reset();
    const Answer<uint32_t> number = ReadSerialNumber(session.link);
    FUZZ_CHECK(number.ok() && number.recognised && number.value == rig.device.SerialNumber());
    return 0;
}
