/*
 * Converts indicator records to and from their 192-byte file image, and handles their stored text
 * and the search for an empty row. ToBytesLE and FromBytesLE each move a cursor over the image
 * field by field, so the order of their calls is the file format and both lists must stay
 * identical. Numbers are split and joined by shifts, which keeps the image independent of the
 * machine's byte order and of struct padding. A row counts as empty while its IdNumber is 0.
 */
#include "database/indicator_record.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace analyzer {

namespace {

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(IndicatorRecord::Bytes& out) : out_(out) {}
    void u8(uint8_t v) { out_[pos_++] = v; }
    void u16(uint16_t v) {
        // Low byte first: 0x1234 becomes 0x34, 0x12. The wider writers build on this order.
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void f64(double v) {
        const auto bits = std::bit_cast<uint64_t>(v);
        u32(static_cast<uint32_t>(bits));
        u32(static_cast<uint32_t>(bits >> 32));
    }
    void date(const DateSlot& d) {
        u8(d.Year);
        u8(d.Month);
        u8(d.Day);
    }
    template <size_t N>
    void bytes(const std::array<uint8_t, N>& b) {
        std::copy(b.begin(), b.end(), out_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ += N;
    }
    size_t position() const { return pos_; }

private:
    IndicatorRecord::Bytes& out_;
    size_t pos_ = 0;
};

class LittleEndianReader {
public:
    explicit LittleEndianReader(std::span<const uint8_t, IndicatorRecord::Size> in) : in_(in) {}
    uint8_t u8() { return in_[pos_++]; }
    uint16_t u16() {
        // The low half is read in its own statement because the operands of | have no fixed
        // evaluation order and each read moves the cursor.
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | (u8() << 8));
    }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    double f64() {
        const uint64_t lo = u32();
        return std::bit_cast<double>(lo | (static_cast<uint64_t>(u32()) << 32));
    }
    DateSlot date() {
        DateSlot d;
        d.Year = u8();
        d.Month = u8();
        d.Day = u8();
        return d;
    }
    template <size_t N>
    void bytes(std::array<uint8_t, N>& b) {
        std::copy_n(in_.begin() + static_cast<std::ptrdiff_t>(pos_), N, b.begin());
        pos_ += N;
    }

private:
    std::span<const uint8_t, IndicatorRecord::Size> in_;
    size_t pos_ = 0;
};

} // namespace

IndicatorRecord::Bytes IndicatorRecord::ToBytesLE() const {
    Bytes out{};
    // The fields add up to 4+3+1+2+3+51+1+103+8+4+2+2+1+7 = 192 bytes, so the last write ends
    // exactly at the array's end.
    LittleEndianWriter w(out);
    w.u32(IdNumber);
    w.date(MadeDate);
    w.u8(ElementCount);
    w.u16(ElementThickness);
    w.date(InitDate);
    for (const auto& slot : DateSlots) {
        w.date(slot);
    }
    w.u8(InfoLength);
    w.bytes(InfoBytes);
    w.f64(PipeWall);
    w.u32(AnalyzerNumber);
    w.u16(FirstThickness);
    w.u16(ThicknessStep);
    w.u8(IsMonolith);
    w.bytes(Reserved);
    return out;
}

IndicatorRecord IndicatorRecord::FromBytesLE(std::span<const uint8_t, Size> bytes) {
    IndicatorRecord r;
    LittleEndianReader in(bytes);
    r.IdNumber = in.u32();
    r.MadeDate = in.date();
    r.ElementCount = in.u8();
    r.ElementThickness = in.u16();
    r.InitDate = in.date();
    for (auto& slot : r.DateSlots) {
        slot = in.date();
    }
    // Kept as read, even above 103; InfoTextBytes limits it when the text is used.
    r.InfoLength = in.u8();
    in.bytes(r.InfoBytes);
    r.PipeWall = in.f64();
    r.AnalyzerNumber = in.u32();
    r.FirstThickness = in.u16();
    r.ThicknessStep = in.u16();
    r.IsMonolith = in.u8();
    in.bytes(r.Reserved);
    return r;
}

QByteArray IndicatorRecord::InfoTextBytes() const {
    const auto length = std::min<size_t>(InfoLength, InfoTextCapacity);
    return QByteArray(reinterpret_cast<const char*>(InfoBytes.data()),
                      static_cast<qsizetype>(length));
}

QString IndicatorRecord::InfoText() const {
    return QString::fromUtf8(InfoTextBytes());
}

void IndicatorRecord::SetInfoTextBytes(const QByteArray& bytes) {
    const auto length = std::min<size_t>(static_cast<size_t>(bytes.size()), InfoTextCapacity);
    // Without this, a shorter text would leave the tail of the longer one in the file image and in
    // comparisons.
    InfoBytes.fill(0);
    std::memcpy(InfoBytes.data(), bytes.constData(), length);
    InfoLength = static_cast<uint8_t>(length);
}

// Scans upwards, so the lowest emptied row is reused first. The result 5001 lies outside the table
// and operator[] throws on it, so check it before use.
int IndicatorBase::FindFreeRow() const {
    for (int row = 1; row <= RowCount; ++row) {
        if ((*this)[row].IdNumber == 0) {
            return row;
        }
    }
    return RowCount + 1;
}

void IndicatorBase::Clear() {
    std::fill(rows_.begin(), rows_.end(), IndicatorRecord{});
}

} // namespace analyzer
