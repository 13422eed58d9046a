/*
 * Opens the memory windows from menu clicks. The handlers first ask AnalyzerBusy and return
 * without effect when it says yes; otherwise the window runs modally through exec, which returns
 * once it is closed. The dump and the search by number do their work before the window opens, and
 * a failure there keeps it shut.
 */
#include "memory/memory_actions.h"

#include "link/analyzer_link.h"
#include "memory/dump_window.h"
#include "memory/memory_map_window.h"
#include "memory/memory_reading.h"
#include "memory/memory_state.h"
#include "memory/read_record_window.h"
#include "util/operator.h"

namespace analyzer {

// Members are initialised in the order they are declared: ReadRec must exist before Fmap, which is
// given a reference to it, and context_ comes last, so the parameter is moved from only after the
// windows have used it.
MemoryActions::MemoryActions(MemoryContext context, MainWindowHost& host)
    : DumpInfo(new TDumpInfo(context.state, &host.Window())),
      ReadRec(new TReadRec(context.link, context.op, context.clock, &host.Window())),
      Fmap(new TFmap(context.state.Map, context.link, context.op, context.clock, *ReadRec,
                     &host.Window())),
      context_(std::move(context)) {}

std::vector<MenuHandler> MemoryActions::Handlers() {
    return ClickHandlers(*this, {{"MenuItem89", &MemoryActions::MenuItem89Click},
                                 {"MenuItem32", &MemoryActions::MenuItem32Click},
                                 {"MenuItem33", &MemoryActions::MenuItem33Click},
                                 {"MenuItem56", &MemoryActions::MenuItem56Click}});
}

void MemoryActions::MenuItem89Click() {
    if (AnalyzerBusy(context_.link, context_.op)) {
        return;
    }
    DumpInfo->PrepareForRead();
    MemoryImage image;
    if (!ReadWholeMemory(context_.link, context_.op, image)) {
        return;
    }
    Operator& op = context_.op;
    op.SetProgressPosition(0);
    op.SetStatus(QStringLiteral("Формирование дампа"));
    // The window keeps its own copy, so the local image need not outlive this call.
    DumpInfo->ShowMemory(image);
    op.SetStatus(QStringLiteral("Завершено"));
    DumpInfo->exec();
}

void MemoryActions::MenuItem32Click() {
    if (!AnalyzerBusy(context_.link, context_.op)) {
        Fmap->exec();
    }
}

void MemoryActions::MenuItem33Click() {
    if (!AnalyzerBusy(context_.link, context_.op)) {
        ReadRec->exec();
    }
}

void MemoryActions::MenuItem56Click() {
    if (AnalyzerBusy(context_.link, context_.op)) {
        return;
    }
    // A line without a record has number 0, which would only find the first free page.
    const uint32_t idNumber = context_.selectedIdNumber ? context_.selectedIdNumber() : 0;
    // An unset callback counts as 0 too, since calling an empty std::function would throw.
    if (idNumber == 0) {
        return;
    }
    if (ReadRec->SearchByIdNumber(idNumber)) {
        ReadRec->exec();
    } else {
        context_.link.ShowLinkError();
    }
}

} // namespace analyzer
