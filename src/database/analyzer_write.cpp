#include "database/analyzer_write.h"

#include "app/session.h"
#include "database/operation_steps.h"
#include "database/record_page.h"
#include "link/analyzer_commands.h"

namespace analyzer {

namespace {

constexpr int StepPauseMs = 1000;

// Reads the number stored in a page; false when the exchange failed.
bool readPageNumber(Session& session, int page) {
    session.link.Exchange(Cmd::ReadPageIdNumber, HighByte(page), LowByte(page), 0,
                          ReplyLength::Short, 200, 100);
    return session.link.LinkError == 0;
}

QString checkedStatus(int page) {
    return QStringLiteral("Проверена запись: ") + QString::number(page);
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
    session.clock.pause(StepPauseMs);
    int target = -1;
    for (int page = 0; page < RecordPageCount; ++page) {
        if (!readPageNumber(session, page)) {
            return;
        }
        op.SetProgressPosition(static_cast<uint32_t>(page));
        ShowStepStatus(session, checkedStatus(page));
        if (link.Reply24() == idNumber) {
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
        session.clock.pause(StepPauseMs);
        for (int page = 0; page < RecordPageCount; ++page) {
            if (!readPageNumber(session, page)) {
                return;
            }
            ShowStepStatus(session, checkedStatus(page));
            if (link.Reply24() == 0) {
                target = page;
                session.clock.pause(StepPauseMs);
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
    session.clock.pause(StepPauseMs);

    const RecordPage page = PageFromRecord(session.database.IndicatorBase[tableRow]);
    ShowStepStatus(session, QStringLiteral("Запись данных в анализатор ..."));
    session.clock.pause(StepPauseMs);
    op.SetProgressMax(63);
    op.SetProgressPosition(0);
    for (int i = 0; i < RecordPageSize; ++i) {
        link.Exchange(Cmd::StoreTransferByte, 0, static_cast<uint8_t>(i),
                      page[static_cast<size_t>(i)], ReplyLength::Short, 200, 100);
        if (link.LinkError != 0) {
            return; // the page keeps its old content: the buffer is never stored
        }
        op.SetProgressPosition(static_cast<uint32_t>(i));
    }
    op.SetProgressPosition(0);
    link.Exchange(Cmd::StoreTransferInPage, HighByte(target), LowByte(target), 0,
                  ReplyLength::Short, 200, 100);
    if (link.LinkError != 0) {
        return;
    }
    if (newCommandSet && !update) {
        link.Exchange(Cmd::RecordStored, 0, 0, 0, ReplyLength::Short, 200, 100);
        if (link.LinkError != 0) {
            return;
        }
        link.Exchange(Cmd::MarkPageActive, HighByte(target), LowByte(target), 1, ReplyLength::Short,
                      200, 200);
        if (link.LinkError != 0) {
            return;
        }
    }
    ShowStepStatus(session, QStringLiteral("Завершено"));
}

void WriteSelectedRecordToAnalyzer(Session& session) {
    const int row = session.database.SelectedRow;
    WriteRecordToAnalyzer(session, session.database.IndicatorBase[row].IdNumber, row);
    if (session.link.LinkError != 0) {
        session.link.ShowLinkError();
    }
}

} // namespace analyzer
