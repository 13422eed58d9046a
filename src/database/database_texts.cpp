#include "database/database_texts.h"

#include "shell/session.h"

namespace analyzer {

void ShowCodeError(Session& session, int code) {
    QString text;
    switch (code) {
    case CodeNotADigit:
        text = QStringLiteral("Ошибка цифрового символа.");
        break;
    case CodeFileNotFound:
        text = QStringLiteral("Файл не найден.");
        break;
    default:
        text = QStringLiteral("Номер ошибки не определен.");
        break;
    }
    session.op.MessageDialog(QString::number(code), text, DialogType::Error, DialogButtons::Ok);
}

} // namespace analyzer
