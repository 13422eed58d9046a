#include "widgets/panel_pb.h"

#include "widgets/control_painting.h"

#include <QPainter>

namespace analyzer {

TPanelPB::TPanelPB(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void TPanelPB::setCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    update();
    Q_EMIT captionChanged(caption_);
}

void TPanelPB::setColorGrad1(ColorValue color) {
    gradient_.Color1 = color;
    update();
}

void TPanelPB::setColorGrad2(ColorValue color) {
    gradient_.Color2 = color;
    update();
}

void TPanelPB::setColorGrad3(ColorValue color) {
    gradient_.Color3 = color;
    update();
}

void TPanelPB::setColorGrad4(ColorValue color) {
    gradient_.Color4 = color;
    update();
}

void TPanelPB::setColorGrad5(ColorValue color) {
    gradient_.Color5 = color;
    update();
}

void TPanelPB::setColorGrad6(ColorValue color) {
    gradient_.Color6 = color;
    update();
}

void TPanelPB::setColors(uint8_t count) {
    gradient_.Colors = count;
    update();
}

void TPanelPB::setGradHor(bool horizontal) {
    gradient_.GradHor = horizontal;
    update();
}

void TPanelPB::setAligment(TPanelPBAlignment alignment) {
    aligment_ = alignment;
    update();
}

void TPanelPB::setPen(const QPen& pen) {
    pen_ = pen;
    update();
}

void TPanelPB::setPenColor(ColorValue color) {
    pen_.setColor(ToQColor(color));
    update();
}

void TPanelPB::setFontColor(ColorValue color) {
    fontColor_ = color;
    update();
}

QString TPanelPB::shownCaption() const {
    return caption_.isEmpty() ? objectName() : caption_;
}

QPoint TPanelPB::TextPosition() const {
    // Measures the shown caption rather than caption_, so the position also holds before the first
    // paint. Left-aligned text starts 2 pixels past the pen width: at 3 with the default pen of 1.
    const QFontMetrics metrics(font(), this);
    const int left = aligment_ == paLeft
                         ? pen_.width() + 2
                         : (width() - metrics.horizontalAdvance(shownCaption())) / 2;
    return {left, ControlTextTop(height(), metrics.height())};
}

void TPanelPB::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintParameterGradient(painter, width(), height(), gradient_);
    // The object name is kept as the caption, so Caption() returns it from now on and a later
    // change of the name is not shown.
    if (caption_.isEmpty()) {
        caption_ = objectName();
    }
    painter.setFont(font());
    painter.setPen(ToQColor(fontColor_));
    DrawTextTopLeft(painter, TextPosition(), caption_);
    DrawInsideFrame(painter, width(), height(), pen_);
}

} // namespace analyzer
