#include "link/analyzer_commands.h"
#include "link/port_access.h"

#include "link_fixture.h"
#include "pty_peer.h"
#include "recording_link_view.h"
#include "support/link_test_access.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace analyzer::test {
namespace {

using sim::AnalyzerDevice;
using sim::PtyServer;
using Request = std::array<uint8_t, 4>;

const Request IdentifyRequest{255, 0, 0, 255};

// A scripted operator that can act like a person clicking while an exchange waits.
class ClickingOperator : public ScriptedOperator {
public:
    void ProcessEvents() override {
        ScriptedOperator::ProcessEvents();
        if (onEvents) {
            auto click = std::move(onEvents);
            onEvents = nullptr;
            click();
        }
    }
    std::function<void()> onEvents;

    // The paint events handled while the person's input waits; a timer may fire among them.
    void ProcessPaintEvents() override {
        ScriptedOperator::ProcessPaintEvents();
        if (onPaintEvents) {
            onPaintEvents();
        }
    }
    std::function<void()> onPaintEvents;
};

// A session whose port map holds only the analyzers the test serves on pseudo-terminals.
class ExchangeTest : public ::testing::Test, protected LinkRig<ClickingOperator> {
protected:
    ExchangeTest() { link.SetView(&view); }

    void Exchange(uint8_t command, int length = 4, int sendWait = 100, int stall = 200) {
        link.Exchange(command, 0, 0, 0, length, sendWait, stall);
    }

    RecordingLinkView view;
};

TEST_F(ExchangeTest, OnlyTheLiteralPaddedWithSpacesIdentifiesTheAnalyzer) {
    const auto reply = [](const QByteArray& text) {
        std::array<uint8_t, 32> bytes{};
        std::copy(text.begin(), text.end(), bytes.begin());
        return bytes;
    };
    const struct {
        QByteArray text;
        bool identifies;
    } cases[] = {
        {QByteArray("ANALYZER FOR DKP V16.10.01") + QByteArray(6, ' '), true},
        {QByteArray(3, ' ') + "ANALYZER FOR DKP V16.10.01" + QByteArray(3, ' '), true},
        {QByteArray("ANALYZER FOR DKP V16.10.01") + QByteArray(6, '\0'), false},
        {QByteArray("ANALYZER FOR DKP V16.10.01 ") + '\0' + QByteArray(4, ' '), false},
        {QByteArray("ANALYZER FOR DKP V16.10.02") + QByteArray(6, ' '), false},
        {QByteArray(32, ' '), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        AnalyzerDevice device;
        device.SetIdentificationReply(reply(c.text));
        PtyServer& server = Serve(device, 3);
        Exchange(Cmd::ReadSerialNumber);
        EXPECT_EQ(link.LinkError(), c.identifies ? 0 : LinkCode::AnalyzerNotFound);
        EXPECT_EQ(link.FoundPort(), c.identifies ? 3 : 0);
        EXPECT_EQ(link.Port().PortIsOpen, c.identifies);
        LinkTestAccess::Port(link).ClosePort();
        LinkTestAccess::ForgetFoundPort(link);
        link.TakeLinkError();
        server.Stop();
        ports.dir.write(QStringLiteral("Analyzer.ports"), {});
    }
}

TEST_F(ExchangeTest, TheRememberedPortOpensWithoutTheSearchWindowOrTheSerialNumber) {
    AnalyzerDevice device;
    Serve(device, 5);
    session.settings.Port = 5;

    Exchange(Cmd::ReadSoftwareVersion);
    EXPECT_EQ(link.LinkError(), 0);
    EXPECT_EQ(link.FoundPort(), 5);
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{IdentifyRequest, {60, 0, 0, 0}}));
    EXPECT_EQ(view.log,
              QStringList({QStringLiteral("port caption  "), QStringLiteral("find colour blue"),
                           QStringLiteral("find caption Открываем порт ..."),
                           QStringLiteral("port caption COM5")}));
    EXPECT_FALSE(view.log.contains(QStringLiteral("find show")));
    EXPECT_EQ(clock.pausedMs, 100 + 50 + 50); // open, then the settle after each request

    // The port stays open: the next exchange goes straight to the analyzer.
    device.ClearLog();
    Exchange(Cmd::ReadSerialNumber);
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{34, 0, 0, 0}}));
    EXPECT_EQ(link.Reply24(), AnalyzerDevice::DefaultSerialNumber);
}

TEST_F(ExchangeTest, TheScanTriesEachFreePortReadsTheSerialNumberAndRemembersThePort) {
    AnalyzerDevice silent;
    silent.SetNoReply(true);
    AnalyzerDevice analyzer;
    analyzer.SetSerialNumber(123456);
    Serve(silent, 2);
    Serve(analyzer, 4);
    session.settings.Port = 2; // remembered, but the analyzer has moved

    Exchange(Cmd::ReadSoftwareVersion);
    EXPECT_EQ(link.LinkError(), 0);
    EXPECT_EQ(link.FoundPort(), 4);
    EXPECT_EQ(session.settings.Port, 4);
    EXPECT_EQ(view.log, QStringList({
                            QStringLiteral("port caption  "),
                            QStringLiteral("find colour blue"),
                            QStringLiteral("find caption Открываем порт ..."),
                            QStringLiteral("find colour red"),
                            QStringLiteral("find caption Поиск порта ..."),
                            QStringLiteral("find show"),
                            QStringLiteral("find caption Проверка порта COM2"),
                            QStringLiteral("find caption Проверка порта COM4"),
                            QStringLiteral("port caption COM4"),
                            QStringLiteral("find colour green"),
                            QStringLiteral("find caption АИКП №123456  на порте COM4 найден"),
                            QStringLiteral("find hide"),
                        }));
    EXPECT_EQ(silent.RequestLog(), (std::vector<Request>{IdentifyRequest, IdentifyRequest}));
    EXPECT_EQ(analyzer.RequestLog(),
              (std::vector<Request>{IdentifyRequest, {34, 0, 0, 0}, {60, 0, 0, 0}}));
    // 3 opens; settles after 3 identifications, 34 and 60; the 300 ms and 2000 ms of the window.
    EXPECT_EQ(clock.pauses, 10);
    EXPECT_EQ(clock.pausedMs, 3 * 100 + 5 * 50 + 300 + 2000);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ExchangeTest, NoAnalyzerAnywhereEndsWith86AndItsText) {
    AnalyzerDevice silent;
    silent.SetNoReply(true);
    Serve(silent, 1);
    AnalyzerDevice oldAnalyzerOnAnotherLine; // a device that answers, but is not the analyzer
    oldAnalyzerOnAnotherLine.SetIdentificationReply({});
    Serve(oldAnalyzerOnAnotherLine, 7);

    Exchange(Cmd::ReadSerialNumber);
    EXPECT_EQ(link.LinkError(), LinkCode::AnalyzerNotFound);
    EXPECT_EQ(link.FoundPort(), 0);
    EXPECT_FALSE(link.Port().PortIsOpen);
    EXPECT_FALSE(view.findVisible);
    EXPECT_TRUE(view.log.contains(QStringLiteral("find caption Проверка порта COM1")));
    EXPECT_TRUE(view.log.contains(QStringLiteral("find caption Проверка порта COM7")));
    EXPECT_EQ(session.settings.Port, 0);

    link.ShowLinkError();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("86"));
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral(" Ошибка открытия порта или устройство не готово."));
    EXPECT_EQ(op.messages[0].type, DialogType::Error);
    EXPECT_EQ(op.messages[0].buttons, DialogButtons::Ok);
    EXPECT_EQ(link.LinkError(), 0);
}

TEST_F(ExchangeTest, AStalledReplyEndsWith6ClosesThePortAndTheNextExchangeSearchesAgain) {
    AnalyzerDevice device;
    Serve(device, 2);
    session.settings.Port = 2;
    Exchange(Cmd::ReadSerialNumber);
    ASSERT_EQ(link.FoundPort(), 2);

    device.SetStallAfter(1000);
    link.SetProgress(ProgressMode::Bytes);
    op.SetProgressPosition(77);
    Exchange(Cmd::ReadMemory, 32768, 200, 50);
    EXPECT_EQ(link.LinkError(), LinkCode::NoConnection);
    EXPECT_FALSE(link.Port().PortIsOpen);
    EXPECT_EQ(link.FoundPort(), 0);
    EXPECT_EQ(op.progressPosition, 0u);

    // Blocked until shown; then the next exchange finds the analyzer again.
    device.SetStallAfter(-1);
    device.ClearLog();
    Exchange(Cmd::ReadSerialNumber);
    EXPECT_TRUE(device.RequestLog().empty());
    link.ShowLinkError();
    EXPECT_EQ(op.messages.back().text, QStringLiteral("Нет связи через СОМ порт."));
    Exchange(Cmd::ReadSerialNumber);
    EXPECT_EQ(link.LinkError(), 0);
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{IdentifyRequest, {34, 0, 0, 0}}));
}

TEST_F(ExchangeTest, NotRecognisedRepliesAndTheProtocolProbes) {
    const struct {
        std::array<uint8_t, 4> reply;
        bool recognised;
    } replies[] = {{{0, 222, 222, 222}, false},
                   {{7, 222, 222, 0}, true},
                   {{222, 0, 222, 222}, true},
                   {{0, 0, 0, 0}, true}};
    for (const auto& r : replies) {
        std::copy(r.reply.begin(), r.reply.end(), LinkTestAccess::ReplyBuffer(link).begin());
        const size_t shown = op.messages.size();
        EXPECT_EQ(link.IsRecognised(false), r.recognised);
        EXPECT_EQ(op.messages.size(), shown);
        EXPECT_EQ(link.IsRecognised(true), r.recognised);
    }
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Команда анализатором не опознана!"));
    EXPECT_EQ(op.messages[0].type, DialogType::Error);

    AnalyzerDevice device;
    Serve(device, 1);
    EXPECT_TRUE(link.ProbeNewProtocol());
    device.SetNotRecognised({47});
    Exchange(Cmd::ReadManufactureDate);
    EXPECT_EQ(link.LinkError(), 0);
    EXPECT_FALSE(link.IsRecognised(false));

    device.SetOldFirmware(true);
    EXPECT_FALSE(link.ProbeNewProtocol());
    EXPECT_FALSE(link.ProbeNewProtocolAlways());

    // With the old protocol chosen nothing is sent at all.
    device.SetOldFirmware(false);
    device.ClearLog();
    link.SetFlagOldConnect(true);
    EXPECT_FALSE(link.ProbeNewProtocol());
    EXPECT_TRUE(device.RequestLog().empty());
    EXPECT_TRUE(link.ProbeNewProtocolAlways());
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{60, 0, 0, 0}}));
}

TEST_F(ExchangeTest, ShowLinkErrorShowsCodesAbove399AsCode1AndClearsThem) {
    link.ShowLinkError();
    EXPECT_TRUE(op.messages.empty());

    const struct {
        int code;
        const char* title;
        QString text;
    } cases[] = {
        {450, "1", QStringLiteral("Номер ошибки не определен.")},
        {399, "399", QString()},
        {2, "2", QStringLiteral("Устройство не готово для приема.")},
        {75, "75", QStringLiteral("Ошибка открытия порта.")},
        {101, "101", QStringLiteral("24 - адаптер не готов для приема")},
    };
    for (const auto& c : cases) {
        link.SetLinkError(c.code);
        link.ShowLinkError();
        EXPECT_EQ(link.LinkError(), 0);
        ASSERT_FALSE(op.messages.empty());
        EXPECT_EQ(op.messages.back().code, QString::fromLatin1(c.title));
        EXPECT_EQ(op.messages.back().text, c.text);
        EXPECT_EQ(op.messages.back().type, DialogType::Error);
    }
}

TEST_F(ExchangeTest, APendingErrorBlocksTheExchange) {
    AnalyzerDevice device;
    Serve(device, 1);
    Exchange(Cmd::ReadSerialNumber);
    device.ClearLog();
    link.SetLinkError(LinkCode::NotADigit);
    Exchange(Cmd::ReadSerialNumber);
    EXPECT_EQ(link.LinkError(), LinkCode::NotADigit);
    EXPECT_TRUE(device.RequestLog().empty());
}

TEST_F(ExchangeTest, APacedFullMemoryReplyArrivesWholeWithProgress) {
    AnalyzerDevice device;
    device.FillSample(40, 7);
    PtyServer& server = Serve(device, 1);
    Exchange(Cmd::ReadSerialNumber);
    ASSERT_EQ(link.LinkError(), 0);
    server.SetPaced(true);

    link.SetProgress(ProgressMode::Bytes);
    op.SetProgressMax(32768);
    Exchange(Cmd::ReadMemory, 32768, 200, 50);
    ASSERT_EQ(link.LinkError(), 0);
    const auto memory = device.Memory();
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), link.ReplyBuffer().begin()));
    // The bar follows the bytes once per stall period: about 5.7 s / 50 ms steps, rising.
    EXPECT_GT(op.progressHistory.size(), 50u);
    EXPECT_TRUE(std::is_sorted(op.progressHistory.begin(), op.progressHistory.end()));
    // The program's events are handled all the while, at least once per stall period.
    EXPECT_GT(op.eventPolls, 100);
}

TEST_F(ExchangeTest, InTheTickModeTheBarMovesWhileTheReplyIsAwaited) {
    AnalyzerDevice device;
    Serve(device, 1);
    Exchange(Cmd::ReadSerialNumber);
    ASSERT_EQ(link.LinkError(), 0);

    device.SetNoReply(true);
    link.SetProgress(ProgressMode::Ticks);
    op.SetProgressMax(100000);
    op.progressHistory.clear();
    Exchange(Cmd::ReadSerialNumber, 4, 100, 200);
    EXPECT_EQ(link.LinkError(), LinkCode::NoConnection);
    // One step per millisecond waited, shown many times over the 200 ms, not once at the end.
    ASSERT_GE(op.progressHistory.size(), 5u);
    const uint32_t ticked = *std::max_element(op.progressHistory.begin(), op.progressHistory.end());
    EXPECT_GE(ticked, 150u);
    EXPECT_EQ(op.progressHistory.back(), 0u); // the lost connection sets it back
}

TEST_F(ExchangeTest, TheWatchdogClosesAVanishedPort) {
    AnalyzerDevice device;
    PtyServer& server = Serve(device, 3);
    link.WatchdogStep(); // nothing open: only the repaint
    EXPECT_EQ(view.portRepaints, 1);
    EXPECT_EQ(view.portFrameColor, clTeal);

    Exchange(Cmd::ReadSerialNumber);
    link.WatchdogStep();
    EXPECT_EQ(view.portFrameColor, clBlue);
    EXPECT_EQ(view.portCaption, QStringLiteral("COM3"));
    EXPECT_TRUE(link.Port().PortIsOpen);

    // Nothing happens while the exchange searches for the port.
    server.Vanish();
    LinkTestAccess::SetSearchInProgress(link, true);
    link.WatchdogStep();
    EXPECT_TRUE(link.Port().PortIsOpen);
    EXPECT_EQ(view.portRepaints, 2);
    LinkTestAccess::SetSearchInProgress(link, false);

    link.WatchdogStep();
    EXPECT_FALSE(link.Port().PortIsOpen);
    EXPECT_EQ(link.FoundPort(), 0);
    EXPECT_EQ(view.portFrameColor, clTeal);
    EXPECT_EQ(view.portCaption, QStringLiteral(" "));
    EXPECT_EQ(view.portRepaints, 3);
}

TEST_F(ExchangeTest, AnExchangeAskedForWhileOneWaitsIsRefusedAndNothingMixesOnTheLine) {
    AnalyzerDevice device;
    PtyServer& server = Serve(device, 1);
    Exchange(Cmd::ReadSerialNumber);
    server.SetPaced(true);
    device.ClearLog();

    int nestedError = -1;
    op.onEvents = [&] {
        EXPECT_TRUE(view.exchangeRunning);
        EXPECT_TRUE(link.Busy());
        link.Exchange(Cmd::ReadBatteryVoltage, 0, 0, 0, 4, 100, 200);
        nestedError = link.LinkError();
        link.ShowLinkError();
    };
    Exchange(Cmd::ReadActivityFlags, 500, 100, 200);
    EXPECT_EQ(link.LinkError(), 0);
    EXPECT_EQ(nestedError, LinkCode::NotReadyToSend);
    EXPECT_FALSE(view.exchangeRunning);
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{{68, 0, 0, 0}}));
    EXPECT_TRUE(op.statuses.contains(
        QStringLiteral("Идет обмен с анализатором. Дождитесь его окончания.")));
}

// The settle after each request handles the waiting paints (the reply of a short command is in
// by its end, so the reply wait handles none): a long run of exchanges keeps the screen current.
// A timer that fires there and asks for the analyzer is refused like a click, and the running
// exchange keeps its own result.
TEST_F(ExchangeTest, TheSettleAfterEachRequestRepaintsAndARequestFromThereIsRefused) {
    AnalyzerDevice device;
    Serve(device, 1);
    Exchange(Cmd::ReadSerialNumber);
    ASSERT_EQ(link.LinkError(), 0);
    device.ClearLog();

    int asked = 0;
    op.onPaintEvents = [&] {
        EXPECT_TRUE(link.Busy());
        link.Exchange(Cmd::ReadBatteryVoltage, 0, 0, 0, 4, 100, 200);
        EXPECT_EQ(link.LinkError(), LinkCode::NotReadyToSend);
        ++asked;
    };
    const int pollsBefore = op.paintPolls;
    for (int page = 0; page < 3; ++page) {
        link.Exchange(Cmd::ClearPage, 0, static_cast<uint8_t>(page), 0, 4, 100, 100);
        EXPECT_EQ(link.LinkError(), 0) << page;
    }
    EXPECT_GE(op.paintPolls - pollsBefore, 3);
    EXPECT_GE(asked, 3);
    EXPECT_EQ(device.RequestLog(),
              (std::vector<Request>{{14, 0, 0, 0}, {14, 0, 1, 0}, {14, 0, 2, 0}}));
}

// An exception from an event handled during the wait goes through the exchange to the program's
// top level; the exchange's busy mark must not stay behind, or no exchange and no exit would
// ever be allowed again.
TEST_F(ExchangeTest, AnExceptionDuringTheWaitLeavesTheLinkFreeForTheNextExchange) {
    AnalyzerDevice device;
    PtyServer& server = Serve(device, 1);
    Exchange(Cmd::ReadSerialNumber);
    ASSERT_EQ(link.LinkError(), 0);
    server.SetPaced(true); // 500 bytes take about 90 ms: the wait handles events meanwhile

    op.onEvents = [] {
        throw std::runtime_error("a handler failed");
    };
    EXPECT_THROW(Exchange(Cmd::ReadActivityFlags, 500, 100, 200), std::runtime_error);
    EXPECT_FALSE(link.Busy());
    EXPECT_FALSE(view.exchangeRunning);
    EXPECT_FALSE(link.SearchInProgress());
    EXPECT_EQ(link.LinkError(), 0);
    // The rest of that reply is nobody's: the port is let go and found again.
    EXPECT_FALSE(link.Port().PortIsOpen);
    EXPECT_EQ(link.FoundPort(), 0);

    server.SetPaced(false);
    // The real program's 100 ms settle after opening lets the rest of the reply go by before
    // it asks; the test clock skips that wait, so the test lets the analyzer finish instead.
    ASSERT_TRUE(server.WaitUntilQuiet(std::chrono::seconds(10)));
    Exchange(Cmd::ReadSerialNumber);
    EXPECT_EQ(link.LinkError(), 0);
    EXPECT_EQ(link.Reply24(), AnalyzerDevice::DefaultSerialNumber);
    EXPECT_EQ(link.FoundPort(), 1);
}

// A USB adapter pulled and plugged back within a second, before the watchdog looked: the open
// descriptor is dead while the port is back under its name. The next exchange lets the dead
// descriptor go, finds the analyzer again and gets its answer at the first try.
TEST_F(ExchangeTest, APortPluggedBackBeforeTheWatchdogLookedAnswersTheNextExchange) {
    AnalyzerDevice device;
    PtyServer& first = Serve(device, 3);
    Exchange(Cmd::ReadSerialNumber);
    ASSERT_EQ(link.FoundPort(), 3);
    ASSERT_EQ(session.settings.Port, 3);

    first.Vanish();
    PtyServer pluggedBack(device);
    ASSERT_TRUE(pluggedBack.Start(nullptr, ports.dir.file(QStringLiteral("analyzer3"))));
    device.ClearLog();
    view.log.clear();

    Exchange(Cmd::ReadSerialNumber);
    EXPECT_EQ(link.LinkError(), 0);
    EXPECT_EQ(link.Reply24(), AnalyzerDevice::DefaultSerialNumber);
    EXPECT_EQ(link.FoundPort(), 3);
    EXPECT_EQ(device.RequestLog(), (std::vector<Request>{IdentifyRequest, {34, 0, 0, 0}}));
    EXPECT_TRUE(op.messages.empty());
    // The port panel goes through what the watchdog would have shown, then names the port.
    EXPECT_EQ(view.log.front(), QStringLiteral("port frame teal"));
    EXPECT_EQ(view.portCaption, QStringLiteral("COM3"));
    EXPECT_FALSE(view.log.contains(QStringLiteral("find show")));
    pluggedBack.Stop();
}

// A peer that identifies itself and then says nothing more: the serial number read after the
// search fails, its error is shown at once, and the caller is not left with an empty answer.
TEST_F(ExchangeTest, ALostSerialNumberAfterTheSearchIsShownAndNotTakenForAnAnswer) {
    PtyPeer peer([](const PtyPeer::Request& r) {
        if (r == IdentifyRequest) {
            QByteArray text = QByteArray("ANALYZER FOR DKP V16.10.01") + QByteArray(6, ' ');
            return std::vector<uint8_t>(text.begin(), text.end());
        }
        return std::vector<uint8_t>{};
    });
    ports.MapPort(6, peer.SlavePath());
    Exchange(Cmd::ReadSoftwareVersion);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    EXPECT_FALSE(view.findVisible);
    EXPECT_EQ(session.settings.Port, 0);
    EXPECT_NE(link.LinkError(), 0);
    EXPECT_EQ(peer.Requests(), (std::vector<PtyPeer::Request>{IdentifyRequest, {34, 0, 0, 0}}));
    // The caller shows what failed, as after any failed exchange: it was told already.
    link.ShowLinkError();
    EXPECT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(link.LinkError(), 0);
    // Another failure of the kind is told again.
    Exchange(Cmd::ReadSoftwareVersion);
    link.ShowLinkError();
    EXPECT_EQ(op.messages.size(), 2u);
}

// A search that asked twice (the first answer came late): the identification is taken, and the
// second answer behind it is dropped, not read as the serial number.
TEST_F(ExchangeTest, ASecondIdentificationBehindTheFirstIsDroppedNotTakenForTheNextReply) {
    AnalyzerDevice device;
    device.SetSerialNumber(123456);
    bool doubled = false;
    device.SetReplySource([&](const Request& request, std::vector<uint8_t> reply) {
        if (request == IdentifyRequest && !doubled) {
            doubled = true;
            const std::vector<uint8_t> again = reply;
            reply.insert(reply.end(), again.begin(), again.end());
        }
        return reply;
    });
    Serve(device, 4);
    Exchange(Cmd::ReadSerialNumber);
    EXPECT_TRUE(doubled);
    EXPECT_EQ(link.LinkError(), 0);
    EXPECT_EQ(link.FoundPort(), 4);
    EXPECT_EQ(link.Reply24(), 123456u);
    EXPECT_EQ(session.settings.Port, 4);
    EXPECT_TRUE(op.messages.empty());
}

// A port the user may not open: "no analyzer found" also names the group that grants access.
// Root opens every device, so the search runs in a child process as an unprivileged user.
TEST(ExchangeAccess, APortWithoutAccessRightsNamesItsGroupWhenNoAnalyzerIsFound) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to become a user without access to a pseudo-terminal";
    }
    IsolatedPorts ports;
    PtyPeer peer; // its node belongs to root and the tty group, mode 0620
    ports.MapPort(4, peer.SlavePath());
    ::chmod(QFile::encodeName(ports.dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(ports.MapPath()).constData(), 0644);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(10);
        }
        ScriptedOperator op;
        TestClock clock;
        Session session(op, clock, ports.Paths());
        session.link.SetPortRoots(ports.Roots());
        session.link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, 4, 100, 200);
        if (session.link.LinkError() != LinkCode::AnalyzerNotFound) {
            ::_exit(11);
        }
        session.link.ShowLinkError();
        const QString group = DeviceGroup(peer.SlavePath());
        const bool told = op.messages.size() == 2 &&
                          op.messages[0].text ==
                              QStringLiteral(" Ошибка открытия порта или устройство не готово.") &&
                          op.messages[1].type == DialogType::Warning &&
                          op.messages[1].text.contains(QStringLiteral("COM4 (")) &&
                          op.messages[1].text.contains(QStringLiteral("группа ") + group) &&
                          op.messages[1].text.contains(QStringLiteral("войдите в систему заново"));
        ::_exit(told ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no user switch, 11: wrong code, 12: no hint";
}

} // namespace
} // namespace analyzer::test
