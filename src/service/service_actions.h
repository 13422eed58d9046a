#pragma once

#include "service/service_context.h"
#include "service/service_info.h"
#include "widgets/subsystem_actions.h"

#include <memory>

class QTimer;

namespace analyzer {

class TFSetup;
class TForm2;
class TServInfo2;

// The analyzer service items of the main window's menu "Анализатор": service information,
// settings commands, the access code, the factory set-up and clearing the memory; and the
// windows they open.
class ServiceActions final : public SubsystemActions {
public:
    ServiceActions(const ServiceContext& context, MainWindowHost& host);
    ~ServiceActions() override;

    std::vector<MenuHandler> Handlers() override;

    // The last step of the main window's Timer2, every second: the set-up's progress window goes
    // once the set-up has ended and the window is the active one. It runs on a timer of its own
    // beside the window it hides.
    void Timer2Timer();

    TServInfo2* ServInfo2;
    TFSetup* FSetup;
    TForm2* Form2;
    QTimer* SetupWatch; // runs Timer2Timer

    // MenuItem84 "Считать служебную информацию"
    void MenuItem84Click();
    // MenuItem26 "Установка времени и даты"
    void MenuItem26Click();
    // MenuItem30 "Записать номер анализатора"
    void MenuItem30Click();
    // MenuItem19 "Считать опорное"
    void MenuItem19Click();
    // MenuItem20 "Считать время коррекции"
    void MenuItem20Click();
    // MenuItem27 "Установить время коррекции"
    void MenuItem27Click();
    // MenuItem28 "Установить опорное"
    void MenuItem28Click();
    // MenuItem72 "Установить" (расчет виртуальной скорости коррозии в анализаторе)
    void MenuItem72Click();
    // MenuItem73 "Отменить" (расчет виртуальной скорости коррозии в анализаторе)
    void MenuItem73Click();
    // MenuItem74 "Проверить" (расчет виртуальной скорости коррозии в анализаторе)
    void MenuItem74Click();
    // MenuItem77 "Установить" (индикация параметров часовой микросхемы)
    void MenuItem77Click();
    // MenuItem78 "Отменить" (индикация параметров часовой микросхемы)
    void MenuItem78Click();
    // MenuItem79 "Проверить" (индикация параметров часовой микросхемы)
    void MenuItem79Click();
    // MenuItem29 "Ввести пароль доступа"
    void MenuItem29Click();
    // MenuItem80 "Установить выходные параметры анализатора"
    void MenuItem80Click();
    // MenuItem25 "Удалить данные из памяти анализатора"
    void MenuItem25Click();

private:
    class SetupWindows;

    ServiceContext context_;
    ServiceList list_;
    std::unique_ptr<SetupWindows> setupWindows_;
};

} // namespace analyzer
