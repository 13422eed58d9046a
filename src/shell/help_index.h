#pragma once

#include "util/colors.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace analyzer {

// One topic of the program's help, as its line in the index describes it.
struct HelpTopic {
    uint8_t number = 0;
    QString title;      // shown in the topic list; a topic without title is never listed
    QString file;       // the topic's text file inside the help folder
    uint8_t listed = 0; // 1: the topic is listed in the topic list
    int32_t width = 0;  // window width for the topic (own style only)
    QString fontName;   // text font (own style only)
    ColorValue fontColor = 0;
    int32_t fontSize = 0; // points
    uint8_t bold = 0;     // 1: bold text
    bool ownStyle = false;
};

// How reading the index ended.
enum class HelpIndexResult {
    Read,    // every line read, the list built
    Missing, // no index file
    Stopped, // a line without "[" and "]" ended the reading; the list stays empty
};

// The help index ("Analyzer.lhp"): one line per topic in Windows-1251, each field between its
// own pair of delimiter characters, in any order:
//   [number] <title> (file) {listed} !width? #font name$ &font colour* %font size^ @bold| ~own`
class HelpIndex {
public:
    static constexpr int TopicCount = 256;
    // The stored width is the index's number less this (the width of the topic list's column).
    static constexpr int WidthOffset = 230;

    // Reads the index file. Title, file and listed of every topic are cleared first; the other
    // fields keep what they hold.
    HelpIndexResult Read(const QString& indexPath);
    // The same from the file's bytes.
    HelpIndexResult ReadContent(const QByteArray& content);

    const HelpTopic& Topic(int number) const { return topics_[size_t(number & 0xFF)]; }

    // The topic number of each row of the topic list, in list order.
    const std::vector<uint8_t>& ListedTopics() const { return listed_; }

private:
    void ClearTopics();
    // Takes the fields of one line (already in UTF-8) into the topic of its number.
    void TakeLine(const QString& line);

    std::array<HelpTopic, TopicCount> topics_{};
    std::vector<uint8_t> listed_;
};

// The file of a topic inside the help folder, or an empty text when the name may not be opened
// there: empty, absolute, holding "..", resolving (through links) outside the folder, or not a
// regular file. Backslashes of names written on Windows separate folders.
QString HelpTopicFilePath(const QString& helpDir, const QString& fileName);

// The text of a topic file (its bytes as UTF-8), or nothing when HelpTopicFilePath gives no file
// or the file cannot be read.
std::optional<QString> ReadHelpTopicText(const QString& helpDir, const QString& fileName);

// The look of the help text: font name, colour, size in points and bold.
struct HelpTextStyle {
    QString fontName;
    ColorValue color = 0;
    int size = 0;
    bool bold = false;

    friend bool operator==(const HelpTextStyle&, const HelpTextStyle&) = default;
};

// The text style of a topic: its own, or the default one for a topic without own style. An own
// style without a font name or size keeps those of the default.
HelpTextStyle TopicTextStyle(const HelpTopic& topic, const HelpTextStyle& defaultStyle);

// The help window's width and left edge after a topic with its own width: it grows to the
// topic's width (never shrinks), is capped at the screen width less 10, and is centred on the
// screen. A maximized window keeps its place: nothing.
struct HelpWindowPlacement {
    int width = 0;
    int left = 0;

    friend bool operator==(const HelpWindowPlacement&, const HelpWindowPlacement&) = default;
};
std::optional<HelpWindowPlacement> PlaceHelpWindow(int topicWidth, int windowWidth, int screenWidth,
                                                   bool maximized);

// The text of the hover label for a title too long for the list.
QString HoverLabelText(const QString& title);

} // namespace analyzer
