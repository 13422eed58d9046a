#include "memory/memory_actions.h"

#include "link/analyzer_link.h"
#include "memory/dump_window.h"
#include "memory/memory_map_window.h"
#include "memory/memory_reading.h"
#include "memory/memory_state.h"
#include "memory/read_record_window.h"
#include "util/operator.h"

namespace analyzer {

MemoryActions::MemoryActions(MemoryContext context, QWidget* mainWindow)
    : context_(std::move(context)) {
    DumpInfo = new TDumpInfo(context_.state, mainWindow);
    ReadRec = new TReadRec(context_.link, context_.op, context_.clock, mainWindow);
    Fmap = new TFmap(context_.state.Map, context_.link, context_.op, context_.clock, *ReadRec,
                     mainWindow);
}

// The windows belong to the main window, which deletes them with itself.
MemoryActions::~MemoryActions() = default;

std::vector<MenuHandler> MemoryActions::Handlers() {
    return {
        {QStringLiteral("MenuItem89"),
         [this] {
             MenuItem89Click();
         }},
        {QStringLiteral("MenuItem32"),
         [this] {
             MenuItem32Click();
         }},
        {QStringLiteral("MenuItem33"),
         [this] {
             MenuItem33Click();
         }},
        {QStringLiteral("MenuItem56"),
         [this] {
             MenuItem56Click();
         }},
    };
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
