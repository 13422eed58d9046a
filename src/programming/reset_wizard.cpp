#include "programming/reset_wizard.h"

#include "link/analyzer_link.h"
#include "link/protocol_programming.h"
#include "link/protocol_records.h"
#include "programming/programming_context.h"
#include "programming/programming_steps.h"
#include "programming/responsive_pause.h"
#include "util/clock.h"
#include "util/operator.h"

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

void Pause(const ProgrammingContext& context, int milliseconds) {
    PauseResponsively(context.clock, context.op, milliseconds);
}

void EnterProgrammingMode(const ProgrammingContext& context) {
    ShownFailure(context, SetIndicatorProgrammingMode(context.link, true));
}

void ShowIndicatorNumber(const ProgrammingContext& context, ResetWizardView& view) {
    const auto connected = ReadIndicatorConnected(context.link);
    if (ShownFailure(context, connected)) {
        return;
    }
    if (!connected.value) {
        ShowMessage(context, QStringLiteral("Индикатор не подключен."), DialogType::Information);
        return;
    }
    if (ShownFailure(context, ReadIndicatorToTransfer(context.link))) {
        return;
    }
    IndicatorImage identity{};
    for (int i = PageOffset::IdNumber; i < PageOffset::IdNumber + 3; ++i) {
        const auto byte = ReadTransferByte(context.link, i);
        if (ShownFailure(context, byte)) {
            return;
        }
        identity[static_cast<size_t>(i)] = byte.value;
    }
    ShowStatus(view, QStringLiteral("ИН ИКП = ") + QString::number(IndicatorNumberOf(identity)));
}

// Reads the indicator's 64 bytes through the transfer buffer. The indicator is read afresh
// first: step 2 may have been skipped, and a buffer left from another indicator would carry that
// one's identity into this one.
bool ReadIndicatorImage(const ProgrammingContext& context, ResetWizardView& view,
                        IndicatorImage& image) {
    ShowStatus(view, QStringLiteral("Чтение данных ИКП"));
    view.SetActionProgressMax(LastIndex);
    view.SetActionProgress(0);
    if (ShownFailure(context, ReadIndicatorToTransfer(context.link))) {
        return false;
    }
    // An analyzer that did not take the indicator into its buffer leaves there what was before,
    // which step 3 would clear and write into this indicator in place of its own identity.
    if (!context.link.IsRecognised(true)) {
        return false;
    }
    for (int i = 0; i <= LastIndex; ++i) {
        const auto byte = ReadTransferByte(context.link, i);
        if (ShownFailure(context, byte)) {
            return false;
        }
        image[static_cast<size_t>(i)] = byte.value;
        view.AdvanceActionProgress();
        Pause(context, ByteReadPauseMs);
    }
    return true;
}

void ClearFieldRecord(const ProgrammingContext& context, ResetWizardView& view,
                      IndicatorImage& image) {
    view.SetActionProgress(0);
    ShowStatus(view, QStringLiteral("Модификация данных"));
    view.SetActionProgressMax(LastFieldRecordIndex);
    view.SetActionProgress(0);
    for (int i = 0; i <= LastFieldRecordIndex; ++i) {
        image[static_cast<size_t>(i)] = 0;
        view.AdvanceActionProgress();
        Pause(context, ByteClearPauseMs);
    }
    view.SetActionProgress(0);
}

// Fills the transfer buffer with the image through the given store command.
template <typename Store>
bool PassImage(const ProgrammingContext& context, ResetWizardView& view,
               const IndicatorImage& image, Store store) {
    ShowStatus(view, QStringLiteral("Передача данных в анализатор"));
    view.SetActionProgressMax(LastIndex);
    view.SetActionProgress(0);
    for (int i = 0; i <= LastIndex; ++i) {
        if (ShownFailure(context, store(context.link, i, image[static_cast<size_t>(i)]))) {
            return false;
        }
        view.AdvanceActionProgress();
        Pause(context, ByteReadPauseMs);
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
Comparison CompareImage(const ProgrammingContext& context, ResetWizardView& view,
                        const IndicatorImage& image, Read read) {
    for (int i = 0; i <= LastIndex; ++i) {
        const uint8_t expected = image[static_cast<size_t>(i)];
        const auto byte = read(context.link, i, expected);
        if (ShownFailure(context, byte)) {
            return Comparison::Failed;
        }
        if (byte.value != expected) {
            ShowMessage(context, ResetMismatchText(expected, byte.value), DialogType::Error);
            return Comparison::Differs;
        }
        view.AdvanceActionProgress();
        Pause(context, ByteReadPauseMs);
    }
    return Comparison::Same;
}

// Older analyzers: a difference after writing is shown, and the step still ends "Завершено".
bool WriteBackOlder(const ProgrammingContext& context, ResetWizardView& view,
                    const IndicatorImage& image) {
    if (!PassImage(context, view, image, StoreTransferByte)) {
        return false;
    }
    ShowStatus(view, QStringLiteral("Запись данных в ИКП"));
    if (ShownFailure(context, WriteTransferToIndicator(context.link, IndicatorWriteResetTimes))) {
        return false;
    }
    Pause(context, IndicatorWritePauseMs);
    ShowStatus(view, QStringLiteral("Проверка"));
    if (ShownFailure(context, ReadIndicatorToTransfer(context.link))) {
        return false;
    }
    view.SetActionProgress(0);
    const auto read = [](AnalyzerLink& link, int index, uint8_t) {
        return ReadTransferByte(link, index);
    };
    if (CompareImage(context, view, image, read) == Comparison::Failed) {
        return false;
    }
    view.SetActionProgress(0);
    return true;
}

// Newer analyzers check the buffer before writing and the indicator after; a difference stops.
bool WriteBackNewer(const ProgrammingContext& context, ResetWizardView& view,
                    const IndicatorImage& image) {
    if (!PassImage(context, view, image, StoreTransferByteNewer)) {
        return false;
    }
    ShowStatus(view, QStringLiteral("Проверка содержимого буфера"));
    if (CompareImage(context, view, image, ReadTransferByteNewer) != Comparison::Same) {
        view.SetActionProgress(0);
        return false;
    }
    view.SetActionProgress(0);
    ShowStatus(view, QStringLiteral("Запись данных в ИКП"));
    if (ShownFailure(context, WriteTransferToIndicatorNewer(context.link))) {
        return false;
    }
    Pause(context, IndicatorWritePauseMs);
    ShowStatus(view, QStringLiteral("Проверка"));
    const auto read = [](AnalyzerLink& link, int index, uint8_t) {
        return ReadIndicatorByteNewer(link, index);
    };
    if (CompareImage(context, view, image, read) != Comparison::Same) {
        view.SetActionProgress(0);
        return false;
    }
    view.SetActionProgress(0);
    return true;
}

void ResetIndicator(const ProgrammingContext& context, ResetWizardView& view,
                    ResetWizardState& state) {
    IndicatorImage& image = state.image;
    if (!ReadIndicatorImage(context, view, image)) {
        return;
    }
    if (HoldsCorrosionDates(image)) {
        ShowMessage(
            context,
            QStringLiteral("ИКП имеет скорродировавшие элементы индикации.$Сброс инициализации "
                           "невозможен.$Отключите ИКП от анализатора, анализатор - от ПК $и "
                           "выключите анализатор для отмены режима."),
            DialogType::Error);
        state.corroded = true;
        return;
    }
    ClearFieldRecord(context, view, image);

    const auto generation = ProbeTransferCommandSet(context.link);
    if (ShownFailure(context, generation)) {
        return;
    }
    const bool written = generation.value == TransferCommandSet::Older
                             ? WriteBackOlder(context, view, image)
                             : WriteBackNewer(context, view, image);
    if (written) {
        ShowStatus(view, QStringLiteral("Завершено"));
    }
}

void CheckIndicatorUnplugged(const ProgrammingContext& context, ResetWizardView& view) {
    const auto connected = ReadIndicatorConnected(context.link);
    if (ShownFailure(context, connected)) {
        return;
    }
    if (connected.value) {
        ShowStatus(view, QStringLiteral("Подключен"));
        // An error: the indicator should have been unplugged by now.
        ShowMessage(context, QStringLiteral("Индикатор подключен."), DialogType::Error);
    } else {
        ShowStatus(view, QStringLiteral("Отключен"));
    }
}

void LeaveProgrammingMode(const ProgrammingContext& context) {
    ShownFailure(context, SetIndicatorProgrammingMode(context.link, false));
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

void RunResetStep(const ProgrammingContext& context, ResetWizardView& view,
                  ResetWizardState& state) {
    state.corroded = false;
    switch (state.step) {
    case 1:
        EnterProgrammingMode(context);
        break;
    case 2:
        ShowIndicatorNumber(context, view);
        break;
    case 3:
        ResetIndicator(context, view, state);
        break;
    case 4:
        CheckIndicatorUnplugged(context, view);
        break;
    case 5:
        LeaveProgrammingMode(context);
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
