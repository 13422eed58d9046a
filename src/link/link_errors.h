#pragma once

#include <QString>

#include <map>

namespace analyzer {

// LinkError codes the program sets. 0 is success; every other value blocks the next exchange
// until ShowLinkError has shown it.
namespace LinkCode {
constexpr int None = 0;
constexpr int Unknown = 1;           // also what any code above MaxShown becomes
constexpr int NotReadyToSend = 2;    // output queue did not empty, fault while writing
constexpr int NoConnection = 6;      // no reply, a stalled reply, fault while reading
constexpr int WriteOpenFailed = 16;  // the port failed to open for writing
constexpr int OutputStuck = 18;      // the output queue did not empty
constexpr int NotADigit = 20;        // a typed value is not a number
constexpr int OutOfRange = 21;       // a typed value is outside its range
constexpr int SystemError = 26;      // the system refused a read or write; text names errno
constexpr int FileNotFound = 32;     // a database file is missing
constexpr int PortOpenFailed = 75;   // the device would not open or configure
constexpr int AnalyzerNotFound = 86; // no port answered the identification request
constexpr int MaxShown = 399;
} // namespace LinkCode

// Message texts of the LinkError codes, shown by ShowLinkError. The text of code 26 is replaced
// by the system error text each time a read or write fails.
class ErrorTextTable {
public:
    ErrorTextTable(); // filled with every code the program sets, adapter codes included

    QString Text(int code) const;
    void SetText(int code, const QString& text);
    // "System [" + errno + "]$" under code 26.
    void SetSystemError(int systemErrorNumber);

private:
    std::map<int, QString> texts_;
};

} // namespace analyzer
