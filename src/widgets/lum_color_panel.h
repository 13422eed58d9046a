#pragma once

#include "util/colors.h"
#include "widgets/control_painting.h"
#include "widgets/gradient.h"

#include <QFont>
#include <QWidget>

#include <cstdint>

namespace analyzer {

class Clock;

// The look of a control in one state: its gradient, frame, font and mouse cursor.
struct TParameters : GradientParameters {
    ColorValue BevelColor = clBlue;
    int BevelWidth = 0; // pen width of the frame; 0 draws one pixel
    QFont Font = ControlFont();
    ColorValue FontColor = clBlack;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
};

// The colour panel's own looks: at rest, focused or hovered, pressed.
TParameters DefaultParamLeave();
TParameters DefaultParamEnter();
TParameters DefaultParamPress();

// The looks a painted control can show.
enum class ControlLook { Leave, Enter, Press };

// Paints a control's look: the gradient of the parameters over the whole control, then the text
// at textTopLeft in the parameters' font (grey when the control is disabled). No frame.
void PaintControlLook(QPainter& painter, const QWidget& control, const TParameters& parameters,
                      const QString& text, const QPoint& textTopLeft);

// What the painted buttons share: one line of text, three looks, the pressed look shown for
// DelayPress ms, and a click when the left button is released over the control.
class TLookControl : public QWidget {
    Q_OBJECT

public:
    explicit TLookControl(QWidget* parent = nullptr);

    const TParameters& ParamLeave() const { return paramLeave_; }
    const TParameters& ParamEnter() const { return paramEnter_; }
    const TParameters& ParamPress() const { return paramPress_; }
    void setParamLeave(const TParameters& parameters);
    void setParamEnter(const TParameters& parameters);
    void setParamPress(const TParameters& parameters);

    // Milliseconds the pressed look stays.
    uint16_t DelayPress() const { return delayPress_; }
    void setDelayPress(uint16_t milliseconds) { delayPress_ = milliseconds; }

    // 0 draws the rectangular frame.
    uint8_t Radius() const { return radius_; }
    void setRadius(uint8_t radius);

    // The clock that times the pressed look; the system clock unless a test sets its own.
    void setClock(Clock* clock);

    // The look a paint draws now.
    virtual ControlLook CurrentLook() const = 0;

    QSize sizeHint() const override { return {104, 24}; }

Q_SIGNALS:
    void clicked();

protected:
    const TParameters& parametersOf(ControlLook look) const;
    // The text, or the object name while it is empty.
    QString shownText() const;
    void storeText(const QString& text);
    // A paint shows the object name in place of an empty text, and keeps it as the text.
    const QString& textForPaint();
    void applyCursor(const TParameters& parameters);
    // Shows the pressed look for DelayPress ms, no events handled meanwhile, then repaints.
    void showPress();
    bool pressing() const { return pressing_; }
    // Only a left press and a left release on the control click.
    void notePress(const QMouseEvent* event);
    void mouseReleaseEvent(QMouseEvent* event) override;

    QString text_;

private:
    TParameters paramLeave_ = DefaultParamLeave();
    TParameters paramEnter_ = DefaultParamEnter();
    TParameters paramPress_ = DefaultParamPress();
    uint16_t delayPress_ = 50;
    uint8_t radius_ = 0;
    Clock* clock_;
    bool pressing_ = false;
    bool leftPressed_ = false;
};

enum TPanelMode { pmPanel, pmButton };

// The program's standard button and status field: a gradient panel with a frame and one line of
// text. As a button it takes the keyboard focus when the mouse comes over it, shows the pressed
// look for DelayPress ms on a mouse press or the Enter key, and clicks on Enter or a left click.
// As a panel it only displays its text and never takes the focus. A Radius other than 0 draws
// no frame.
class TLumColorPanel : public TLookControl {
    Q_OBJECT

public:
    explicit TLumColorPanel(QWidget* parent = nullptr);

    // The text; the control's object name is shown while it is empty.
    QString Text() const { return text_; }
    void setText(const QString& text) { storeText(text); }

    TPanelMode PanelMode() const { return panelMode_; }
    void setPanelMode(TPanelMode mode);

    // When not 0, the frame width of every look, whatever their BevelWidth.
    int CommonBevel() const { return commonBevel_; }
    void setCommonBevel(int width);

    TextPlacement Alignment() const { return alignment_; }
    void setAlignment(TextPlacement alignment);

    ControlLook CurrentLook() const override;
    // Width of the frame of a look.
    int FrameWidth(ControlLook look) const;
    // Where the text of a look goes: its top-left corner.
    QPoint TextPosition(ControlLook look) const;

Q_SIGNALS:
    // Every key pressed on the control, before it handles Enter itself.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TPanelMode panelMode_ = pmButton;
    int commonBevel_ = 0;
    TextPlacement alignment_ = TextPlacement::Center;
};

} // namespace analyzer
