#include "app/program_settings.h"

#include "util/atomic_file.h"
#include "util/regular_file.h"

#include <QFile>

#include <optional>

namespace analyzer {

namespace {

// A whole decimal number in the 32-bit range, blanks around it allowed (files edited on
// Windows end their lines with a carriage return).
std::optional<int64_t> parseInteger(const QByteArray& value) {
    bool ok = false;
    const QByteArray trimmed = value.trimmed();
    const qlonglong n = trimmed.toLongLong(&ok, 10);
    // The range joins the signed and unsigned 32-bit ranges, -2147483648 to 4294967295, so a
    // colour is accepted in either form. An empty value fails the conversion and is refused too.
    if (!ok || n < INT32_MIN || n > UINT32_MAX) {
        return std::nullopt;
    }
    return n;
}

// The limits are checked on the 64-bit number before the cast, so a value that does not fit is
// dropped instead of being cut to the width of the field.
template <typename T>
void applyInteger(T& field, const QByteArray& value, int64_t minimum, int64_t maximum) {
    if (const auto n = parseInteger(value); n && *n >= minimum && *n <= maximum) {
        field = static_cast<T>(*n);
    }
}

void applyColor(ColorValue& field, const QByteArray& value) {
    // Negative values are the 32-bit pattern the file stored, as the writer produced them.
    if (const auto n = parseInteger(value)) {
        // -1 becomes 4294967295, the same 32 bits read as unsigned.
        field = static_cast<ColorValue>(static_cast<uint32_t>(*n));
    }
}

// Unlike the numbers, a flag is assigned whatever the text is: "true" in any letter case sets it,
// and anything else, even an empty value, clears it.
void applyFlag(bool& field, const QByteArray& value) {
    field = value.trimmed().compare("TRUE", Qt::CaseInsensitive) == 0;
}

const char* flagText(bool value) {
    return value ? "TRUE" : "FALSE";
}

} // namespace

void ProgramSettings::ApplySettingsText(const QByteArray& text) {
    const auto int32Min = static_cast<int64_t>(INT32_MIN);
    const auto int32Max = static_cast<int64_t>(INT32_MAX);
    for (const QByteArray& rawLine : text.split('\n')) {
        // The value starts after the first equals sign, so a second one would become part of the
        // value and make a number malformed.
        const int equals = rawLine.indexOf('=');
        if (equals < 0) {
            continue;
        }
        const QByteArray value = rawLine.mid(equals + 1);
        // The key may stand anywhere in the line: "XPORT=3" also sets Port. A new key must
        // therefore not end with the text of an existing one, or its lines would change both
        // settings. The tests are independent ifs, and when a key is repeated the last valid line
        // wins.
        auto has = [&](const char* key) {
            return rawLine.contains(key);
        };
        if (has("FORMCOLOR=")) {
            applyColor(FormColor, value);
        }
        if (has("GRIDCOLOR=")) {
            applyColor(GridColor, value);
        }
        if (has("FONTCOLOR=")) {
            applyColor(FontColor, value);
        }
        if (has("PROGRESSBARCOLOR=")) {
            applyInteger(ProgressBarColor, value, int32Min, int32Max);
        }
        if (has("WINDOWSTATE=")) {
            applyInteger(WindowStateValue, value, int32Min, int32Max);
        }
        if (has("WINDOWTOP=")) {
            applyInteger(WindowTop, value, int32Min, int32Max);
        }
        if (has("WINDOWHEIGHT=")) {
            applyInteger(WindowHeight, value, int32Min, int32Max);
        }
        if (has("WINDOWWIDTH=")) {
            applyInteger(WindowWidth, value, int32Min, int32Max);
        }
        if (has("WINDOWLEFT=")) {
            applyInteger(WindowLeft, value, int32Min, int32Max);
        }
        if (has("COLORNORM=")) {
            applyColor(ColorNorm, value);
        }
        if (has("COLORERR=")) {
            applyColor(ColorErr, value);
        }
        if (has("COLORBACK=")) {
            applyColor(ColorBack, value);
        }
        if (has("COLORNEW=")) {
            applyColor(ColorNew, value);
        }
        if (has("COLORALL=")) {
            applyColor(ColorAll, value);
        }
        if (has("NEXTNUMANAL=")) {
            applyInteger(NextAnalyzerNumber, value, int32Min, int32Max);
        }
        // With PORT=256 or PORT=-1 the port keeps its earlier value.
        if (has("PORT=")) {
            // A port number is one byte.
            applyInteger(Port, value, 0, 255);
        }
        if (has("FlagVirtualSpeed=")) {
            applyFlag(FlagVirtualSpeed, value);
        }
        if (has("FlagOldConnect=")) {
            applyFlag(FlagOldConnect, value);
        }
    }
}

// Each line ends with a newline, so splitting the text again gives an empty last piece, which the
// reader skips because it has no equals sign.
QByteArray ProgramSettings::SettingsText() const {
    QByteArray out;
    auto line = [&out](const char* key, const QByteArray& value) {
        out += key;
        out += value;
        out += '\n';
    };
    // Taking 64 bits lets one helper print the signed fields and the colours without narrowing
    // them.
    auto number = [](int64_t n) {
        return QByteArray::number(static_cast<qlonglong>(n));
    };
    line("FORMCOLOR=", number(FormColor));
    line("GRIDCOLOR=", number(GridColor));
    line("FONTCOLOR=", number(FontColor));
    line("PROGRESSBARCOLOR=", number(ProgressBarColor));
    line("WINDOWSTATE=", number(WindowStateValue));
    line("WINDOWTOP=", number(WindowTop));
    line("WINDOWHEIGHT=", number(WindowHeight));
    line("WINDOWWIDTH=", number(WindowWidth));
    line("WINDOWLEFT=", number(WindowLeft));
    line("COLORNORM=", number(ColorNorm));
    line("COLORERR=", number(ColorErr));
    line("COLORBACK=", number(ColorBack));
    line("COLORNEW=", number(ColorNew));
    line("COLORALL=", number(ColorAll));
    line("NEXTNUMANAL=", number(NextAnalyzerNumber));
    line("PORT=", number(Port));
    line("FlagVirtualSpeed=", flagText(FlagVirtualSpeed));
    line("FlagOldConnect=", flagText(FlagOldConnect));
    return out;
}

ProgramSettings LoadSettingsFile(const QString& path, QString* problem) {
    ProgramSettings settings;
    const FileRead file = ReadRegularFile(path);
    if (file.status == FileReadStatus::Read) {
        settings.ApplySettingsText(file.bytes);
    } else if (file.status != FileReadStatus::Missing && problem != nullptr) {
        *problem = QStringLiteral("Файл настроек не прочитан: ") + FileReadText(path, file) +
                   QStringLiteral(".$Действуют настройки по умолчанию.");
    }
    return settings;
}

// Only the known fields are written, so extra lines or comments a user added to the file are lost
// on saving.
bool SaveSettingsFile(const ProgramSettings& settings, const QString& path, QString* error) {
    return WriteFileAtomically(path, settings.SettingsText(), error);
}

} // namespace analyzer
