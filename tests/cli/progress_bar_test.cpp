/*
 * Checks the progress bar by drawing it into a memory stream and comparing the exact text. The
 * constructor gets the stream, whether it is a terminal, and its width. The tests set label,
 * maximum and position, then read either the current line or the bytes sent so far.
 */
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace analyzer::cli {
namespace {

// A stream whose bytes the test reads back.
class MemoryStream {
public:
    // open_memstream keeps the addresses of buffer_ and size_, so both are declared before
    // stream_: initialised after it, they would overwrite what the call has set.
    MemoryStream() : stream_(::open_memstream(&buffer_, &size_)) {}
    ~MemoryStream() {
        // Closing comes first because it may still write to the buffer, which then belongs to the
        // caller and is freed.
        std::fclose(stream_);
        std::free(buffer_);
    }
    FILE* get() { return stream_; }
    QString text() {
        // buffer_ and size_ are valid only after a flush.
        std::fflush(stream_);
        return QString::fromUtf8(buffer_, static_cast<qsizetype>(size_));
    }

private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    FILE* stream_;
};

TEST(ProgressBar, DrawsTheLabelTheBarAndTheShareOnATerminal) {
    MemoryStream stream;
    ProgressBar bar(stream.get(), true, 80);
    bar.SetLabel(QStringLiteral("Загрузка данных из анализатора № 100123"));
    bar.SetMaximum(32000);
    bar.SetPosition(16000);
    // 16000 of 32000 is one half, so 15 of the 30 cells are filled.
    const QString half = QStringLiteral("Загрузка данных из анализатора № 100123 [") +
                         QString(15, QLatin1Char('#')) + QString(15, QLatin1Char('-')) +
                         QStringLiteral("]  50 %");
    EXPECT_EQ(bar.Line(), half);
    EXPECT_TRUE(stream.text().endsWith(QStringLiteral("\r\033[K") + half));

    // The same picture is not drawn twice; a byte more that changes nothing shown neither.
    const qsizetype before = stream.text().size();
    bar.SetPosition(16000);
    bar.SetPosition(16001);
    EXPECT_EQ(stream.text().size(), before);

    bar.SetPosition(40000); // clamped to the maximum
    EXPECT_TRUE(bar.Line().endsWith(QString(30, QLatin1Char('#')) + QStringLiteral("] 100 %")));
    bar.SetPosition(0); // the read is over: the status text stays, the bar goes
    EXPECT_EQ(bar.Line(), QStringLiteral("Загрузка данных из анализатора № 100123"));

    bar.Clear();
    EXPECT_TRUE(stream.text().endsWith(QStringLiteral("\r\033[K")));
}

TEST(ProgressBar, ANarrowTerminalShortensTheLabelAndNeverWraps) {
    MemoryStream stream;
    ProgressBar bar(stream.get(), true, 50);
    bar.SetLabel(QStringLiteral("Количество активных записей: 120 [Байт: 7680]"));
    bar.SetMaximum(7680);
    bar.SetPosition(768);
    // One column of the 50 stays free: 10 for the label with its ellipsis, 2 for the opening, 30
    // cells and 7 for the share.
    EXPECT_EQ(bar.Line().size(), 49);
    EXPECT_TRUE(bar.Line().startsWith(QStringLiteral("Количеств") + QChar(0x2026) +
                                      QStringLiteral(" [###---")));
}

TEST(ProgressBar, WritesNothingWhenTheStreamIsNoTerminal) {
    MemoryStream stream;
    ProgressBar bar(stream.get(), false, 80);
    bar.SetLabel(QStringLiteral("Анализ данных"));
    bar.SetMaximum(100);
    bar.Advance(10);
    bar.Clear();
    // The position is counted even though nothing is drawn.
    EXPECT_EQ(bar.Position(), 10u);
    EXPECT_TRUE(stream.text().isEmpty());
}

} // namespace
} // namespace analyzer::cli
