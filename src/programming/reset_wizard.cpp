/*
 * Carries out the five steps of resetting an indicator's initialization: enter the programming
 * mode, show the number, rewrite the memory, check that the indicator is unplugged, leave the
 * mode. RunResetStep picks the action from the step in ResetWizardState, while Back and Forward
 * just move that step. Step 3 does the real work: it reads the memory into state.image, refuses an
 * indicator with corrosion dates, zeroes the field record in the image and writes the image back
 * with the commands of the analyzer's generation. A link failure is shown through ShownFailure and
 * ends the step where it stands.
 */
#include "programming/reset_wizard.h"

#include "app/session.h"
#include "link/protocol_programming.h"
#include "link/protocol_records.h"
#include "programming/programming_steps.h"
#include "programming/responsive_pause.h"

namespace analyzer {

namespace {

// The analyzer is given time between the bytes of the transfer buffer, and a second to write
// the indicator.
constexpr int ByteReadPauseMs = 50;
// Paces the clearing of the image in memory, where nothing is exchanged with the analyzer; it sets
// how fast the progress bar moves.
constexpr int ByteClearPauseMs = 30;
constexpr int IndicatorWritePauseMs = 1000;
constexpr int LastIndex = IndicatorLayout::Size - 1;
// The last byte that is cleared; FieldRecordEnd itself is already outside the record.
constexpr int LastFieldRecordIndex = IndicatorLayout::FieldRecordEnd - 1;

const char* const Step1[] = {
    "Шаг 1. Подключение анализатора.",
    "",
    "Внимание! Данная операция возможна только для новых",
    "индикаторов коррозионных процессов.",
    "Сейчас будет произведен сброс инициализации ИКП.",
    "",
    "ИКП должен быть отключен от анализатора!",
    "Подключите анализатор к персональному компьютеру.",
    "",
    "Нажмите кнопку \"Ок\".",
    "На индикаторе анализатора должно появиться сообщение",
    "\"Программирование индикаторов\".",
    "Нажмите кнопку \"Вперед >\".",
};
const char* const Step2[] = {
    "Шаг 2. Подключение ИКП.",
    "",
    "Подключите ИКП к анализатору.",
    "Нажмите кнопку \"Ок\".",
    "После появления сообщения с идентификационным",
    "номером ИКП нажмите кнопку \"Вперед\"",
};
const char* const Step3[] = {
    "Шаг 3. Перепрограммирование ИКП.",
    "",
    "Нажмите кнопку \"Ок\".",
    "После появления сообщения \"Завершено\" нажмите",
    "кнопку \"Вперед\"",
};
const char* const Step4[] = {
    "Шаг 4. Отключение ИКП.",
    "",
    "Отключите ИКП от анализатора.",
    "Нажмите кнопку \"Ок\".",
    "После сообщения \"Отключен\" нажмите кнопку \"Вперед\"",
};
const char* const Step5[] = {
    "Шаг 5. Выключение режима программирования.",
    "",
    "Нажмите кнопку \"Ок\".",
    "После исчезновения сообщения на индикаторе анализатора",
    "\"Программирование индикаторов\" отключите анализатор от ПК",
    "и выключите питание анализатора, а затем нажмите кнопку \"Закрыть\".",
};

// The array's length is deduced, so lines can be added to a step's text without keeping a count.
template <size_t N>
QStringList Lines(const char* const (&lines)[N]) {
    QStringList list;
    for (const char* line : lines) {
        list << QString::fromUtf8(line);
    }
    return list;
}

void ShowStatus(ResetWizardView& view, const QString& text) {
    view.SetActionStatus(text);
    // Painted at once, because the next call is often an exchange or a pause during which the text
    // must already be seen.
    view.RepaintActionStatus();
}

void Pause(Session& session, int milliseconds) {
    PauseResponsively(session.clock, session.op, milliseconds);
}

void EnterProgrammingMode(Session& session) {
    // The failure is shown and the result dropped: the wizard's step does not depend on it, so the
    // engineer can press the button again.
    ShownFailure(session, SetIndicatorProgrammingMode(session.link, true));
}

void ShowIndicatorNumber(Session& session, ResetWizardView& view) {
    const auto connected = ReadIndicatorConnected(session.link);
    if (ShownFailure(session, connected)) {
        return;
    }
    // A missing indicator is not a link failure, so ShownFailure does not catch it; it is tested
    // before the buffer is filled.
    if (!connected.value) {
        ShowMessage(session, QStringLiteral("Индикатор не подключен."), DialogType::Information);
        return;
    }
    if (ShownFailure(session, ReadIndicatorToTransfer(session.link))) {
        return;
    }
    // A local image in which just the three number bytes get filled, the rest staying zero.
    // state.image is not touched, so step 3 takes nothing from here.
    IndicatorImage identity{};
    for (int i = PageOffset::IdNumber; i < PageOffset::IdNumber + 3; ++i) {
        const auto byte = ReadTransferByte(session.link, i);
        if (ShownFailure(session, byte)) {
            return;
        }
        identity[static_cast<size_t>(i)] = byte.value;
    }
    ShowStatus(view, QStringLiteral("ИН ИКП = ") + QString::number(IndicatorNumberOf(identity)));
}

// Reads the indicator's 64 bytes through the transfer buffer. The indicator is read afresh
// first: step 2 may have been skipped, and a buffer left from another indicator would carry that
// one's identity into this one.
bool ReadIndicatorImage(Session& session, ResetWizardView& view, IndicatorImage& image) {
    ShowStatus(view, QStringLiteral("Чтение данных ИКП"));
    view.SetActionProgressMax(LastIndex);
    view.SetActionProgress(0);
    // ReadTransferByte below reads the analyzer's buffer and not the indicator, so this copy has
    // to come first.
    if (ShownFailure(session, ReadIndicatorToTransfer(session.link))) {
        return false;
    }
    // An analyzer that did not take the indicator into its buffer leaves there what was before,
    // which step 3 would clear and write into this indicator in place of its own identity.
    if (!session.link.IsRecognised(true)) {
        return false;
    }
    for (int i = 0; i <= LastIndex; ++i) {
        const auto byte = ReadTransferByte(session.link, i);
        if (ShownFailure(session, byte)) {
            // The image may now be half new and half old. The caller stops on false, and the next
            // run reads again from byte 0.
            return false;
        }
        // With 50 ms after each of the 64 bytes, the pauses of one pass alone take 3.2 seconds.
        image[static_cast<size_t>(i)] = byte.value;
        view.AdvanceActionProgress();
        Pause(session, ByteReadPauseMs);
    }
    return true;
}

// Changes the image in memory alone; the indicator still holds its old record until the image is
// written back. Bytes from FieldRecordEnd on stay as they were read.
void ClearFieldRecord(Session& session, ResetWizardView& view, IndicatorImage& image) {
    view.SetActionProgress(0);
    ShowStatus(view, QStringLiteral("Модификация данных"));
    view.SetActionProgressMax(LastFieldRecordIndex);
    view.SetActionProgress(0);
    for (int i = 0; i <= LastFieldRecordIndex; ++i) {
        image[static_cast<size_t>(i)] = 0;
        view.AdvanceActionProgress();
        Pause(session, ByteClearPauseMs);
    }
    view.SetActionProgress(0);
}

// Fills the transfer buffer with the image through the given store command.
template <typename Store>
bool PassImage(Session& session, ResetWizardView& view, const IndicatorImage& image, Store store) {
    ShowStatus(view, QStringLiteral("Передача данных в анализатор"));
    view.SetActionProgressMax(LastIndex);
    view.SetActionProgress(0);
    for (int i = 0; i <= LastIndex; ++i) {
        if (ShownFailure(session, store(session.link, i, image[static_cast<size_t>(i)]))) {
            // The buffer is now partly filled. Both callers return on false before giving the
            // write command, so a mixed image does not reach the indicator.
            return false;
        }
        view.AdvanceActionProgress();
        Pause(session, ByteReadPauseMs);
    }
    view.SetActionProgress(0);
    return true;
}

// A difference and a link failure are kept apart because the older analyzers' path goes on after
// the first and stops at the second.
enum class Comparison { Same, Differs, Failed };

// Compares the bytes the read command gives with the image, stopping at the first difference
// (shown).
template <typename Read>
Comparison CompareImage(Session& session, ResetWizardView& view, const IndicatorImage& image,
                        Read read) {
    for (int i = 0; i <= LastIndex; ++i) {
        const uint8_t expected = image[static_cast<size_t>(i)];
        // The expected byte is passed along because ReadTransferByteNewer takes it; the other
        // readers are wrapped in lambdas that ignore it.
        const auto byte = read(session.link, i, expected);
        if (ShownFailure(session, byte)) {
            return Comparison::Failed;
        }
        if (byte.value != expected) {
            ShowMessage(session, ResetMismatchText(expected, byte.value), DialogType::Error);
            return Comparison::Differs;
        }
        // Only moves the bar forward; callers set it to zero before the comparison.
        view.AdvanceActionProgress();
        Pause(session, ByteReadPauseMs);
    }
    return Comparison::Same;
}

// Older analyzers: a difference after writing is shown, and the step still ends "Завершено".
bool WriteBackOlder(Session& session, ResetWizardView& view, const IndicatorImage& image) {
    if (!PassImage(session, view, image, StoreTransferByte)) {
        return false;
    }
    ShowStatus(view, QStringLiteral("Запись данных в ИКП"));
    if (ShownFailure(session, WriteTransferToIndicator(session.link, IndicatorWriteResetTimes))) {
        return false;
    }
    // The indicator needs this time to finish writing; reading it back earlier could compare bytes
    // that are not yet stored.
    Pause(session, IndicatorWritePauseMs);
    ShowStatus(view, QStringLiteral("Проверка"));
    // The buffer still holds the bytes that PassImage put there. Without this fresh read from the
    // indicator, the comparison would check the image against itself.
    if (ShownFailure(session, ReadIndicatorToTransfer(session.link))) {
        return false;
    }
    view.SetActionProgress(0);
    const auto read = [](AnalyzerLink& link, int index, uint8_t) {
        return ReadTransferByte(link, index);
    };
    // Differs passes on purpose: CompareImage has already shown it, and the step goes on to its
    // end.
    if (CompareImage(session, view, image, read) == Comparison::Failed) {
        return false;
    }
    view.SetActionProgress(0);
    return true;
}

// Newer analyzers check the buffer before writing and the indicator after; a difference stops.
bool WriteBackNewer(Session& session, ResetWizardView& view, const IndicatorImage& image) {
    if (!PassImage(session, view, image, StoreTransferByteNewer)) {
        return false;
    }
    ShowStatus(view, QStringLiteral("Проверка содержимого буфера"));
    // A wrong byte in the buffer is caught here while the indicator is still unwritten, so
    // stopping leaves its memory as it was.
    if (CompareImage(session, view, image, ReadTransferByteNewer) != Comparison::Same) {
        view.SetActionProgress(0);
        return false;
    }
    view.SetActionProgress(0);
    ShowStatus(view, QStringLiteral("Запись данных в ИКП"));
    if (ShownFailure(session, WriteTransferToIndicatorNewer(session.link))) {
        return false;
    }
    Pause(session, IndicatorWritePauseMs);
    ShowStatus(view, QStringLiteral("Проверка"));
    // Reads straight from the indicator, so no copy back into the buffer is needed before this
    // check, unlike in WriteBackOlder.
    const auto read = [](AnalyzerLink& link, int index, uint8_t) {
        return ReadIndicatorByteNewer(link, index);
    };
    if (CompareImage(session, view, image, read) != Comparison::Same) {
        view.SetActionProgress(0);
        return false;
    }
    view.SetActionProgress(0);
    return true;
}

void ResetIndicator(Session& session, ResetWizardView& view, ResetWizardState& state) {
    // A reference, so the bytes read and then cleared stay in the wizard's state after the step
    // ends.
    IndicatorImage& image = state.image;
    if (!ReadIndicatorImage(session, view, image)) {
        return;
    }
    // Tested before ClearFieldRecord and before anything is written: an indicator that has
    // recorded corrosion must keep that record.
    if (HoldsCorrosionDates(image)) {
        ShowMessage(
            session,
            QStringLiteral("ИКП имеет скорродировавшие элементы индикации.$Сброс инициализации "
                           "невозможен.$Отключите ИКП от анализатора, анализатор - от ПК $и "
                           "выключите анализатор для отмены режима."),
            DialogType::Error);
        // Tells the caller why the step ended; RunResetStep clears it at the start of the next
        // run.
        state.corroded = true;
        return;
    }
    ClearFieldRecord(session, view, image);

    // The image is complete in memory by now and PassImage refills the whole buffer afterwards, so
    // the write does not rely on what the buffer holds after the probe.
    const auto generation = ProbeTransferCommandSet(session.link);
    if (ShownFailure(session, generation)) {
        return;
    }
    const bool written = generation.value == TransferCommandSet::Older
                             ? WriteBackOlder(session, view, image)
                             : WriteBackNewer(session, view, image);
    // When writing back fails, the status keeps naming the phase that was reached.
    if (written) {
        ShowStatus(view, QStringLiteral("Завершено"));
    }
}

// The reverse of step 2's test: here a connected indicator is the error and its absence the wanted
// result. The status is set in both cases, but not after a link failure.
void CheckIndicatorUnplugged(Session& session, ResetWizardView& view) {
    const auto connected = ReadIndicatorConnected(session.link);
    if (ShownFailure(session, connected)) {
        return;
    }
    if (connected.value) {
        ShowStatus(view, QStringLiteral("Подключен"));
        // An error: the indicator should have been unplugged by now.
        ShowMessage(session, QStringLiteral("Индикатор подключен."), DialogType::Error);
    } else {
        ShowStatus(view, QStringLiteral("Отключен"));
    }
}

void LeaveProgrammingMode(Session& session) {
    ShownFailure(session, SetIndicatorProgrammingMode(session.link, false));
}

} // namespace

void ResetWizardState::Back() {
    // Stays on the first step, so the step number cannot leave the range that the switches below
    // know.
    if (step > FirstStep) {
        --step;
    }
}

void ResetWizardState::Forward() {
    // Stays on the last step in the same way. Whether the current step's action was run is not
    // asked.
    if (step < LastStep) {
        ++step;
    }
}

QStringList ResetStepInstructions(int step) {
    switch (step) {
    case 1:
        return Lines(Step1);
    case 2:
        return Lines(Step2);
    case 3:
        return Lines(Step3);
    case 4:
        return Lines(Step4);
    case 5:
        return Lines(Step5);
    default:
        // An unknown step gives an empty list, just as RunResetStep does nothing for it.
        return {};
    }
}

void RunResetStep(Session& session, ResetWizardView& view, ResetWizardState& state) {
    // Cleared before any step, so the flag speaks of this run alone and a refusal from an earlier
    // indicator does not linger.
    state.corroded = false;
    switch (state.step) {
    case 1:
        EnterProgrammingMode(session);
        break;
    case 2:
        ShowIndicatorNumber(session, view);
        break;
    case 3:
        ResetIndicator(session, view, state);
        break;
    case 4:
        CheckIndicatorUnplugged(session, view);
        break;
    case 5:
        LeaveProgrammingMode(session);
        break;
    default:
        break;
    }
}

QString ResetMismatchText(uint8_t written, uint8_t read) {
    // Both bytes appear in decimal, the written one first: 18 and 255 end the message as "18
    // 255".
    return QStringLiteral("Обнаружена ошибка. ") + QString::number(written) + QStringLiteral("  ") +
           QString::number(read);
}

} // namespace analyzer
