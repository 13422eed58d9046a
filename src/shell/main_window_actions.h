#pragma once

#include "app/program_settings.h"
#include "widgets/subsystem_actions.h"

namespace analyzer {

class TForm1;
class TMain;

// The main window's own items: the ways out, the colours, the serial ports list and the trace.
class MainWindowActions final : public SubsystemActions {
public:
    explicit MainWindowActions(TMain& window);

    std::vector<MenuHandler> Handlers() override;

    // MenuItem11 "Выход"
    void MenuItem11Click();
    // MenuItem69 "Выйти из программы"
    void MenuItem69Click();
    // MenuItem65 "Выйти из программы"
    void MenuItem65Click();
    // MenuItem23 "Список СОМ портов"
    void MenuItem23Click();
    // MenuItem47 "Окна программы"
    void MenuItem47Click();
    // MenuItem48 "Фона таблицы"
    void MenuItem48Click();
    // MenuItem49 "Текста таблицы"
    void MenuItem49Click();
    // MenuItem53 "Фон строки индикатора с нулевым износом"
    void MenuItem53Click();
    // MenuItem58 "Фон строки индикатора с полным износом"
    void MenuItem58Click();
    // MenuItem57 "Фон строки индикатора с частичным износом"
    void MenuItem57Click();
    // MenuItem59 "Фон строки индикатора с ошибками"
    void MenuItem59Click();
    // MenuItem52 "Фон незаполненной строки"
    void MenuItem52Click();
    // MenuItemTrace "Журнал обмена с анализатором..."
    void MenuItemTraceClick();

    // Where the trace is proposed to go: ~/analyzer-trace.txt, then the last file chosen.
    QString ProposedTracePath() const { return tracePath_; }

    TForm1* Form1; // the serial ports list

private:
    // Asks for a new colour; a cancelled dialog changes nothing.
    void ChooseColor(ColorValue& setting, bool tableColor);

    TMain& window_;
    QString tracePath_;
};

} // namespace analyzer
