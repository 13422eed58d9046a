#include "programming/indicator_programming.h"

#include "app/access_codes.h"
#include "link/analyzer_link.h"
#include "link/protocol_adapter.h"
#include "link/protocol_records.h"
#include "programming/indicator_image.h"
#include "programming/programming_context.h"
#include "programming/programming_steps.h"
#include "programming/responsive_pause.h"
#include "util/clock.h"
#include "util/operator.h"
#include "util/secret_text.h"

namespace analyzer {

namespace {

// Between the phases of a run the analyzer and the indicator get a second to settle.
constexpr int PhasePauseMs = 1000;
// Shared by the run, which shows it as a warning, and by the connection check, which shows it as
// information.
const QString NotConnectedText = QStringLiteral("Индикатор не подключен.");

void ShowPhase(ProgrammingView& view, const QString& text) {
    view.SetRunStatus(text);
    // Repainted at once, because the exchange that follows would otherwise run before the new text
    // is drawn.
    view.RepaintWindow();
}

// Step 2 and 3 of a run and of the check: the type of the plugged indicator into the window.
bool ShowIndicatorType(const ProgrammingContext& context, ProgrammingView& view) {
    const auto type = ReadIndicatorType(context.link);
    if (ShownFailure(context, type)) {
        return false;
    }
    view.SetIndicatorType(IndicatorTypeText(type.value));
    return true;
}

bool TransferImage(const ProgrammingContext& context, ProgrammingView& view,
                   const IndicatorImage& image) {
    for (size_t index = 0; index < image.size(); ++index) {
        if (ShownFailure(context,
                         StoreTransferByte(context.link, static_cast<int>(index), image[index]))) {
            return false;
        }
        view.AdvanceRunProgress();
        view.RepaintWindow();
    }
    return true;
}

// Compares the indicator's bytes, read back into the transfer buffer, with the image; every
// difference is shown and the comparison goes on. Nullopt when an exchange failed.
std::optional<bool> VerifyImage(const ProgrammingContext& context, ProgrammingView& view,
                                const IndicatorImage& image) {
    bool same = true;
    for (size_t index = 0; index < image.size(); ++index) {
        const auto read = ReadTransferByte(context.link, static_cast<int>(index));
        if (ShownFailure(context, read)) {
            return std::nullopt;
        }
        if (read.value != image[index]) {
            same = false;
            view.SetRunStatusColor(clRed);
            view.SetRunStatus(QStringLiteral("Обнаружена ошибка"));
            view.SetRunProgress(0);
            ShowMessage(context,
                        VerificationMismatchText(static_cast<int>(index), image[index], read.value),
                        DialogType::Error);
        }
        view.AdvanceRunProgress();
        view.RepaintWindow();
    }
    return same;
}

} // namespace

bool AskProgrammingAccessCode(const ProgrammingContext& context) {
    // Wiped once checked, as the service code.
    QString answer =
        context.op.InputSecret(QStringLiteral("Ввод пароля"),
                               QStringLiteral("Пароль для входа в режим программирования:"));
    const bool granted =
        AccessCodeStore(context.accessCodesPath).Verify(AccessCode::Programming, answer);
    WipeText(answer);
    return granted;
}

ProgrammingResult ProgramIndicator(const ProgrammingContext& context, ProgrammingView& view,
                                   const ProgrammingEntries& entries) {
    view.SetRunStatus(QStringLiteral("  "));
    view.SetRunProgress(0);
    view.ShowRunProgress(true);
    view.SetRunStatusColor(clGreen);

    const auto connected = ReadIndicatorConnected(context.link);
    if (ShownFailure(context, connected)) {
        return ProgrammingResult::Stopped;
    }
    if (!connected.value) {
        ShowMessage(context, NotConnectedText, DialogType::Warning);
        return ProgrammingResult::Stopped;
    }
    if (!ShowIndicatorType(context, view)) {
        return ProgrammingResult::Stopped;
    }

    ShowPhase(view, QStringLiteral("Формирование массива"));
    const auto identity = ReadProgrammingEntries(entries);
    if (const auto* refusal = std::get_if<QString>(&identity)) {
        ShowMessage(context, *refusal, DialogType::Warning);
        return ProgrammingResult::Stopped;
    }
    const IndicatorImage image =
        FormIndicatorImage(std::get<IndicatorIdentity>(identity), context.clock.localDate());
    view.AdvanceRunProgress();
    PauseResponsively(context.clock, context.op, PhasePauseMs);

    ShowPhase(view, QStringLiteral("Передача массива"));
    if (!TransferImage(context, view, image)) {
        return ProgrammingResult::Stopped;
    }

    PauseResponsively(context.clock, context.op, PhasePauseMs);
    ShowPhase(view, QStringLiteral("Запись массива"));
    if (ShownFailure(context,
                     WriteTransferToIndicator(context.link, IndicatorWriteProgrammingTimes))) {
        return ProgrammingResult::Stopped;
    }

    PauseResponsively(context.clock, context.op, PhasePauseMs);
    ShowPhase(view, QStringLiteral("Чтение ПЗУ"));
    if (ShownFailure(context, ReadIndicatorToTransfer(context.link))) {
        return ProgrammingResult::Stopped;
    }

    PauseResponsively(context.clock, context.op, PhasePauseMs);
    view.SetRunStatus(QStringLiteral("Верификация данных"));
    const auto same = VerifyImage(context, view, image);
    if (!same) {
        return ProgrammingResult::Stopped;
    }

    context.op.SetStatus(QStringLiteral("Завершено."));
    view.SetRunStatus(QStringLiteral("Завершено"));
    context.op.Repaint();
    view.RepaintWindow();
    view.ShowRunProgress(false);
    if (!*same) {
        return ProgrammingResult::Mismatched;
    }
    ShowMessage(context, QStringLiteral("Завершено успешно"), DialogType::Information);
    return ProgrammingResult::Verified;
}

void SwitchIndicatorProgrammingMode(const ProgrammingContext& context, bool on) {
    // A link failure of the probe is shown by the probe and taken for an old analyzer.
    if (context.link.ProbeNewProtocolAlways()) {
        // Analyzers that know the relay take the RS485 adapter out of its configuration mode.
        if (ShownFailure(context, LeaveAdapterConfiguration(context.link))) {
            return;
        }
    }
    ShownFailure(context, SetIndicatorProgrammingMode(context.link, on));
}

void CheckIndicatorConnection(const ProgrammingContext& context, ProgrammingView& view) {
    const auto connected = ReadIndicatorConnected(context.link);
    if (ShownFailure(context, connected)) {
        return;
    }
    if (!connected.value) {
        ShowMessage(context, NotConnectedText, DialogType::Information);
        return;
    }
    if (!ShowIndicatorType(context, view)) {
        return;
    }
    ShowMessage(context, QStringLiteral("Индикатор подключен."), DialogType::Information);
}

QString IndicatorTypeText(IndicatorTypeCode type) {
    // Both parts are written in decimal with nothing between them: high 8 and low 5 give "AT85".
    return QStringLiteral("AT") + QString::number(type.high) + QString::number(type.low);
}

QString VerificationMismatchText(int index, uint8_t written, uint8_t read) {
    const auto hex = [](uint8_t byte) {
        // Two hexadecimal digits, padded with a zero and in capitals: 10 becomes "0A".
        return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    };
    // The address is decimal while the bytes are hexadecimal, the written one first: index 48,
    // written 1 and read 255 end in "48    01<>FF".
    return QStringLiteral("Обнаружена ошибка $Адр. ") + QString::number(index) +
           QStringLiteral("    ") + hex(written) + QStringLiteral("<>") + hex(read);
}

} // namespace analyzer
