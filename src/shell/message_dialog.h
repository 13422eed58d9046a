#pragma once

#include "util/operator.h"

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QLabel;

namespace analyzer {

class Clock;
class TLumColorPanel;

// Layout of the message dialog, in pixels.
namespace MessageLayout {
constexpr int ButtonWidth = 120;
constexpr int ButtonHeight = 24;
constexpr int ButtonGap = 8;
constexpr int SideMargin = 20;
constexpr int MinHeight = 94;
constexpr int MaxLines = 10;
constexpr int TextLeft = 56;
constexpr int TextTop = 8;
} // namespace MessageLayout

// Splits a message into its lines. "$" ends a line and is dropped; where the rest of the text has
// no "$", a "!" or else a "?" ends a line and stays at its end. A break at the very end of the
// text does not split, so a final "$" stays visible. Lines past the tenth are joined onto the
// tenth, a blank between, so no text is lost.
QStringList SplitMessageLines(const QString& text);

// Where everything of the dialog goes, for text lines of the given widest width and height and
// the number of buttons shown. Sizes are of the window's inside.
struct MessageDialogGeometry {
    QSize window;
    QSize textArea; // at (TextLeft, TextTop)
    std::vector<int> buttonLefts;
    int buttonTop = 0;
};
MessageDialogGeometry MessageDialogLayout(int widestLine, int lineHeight, int lineCount,
                                          int visibleButtons);

// Top-left corner of the window: centred on the screen, 20 pixels above the middle.
QPoint MessageDialogPosition(const QSize& screen, const QSize& window);

// The title and background colour of a kind of message; nothing for an unknown kind, which keeps
// those of the previous message.
std::optional<QString> MessageDialogTitle(DialogType type, const QString& code);
std::optional<QColor> MessageDialogColor(DialogType type);

// The program's own modal message window: the message in lines beside the picture of its kind,
// sized to the text, with the requested buttons centred along the bottom. It takes the keyboard
// whenever it appears: Enter answers the first button, Tab moves along the buttons, Escape
// closes it without a button.
class TLumMessageDlgF : public QDialog {
    Q_OBJECT

public:
    explicit TLumMessageDlgF(QWidget* parent = nullptr);

    // Fills the window, shows it modally and returns the DialogResult of the button that closed
    // it, or 0 when it was closed without one.
    int ShowMessage(const QString& code, const QString& text, DialogType type, int buttons);

    // The result of the last message.
    int Result() const { return result_; }
    // 1 or 2: the set of pictures the next messages show.
    void setPictureSet(int set);
    // The clock that times the buttons' pressed look.
    void setClock(Clock* clock);

    // LumColorPanel1 .. LumColorPanel7, by number.
    TLumColorPanel* Button(int number) const;
    // Image1 .. Image8: the first picture set, then the second.
    QLabel* Image(int number) const;
    QWidget* TextArea() const;
    const QStringList& Lines() const { return lines_; }
    int LineHeight() const { return lineHeight_; }

    // LumColorPanel1 "Ok"
    void LumColorPanel1Click();
    // LumColorPanel2 "Yes"
    void LumColorPanel2Click();
    // LumColorPanel3 "No"
    void LumColorPanel3Click();
    // LumColorPanel4 "Cancel"
    void LumColorPanel4Click();
    // LumColorPanel5 "Abort"
    void LumColorPanel5Click();
    // LumColorPanel6 "Retry"
    void LumColorPanel6Click();
    // LumColorPanel7 "Ingnore"
    void LumColorPanel7Click();

    void done(int code) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buttonPressed(int result);
    void StandOverActiveWindow();

    QWidget* PaintBox1;
    std::array<QLabel*, 8> images_{};
    std::array<TLumColorPanel*, 7> buttons_{};
    QStringList lines_;
    int lineHeight_ = 0;
    int pictureSet_ = 1;
    int result_ = 0;
    bool buttonPressed_ = false;
    QPointer<QWidget> owner_; // the window the person worked in when the message came
};

// Shows a message in the program's message dialog and returns the DialogResult (0 when closed
// without a button). The one dialog is created on first use and reused by every call.
int MessageDialog(const QString& code, const QString& text, DialogType type, int buttons);
// The result of the last message, readable until the next one.
int LastMessageDialogResult();
// Chooses the picture set of later messages: 1 (the start) or 2 (once the main window exists).
void SetMessagePictureSet(int set);
// The dialog every call uses, created now if it does not exist yet.
TLumMessageDlgF& LumMessageDlgF();

} // namespace analyzer
