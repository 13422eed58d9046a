// The help index as the program reads it: the topics it lists, the files their names may open in
// the help folder (never one outside it), and the text style and window place of each topic.

#include "fuzz_support.h"
#include "shell/help_index.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace analyzer;
using namespace analyzer::fuzz;

namespace {

// A help folder with a topic, a topic in a subfolder, a folder, a link to a topic and a link to
// a file outside it; the names an index may give meet each of them.
QString HelpFolder() {
    static const QString folder = [] {
        const QDir dir(ScratchDir());
        dir.mkpath(QStringLiteral("help/sub/dir"));
        const char text[] = "topic";
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text),
                                             sizeof text - 1);
        WriteScratchFile(dir.filePath(QStringLiteral("help/a.txt")), bytes);
        WriteScratchFile(dir.filePath(QStringLiteral("help/sub/b.txt")), bytes);
        WriteScratchFile(dir.filePath(QStringLiteral("secret.txt")), bytes);
        QFile::link(dir.filePath(QStringLiteral("help/a.txt")),
                    dir.filePath(QStringLiteral("help/in.txt")));
        QFile::link(dir.filePath(QStringLiteral("secret.txt")),
                    dir.filePath(QStringLiteral("help/out.txt")));
        return QFileInfo(dir.filePath(QStringLiteral("help"))).canonicalFilePath();
    }();
    return folder;
}

bool SameTopic(const HelpTopic& a, const HelpTopic& b) {
    return a.number == b.number && a.title == b.title && a.file == b.file && a.listed == b.listed &&
           a.width == b.width && a.fontName == b.fontName && a.fontColor == b.fontColor &&
           a.fontSize == b.fontSize && a.bold == b.bold && a.ownStyle == b.ownStyle;
}

bool SameIndex(const HelpIndex& a, const HelpIndex& b) {
    for (int number = 0; number < HelpIndex::TopicCount; ++number) {
        if (!SameTopic(a.Topic(number), b.Topic(number))) {
            return false;
        }
    }
    return a.ListedTopics() == b.ListedTopics();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    const QString folder = HelpFolder();
    const QByteArray content =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    HelpIndex index;
    const HelpIndexResult result = index.ReadContent(content);
    FUZZ_CHECK(result != HelpIndexResult::Missing);
    // The list: titled topics marked listed, in number order; none when the reading stopped.
    const std::vector<uint8_t>& listed = index.ListedTopics();
    FUZZ_CHECK(result == HelpIndexResult::Read || listed.empty());
    for (size_t i = 0; i < listed.size(); ++i) {
        const HelpTopic& topic = index.Topic(listed[i]);
        FUZZ_CHECK(topic.number == listed[i]);
        FUZZ_CHECK(!topic.title.isEmpty() && topic.listed == 1);
        FUZZ_CHECK(i == 0 || listed[i - 1] < listed[i]);
    }

    // Read again, and read from the file: the same topics.
    HelpIndex again = index;
    FUZZ_CHECK(again.ReadContent(content) == result && SameIndex(again, index));
    const QString indexPath = ScratchDir() + QStringLiteral("Analyzer.lhp");
    WriteScratchFile(indexPath, {data, size});
    HelpIndex fromFile;
    FUZZ_CHECK(fromFile.Read(indexPath) == result && SameIndex(fromFile, index));

    const HelpTextStyle defaultStyle{QStringLiteral("Arial"), 0x102030, 10, false};
    for (int number = 0; number < HelpIndex::TopicCount; ++number) {
        const HelpTopic& topic = index.Topic(number);
        // A topic's file is a regular file inside the help folder, or none at all.
        const QString path = HelpTopicFilePath(folder, topic.file);
        FUZZ_CHECK(path.isEmpty() ||
                   (path.startsWith(folder + QLatin1Char('/')) && QFileInfo(path).isFile()));
        FUZZ_CHECK(ReadHelpTopicText(folder, topic.file).has_value() == !path.isEmpty());

        const HelpTextStyle style = TopicTextStyle(topic, defaultStyle);
        FUZZ_CHECK(topic.ownStyle || style == defaultStyle);
        FUZZ_CHECK(style.size > 0 && !style.fontName.isEmpty());

        // A window narrower than the screen stays on it, whatever width the topic asks for.
        const auto placement = PlaceHelpWindow(topic.width, 800, 1920, false);
        FUZZ_CHECK(placement && placement->width >= 800 && placement->width <= 1910);
        FUZZ_CHECK(placement->left >= 5 && placement->left + placement->width <= 1915);
        FUZZ_CHECK(!PlaceHelpWindow(topic.width, 800, 1920, true));
    }
    return 0;
}
