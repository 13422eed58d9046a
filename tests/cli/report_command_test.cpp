#include "cli_fixture.h"
#include "database/database_files.h"
#include "support/pdf_read_back.h"

namespace analyzer::cli::test {
namespace {

class ReportCommand : public CliFixture {
protected:
    ReportCommand() {
        // No display: the tool paints offscreen by itself.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        IndicatorBase base;
        for (int i = 0; i < 30; ++i) {
            base[i + 1] = Indicator(500 + static_cast<uint32_t>(i), i % 11);
        }
        write(QStringLiteral("Analyzer.Fbd"), DatabaseFileBytes(base));
    }
    ToolRun Report(QStringList more) {
        return RunRaw(QStringList{QStringLiteral("report"), QStringLiteral("--db"),
                                  file(QStringLiteral("Analyzer.Fbd")), QStringLiteral("--out"),
                                  file(QStringLiteral("out.pdf"))} +
                      more);
    }
};

TEST_F(ReportCommand, WritesTheDatabaseReportWithoutADisplay) {
    const ToolRun run = Report({});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out, QStringLiteral("Индикаторов в отчёте: 30, записано в ") +
                           file(QStringLiteral("out.pdf")) + QLatin1Char('\n'));
    EXPECT_TRUE(run.err.isEmpty()) << run;
    const int pages = analyzer::test::PdfPageCount(file(QStringLiteral("out.pdf")));
    ASSERT_GE(pages, 2);
    const QString text = analyzer::test::PdfText(file(QStringLiteral("out.pdf"))).text;
    EXPECT_TRUE(text.contains(QStringLiteral("Индикаторов в базе: 30")));
    EXPECT_TRUE(text.contains(QStringLiteral("Стр. %1 из %1").arg(pages)));
}

TEST_F(ReportCommand, WritesTheCardsAskedForAndNothingForAnUnknownNumber) {
    const ToolRun cards =
        Report({QStringLiteral("--id"), QStringLiteral("507"), QStringLiteral("--id=512")});
    ASSERT_EQ(cards.exitCode, 0) << cards;
    const QString text = analyzer::test::PdfText(file(QStringLiteral("out.pdf"))).text;
    EXPECT_TRUE(text.contains(QStringLiteral("Карточка индикатора № 507")));
    EXPECT_TRUE(text.contains(QStringLiteral("Карточка индикатора № 512")));
    EXPECT_FALSE(text.contains(QStringLiteral("Отчёт о состоянии")));

    const QByteArray before = read(QStringLiteral("out.pdf"));
    const ToolRun unknown = Report({QStringLiteral("--id"), QStringLiteral("507"),
                                    QStringLiteral("--id"), QStringLiteral("999")});
    EXPECT_EQ(unknown.exitCode, 1) << unknown;
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("индикатор №999 не найден"))) << unknown;
    EXPECT_EQ(read(QStringLiteral("out.pdf")), before); // nothing written

    const ToolRun bad = Report({QStringLiteral("--id"), QStringLiteral("12a")});
    EXPECT_EQ(bad.exitCode, 2) << bad;
    EXPECT_EQ(read(QStringLiteral("out.pdf")), before);
}

} // namespace
} // namespace analyzer::cli::test
