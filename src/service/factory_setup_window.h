#pragma once

#include <QDialog>

#include <array>

class QCheckBox;

namespace analyzer {

class TButtonPaintBox;

// "Ход процесса установки выходных данных": the factory set-up's steps, ticked off as they are
// done. Shown beside the main window while the set-up runs, not modal.
class TFSetup : public QDialog {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 329;
    static constexpr int ClientHeight = 217;

    explicit TFSetup(QWidget* parent = nullptr);

    // Its top 80 pixels below the main window's, its right edge 50 pixels inside the main
    // window's right edge.
    void PlaceBeside(const QRect& mainWindow);
    // Ticks a step, 1 to 8.
    void Tick(int step);
    void ClearTicks();
    // Draws the window now while the set-up keeps the event loop waiting.
    void RepaintNow();

    // CheckBox1 "Серийный номер анализатора" ... CheckBox8 "FM24 or AT24 ".
    std::array<QCheckBox*, 8> CheckBoxes{};
    TButtonPaintBox* ButtonPaintBox1; // "Close"

private:
    void ButtonPaintBox1Click();
};

} // namespace analyzer
