/*
 * Builds the 64-byte image a new indicator is programmed with and answers questions about such an
 * image. The positions come from PageOffset, which the single-record view also applies to the
 * analyzer's record pages, so a change to those offsets reaches both.
 */
#include "programming/indicator_image.h"

namespace analyzer {

namespace {

void PutBigEndian16(IndicatorImage& image, int at, uint16_t value) {
    // The high byte goes first: 300 is stored as 01 2C.
    image[static_cast<size_t>(at)] = static_cast<uint8_t>(value >> 8);
    image[static_cast<size_t>(at + 1)] = static_cast<uint8_t>(value);
}

} // namespace

IndicatorImage FormIndicatorImage(const IndicatorIdentity& identity, const QDate& madeOn) {
    using namespace PageOffset;
    // Zeroed first, so the field record stays empty and, without a firstThickness, so do the two
    // monolith fields.
    IndicatorImage image{};
    image[IdNumber] = static_cast<uint8_t>(identity.number >> 16);
    image[IdNumber + 1] = static_cast<uint8_t>(identity.number >> 8);
    image[IdNumber + 2] = static_cast<uint8_t>(identity.number);
    image[ElementCount] = identity.elementCount;
    PutBigEndian16(image, ElementThickness, identity.elementThickness);
    // One byte holds the year, so it has to lie in 2000 to 2255; 2021 is stored as 21.
    image[MadeDate] = static_cast<uint8_t>(madeOn.year() - 2000);
    image[MadeDate + 1] = static_cast<uint8_t>(madeOn.month());
    image[MadeDate + 2] = static_cast<uint8_t>(madeOn.day());
    if (identity.firstThickness) {
        PutBigEndian16(image, FirstThickness, *identity.firstThickness);
        PutBigEndian16(image, ThicknessStep, identity.elementThickness);
    }
    return image;
}

uint32_t IndicatorNumberOf(const IndicatorImage& image) {
    using namespace PageOffset;
    return BigEndian24(image, IdNumber);
}

bool HoldsCorrosionDates(const IndicatorImage& image) {
    // The walk starts after the initialisation date, so an image with only that date set gives
    // false.
    for (int i = IndicatorLayout::CorrosionDatesBegin; i < IndicatorLayout::FieldRecordEnd; ++i) {
        if (image[static_cast<size_t>(i)] != 0) {
            return true;
        }
    }
    return false;
}

} // namespace analyzer
