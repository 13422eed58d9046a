/*
 * Renders the program icon at 16 and 64 pixels and checks that each result has the requested size,
 * covers enough of its area and shows several colours; with ANALYZER_SHOTS set, the renderings are
 * also saved there for viewing.
 */
#include "shell/program_icon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace analyzer {
namespace {

TEST(ProgramIcon, DrawsSharpAtTheSmallestAndALargeSize) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull()) << "the SVG plugins (libqt6svg6) are missing";
    for (int size : {16, 64}) {
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_FALSE(image.isNull()) << size;
        EXPECT_EQ(image.size(), QSize(size, size));
        // A picture, not a blank: mostly covered, in several colours.
        int opaque = 0;
        std::set<QRgb> colours;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200) {
                    ++opaque;
                    // Keeping the top three bits of each channel merges close shades, so a slight
                    // gradient does not pass for several colours: 0x47 and 0x5B both become 0x40.
                    colours.insert(qRgb(c.red() & 0xE0, c.green() & 0xE0, c.blue() & 0xE0));
                }
            }
        }
        EXPECT_GT(opaque, size * size / 3) << size;
        EXPECT_GE(colours.size(), 4u) << size;
        if (const char* folder = std::getenv("ANALYZER_SHOTS")) {
            image.scaled(128, 128).save(QString::fromLocal8Bit(folder) +
                                        QStringLiteral("/icon_%1.png").arg(size));
        }
    }
}

} // namespace
} // namespace analyzer
