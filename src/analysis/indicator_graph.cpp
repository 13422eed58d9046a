#include "analysis/indicator_graph.h"

#include "util/dates.h"
#include "util/number_text.h"
#include "util/operator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace analyzer {

namespace {

// Stands for an element that has not been activated.
constexpr uint32_t NotActivatedDays = 2000000000u;

// Longest a series may grow: its fixed arrays hold 65 537 points.
constexpr int LastStorableIndex = 65535;

int32_t DayOf(const DateSlot& slot) {
    return DayNumber(slot.Year, slot.Month, slot.Day);
}

// Selects the thickness model used throughout: a monolith has a first layer followed by equal
// steps, the other kind has equal elements.
bool IsMonolith(const IndicatorRecord& r) {
    return r.IsMonolith != 0;
}

// The highest slot 1..LastScanSlot with a date, or 0.
int LastActivated(const IndicatorRecord& r) {
    // Scanning down from the top ignores gaps below: with slots 1, 2 and 4 dated the result is 4,
    // while ActivatedCount gives 3. Run compares the two to detect gaps.
    for (int k = r.LastScanSlot(); k > 0; --k) {
        if (r.DateSlots[static_cast<size_t>(k)].IsSet()) {
            return k;
        }
    }
    return 0;
}

int ActivatedCount(const IndicatorRecord& r) {
    int count = 0;
    for (int k = 1; k <= r.LastScanSlot(); ++k) {
        count += r.DateSlots[static_cast<size_t>(k)].IsSet() ? 1 : 0;
    }
    return count;
}

// Serves a single Run: messages and rows are appended to out_, and r_ may receive the virtual
// element's date.
class Analysis {
public:
    Analysis(IndicatorRecord record, const GraphOptions& options) : r_(record), options_(options) {}

    IndicatorGraphData Run();

private:
    const DateSlot& slot(int k) const { return r_.DateSlots.at(static_cast<size_t>(k)); }
    // A year is 365 days here without leap days, so multiplying by 365 later gives back the whole
    // number of days.
    double YearsOf(int k) const { return (DayOf(slot(k)) - DayOf(r_.InitDate)) / 365.0; }
    QString IdText() const { return QString::number(r_.IdNumber); }

    void warn(const QString& text) { out_.messages.push_back({DialogType::Warning, text}); }
    void error(const QString& text) { out_.messages.push_back({DialogType::Error, text}); }

    void AddVirtualElement();
    void ComputeWear();
    void CheckDates();
    void FillElementList();
    void FillInformation();
    void LoadNoDataSeries();
    void ComputeElementSpeeds();
    void BuildSpeedGraph(double speed);
    void BuildTimeGraph(bool pipe);

    IndicatorRecord r_;
    GraphOptions options_;
    IndicatorGraphData out_;
    // Used for display and the range check; loops over elements go by IndicationElements()
    // instead.
    int n_ = 0;   // element count byte as stored
    // Is 0 when no element is activated, and includes the virtual element once that is added.
    int pos_ = 0; // last activated element
    QString dateSuffix_;
};

IndicatorGraphData Analysis::Run() {
    n_ = r_.ElementCount;
    out_.graphKind = options_.graphKind;
    if (r_.InitDate.Year == 0 || r_.InitDate.Year > 100) {
        return out_;
    }
    out_.shown = true;
    out_.pipeGraphAvailable = r_.PipeWall != 0.0;
    dateSuffix_ = TitleDateSuffix(options_.today);

    pos_ = LastActivated(r_);
    // Nothing is left to estimate once every indication element has a date (a date past
    // the last element, which only damaged data can hold, counts the same).
    out_.allActivated = pos_ >= r_.IndicationElements();
    if (!out_.allActivated && options_.virtualSpeed) {
        AddVirtualElement();
    }
    out_.pos = pos_;
    out_.activatedCount = ActivatedCount(r_);

    ComputeWear();
    CheckDates();
    if (out_.activatedCount != pos_) {
        warn(QStringLiteral("Имеются пропуски!"));
    }
    FillElementList();
    FillInformation();

    const double years = (DayOf(slot(pos_)) - DayOf(slot(0))) / 365.0;
    if (years < 0) {
        warn(QStringLiteral("Некорректные данные элемента индикации!"));
    }
    if (years < 0.001 && out_.activatedCount != 0) {
        out_.corrosionSpeedText = QStringLiteral(" >44");
        LoadNoDataSeries();
        return out_;
    }
    if (years < 0.001) {
        // Nothing has corroded through yet: the speed is below one element over the time
        // since initialisation. A start date after today (a wrong clock) gives no bound.
        const int64_t days = static_cast<int64_t>(DayNumberOf(options_.today)) - DayOf(slot(0));
        const double thickness = IsMonolith(r_) ? r_.FirstThickness : r_.ElementThickness;
        const double bound = days <= 0 ? 0.0 : thickness / static_cast<double>(days) / 1000.0 * 365;
        out_.corrosionSpeedText = QStringLiteral("<") + FixedText(bound, 5, 3) +
                                  QStringLiteral(" (") + QString::number(days) + QLatin1Char(' ') +
                                  DayWord(days) + QLatin1Char(')');
        LoadNoDataSeries();
        return out_;
    }

    const double wornUm =
        IsMonolith(r_) ? r_.FirstThickness + (pos_ - 1) * static_cast<double>(r_.ThicknessStep)
                       : pos_ * static_cast<double>(r_.ElementThickness);
    const double speed = wornUm / (1000.0 * years);
    out_.speedMmPerYear = speed;
    out_.speedMeasured = true;
    out_.corrosionSpeedText = FixedText(speed, 6, 3);

    switch (options_.graphKind) {
    case GraphKind::Elements:
        BuildTimeGraph(false);
        break;
    case GraphKind::Pipe:
        if (r_.PipeWall == 0.0) {
            out_.shown = false;
            return out_;
        }
        BuildTimeGraph(true);
        break;
    default:
        ComputeElementSpeeds();
        BuildSpeedGraph(speed);
        break;
    }
    return out_;
}

// Dates the next element today in the private record copy, so that later steps need no special
// case for it. Expects pos_ to be below the element count, which Run checks.
void Analysis::AddVirtualElement() {
    ++pos_;
    out_.VirtualElement = pos_;
    const QDate today = options_.today;
    // The slot keeps the year in one byte as an offset from 2000, so 2031 is stored as 31.
    const int year = today.year() > 2000 ? today.year() - 2000 : today.year();
    r_.DateSlots[static_cast<size_t>(pos_)] = {static_cast<uint8_t>(year),
                                               static_cast<uint8_t>(today.month()),
                                               static_cast<uint8_t>(today.day())};
    out_.hasVirtualElement = true;
    out_.virtualElementText =
        QStringLiteral("Виртуальная скорость для элемента: ") + QString::number(pos_);
}

// Stores the cumulative wear after each element in millimetres. With layers of 500, 100 and 100 µm
// the entries 1 to 3 become 0.5, 0.6 and 0.7.
void Analysis::ComputeWear() {
    // Sums in micrometres; wide enough for any stored thickness.
    auto layer = [this](int i) -> uint32_t {
        if (!IsMonolith(r_)) {
            return r_.ElementThickness;
        }
        return i == 1 ? r_.FirstThickness : r_.ThicknessStep;
    };
    uint32_t sum = 0;
    // This pass gives the wear so far. It also covers a last activated slot that lies beyond the
    // element count, which the second pass would not reach.
    for (int i = 1; i <= pos_; ++i) {
        sum += layer(i);
        out_.ElementWear[static_cast<size_t>(i)] = sum / 1000.0;
    }
    out_.WearMm = sum / 1000.0;
    // The second pass starts over and sums the whole package; for elements already passed it
    // writes the same values again.
    sum = 0;
    for (int i = 1; i <= r_.IndicationElements(); ++i) {
        sum += layer(i);
        out_.ElementWear[static_cast<size_t>(i)] = sum / 1000.0;
    }
    out_.PackageMm = sum / 1000.0;
}

// Compares each date with its predecessor, slot 0 serving for element 1. Equal dates pass, since
// several elements may go on one day. If element 2 is dated after element 3, the warning names
// element 3.
void Analysis::CheckDates() {
    for (int i = 1; i <= pos_; ++i) {
        const int32_t day = DayOf(slot(i));
        if (DayOf(slot(i - 1)) > day || day < 10) {
            warn(QStringLiteral("Некорректные данные элемента индикации ") + QString::number(i));
        }
    }
    // Programmed indicators have 2 to 16 elements; any other count is damaged data.
    if (n_ < 2 || n_ > 16) {
        error(QStringLiteral("Неверное количество элементов индикации") + QString::number(n_));
    }
}

void Analysis::FillElementList() {
    const int elements = r_.IndicationElements();
    // One more than the number of elements, for the title row.
    out_.elementRowCount = elements + 1;
    out_.elementRows.reserve(static_cast<size_t>(elements));
    for (int k = 1; k <= elements; ++k) {
        const DateSlot& d = slot(k);
        out_.elementRows.push_back(
            {QLatin1Char(' ') + QString::number(k),
             d.IsSet() ? DateText(d.Year, d.Month, d.Day) : QStringLiteral("     ----")});
    }
}

void Analysis::FillInformation() {
    out_.indicatorHeading =
        (IsMonolith(r_) ? QStringLiteral("М - ") : QStringLiteral("П - ")) + IdText();
    out_.idNumberText = IdText();
    out_.initDateText = DateText(r_.InitDate.Year, r_.InitDate.Month, r_.InitDate.Day);
    out_.elementCountText = QString::number(r_.IndicationElements()) + QLatin1Char('(') +
                            QString::number(n_) + QLatin1Char(')');
    out_.elementThicknessText = IsMonolith(r_) ? FixedText(r_.FirstThickness / 1000.0, 5, 3) +
                                                     QLatin1Char('/') +
                                                     FixedText(r_.ThicknessStep / 1000.0, 5, 3)
                                               : FixedText(r_.ElementThickness / 1000.0, 5, 3);
    const double wear = out_.ElementWear[static_cast<size_t>(pos_)];
    out_.packageThicknessText = FixedText(out_.PackageMm, 6, 2);
    out_.wearText = FixedText(wear, 6, 2);
    out_.wearDegreePercent =
        out_.PackageMm != 0.0 && wear != 0.0 ? RoundToInt(100.0 * out_.WearMm / out_.PackageMm) : 0;
    out_.wearDegreeText = QString::number(out_.wearDegreePercent) + QStringLiteral(" %");
}

// Loads a flat line from (0, 1) to (1, 1) so that the chart has something to draw. LastIndex is
// the index of the last point, not the number of points.
void Analysis::LoadNoDataSeries() {
    out_.noData = true;
    ChartSetup& c = out_.chart;
    c.LooksSet = false;
    c.Title = QStringLiteral("Графические данные отсутствуют!  ИКП № ") + IdText();
    c.Series1.XValues = {0.0, 1.0};
    c.Series1.YValues = {1.0, 1.0};
    c.Series1.LastIndex = 1;
    // A speed line left over from another indicator must not stay on this chart.
    c.Series2Enabled = false;
}

// Fills entries 1 and up with speeds in micrometres per year and entry 0 with the highest of them.
// A monolith is measured by its whole depth since the initialisation, the other kind by each
// element's own interval since the one before.
void Analysis::ComputeElementSpeeds() {
    auto& speed = out_.ElementSpeed;
    speed.fill(0.0);
    std::array<uint32_t, 16> days;
    // Elements without a date keep this huge interval, so their speed comes out near 0: 100 * 365
    // / 2000000000 is about 0.00002.
    days.fill(NotActivatedDays);
    const bool monolith = IsMonolith(r_);
    for (int j = 1; j <= r_.IndicationElements(); ++j) {
        const DateSlot& d = slot(j);
        // All three parts must be present; a partly filled date counts as not activated.
        if (d.Year != 0 && d.Month != 0 && d.Day != 0) {
            const int32_t from = monolith ? DayOf(r_.InitDate) : DayOf(slot(j - 1));
            // A date before its predecessor wraps to a huge count: the speed stays near 0.
            days[static_cast<size_t>(j)] = static_cast<uint32_t>(DayOf(d) - from);
        }
    }
    const int last = r_.LastScanSlot();
    if (monolith) {
        double depth = r_.FirstThickness;
        for (int i = 1; i <= last; ++i) {
            if (i > 1) {
                depth += r_.ThicknessStep;
            }
            // A depth of 700 µm reached after 365 days gives 700. An element dated on the start
            // day has no interval and keeps speed 0.
            const uint32_t d = days[static_cast<size_t>(i)];
            if (d != 0) {
                speed[static_cast<size_t>(i)] = depth * 365.0 / d;
                speed[0] = std::max(speed[0], speed[static_cast<size_t>(i)]);
            }
        }
    } else {
        const double t = r_.ElementThickness;
        int run = 0;
        for (int i = 1; i <= last; ++i) {
            const uint32_t d = days[static_cast<size_t>(i)];
            if (d != 0) {
                // An element of 100 µm that lasted 50 days gives 100 * 365 / 50 = 730.
                speed[static_cast<size_t>(i)] = t * 365.0 / d;
                run = 0;
                speed[0] = std::max(speed[0], speed[static_cast<size_t>(i)]);
                continue;
            }
            // Same day as the element before: the run and that element form one thicker
            // layer corroded over that element's interval.
            ++run;
            // If element 3 took 50 days and element 4 went the same day, run is 1 and the layer is
            // 200 µm, so both get 200 * 365 / 50 = 1460. Another element on that day makes the
            // layer 300 µm and rewrites all three.
            const double layer = t * (run + 1);
            const int first = i - run;
            // When the run reaches back to the start there is no earlier interval to divide by;
            // days[0] holds only the filler for elements without a date.
            const double v =
                first == 0 ? layer * 365.0 : layer * 365.0 / days[static_cast<size_t>(first)];
            for (int k = first; k <= i; ++k) {
                speed[static_cast<size_t>(k)] = v;
            }
            speed[0] = std::max(speed[0], v);
        }
    }
    // The virtual element cannot have corroded faster than the one before it.
    if (out_.VirtualElement > 0 && pos_ != 0) {
        auto& current = speed[static_cast<size_t>(pos_)];
        // If the virtual element is the first one, the value before it is entry 0, the maximum,
        // and the speed stays as it is.
        current = std::min(current, speed[static_cast<size_t>(pos_ - 1)]);
    }
}

// Draws the speed of each element as a step, with the overall speed as a flat second line. Run
// gets here only with at least one activated element.
void Analysis::BuildSpeedGraph(double overall) {
    ChartSetup& c = out_.chart;
    c.Title = QStringLiteral("График скорости коррозии.  ИКП № ") + IdText() + dateSuffix_;
    c.LeftAxisTitle = QStringLiteral("Скорость коррозии  мм /  год ");
    c.BotAxisTitle = QStringLiteral("Элементы индикации");
    c.BackgroundColors = {clRed, clBlack, clGreen};
    c.Series1Look = SeriesLook{};
    c.Series2Enabled = true;
    c.FirstSeries = false;
    c.BotAxisMidText = true;
    c.ResolutionY = 0.01;
    c.XLabelFactor = 1.0;
    c.BotAxisMode = TModeAxis::maInteger;

    // One point more than there are elements: for three elements x runs 1, 2, 3, 4 and the values
    // are speeds 1, 2, 3 and 3 again, divided by 1000 to give millimetres.
    const auto count = static_cast<size_t>(pos_ + 1);
    c.Series1.XValues.assign(count, 0.0);
    c.Series1.YValues.assign(count, 0.0);
    c.Series2.XValues.assign(count, 0.0);
    c.Series2.YValues.assign(count, overall);
    for (int k = 0; k <= pos_; ++k) {
        const auto i = static_cast<size_t>(k);
        c.Series1.XValues[i] = k + 1;
        // The last point repeats the last speed so that its step has a right edge.
        c.Series1.YValues[i] =
            out_.ElementSpeed[static_cast<size_t>(k < pos_ ? k + 1 : pos_)] / 1000.0;
        c.Series2.XValues[i] = k + 1;
    }
    c.Series1.LastIndex = static_cast<uint16_t>(pos_);
    c.Series2.LastIndex = static_cast<uint16_t>(pos_);
}

// Builds one point per day since the initialisation, with a constant value between activations:
// the remaining wall for the pipe, else the number of remaining elements. The pipe variant also
// collects the same points as text lines.
void Analysis::BuildTimeGraph(bool pipe) {
    ChartSetup& c = out_.chart;
    const bool inYears = YearsOf(pos_) > 1;
    c.Title = (pipe ? QStringLiteral("График изменения состояния трубы.  ИКП № ")
                    : QStringLiteral("График убывания элементов индикации.  ИКП № ")) +
              IdText() + dateSuffix_;
    c.LeftAxisTitle = pipe ? QStringLiteral("Толщина, мм ") : QStringLiteral("Элементы индикации");
    c.BotAxisTitle = inYears ? QStringLiteral("Время, лет") : QStringLiteral("Время, дни");
    c.BackgroundColors = {clGreen, clBlack, clRed};
    if (pipe) {
        c.Series1Look =
            SeriesLook{true, false, LineStyle::Clear, clYellow, 1, FillStyle::Solid, clBlue};
        c.FirstSeries = true;
        c.ResolutionY.reset();
    } else {
        c.Series1Look = SeriesLook{};
        c.FirstSeries = false;
        c.ResolutionY = 1.0;
    }
    c.Series2Enabled = false;
    c.BotAxisMidText = false;
    // The points keep their x in days; this factor is close to 1/365, so day 730 corresponds to
    // 2.0 years.
    c.XLabelFactor = inYears ? 0.0027397 : 1.0;
    c.BotAxisMode = inYears ? TModeAxis::maReal : TModeAxis::maInteger;

    const uint16_t lastIndex =
        static_cast<uint16_t>(RoundToUInt16(YearsOf(pos_) * 365) + (pipe ? 1 : 0));
    SeriesPoints& s = c.Series1;
    s.LastIndex = lastIndex;
    // Room for indices 0 to lastIndex + 1, because the loop below stores one point past lastIndex
    // before it stops.
    s.XValues.assign(static_cast<size_t>(lastIndex) + 2, 0.0);
    s.YValues.assign(static_cast<size_t>(lastIndex) + 2, 0.0);
    if (pipe) {
        s.YValues[0] = r_.PipeWall;
    }
    QByteArray file;
    QByteArray valueText; // the remaining wall, constant along a segment
    if (pipe) {
        file.reserve(static_cast<qsizetype>(s.XValues.size()) * 16);
    }
    auto store = [&](int d, double y) {
        const auto i = static_cast<size_t>(d);
        // Out-of-order dates can start a segment far beyond the last activation: with lastIndex
        // 100 and a segment from day 300 the arrays grow to 301 points. LastIndex stays unchanged.
        if (i >= s.XValues.size()) {
            s.XValues.resize(i + 1, 0.0);
            s.YValues.resize(i + 1, 0.0);
        }
        s.XValues[i] = d;
        s.YValues[i] = y;
        if (pipe) {
            // Twelve characters hold any 32-bit int with its sign. to_chars writes no terminating
            // zero, so the length comes from the returned end.
            char digits[12];
            const auto end = std::to_chars(digits, digits + sizeof digits, d).ptr;
            file.append(digits, static_cast<qsizetype>(end - digits));
            file += valueText;
        }
    };
    // Segment k runs from activation k to the next, both days included. With 10 elements and
    // activations on days 50 and 120, days 0 to 50 get 10, days 50 to 120 get 9, and day 120
    // onward gets 8. A shared day is stored twice and the later value stays in the arrays, while
    // the pipe text keeps both lines.
    for (int k = 0; k <= pos_; ++k) {
        const double a = YearsOf(k);
        // The time after the last activation runs to the end of the graph; the slot after it
        // holds no date (or, after element 15, the identification number).
        const bool open = k == pos_;
        const double b = open ? 0.0 : YearsOf(k + 1);
        // Elements activated on the same day leave no time between them, so only the last of them
        // draws a segment. If the next date is earlier, the day loop below does not run at all.
        if (!open && a == b) {
            continue;
        }
        const int from = RoundToUInt16(a * 365);
        // The upper limit for the open segment is only a ceiling; the check against lastIndex ends
        // it much sooner as a rule.
        const int to = open ? LastStorableIndex : RoundToUInt16(b * 365);
        const double y = pipe ? r_.PipeWall - out_.ElementWear[static_cast<size_t>(k)]
                              : static_cast<double>(r_.IndicationElements() - k);
        // The value is formatted once per segment, and store puts each day number in front of it.
        if (pipe) {
            valueText = "   ";
            AppendFixed(valueText, y, 6, 3);
            valueText += '\n';
        }
        for (int d = from; d <= to; ++d) {
            store(d, y);
            // Tested after storing, so the point at lastIndex + 1 is still written.
            if (d > lastIndex) {
                break;
            }
        }
    }
    if (pipe) {
        out_.pipeFileText = file;
    }
}

} // namespace

// The record is taken by value, so a virtual element's date does not reach the caller's record.
IndicatorGraphData BuildIndicatorGraphData(IndicatorRecord record, const GraphOptions& options) {
    return Analysis(record, options).Run();
}

// Chooses the Russian word form for a number of days, ignoring the sign. 5 to 20 share one form,
// and other numbers go by their last digit: 1 and 21 take the first form, 3 and 22 the second, 0
// and 30 the third.
QString DayWord(int64_t days) {
    const int64_t d = days < 0 ? -days : days;
    if (d >= 5 && d <= 20) {
        return QStringLiteral("дней");
    }
    switch (d % 10) {
    case 1:
        return QStringLiteral("день");
    case 2:
    case 3:
    case 4:
        return QStringLiteral("дня");
    default:
        return QStringLiteral("дней");
    }
}

// Starts with two spaces so that it can be appended directly to a chart title. An invalid date
// leaves the brackets empty.
QString TitleDateSuffix(const QDate& today) {
    return QStringLiteral("  [") + today.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(']');
}

} // namespace analyzer
