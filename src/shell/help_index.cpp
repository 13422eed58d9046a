#include "shell/help_index.h"

#include "util/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <limits>

namespace analyzer {

namespace {

// Only this many bytes of a line (in UTF-8) carry values.
constexpr qsizetype LineValueBytes = 255;

// The text between the first opening and the first closing delimiter, when both are there
// (empty when the closing one comes first).
std::optional<QString> Field(const QByteArray& line, char opening, char closing) {
    const qsizetype open = line.indexOf(opening);
    const qsizetype close = line.indexOf(closing);
    if (open < 0 || close < 0) {
        return std::nullopt;
    }
    if (close <= open) {
        return QString();
    }
    // For "[12]" open is 0 and close is 3, so two bytes from position 1 give "12".
    return QString::fromUtf8(line.mid(open + 1, close - open - 1));
}

// A decimal integer of 32 bits, signed or not; blanks around it are allowed.
std::optional<qint64> Decimal(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text->trimmed().toLongLong(&ok, 10);
    // The range spans both ways of writing 32 bits, so -1 and 4294967295 both pass; the callers
    // narrow the value to their field.
    if (!ok || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

HelpIndexResult HelpIndex::Read(const QString& indexPath) {
    // Anything but a regular file there (a pipe would hang the start) counts as no index.
    const FileRead file = ReadRegularFile(indexPath);
    if (file.status != FileReadStatus::Read) {
        ClearTopics();
        return HelpIndexResult::Missing;
    }
    return ReadContent(file.bytes);
}

void HelpIndex::ClearTopics() {
    for (HelpTopic& topic : topics_) {
        topic.title.clear();
        topic.file.clear();
        topic.listed = 0;
    }
    listed_.clear();
}

HelpIndexResult HelpIndex::ReadContent(const QByteArray& content) {
    ClearTopics();

    QStringDecoder fromWindows1251("Windows-1251");
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        // The last line may lack its line end. A line end that closes the file starts no further
        // line, because the loop stops there.
        if (end < 0) {
            end = content.size();
        }
        QByteArray raw = content.mid(start, end - start);
        start = end + 1;
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        const QString line = fromWindows1251.decode(raw);
        // One bracket of either kind is enough to go on; an empty line has neither and stops the
        // reading. Topics taken before it keep their values, though no row is listed.
        if (!line.contains(QLatin1Char('[')) && !line.contains(QLatin1Char(']'))) {
            return HelpIndexResult::Stopped;
        }
        TakeLine(line);
    }

    // Rows follow the topic numbers, not the order of lines in the file.
    for (int number = 0; number < TopicCount; ++number) {
        const HelpTopic& topic = topics_[size_t(number)];
        if (!topic.title.isEmpty() && topic.listed == 1) {
            listed_.push_back(uint8_t(number));
        }
    }
    return HelpIndexResult::Read;
}

void HelpIndex::TakeLine(const QString& text) {
    // The limit counts UTF-8 bytes, and a Cyrillic letter takes two. A field whose closing
    // delimiter lies past the cut is treated as absent.
    const QByteArray line = text.toUtf8().left(LineValueBytes);
    const std::optional<qint64> number = Decimal(Field(line, '[', ']'));
    if (!number) {
        // Without its number a line belongs to no topic.
        return;
    }
    // Numbers wrap to the 256 slots: 260 & 0xFF is 4. When two lines share a number, the later one
    // replaces just the fields it carries.
    HelpTopic& topic = topics_[size_t(*number & 0xFF)];
    topic.number = uint8_t(*number & 0xFF);
    if (const auto title = Field(line, '<', '>')) {
        topic.title = *title;
    }
    if (const auto file = Field(line, '(', ')')) {
        topic.file = *file;
    }
    // A number field that is not a decimal number leaves its value as it was.
    if (const auto listed = Decimal(Field(line, '{', '}'))) {
        topic.listed = uint8_t(*listed);
    }
    if (const auto width = Decimal(Field(line, '!', '?'))) {
        // An index value of 1030 is stored as 1030 - 230 = 800.
        topic.width = int32_t(*width - WidthOffset);
    }
    if (const auto fontName = Field(line, '#', '$')) {
        topic.fontName = *fontName;
    }
    if (const auto color = Decimal(Field(line, '&', '*'))) {
        topic.fontColor = ColorValue(*color);
    }
    if (const auto size = Decimal(Field(line, '%', '^'))) {
        topic.fontSize = int32_t(*size);
    }
    if (const auto bold = Decimal(Field(line, '@', '|'))) {
        topic.bold = uint8_t(*bold);
    }
    if (const auto ownStyle = Field(line, '~', '`')) {
        topic.ownStyle = ownStyle->compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    }
}

QString HelpTopicFilePath(const QString& helpDir, const QString& fileName) {
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The index is outside input: its names stay inside the help folder. A name with a NUL in
    // it names no file (the file system would only warn about it).
    if (name.isEmpty() || name.contains(QLatin1String("..")) || QDir::isAbsolutePath(name) ||
        name.contains(QChar(u'\0'))) {
        return QString();
    }
    const QString folder = QFileInfo(helpDir).canonicalFilePath();
    if (folder.isEmpty()) {
        return QString();
    }
    const QFileInfo candidate(QDir(folder).filePath(name));
    const QString resolved = candidate.canonicalFilePath();
    if (resolved.isEmpty() || !resolved.startsWith(folder + QLatin1Char('/'))) {
        return QString();
    }
    const QFileInfo target(resolved);
    if (!target.isFile()) {
        return QString();
    }
    return resolved;
}

std::optional<QString> ReadHelpTopicText(const QString& helpDir, const QString& fileName) {
    const QString path = HelpTopicFilePath(helpDir, fileName);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const FileRead file = ReadRegularFile(path);
    if (file.status != FileReadStatus::Read) {
        return std::nullopt;
    }
    return QString::fromUtf8(file.bytes);
}

HelpTextStyle TopicTextStyle(const HelpTopic& topic, const HelpTextStyle& defaultStyle) {
    if (!topic.ownStyle) {
        return defaultStyle;
    }
    HelpTextStyle style;
    style.fontName = topic.fontName.isEmpty() ? defaultStyle.fontName : topic.fontName;
    style.size = topic.fontSize > 0 ? topic.fontSize : defaultStyle.size;
    // Colour and boldness have no fallback to the default style: an own style takes them as the
    // topic holds them.
    style.color = topic.fontColor;
    style.bold = topic.bold == 1;
    return style;
}

std::optional<HelpWindowPlacement> PlaceHelpWindow(int topicWidth, int windowWidth, int screenWidth,
                                                   bool maximized) {
    if (maximized) {
        return std::nullopt;
    }
    HelpWindowPlacement placement;
    // On a screen 1280 wide, a window of 791 and a topic of 1000 give width 1000 and left edge
    // 140; a topic of 1275 is not below 1270, so the width becomes 1270 and the left edge 5.
    if (topicWidth < screenWidth - 10) {
        placement.width = std::max(windowWidth, topicWidth);
    } else {
        placement.width = screenWidth - 10;
    }
    placement.left = (screenWidth - placement.width) / 2;
    return placement;
}

QString HoverLabelText(const QString& title) {
    return QStringLiteral("  ") + title + QStringLiteral("  ");
}

} // namespace analyzer
