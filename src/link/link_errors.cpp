/*
 * Keeps the message text for each link error code in one map, filled at construction and
 * changeable afterwards. Text looks a code up, SetText replaces or adds an entry, and
 * SetSystemError rewrites the one entry that depends on the latest system error.
 */
#include "link/link_errors.h"

namespace analyzer {

ErrorTextTable::ErrorTextTable() {
    // General entries first, then the RS485 adapter's, as the main window fills them.
    texts_ = {
        {LinkCode::None, QString()},
        {LinkCode::Unknown, QStringLiteral("Номер ошибки не определен.")},
        {LinkCode::NotReadyToSend, QStringLiteral("Устройство не готово для приема.")},
        {LinkCode::NoConnection, QStringLiteral("Нет связи через СОМ порт.")},
        {LinkCode::WriteOpenFailed, QStringLiteral("Порт не открывается для передачи.")},
        {LinkCode::OutputStuck,
         QStringLiteral("Порт не передает данные: очередь передачи не освобождается.")},
        {LinkCode::NotADigit, QStringLiteral("Ошибка цифрового символа.")},
        {LinkCode::OutOfRange, QStringLiteral("Несоответствие цифрового диапазона.")},
        {LinkCode::SystemError, QStringLiteral("System [0]$")},
        {LinkCode::FileNotFound, QStringLiteral("Файл не найден.")},
        {LinkCode::PortOpenFailed, QStringLiteral("Ошибка открытия порта.")},
        {LinkCode::AnalyzerNotFound,
         QStringLiteral(" Ошибка открытия порта или устройство не готово.")},
    };
    // The keys are the program's own codes, while the number that opens a text is a different one:
    // code 87 shows "21 - ...". Code 86 is left out here because the general entries use it for
    // AnalyzerNotFound.
    const std::map<int, QString> adapter = {
        {85, QStringLiteral("25 - адаптер не готов для передачи")},
        {87, QStringLiteral("21 - нет ответа от устройства RS485 или не подключено")},
        {88, QStringLiteral("22 - ошибка КС при обмене с RS485")},
        {89, QStringLiteral("23 - устройство RS485 не определено")},
        {90, QStringLiteral("26 - команда адаптером не опознана")},
        {91, QStringLiteral("1 - некорректная функция (не поддерживается Устройством)")},
        {92, QStringLiteral("3 - не подключен индикатор коррозионных процессов")},
        {93, QStringLiteral("4 - верификация микросхемы ПЗУ Устройства выявила ошибки (режим "
                            "конфигурирования)")},
        {94, QStringLiteral("5 - заданная скорость обмена не поддерживается Устройством (режим "
                            "конфигурирования)")},
        {95, QStringLiteral("6 - данный тип индикатора не обслуживается")},
        {96, QStringLiteral("7 \u2013 индикатор коррозионных процессов не инициализирован")},
        {97, QStringLiteral("10 \u2014 регистр имеет статус «только для чтения»")},
        {98, QStringLiteral("11 \u2014 регистр недоступен (зарезервирован)")},
        {99, QStringLiteral("12 \u2014 запрошено слишком много регистров")},
        {100, QStringLiteral("13 \u2014 недопустимый адрес регистра")},
        {101, QStringLiteral("24 - адаптер не готов для приема")},
    };
    // Assignment replaces an entry already present. The two lists share no code now; if one were
    // added to both, the adapter's text would win.
    for (const auto& [code, text] : adapter) {
        texts_[code] = text;
    }
}

QString ErrorTextTable::Text(int code) const {
    // Look up with find, which adds nothing to the map. An unlisted code gives the same empty text
    // as LinkCode::None, so an empty result does not prove success.
    const auto it = texts_.find(code);
    return it == texts_.end() ? QString() : it->second;
}

void ErrorTextTable::SetText(int code, const QString& text) {
    texts_[code] = text;
}

void ErrorTextTable::SetSystemError(int systemErrorNumber) {
    // Error number 5 gives "System [5]$". The entry holds one error at a time, so show it before
    // the next one replaces it.
    texts_[LinkCode::SystemError] =
        QStringLiteral("System [") + QString::number(systemErrorNumber) + QStringLiteral("]$");
}

} // namespace analyzer
