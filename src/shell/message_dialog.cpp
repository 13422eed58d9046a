#include "shell/message_dialog.h"

#include "shell/message_pictures.h"
#include "util/operator.h"
#include "widgets/button_looks.h"
#include "widgets/control_painting.h"
#include "widgets/lum_color_panel.h"
#include "widgets/window_border.h"
#include "widgets/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace analyzer {

namespace {

// The buttons in their order along the window: panel number - 1, text, bit and result.
struct ButtonKind {
    const char* text;
    int bit;
    int result;
};
// Row i gives the caption and bit of buttons_[i], whose click goes to the slot numbered i + 1: row
// 3, "Cancel", belongs to LumColorPanel4Click. Moving a row without its slot would make a button
// return the answer of another.
constexpr std::array<ButtonKind, 7> kButtons = {{
    // LumColorPanel1 "Ok"
    {"Ok", DialogButtons::Ok, DialogResult::Ok},
    // LumColorPanel2 "Yes"
    {"Yes", DialogButtons::Yes, DialogResult::Yes},
    // LumColorPanel3 "No"
    {"No", DialogButtons::No, DialogResult::No},
    // LumColorPanel4 "Cancel"
    {"Cancel", DialogButtons::Cancel, DialogResult::Cancel},
    // LumColorPanel5 "Abort"
    {"Abort", DialogButtons::Abort, DialogResult::Abort},
    // LumColorPanel6 "Retry"
    {"Retry", DialogButtons::Retry, DialogResult::Retry},
    // LumColorPanel7 "Ingnore"
    {"Ingnore", DialogButtons::Ignore, DialogResult::Ignore},
}};

// Where the pictures sit: the first set at the corner, the second partly inset.
constexpr std::array<QPoint, 8> kImagePositions = {
    QPoint(0, 0), // Image1, the first set's information picture
    QPoint(0, 0), // Image2, confirmation
    QPoint(0, 0), // Image3, warning
    QPoint(0, 0), // Image4, error
    QPoint(0, 0), // Image5, the second set's information picture
    QPoint(8, 8), // Image6, confirmation
    QPoint(0, 0), // Image7, warning
    QPoint(8, 8), // Image8, error
};

// The marks are tried in order of rank, not of place: in "a!b$c" the result is 3, the '$',
// although the '!' stands earlier. The result is -1 when there is no mark.
int SplitPosition(const QString& text) {
    for (QChar mark : {QChar(u'$'), QChar(u'!'), QChar(u'?')}) {
        const int position = int(text.indexOf(mark));
        if (position >= 0) {
            return position;
        }
    }
    return -1;
}

// The lines of the message, one under the other.
class MessageTextArea : public QWidget {
public:
    // Holds references to the dialog's own lines and line height, so a repaint shows the current
    // message without any copying. Both must outlive this widget.
    MessageTextArea(const QStringList& lines, const int& lineHeight, QWidget* parent)
        : QWidget(parent), lines_(lines), lineHeight_(lineHeight) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Qt::black);
        for (int i = 0; i < lines_.size(); ++i) {
            // With a line height of 20 the third line starts at y = 40.
            DrawTextTopLeft(painter, QPoint(0, i * lineHeight_), lines_[i]);
        }
    }

private:
    const QStringList& lines_;
    const int& lineHeight_;
};

TParameters ButtonLook(ColorValue color1, ColorValue color2, ColorValue color3,
                       ColorValue fontColor) {
    TParameters look;
    look.Colors = 3;
    look.Color1 = color1;
    look.Color2 = color2;
    look.Color3 = color3;
    look.FontColor = fontColor;
    look.Font = ControlFont(11);
    look.Cursor = Qt::ArrowCursor;
    return look;
}

// Kept apart from the dialog so that a set chosen before the dialog exists still applies to it.
int g_pictureSet = 1;
int g_lastResult = DialogResult::None;
// Becomes null by itself if the dialog is destroyed, and LumMessageDlgF then creates a new one.
QPointer<TLumMessageDlgF> g_dialog;

} // namespace

// Text without a mark comes back as one line. Otherwise a line ends after its mark: "Saved!Close?"
// gives "Saved!" and "Close?". A '$' with text after it is a pure line break and is removed, so
// "one$two" gives "one" and "two".
QStringList SplitMessageLines(const QString& text) {
    if (SplitPosition(text) < 0) {
        return {text};
    }
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        const int position = SplitPosition(rest);
        if (position < 0 || position == rest.size() - 1) {
            lines.append(rest);
            break;
        }
        QString line = rest.left(position + 1);
        const int dollar = int(line.indexOf(u'$'));
        if (dollar >= 0) {
            line.remove(dollar, 1);
        }
        lines.append(line);
        rest = rest.mid(position + 1);
    }
    // Surplus lines are not lost: they are joined with spaces into the last permitted one. The
    // joining must come before resize(), which discards them.
    if (lines.size() > MessageLayout::MaxLines) {
        lines[MessageLayout::MaxLines - 1] =
            lines.mid(MessageLayout::MaxLines - 1).join(QChar(u' '));
        lines.resize(MessageLayout::MaxLines);
    }
    return lines;
}

// Works on numbers alone and touches no widget. Without buttons a text 200 wide gives a window 260
// wide; with buttons, the wider of the button row and the text decides.
MessageDialogGeometry MessageDialogLayout(int widestLine, int lineHeight, int lineCount,
                                          int visibleButtons) {
    using namespace MessageLayout;
    MessageDialogGeometry geometry;
    int width = widestLine + 60;
    // The text, one button row and 30 pixels of spacing; short messages are raised to MinHeight.
    const int height = std::max(lineHeight * lineCount + ButtonHeight + 30, MinHeight);
    geometry.textArea = QSize(widestLine, lineHeight * lineCount);
    if (visibleButtons >= 1) {
        // N buttons have n - 1 gaps between them; the row is then centred in the window.
        const int row = visibleButtons * ButtonWidth + (visibleButtons - 1) * ButtonGap;
        width = std::max(row + 2 * SideMargin, TextLeft + widestLine + 20);
        const int first = (width - row) / 2;
        for (int i = 0; i < visibleButtons; ++i) {
            geometry.buttonLefts.push_back(first + i * (ButtonWidth + ButtonGap));
        }
    }
    geometry.window = QSize(width, height);
    // Leaves 10 pixels between the buttons and the lower edge.
    geometry.buttonTop = height - 10 - ButtonHeight;
    return geometry;
}

// Centres the window, then lifts it by 20 pixels: a 400 x 200 window on a 1920 x 1080 screen goes
// to (760, 420).
QPoint MessageDialogPosition(const QSize& screen, const QSize& window) {
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2 - 20};
}

// The code appears in error titles alone, so code "12" gives "Error [12]". Another type value
// gives no title, which tells ShowMessage to leave title, colour and picture alone.
std::optional<QString> MessageDialogTitle(DialogType type, const QString& code) {
    switch (type) {
    case DialogType::Information:
        return QStringLiteral("Information");
    case DialogType::Confirmation:
        return QStringLiteral("Confirmation");
    case DialogType::Warning:
        return QStringLiteral("Warning");
    case DialogType::Error:
        return code.isEmpty() ? QStringLiteral("Error") : QStringLiteral("Error [%1]").arg(code);
    default:
        return std::nullopt;
    }
}

// Must have a colour for each type that MessageDialogTitle names, because ShowMessage dereferences
// this result after testing the title.
std::optional<QColor> MessageDialogColor(DialogType type) {
    switch (type) {
    case DialogType::Information:
        return QColor(198, 250, 251);
    case DialogType::Confirmation:
        return QColor(211, 251, 198);
    case DialogType::Warning:
        return QColor(251, 251, 198);
    case DialogType::Error:
        return QColor(250, 203, 199);
    default:
        return std::nullopt;
    }
}

TLumMessageDlgF::TLumMessageDlgF(QWidget* parent)
    : QDialog(parent, FixedDialogBorder | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("LumMessageDlgF"));
    setModal(true);
    setAutoFillBackground(true);
    setFont(ControlFont(12, true));

    PaintBox1 = new MessageTextArea(lines_, lineHeight_, this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->move(MessageLayout::TextLeft, MessageLayout::TextTop);

    for (int i = 0; i < int(images_.size()); ++i) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setPixmap(MessagePicture(i < 4 ? 1 : 2, static_cast<DialogType>(i % 4)));
        image->setGeometry(QRect(kImagePositions[size_t(i)], QSize(48, 48)));
        image->hide();
        images_[size_t(i)] = image;
    }

    const ButtonLooks looks{ButtonLook(clWhite, clBlue, clRed, clWhite),
                            ButtonLook(clRed, clBlue, clWhite, clWhite),
                            ButtonLook(clRed, clGray, clRed, clBlack)};
    for (int i = 0; i < int(buttons_.size()); ++i) {
        auto* button = new TLumColorPanel(this);
        button->setObjectName(QStringLiteral("LumColorPanel%1").arg(i + 1));
        button->setText(QString::fromLatin1(kButtons[size_t(i)].text));
        SetButtonLooks(*button, looks);
        button->setRadius(1); // no frame
        button->setDelayPress(50);
        button->resize(MessageLayout::ButtonWidth, MessageLayout::ButtonHeight);
        buttons_[size_t(i)] = button;
    }
    connect(buttons_[0], &TLumColorPanel::clicked, this, &TLumMessageDlgF::LumColorPanel1Click);
    connect(buttons_[1], &TLumColorPanel::clicked, this, &TLumMessageDlgF::LumColorPanel2Click);
    connect(buttons_[2], &TLumColorPanel::clicked, this, &TLumMessageDlgF::LumColorPanel3Click);
    connect(buttons_[3], &TLumColorPanel::clicked, this, &TLumMessageDlgF::LumColorPanel4Click);
    connect(buttons_[4], &TLumColorPanel::clicked, this, &TLumMessageDlgF::LumColorPanel5Click);
    connect(buttons_[5], &TLumColorPanel::clicked, this, &TLumMessageDlgF::LumColorPanel6Click);
    connect(buttons_[6], &TLumColorPanel::clicked, this, &TLumMessageDlgF::LumColorPanel7Click);
}

// Other values are ignored because the set selects a group of four in images_; a set of 3 would
// start at index 8, beyond both groups.
void TLumMessageDlgF::setPictureSet(int set) {
    if (set == 1 || set == 2) {
        pictureSet_ = set;
    }
}

void TLumMessageDlgF::setClock(Clock* clock) {
    for (TLumColorPanel* button : buttons_) {
        button->setClock(clock);
    }
}

// Numbers count from 1, as in the object names; 0 or 8 gives nullptr.
TLumColorPanel* TLumMessageDlgF::Button(int number) const {
    return number >= 1 && number <= int(buttons_.size()) ? buttons_[size_t(number - 1)] : nullptr;
}

QLabel* TLumMessageDlgF::Image(int number) const {
    return number >= 1 && number <= int(images_.size()) ? images_[size_t(number - 1)] : nullptr;
}

QWidget* TLumMessageDlgF::TextArea() const {
    return PaintBox1;
}

int TLumMessageDlgF::ShowMessage(const QString& code, const QString& text, DialogType type,
                                 int buttons) {
    for (QLabel* image : images_) {
        image->hide();
    }

    lines_ = SplitMessageLines(text);
    const QFontMetrics metrics(font(), this);
    int widest = 0;
    for (const QString& line : lines_) {
        widest = std::max(widest, int(metrics.horizontalAdvance(line)));
    }
    lineHeight_ = metrics.height();

    int visible = 0;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const bool shown = (buttons & kButtons[i].bit) != 0;
        buttons_[i]->setVisible(shown);
        buttons_[i]->setEnabled(shown);
        visible += shown ? 1 : 0;
    }
    const MessageDialogGeometry geometry =
        MessageDialogLayout(widest, lineHeight_, int(lines_.size()), visible);
    setFixedSize(geometry.window);
    PaintBox1->resize(geometry.textArea);
    PaintBox1->update();

    result_ = DialogResult::None;
    buttonPressed_ = false;

    if (const auto title = MessageDialogTitle(type, code)) {
        setWindowTitle(*title);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, *MessageDialogColor(type));
        setPalette(colours);
        images_[size_t((pictureSet_ - 1) * 4 + static_cast<int>(type))]->show();
    }

    size_t next = 0;
    TLumColorPanel* defaultButton = nullptr;
    for (TLumColorPanel* button : buttons_) {
        if (button->isVisibleTo(this)) {
            button->move(geometry.buttonLefts[next++], geometry.buttonTop);
            if (defaultButton == nullptr) {
                defaultButton = button;
            }
        }
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        PlaceFrameAt(*this, MessageDialogPosition(screen->geometry().size(), geometry.window));
    }
    // The first button is the default: it holds the keyboard when the window appears, so Enter
    // answers it and Tab goes on to the next. Escape closes without a button.
    if (defaultButton != nullptr) {
        defaultButton->setFocus(Qt::ActiveWindowFocusReason);
    } else {
        setFocus(Qt::ActiveWindowFocusReason);
    }
    StandOverActiveWindow();
    exec();
    return result_;
}

void TLumMessageDlgF::StandOverActiveWindow() {
    // The dialog has no parent of its own: it belongs over the window the person works in now,
    // so that the window manager stacks it there and hands it the keyboard. While a modal window
    // is open, that is the one, even when a passing window (the port search) took the keyboard.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr || owner == this) {
        owner = QApplication::activeWindow();
    }
    owner_ = owner != this ? owner : nullptr;
    create();
    if (QWindow* handle = windowHandle()) {
        handle->setTransientParent(owner_.isNull() ? nullptr : owner_->windowHandle());
    }
}

void TLumMessageDlgF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Takes the keyboard whenever it appears, from whatever window had it; the window manager
    // raises what it activates.
    activateWindow();
}

// Result and flag must be set before close(), which leads to done(); with the flag still false,
// done() would wipe the result.
void TLumMessageDlgF::buttonPressed(int result) {
    result_ = result;
    buttonPressed_ = true;
    close();
}

void TLumMessageDlgF::LumColorPanel1Click() {
    buttonPressed(DialogResult::Ok);
}

void TLumMessageDlgF::LumColorPanel2Click() {
    buttonPressed(DialogResult::Yes);
}

void TLumMessageDlgF::LumColorPanel3Click() {
    buttonPressed(DialogResult::No);
}

void TLumMessageDlgF::LumColorPanel4Click() {
    buttonPressed(DialogResult::Cancel);
}

void TLumMessageDlgF::LumColorPanel5Click() {
    buttonPressed(DialogResult::Abort);
}

void TLumMessageDlgF::LumColorPanel6Click() {
    buttonPressed(DialogResult::Retry);
}

void TLumMessageDlgF::LumColorPanel7Click() {
    buttonPressed(DialogResult::Ignore);
}

void TLumMessageDlgF::done(int code) {
    // The close box and Escape close the window without a button.
    if (!buttonPressed_) {
        result_ = DialogResult::None;
    }
    QDialog::done(code);
    // The person goes on where the message found them.
    if (!owner_.isNull() && owner_->isVisible()) {
        owner_->activateWindow();
    }
    owner_ = nullptr;
}

// Creates the shared dialog on first use, with the picture set chosen so far, and returns the same
// one afterwards.
TLumMessageDlgF& LumMessageDlgF() {
    if (g_dialog.isNull()) {
        g_dialog = new TLumMessageDlgF();
        g_dialog->setPictureSet(g_pictureSet);
    }
    return *g_dialog;
}

int MessageDialog(const QString& code, const QString& text, DialogType type, int buttons) {
    TLumMessageDlgF& dialog = LumMessageDlgF();
    if (dialog.isVisible()) {
        // A message raised while another still waits for its answer (from a timer, say) gets a
        // window of its own rather than taking over the open one.
        TLumMessageDlgF nested;
        // A new window starts without the chosen picture set. It lives on the stack and is gone
        // once its answer is returned.
        nested.setPictureSet(g_pictureSet);
        g_lastResult = nested.ShowMessage(code, text, type, buttons);
        return g_lastResult;
    }
    // The global is written after the window closes. With a nested message the inner answer is
    // stored first and replaced when the outer one is answered.
    g_lastResult = dialog.ShowMessage(code, text, type, buttons);
    return g_lastResult;
}

// The answer to the message that closed last, or DialogResult::None before the first.
int LastMessageDialogResult() {
    return g_lastResult;
}

void SetMessagePictureSet(int set) {
    if (set != 1 && set != 2) {
        return;
    }
    // Remembered even when no dialog exists yet. A message already on screen keeps its picture;
    // the new set shows from the next ShowMessage.
    g_pictureSet = set;
    if (!g_dialog.isNull()) {
        g_dialog->setPictureSet(set);
    }
}

} // namespace analyzer
