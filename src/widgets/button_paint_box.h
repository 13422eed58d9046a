#pragma once

#include "widgets/lum_color_panel.h"

#include <QKeySequence>
#include <QList>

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

    // Keys its window answers for it, since the button itself never takes the keyboard: each
    // shows the pressed look and clicks, as a click would, while the button is enabled and shown.
    // Enter stands for both Enter keys. The button's tooltip names the keys.
    void setKeys(const QList<QKeySequence>& keys);
    QList<QKeySequence> Keys() const { return keys_; }

    ControlLook CurrentLook() const override;
    QPoint TextPosition(ControlLook look) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void pressByKey();

    bool hovered_ = false;
    QList<QKeySequence> keys_;
};

// How the program names a key to the person: "Enter", "Esc", "Alt+←", "F1".
QString KeyName(const QKeySequence& key);

} // namespace analyzer
