#include "service/memory_clear.h"

#include "app/session.h"
#include "link/analyzer_commands.h"
#include "service/service_steps.h"

namespace analyzer {

namespace {

constexpr int RecordPages = 500;
constexpr int ClearSendWaitMs = 100;
constexpr int ClearStallMs = 100;
constexpr int ResetSendWaitMs = 200;
constexpr int ResetStallMs = 200;
constexpr uint8_t NotClearedByte = 255;

enum class PageResult { Cleared, NotCleared, LinkFailed, NotRecognised };

// Command 14 for one page. A link error is shown (the caller sets the status), a not-recognised
// reply gets the standard message.
PageResult ClearPage(Session& session, int page) {
    AnalyzerLink& link = session.link;
    link.Exchange(Cmd::ClearPage, static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page), 0,
                  ReplyLength::Short, ClearSendWaitMs, ClearStallMs);
    if (link.LinkError != LinkCode::None) {
        link.ShowLinkError();
        return PageResult::LinkFailed;
    }
    if (link.ReplyBuffer[2] == NotClearedByte && link.ReplyBuffer[3] == NotClearedByte) {
        return PageResult::NotCleared;
    }
    return link.IsRecognised(true) ? PageResult::Cleared : PageResult::NotRecognised;
}

void PageNotCleared(Session& session, const QString& text) {
    session.op.MessageDialog({}, text, DialogType::Error, DialogButtons::Ok);
}

bool Confirmed(Session& session, const QString& question) {
    return session.op.MessageDialog({}, question, DialogType::Confirmation,
                                    DialogButtons::OkNoCancel) == DialogResult::Ok;
}

} // namespace

void ClearAnalyzerMemory(Session& session) {
    Operator& op = session.op;
    if (!Confirmed(session, QStringLiteral("Очистка памяти анализатора! Вы уверены?"))) {
        op.SetProgressPosition(0);
        return;
    }
    if (!Confirmed(session,
                   QStringLiteral("Память анализатора будет очищена! Вы абсолютно уверены ?!"))) {
        return;
    }
    ShowStatusNow(session, QStringLiteral("Очистка памяти."));

    switch (ClearPage(session, 0)) {
    case PageResult::LinkFailed:
        ShowStatusNow(session, QStringLiteral("Ошибка!"));
        return;
    case PageResult::NotRecognised:
        return;
    case PageResult::NotCleared:
        PageNotCleared(session, QStringLiteral("Нулевая страница не очищена. Ошибка!"));
        return;
    case PageResult::Cleared:
        break;
    }
    ShowStatusNow(session, QStringLiteral("Нулевая страница очищена."));
    op.SetProgressMax(RecordPages - 1);
    op.SetProgressPosition(0);
    session.link.ProgressMode = ProgressModes::Ticks;

    for (int page = 1; page < RecordPages; ++page) {
        switch (ClearPage(session, page)) {
        case PageResult::LinkFailed:
            ShowStatusNow(session, QStringLiteral(" "));
            return;
        case PageResult::NotRecognised:
            return;
        case PageResult::NotCleared:
            PageNotCleared(session, QStringLiteral("Страница ") + QString::number(page) +
                                        QStringLiteral(" не очищена. Ошибка!"));
            return;
        case PageResult::Cleared:
            ShowStatusNow(session, QString::number(page) + QStringLiteral(" страница очищена."));
            op.AdvanceProgress(1);
            break;
        }
    }

    ShowStatusNow(session, QStringLiteral("Очистка памяти завершена."));
    if (session.link.ProbeNewProtocolAlways()) {
        session.link.Exchange(Cmd::RecordsCleared, 0, 0, 0, ReplyLength::Short, ResetSendWaitMs,
                              ResetStallMs);
        session.link.ShowLinkError();
    }
    op.SetProgressPosition(0);
}

} // namespace analyzer
