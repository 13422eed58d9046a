#pragma once

#include "util/colors.h"
#include "widgets/gradient.h"

#include <QBrush>
#include <QPixmap>
#include <QWidget>

#include <cstdint>

namespace analyzer {

// Colours of the filled part of a progress bar.
struct TLumProgressBarGradient {
    uint8_t Colors = 3;
    ColorValue Color1 = clGray;
    ColorValue Color2 = clWhite;
    ColorValue Color3 = clGray;
    ColorValue Color4 = clGray;
    ColorValue Color5 = clGray;
    ColorValue Color6 = clGray;
    bool Horizont = false;
};

enum TLumProgressBarOrientation { lumpbHorizontal, lumpbVertical };

// A gradient progress bar: a track inset by Margin on a background, filled from the left in
// proportion to Position between 0 and Max, optionally with a text centred over it. Painted
// through an off-screen picture of its own size; it never takes the keyboard focus.
class TLumProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit TLumProgressBar(QWidget* parent = nullptr);

    uint32_t Min() const { return min_; }
    uint32_t Max() const { return max_; }
    uint32_t Position() const { return position_; }
    void setMin(uint32_t minimum);
    // A position above the new maximum comes down to it.
    void setMax(uint32_t maximum);
    // Stores the value, never above Max.
    void setPosition(uint32_t position);
    // Stores the value brought into Min .. Max.
    void setPositionInRange(uint32_t position);
    // Moves the position on by step, stopping at Max.
    void advanceBy(uint32_t step);

    const TLumProgressBarGradient& Gradient() const { return gradient_; }
    void setGradient(const TLumProgressBarGradient& gradient);

    // Inset of the track from the edges.
    int32_t Margin() const { return margin_; }
    void setMargin(int32_t margin);

    QBrush BrushBackground() const { return brushBackground_; }
    void setBrushBackground(const QBrush& brush);
    // The track.
    QBrush BrushGradient() const { return brushGradient_; }
    void setBrushGradient(const QBrush& brush);

    QString Text() const { return text_; }
    void setText(const QString& text);
    bool VisibleText() const { return visibleText_; }
    void setVisibleText(bool visible);
    // The text shown is the position in decimal.
    bool OutTextAsPosition() const { return outTextAsPosition_; }
    void setOutTextAsPosition(bool asPosition);
    ColorValue FontColor() const { return fontColor_; }
    void setFontColor(ColorValue color);

    // Kept for the layout; the bar always fills from left to right.
    TLumProgressBarOrientation Orientation() const { return orientation_; }
    void setOrientation(TLumProgressBarOrientation orientation) { orientation_ = orientation; }

    // Right edge (exclusive) of the filled part; Margin when nothing is filled.
    int FillRight() const;

    QSize sizeHint() const override { return {256, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void storePosition(uint32_t position);

    uint32_t min_ = 0;
    uint32_t max_ = 100;
    uint32_t position_ = 0;
    TLumProgressBarGradient gradient_;
    int32_t margin_ = 5;
    QBrush brushBackground_{ToQColor(clSilver), Qt::SolidPattern};
    QBrush brushGradient_{ToQColor(clWhite), Qt::SolidPattern};
    QString text_;
    bool visibleText_ = false;
    bool outTextAsPosition_ = false;
    ColorValue fontColor_ = clBlack;
    TLumProgressBarOrientation orientation_ = lumpbHorizontal;
    QPixmap picture_;
};

} // namespace analyzer
