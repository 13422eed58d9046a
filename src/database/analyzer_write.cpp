#include "database/analyzer_write.h"

#include "app/session.h"
#include "database/operation_steps.h"
#include "database/record_page.h"
#include "link/protocol_records.h"
#include "util/operation_pause.h"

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
    return answer.recognised || link.IsRecognised(true);
}

} // namespace

void WriteRecordToAnalyzer(Session& session, uint32_t idNumber, int tableRow) {
    AnalyzerLink& link = session.link;
    Operator& op = session.op;
    const bool newCommandSet = link.ProbeNewProtocolAlways();
    bool update = false;

    op.SetProgressMax(499);
    op.SetProgressPosition(0);
    ShowStepStatus(session, QStringLiteral("Поиск индикатора в анализаторе ..."));
    PauseRepainting(session.clock, session.op, StepPauseMs);
    int target = -1;
    for (int page = 0; page < RecordPageCount; ++page) {
        const Answer<uint32_t> number = ReadPageIdNumber(link, page);
        if (!number.ok()) {
            return;
        }
        op.SetProgressPosition(static_cast<uint32_t>(page));
        ShowStepStatus(session, checkedStatus(page));
        if (number.value == idNumber) {
            target = page;
            break;
        }
    }
    op.SetProgressPosition(0);

    if (target >= 0) {
        ShowStepStatus(session, QString());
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
        ShowStepStatus(session, QStringLiteral("Поиск свободного места в анализаторе ..."));
        PauseRepainting(session.clock, session.op, StepPauseMs);
        for (int page = 0; page < RecordPageCount; ++page) {
            const Answer<uint32_t> number = ReadPageIdNumber(link, page);
            if (!number.ok()) {
                return;
            }
            ShowStepStatus(session, checkedStatus(page));
            if (number.value == 0) {
                target = page;
                PauseRepainting(session.clock, session.op, StepPauseMs);
                break;
            }
        }
    }
    if (target < 0) {
        ShowStepStatus(session, QString());
        op.MessageDialog({}, QStringLiteral("Свободного места в анализаторе нет!"),
                         DialogType::Warning, DialogButtons::Ok);
        return;
    }

    ShowStepStatus(session, (update ? QStringLiteral("Обновление страницы № ")
                                    : QStringLiteral("Найдена свободная страница № ")) +
                                QString::number(target));
    PauseRepainting(session.clock, session.op, StepPauseMs);

    const RecordPage page = PageFromRecord(session.database.IndicatorBase[tableRow]);
    ShowStepStatus(session, QStringLiteral("Запись данных в анализатор ..."));
    PauseRepainting(session.clock, session.op, StepPauseMs);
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
    ShowStepStatus(session, QStringLiteral("Завершено"));
}

void WriteSelectedRecordToAnalyzer(Session& session) {
    const int row = session.database.SelectedRow;
    WriteRecordToAnalyzer(session, session.database.IndicatorBase[row].IdNumber, row);
    if (session.link.LinkError() != 0) {
        session.link.ShowLinkError();
    }
}

} // namespace analyzer
