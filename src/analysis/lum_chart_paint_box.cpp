#include "analysis/lum_chart_paint_box.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace analyzer {

namespace {
const QColor FocusFrameColor{Qt::yellow};
} // namespace

TLumChartPaintBox::TLumChartPaintBox(QWidget* owner) : QWidget(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // A click or Tab gives it the keyboard, for scrolling and its pop-up menu.
    setFocusPolicy(Qt::StrongFocus);
    resize(600, 400);
    LayOutForControl();
    SetPixelOffsets(PlotCentreX(), 0); // index 0 at the left edge
}

TLumChartPaintBox::~TLumChartPaintBox() = default;

void TLumChartPaintBox::LayOutForControl() {
    const int vbar = ScrollY && ScrollBarV ? ScrollBarV->width() : 0;
    const int hbar = ScrollX && ScrollBarH ? ScrollBarH->height() : 0;
    ComputeLayout(width(), height(), vbar, hbar);
}

void TLumChartPaintBox::Redraw() {
    if (!LeadSeriesValid()) {
        return;
    }
    LayOutForControl();
    ComputeRanges();
    const ChartLayout& l = Layout();
    auto fit = [](QImage& image, int w, int h) {
        if (image.width() != w || image.height() != h) {
            image = QImage(w, h, QImage::Format_RGB32);
        }
    };
    fit(plotImage_, l.plotWidth, l.plotHeight);
    fit(titleImage_, l.titleWidth, l.titleHeight);
    fit(leftImage_, l.leftWidth, l.leftHeight);
    fit(botImage_, l.botWidth, l.botHeight);
    fit(canvas_, std::max(1, width()), std::max(1, height()));

    {
        QPainter plot(&plotImage_);
        PaintPlotBackground(plot);
    }
    {
        QPainter title(&titleImage_);
        PaintTitleBand(title);
    }
    auto axes = [&] {
        {
            QPainter plot(&plotImage_);
            PaintLeftGrid(plot);
            PaintBottomGrid(plot);
        }
        QPainter left(&leftImage_);
        PaintLeftBand(left);
        QPainter bottom(&botImage_);
        PaintBottomBand(bottom);
    };
    if (FirstSeries) {
        seriesPainter_.Draw(plotImage_, SeriesList, Scale());
        axes();
    } else {
        axes();
        seriesPainter_.Draw(plotImage_, SeriesList, Scale());
    }

    QPainter out(&canvas_);
    out.fillRect(canvas_.rect(), palette().window());
    const int b = BorderWidth;
    out.drawImage(MargLeft, MargTop, plotImage_);
    out.drawImage(b, b, titleImage_);
    out.drawImage(b, MargTop, leftImage_);
    out.drawImage(b, MargTop + l.plotHeight, botImage_);
    PaintFrame(out, width(), height());
    out.end();
    if (!painting_) {
        update();
    }
}

void TLumChartPaintBox::Rescale() {
    if (!LeadSeriesValid()) {
        return;
    }
    PlaceScrollBars();
    LayOutForControl();
    ComputeRanges();
    int32_t offsetX = PixelOffsetX();
    int32_t offsetY = PixelOffsetY();
    if (ScrollBarV) {
        const ScrollRange r = VerticalRange();
        const QSignalBlocker quiet(ScrollBarV);
        ScrollBarV->setRange(r.minimum, r.maximum);
        ScrollBarV->setValue(r.position);
        offsetY = -ScrollBarV->value();
    }
    if (ScrollBarH) {
        const ScrollRange r = HorizontalRange();
        const QSignalBlocker quiet(ScrollBarH);
        ScrollBarH->setRange(r.minimum, r.maximum);
        ScrollBarH->setValue(r.position);
        offsetX = ScrollBarH->value();
    }
    SetPixelOffsets(offsetX, offsetY);
    Redraw();
}

// The bars are not owned, and either may be null. No signals are connected here: the owner has to
// call ScrollBarXChanged and ScrollBarYChanged when a bar moves.
void TLumChartPaintBox::AttachScrollBars(QScrollBar* horizontal, QScrollBar* vertical) {
    ScrollBarH = horizontal;
    ScrollBarV = vertical;
    Rescale();
}

void TLumChartPaintBox::PlaceScrollBars() {
    // The bars are the owner's, siblings of the chart; they follow it on every rescale so that
    // they stay along its edges when the window is resized.
    const int b = BorderWidth;
    const int w = width();
    const int h = height();
    if (ScrollBarH) {
        const int barHeight = ScrollBarH->sizeHint().height();
        // The bars are siblings, so their geometry is in the parent's coordinates and starts from
        // the chart's own x() and y().
        ScrollBarH->setGeometry(x() + b, y() + h - b - barHeight - 1, std::max(1, w - 2 * b),
                                barHeight);
        ScrollBarH->setVisible(ScrollX);
        ScrollBarH->raise();
    }
    if (ScrollBarV) {
        const int barWidth = ScrollBarV->sizeHint().width();
        int barHeight = h - 2 * b - MargBot;
        if (ScrollX && ScrollBarH) {
            // The horizontal bar was given its height above, so this reads its current size and
            // the two bars do not overlap in the corner.
            barHeight -= ScrollBarH->height();
        }
        ScrollBarV->setGeometry(x() + w - b - barWidth - 1, y() + b, barWidth,
                                std::max(1, barHeight));
        ScrollBarV->setVisible(ScrollY);
        ScrollBarV->raise();
    }
}

void TLumChartPaintBox::ScrollBarXChanged() {
    if (ScrollBarH) {
        SetPixelOffsets(ScrollBarH->value(), PixelOffsetY());
    }
    Redraw();
}

void TLumChartPaintBox::ScrollBarYChanged() {
    if (ScrollBarV) {
        SetPixelOffsets(PixelOffsetX(), -ScrollBarV->value());
    }
    Redraw();
}

void TLumChartPaintBox::DragStart(Qt::MouseButton button, int x, int y) {
    if (button == Qt::RightButton) {
        return; // the right button opens the pop-up menu
    }
    dragX_ = x;
    dragY_ = y;
    if (ScrollX && ScrollY) {
        setCursor(Qt::SizeAllCursor);
    } else if (ScrollX) {
        setCursor(Qt::SizeHorCursor);
    } else if (ScrollY) {
        setCursor(Qt::SizeVerCursor);
    }
}

void TLumChartPaintBox::DragMove(Qt::MouseButtons buttons, int x, int y) {
    // An exact comparison: holding a second button along with the left one stops the drag.
    if (buttons != Qt::LeftButton) {
        return;
    }
    if (ScrollX && ScrollBarH && x != dragX_) {
        // Each move applies just the distance since the last one: 10 pixels to the right lower the
        // bar's value by 10. Nothing is redrawn here; the picture follows when the bar's change
        // reaches ScrollBarXChanged.
        ScrollBarH->setValue(ScrollBarH->value() - (x - dragX_));
        dragX_ = x;
    }
    if (ScrollY && ScrollBarV && y != dragY_) {
        ScrollBarV->setValue(ScrollBarV->value() - (y - dragY_));
        dragY_ = y;
    }
}

void TLumChartPaintBox::DragEnd() {
    setCursor(Qt::ArrowCursor);
}

bool TLumChartPaintBox::ScrollByKey(int key) {
    const bool horizontal =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    QScrollBar* bar = horizontal ? (ScrollX ? ScrollBarH.data() : nullptr)
                                 : (ScrollY ? ScrollBarV.data() : nullptr);
    if (bar == nullptr) {
        return false;
    }
    const int page = std::max(Layout().plotHeight, KeyStep);
    int to = 0;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        to = bar->value() - KeyStep;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        to = bar->value() + KeyStep;
        break;
    case Qt::Key_PageUp:
        to = bar->value() - page;
        break;
    case Qt::Key_PageDown:
        to = bar->value() + page;
        break;
    case Qt::Key_Home:
        to = bar->minimum();
        break;
    case Qt::Key_End:
        to = bar->maximum();
        break;
    default:
        return false;
    }
    bar->setValue(to);
    return true;
}

double TLumChartPaintBox::ValueAtX(int x) const {
    return Scale().ValueAtX(x);
}

double TLumChartPaintBox::ValueAtY(int y) const {
    return Scale().ValueAtY(y);
}

void TLumChartPaintBox::paintEvent(QPaintEvent*) {
    painting_ = true;
    Q_EMIT Paint();
    painting_ = false;
    QPainter painter(this);
    if (canvas_.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(0, 0, canvas_);
    if (hasFocus()) {
        // Where the keyboard is: a dotted line just inside the border.
        const int inset = BorderWidth + 1;
        painter.setPen(QPen(FocusFrameColor, 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

void TLumChartPaintBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The chart does not refit itself; the owner is expected to call Rescale in answer.
    Q_EMIT Resized();
}

void TLumChartPaintBox::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseDown(event->button(), p.x(), p.y());
}

void TLumChartPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseUp(event->button(), p.x(), p.y());
}

void TLumChartPaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Passes the set of held buttons, since a move event has no single button that caused it;
    // DragMove tests this set.
    Q_EMIT MouseMove(event->buttons(), p.x(), p.y());
}

void TLumChartPaintBox::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && ScrollByKey(event->key())) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The pop-up menu, as the menu key opens it: at the chart's centre.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, rect().center(),
                                  mapToGlobal(rect().center()));
        QCoreApplication::sendEvent(this, &request);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TLumChartPaintBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TLumChartPaintBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace analyzer
