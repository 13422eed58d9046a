#include "widgets/lum_progress_bar.h"

#include "util/progress_range.h"
#include "widgets/control_painting.h"

#include <QPainter>

#include <algorithm>

namespace analyzer {

TLumProgressBar::TLumProgressBar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void TLumProgressBar::storePosition(uint32_t position) {
    position_ = ClampedProgress(position, max_);
    update();
}

// min_ bounds only setPositionInRange: raising it moves neither the stored position nor the fill,
// which is measured from 0.
void TLumProgressBar::setMin(uint32_t minimum) {
    min_ = minimum;
    update();
}

void TLumProgressBar::setMax(uint32_t maximum) {
    // max_ must change first, because storePosition caps against it: with position 80, a new
    // maximum of 50 brings the position to 50.
    max_ = maximum;
    storePosition(position_);
}

void TLumProgressBar::setPosition(uint32_t position) {
    if (position != position_) {
        storePosition(position);
    }
}

void TLumProgressBar::setPositionInRange(uint32_t position) {
    if (position == position_) {
        return;
    }
    storePosition(ClampedProgress(position, max_, min_));
}

void TLumProgressBar::advanceBy(uint32_t step) {
    storePosition(AdvancedProgress(position_, step, max_));
}

void TLumProgressBar::setGradient(const TLumProgressBarGradient& gradient) {
    gradient_ = gradient;
    update();
}

void TLumProgressBar::setMargin(int32_t margin) {
    margin_ = margin;
    update();
}

void TLumProgressBar::setBrushBackground(const QBrush& brush) {
    brushBackground_ = brush;
    update();
}

void TLumProgressBar::setBrushGradient(const QBrush& brush) {
    brushGradient_ = brush;
    update();
}

void TLumProgressBar::setText(const QString& text) {
    text_ = text;
    update();
}

void TLumProgressBar::setVisibleText(bool visible) {
    visibleText_ = visible;
    update();
}

void TLumProgressBar::setOutTextAsPosition(bool asPosition) {
    outTextAsPosition_ = asPosition;
    update();
}

void TLumProgressBar::setFontColor(ColorValue color) {
    fontColor_ = color;
    update();
}

int TLumProgressBar::FillRight() const {
    const int64_t track = int64_t(width()) - 2 * int64_t(margin_);
    // Keeps a zero Max out of the division below. Returning the margin makes paintEvent skip the
    // fill.
    if (max_ == 0 || track <= 0) {
        return margin_;
    }
    // The fill ends at the integer part of Position / Max x track, counted from the bar's left
    // edge as the bar has always drawn it, and never beyond the track.
    const int64_t right = std::min<int64_t>(int64_t(position_) * track / max_, margin_ + track);
    // With width 256 and margin 5 the track is 246: position 50 of 100 ends the fill at 123, while
    // position 2 gives 4, is raised to 5 and fills nothing.
    return int(std::max<int64_t>(right, margin_));
}

void TLumProgressBar::paintEvent(QPaintEvent* /*event*/) {
    const qreal ratio = devicePixelRatioF();
    // Sizes are compared in device pixels, so a new scale factor replaces the picture as a resize
    // does: 256 x 24 at 1.5 needs 384 x 36.
    if (picture_.size() != size() * ratio) {
        picture_ = QPixmap(size() * ratio);
        picture_.setDevicePixelRatio(ratio);
    }
    {
        QPainter painter(&picture_);
        painter.fillRect(0, 0, width(), height(), brushBackground_);
        // QRect includes its second corner, hence the - 1; the gradient call below takes exclusive
        // edges instead.
        painter.fillRect(
            QRect(QPoint(margin_, margin_), QPoint(width() - margin_ - 1, height() - margin_ - 1)),
            brushGradient_);
        const int right = FillRight();
        if (right > margin_) {
            GradientParameters fill;
            fill.Colors = gradient_.Colors;
            fill.Color1 = gradient_.Color1;
            fill.Color2 = gradient_.Color2;
            fill.Color3 = gradient_.Color3;
            fill.Color4 = gradient_.Color4;
            fill.Color5 = gradient_.Color5;
            fill.Color6 = gradient_.Color6;
            fill.GradHor = gradient_.Horizont;
            PaintParameterGradient(painter, margin_, margin_, right, height() - margin_, fill);
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    // The number replaces text_ itself, so Text() returns it after a paint and a text set earlier
    // is gone.
    if (outTextAsPosition_) {
        text_ = QString::number(position_);
    }
    if (visibleText_) {
        painter.setPen(ToQColor(fontColor_));
        const QFontMetrics metrics = painter.fontMetrics();
        DrawTextTopLeft(painter,
                        QPoint((width() - metrics.horizontalAdvance(text_)) / 2,
                               ControlTextTop(height(), metrics.height())),
                        text_);
    }
}

} // namespace analyzer
