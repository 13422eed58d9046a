// analyzer-cli report: the report of a database file as PDF, or the cards of some of its
// indicators, as "Файл" -> "Отчёт по базе данных..." and "Карточка индикатора..." make them.

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/output_folder.h"
#include "cli/progress_bar.h"
#include "cli/tool_session.h"
#include "database/database_files.h"
#include "report/report_content.h"
#include "report/report_output.h"
#include "report/report_progress.h"

#include <QFileInfo>

namespace analyzer::cli {

namespace {

// The identification numbers asked for, or the first text that is not one.
std::optional<std::vector<uint32_t>> ParseIdNumbers(const QStringList& texts, QString& bad) {
    std::vector<uint32_t> numbers;
    for (const QString& text : texts) {
        bool ok = false;
        const uint32_t number = text.toUInt(&ok);
        if (!ok || number == 0 || text.startsWith(QLatin1Char('+'))) {
            bad = text;
            return std::nullopt;
        }
        numbers.push_back(number);
    }
    return numbers;
}

// The first table row holding the number, in the table's order; 0 when none does.
int RowOfIdNumber(const IndicatorBase& base, uint32_t number) {
    for (int row : TableOrder(base)) {
        if (base[row].IdNumber == number) {
            return row;
        }
    }
    return 0;
}

int Report(const CommandLine& line) {
    const QString database = line.Value(QStringLiteral("db"));
    const QString output = line.Value(QStringLiteral("out"));
    QString badNumber;
    const auto numbers = ParseIdNumbers(line.Values(QStringLiteral("id")), badNumber);
    if (!numbers) {
        return line.UsageError(QStringLiteral("не идентификационный номер: --id ") + badNumber);
    }

    ToolSession tool(line);
    Session& session = tool.session();
    if (!ReadDatabaseArgument(database, session.database.IndicatorBase)) {
        return Exit::Failure;
    }
    const ReportOptions options{session.clock.localDate(), session.settings.FlagVirtualSpeed};
    QByteArray pdf;
    QString done;
    if (!numbers->empty()) {
        std::vector<IndicatorCard> cards;
        for (uint32_t number : *numbers) {
            const int row = RowOfIdNumber(session.database.IndicatorBase, number);
            if (row == 0) {
                PrintError(QStringLiteral("индикатор №") + QString::number(number) +
                           QStringLiteral(" не найден в ") + database + QStringLiteral("; файл ") +
                           output + QStringLiteral(" не записан"));
                return Exit::Failure;
            }
            cards.push_back(BuildIndicatorCard(session.database.IndicatorBase[row], options));
        }
        pdf = IndicatorCardsPdf(cards);
        done = QStringLiteral("Карточек индикаторов: ") + QString::number(cards.size());
    } else {
        OperatorReportProgress progress(session.op, session.clock, 2);
        const DatabaseReport report =
            BuildDatabaseReport(session.database.IndicatorBase, session.settings, options,
                                QFileInfo(database).absoluteFilePath(), progress.Part(0));
        pdf = DatabaseReportPdf(report, progress.Part(1));
        done = QStringLiteral("Индикаторов в отчёте: ") +
               QString::number(report.summary.indicatorCount);
    }
    // As the dump: the leftovers of a killed report go when the folder is free.
    OutputFolder folder(output);
    folder.Claim();
    QString error;
    if (!WriteReportFile(output, pdf, &error)) {
        PrintError(QStringLiteral("файл ") + output + QStringLiteral(" не записан: ") + error);
        return Exit::Failure;
    }
    PrintLine(done + QStringLiteral(", записано в ") + output);
    return Exit::Done;
}

} // namespace

int RunReport(const QStringList& arguments) {
    return RunCommand(
        {QStringLiteral("report"),
         QStringLiteral("report --db FILE --out REPORT.pdf [--id N ...]"),
         QStringLiteral(
             "Записывает в REPORT.pdf отчёт по файлу базы данных: сводку по сети (индикаторы\n"
             "по состояниям и анализаторам, распределения скорости коррозии и степени износа,\n"
             "индикаторы, требующие внимания) и таблицу индикаторов с износом, степенью износа\n"
             "и скоростью коррозии. С --id вместо отчёта записываются карточки этих индикаторов\n"
             "с их графиками. Цвета строк и расчет виртуальной скорости берутся из настроек\n"
             "программы. REPORT.pdf записывается целиком через временный файл."),
         {{QStringLiteral("db"), QStringLiteral("FILE"),
           QStringLiteral("файл базы данных программы (Analyzer.Fbd или архив Analyzer.Fbda)")},
          {QStringLiteral("out"), QStringLiteral("REPORT.pdf"), QStringLiteral("файл PDF")},
          {QStringLiteral("id"), QStringLiteral("N"),
           QStringLiteral("карточка индикатора с идентификационным номером N (можно "
                          "повторять)"),
           true}},
         SharedOptions::ProgramDir,
         {{QStringLiteral("db")}, {QStringLiteral("out"), QStringLiteral("db")}}},
        arguments, Report);
}

} // namespace analyzer::cli
