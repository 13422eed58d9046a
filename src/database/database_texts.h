#pragma once

#include <QString>

namespace analyzer {

class Session;

// Codes of the program-wide error table that the database operations report.
constexpr int CodeNotADigit = 20;    // "Ошибка цифрового символа."
constexpr int CodeFileNotFound = 32; // "Файл не найден."

// Shows a coded error the way the link errors are shown: the code in the title.
void ShowCodeError(Session& session, int code);

} // namespace analyzer
