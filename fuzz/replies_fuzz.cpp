// The analyzer's replies as the program takes them: a simulated analyzer on a pseudo-terminal
// answers every request with bytes of the input, in the length the program waits for, and the
// program's operations that talk to the analyzer run on them. The first byte picks the
// operation, the second the person's answer to questions; the rest are reply bytes, request by
// request (when they run out, the analyzer's own replies follow).

#include "adapter/adapter_configuration.h"
#include "adapter/adapter_view.h"
#include "app/session.h"
#include "database/analyzer_load.h"
#include "database/analyzer_write.h"
#include "fuzz_support.h"
#include "link/analyzer_commands.h"
#include "link/analyzer_identity_commands.h"
#include "memory/memory_layout.h"
#include "sim/analyzer_device.h"
#include "sim/pty_server.h"
#include "sim/reply_lengths.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <mutex>
#include <vector>

using namespace analyzer;
using namespace analyzer::fuzz;

namespace {

// The bytes the analyzer sends while one input runs.
class ReplyFeed {
public:
    void Start(std::span<const uint8_t> bytes) {
        std::lock_guard lock(mutex_);
        bytes_.assign(bytes.begin(), bytes.end());
        pos_ = 0;
        count_ = 0;
    }
    void Stop() { Start({}); }

    std::vector<uint8_t> Reply(const sim::Request& request, std::vector<uint8_t> own) {
        std::lock_guard lock(mutex_);
        if (request == IdentificationRequest) {
            return own; // the port search must find the analyzer
        }
        const size_t length = Length(request[0]);
        own.resize(length, 0);
        const size_t n = std::min(length, bytes_.size() - pos_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, own.begin());
        pos_ += n;
        if (request[0] == Cmd::ReadActiveRecordCount) {
            count_ = own[2] << 8 | own[3]; // what the program will ask command 67 for
        }
        return own;
    }

private:
    // The length the program waits for, so that no reply stalls.
    size_t Length(uint8_t command) const {
        return static_cast<size_t>(sim::ReplyLengthOf(command, std::min(count_, RecordPageCount)));
    }

    std::mutex mutex_;
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
    int count_ = 0;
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
    SilentOperator op;
    FuzzClock clock;
    sim::AnalyzerDevice device;
    sim::PtyServer server{device};
    ReplyFeed feed;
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
        server.Start(nullptr, link);
        const QByteArray map = "COM1=" + QFile::encodeName(link) + '\n';
        WriteScratchFile(
            dir.filePath(QStringLiteral("Analyzer.ports")),
            {reinterpret_cast<const uint8_t*>(map.constData()), static_cast<size_t>(map.size())});
        session = std::make_unique<Session>(
            op, clock, ProgramPaths::For(dir.filePath(QStringLiteral("analyzer")), dir.path(), {}));
        session->link.Port.Directory().SetRoots({dir.filePath(QStringLiteral("sys")),
                                                 dir.filePath(QStringLiteral("dev")),
                                                 dir.filePath(QStringLiteral("by-id"))});
        // Every page holds the same indicator, so a search for it ends at the first page the
        // input does not answer.
        device.FillSample(1, 1);
        memory = device.Memory();
        for (int page = 1; page < RecordPageCount; ++page) {
            std::copy_n(memory.begin(), RecordPageSize, memory.begin() + PageAddress(page));
            memory[static_cast<size_t>(ActivityFlagsFirst + page)] = 1;
        }
        memory[ActiveRecordCountAddress] = RecordPageCount >> 8;
        memory[ActiveRecordCountAddress + 1] = RecordPageCount & 0xFF;
        device.SetMemory(memory);
        device.SetReplySource([this](const sim::Request& request, std::vector<uint8_t> own) {
            return feed.Reply(request, std::move(own));
        });
        known.IdNumber = BigEndian24(memory, PageOffset::IdNumber);
        known.ElementCount = memory[PageOffset::ElementCount];
        known.InitDate = {memory[0], memory[1], memory[2]};
        known.DateSlots[0] = known.InitDate;
        known.DateSlots[1] = {24, 1, 1};       // a date the analyzer's copy may lack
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

    rig.device.SetMemory(rig.memory);
    session.database.IndicatorBase.Clear();
    session.database.IndicatorBase[1] = rig.known;
    session.database.SelectedRow = 1;
    session.settings.FlagOldConnect = false;
    rig.feed.Start(input.Rest());
    AdapterLines adapterLines;
    AdapterConfiguration adapter(session, adapterLines);
    session.adapter.ConfigurationMode = true;
    switch (operation % 10) {
    case 0:
        ReadAnalyzerIntoTable(session);
        break;
    case 1:
        session.settings.FlagOldConnect = true; // the whole memory
        ReadAnalyzerIntoTable(session);
        break;
    case 2:
        WriteSelectedRecordToAnalyzer(session);
        break;
    case 3:
        ShowAnalyzerNumber(session.link, rig.op);
        break;
    case 4:
        ShowSoftwareVersion(session.link, rig.op);
        break;
    case 5:
        LoadDatabaseAndAnalyzer(session);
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
    rig.feed.Stop();
    FUZZ_CHECK(!session.link.Busy());
    // Whatever the replies said, the session is left ready for the next exchange.
    session.link.ShowLinkError();
    FUZZ_CHECK(session.link.LinkError == 0);
    return 0;
}
