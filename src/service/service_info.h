#pragma once

#include "util/colors.h"

#include <QString>

#include <array>

namespace analyzer {

struct ServiceContext;

// Colour numbers of the service list.
namespace ServiceColor {
constexpr int Black = 0;
constexpr int Green = 2;
constexpr int Red = 9;
constexpr int Blue = 11;
} // namespace ServiceColor

// The colour of a colour number of the service list (black for a number it does not know).
ColorValue ServiceColorValue(int number);

// One line of the service list: a name and a value, each with its own colour number.
struct ServiceLine {
    QString Name;
    QString Value;
    int NameColor = ServiceColor::Black;
    int ValueColor = ServiceColor::Black;
};

// What the analyzer told about itself, line by line, as the service information window shows it.
class ServiceList {
public:
    static constexpr int Capacity = 600;
    static constexpr int MaxTextLength = 255;

    // Capacity empty lines, none counted.
    void Clear();
    // The next line. Each text loses its leading spaces and gets one space in front.
    void Add(const QString& name, const QString& value, int valueColor,
             int nameColor = ServiceColor::Black);
    // Leaves the next line empty to be filled later; its index (-1 when the list is full).
    int Reserve();
    void Put(int index, const QString& name, const QString& value, int valueColor,
             int nameColor = ServiceColor::Black);

    int Count() const { return count_; }
    const ServiceLine& Line(int index) const { return lines_[static_cast<size_t>(index)]; }

private:
    std::array<ServiceLine, Capacity> lines_{};
    int count_ = 0;
};

// "Считать служебную информацию": reads everything the analyzer tells about itself into the list.
// False when a failure ended the reading (it has been shown); the window is then not opened.
bool ReadServiceInformation(const ServiceContext& context, ServiceList& list);

} // namespace analyzer
