#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace analyzer {

// Overwrites a secret (an access code as typed) where it lies and empties the string, so that no
// copy of it stays in the process's memory once it was checked. Every string sharing that text
// is wiped with it, on purpose: they are the same copy. Text that lives in the program's own
// image (a literal) holds no secret and is only let go.
void WipeText(QString& text);
void WipeBytes(QByteArray& bytes);
void WipeMemory(void* data, size_t size);

} // namespace analyzer
