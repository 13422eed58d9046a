#pragma once

#include "util/colors.h"
#include "widgets/gradient.h"

#include <QPen>
#include <QWidget>

#include <cstdint>

namespace analyzer {

enum TPanelPBAlignment { paLeft, paCenter };

// A gradient panel with a frame and one line of text: captions and status lines such as the main
// window's status panels. It never takes the keyboard focus.
class TPanelPB : public QWidget {
    Q_OBJECT

public:
    explicit TPanelPB(QWidget* parent = nullptr);

    // The text; the control's object name is shown while it is empty. Repaints when it changes.
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

    ColorValue ColorGrad1() const { return gradient_.Color1; }
    ColorValue ColorGrad2() const { return gradient_.Color2; }
    ColorValue ColorGrad3() const { return gradient_.Color3; }
    ColorValue ColorGrad4() const { return gradient_.Color4; }
    ColorValue ColorGrad5() const { return gradient_.Color5; }
    ColorValue ColorGrad6() const { return gradient_.Color6; }
    void setColorGrad1(ColorValue color);
    void setColorGrad2(ColorValue color);
    void setColorGrad3(ColorValue color);
    void setColorGrad4(ColorValue color);
    void setColorGrad5(ColorValue color);
    void setColorGrad6(ColorValue color);

    // How many of the gradient colours take part (1, 0 or above 6: ColorGrad1 alone).
    uint8_t Colors() const { return uint8_t(gradient_.Colors); }
    void setColors(uint8_t count);
    bool GradHor() const { return gradient_.GradHor; }
    void setGradHor(bool horizontal);

    TPanelPBAlignment Aligment() const { return aligment_; }
    void setAligment(TPanelPBAlignment alignment);

    // The frame pen.
    QPen Pen() const { return pen_; }
    void setPen(const QPen& pen);
    void setPenColor(ColorValue color);

    // Colour of the text, drawn in the control's font.
    ColorValue FontColor() const { return fontColor_; }
    void setFontColor(ColorValue color);

    // Top-left corner of the text.
    QPoint TextPosition() const;

    QSize sizeHint() const override { return {104, 24}; }

Q_SIGNALS:
    // The caption became another text.
    void captionChanged(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownCaption() const;

    QString caption_;
    GradientParameters gradient_;
    TPanelPBAlignment aligment_ = paCenter;
    QPen pen_{ToQColor(clBlue), 1, Qt::SolidLine};
    ColorValue fontColor_ = clBlack;
};

} // namespace analyzer
