#pragma once

#include "memory/memory_dump.h"
#include "memory/memory_layout.h"

#include <QDialog>

#include <array>
#include <span>

class QAction;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class QTimer;

namespace analyzer {

struct MemoryState;

// TDumpInfo, "Отображение памяти анализатора": the analyzer memory as a dump of sixteen bytes a
// line, in hexadecimal or decimal; in hexadecimal the status bar names the byte under the text
// cursor. Created once, opened modally after each successful read of the memory.
class TDumpInfo final : public QDialog {
    Q_OBJECT

public:
    static constexpr int HexWidth = 820;
    static constexpr int DecimalWidth = 900;
    static constexpr int ClientHeight = 503;

    TDumpInfo(MemoryState& state, QWidget* mainWindow);

    // Before a read: the narrow window with no text.
    void PrepareForRead();
    // After a read: takes the image, turns back to hexadecimal and builds the text.
    void ShowMemory(std::span<const uint8_t, MemorySize> image);
    // Builds the text of the image in a base: width, text, and the cursor read-out started.
    void BuildDump(DumpBase base);

    // The text of a status bar panel, 0 to 3.
    QString PanelText(int panel) const;
    const MemoryImage& Image() const { return image_; }

    // Controls named as in the window's design.
    QMenuBar* MainMenu1 = nullptr;
    QAction* MenuItem1 = nullptr; // "Закрыть"
    QAction* MenuItem2 = nullptr; // "В десятичном виде" / "В шестнадцатеричном виде"
    QPlainTextEdit* SynEdit1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    // MenuItem1 "Закрыть"
    void MenuItem1Click();
    // MenuItem2 "В десятичном виде"
    void MenuItem2Click();
    // Every second: the line count and the base shown.
    void Timer1Timer();
    // Every move of the text cursor (in place of a 10 ms poll): the byte's address and meaning.
    void SynEdit1CursorMoved();
    // The hint shows only while the mouse is between x = 60 and x = 501 of the view.
    void SynEdit1MouseMove(int x);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormClose();
    void SetClientWidth(int width);
    void SetPanel(int panel, const QString& text);

    MemoryState& state_;
    QWidget* mainWindow_;
    MemoryImage image_{};
    std::array<QLabel*, 4> panels_{};
    bool followCursor_ = false; // from the first built text until the window closes
    int lastLine_ = 0;
    int lastColumn_ = 0;
};

} // namespace analyzer
