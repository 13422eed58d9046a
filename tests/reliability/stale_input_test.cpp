// Bytes on the line that answer none of the program's requests: a reply that came after the
// program had given up on it, noise, a reply longer than asked for. The analyzer speaks only when
// asked, so whatever waits when a request goes out is stale. A load that meets such bytes on a
// port that stays open must never tell of success with a table other than the analyzer's.
#include "line_rig.h"

#include "database/analyzer_load.h"
#include "database/indicator_record.h"
#include "link/analyzer_commands.h"
#include "link/analyzer_memory.h"
#include "support/link_test_access.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <thread>

namespace analyzer::reliability {
namespace {

using Bytes = std::vector<uint8_t>;

const QString LoadedText = QStringLiteral("Загрузка данных завершена.");

Bytes IdentificationBytes() {
    Bytes bytes(ReplyLength::Identification, ' ');
    std::copy(IdentificationLiteral.begin(), IdentificationLiteral.end(), bytes.begin());
    return bytes;
}

class StaleInput : public ::testing::Test {
protected:
    void SetUp() override {
        rig.device.FillSample(120, 15);
        rig.session->database.IndicatorBase.Clear();
        empty = rig.TableBytes();
        ASSERT_TRUE(Load()) << qPrintable(rig.Shown().join(QLatin1Char('\n')));
        reference = rig.TableBytes();
        ASSERT_NE(reference, empty);
        rig.Forget();
    }

    // Reads the analyzer into an empty table; true when the load told of its success.
    bool Load() {
        rig.session->database.IndicatorBase.Clear();
        rig.op.statuses.clear();
        ReadAnalyzerIntoTable(rig.session->ForDatabase());
        return !rig.op.statuses.isEmpty() && rig.op.statuses.last() == LoadedText;
    }

    // Loads and checks the load: the analyzer's own table, or a failure the person was told of
    // that left the table empty. Stale bytes waiting when a request goes out are dropped, so
    // such a load succeeds. Bytes that come right behind a reply make it doubtful: the exchange
    // fails when they are there as the reply is read, and they are dropped as stale otherwise.
    void LoadAndCheck(const char* which, bool mustLoad = true) {
        SCOPED_TRACE(which);
        rig.Forget();
        const bool loaded = Load();
        const QByteArray table = rig.TableBytes();
        if (loaded) {
            qsizetype at = 0;
            while (at < table.size() && at < reference.size() && table[at] == reference[at]) {
                ++at;
            }
            EXPECT_TRUE(table == reference)
                << "told of success with another table, from row " << at / IndicatorRecord::Size + 1
                << " byte " << at % IndicatorRecord::Size;
        } else {
            EXPECT_TRUE(table == empty) << "a failed load changed the table";
            EXPECT_FALSE(rig.Shown().isEmpty()) << "a failed load told nothing";
        }
        if (mustLoad) {
            EXPECT_TRUE(loaded) << "failed: " << qPrintable(rig.Shown().join(QLatin1Char('\n')));
        } else if (!loaded) {
            EXPECT_EQ(rig.Shown(), QStringList{QStringLiteral("Нет связи через СОМ порт.")});
        }
        EXPECT_EQ(rig.session->link.LinkError(), 0);
        rig.session->link.TakeLinkError();
    }

    // Waits until the program has taken the bytes from the driver into its own input queue, as
    // it does whenever it looks at the port.
    void TakeIn(size_t count) {
        QElapsedTimer timer;
        timer.start();
        while (LinkTestAccess::Port(rig.session->link).InputCount() < count &&
               timer.elapsed() < 5000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_GE(LinkTestAccess::Port(rig.session->link).InputCount(), count);
    }

    LineRig rig;
    QByteArray empty;
    QByteArray reference;
};

TEST_F(StaleInput, BytesLeftOnTheLineBetweenTwoLoadsAreNeverTakenForAReply) {
    Bytes page(RecordPageSize);
    const auto memory = rig.device.Memory();
    std::copy_n(memory.begin() + PageAddress(3), RecordPageSize, page.begin());
    const struct {
        const char* what;
        Bytes bytes;
        bool takenIn; // in the program's own input queue already, not only in the driver
    } cases[] = {
        {"a late record count", {Cmd::ReadActiveRecordCount, 0, 0, 120}, false},
        {"a late record count, taken in", {Cmd::ReadActiveRecordCount, 0, 0, 120}, true},
        {"a byte of noise", {0x55}, false},
        {"seven bytes of noise, taken in", {1, 2, 3, 4, 5, 6, 7}, true},
        {"a late page", page, false},
        {"a late identification, taken in", IdentificationBytes(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rig.session->link.Port().PortIsOpen);
        ASSERT_TRUE(rig.server->SendUnasked(c.bytes));
        if (c.takenIn) {
            TakeIn(c.bytes.size());
        }
        LoadAndCheck("the load that meets them");
        LoadAndCheck("the load after it");
    }
}

TEST_F(StaleInput, BytesArrivingBetweenTheExchangesOfALoadAreNeverTakenForAReply) {
    // Unasked: while the load shows a status between two of its exchanges, the bytes come on
    // their own; the next request drops them. After a reply: they come in the same write as the
    // reply to a command; the terminal may hand them over a moment after the reply.
    const struct {
        const char* what;
        const char* status; // unasked, while this status is shown
        int command;        // or else with the first reply to this command
        Bytes bytes;
    } cases[] = {
        {"unasked, 34 to 60", "Загрузка данных из анализатора", 0, {60, 16, 10, 1}},
        {"unasked, 64 to 67", "Количество активных записей", 0, {64, 0, 0, 60}},
        {"unasked after 67", "Анализ данных", 0, Bytes(RecordPageSize, 0x42)},
        {"after the reply to 34", nullptr, Cmd::ReadSerialNumber, {34, 0, 0, 1}},
        {"after the reply to 60", nullptr, Cmd::ReadSoftwareVersion, {0, 0, 0, 0}},
        {"after the reply to 64", nullptr, Cmd::ReadActiveRecordCount, {0, 0, 0, 60}},
        {"after the reply to 67", nullptr, Cmd::ReadActiveRecords, Bytes(RecordPageSize, 0x42)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rig.session->link.Port().PortIsOpen);
        bool planted = false;
        const bool unasked = c.status != nullptr;
        if (unasked) {
            rig.op.onStatus = [&](const QString& text) {
                if (!planted && text.startsWith(QString::fromUtf8(c.status))) {
                    planted = true;
                    EXPECT_TRUE(rig.server->SendUnasked(c.bytes));
                }
            };
        } else {
            rig.device.SetReplySource([&](const sim::Request& request, Bytes reply) {
                if (!planted && request[0] == c.command) {
                    planted = true;
                    reply.insert(reply.end(), c.bytes.begin(), c.bytes.end());
                }
                return reply;
            });
        }
        LoadAndCheck("the load that meets them", unasked);
        rig.op.onStatus = nullptr;
        rig.device.SetReplySource({});
        EXPECT_TRUE(planted);
        LoadAndCheck("the load after it");
    }
}

} // namespace
} // namespace analyzer::reliability
