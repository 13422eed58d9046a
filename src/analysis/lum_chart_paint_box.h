#pragma once

#include "analysis/lum_chart.h"

#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace analyzer {

// The program's chart: up to six series over a gradient background, a title band, a value axis
// on the left and an index axis at the bottom, zoom by whole factors, scrolling through two
// scroll bars of its owner, dragging, and the read-out conversions. Its owner calls Redraw from
// the Paint signal; everything is drawn into four off-screen images and copied at once.
class TLumChartPaintBox : public QWidget, public LumChart {
    Q_OBJECT

public:
    explicit TLumChartPaintBox(QWidget* owner = nullptr);
    ~TLumChartPaintBox() override;

    // The control's picture as of the last redraw.
    const QImage& Picture() const { return canvas_; }

    void Redraw();
    void Rescale();
    void AttachScrollBars(QScrollBar* horizontal, QScrollBar* vertical);
    void ScrollBarXChanged();
    void ScrollBarYChanged();
    void DragStart(Qt::MouseButton button, int x, int y);
    void DragMove(Qt::MouseButtons buttons, int x, int y);
    void DragEnd();
    // The keyboard's drag: the arrows move the attached bars by KeyStep pixels, PgUp and PgDn
    // the vertical one by a page, Home and End the horizontal one to its ends. False for a key
    // that does not scroll (or a direction that does not).
    bool ScrollByKey(int key);
    static constexpr int KeyStep = 20;
    double ValueAtX(int x) const;
    double ValueAtY(int y) const;

    // Pixel of a point index or value inside the plot.
    double XPixel(double index) const { return Scale().XPixel(index); }
    double YPixel(double value) const { return Scale().YPixel(value); }

Q_SIGNALS:
    void Paint();
    void Resized();
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseUp(Qt::MouseButton button, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void LayOutForControl();
    void PlaceScrollBars();

    SeriesPainter seriesPainter_;
    QPointer<QScrollBar> ScrollBarH;
    QPointer<QScrollBar> ScrollBarV;
    int dragX_ = 0, dragY_ = 0;
    bool painting_ = false;

    QImage plotImage_, titleImage_, leftImage_, botImage_;
    QImage canvas_;
};

} // namespace analyzer
