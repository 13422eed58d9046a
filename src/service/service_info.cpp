#include "service/service_info.h"

#include "analysis/number_text.h"
#include "app/session.h"
#include "link/analyzer_commands.h"
#include "service/service_numbers.h"
#include "util/dates.h"

namespace analyzer {

namespace {

constexpr int SendWaitMs = 100;
constexpr int StallMs = 200;
constexpr int RecordPages = 500;
constexpr int PageBytes = 64;

// Where the analyzer notes the date its clock was last set: year, month, day (high byte 125).
constexpr int ClockSetYearAddress = 32248;
constexpr int ClockSetMonthAddress = 32247;
constexpr int ClockSetDayAddress = 32246;

QString NormalisedText(const QString& text) {
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char(' ')) {
        ++first;
    }
    return (QLatin1Char(' ') + text.mid(first)).left(ServiceList::MaxTextLength);
}

// One command of the reading. A link error, or a not-recognised reply to a command the reading
// insists on, is shown and ends the reading (false).
bool Ask(AnalyzerLink& link, uint8_t command, bool insist, uint8_t p1 = 0, uint8_t p2 = 0) {
    link.Exchange(command, p1, p2, 0, ReplyLength::Short, SendWaitMs, StallMs);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return false;
    }
    return !insist || link.IsRecognised(true);
}

uint32_t Reply16(const AnalyzerLink& link) {
    return uint32_t{link.ReplyBuffer[2]} << 8 | link.ReplyBuffer[3];
}

// The software version decides the command set: true for the new one. Nullopt when it failed.
std::optional<bool> AddVersion(AnalyzerLink& link, ServiceList& list) {
    const QString name = QStringLiteral("Номер версии ПО анализатора");
    if (!Ask(link, Cmd::ReadSoftwareVersion, false)) {
        return std::nullopt;
    }
    if (!link.IsRecognised(false)) {
        list.Add(name, QStringLiteral("Устаревшая: <12.07.23"), ServiceColor::Red);
        return false;
    }
    const auto& reply = link.ReplyBuffer;
    list.Add(name, VersionText(reply[1], reply[2], reply[3]), ServiceColor::Black);
    return true;
}

// The lines of the analyzer's settings and clock; false when a failure ended the reading.
bool AddGeneralLines(AnalyzerLink& link, ServiceList& list, bool newCommandSet) {
    const auto& reply = link.ReplyBuffer;
    if (newCommandSet) {
        if (!Ask(link, Cmd::ReadActiveRecordCount, true)) {
            return false;
        }
        list.Add(QStringLiteral("Количество активных записей"), QString::number(Reply16(link)),
                 ServiceColor::Black);
    }
    if (!Ask(link, Cmd::ReadSerialNumber, true)) {
        return false;
    }
    list.Add(QStringLiteral("Серийный номер анализатора"), QString::number(link.Reply24()),
             ServiceColor::Black);
    if (!Ask(link, Cmd::ReadManufactureDate, true)) {
        return false;
    }
    list.Add(QStringLiteral("Дата выпуска"), ManufactureDateText(reply[1], reply[2], reply[3]),
             ServiceColor::Black);
    if (!Ask(link, Cmd::ReadReferenceVoltage, false)) {
        return false;
    }
    list.Add(QStringLiteral("Опорное напряжение АЦП, мВ"), QString::number(Reply16(link)),
             ServiceColor::Black);
    if (!Ask(link, Cmd::ReadOscillator, false)) {
        return false;
    }
    list.Add(QStringLiteral("Частота генератора часовой микросхемы, Гц"),
             FixedText(link.Reply24() / 100.0, 8, 1), ServiceColor::Black);
    if (!Ask(link, Cmd::ReadClockCorrection, false)) {
        return false;
    }
    const int16_t correction = SignedBigEndian16(reply[2], reply[3]);
    list.Add(QStringLiteral("Корректирующий коэффициент, сек/сутки"),
             correction == 0 ? QStringLiteral("0") : SecondsPerDayText(correction),
             ServiceColor::Black);
    if (!Ask(link, Cmd::ReadVirtualSpeed, true)) {
        return false;
    }
    const bool virtualSpeed = reply[3] != 0;
    list.Add(QStringLiteral("Расчет виртуальной скорости коррозии в анализаторе"),
             virtualSpeed ? QStringLiteral("Установлен") : QStringLiteral("Отменен"),
             virtualSpeed ? ServiceColor::Green : ServiceColor::Red);
    if (!Ask(link, Cmd::ReadClockChipDisplay, true)) {
        return false;
    }
    const bool clockDisplay = reply[3] != 0;
    list.Add(QStringLiteral("Индикация параметров часовой микросхемы в анализаторе"),
             clockDisplay ? QStringLiteral("Установлена") : QStringLiteral("Отменена"),
             clockDisplay ? ServiceColor::Green : ServiceColor::Red);
    if (newCommandSet) {
        if (!Ask(link, Cmd::ReadWriteDelay, false)) {
            return false;
        }
        const bool delay = reply[2] != 0;
        list.Add(QStringLiteral("Задержка записи в ПЗУ"),
                 delay ? QStringLiteral("Есть") : QStringLiteral("Нет"),
                 delay ? ServiceColor::Green : ServiceColor::Red);
        if (!Ask(link, Cmd::ReadBatteryVoltage, false)) {
            return false;
        }
        // Analyzers without a battery gauge do not know the command; the line is left out.
        if (link.IsRecognised(false)) {
            list.Add(QStringLiteral("Напряжение батареи питания, В"),
                     FixedText(Reply16(link) / 1000.0, 3, 2), ServiceColor::Black);
        }
    }
    if (!Ask(link, Cmd::ReadClockDate, false)) {
        return false;
    }
    list.Add(QStringLiteral("Текущая дата"), DateText(reply[1], reply[2], reply[3]),
             ServiceColor::Black);
    if (!Ask(link, Cmd::ReadClockTime, false)) {
        return false;
    }
    list.Add(QStringLiteral("Текущее время"), ClockTimeText(reply[1], reply[2]),
             ServiceColor::Black);
    if (newCommandSet) {
        uint8_t date[3] = {};
        const int addresses[3] = {ClockSetYearAddress, ClockSetMonthAddress, ClockSetDayAddress};
        for (int k = 0; k < 3; ++k) {
            if (!Ask(link, Cmd::ReadMemoryByte, false, static_cast<uint8_t>(addresses[k] >> 8),
                     static_cast<uint8_t>(addresses[k]))) {
                return false;
            }
            date[k] = reply[3];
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
bool AddPagesByFlags(Session& session, ServiceList& list) {
    AnalyzerLink& link = session.link;
    link.ProgressMode = ProgressModes::Bytes;
    list.Add(RecordsHeading, QString(), ServiceColor::Black, ServiceColor::Blue);
    session.op.SetProgressMax(RecordPages - 1);
    session.op.SetProgressPosition(0);
    link.Exchange(Cmd::ReadActivityFlags, 0, 0, 0, ReplyLength::ActivityFlags, SendWaitMs, StallMs);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return false;
    }
    session.op.Repaint();
    for (int page = 0; page < RecordPages; ++page) {
        AddPage(list, page, link.ReplyBuffer[static_cast<size_t>(page)] != 0);
    }
    session.op.SetProgressPosition(0);
    return true;
}

// Old command set: a page is used when its first byte (the initialisation year) is set.
bool AddPagesByFirstBytes(Session& session, ServiceList& list) {
    AnalyzerLink& link = session.link;
    Operator& op = session.op;
    link.ProgressMode = ProgressModes::Off;
    const int countLine = list.Reserve();
    list.Add(RecordsHeading, QString(), ServiceColor::Black, ServiceColor::Blue);
    op.SetProgressMax(RecordPages - 1);
    op.SetProgressPosition(0);
    int used = 0;
    for (int page = 0; page < RecordPages; ++page) {
        op.ProcessEvents();
        op.SetProgressPosition(static_cast<uint32_t>(page));
        op.Repaint();
        const int address = page * PageBytes;
        if (!Ask(link, Cmd::ReadMemoryByte, false, static_cast<uint8_t>(address >> 8),
                 static_cast<uint8_t>(address))) {
            return false;
        }
        const bool isUsed = link.ReplyBuffer[3] != 0;
        used += isUsed ? 1 : 0;
        AddPage(list, page, isUsed);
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

void ServiceList::Clear() {
    lines_.fill(ServiceLine{});
    count_ = 0;
}

void ServiceList::Add(const QString& name, const QString& value, int valueColor, int nameColor) {
    if (count_ >= Capacity) {
        return;
    }
    Put(count_, name, value, valueColor, nameColor);
    ++count_;
}

int ServiceList::Reserve() {
    return count_ < Capacity ? count_++ : -1;
}

void ServiceList::Put(int index, const QString& name, const QString& value, int valueColor,
                      int nameColor) {
    if (index < 0 || index >= Capacity) {
        return;
    }
    ServiceLine& line = lines_[static_cast<size_t>(index)];
    line.Name = NormalisedText(name);
    line.Value = NormalisedText(value);
    line.NameColor = nameColor;
    line.ValueColor = valueColor;
}

bool ReadServiceInformation(Session& session, ServiceList& list) {
    AnalyzerLink& link = session.link;
    session.op.Repaint();
    list.Clear();
    session.op.SetStatus(QStringLiteral("Чтение служебной информации анализатора"));
    list.Add(QStringLiteral("Общие данные"), QString(), ServiceColor::Black, ServiceColor::Blue);

    const std::optional<bool> newCommandSet = AddVersion(link, list);
    if (!newCommandSet || !AddGeneralLines(link, list, *newCommandSet)) {
        return false;
    }
    return *newCommandSet ? AddPagesByFlags(session, list) : AddPagesByFirstBytes(session, list);
}

} // namespace analyzer
