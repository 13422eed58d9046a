#include "service/memory_clear.h"

#include "link/analyzer_link.h"
#include "link/protocol_records.h"
#include "service/service_context.h"
#include "service/service_steps.h"
#include "util/operator.h"

namespace analyzer {

namespace {

enum class PageResult { Cleared, NotCleared, LinkFailed, NotRecognised };

// Command 14 for one page. A link error is shown (the caller sets the status), a not-recognised
// reply gets the standard message.
PageResult ClearOnePage(const ServiceContext& context, int page) {
    AnalyzerLink& link = context.link;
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

void PageNotCleared(const ServiceContext& context, const QString& text) {
    context.op.MessageDialog({}, text, DialogType::Error, DialogButtons::Ok);
}

bool Confirmed(const ServiceContext& context, const QString& question) {
    return context.op.MessageDialog({}, question, DialogType::Confirmation,
                                    DialogButtons::OkNoCancel) == DialogResult::Ok;
}

} // namespace

void ClearAnalyzerMemory(const ServiceContext& context) {
    Operator& op = context.op;
    if (!Confirmed(context, QStringLiteral("Очистка памяти анализатора! Вы уверены?"))) {
        op.SetProgressPosition(0);
        return;
    }
    if (!Confirmed(context,
                   QStringLiteral("Память анализатора будет очищена! Вы абсолютно уверены ?!"))) {
        return;
    }
    ShowStatusNow(context, QStringLiteral("Очистка памяти."));

    switch (ClearOnePage(context, 0)) {
    case PageResult::LinkFailed:
        ShowStatusNow(context, QStringLiteral("Ошибка!"));
        return;
    case PageResult::NotRecognised:
        return;
    case PageResult::NotCleared:
        PageNotCleared(context, QStringLiteral("Нулевая страница не очищена. Ошибка!"));
        return;
    case PageResult::Cleared:
        break;
    }
    ShowStatusNow(context, QStringLiteral("Нулевая страница очищена."));
    op.SetProgressMax(RecordPageCount - 1);
    op.SetProgressPosition(0);
    context.link.SetProgress(ProgressMode::Ticks);

    for (int page = 1; page < RecordPageCount; ++page) {
        switch (ClearOnePage(context, page)) {
        case PageResult::LinkFailed:
            ShowStatusNow(context, QStringLiteral(" "));
            return;
        case PageResult::NotRecognised:
            return;
        case PageResult::NotCleared:
            PageNotCleared(context, QStringLiteral("Страница ") + QString::number(page) +
                                        QStringLiteral(" не очищена. Ошибка!"));
            return;
        case PageResult::Cleared:
            ShowStatusNow(context, QString::number(page) + QStringLiteral(" страница очищена."));
            op.AdvanceProgress(1);
            break;
        }
    }

    ShowStatusNow(context, QStringLiteral("Очистка памяти завершена."));
    if (context.link.ProbeNewProtocolAlways()) {
        // Left unreset, the analyzer would go on counting the records just cleared.
        Succeeded(context, CountRecordsCleared(context.link), {.insist = true});
    }
    op.SetProgressPosition(0);
}

} // namespace analyzer
