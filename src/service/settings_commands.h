#pragma once

namespace analyzer {

struct ServiceContext;

// The one-shot settings commands of the analyzer menu. Each reports in the status panel; a
// failure is shown and leaves no link error pending.

// "Установка времени и даты": the analyzer's clock from the computer's.
void SetAnalyzerClock(const ServiceContext& context);
// "Записать номер анализатора": writes the serial number and proposes the next one.
void WriteAnalyzerNumber(const ServiceContext& context);
// "Считать опорное".
void ShowReferenceVoltage(const ServiceContext& context);
// "Считать время коррекции": the correction with the oscillator frequency.
void ShowClockCorrection(const ServiceContext& context);
// "Установить время коррекции": the correction from a measured oscillator frequency.
void AskAndSetClockCorrection(const ServiceContext& context);
// "Установить опорное".
void AskAndSetReferenceVoltage(const ServiceContext& context);
// "Расчет виртуальной скорости коррозии в анализаторе": "Установить" / "Отменить", "Проверить".
void SetVirtualSpeedMode(const ServiceContext& context, bool on);
void CheckVirtualSpeedMode(const ServiceContext& context);
// "Индикация параметров часовой микросхемы": "Установить" / "Отменить", "Проверить".
void SetClockChipDisplayMode(const ServiceContext& context, bool on);
void CheckClockChipDisplayMode(const ServiceContext& context);

} // namespace analyzer
