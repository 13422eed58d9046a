#pragma once

#include "database/indicator_record.h"
#include "support/pdf_read_back.h"
#include "util/dates.h"

#include <QDate>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

namespace analyzer::test {

// The day the reports of these tests are made.
inline const QDate ReportDay(2027, 1, 2);

inline DateSlot SlotOf(const QDate& d) {
    return {static_cast<uint8_t>(d.year() - 2000), static_cast<uint8_t>(d.month()),
            static_cast<uint8_t>(d.day())};
}

// One page as pdftoppm draws it, at dpi dots per inch.
inline QImage PdfPageImage(const QString& path, int page, int dpi) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    const ToolOutput run =
        RunPdfTool(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                    QString::number(page), QStringLiteral("-l"), QString::number(page),
                    QStringLiteral("-png"), QStringLiteral("-singlefile"), path, stem});
    return run.ran ? QImage(stem + QStringLiteral(".png")) : QImage();
}

// A plate indicator of ten 100 µm elements initialised on init, its elements activated on the
// given days after it (a day of -1 leaves a gap).
inline IndicatorRecord PlateIndicator(uint32_t number, const QDate& init, std::vector<int> days,
                                      uint32_t analyzer = 100123, double wall = 0.0) {
    IndicatorRecord r;
    r.IdNumber = number;
    r.MadeDate = SlotOf(init.addDays(-30));
    r.ElementCount = 11;
    r.ElementThickness = 100;
    r.InitDate = r.DateSlots[0] = SlotOf(init);
    size_t k = 1;
    for (int d : days) {
        if (d >= 0) {
            r.DateSlots[k] = SlotOf(init.addDays(d));
        }
        ++k;
    }
    r.AnalyzerNumber = analyzer;
    r.PipeWall = wall;
    return r;
}

// A network of every kind of line: no wear, partial and full wear, contradicting dates, a
// monolith, a record without an initialisation date, three analyzers.
inline void FillNetwork(IndicatorBase& base, int count) {
    const QDate init(2015, 3, 1);
    for (int i = 0; i < count; ++i) {
        const uint32_t number = 1000 + static_cast<uint32_t>(i) * 7;
        const uint32_t analyzer = i % 3 == 0 ? 100123 : i % 3 == 1 ? 200456 : 0;
        IndicatorRecord r;
        switch (i % 7) {
        case 0: // nothing corroded yet
            r = PlateIndicator(number, init, {}, analyzer);
            break;
        case 1: // three elements, a year apart
            r = PlateIndicator(number, init, {365, 730, 1095}, analyzer, 8.0);
            break;
        case 2: { // every element, some fast
            std::vector<int> days;
            for (int k = 1; k <= 10; ++k) {
                days.push_back(k * (30 + i % 50));
            }
            r = PlateIndicator(number, init, days, analyzer);
            break;
        }
        case 3: // a gap: element 2 missing
            r = PlateIndicator(number, init, {200, -1, 600}, analyzer);
            break;
        case 4: { // a monolith with two elements
            r = PlateIndicator(number, init, {400 + i, 900 + i}, analyzer, 6.5);
            r.IsMonolith = 1;
            r.FirstThickness = 100;
            r.ThicknessStep = 50;
            break;
        }
        case 5: // no initialisation date
            r = PlateIndicator(number, init, {}, analyzer);
            r.InitDate = r.DateSlots[0] = DateSlot{};
            break;
        default: // one element, its speed depends on the line
            r = PlateIndicator(number, init, {60 + 20 * (i % 40)}, analyzer);
            break;
        }
        r.SetInfoTextBytes(QStringLiteral("Узел %1, колодец %2").arg(i / 10).arg(i).toUtf8());
        base[i + 1] = r;
    }
}

} // namespace analyzer::test
