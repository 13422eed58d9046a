#include "analysis/graph_chart.h"

#include "widgets/gradient.h"

namespace analyzer {

namespace {

QFont TahomaPixels(int pixelHeight) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace

void SetGraphChartDesign(LumChart& chart) {
    const QFont axisFont = TahomaPixels(12);
    for (TLumAxis* axis : {&chart.LeftAxis, &chart.BotAxis}) {
        axis->Brush = Qt::NoBrush;
        axis->Font = axisFont;
        axis->FontColor = Qt::yellow;
        axis->Pen = QPen(QColor(0x80, 0x80, 0x80), 1, Qt::SolidLine);
        axis->DPen = QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine);
        axis->MidText = false;
        axis->ModeCoordinate = TModeAxis::maInteger;
    }
    chart.LeftAxis.Title = QStringLiteral("Координата Y");
    chart.LeftAxis.Gradient.Set(std::array<ColorValue, 2>{clRed, clNavy});
    chart.LeftAxis.Gradient.Horizont = true;
    chart.BotAxis.Title = QStringLiteral("Координата Х");
    chart.BotAxis.Gradient.Set(std::array<ColorValue, 3>{clFuchsia, clNavy, clBlack});
    chart.BotAxis.Gradient.Horizont = false;
    chart.MargLeft = 50;
    chart.MargRight = 0;
    chart.MargTop = 30;
    chart.MargBot = 40;
    chart.MTitle.Title = QStringLiteral("График");
    chart.MTitle.Font = axisFont;
    chart.MTitle.FontColor = Qt::yellow;
    chart.MTitle.Brush = Qt::NoBrush;
    chart.MTitle.Gradient.Set(std::array<ColorValue, 3>{clBlue, clNavy, clBlack});
    chart.BorderColor = QColor(0x80, 0x00, 0x80);
    chart.BorderWidth = 4;
    for (int n = 1; n <= 6; ++n) {
        TSeries& s = chart.Series(n);
        s.Pen = QPen(Qt::red, 2, Qt::SolidLine);
        s.BarInBar = false;
        s.BarInLine = false;
        s.Mode = TModeSeries::msAuto;
        s.CountManual = 100;
        s.Enabled = n <= 2;
        s.PaintBrush = n != 1;
    }
    chart.Gradient.Set(std::array<ColorValue, 3>{clBlue, clNavy, clBlack});
    chart.LeadSeriesX = 1;
    chart.LeadSeriesY = 1;
    chart.ScrollX = true;
    chart.ScrollY = true;
    chart.ResolutionY = 0.1;
    chart.FirstSeries = true;
}

void ApplyChartSetup(LumChart& chart, const ChartSetup& setup) {
    chart.MTitle.Title = setup.Title;
    chart.LeadSeriesX = 1;
    chart.LeadSeriesY = 1;
    chart.LeftAxis.Pen.setWidth(1);
    chart.BotAxis.Pen.setWidth(1);
    TSeries& s1 = chart.Series1();
    TSeries& s2 = chart.Series2();
    s1.Load(setup.Series1);
    if (!setup.Series2Enabled) {
        s2.Enabled = false;
    }
    if (!setup.LooksSet) {
        return;
    }
    chart.LeftAxis.Title = setup.LeftAxisTitle;
    chart.BotAxis.Title = setup.BotAxisTitle;
    chart.SetGradient(static_cast<int>(setup.BackgroundColors.size()), setup.BackgroundColors);
    const SeriesLook& look = setup.Series1Look;
    s1.BarInBar = look.BarInBar;
    s1.BarInLine = look.BarInLine;
    const Qt::PenStyle penStyle = look.PenStyle == LineStyle::Clear    ? Qt::NoPen
                                  : look.PenStyle == LineStyle::Dotted ? Qt::DotLine
                                                                       : Qt::SolidLine;
    s1.Pen = QPen(ToQColor(look.PenColor), look.PenWidth, penStyle);
    s1.Brush = look.BrushStyle == FillStyle::Solid ? QBrush(ToQColor(look.BrushColor))
                                                   : QBrush(Qt::NoBrush);
    if (setup.Series2Enabled) {
        s2.Enabled = true;
        s2.Pen = QPen(ToQColor(setup.Series2PenColor), setup.Series2PenWidth, Qt::SolidLine);
        s2.Load(setup.Series2);
    }
    chart.FirstSeries = setup.FirstSeries;
    chart.BotAxis.MidText = setup.BotAxisMidText;
    if (setup.ResolutionY) {
        chart.ResolutionY = *setup.ResolutionY;
    }
    chart.XLabelFactor = setup.XLabelFactor;
    chart.BotAxis.ModeCoordinate = setup.BotAxisMode;
}

} // namespace analyzer
