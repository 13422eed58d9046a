#pragma once

namespace analyzer {

class AnalyzerLink;
class Operator;

// "Номер версии ПО": the analyzer's software version in the status panel.
void ShowSoftwareVersion(AnalyzerLink& link, Operator& op);

// "Считать номер анализатора": the serial number, with the date of manufacture where the
// analyzer knows it, in the status panel.
void ShowAnalyzerNumber(AnalyzerLink& link, Operator& op);

} // namespace analyzer
