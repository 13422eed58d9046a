// The real program on an X server with a window manager, driven by real X events as a person
// drives it (xdotool: the mouse at a control's place, keys into the window that has the
// keyboard), against the simulator tool on a pseudo-terminal.
#include "app/access_codes.h"
#include "app/program_paths.h"
#include "shell/message_dialog.h"
#include "support/temp_program_dir.h"
#include "x_session.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <map>
#include <vector>

namespace analyzer::test {
namespace {

constexpr char ServiceCode[] = "2718281";
constexpr char ProgrammingCode[] = "3141592";

// The program and the simulator for one test: the simulator on a link in the program folder,
// known to the program as COM20, both codes set.
class ProgramOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.Start(XSession::WindowManager::Openbox)) {
            GTEST_SKIP() << "no X server with a window manager: " << x.Missing().toStdString();
        }
        const ProgramPaths paths =
            ProgramPaths::For(QStringLiteral(ANALYZER_BINARY), dir.path(), QString());
        const AccessCodeStore codes(paths.AccessCodesPath);
        QString error;
        ASSERT_TRUE(codes.Set(AccessCode::Service, ServiceCode, &error)) << error.toStdString();
        ASSERT_TRUE(codes.Set(AccessCode::Programming, ProgrammingCode, &error));
        dir.write(QStringLiteral("Analyzer.ports"),
                  "COM20=" + dir.file("analyzer").toUtf8() + '\n');
    }
    void TearDown() override {
        for (QProcess* process : {&program, &simulator}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(10000)) {
                    process->kill();
                    process->waitForFinished(10000);
                }
            }
        }
    }

    void StartSimulator(const QStringList& more) {
        simulator.start(QStringLiteral(ANALYZER_SIM_PATH),
                        QStringList{"--link", dir.file("analyzer"), "--pace", "--log",
                                    dir.file("requests.log"), "--trace", dir.file("sim.txt")} +
                            more);
        ASSERT_TRUE(simulator.waitForReadyRead(10000)); // its "ждет запросов" line
    }
    // The main window, shown and holding the keyboard.
    qulonglong StartProgram() {
        QProcessEnvironment env = x.Environment();
        env.insert("ANALYZER_SHORT_PAUSES", "1");
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ANALYZER_BINARY), {"--program-dir", dir.path()});
        EXPECT_TRUE(program.waitForStarted(10000));
        const qulonglong main = x.WaitForWindow(QStringLiteral("Корвален 12.05.17"));
        if (main != 0) {
            x.Activate(main);
        }
        return main;
    }
    // Answers an access code's box: the code typed, then Enter.
    void AnswerCodeBox(const char* code) {
        const qulonglong box = x.WaitForWindow(QStringLiteral("Ввод пароля"));
        ASSERT_NE(box, 0u);
        x.Activate(box);
        x.Type(QString::fromLatin1(code));
        x.Keys({"Return"});
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Ввод пароля")));
    }
    // Clicks the first button of the message dialog with this title, of `buttons` shown.
    void ClickFirstMessageButton(const QString& title, int buttons,
                                 std::chrono::milliseconds within = std::chrono::seconds(20)) {
        const qulonglong dialog = x.WaitForWindow(title, within);
        ASSERT_NE(dialog, 0u) << title.toStdString();
        QThread::msleep(300); // placed by the window manager
        using namespace MessageLayout;
        const QRect inside = x.Geometry(dialog);
        const int row = buttons * ButtonWidth + (buttons - 1) * ButtonGap;
        // From outside the button, so that it sees the mouse come in as a person's would.
        x.Run("xdotool", {"mousemove", "--sync", "--window", QString::number(dialog), "4", "4"});
        x.Click(dialog, {(inside.width() - row) / 2 + ButtonWidth / 2,
                         inside.height() - 10 - ButtonHeight / 2});
    }
    // The requests the simulator received, as its log spells them ("0E 00 11 00").
    QStringList Requests() const {
        QStringList requests;
        static const QRegularExpression bytes(QStringLiteral("  ([0-9A-F]{2}( [0-9A-F]{2}){3})  "));
        for (const QString& line : QString::fromUtf8(dir.read("requests.log")).split('\n')) {
            const QRegularExpressionMatch match = bytes.match(line);
            if (match.hasMatch()) {
                requests << match.captured(1);
            }
        }
        return requests;
    }
    bool WaitForRequest(const QString& request, std::chrono::milliseconds within) const {
        const int64_t end = MonotonicMs() + within.count();
        while (!Requests().contains(request)) {
            if (MonotonicMs() > end) {
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

    XSession x;
    TempProgramDir dir;
    QProcess simulator;
    QProcess program;
};

// "Программирование ИКП" from the main window to an indicator that holds the new identity, by
// the keyboard for the codes and the mouse in the programming window.
TEST_F(ProgramOnX, AnIndicatorIsProgrammedWithTheMouse) {
    StartSimulator({});
    const qulonglong main = StartProgram();
    ASSERT_NE(main, 0u);

    x.Keys({"ctrl+p"}); // MenuItem29 "Ввести пароль доступа"
    AnswerCodeBox(ServiceCode);
    QThread::msleep(1500); // Timer2 shows the service items within a second
    x.Activate(main);
    x.Keys({"ctrl+i"}); // MenuItem31 "Программирование ИКП"
    AnswerCodeBox(ProgrammingCode);
    const qulonglong prog = x.WaitForWindow(QStringLiteral("Программирование ИКП"));
    ASSERT_NE(prog, 0u);

    x.Click(prog, {180, 255}); // LumColorPanel3 "Разрешить"
    ASSERT_TRUE(WaitForRequest(QStringLiteral("26 00 00 00"), std::chrono::seconds(20)));
    x.Click(prog, {496, 139}); // Edit3, the indicator number
    x.Type(QStringLiteral("12345"));
    x.Click(prog, {76, 255}); // LumColorPanel2 "Программировать"
    ClickFirstMessageButton(QStringLiteral("Information"), 1, std::chrono::seconds(60));
    x.Click(prog, {508, 255}); // LumColorPanel1 "Закрыть"
    EXPECT_TRUE(x.WaitUntilGone(QStringLiteral("Программирование ИКП")));

    // What the analyzer wrote into the indicator and read back from it, byte by byte.
    std::map<int, int> stored;
    std::map<int, int> readBack;
    int asked = -1;
    static const QRegularExpression line(QStringLiteral(
        " ([<>]) +(\\d+) \\S+ +([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2}) ([0-9A-F]{2})$"));
    for (const QString& text : QString::fromUtf8(dir.read("sim.txt")).split('\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch()) {
            continue;
        }
        const int command = m.captured(2).toInt();
        const int b2 = m.captured(5).toInt(nullptr, 16);
        const int b3 = m.captured(6).toInt(nullptr, 16);
        if (m.captured(1) == ">" && command == 22) {
            stored[b2] = b3;
        } else if (m.captured(1) == ">" && command == 23) {
            asked = b2;
        } else if (m.captured(1) == "<" && command == 23 && asked >= 0) {
            readBack[asked] = b3;
        }
    }
    ASSERT_EQ(stored.size(), 64u);
    EXPECT_EQ(readBack.size(), 64u);
    EXPECT_EQ(stored, readBack);
    // Number 12345, nine elements of 100 µm, a monolith whose first element is 200 µm.
    const std::array<int, 6> identity{0x00, 0x30, 0x39, 9, 0, 100};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(readBack[48 + i], identity[size_t(i)]) << "byte " << 48 + i;
    }
    EXPECT_EQ(readBack[57] * 256 + readBack[58], 200);
    EXPECT_EQ(readBack[59] * 256 + readBack[60], 100);
    const QStringList requests = Requests();
    EXPECT_TRUE(requests.contains(QStringLiteral("25 00 00 00"))); // 37: written
    EXPECT_TRUE(requests.contains(QStringLiteral("29 00 00 00"))); // 41: read back
}

// While the memory is cleared (500 exchanges at the line's speed) the screen stays current: the
// answered question does not stay painted over the table, and the status text the person reads
// changes page after page. A frame is 16 ms; the bound here, a second, is generous so that a
// loaded machine cannot fail it (the tool clear_memory_repaint gives the figure itself).
TEST_F(ProgramOnX, TheScreenStaysCurrentWhileTheMemoryIsCleared) {
    StartSimulator({"--sample", "20"});
    const qulonglong main = StartProgram();
    ASSERT_NE(main, 0u);
    x.Keys({"ctrl+n"}); // MenuItem18 "Считать номер анализатора": the analyzer is found first
    ASSERT_TRUE(WaitForRequest(QStringLiteral("2F 00 00 00"), std::chrono::seconds(30)));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Поиск анализатора")));

    const QRect inside = x.Geometry(main);
    const QRect table(0, 30, inside.width(), inside.height() - 110);
    const QRect status(inside.width() / 2, inside.height() - 28, inside.width() / 2, 26);
    const auto region = [](const QRect& r) {
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QProcess watch;
    watch.setProcessEnvironment(x.Environment());
    watch.start(QStringLiteral(SCREEN_WATCH_PATH),
                {QString::number(main), "25", region(table), region(status)});
    ASSERT_TRUE(watch.waitForStarted(10000));

    // "Анализатор" from the keyboard, its tenth item: MenuItem25 "Удалить данные из памяти
    // анализатора"; both questions answered "Ok" with the mouse.
    x.Activate(main);
    x.Keys({"alt", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
            "Down", "Return"});
    // "Ok" to each question until the first page is cleared (the second question comes in a
    // window of its own at the same place, and a click that came too early is given again).
    for (int i = 0; i < 10 && !Requests().contains(QStringLiteral("0E 00 00 00")); ++i) {
        if (x.WaitForWindow(QStringLiteral("Confirmation"), std::chrono::seconds(2)) != 0) {
            ClickFirstMessageButton(QStringLiteral("Confirmation"), 3);
        }
        QThread::msleep(700);
    }
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("Confirmation"), std::chrono::seconds(5)));
    const int64_t answered = MonotonicMs();
    ASSERT_TRUE(WaitForRequest(QStringLiteral("3F 00 00 00"), std::chrono::seconds(120)));
    const int64_t cleared = MonotonicMs();
    QThread::msleep(1500); // the window back at its event loop paints its final state
    watch.terminate();
    watch.waitForFinished(10000);

    struct Sample {
        int64_t ms;
        QString table;
        QString status;
    };
    std::vector<Sample> samples;
    for (const QString& text : QString::fromLatin1(watch.readAllStandardOutput()).split('\n')) {
        const QStringList part = text.split(' ');
        if (part.size() == 3) {
            samples.push_back({part[0].toLongLong(), part[1], part[2]});
        }
    }
    ASSERT_GT(samples.size(), 10u);
    ASSERT_GT(samples.back().ms, cleared);
    const QString finalTable = samples.back().table;
    // From a second after the last answer to the end of the clearing.
    int64_t staleSince = -1;
    int64_t longestStale = 0;
    int64_t statusChangedAt = answered + 1000;
    int64_t longestStatusGap = 0;
    QString lastStatus;
    for (const Sample& s : samples) {
        if (s.ms < answered + 1000 || s.ms > cleared) {
            continue;
        }
        if (s.table != finalTable) {
            staleSince = staleSince < 0 ? s.ms : staleSince;
            longestStale = std::max(longestStale, s.ms - staleSince);
        } else {
            staleSince = -1;
        }
        if (s.status != lastStatus) {
            longestStatusGap = std::max(longestStatusGap, s.ms - statusChangedAt);
            statusChangedAt = s.ms;
            lastStatus = s.status;
        }
    }
    longestStatusGap = std::max(longestStatusGap, cleared - statusChangedAt);
    std::printf("clearing took %lld ms; the table region stale for %lld ms at most, the status "
                "unchanged for %lld ms at most\n",
                static_cast<long long>(cleared - answered), static_cast<long long>(longestStale),
                static_cast<long long>(longestStatusGap));
    EXPECT_EQ(staleSince, -1) << "the table region was not repainted before the clearing ended";
    EXPECT_LT(longestStale, 1000);
    EXPECT_LT(longestStatusGap, 1000);
}

// "Сброс инициализации ИКП" with the keyboard alone: F10 into the menu bar, the item (the one above
// the last of "Анализатор"), Enter for the steps' "Ok", Alt+→ for "Вперед >", Esc to close.
TEST_F(ProgramOnX, TheResetWizardIsWorkedWithTheKeyboardAlone) {
    StartSimulator({});
    const qulonglong main = StartProgram();
    ASSERT_NE(main, 0u);
    x.Keys({"F10", "Right", "Up", "Up", "Return"});
    const qulonglong wizard = x.WaitForWindow(QStringLiteral("Сброс инициализации ИКП"));
    ASSERT_NE(wizard, 0u);
    x.Activate(wizard);
    x.Keys({"alt+Left"}); // "< Назад" is disabled at step 1: nothing
    x.Keys({"Return"});   // step 1: the programming mode (command 38)
    ASSERT_TRUE(WaitForRequest(QStringLiteral("26 00 00 00"), std::chrono::seconds(30)));
    EXPECT_FALSE(Requests().contains(QStringLiteral("28 00 00 00")));
    x.Keys({"alt+Right", "Return"}); // step 2: is an indicator there (40), read it (41)
    ASSERT_TRUE(WaitForRequest(QStringLiteral("29 00 00 00"), std::chrono::seconds(30)));
    x.Keys({"alt+Right", "alt+Right", "alt+Right", "Return"}); // step 5: out of the mode (39)
    ASSERT_TRUE(WaitForRequest(QStringLiteral("27 00 00 00"), std::chrono::seconds(30)));
    x.Keys({"Escape"});
    EXPECT_TRUE(x.WaitUntilGone(QStringLiteral("Сброс инициализации ИКП")));
    // Nothing was written into the indicator: step 3 was passed over.
    EXPECT_FALSE(Requests().contains(QStringLiteral("36 00 00 00")));
    EXPECT_FALSE(Requests().contains(QStringLiteral("25 00 00 00")));
}

// The about box opens in the same place every time, centred on the main window; the first time,
// before the window manager has told it its frame, it used to open a title bar's height higher.
TEST_F(ProgramOnX, TheAboutBoxOpensInTheSamePlaceEveryTime) {
    const qulonglong main = StartProgram();
    ASSERT_NE(main, 0u);
    const QRect mainInside = x.Geometry(main);
    std::vector<QRect> places;
    for (int opening = 0; opening < 3; ++opening) {
        x.Activate(main);
        x.Keys({"F10", "Right", "Right", "Right", "Down", "Return"}); // "Справка" → "О программе"
        const qulonglong about = x.WaitForWindow(QStringLiteral("О программе"));
        ASSERT_NE(about, 0u) << opening;
        QThread::msleep(300); // placed by the window manager
        places.push_back(x.Geometry(about));
        x.Activate(about);
        x.Keys({"Return"}); // its "Ok"
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("О программе")));
    }
    for (const QRect& place : places) {
        EXPECT_EQ(place.size(), QSize(476, 198));
        EXPECT_EQ(place.topLeft(), places.front().topLeft());
        EXPECT_LE(std::abs(place.center().x() - mainInside.center().x()), 4);
        EXPECT_LE(std::abs(place.center().y() - mainInside.center().y()), 12);
    }
}

} // namespace
} // namespace analyzer::test
