/*
 * Checks the sample data of the simulated analyzer by reading its 32768-byte memory directly.
 * Sample turns a count and a seed into an image, PageAt cuts one 64-byte record page out of it,
 * and IdNumber and LineColour interpret that page. Further tests cover the service bytes above the
 * 500 pages, the command that reads all pages at once, and image files saved to and loaded from a
 * temporary folder.
 */
#include "sim/analyzer_device.h"
#include "util/dates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace analyzer::sim {
namespace {

using Page = std::array<uint8_t, 64>;

// The page must be 0 to 499, as nothing checks it here. Page 499 covers bytes 31936 to 31999, just
// below the text at 32000.
Page PageAt(const MemoryImage& memory, int page) {
    Page bytes{};
    std::copy_n(memory.begin() + page * 64, 64, bytes.begin());
    return bytes;
}

// Three bytes, highest first: 0, 1, 44 gives 300. The tests take a number of 0 as a free page.
uint32_t IdNumber(const Page& page) {
    return static_cast<uint32_t>(page[48] << 16 | page[49] << 8 | page[50]);
}

// The line colours of the main table, decided from a record page as the table decides them
// from the record made of it.
enum class Colour { Back, Error, New, Normal, All, Table };

// The order of the decisions matters: Back wins over everything else, and inconsistent dates give
// Error before any percentage is worked out.
Colour LineColour(const Page& page) {
    if (page[54] == 0) {
        return Colour::Back;
    }
    // Slots take three bytes each, so slot 15 ends at byte 47. The limit keeps a larger n from
    // reading the number at byte 48 as a date.
    const int n = page[51];
    const int lastScan = std::min(n, 15);
    // A year of 0 marks an empty slot.
    auto year = [&](int slot) {
        return page[static_cast<size_t>(3 * slot)];
    };
    auto day = [&](int slot) {
        return DayNumber(year(slot), page[static_cast<size_t>(3 * slot + 1)],
                         page[static_cast<size_t>(3 * slot + 2)]);
    };
    // Searches downwards for the highest filled slot; last stays 0 when only slot 0 can be filled.
    int last = 0;
    for (int j = lastScan; j > 0 && last == 0; --j) {
        last = year(j) != 0 ? j : 0;
    }
    // Dates may repeat but not go back, starting from slot 0.
    bool consistent = true;
    for (int j = 1; j <= last; ++j) {
        consistent &= !(day(j - 1) > day(j) || day(j) < 2920);
    }
    // Finds gaps: with slots 1, 2 and 4 filled, last is 4 but count is 3, which is an error.
    int count = 0;
    for (int j = 1; j <= lastScan; ++j) {
        count += year(j) != 0 ? 1 : 0;
    }
    consistent &= count == last;
    // The limit of 0.001 years is 0.365 days, so a last reading on the day of slot 0 is an error,
    // while one day later (0.0027) passes. Without readings the difference is 0 and count lets it
    // pass.
    if (year(0) != 0) {
        const double years = (day(last) - day(0)) / 365.0;
        consistent &= years >= 0 && !(years < 0.001 && count != 0);
    }
    if (!consistent) {
        return Colour::Error;
    }
    // With n = 5, last = 2 gives 50 (Normal), 4 gives 100 (All) and 5 gives 125 (Table).
    // PagesFlagsAndCountAgree expects n to be at least 2, which keeps the divisor above 0.
    const double p = std::nearbyint(last * 100.0 / (n - 1));
    return p == 0 ? Colour::New : p < 100 ? Colour::Normal : p == 100 ? Colour::All : Colour::Table;
}

// Each call uses a new device, so two images can be compared without one fill affecting the other.
MemoryImage Sample(int count, uint32_t seed) {
    AnalyzerDevice device;
    device.FillSample(count, seed);
    return device.Memory();
}

TEST(SampleData, SameSeedSameMemory) {
    EXPECT_EQ(Sample(120, 7), Sample(120, 7));
    EXPECT_NE(Sample(120, 7), Sample(120, 8));
}

TEST(SampleData, PagesFlagsAndCountAgree) {
    for (const int count : {0, 1, 7, 120, 500}) {
        SCOPED_TRACE(count);
        const MemoryImage memory = Sample(count, 3);
        int used = 0;
        std::set<uint32_t> numbers;
        for (int p = 0; p < 500; ++p) {
            const Page page = PageAt(memory, p);
            const bool free = IdNumber(page) == 0;
            // Each page has a flag byte, from 32250 to 32749; the two-byte count follows directly
            // at 32750.
            EXPECT_EQ(memory[static_cast<size_t>(32250 + p)], free ? 0 : 1) << "page " << p;
            if (!free) {
                ++used;
                // The set drops duplicates, so its size falls below count if two records share a
                // number.
                numbers.insert(IdNumber(page));
                EXPECT_GE(page[51], 2);
                EXPECT_LE(page[51], 16);
                EXPECT_EQ(page[61] | page[62] | page[63], 0);
                if (page[57] != 0 || page[58] != 0) { // a monolith steps by the element thickness
                    EXPECT_EQ(page[59] * 256 + page[60], page[52] * 256 + page[53]);
                }
            }
        }
        EXPECT_EQ(used, count);
        EXPECT_EQ(static_cast<int>(numbers.size()), count);
        EXPECT_EQ(memory[32750] * 256 + memory[32751], count);
    }
}

// Seven records must already show all six colours, whatever the seed in the list.
TEST(SampleData, EveryLineColourAndBothKindsAppear) {
    for (const uint32_t seed : {1u, 2u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        for (const int count : {7, 60}) {
            const MemoryImage memory = Sample(count, seed);
            std::set<Colour> colours;
            int monoliths = 0;
            int freeAmongUsed = 0;
            int lastUsed = 0;
            for (int p = 0; p < 500; ++p) {
                const Page page = PageAt(memory, p);
                if (IdNumber(page) != 0) {
                    colours.insert(LineColour(page));
                    monoliths += page[57] != 0 || page[58] != 0 ? 1 : 0;
                    lastUsed = p;
                }
            }
            // Stops at the last used page, so the free pages after it do not count and only real
            // gaps between records do.
            for (int p = 0; p < lastUsed; ++p) {
                freeAmongUsed += IdNumber(PageAt(memory, p)) == 0 ? 1 : 0;
            }
            EXPECT_EQ(colours.size(), 6u) << count;
            if (count == 60) {
                EXPECT_GT(monoliths, 5);
                EXPECT_LT(monoliths, 55);
                EXPECT_GT(freeAmongUsed, 0);
            }
        }
    }
}

TEST(SampleData, ServiceAreaOfADeliveredAnalyzer) {
    AnalyzerDevice device;
    device.SetSerialNumber(4321);
    device.FillSample(10, 5);
    EXPECT_EQ(device.SerialNumber(), 4321u);
    const MemoryImage m = device.Memory();
    // The string ends at the first zero byte; rfind from position 0 then tests only whether it
    // starts with the expected text.
    const std::string signature(reinterpret_cast<const char*>(m.data() + 32000));
    EXPECT_EQ(
        signature.rfind("Version of software of Analyzer 15.03.24      Originally written by ", 0),
        0u);
    const int reference = m[32761] * 256 + m[32762];
    EXPECT_GE(reference, 4980);
    EXPECT_LE(reference, 5020);
    const double hertz = (m[32763] << 16 | m[32764] << 8 | m[32765]) / 100.0;
    // The cast restores the sign: bytes 255 and 255 mean -1, not 65535.
    const auto correction = static_cast<int16_t>(m[32766] << 8 | m[32767]);
    // Milliseconds per day from the stored hundredths of a hertz: 3276801 is 32768.01 Hz, which
    // gives 26.37 and rounds to 26.
    EXPECT_EQ(correction, std::lround(1000 * (hertz - 32768) / 32768 * 86400));
    EXPECT_NE(m[32755], 0); // clock display on, virtual speed off: the delivery state
    EXPECT_EQ(m[32756], 0);
    EXPECT_EQ(m[32754], 24); // made in 2024
}

TEST(SampleData, PackedReadDeliversEveryIndicator) {
    AnalyzerDevice device;
    device.FillSample(600, 11); // more than fits: all 500 pages
    const std::vector<uint8_t> packed = device.Handle({67, 0, 0, 0});
    // Must stop the test on a wrong size, because std::equal below walks the memory by the length
    // of packed.
    ASSERT_EQ(packed.size(), 500u * 64);
    const MemoryImage memory = device.Memory();
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), memory.begin()));
}

// Each test gets its own fixture object and so an empty folder. An ASSERT failing in write leaves
// only write, not the test that called it.
class MemoryImageFiles : public ::testing::Test {
protected:
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const QString& path, const QByteArray& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(MemoryImageFiles, SavedImageLoadsBackByteForByte) {
    AnalyzerDevice device;
    device.FillSample(50, 9);
    QString error;
    ASSERT_TRUE(device.SaveImage(file("a.bin"), &error)) << error.toStdString();
    QFile saved(file("a.bin"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    ASSERT_EQ(bytes.size(), 32768);
    const std::vector<uint8_t> whole = device.Handle({5, 0, 0, 0});
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(whole.data()), 32768), bytes);

    // A new device, so the matching memory and serial number can only come from the file.
    AnalyzerDevice other;
    ASSERT_TRUE(other.LoadImage(file("a.bin"), &error)) << error.toStdString();
    EXPECT_EQ(other.Memory(), device.Memory());
    EXPECT_EQ(other.SerialNumber(), device.SerialNumber());
}

TEST_F(MemoryImageFiles, BadImagesAreRefusedAndChangeNothing) {
    // One byte too few and one too many: only exactly 32768 bytes make an image.
    write(file("short.bin"), QByteArray(32767, '\1'));
    write(file("long.bin"), QByteArray(32769, '\1'));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    for (const char* name : {"short.bin", "long.bin", "missing.bin", "folder"}) {
        SCOPED_TRACE(name);
        AnalyzerDevice device;
        device.FillSample(5, 1);
        const MemoryImage before = device.Memory();
        QString error;
        EXPECT_FALSE(device.LoadImage(file(name), &error));
        EXPECT_TRUE(error.contains(file(name))) << error.toStdString();
        EXPECT_EQ(device.Memory(), before);
    }

    AnalyzerDevice device;
    QString error;
    EXPECT_FALSE(device.SaveImage(file("no/such/folder/a.bin"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace analyzer::sim
