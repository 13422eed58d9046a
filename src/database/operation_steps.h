#pragma once

#include "app/session.h"

#include <QString>

#include <cstdint>

namespace analyzer {

// A status text of a long analyzer operation, shown at once.
inline void ShowStepStatus(Session& session, const QString& text) {
    session.op.SetStatus(text);
    session.op.Repaint();
}

// The bytes of a page number or memory address as the requests carry them.
inline uint8_t HighByte(int value) {
    return static_cast<uint8_t>(value >> 8);
}
inline uint8_t LowByte(int value) {
    return static_cast<uint8_t>(value);
}

} // namespace analyzer
