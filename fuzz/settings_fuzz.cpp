// The settings file as the program reads it: any text gives settings that write out and read
// back to themselves.

#include "app/program_settings.h"
#include "fuzz_support.h"

using namespace analyzer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProgramSettings settings;
    settings.ApplySettingsText(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QByteArray text = settings.SettingsText();
    ProgramSettings again;
    again.ApplySettingsText(text);
    FUZZ_CHECK(again.SettingsText() == text);
    FUZZ_CHECK(settings.Port >= 0 && settings.Port <= 255);
    return 0;
}
