#include "cli/conflict_question.h"

#include "cli/command_line.h"

#include <QByteArray>

namespace analyzer::cli {

namespace {

QString Quoted(const IndicatorRecord& record) {
    const QString text = record.InfoText();
    return text.isEmpty() ? QStringLiteral("нет")
                          : QStringLiteral("«") + text + QStringLiteral("»");
}

void Write(FILE* out, const QString& text) {
    std::fputs(text.toUtf8().constData(), out);
    std::fflush(out);
}

} // namespace

QString ConflictDescription(const MergeConflict& conflict, const QString& fileName) {
    const auto [oursWall, theirsWall] =
        ConflictWallTexts(conflict.ours.PipeWall, conflict.theirs.PipeWall);
    return QStringLiteral("расхождение по индикатору ") + QString::number(conflict.ours.IdNumber) +
           QStringLiteral(" (строка базы ") + QString::number(conflict.row) +
           QStringLiteral(") и файлу ") + fileName + QStringLiteral(":$  текст в базе:  ") +
           Quoted(conflict.ours) + QStringLiteral("$  текст в файле: ") + Quoted(conflict.theirs) +
           QStringLiteral("$  толщина стенки трубы в базе: ") + oursWall +
           QStringLiteral(", в файле: ") + theirsWall;
}

ConflictAnswer TerminalConflictQuestion::DecideConflict(const MergeConflict& conflict) {
    PrintError(ConflictDescription(conflict, fileName_), out_);
    for (;;) {
        Write(out_, QStringLiteral("1 — оставить как в базе, 2 — взять из файла, 3 — как в базе "
                                   "для всех, 4 — из файла для всех, 0 — прервать без записи: "));
        QByteArray line;
        char part[64];
        while (!line.endsWith('\n') && std::fgets(part, sizeof part, in_) != nullptr) {
            line += part;
        }
        if (line.isEmpty()) {
            Write(out_, QStringLiteral("\n"));
            return ConflictAnswer::Cancel;
        }
        const QByteArray answer = line.trimmed();
        if (answer == "1") {
            return ConflictAnswer::KeepOurs;
        }
        if (answer == "2") {
            return ConflictAnswer::TakeTheirs;
        }
        if (answer == "3") {
            return ConflictAnswer::KeepOursForAll;
        }
        if (answer == "4") {
            return ConflictAnswer::TakeTheirsForAll;
        }
        if (answer == "0") {
            return ConflictAnswer::Cancel;
        }
    }
}

ConflictAnswer RefusedConflicts::DecideConflict(const MergeConflict& conflict) {
    refused_ = true;
    PrintError(ConflictDescription(conflict, fileName_) +
               QStringLiteral("$Решить расхождение некому: стандартный ввод — не терминал. "
                              "Укажите --conflicts ours (оставить как в базе) или --conflicts "
                              "theirs (взять из файла).$Файл базы данных не изменён."));
    return ConflictAnswer::Cancel;
}

} // namespace analyzer::cli
