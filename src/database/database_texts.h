#pragma once

#include <QString>

namespace analyzer {

struct DatabaseContext;

// Codes of the program-wide error table that the database operations report.
constexpr int CodeNotADigit = 20;    // "Ошибка цифрового символа."
constexpr int CodeFileNotFound = 32; // "Файл не найден."

// Sets LinkError to the code and shows it at once.
void ShowCodeError(const DatabaseContext& context, int code);

} // namespace analyzer
