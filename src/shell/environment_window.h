#pragma once

#include <QDialog>

#include <array>

class QLabel;

namespace analyzer {

struct ProgramPaths;
class TButtonPaintBox;
class TPanelPB;

// EnvF: "Переменные окружения", the five files the program works with, as the paths were formed
// at start-up.
class TEnvF final : public QDialog {
    Q_OBJECT

public:
    explicit TEnvF(const ProgramPaths& paths, QWidget* parent = nullptr);

    // The full text of a value panel (PanelPB6 .. PanelPB10, row 0 .. 4); the panel itself may
    // shorten a long path in the middle to fit.
    QString Value(int row) const;

    std::array<TPanelPB*, 5> CaptionPanels{}; // PanelPB1 .. PanelPB5
    std::array<TPanelPB*, 5> ValuePanels{};   // PanelPB6 .. PanelPB10
    std::array<QLabel*, 5> Images{};
    TButtonPaintBox* ButtonPaintBox1; // "Закрыть"

    void ButtonPaintBox1Click();

private:
    void FormCreate(const ProgramPaths& paths);

    std::array<QString, 5> values_;
};

} // namespace analyzer
