#include "service/service_info.h"

#include "link/analyzer_link.h"
#include "link/protocol_identity.h"
#include "link/protocol_records.h"
#include "link/protocol_service.h"
#include "service/service_context.h"
#include "service/service_numbers.h"
#include "util/dates.h"
#include "util/number_text.h"
#include "util/operator.h"

namespace analyzer {

namespace {

// Trims only leading spaces, then puts one in front: "  Занята" becomes " Занята", and an empty
// text becomes a single space. The cut to 255 characters counts that space, so at most 254
// characters of the text itself remain.
QString NormalisedText(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char(' ')) {
        ++first;
    }
    return (QLatin1Char(' ') + text.mid(first)).left(ServiceList::MaxTextLength);
}

// Whether one command of the reading went through. A link error, or a not-recognised reply to a
// command the reading insists on, is shown and ends the reading.
template <typename T>
bool Read(AnalyzerLink& link, const Answer<T>& answer, bool insist) {
    // The link error is tested first, as recognition means something only for a reply that
    // arrived. IsRecognised asks the link, not the answer, so Read must follow its command before
    // another is sent. Without insist a not-recognised reply passes, and the caller goes on with
    // the answer as it stands.
    if (!answer.ok()) {
        link.ShowLinkError();
        return false;
    }
    return !insist || link.IsRecognised(true);
}

// The software version decides the command set: true for the new one. Nullopt when it failed.
std::optional<bool> AddVersion(AnalyzerLink& link, ServiceList& list) {
    const QString name = QStringLiteral("Номер версии ПО анализатора");
    const Answer<SoftwareVersion> version = ReadSoftwareVersion(link);
    // Read does not insist here, since a not-recognised reply is a valid outcome: it identifies
    // the old command set.
    if (!Read(link, version, false)) {
        return std::nullopt;
    }
    if (!version.recognised) {
        list.Add(name, QStringLiteral("Устаревшая: <12.07.23"), ServiceColor::Red);
        // False means the old command set, not a failure; a failure is the nullopt above.
        return false;
    }
    const SoftwareVersion& parts = version.value;
    list.Add(name, VersionText(parts[0], parts[1], parts[2]), ServiceColor::Black);
    return true;
}

// An on/off line: green when on, red when off.
void AddSwitch(ServiceList& list, const QString& name, bool on, const QString& onText,
               const QString& offText) {
    list.Add(name, on ? onText : offText, on ? ServiceColor::Green : ServiceColor::Red);
}

// The lines of the analyzer's settings and clock; false when a failure ended the reading.
bool AddGeneralLines(AnalyzerLink& link, ServiceList& list, bool newCommandSet) {
    // Only the new command set can be asked for the count. For the old one AddPagesByFirstBytes
    // works it out while going through the pages.
    if (newCommandSet) {
        const Answer<int> active = ReadActiveRecordCount(link, ActiveCountServiceTimes);
        if (!Read(link, active, true)) {
            return false;
        }
        list.Add(QStringLiteral("Количество активных записей"), QString::number(active.value),
                 ServiceColor::Black);
    }
    const Answer<uint32_t> serial = ReadSerialNumber(link);
    if (!Read(link, serial, true)) {
        return false;
    }
    list.Add(QStringLiteral("Серийный номер анализатора"), QString::number(serial.value),
             ServiceColor::Black);
    const Answer<DateSlot> made = ReadManufactureDate(link);
    if (!Read(link, made, true)) {
        return false;
    }
    list.Add(QStringLiteral("Дата выпуска"),
             ManufactureDateText(made.value.Year, made.value.Month, made.value.Day),
             ServiceColor::Black);
    const Answer<uint16_t> reference = ReadReferenceVoltage(link);
    if (!Read(link, reference, false)) {
        return false;
    }
    list.Add(QStringLiteral("Опорное напряжение АЦП, мВ"), QString::number(reference.value),
             ServiceColor::Black);
    const Answer<uint32_t> oscillator = ReadOscillator(link);
    if (!Read(link, oscillator, false)) {
        return false;
    }
    // The answer is in hundredths of a hertz: 3276800 gives 32768.0. Any padding in front is
    // trimmed by the list.
    list.Add(QStringLiteral("Частота генератора часовой микросхемы, Гц"),
             FixedText(oscillator.value / 100.0, 8, 1), ServiceColor::Black);
    // The stored correction is in milliseconds per day and is shown in seconds with the sign
    // turned: 1500 reads as -1.500. Zero is written as a plain 0, without decimals.
    const Answer<int16_t> correction = ReadClockCorrection(link);
    if (!Read(link, correction, false)) {
        return false;
    }
    list.Add(QStringLiteral("Корректирующий коэффициент, сек/сутки"),
             correction.value == 0 ? QStringLiteral("0") : SecondsPerDayText(correction.value),
             ServiceColor::Black);
    const Answer<bool> virtualSpeed = ReadVirtualSpeed(link);
    if (!Read(link, virtualSpeed, true)) {
        return false;
    }
    AddSwitch(list, QStringLiteral("Расчет виртуальной скорости коррозии в анализаторе"),
              virtualSpeed.value, QStringLiteral("Установлен"), QStringLiteral("Отменен"));
    const Answer<bool> clockDisplay = ReadClockChipDisplay(link);
    if (!Read(link, clockDisplay, true)) {
        return false;
    }
    AddSwitch(list, QStringLiteral("Индикация параметров часовой микросхемы в анализаторе"),
              clockDisplay.value, QStringLiteral("Установлена"), QStringLiteral("Отменена"));
    if (newCommandSet) {
        const Answer<bool> delay = ReadWriteDelay(link);
        if (!Read(link, delay, false)) {
            return false;
        }
        AddSwitch(list, QStringLiteral("Задержка записи в ПЗУ"), delay.value,
                  QStringLiteral("Есть"), QStringLiteral("Нет"));
        const Answer<uint16_t> battery = ReadBatteryVoltage(link);
        if (!Read(link, battery, false)) {
            return false;
        }
        // Analyzers without a battery gauge do not know the command; the line is left out.
        if (battery.recognised) {
            // The reply is in millivolts: 3600 is shown as 3.60.
            list.Add(QStringLiteral("Напряжение батареи питания, В"),
                     FixedText(battery.value / 1000.0, 3, 2), ServiceColor::Black);
        }
    }
    const Answer<DateSlot> today = ReadClockDate(link);
    if (!Read(link, today, false)) {
        return false;
    }
    list.Add(QStringLiteral("Текущая дата"),
             DateText(today.value.Year, today.value.Month, today.value.Day), ServiceColor::Black);
    const Answer<ClockTime> now = ReadClockTime(link);
    if (!Read(link, now, false)) {
        return false;
    }
    list.Add(QStringLiteral("Текущее время"), ClockTimeText(now.value.Hours, now.value.Minutes),
             ServiceColor::Black);
    if (newCommandSet) {
        // The analyzer keeps the date as day, month, year; it is read year first.
        uint8_t date[3] = {};
        for (int k = 0; k < 3; ++k) {
            // k = 0 reads ClockSetDay + 2, the year, and k = 2 reads ClockSetDay itself, the day,
            // so date ends up in the order DateText takes. One failed byte ends the reading before
            // the line is added.
            const Answer<uint8_t> byte = ReadMemoryByte(link, MemoryAddress::ClockSetDay + 2 - k);
            if (!Read(link, byte, false)) {
                return false;
            }
            date[k] = byte.value;
        }
        list.Add(QStringLiteral("Последняя дата установки времени"),
                 DateText(date[0], date[1], date[2]), ServiceColor::Black);
    }
    return true;
}

void AddPage(ServiceList& list, int page, bool used) {
    list.Add(QString::number(page),
             used ? QStringLiteral("  Занята") : QStringLiteral("  Свободна"),
             used ? ServiceColor::Red : ServiceColor::Green);
}

const QString RecordsHeading = QStringLiteral("Сведения о записях ИКП");

// New command set: the 500 activity flags in one reply.
bool AddPagesByFlags(const ServiceContext& context, ServiceList& list) {
    AnalyzerLink& link = context.link;
    link.SetProgress(ProgressMode::Bytes);
    list.Add(RecordsHeading, QString(), ServiceColor::Black, ServiceColor::Blue);
    context.op.SetProgressMax(RecordPageCount - 1);
    context.op.SetProgressPosition(0);
    const Answer<ActivityFlags> flags = ReadActivityFlags(link);
    if (!Read(link, flags, false)) {
        return false;
    }
    context.op.Repaint();
    for (int page = 0; page < RecordPageCount; ++page) {
        AddPage(list, page, flags.value[static_cast<size_t>(page)] != 0);
    }
    context.op.SetProgressPosition(0);
    return true;
}

// Old command set: a page is used when its first byte (the initialisation year) is set.
bool AddPagesByFirstBytes(const ServiceContext& context, ServiceList& list) {
    AnalyzerLink& link = context.link;
    Operator& op = context.op;
    link.SetProgress(ProgressMode::Off);
    const int countLine = list.Reserve();
    list.Add(RecordsHeading, QString(), ServiceColor::Black, ServiceColor::Blue);
    op.SetProgressMax(RecordPageCount - 1);
    op.SetProgressPosition(0);
    int used = 0;
    for (int page = 0; page < RecordPageCount; ++page) {
        op.ProcessEvents();
        op.SetProgressPosition(static_cast<uint32_t>(page));
        op.Repaint();
        const Answer<uint8_t> initYear = ReadMemoryByte(link, PageAddress(page));
        if (!Read(link, initYear, false)) {
            return false;
        }
        used += initYear.value != 0 ? 1 : 0;
        AddPage(list, page, initYear.value != 0);
    }
    list.Put(countLine, QStringLiteral("Количество активных записей"), QString::number(used),
             ServiceColor::Black);
    op.SetProgressPosition(0);
    return true;
}

} // namespace

ColorValue ServiceColorValue(int number) {
    switch (number) {
    case ServiceColor::Green:
        return ColorValueFromRgb(0, 128, 0);
    case ServiceColor::Red:
        return ColorValueFromRgb(255, 0, 0);
    case ServiceColor::Blue:
        return ColorValueFromRgb(0, 0, 255);
    default:
        return ColorValueFromRgb(0, 0, 0);
    }
}

// All 600 lines are emptied, not just the counted ones, because the window copies every line up to
// Capacity and would otherwise show leftovers of a longer earlier reading.
void ServiceList::Clear() {
    lines_.fill(ServiceLine{});
    count_ = 0;
}

void ServiceList::Add(const QString& name, const QString& value, int valueColor, int nameColor) {
    // A line that does not fit is dropped silently. The longest reading, that of the new command
    // set, has 15 general lines with the battery, one heading and 500 pages: 516 of 600.
    if (count_ >= Capacity) {
        return;
    }
    Put(count_, name, value, valueColor, nameColor);
    ++count_;
}

int ServiceList::Reserve() {
    // Returns the index before counting the line. The -1 of a full list can be given to Put, which
    // ignores it.
    return count_ < Capacity ? count_++ : -1;
}

void ServiceList::Put(int index, const QString& name, const QString& value, int valueColor,
                      int nameColor) {
    // The bound is Capacity, not count_: Add writes at count_ before raising it, so the target
    // line is not yet counted. Put itself never changes the count.
    if (index < 0 || index >= Capacity) {
        return;
    }
    ServiceLine& line = lines_[static_cast<size_t>(index)];
    line.Name = NormalisedText(name);
    line.Value = NormalisedText(value);
    line.NameColor = nameColor;
    line.ValueColor = valueColor;
}

bool ReadServiceInformation(const ServiceContext& context, ServiceList& list) {
    AnalyzerLink& link = context.link;
    context.op.Repaint();
    list.Clear();
    context.op.SetStatus(QStringLiteral("Чтение служебной информации анализатора"));
    list.Add(QStringLiteral("Общие данные"), QString(), ServiceColor::Black, ServiceColor::Blue);

    const std::optional<bool> newCommandSet = AddVersion(link, list);
    if (!newCommandSet || !AddGeneralLines(link, list, *newCommandSet)) {
        return false;
    }
    return *newCommandSet ? AddPagesByFlags(context, list) : AddPagesByFirstBytes(context, list);
}

} // namespace analyzer
