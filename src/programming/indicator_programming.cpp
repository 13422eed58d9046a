#include "programming/indicator_programming.h"

#include "app/access_codes.h"
#include "app/session.h"
#include "link/protocol_adapter.h"
#include "link/protocol_records.h"
#include "programming/indicator_image.h"
#include "programming/programming_steps.h"
#include "programming/responsive_pause.h"
#include "util/secret_text.h"

namespace analyzer {

namespace {

// Between the phases of a run the analyzer and the indicator get a second to settle.
constexpr int PhasePauseMs = 1000;
const QString NotConnectedText = QStringLiteral("Индикатор не подключен.");

void ShowPhase(ProgrammingView& view, const QString& text) {
    view.SetRunStatus(text);
    view.RepaintWindow();
}

// Step 2 and 3 of a run and of the check: the type of the plugged indicator into the window.
bool ShowIndicatorType(Session& session, ProgrammingView& view) {
    const auto type = ReadIndicatorType(session.link);
    if (ShownFailure(session, type)) {
        return false;
    }
    view.SetIndicatorType(IndicatorTypeText(type.value));
    return true;
}

bool TransferImage(Session& session, ProgrammingView& view, const IndicatorImage& image) {
    for (size_t index = 0; index < image.size(); ++index) {
        if (ShownFailure(session,
                         StoreTransferByte(session.link, static_cast<int>(index), image[index]))) {
            return false;
        }
        view.AdvanceRunProgress();
        view.RepaintWindow();
    }
    return true;
}

// Compares the indicator's bytes, read back into the transfer buffer, with the image; every
// difference is shown and the comparison goes on. Nullopt when an exchange failed.
std::optional<bool> VerifyImage(Session& session, ProgrammingView& view,
                                const IndicatorImage& image) {
    bool same = true;
    for (size_t index = 0; index < image.size(); ++index) {
        const auto read = ReadTransferByte(session.link, static_cast<int>(index));
        if (ShownFailure(session, read)) {
            return std::nullopt;
        }
        if (read.value != image[index]) {
            same = false;
            view.SetRunStatusColor(clRed);
            view.SetRunStatus(QStringLiteral("Обнаружена ошибка"));
            view.SetRunProgress(0);
            ShowMessage(session,
                        VerificationMismatchText(static_cast<int>(index), image[index], read.value),
                        DialogType::Error);
        }
        view.AdvanceRunProgress();
        view.RepaintWindow();
    }
    return same;
}

} // namespace

bool AskProgrammingAccessCode(Session& session) {
    // Wiped once checked, as the service code.
    QString answer =
        session.op.InputSecret(QStringLiteral("Ввод пароля"),
                               QStringLiteral("Пароль для входа в режим программирования:"));
    const bool granted =
        AccessCodeStore(session.paths.AccessCodesPath).Verify(AccessCode::Programming, answer);
    WipeText(answer);
    return granted;
}

ProgrammingResult ProgramIndicator(Session& session, ProgrammingView& view,
                                   const ProgrammingEntries& entries) {
    view.SetRunStatus(QStringLiteral("  "));
    view.SetRunProgress(0);
    view.ShowRunProgress(true);
    view.SetRunStatusColor(clGreen);

    const auto connected = ReadIndicatorConnected(session.link);
    if (ShownFailure(session, connected)) {
        return ProgrammingResult::Stopped;
    }
    if (!connected.value) {
        ShowMessage(session, NotConnectedText, DialogType::Warning);
        return ProgrammingResult::Stopped;
    }
    if (!ShowIndicatorType(session, view)) {
        return ProgrammingResult::Stopped;
    }

    ShowPhase(view, QStringLiteral("Формирование массива"));
    const auto identity = ReadProgrammingEntries(entries);
    if (const auto* refusal = std::get_if<QString>(&identity)) {
        ShowMessage(session, *refusal, DialogType::Warning);
        return ProgrammingResult::Stopped;
    }
    const IndicatorImage image =
        FormIndicatorImage(std::get<IndicatorIdentity>(identity), session.clock.localDate());
    view.AdvanceRunProgress();
    PauseResponsively(session.clock, session.op, PhasePauseMs);

    ShowPhase(view, QStringLiteral("Передача массива"));
    if (!TransferImage(session, view, image)) {
        return ProgrammingResult::Stopped;
    }

    PauseResponsively(session.clock, session.op, PhasePauseMs);
    ShowPhase(view, QStringLiteral("Запись массива"));
    if (ShownFailure(session,
                     WriteTransferToIndicator(session.link, IndicatorWriteProgrammingTimes))) {
        return ProgrammingResult::Stopped;
    }

    PauseResponsively(session.clock, session.op, PhasePauseMs);
    ShowPhase(view, QStringLiteral("Чтение ПЗУ"));
    if (ShownFailure(session, ReadIndicatorToTransfer(session.link))) {
        return ProgrammingResult::Stopped;
    }

    PauseResponsively(session.clock, session.op, PhasePauseMs);
    view.SetRunStatus(QStringLiteral("Верификация данных"));
    const auto same = VerifyImage(session, view, image);
    if (!same) {
        return ProgrammingResult::Stopped;
    }

    session.op.SetStatus(QStringLiteral("Завершено."));
    view.SetRunStatus(QStringLiteral("Завершено"));
    session.op.Repaint();
    view.RepaintWindow();
    view.ShowRunProgress(false);
    if (!*same) {
        return ProgrammingResult::Mismatched;
    }
    ShowMessage(session, QStringLiteral("Завершено успешно"), DialogType::Information);
    return ProgrammingResult::Verified;
}

void SwitchIndicatorProgrammingMode(Session& session, bool on) {
    // A link failure of the probe is shown by the probe and taken for an old analyzer.
    if (session.link.ProbeNewProtocolAlways()) {
        // Analyzers that know the relay take the RS485 adapter out of its configuration mode.
        if (ShownFailure(session, LeaveAdapterConfiguration(session.link))) {
            return;
        }
    }
    ShownFailure(session, SetIndicatorProgrammingMode(session.link, on));
}

void CheckIndicatorConnection(Session& session, ProgrammingView& view) {
    const auto connected = ReadIndicatorConnected(session.link);
    if (ShownFailure(session, connected)) {
        return;
    }
    if (!connected.value) {
        ShowMessage(session, NotConnectedText, DialogType::Information);
        return;
    }
    if (!ShowIndicatorType(session, view)) {
        return;
    }
    ShowMessage(session, QStringLiteral("Индикатор подключен."), DialogType::Information);
}

QString IndicatorTypeText(IndicatorTypeCode type) {
    return QStringLiteral("AT") + QString::number(type.high) + QString::number(type.low);
}

QString VerificationMismatchText(int index, uint8_t written, uint8_t read) {
    const auto hex = [](uint8_t byte) {
        return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    };
    return QStringLiteral("Обнаружена ошибка $Адр. ") + QString::number(index) +
           QStringLiteral("    ") + hex(written) + QStringLiteral("<>") + hex(read);
}

} // namespace analyzer
