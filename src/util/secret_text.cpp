#include "util/secret_text.h"

#include <sodium.h>

namespace analyzer {

void WipeMemory(void* data, size_t size) {
    if (data != nullptr && size != 0) {
        sodium_memzero(data, size);
    }
}

void WipeText(QString& text) {
    // Through the shared pointer rather than data(), which would make a fresh copy to wipe.
    if (text.data_ptr().isMutable()) {
        WipeMemory(const_cast<QChar*>(text.constData()),
                   static_cast<size_t>(text.capacity()) * sizeof(QChar));
    }
    text = QString();
}

void WipeBytes(QByteArray& bytes) {
    if (bytes.data_ptr().isMutable()) {
        WipeMemory(const_cast<char*>(bytes.constData()), static_cast<size_t>(bytes.capacity()));
    }
    bytes = QByteArray();
}

} // namespace analyzer
