/*
 * Paints controls in a rest, enter or press look and turns mouse and key presses into clicks.
 * CurrentLook picks the look from mode, press and focus, and paintEvent takes the cursor,
 * gradient, text and frame from that look's parameters. A mouse press is noted first, then shown
 * by showPress, which blocks for the length of the pause; the click follows on release. The Enter
 * key does both in one go.
 */
#include "widgets/lum_color_panel.h"

#include "util/clock.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace analyzer {

namespace {

TParameters ThreeColourLook(ColorValue outer, ColorValue middle, ColorValue bevel) {
    TParameters parameters;
    parameters.Color1 = outer;
    parameters.Color2 = middle;
    parameters.Color3 = outer;
    parameters.Color4 = clGray;
    parameters.Color5 = clGray;
    parameters.Color6 = clGray;
    parameters.BevelColor = bevel;
    return parameters;
}

} // namespace

TParameters DefaultParamLeave() {
    return ThreeColourLook(clGray, clWhite, clBlue);
}

TParameters DefaultParamEnter() {
    return ThreeColourLook(clWhite, clGray, clFuchsia);
}

TParameters DefaultParamPress() {
    return ThreeColourLook(clRed, clGray, clFuchsia);
}

void PaintControlLook(QPainter& painter, const QWidget& control, const TParameters& parameters,
                      const QString& text, const QPoint& textTopLeft) {
    // The gradient covers the whole control, so it has to come before the text. A disabled control
    // has grey text whatever its look says.
    PaintParameterGradient(painter, control.width(), control.height(), parameters);
    painter.setFont(parameters.Font);
    painter.setPen(control.isEnabled() ? ToQColor(parameters.FontColor) : ToQColor(clGray));
    DrawTextTopLeft(painter, textTopLeft, text);
}

TLookControl::TLookControl(QWidget* parent) : QWidget(parent), clock_(&SystemControlClock()) {
    // A virtual call in a constructor does not reach a derived class, so an override of sizeHint
    // further down has no effect here.
    resize(sizeHint());
}

void TLookControl::setParamLeave(const TParameters& parameters) {
    paramLeave_ = parameters;
    update();
}

void TLookControl::setParamEnter(const TParameters& parameters) {
    paramEnter_ = parameters;
    update();
}

void TLookControl::setParamPress(const TParameters& parameters) {
    paramPress_ = parameters;
    update();
}

void TLookControl::setRadius(uint8_t radius) {
    radius_ = radius;
    update();
}

void TLookControl::setClock(Clock* clock) {
    // Null brings back the system clock, so showPress can use clock_ without a test. The clock is
    // not owned and must outlive its use here.
    clock_ = clock != nullptr ? clock : &SystemControlClock();
}

const TParameters& TLookControl::parametersOf(ControlLook look) const {
    switch (look) {
    case ControlLook::Enter:
        return paramEnter_;
    case ControlLook::Press:
        return paramPress_;
    case ControlLook::Leave:
        break;
    }
    // Shared by Leave and by values outside the enum, so a valid reference comes back in either
    // case.
    return paramLeave_;
}

QString TLookControl::shownText() const {
    return text_.isEmpty() ? objectName() : text_;
}

void TLookControl::storeText(const QString& text) {
    text_ = text;
    update();
}

const QString& TLookControl::textForPaint() {
    // Unlike shownText, this stores the object name as the text, so renaming the object after the
    // first paint does not change what is shown.
    if (text_.isEmpty()) {
        text_ = objectName();
    }
    return text_;
}

void TLookControl::applyCursor(const TParameters& parameters) {
    // Runs at each paint, so the cursor is set only when its shape differs.
    if (cursor().shape() != parameters.Cursor) {
        setCursor(parameters.Cursor);
    }
}

void TLookControl::showPress() {
    pressing_ = true;
    // repaint() draws at once. update() would only queue the painting, and since the pause handles
    // no events, the pressed look would be gone before it was drawn.
    repaint();
    clock_->pause(delayPress_);
    pressing_ = false;
    repaint();
}

void TLookControl::notePress(const QMouseEvent* event) {
    leftPressed_ = event->button() == Qt::LeftButton;
}

void TLookControl::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both press and release with the left button, and the release inside the
    // control, so dragging off before letting go cancels it.
    const bool click = leftPressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    leftPressed_ = false;
    event->accept();
    if (click) {
        Q_EMIT clicked();
    }
}

TLumColorPanel::TLumColorPanel(QWidget* parent) : TLookControl(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TLumColorPanel::setPanelMode(TPanelMode mode) {
    panelMode_ = mode;
    // A display field must not take the keyboard away from the window's edits.
    setFocusPolicy(mode == pmButton ? Qt::StrongFocus : Qt::NoFocus);
    // A new focus policy does not take away focus already held, so it is given up here.
    if (mode == pmPanel && hasFocus()) {
        clearFocus();
    }
    update();
}

void TLumColorPanel::setCommonBevel(int width) {
    commonBevel_ = width;
    update();
}

void TLumColorPanel::setAlignment(TextPlacement alignment) {
    alignment_ = alignment;
    update();
}

ControlLook TLumColorPanel::CurrentLook() const {
    // A display panel keeps the rest look even if pressed or focused. For a button, a press wins
    // over focus.
    if (panelMode_ == pmPanel) {
        return ControlLook::Leave;
    }
    if (pressing()) {
        return ControlLook::Press;
    }
    return hasFocus() ? ControlLook::Enter : ControlLook::Leave;
}

int TLumColorPanel::FrameWidth(ControlLook look) const {
    // A common bevel other than 0 overrides the width of each look.
    return commonBevel_ != 0 ? commonBevel_ : parametersOf(look).BevelWidth;
}

QPoint TLumColorPanel::TextPosition(ControlLook look) const {
    const QFontMetrics metrics(parametersOf(look).Font, this);
    // Half the frame, but at least 1: a width of 5 gives 2, so left-aligned text starts at 3.
    const int halfPen = std::max(FrameWidth(look) / 2, 1);
    return {ControlTextLeft(alignment_, width(), metrics.horizontalAdvance(shownText()), halfPen),
            ControlTextTop(height(), metrics.height())};
}

void TLumColorPanel::paintEvent(QPaintEvent* /*event*/) {
    const QString& text = textForPaint();
    const ControlLook look = CurrentLook();
    const TParameters& parameters = parametersOf(look);
    applyCursor(parameters);
    QPainter painter(this);
    PaintControlLook(painter, *this, parameters, text, TextPosition(look));
    if (Radius() == 0) {
        DrawInsideFrame(painter, width(), height(),
                        QPen(ToQColor(parameters.BevelColor), FrameWidth(look)));
    }
}

void TLumColorPanel::enterEvent(QEnterEvent* event) {
    TLookControl::enterEvent(event);
    if (isEnabled() && panelMode_ == pmButton) {
        // Hovering works through focus: taking it triggers a repaint in the enter look, which
        // stays after the pointer leaves, until the focus goes elsewhere.
        setFocus(Qt::MouseFocusReason);
    }
}

void TLumColorPanel::focusInEvent(QFocusEvent* event) {
    TLookControl::focusInEvent(event);
    update();
}

void TLumColorPanel::focusOutEvent(QFocusEvent* event) {
    TLookControl::focusOutEvent(event);
    update();
}

void TLumColorPanel::mousePressEvent(QMouseEvent* event) {
    // Noted in both modes, so a display panel also emits clicked on release, only without the
    // pressed look and its pause.
    notePress(event);
    event->accept();
    if (panelMode_ == pmButton) {
        showPress();
    }
}

void TLumColorPanel::keyPressEvent(QKeyEvent* event) {
    // Sent for each key in both modes, before Enter is acted on, so listeners hear of the key
    // ahead of the click.
    Q_EMIT KeyDown(event->key(), event->modifiers());
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || panelMode_ != pmButton) {
        TLookControl::keyPressEvent(event);
        return;
    }
    event->accept();
    // The click comes on key down, once the pause is over, with no wait for the key to be
    // released.
    showPress();
    Q_EMIT clicked();
}

} // namespace analyzer
