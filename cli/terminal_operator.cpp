/*
 * Turns the program's dialogs, status texts and progress calls into terminal output. Messages and
 * questions go through Print and are then appended to shown_ with their answer. Questions are
 * answered at once from the buttons offered and the choice stored by AnswerYesNo, so that choice
 * must be set before the question comes.
 */
#include "cli/terminal_operator.h"

#include "cli/command_line.h"

namespace analyzer::cli {

void TerminalOperator::AnswerYesNo(bool yes, const QString& because) {
    yes_ = yes;
    because_ = because;
}

void TerminalOperator::Print(const QString& text) {
    // The bar leaves the cursor at the end of its line, so without Clear the text would run on
    // from it. Show can draw the same line again because Clear has emptied drawn_.
    bar_.Clear();
    PrintError(text);
    bar_.Show();
}

int TerminalOperator::MessageDialog(const QString& code, const QString& text, DialogType type,
                                    int buttons) {
    QString kind;
    if (type == DialogType::Error) {
        kind = QStringLiteral("ошибка");
    } else if (type == DialogType::Warning) {
        kind = QStringLiteral("внимание");
    } else if (type == DialogType::Confirmation) {
        kind = QStringLiteral("вопрос");
    }
    // A warning with the code 12 starts "внимание 12: "; with neither a kind nor a code the text
    // stands alone.
    if (!code.isEmpty()) {
        kind += (kind.isEmpty() ? QString() : QStringLiteral(" ")) + code;
    }
    QString line = kind.isEmpty() ? text : kind + QStringLiteral(": ") + text;

    int answer = DialogResult::Ok;
    // Both buttons must be offered for the stored choice to count. Yes with Cancel alone falls to
    // the branch below and gives Cancel; Yes alone gives None.
    const bool asksYesNo =
        (buttons & DialogButtons::Yes) != 0 && (buttons & DialogButtons::No) != 0;
    if (asksYesNo) {
        answer = yes_ ? DialogResult::Yes : DialogResult::No;
        line += QStringLiteral("$ответ: ") + (yes_ ? QStringLiteral("да") : QStringLiteral("нет"));
        if (!because_.isEmpty()) {
            line += QStringLiteral(" (") + because_ + QLatin1Char(')');
        }
    } else if ((buttons & DialogButtons::Ok) == 0) {
        // Nobody to agree: the answer that lets nothing go on.
        answer = (buttons & DialogButtons::Cancel) != 0 ? DialogResult::Cancel
                 : (buttons & DialogButtons::No) != 0   ? DialogResult::No
                                                        : DialogResult::None;
    }
    Print(line);
    shown_.push_back({code, text, type, answer});
    return answer;
}

void TerminalOperator::StandardError(const QString& text) {
    // Only the printed copy has its line breaks replaced; shown_ keeps the text as it came.
    Print(QStringLiteral("ошибка: ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char('$')));
    shown_.push_back({{}, text, DialogType::Error, DialogResult::Ok});
}

QString TerminalOperator::InputBox(const QString&, const QString&, const QString& defaultText) {
    return defaultText;
}

// Reports that nothing was entered and leaves the caller's value untouched.
bool TerminalOperator::InputQuery(const QString&, const QString&, QString&) {
    return false;
}

void TerminalOperator::SetStatus(const QString& text) {
    status_ = text;
    bar_.SetLabel(text);
}

void TerminalOperator::SetProgressMax(uint32_t maximum) {
    bar_.SetMaximum(maximum);
}

void TerminalOperator::SetProgressPosition(uint32_t position) {
    bar_.SetPosition(position);
}

void TerminalOperator::AdvanceProgress(uint32_t step) {
    bar_.Advance(step);
}

} // namespace analyzer::cli
