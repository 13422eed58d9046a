#pragma once

#include "widgets/lum_color_panel.h"

namespace analyzer {

// A light-weight painted button: the colour panel's three looks with the text always centred,
// following the mouse (at rest, under the mouse, pressed) without ever taking the keyboard focus.
// A Radius above 0 rounds its corners.
class TButtonPaintBox : public TLookControl {
    Q_OBJECT

public:
    explicit TButtonPaintBox(QWidget* parent = nullptr);

    // The text; the control's object name is shown while it is empty.
    QString Caption() const { return text_; }
    void setCaption(const QString& caption) { storeText(caption); }

    ControlLook CurrentLook() const override;
    QPoint TextPosition(ControlLook look) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool hovered_ = false;
};

} // namespace analyzer
