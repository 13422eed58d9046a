#pragma once

#include "link/protocol.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace analyzer {

struct ServiceContext;

// How a service command meets a failure: a link error is always shown; `insist` also refuses a
// not-recognised reply (with the standard message); `blankStatus` clears the status panel after
// a link error.
struct CommandChecks {
    bool insist = false;
    bool blankStatus = false;
};

// Whether a command went through. A failure has been shown and leaves no link error pending.
bool Succeeded(const ServiceContext& context, int code, CommandChecks checks);
template <typename T>
bool Succeeded(const ServiceContext& context, const Answer<T>& answer, CommandChecks checks) {
    return Succeeded(context, answer.code, checks);
}

// A status text drawn at once.
void ShowStatusNow(const ServiceContext& context, const QString& text);

// The computer's year for the analyzer: years after 2000.
uint8_t AnalyzerYear(int year);

// Asks for the serial number (proposing the next one) and writes it. Nullopt when the person
// cancelled, the entry was refused or the command failed (each shown where there is something
// to show).
std::optional<uint32_t> AskAndWriteSerialNumber(const ServiceContext& context);

// Commands 10 and 9 with the computer's date and time; false when one failed (shown).
bool SendComputerClock(const ServiceContext& context);

// Commands 8 and 13: the correction (ms per day, 16 bits) and the oscillator frequency (x 100).
bool SendClockCorrection(const ServiceContext& context, int32_t correctionMs,
                         uint32_t hundredthsHz);

// Command 25: the reference voltage in millivolts.
bool SendReferenceVoltage(const ServiceContext& context, uint16_t millivolts);

// A frequency typed for the correction, refused (with the warning) outside [lowest, highest] or
// where its correction does not fit the analyzer's 16-bit field. Nullopt when refused.
std::optional<double> AcceptedFrequency(const ServiceContext& context, const QString& typed,
                                        double lowest, double highest);

// A reference voltage typed in millivolts, refused (with the warning) outside 4500 to 5500.
std::optional<uint16_t> AcceptedReference(const ServiceContext& context, const QString& typed);

} // namespace analyzer
