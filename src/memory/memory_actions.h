#pragma once

#include "memory/memory_context.h"
#include "widgets/subsystem_actions.h"

namespace analyzer {

class TDumpInfo;
class TFmap;
class TReadRec;

// The memory model's part of the main window: the dump, the map and the single-record window,
// created once and opened from the menu "Анализатор" and the table's pop-up menu. Each item
// does nothing while an exchange waits for its reply.
class MemoryActions final : public SubsystemActions {
public:
    MemoryActions(MemoryContext context, MainWindowHost& host);

    std::vector<MenuHandler> Handlers() override;

    // MenuItem89 "Дамп памяти анализатора"
    void MenuItem89Click();
    // MenuItem32 "Карта памяти анализатора"
    void MenuItem32Click();
    // MenuItem33 "Чтение/удаление данных индикатора"
    void MenuItem33Click();
    // MenuItem56 "Считать индивидуальные данные"
    void MenuItem56Click();

    // The windows it opens, children of the main window.
    TDumpInfo* DumpInfo;
    TReadRec* ReadRec;
    TFmap* Fmap;

private:
    MemoryContext context_;
};

} // namespace analyzer
