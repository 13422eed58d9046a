/*
 * Converts between the device's raw bytes and what the operator reads or types. One direction
 * turns registers, type and firmware number into text and device exceptions into LinkError codes;
 * the other parses the window's entries into settings and splits those into register values. The
 * functions keep no state and show no messages: a parse returns either settings or an error text
 * for the caller to show. Both directions must agree that the high byte of the speed comes first.
 */
#include "adapter/adapter_registers.h"

#include <limits>

namespace analyzer {

namespace {

QString TwoDigits(uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString InfoLine(const QString& caption, const QString& value) {
    return caption + QStringLiteral("\t\t") + value;
}

// A whole decimal number of 32 bits with an optional sign, blanks around it allowed.
std::optional<int32_t> DecimalNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    if (at < trimmed.size() &&
        (trimmed[at] == QLatin1Char('+') || trimmed[at] == QLatin1Char('-'))) {
        ++at;
    }
    // Catches an empty entry as well as a sign standing alone.
    if (at == trimmed.size()) {
        return std::nullopt;
    }
    // Only the digits 0 to 9 pass, so a blank inside the number, a decimal point or a second sign
    // is refused before the conversion.
    for (qsizetype i = at; i < trimmed.size(); ++i) {
        if (trimmed[i] < QLatin1Char('0') || trimmed[i] > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    // Converted in 64 bits so that the 32-bit limits can be tested: 2147483648 parses here and is
    // refused below, while a number too long even for 64 bits clears ok.
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

QString NotANumberText(const QString& what, const QString& text) {
    return what + QStringLiteral(" «") + text +
           QStringLiteral("» не является целым десятичным числом.");
}

} // namespace

QString AdapterFirmwareText(uint32_t firmware) {
    QString text = QStringLiteral("%1").arg(firmware, 6, 10, QLatin1Char('0'));
    // The later point goes in first, so that it does not shift the place of the other: 10203 is
    // padded to 010203, then becomes 0102.03 and 01.02.03.
    text.insert(4, QLatin1Char('.'));
    text.insert(2, QLatin1Char('.'));
    return text;
}

QString AdapterTypeName(uint8_t type) {
    switch (type) {
    case 0:
        return QStringLiteral("Не определено");
    case 1:
        return QStringLiteral("ПКТ-485А");
    case 2:
        return QStringLiteral("ПКТ-485В");
    case 3:
        return QStringLiteral("ПКТ-485Б");
    default:
        return QString();
    }
}

int AdapterExceptionLinkError(uint8_t exceptionCode) {
    struct Mapping {
        uint8_t exceptionCode;
        int linkError;
    };
    static constexpr Mapping table[] = {
        {1, 91},  {3, 92},   {4, 93},  {5, 94},  {6, 95},  {7, 96},   {10, 97}, {11, 98},
        {12, 99}, {13, 100}, {21, 87}, {22, 88}, {23, 89}, {24, 101}, {25, 85}, {26, 90},
    };
    // The device's codes have gaps and their LinkError numbers do not rise with them (13 gives
    // 100, 21 gives 87), so the pairs are searched rather than computed.
    for (const Mapping& m : table) {
        if (m.exceptionCode == exceptionCode) {
            return m.linkError;
        }
    }
    return 1;
}

QStringList AdapterInfoLines(const AdapterRegisters& r) {
    namespace R = AdapterRegister;
    // Registers 37 and 128 give 37 * 256 + 128 = 9600.
    const uint32_t speed = uint32_t{r[R::SpeedHigh]} * 256 + r[R::SpeedLow];
    // Each shifted byte is widened to unsigned 32 bits first, so a top byte of 128 or more cannot
    // end up in a sign bit.
    const uint32_t serial = uint32_t{r[R::SerialNumber]} << 24 |
                            uint32_t{r[R::SerialNumber + 1]} << 16 |
                            uint32_t{r[R::SerialNumber + 2]} << 8 | r[R::SerialNumber + 3];
    // The year register holds the two last digits: 5 is 2005.
    const QString made = TwoDigits(r[R::MadeDay]) + QLatin1Char('/') + TwoDigits(r[R::MadeMonth]) +
                         QStringLiteral("/20") + TwoDigits(r[R::MadeYear]);
    const QString firmware = TwoDigits(r[R::Firmware]) + QLatin1Char('.') +
                             TwoDigits(r[R::Firmware + 1]) + QLatin1Char('.') +
                             TwoDigits(r[R::Firmware + 2]);
    // Register values other than 1 are shown as ASCII.
    const bool rtu = r[R::ExchangeMode] == AdapterMode::Rtu;
    return {
        InfoLine(QStringLiteral("Сетевой адрес"), QString::number(r[R::NetworkAddress])),
        InfoLine(QStringLiteral("Скорость обмена"), QString::number(speed)),
        InfoLine(QStringLiteral("Серийный номер"),
                 QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'))),
        InfoLine(QStringLiteral("Дата выпуска"), made),
        InfoLine(QStringLiteral("Версия ПО"), firmware),
        InfoLine(QStringLiteral("Обмен данными"),
                 rtu ? QStringLiteral("RTU") : QStringLiteral("ASCII")),
    };
}

QString AdapterDeviceLine(uint8_t type) {
    return InfoLine(QStringLiteral("Устройство"), AdapterTypeName(type));
}

// The address is checked before the speed, so if both are wrong only the address is reported. The
// mode cannot fail: a text other than ASCII selects RTU.
ParsedAdapterSettings ParseAdapterSettings(const QString& address, const QString& speed,
                                           const QString& mode) {
    const auto addressNumber = DecimalNumber(address);
    if (!addressNumber) {
        return {std::nullopt, NotANumberText(QStringLiteral("Адрес"), address)};
    }
    const auto speedNumber = DecimalNumber(speed);
    if (!speedNumber) {
        return {std::nullopt, NotANumberText(QStringLiteral("Скорость"), speed)};
    }
    AdapterSettings settings;
    // The device keeps one byte of address and two of speed; the rest of the number is dropped.
    settings.networkAddress = static_cast<uint8_t>(static_cast<uint32_t>(*addressNumber));
    // An entry of 65546 is kept as 10, and -1 as 65535.
    settings.speed = static_cast<uint16_t>(static_cast<uint32_t>(*speedNumber));
    settings.exchangeMode = mode == QStringLiteral("ASCII") ? AdapterMode::Ascii : AdapterMode::Rtu;
    return {settings, QString()};
}

// Undoes the sum made in AdapterInfoLines: 9600 is 0x2580 and is split into 0x25 and 0x80.
std::array<RegisterValue, 4> SettingsRegisters(const AdapterSettings& settings) {
    return {{
        {AdapterRegister::NetworkAddress, settings.networkAddress},
        {AdapterRegister::SpeedHigh, static_cast<uint8_t>(settings.speed >> 8)},
        {AdapterRegister::SpeedLow, static_cast<uint8_t>(settings.speed)},
        {AdapterRegister::ExchangeMode, settings.exchangeMode},
    }};
}

} // namespace analyzer
