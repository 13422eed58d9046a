#include "database/analyzer_write.h"

#include "database/database_context.h"
#include "database/database_state.h"
#include "database/operation_steps.h"
#include "database/record_page.h"
#include "link/analyzer_link.h"
#include "link/protocol_records.h"
#include "util/clock.h"
#include "util/operation_pause.h"
#include "util/operator.h"

namespace analyzer {

namespace {

constexpr int StepPauseMs = 1000;

QString checkedStatus(int page) {
    return QStringLiteral("Проверена запись: ") + QString::number(page);
}

// A command the analyzer answers as unknown did not happen: going on would store a page that
// is not the record, or count one that is not there, and report it done.
bool Carried(AnalyzerLink& link, const Answer<void>& answer) {
    if (!answer.ok()) {
        return false;
    }
    // IsRecognised is consulted just when the exchange succeeded but the reply was not recognised;
    // its answer then decides whether the sequence goes on.
    return answer.recognised || link.IsRecognised(true);
}

} // namespace

void WriteRecordToAnalyzer(const DatabaseContext& context, uint32_t idNumber, int tableRow) {
    AnalyzerLink& link = context.link;
    Operator& op = context.op;
    const bool newCommandSet = link.ProbeNewProtocolAlways();
    bool update = false;

    op.SetProgressMax(499);
    op.SetProgressPosition(0);
    ShowStepStatus(context, QStringLiteral("Поиск индикатора в анализаторе ..."));
    PauseRepainting(context.clock, context.op, StepPauseMs);
    int target = -1;
    for (int page = 0; page < RecordPageCount; ++page) {
        const Answer<uint32_t> number = ReadPageIdNumber(link, page);
        if (!number.ok()) {
            return;
        }
        op.SetProgressPosition(static_cast<uint32_t>(page));
        ShowStepStatus(context, checkedStatus(page));
        if (number.value == idNumber) {
            target = page;
            break;
        }
    }
    op.SetProgressPosition(0);

    if (target >= 0) {
        ShowStepStatus(context, QString());
        op.MessageDialog(
            {}, QStringLiteral("Данные ИКП с указанным номером уже имеются в анализаторе."),
            DialogType::Information, DialogButtons::Ok);
        if (op.MessageDialog({}, QStringLiteral("Вы хотите обновить данные?"),
                             DialogType::Confirmation,
                             DialogButtons::OkNoCancel) != DialogResult::Ok) {
            return;
        }
        update = true;
    } else {
        ShowStepStatus(context, QStringLiteral("Поиск свободного места в анализаторе ..."));
        PauseRepainting(context.clock, context.op, StepPauseMs);
        for (int page = 0; page < RecordPageCount; ++page) {
            const Answer<uint32_t> number = ReadPageIdNumber(link, page);
            if (!number.ok()) {
                return;
            }
            ShowStepStatus(context, checkedStatus(page));
            if (number.value == 0) {
                target = page;
                PauseRepainting(context.clock, context.op, StepPauseMs);
                break;
            }
        }
    }
    if (target < 0) {
        ShowStepStatus(context, QString());
        op.MessageDialog({}, QStringLiteral("Свободного места в анализаторе нет!"),
                         DialogType::Warning, DialogButtons::Ok);
        return;
    }

    ShowStepStatus(context, (update ? QStringLiteral("Обновление страницы № ")
                                    : QStringLiteral("Найдена свободная страница № ")) +
                                QString::number(target));
    PauseRepainting(context.clock, context.op, StepPauseMs);

    const RecordPage page = PageFromRecord(context.state.IndicatorBase[tableRow]);
    ShowStepStatus(context, QStringLiteral("Запись данных в анализатор ..."));
    PauseRepainting(context.clock, context.op, StepPauseMs);
    op.SetProgressMax(63);
    op.SetProgressPosition(0);
    for (int i = 0; i < RecordPageSize; ++i) {
        if (!Carried(link, StoreTransferByte(link, i, page[static_cast<size_t>(i)]))) {
            return; // the page keeps its old content: the buffer is never stored
        }
        op.SetProgressPosition(static_cast<uint32_t>(i));
    }
    op.SetProgressPosition(0);
    if (!Carried(link, StoreTransferInPage(link, target))) {
        return;
    }
    if (newCommandSet && !update) {
        if (!Carried(link, CountRecordStored(link)) ||
            !Carried(link, MarkPageActive(link, target, true))) {
            return;
        }
    }
    ShowStepStatus(context, QStringLiteral("Завершено"));
}

void WriteSelectedRecordToAnalyzer(const DatabaseContext& context) {
    const int row = context.state.SelectedRow;
    WriteRecordToAnalyzer(context, context.state.IndicatorBase[row].IdNumber, row);
    if (context.link.LinkError() != 0) {
        context.link.ShowLinkError();
    }
}

} // namespace analyzer
