#include "app/program_options.h"

namespace analyzer {

CommandOptions ProgramCommandLine() {
    CommandOptions options;
    options.Add({ProgramOption::ProgramDir, QStringLiteral("DIR"),
                 QStringLiteral("папка файлов программы (настройки, база данных, архив); по "
                                "умолчанию папка исполняемого файла, если в неё можно писать и "
                                "программа не установлена, иначе ~/.local/share/Analyzer")});
    options.Add({ProgramOption::SetAccessCode, QStringLiteral("NAME"),
                 QStringLiteral("запросить новый код доступа (service — сервисный, programming — "
                                "программирования ИКП) и сохранить его хэш, без окна")});
    options.Add({ProgramOption::Demo, QString(),
                 QStringLiteral("подключить имитатор анализатора с образцами индикаторов как "
                                "последовательный порт; файлы программы хранятся отдельно от "
                                "настоящих, в ~/.local/share/Analyzer/demo (или в папке "
                                "--program-dir)")});
    options.Add({ProgramOption::Trace, QStringLiteral("FILE"),
                 QStringLiteral("дописывать в FILE протокол обмена для службы поддержки: каждый "
                                "запрос и ответ в шестнадцатеричном виде со временем, открытия и "
                                "закрытия порта, ошибки")});
    options.Add({ProgramOption::HelpIndexPath, QString(),
                 QStringLiteral("показать путь к оглавлению справки (Analyzer.lhp), которое "
                                "нашла программа, и завершиться; код выхода 1, если справки "
                                "нет")});
    options.OfferVersion();
    return options;
}

HelpPage ProgramHelp(const CommandOptions& options) {
    HelpPage page;
    page.usage = QStringLiteral("analyzer [параметры]");
    page.description = QStringLiteral(
        "Программа для работы с анализатором индикаторов коррозионных процессов (ИКП):\n"
        "считывает записи анализатора в базу данных индикаторов, показывает состояние\n"
        "каждого индикатора, рассчитывает коррозионный износ и скорость коррозии и строит\n"
        "их графики, обслуживает анализатор, программирует индикаторы и настраивает\n"
        "адаптеры RS485. Анализатор подключается к последовательному порту; программа\n"
        "находит его сама.");
    page.sections.push_back(options.OptionsSection());
    page.sections.push_back(
        {QStringLiteral("Коды выхода"),
         {{QStringLiteral("0"), QStringLiteral("программа завершена")},
          {QStringLiteral("1"), QStringLiteral("программа уже запущена с той же папкой, её файлы "
                                               "нельзя записать, код доступа не сохранен или "
                                               "справка не найдена")},
          {QStringLiteral("2"), QStringLiteral("ошибка в командной строке")}}});
    page.closing = QStringLiteral(
        "Справка программы: F1 и пункт меню \"Справка\". Без окна анализатор считывает\n"
        "analyzer-cli, имитатор анализатора на псевдотерминале — analyzer-sim.");
    return page;
}

} // namespace analyzer
