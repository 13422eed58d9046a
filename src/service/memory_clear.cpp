#include "service/memory_clear.h"

#include "app/session.h"
#include "link/protocol_records.h"
#include "service/service_steps.h"

namespace analyzer {

namespace {

enum class PageResult { Cleared, NotCleared, LinkFailed, NotRecognised };

// Command 14 for one page. A link error is shown (the caller sets the status), a not-recognised
// reply gets the standard message.
PageResult ClearOnePage(Session& session, int page) {
    AnalyzerLink& link = session.link;
    const Answer<bool> cleared = ClearPage(link, page, ClearAllPagesTimes);
    if (!cleared.ok()) {
        link.ShowLinkError();
        return PageResult::LinkFailed;
    }
    if (!cleared.value) {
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

    switch (ClearOnePage(session, 0)) {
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
    op.SetProgressMax(RecordPageCount - 1);
    op.SetProgressPosition(0);
    session.link.SetProgress(ProgressMode::Ticks);

    for (int page = 1; page < RecordPageCount; ++page) {
        switch (ClearOnePage(session, page)) {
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
        // Left unreset, the analyzer would go on counting the records just cleared.
        Succeeded(session, CountRecordsCleared(session.link), {.insist = true});
    }
    op.SetProgressPosition(0);
}

} // namespace analyzer
