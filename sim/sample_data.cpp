/*
 * Builds the memory of an analyzer that has been in use: record pages, their activity flags, the
 * record count and the service area. FillSampleMemory settles a kind and an id number for each
 * indicator, has MakeIndicator turn each pair into a 64-byte page, and finishes with
 * FillServiceArea. One Dice goes through all of it, so a draw added, dropped or moved changes what
 * the same seed gives from there on. Numbers wider than a byte are stored high byte first.
 */
#include "sim/sample_data.h"

#include "sim/device_state.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace analyzer::sim {

namespace {

// The state of an indicator as the main table tells it.
enum class Kind {
    New,        // no element activated yet
    Partial,    // some elements activated
    Worn,       // every element activated
    Gap,        // an element skipped among activated ones
    OutOfOrder, // an activation date before the previous one
    Overrun,    // a date in the slot after the last element
    NoMadeDate, // the date of manufacture lost
};

// KindsFor hands these out in this order before it draws at random, so the order decides which
// kinds a small sample contains.
constexpr Kind DamagedAndRareKinds[] = {Kind::Partial,    Kind::New,     Kind::Worn,      Kind::Gap,
                                        Kind::OutOfOrder, Kind::Overrun, Kind::NoMadeDate};

const QDate Epoch(2000, 1, 1);
const QDate LastSampleDay(2025, 12, 31);

// The standard engines are fully specified, the distributions are not: draw numbers by hand
// so that a seed gives the same memory with every standard library.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    // Both ends are included: Between(3, 5) adds a remainder of 0 to 2 to 3. high must not be
    // below low; high = low - 1 would divide by zero.
    int Between(int low, int high) {
        return low + static_cast<int>(engine_() % static_cast<uint32_t>(high - low + 1));
    }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    template <typename T, size_t N>
    T Pick(const T (&choices)[N]) {
        return choices[Between(0, static_cast<int>(N) - 1)];
    }
    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1],
                      items[static_cast<size_t>(Between(0, static_cast<int>(i) - 1))]);
        }
    }

private:
    std::mt19937 engine_;
};

using Page = std::array<uint8_t, 64>;

// Year since 2000, month, day: 15 March 2021 becomes 21, 3, 15.
void PutDate(Page& page, int offset, const QDate& date) {
    page[static_cast<size_t>(offset)] = static_cast<uint8_t>(date.year() - 2000);
    page[static_cast<size_t>(offset + 1)] = static_cast<uint8_t>(date.month());
    page[static_cast<size_t>(offset + 2)] = static_cast<uint8_t>(date.day());
}

void Put16(Page& page, int offset, int value) {
    page[static_cast<size_t>(offset)] = static_cast<uint8_t>(value >> 8);
    page[static_cast<size_t>(offset + 1)] = static_cast<uint8_t>(value);
}

// The count is one more than the number of elements, as MakeIndicator takes it. Gap, OutOfOrder
// and Overrun get at least 5, which leaves room for the damage. A repeated number is drawn more
// often: 9 has four chances in eleven in the default list.
int ElementCountFor(Kind kind, Dice& dice) {
    switch (kind) {
    case Kind::Gap:
    case Kind::OutOfOrder:
        return dice.Pick({6, 9, 11});
    case Kind::Overrun:
        return dice.Pick({5, 7, 9});
    case Kind::Partial:
        return dice.Pick({3, 5, 9, 9, 11, 16});
    default:
        return dice.Pick({2, 3, 5, 7, 9, 9, 9, 9, 11, 13, 16});
    }
}

int ActivatedFor(Kind kind, int elements, Dice& dice) {
    switch (kind) {
    case Kind::New:
        return 0;
    case Kind::Worn:
        return elements;
    case Kind::Overrun:
        return elements + 1; // one date past the last element
    case Kind::Partial:
    case Kind::NoMadeDate:
        // With a single element Between(1, 0) would divide by zero, so that case gives 1 without a
        // draw.
        return elements > 1 ? dice.Between(1, elements - 1) : 1;
    case Kind::Gap:
    case Kind::OutOfOrder:
        // Stopping one short of the elements keeps a slot free for Gap to move into. The smallest
        // count, 6, means 5 elements and so 3 or 4 dates.
        return dice.Between(3, elements - 1);
    }
    return 0;
}

// Activation dates in order, after the initialisation date and not after the last sample day.
std::vector<QDate> ActivationDates(const QDate& init, int count, Dice& dice) {
    const int span = static_cast<int>(init.daysTo(LastSampleDay));
    std::vector<int> offsets;
    for (int i = 0; i < count; ++i) {
        // MakeIndicator's latest initialisation date is 1 February 2023, which leaves a span of
        // 1064 days; the 31 only keeps the range valid for a much later one. Two offsets may be
        // equal.
        offsets.push_back(dice.Between(30, std::max(span, 31)));
    }
    std::sort(offsets.begin(), offsets.end());
    std::vector<QDate> dates;
    for (int offset : offsets) {
        dates.push_back(init.addDays(offset));
    }
    return dates;
}

Page MakeIndicator(Kind kind, uint32_t idNumber, Dice& dice) {
    Page page{};
    const int count = ElementCountFor(kind, dice);
    const int elements = count - 1;
    const int thickness = dice.Pick({50, 100, 100, 150, 200});

    const QDate made(dice.Between(2012, 2021), dice.Between(1, 12), dice.Between(1, 28));
    const QDate init = made.addDays(dice.Between(20, 400));
    PutDate(page, 0, init);

    std::vector<QDate> dates = ActivationDates(init, ActivatedFor(kind, elements, dice), dice);
    if (kind == Kind::OutOfOrder) {
        const size_t j = static_cast<size_t>(dice.Between(1, static_cast<int>(dates.size()) - 1));
        // Exactly one date steps back, since the next is no earlier than the old dates[j]. It can
        // fall before init: 30 days after it less 200 is 170 days before.
        dates[j] = dates[j - 1].addDays(-dice.Between(20, 200));
    }
    std::vector<int> slots;
    for (size_t i = 0; i < dates.size(); ++i) {
        slots.push_back(static_cast<int>(i) + 1);
    }
    if (kind == Kind::Gap) {
        // Elements after a skipped one move up by one slot: the skipped one stays intact.
        const size_t skipped =
            static_cast<size_t>(dice.Between(1, static_cast<int>(slots.size()) - 1));
        // With four dates and skipped = 2, slots 1, 2, 3, 4 become 1, 2, 4, 5 and slot 3 stays
        // zero. Slot 1 is always filled.
        for (size_t i = skipped; i < slots.size(); ++i) {
            ++slots[i];
        }
    }
    for (size_t i = 0; i < dates.size(); ++i) {
        // Slot 0 holds the initialisation date, so slot n starts at byte 3n. The highest slot, 15,
        // comes from a count of 16 and ends at byte 47.
        PutDate(page, 3 * slots[i], dates[i]);
    }

    page[PageOffset::IdNumber] = static_cast<uint8_t>(idNumber >> 16);
    page[PageOffset::IdNumber + 1] = static_cast<uint8_t>(idNumber >> 8);
    page[PageOffset::IdNumber + 2] = static_cast<uint8_t>(idNumber);
    page[PageOffset::ElementCount] = static_cast<uint8_t>(count);
    Put16(page, PageOffset::ElementThickness, thickness);
    if (kind != Kind::NoMadeDate) {
        PutDate(page, PageOffset::MadeDate, made);
    }
    if (dice.Chance(40)) { // a monolith: a thicker first element, then equal steps
        Put16(page, PageOffset::FirstThickness, dice.Pick({200, 250, 300}));
        Put16(page, PageOffset::ThicknessStep, thickness);
    }
    return page;
}

std::vector<Kind> KindsFor(int indicatorCount, Dice& dice) {
    std::vector<Kind> kinds;
    for (int i = 0; i < indicatorCount; ++i) {
        // From seven indicators up each kind occurs at least once; a sample of three gets Partial,
        // New and Worn. Past the seventh only these three are drawn, Partial three times as often
        // as either other.
        if (static_cast<size_t>(i) < std::size(DamagedAndRareKinds)) {
            kinds.push_back(DamagedAndRareKinds[i]);
        } else {
            kinds.push_back(
                dice.Pick({Kind::New, Kind::Partial, Kind::Partial, Kind::Partial, Kind::Worn}));
        }
    }
    dice.Shuffle(kinds);
    return kinds;
}

std::vector<uint32_t> IdNumbersFor(int indicatorCount, Dice& dice) {
    std::vector<uint32_t> numbers;
    uint32_t next = static_cast<uint32_t>(dice.Between(10000, 15000));
    for (int i = 0; i < indicatorCount; ++i) {
        numbers.push_back(next);
        // A step of at least 1 keeps the numbers distinct.
        next += static_cast<uint32_t>(dice.Between(1, 37));
    }
    dice.Shuffle(numbers); // the crew reads them in the order it walks the pipe
    return numbers;
}

void FillServiceArea(MemoryImage& memory, Dice& dice, const std::array<uint8_t, 3>& version) {
    const std::string signature = QStringLiteral("Version of software of Analyzer %1.%2.%3      "
                                                 "Originally written by analyzer-sim")
                                      .arg(static_cast<int>(version[0]), 2, 10, QLatin1Char('0'))
                                      .arg(static_cast<int>(version[1]), 2, 10, QLatin1Char('0'))
                                      .arg(static_cast<int>(version[2]), 2, 10, QLatin1Char('0'))
                                      .toStdString();
    // Clearing comes before the copy, so that zeros follow the text. memcpy checks no bounds: the
    // text has to end before ClockSetDay, where the settings are written next.
    std::fill(memory.begin() + SignatureFirst, memory.begin() + MemoryAddress::ClockSetDay, 0);
    std::memcpy(memory.data() + SignatureFirst, signature.data(), signature.size());

    memory[MemoryAddress::ClockSetDay] = 15;
    memory[MemoryAddress::ClockSetDay + 1] = 3;
    memory[MemoryAddress::ClockSetDay + 2] = 24;
    memory[MemoryAddress::WriteDelayFlag] = 0;
    memory[MemoryAddress::MadeDay] = 12;
    memory[MemoryAddress::MadeDay + 1] = 2;
    memory[MemoryAddress::MadeDay + 2] = 24;
    memory[MemoryAddress::ClockDisplayFlag] = 1;
    memory[MemoryAddress::VirtualSpeedFlag] = 0;
    memory[MemoryAddress::ClockResetFlag] = 0;

    const int reference = 5000 + dice.Between(-20, 20);
    memory[MemoryAddress::ReferenceVoltage] = static_cast<uint8_t>(reference >> 8);
    memory[MemoryAddress::ReferenceVoltage + 1] = static_cast<uint8_t>(reference);
    const int frequency100 = dice.Between(3276500, 3277100);
    memory[MemoryAddress::OscillatorFrequency] = static_cast<uint8_t>(frequency100 >> 16);
    memory[MemoryAddress::OscillatorFrequency + 1] = static_cast<uint8_t>(frequency100 >> 8);
    memory[MemoryAddress::OscillatorFrequency + 2] = static_cast<uint8_t>(frequency100);
    // frequency100 counts hundredths, so 3276500 is 32765.00, which is 3 below 32768. 3 / 32768 of
    // a day is 7910 milliseconds, stored as -7910, or E1 1A in two's complement. The drawn range
    // goes no further than 7910 either way and fits 16 bits.
    const auto correction = static_cast<int16_t>(
        std::lround(1000.0 * (frequency100 / 100.0 - 32768.0) / 32768.0 * 86400.0));
    memory[MemoryAddress::ClockCorrection] =
        static_cast<uint8_t>(static_cast<uint16_t>(correction) >> 8);
    memory[MemoryAddress::ClockCorrection + 1] = static_cast<uint8_t>(correction);
}

} // namespace

void FillSampleMemory(MemoryImage& memory, int indicatorCount, uint32_t seed,
                      const std::array<uint8_t, 3>& firmwareVersion) {
    indicatorCount = std::clamp(indicatorCount, 0, RecordPageCount);
    Dice dice(seed);

    // Old records and flags are cleared first, since the loop below writes only the pages it uses.
    std::fill_n(memory.begin(), RecordPageCount * RecordPageSize, 0);
    std::fill_n(memory.begin() + ActivityFlagsFirst, RecordPageCount, 0);

    const std::vector<Kind> kinds = KindsFor(indicatorCount, dice);
    const std::vector<uint32_t> numbers = IdNumbersFor(indicatorCount, dice);
    int pageNumber = 0;
    for (int i = 0; i < indicatorCount; ++i) {
        // Now and then a deleted record has left its page free.
        const int pagesToSpare = RecordPageCount - pageNumber - (indicatorCount - i);
        // pagesToSpare counts the pages left beyond those the remaining indicators need, this one
        // included. With 10 pages, 4 of them passed and 5 indicators to place, 1 could be skipped.
        // Without the check the last records could run past the record pages.
        if (pagesToSpare > 0 && dice.Chance(8)) {
            ++pageNumber;
        }
        const Page page =
            MakeIndicator(kinds[static_cast<size_t>(i)], numbers[static_cast<size_t>(i)], dice);
        std::copy(page.begin(), page.end(), memory.begin() + pageNumber * RecordPageSize);
        memory[static_cast<size_t>(ActivityFlagsFirst + pageNumber)] = 1;
        ++pageNumber;
    }
    memory[MemoryAddress::ActiveRecordCount] = static_cast<uint8_t>(indicatorCount >> 8);
    memory[MemoryAddress::ActiveRecordCount + 1] = static_cast<uint8_t>(indicatorCount);

    // Its draws come last, so the reference voltage and frequency depend on indicatorCount as well
    // as on the seed.
    FillServiceArea(memory, dice, firmwareVersion);
}

} // namespace analyzer::sim
