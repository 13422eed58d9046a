/*
 * Draws a scrollable line chart into off-screen images and joins them into one picture, which
 * paint events then copy to the screen. Layout comes first, then the value ranges and the pixel
 * scale that depend on it, then the axes and series, which read that shared scale. Rescale also
 * fits the scroll bars and takes its offsets from them before redrawing, so it is the call needed
 * after a change of zoom or size. Mouse, resize and paint events are passed on as signals, and the
 * owner answers by calling the drag, rescale and redraw methods.
 */
#include "analysis/lum_chart_paint_box.h"

#include "analysis/number_text.h"
#include "widgets/gradient.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace analyzer {

namespace {

QFont DefaultChartFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    return font;
}

// The band's brush as the background of its texts (clear: transparent).
void UseBandBrushForText(QPainter& painter, const QBrush& brush, const TGradient& gradient) {
    // Texts get an opaque background only when a brush is set and the gradient has two or more
    // colours; over a single solid colour they stay transparent.
    if (gradient.ColorCount() >= 2 && brush.style() != Qt::NoBrush) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(brush);
    } else {
        painter.setBackgroundMode(Qt::TransparentMode);
    }
}

void FillBand(QPainter& painter, const QImage& image, const QBrush& brush,
              const TGradient& gradient) {
    if (brush.style() != Qt::NoBrush) {
        painter.fillRect(image.rect(), brush);
    }
    // The gradient goes over the brush fill, so the order matters: even a one-colour gradient
    // covers the whole band.
    gradient.Paint(painter, image.width(), image.height());
    UseBandBrushForText(painter, brush, gradient);
}

} // namespace

// Colours past the sixth are dropped. An empty list sets Colors to 0, which ColorCount reads as 1,
// so the band is then filled with the Color[0] left from before.
void TGradient::Set(std::span<const uint32_t> colors) {
    Colors = static_cast<uint8_t>(std::min<size_t>(colors.size(), 6));
    for (size_t i = 0; i < Colors; ++i) {
        Color[i] = colors[i];
    }
}

void TGradient::Paint(QPainter& painter, int width, int height) const {
    const int count = ColorCount();
    if (count == 1) {
        painter.fillRect(0, 0, width, height, ToQColor(Color[0]));
        return;
    }
    FillGradient(painter, 0, 0, width, height, Horizont,
                 std::span<const ColorValue>(Color.data(), static_cast<size_t>(count)));
}

TLumAxis::TLumAxis(const QString& title) : Title(title), Font(DefaultChartFont()) {}

TLumTitle::TLumTitle() : Font(DefaultChartFont()) {}

TLumChartPaintBox::TLumChartPaintBox(QWidget* owner) : QWidget(owner) {
    for (auto& s : SeriesList) {
        s = std::make_unique<TSeries>();
    }
    BotAxis.ModeCoordinate = TModeAxis::maReal;
    // Qt no longer clears the background before painting, so paintEvent must cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events then arrive with no button held as well, which lets the owner follow a hovering
    // pointer.
    setMouseTracking(true);
    resize(600, 400);
    ComputeLayout();
    scale_.PixelOffsetX = layout_.PlotCentreX; // index 0 at the left edge
    FillDemonstrationCurves();
}

TLumChartPaintBox::~TLumChartPaintBox() = default;

// Series 1 and 2 swing between -5 and 5; the others rise linearly, so at point 100 the third
// reaches 1 * 100 / 50 = 2 and the sixth 4 * 100 / 50 = 8.
void TLumChartPaintBox::FillDemonstrationCurves() {
    // Something to look at before the owner loads data: a sine, a cosine and slow ramps.
    for (int s = 0; s < 6; ++s) {
        TSeries& series = *SeriesList[static_cast<size_t>(s)];
        series.LastIndex = 100;
        for (int i = 0; i <= 100; ++i) {
            series.XValues()[i] = i;
            series.YValues()[i] = s == 0   ? 5.0 * std::sin(i / 10.0)
                                  : s == 1 ? 5.0 * std::cos(i / 10.0)
                                           : (s - 1) * i / 50.0;
        }
    }
}

// Lead series are numbered from 1. Redraw and Rescale test this first, because ComputeRanges and
// DrawBottomAxis subtract 1 and index SeriesList unchecked.
bool TLumChartPaintBox::LeadSeriesValid() const {
    return LeadSeriesX >= 1 && LeadSeriesX <= 6 && LeadSeriesY >= 1 && LeadSeriesY <= 6;
}

// A scroll bar takes room only when its direction is enabled and the bar still exists. The centre
// and height are copied into scale_ so that later conversions match this layout.
void TLumChartPaintBox::ComputeLayout() {
    const int vbar = ScrollY && ScrollBarV ? ScrollBarV->width() : 0;
    const int hbar = ScrollX && ScrollBarH ? ScrollBarH->height() : 0;
    layout_ = LayoutChart(width(), height(), {MargLeft, MargRight, MargTop, MargBot, BorderWidth},
                          vbar, hbar);
    scale_.PlotCentreX = layout_.PlotCentreX;
    scale_.PlotCentreY = layout_.PlotCentreY;
    scale_.PlotHeight = layout_.plotHeight;
}

// Needs a fresh layout and valid lead series. The index range comes from the X lead, and the Y
// lead's values are examined over that same range. A plot 500 pixels wide with a range of 100 and
// HorzScale 2 gives 500 / 100 * 2 = 10 pixels per point.
void TLumChartPaintBox::ComputeRanges() {
    const TSeries& lx = *SeriesList[LeadSeriesX - 1u];
    const TSeries& ly = *SeriesList[LeadSeriesY - 1u];
    xRange_ = lx.Range();
    yRange_ = ChartYRange(std::span<const double>(ly.YValues(), TSeries::PointCount), xRange_);
    scale_.PixelsPerPointX = static_cast<double>(layout_.plotWidth) / xRange_ * HorzScale;
    scale_.PixelsPerUnitY = layout_.plotHeight / yRange_.span() * VertScale;
}

void TLumChartPaintBox::Redraw() {
    // With an invalid lead series the previous picture stays as it was.
    if (!LeadSeriesValid()) {
        return;
    }
    ComputeLayout();
    ComputeRanges();
    const ChartLayout& l = layout_;
    // An image is allocated again only when its size changes, so scrolling reuses the buffers.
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
        // The inner scope ends this painter before the axis and series methods open their own on
        // plotImage_; an image can have just one active painter.
        QPainter plot(&plotImage_);
        Gradient.Paint(plot, l.plotWidth, l.plotHeight);
    }
    {
        QPainter title(&titleImage_);
        FillBand(title, titleImage_, MTitle.Brush, MTitle.Gradient);
        title.setFont(MTitle.Font);
        title.setPen(MTitle.FontColor);
        title.drawText(titleImage_.rect(), Qt::AlignCenter, MTitle.Title);
    }
    // What is drawn later lies on top: with FirstSeries the grid lines cross over the curves,
    // otherwise the curves cover the grid.
    if (FirstSeries) {
        DrawSeries();
        DrawLeftAxis();
        DrawBottomAxis();
    } else {
        DrawLeftAxis();
        DrawBottomAxis();
        DrawSeries();
    }

    QPainter out(&canvas_);
    out.fillRect(canvas_.rect(), palette().window());
    const int b = BorderWidth;
    out.drawImage(MargLeft, MargTop, plotImage_);
    out.drawImage(b, b, titleImage_);
    out.drawImage(b, MargTop, leftImage_);
    out.drawImage(b, MargTop + l.plotHeight, botImage_);
    if (b > 0) {
        QPen frame(BorderColor, b);
        frame.setJoinStyle(Qt::MiterJoin);
        out.setPen(frame);
        out.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the rectangle in by half the width keeps the
        // frame inside the picture: width 2 gives an inset of 1.
        const int inset = b / 2;
        out.drawRect(QRectF(inset, inset, width() - 2 * inset, height() - 2 * inset));
    }
    out.end();
    // During a paint event the owner calls this from the Paint signal; asking for an update there
    // would schedule another paint event, and so on without end.
    if (!painting_) {
        update();
    }
}

void TLumChartPaintBox::DrawLeftAxis() {
    const ChartLayout& l = layout_;
    QPainter band(&leftImage_);
    FillBand(band, leftImage_, LeftAxis.Brush, LeftAxis.Gradient);
    band.setFont(LeftAxis.Font);
    band.setPen(LeftAxis.FontColor);
    QPainter plot(&plotImage_);
    const QFontMetrics metrics(LeftAxis.Font);
    const int labelRight = l.leftWidth - 5;

    // The band and the plot are both placed at MargTop, so a y taken from the plot's scale also
    // fits the band. Labels are centred on their line and end 5 pixels before the band's right
    // edge.
    auto label = [&](double value, int y) {
        const QString text = LeftLabelText(value);
        const int w = metrics.horizontalAdvance(text);
        band.drawText(QRect(labelRight - w, y - metrics.height() / 2, w, metrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, text);
    };

    QPen zero = LeftAxis.Pen;
    zero.setWidth(3);
    plot.setPen(zero);
    const int y0 = scale_.ValueY(0);
    plot.drawLine(0, y0, l.plotWidth, y0);
    label(0, y0);

    const double step = ChartTickStep(ResolutionY, scale_.PixelsPerUnitY);
    const double limit = 2 * yRange_.YMax;
    auto tick = [&](double value) {
        // Rounding to three decimals hides floating-point noise before the whole-number test:
        // 2.9999999 counts as 3 and gets Pen, while 0.5 gets the dotted-by-default DPen.
        const double rounded = RoundHalfEven(value * 1000.0) / 1000.0;
        plot.setPen(rounded != std::trunc(rounded) ? LeftAxis.DPen : LeftAxis.Pen);
        const int y = scale_.ValueY(value);
        plot.drawLine(0, y, l.plotWidth, y);
        label(value, y);
    };
    // The tick count is bounded by the plot's height in steps of 60 pixels; an infinite range
    // (absurd values) draws none rather than looping forever.
    const double count = limit / step;
    if (step > 0 && count < 100000) {
        // Ticks run outwards from zero, which already has its own line. Multiplying k by the step
        // avoids adding up rounding errors. With YMax 10 and step 2 the limit is 20, so k runs
        // from 1 to 9 on each side.
        for (int k = 1; k * step < limit; ++k) {
            tick(k * step);
        }
        for (int k = 1; k * step < limit; ++k) {
            tick(-k * step);
        }
    }

    const QString& title = LeftAxis.Title;
    const int titleWidth = metrics.horizontalAdvance(title);
    band.save();
    band.setBackgroundMode(Qt::TransparentMode);
    // After the turn the text runs upwards from this point, so starting half a title width below
    // the middle centres it: height 300 and width 100 start at 200 and end at 100.
    band.translate(2, (l.leftHeight + titleWidth) / 2);
    band.rotate(-90);
    band.drawText(0, metrics.ascent(), title);
    band.restore();
}

void TLumChartPaintBox::DrawBottomAxis() {
    const ChartLayout& l = layout_;
    const TSeries& lead = *SeriesList[LeadSeriesX - 1u];
    QPainter band(&botImage_);
    FillBand(band, botImage_, BotAxis.Brush, BotAxis.Gradient);
    band.setFont(BotAxis.Font);
    band.setPen(BotAxis.FontColor);
    QPainter plot(&plotImage_);
    const QFontMetrics metrics(BotAxis.Font);

    QPen origin = BotAxis.Pen;
    origin.setWidth(3);
    plot.setPen(origin);
    const int x0 = scale_.PointX(0);
    plot.drawLine(x0, 0, x0, l.plotHeight);
    plot.setPen(BotAxis.Pen);

    const double p = scale_.PixelsPerPointX;
    // MidText moves labels half a point spacing to the right, between two points: 41 pixels per
    // point give a shift of 20. Below 2 pixels the shift is 0 and no label is skipped.
    const int shift = BotAxis.MidText ? static_cast<int>(std::trunc(p / 2)) : 0;
    const int range = lead.Range();
    const int step = ChartLabelStep(p);
    // The band starts at BorderWidth but the plot at MargLeft, so a plot x needs this difference
    // in the band: 50 - 2 = 48 with the default margins.
    const int toBand = MargLeft - BorderWidth;
    const int gridTop = scale_.ValueY(l.plotHeight);
    const int gridBottom = scale_.ValueY(-l.plotHeight);
    if (p > 0) {
        for (int i = 0; i <= range && i < TSeries::PointCount; i += step) {
            const int x = scale_.PointX(i);
            if (x < -l.plotWidth || x > 2 * l.plotWidth) {
                continue; // far outside: neither its label nor its line can show
            }
            const double value = lead.XValues()[i] * XLabelFactor;
            // A shifted label at the last point would stand beyond the end of the range, so it is
            // left out, as are labels whose value is 0. Their grid lines are still drawn.
            const bool skip = shift != 0 && (i == range || value == 0.0);
            if (!skip) {
                const QString text =
                    BottomLabelText(BotAxis.ModeCoordinate, value, lead.PointLabel(i));
                const int w = metrics.horizontalAdvance(text);
                band.drawText(x + shift + toBand - w / 2, 5 + metrics.ascent(), text);
            }
            plot.drawLine(x, gridTop, x, gridBottom);
        }
    }

    const int titleWidth = metrics.horizontalAdvance(BotAxis.Title);
    band.drawText((l.botWidth - titleWidth) / 2, l.botHeight - 5 - metrics.descent(),
                  BotAxis.Title);
}

void TLumChartPaintBox::DrawSeries() {
    seriesPainter_.Draw(plotImage_, SeriesList, scale_);
}

// Bars are placed first because the layout reads their sizes, and the scroll ranges in turn need
// the layout. Both bars are reset to the computed position, so an earlier scroll position is not
// kept.
void TLumChartPaintBox::Rescale() {
    if (!LeadSeriesValid()) {
        return;
    }
    PlaceScrollBars();
    ComputeLayout();
    ComputeRanges();
    if (ScrollBarV) {
        const ScrollRange r =
            VerticalScrollRange(yRange_.YMin, layout_.plotHeight, layout_.PlotCentreY, VertScale);
        // Without the blocker, setRange and setValue could signal the owner and start a redraw
        // halfway through. The offset is therefore copied by hand, read back from the bar because
        // setValue clamps to the range.
        const QSignalBlocker quiet(ScrollBarV);
        ScrollBarV->setRange(r.minimum, r.maximum);
        ScrollBarV->setValue(r.position);
        scale_.PixelOffsetY = -ScrollBarV->value();
    }
    if (ScrollBarH) {
        const ScrollRange r =
            HorizontalScrollRange(layout_.plotWidth, layout_.PlotCentreX, HorzScale);
        const QSignalBlocker quiet(ScrollBarH);
        ScrollBarH->setRange(r.minimum, r.maximum);
        ScrollBarH->setValue(r.position);
        scale_.PixelOffsetX = ScrollBarH->value();
    }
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
        scale_.PixelOffsetX = ScrollBarH->value();
    }
    Redraw();
}

void TLumChartPaintBox::ScrollBarYChanged() {
    if (ScrollBarV) {
        // The vertical offset is the negated bar value, the same sign as in Rescale; changing one
        // without the other would make the plot jump.
        scale_.PixelOffsetY = -ScrollBarV->value();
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

double TLumChartPaintBox::ValueAtX(int x) const {
    return scale_.ValueAtX(x);
}

double TLumChartPaintBox::ValueAtY(int y) const {
    return scale_.ValueAtY(y);
}

// Unlike TGradient::Set, the count is independent of the list: a count of 3 with two colours keeps
// the old third colour. A count of 0 or 7 is stored too, but ColorCount then treats it as 1.
void TLumChartPaintBox::SetGradient(int count, std::span<const uint32_t> colors) {
    Gradient.Colors = static_cast<uint8_t>(count);
    for (size_t i = 0; i < std::min<size_t>(colors.size(), 6); ++i) {
        Gradient.Color[i] = colors[i];
    }
}

void TLumChartPaintBox::paintEvent(QPaintEvent*) {
    painting_ = true;
    // Emitted before the widget's painter opens, so a Redraw called directly from the signal
    // finishes canvas_ in time for the copy below.
    Q_EMIT Paint();
    painting_ = false;
    QPainter painter(this);
    // No picture exists until a first successful Redraw, so the plain window colour fills the
    // widget instead.
    if (canvas_.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(0, 0, canvas_);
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

} // namespace analyzer
