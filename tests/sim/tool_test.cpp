#include "pty_client.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace analyzer::sim {
namespace {

using Bytes = std::vector<uint8_t>;
using test::PtyClient;

// The build must define ANALYZER_SIM_PATH as a string literal, since QStringLiteral accepts
// nothing else.
const QString ToolPath = QStringLiteral(ANALYZER_SIM_PATH);

class AnalyzerSimTool : public ::testing::Test {
protected:
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString link() const { return file("port"); }

    // Starts the tool and waits for its line saying where it listens.
    bool Start(QStringList arguments) {
        // Prepended in reverse order, so the command line begins with --link and its path,
        // followed by the test's own arguments.
        arguments.prepend(link());
        arguments.prepend(QStringLiteral("--link"));
        tool.start(ToolPath, arguments);
        if (!tool.waitForStarted(5000)) {
            return false;
        }
        // Output can arrive in pieces, so one ready signal does not mean a whole line. A tool that
        // exits or stays silent for five seconds makes the wait fail and Start return false.
        while (!tool.canReadLine()) {
            if (!tool.waitForReadyRead(5000)) {
                return false;
            }
        }
        // Takes one line only; anything printed later stays in the buffer for the tests that wait
        // for plug messages.
        listening = QString::fromLocal8Bit(tool.readLine());
        return true;
    }
    // Returns -1 when the process did not exit normally, so a tool killed by a signal it does not
    // handle cannot pass for exit code 0.
    int StopWith(int signal) {
        ::kill(static_cast<pid_t>(tool.processId()), signal);
        EXPECT_TRUE(tool.waitForFinished(5000));
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }
    // A failed ASSERT leaves a test before its StopWith, so a tool still running is killed here
    // and waited for.
    void TearDown() override {
        if (tool.state() != QProcess::NotRunning) {
            tool.kill();
            tool.waitForFinished(5000);
        }
    }

    // Declared before the process, so it is destroyed after it and the folder outlives the tool's
    // use of it.
    QTemporaryDir dir;
    QProcess tool;
    QString listening;
};

TEST_F(AnalyzerSimTool, ServesOnItsLinkAndStopsCleanlyOnEitherSignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QFile::remove(file("saved.bin"));
        ASSERT_TRUE(
            Start({QStringLiteral("--sample"), QStringLiteral("40"), QStringLiteral("--save"),
                   file("saved.bin"), QStringLiteral("--log"), file("requests.log")}));
        // The pseudo-terminal named is the one the link leads to, compared whole: /dev/pts/1
        // is a part of /dev/pts/12, and an empty target a part of any line.
        static const QRegularExpression where(QStringLiteral(
            "^analyzer-sim: ждет запросов на (/dev/pts/[0-9]+) \\(ссылка (.+)\\), "));
        const QRegularExpressionMatch match = where.match(listening);
        ASSERT_TRUE(match.hasMatch()) << listening.toStdString();
        EXPECT_EQ(match.captured(1), QFileInfo(link()).symLinkTarget()) << listening.toStdString();
        EXPECT_EQ(match.captured(2), link());

        Bytes served;
        {
            PtyClient port(link());
            ASSERT_TRUE(port.IsOpen()) << port.OpenError();
            const Bytes name = port.Exchange({255, 0, 0, 255}, 32);
            EXPECT_EQ(std::string(name.begin(), name.end()), "ANALYZER FOR DKP V16.10.01      ");
            EXPECT_EQ(port.Exchange({64, 0, 0, 0}, 4), (Bytes{64, 0, 0, 40}));
            port.Exchange({33, 0, 0, 77}, 4); // a change the saved image must hold
            served = port.Exchange({5, 0, 0, 0}, 32768);
            ASSERT_EQ(served.size(), 32768u);
        }
        EXPECT_EQ(StopWith(signal), 0);
        EXPECT_FALSE(QFileInfo(link()).isSymLink());

        QFile saved(file("saved.bin"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), QByteArray(reinterpret_cast<const char*>(served.data()), 32768));
        EXPECT_EQ(served[32759], 77);
    }
    QFile log(file("requests.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8); // four requests a run, appended
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" FF 00 00 FF  reply 32 bytes")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral(" 05 00 00 00  reply 32768 bytes")));
}

TEST_F(AnalyzerSimTool, StartsFromAnImageInTheOldCommandSet) {
    QByteArray image(32768, '\0');
    // These three bytes, highest first, come back as the answer to command 34 below.
    image[32757] = 0x01;
    image[32758] = 0x11;
    image[32759] = 0x70;
    // Byte 100 is 1 * 64 + 36, so it shows up at index 36 when command 15 reads page 1.
    image[100] = 'x';
    QFile out(file("image.bin"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(image);
    // Closing flushes the bytes to disk before the tool opens the file.
    out.close();

    ASSERT_TRUE(Start({QStringLiteral("--image"), file("image.bin"),
                       QStringLiteral("--old-firmware"), QStringLiteral("--pace")}));
    PtyClient port(link());
    EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4), (Bytes{34, 0x01, 0x11, 0x70}));
    EXPECT_EQ(port.Exchange({60, 0, 0, 0}, 4), (Bytes{60, 222, 222, 222}));
    EXPECT_EQ(port.Exchange({15, 0, 1, 0}, 64)[36], 'x');
    EXPECT_EQ(StopWith(SIGTERM), 0);
}

TEST_F(AnalyzerSimTool, IndicatorOptionsAndThePlugSignal) {
    QByteArray memory(64, '\0');
    memory[50] = 57;
    QFile out(file("indicator.bin"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(memory);
    out.close();

    ASSERT_TRUE(
        Start({QStringLiteral("--no-indicator"), QStringLiteral("--indicator-image"),
               file("indicator.bin"), QStringLiteral("--indicator-fault"), QStringLiteral("50")}));
    PtyClient port(link());
    EXPECT_EQ(port.Exchange({40, 0, 0, 0}, 4), (Bytes{40, 0, 0, 0}));

    // SIGUSR2 plugs it in, and says so.
    ::kill(static_cast<pid_t>(tool.processId()), SIGUSR2);
    while (!tool.canReadLine()) {
        ASSERT_TRUE(tool.waitForReadyRead(5000));
    }
    EXPECT_TRUE(
        QString::fromLocal8Bit(tool.readLine()).contains(QStringLiteral("индикатор вставлен")));
    EXPECT_EQ(port.Exchange({40, 0, 0, 0}, 4), (Bytes{40, 0, 0, 255}));
    port.Exchange({38, 0, 0, 0}, 4);
    EXPECT_EQ(port.Exchange({59, 0, 50, 0}, 4), (Bytes{59, 0, 0, 57}));
    port.Exchange({41, 0, 0, 0}, 4);
    port.Exchange({54, 0, 0, 0}, 4); // the faulty cell stores 57 wrong
    EXPECT_EQ(port.Exchange({59, 0, 50, 0}, 4), (Bytes{59, 0, 0, 56}));
    EXPECT_EQ(StopWith(SIGTERM), 0);
}

// A trainer plugs the RS485 adapter in and out while the program talks to the simulator.
TEST_F(AnalyzerSimTool, AdapterOptionsAndThePlugSignal) {
    ASSERT_TRUE(
        Start({QStringLiteral("--no-adapter"), QStringLiteral("--adapter-firmware"),
               QStringLiteral("111121"), QStringLiteral("--adapter-type"), QStringLiteral("3")}));
    EXPECT_TRUE(listening.contains(QStringLiteral("без адаптера RS485")))
        << listening.toStdString();
    PtyClient port(link());
    ASSERT_TRUE(port.IsOpen()) << port.OpenError();
    EXPECT_EQ(port.Exchange({69, 0x21, 0, 0}, 4), (Bytes{69, 0, 0, 0}));

    const auto plug = [&](const char* said) {
        ::kill(static_cast<pid_t>(tool.processId()), SIGUSR1);
        while (!tool.canReadLine()) {
            ASSERT_TRUE(tool.waitForReadyRead(5000));
        }
        EXPECT_EQ(QString::fromLocal8Bit(tool.readLine()).trimmed(),
                  QStringLiteral("analyzer-sim: ") + QString::fromUtf8(said));
    };
    plug("адаптер RS485 подключен");
    EXPECT_EQ(port.Exchange({69, 0x21, 0, 0}, 4), (Bytes{69, 0x01, 0xB2, 0x11}));
    EXPECT_EQ(port.Exchange({69, 0x24, 0, 0}, 4), (Bytes{69, 0x24, 0, 3}));
    plug("адаптер RS485 отключен");
    EXPECT_EQ(port.Exchange({69, 0x24, 0, 0}, 4), (Bytes{69, 0xA4, 0, 21}));
    EXPECT_EQ(StopWith(SIGTERM), 0);

    ASSERT_TRUE(Start({QStringLiteral("--adapter-exception"), QStringLiteral("23")}));
    PtyClient again(link());
    EXPECT_EQ(again.Exchange({69, 0x24, 0, 0}, 4), (Bytes{69, 0xA4, 0, 23}));
    EXPECT_EQ(StopWith(SIGTERM), 0);
}

// A misreported settings read: the serial number kept is written and read as 70000 (0x011170),
// but the read-back says 70001.
TEST_F(AnalyzerSimTool, MisreportFlipsTheLowestBitOfOneRead) {
    ASSERT_TRUE(Start({QStringLiteral("--serial"), QStringLiteral("70000"),
                       QStringLiteral("--misreport"), QStringLiteral("34")}));
    PtyClient port(link());
    ASSERT_TRUE(port.IsOpen()) << port.OpenError();
    EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4), (Bytes{34, 0x01, 0x11, 0x71}));
    // Address 0x7FF7 is 32759, the low byte of the number. Reading it with another command shows
    // that only the answer to 34 was altered, not the memory.
    EXPECT_EQ(port.Exchange({20, 0x7F, 0xF7, 0}, 4), (Bytes{20, 0, 0, 0x70})); // kept as written
    EXPECT_EQ(StopWith(SIGTERM), 0);
}

// The faults a probe of the program's port search needs from the command line.
TEST_F(AnalyzerSimTool, SilentAndStallFaultsStrikeOneCommand) {
    ASSERT_TRUE(Start({QStringLiteral("--serial"), QStringLiteral("70000"),
                       QStringLiteral("--silent"), QStringLiteral("34")}));
    {
        PtyClient port(link());
        ASSERT_TRUE(port.IsOpen()) << port.OpenError();
        EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4), Bytes{});
        EXPECT_EQ(port.Exchange({20, 0x7F, 0xF7, 0}, 4).size(), 4u); // every other command
    }
    EXPECT_EQ(StopWith(SIGTERM), 0);

    ASSERT_TRUE(Start({QStringLiteral("--serial"), QStringLiteral("70000"),
                       QStringLiteral("--stall"), QStringLiteral("34:2")}));
    {
        PtyClient port(link());
        ASSERT_TRUE(port.IsOpen()) << port.OpenError();
        EXPECT_EQ(port.Exchange({34, 0, 0, 0}, 4), (Bytes{34, 0x01}));
        EXPECT_EQ(port.Exchange({20, 0x7F, 0xF7, 0}, 4), (Bytes{20, 0, 0, 0x70}));
    }
    EXPECT_EQ(StopWith(SIGTERM), 0);
}

TEST_F(AnalyzerSimTool, HelpNamesEveryOption) {
    tool.start(ToolPath, {QStringLiteral("--help")});
    ASSERT_TRUE(tool.waitForFinished(5000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(tool.readAllStandardOutput());
    for (const char* option : {"--link",
                               "--image",
                               "--save",
                               "--old-firmware",
                               "--pace",
                               "--log",
                               "--trace",
                               "--sample",
                               "--seed",
                               "--serial",
                               "--no-adapter",
                               "--adapter-firmware",
                               "--adapter-type",
                               "--adapter-exception",
                               "--misreport",
                               "--silent",
                               "--stall",
                               "--no-indicator",
                               "--indicator-image",
                               "--indicator-fault",
                               "--help"}) {
        EXPECT_TRUE(help.contains(QString::fromLatin1(option))) << option;
    }
}

TEST_F(AnalyzerSimTool, BadOptionsAndImagesExitWithCodeTwo) {
    QFile shortImage(file("short.bin"));
    ASSERT_TRUE(shortImage.open(QIODevice::WriteOnly));
    shortImage.write(QByteArray(100, '\0'));
    shortImage.close();
    QFile occupied(file("occupied"));
    ASSERT_TRUE(occupied.open(QIODevice::WriteOnly));
    occupied.close();

    const QStringList cases[] = {
        {},
        {QStringLiteral("--link")},
        {QStringLiteral("--link"), link(), QStringLiteral("--bogus")},
        {QStringLiteral("--link"), link(), QStringLiteral("extra")},
        {QStringLiteral("--link"), link(), QStringLiteral("--sample"), QStringLiteral("501")},
        {QStringLiteral("--link"), link(), QStringLiteral("--sample"), QStringLiteral("ten")},
        {QStringLiteral("--link"), link(), QStringLiteral("--sample"), QStringLiteral("5"),
         QStringLiteral("--seed"), QStringLiteral("-1")},
        {QStringLiteral("--link"), link(), QStringLiteral("--seed"), QStringLiteral("5")},
        {QStringLiteral("--link"), link(), QStringLiteral("--serial"), QStringLiteral("16777216")},
        {QStringLiteral("--link"), link(), QStringLiteral("--adapter-firmware"),
         QStringLiteral("12.04.11")},
        {QStringLiteral("--link"), link(), QStringLiteral("--adapter-type"), QStringLiteral("256")},
        {QStringLiteral("--link"), link(), QStringLiteral("--adapter-exception"),
         QStringLiteral("0")},
        {QStringLiteral("--link"), link(), QStringLiteral("--misreport"), QStringLiteral("33")},
        {QStringLiteral("--link"), link(), QStringLiteral("--silent"), QStringLiteral("256")},
        {QStringLiteral("--link"), link(), QStringLiteral("--stall"), QStringLiteral("34")},
        {QStringLiteral("--link"), link(), QStringLiteral("--stall"), QStringLiteral("34:two")},
        {QStringLiteral("--link"), link(), QStringLiteral("--image"), file("missing.bin")},
        {QStringLiteral("--link"), link(), QStringLiteral("--image"), file("short.bin")},
        {QStringLiteral("--link"), link(), QStringLiteral("--image"), file("short.bin"),
         QStringLiteral("--sample"), QStringLiteral("5")},
        {QStringLiteral("--link"), link(), QStringLiteral("--log"), file("no/folder/log")},
        {QStringLiteral("--link"), link(), QStringLiteral("--trace"), file("no/folder/trace")},
        {QStringLiteral("--link"), file("occupied")},
        {QStringLiteral("--link"), link(), QStringLiteral("--indicator-image"), file("short.bin")},
        {QStringLiteral("--link"), link(), QStringLiteral("--indicator-fault"),
         QStringLiteral("64")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        tool.start(ToolPath, arguments);
        ASSERT_TRUE(tool.waitForFinished(5000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), 2);
        const QString message = QString::fromLocal8Bit(tool.readAllStandardError());
        EXPECT_TRUE(message.startsWith(QStringLiteral("analyzer-sim: "))) << message.toStdString();
        EXPECT_FALSE(QFileInfo(link()).isSymLink());
    }
    EXPECT_TRUE(QFileInfo(file("occupied")).isFile()); // left alone
}

} // namespace
} // namespace analyzer::sim
