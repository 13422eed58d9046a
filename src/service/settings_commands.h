#pragma once

namespace analyzer {

class Session;

// The one-shot settings commands of the analyzer menu. Each reports in the status panel; a
// failure is shown and leaves no link error pending.

// "Установка времени и даты": the analyzer's clock from the computer's.
void SetAnalyzerClock(Session& session);
// "Записать номер анализатора": writes the serial number and proposes the next one.
void WriteAnalyzerNumber(Session& session);
// "Считать опорное".
void ShowReferenceVoltage(Session& session);
// "Считать время коррекции": the correction with the oscillator frequency.
void ShowClockCorrection(Session& session);
// "Установить время коррекции": the correction from a measured oscillator frequency.
void AskAndSetClockCorrection(Session& session);
// "Установить опорное".
void AskAndSetReferenceVoltage(Session& session);
// "Расчет виртуальной скорости коррозии в анализаторе": "Установить" / "Отменить", "Проверить".
void SetVirtualSpeedMode(Session& session, bool on);
void CheckVirtualSpeedMode(Session& session);
// "Индикация параметров часовой микросхемы": "Установить" / "Отменить", "Проверить".
void SetClockChipDisplayMode(Session& session, bool on);
void CheckClockChipDisplayMode(Session& session);

} // namespace analyzer
