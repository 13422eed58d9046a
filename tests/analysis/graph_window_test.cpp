#include "analysis/graph_picture.h"
#include "analysis/graph_window.h"
#include "analysis/graph_window_parts.h"
#include "analysis/lum_chart_paint_box.h"
#include "shell/session.h"
#include "support/scripted_operator.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/ui_events.h"
#include "widgets/lum_color_panel.h"
#include "widgets/panel_pb.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace analyzer {
namespace {

// The clock is pinned to this date, which is why the expected titles end in [15.06.2013]. It lies
// 522 days after Init, so day offsets up to 522 are in the past; the largest one used below is
// 500.
const QDate Today(2013, 6, 15);
const QDate Init(2012, 1, 10);

DateSlot SlotOf(const QDate& d) {
    return {static_cast<uint8_t>(d.year() - 2000), static_cast<uint8_t>(d.month()),
            static_cast<uint8_t>(d.day())};
}

// Builds a plate indicator whose days are offsets from Init. Slot 0 always holds the
// initialisation date and the offsets fill slots 1, 2 and so on in the order given, unsorted, so a
// test can pass a wrong order on purpose. With {100, 200} slots 1 and 2 are set and the later ones
// keep their defaults. The default wall of 0.0 stands for a record without a wall thickness.
IndicatorRecord PlateRecord(std::initializer_list<int> days, double wall = 0.0) {
    IndicatorRecord r;
    r.IdNumber = 123456;
    r.MadeDate = SlotOf(Init.addDays(-20));
    r.ElementCount = 10;
    r.ElementThickness = 100;
    r.InitDate = SlotOf(Init);
    r.DateSlots[0] = r.InitDate;
    size_t k = 1;
    for (int d : days) {
        r.DateSlots[k++] = SlotOf(Init.addDays(d));
    }
    r.PipeWall = wall;
    return r;
}

struct GraphWindowFixture : ::testing::Test {
    GraphWindowFixture()
        : session(op, clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), {})) {
        clock.date = Today;
        form = std::make_unique<TGraphForm>(session.ForAnalysis(), nullptr);
    }
    TLumChartPaintBox& chart() { return *form->LumChartPaintBox1; }

    test::TempProgramDir dir;
    test::ScriptedOperator op;
    test::TestClock clock;
    Session session;
    std::unique_ptr<TGraphForm> form;
};

TEST_F(GraphWindowFixture, ShowsTheFiguresAndTheSpeedGraph) {
    EXPECT_EQ(form->size(), QSize(1050, 670)); // as designed, before the screen is asked
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Графика");
    EXPECT_EQ(form->Label9->text(), "П - 123456");
    EXPECT_EQ(form->PanelPB3->Caption(), "123456");
    EXPECT_EQ(form->PanelPB5->Caption(), "9(10)");
    EXPECT_EQ(form->PanelPB10->Caption(), " 0.365");
    EXPECT_FALSE(form->PanelPB1->isVisible());
    EXPECT_FALSE(form->LumColorPanel3->isEnabled()); // no wall thickness
    EXPECT_EQ(chart().MTitle.Title, "График скорости коррозии.  ИКП № 123456  [15.06.2013]");
    EXPECT_EQ(chart().Series1().LastIndex, 3);
    EXPECT_TRUE(chart().Series2().Enabled);
    EXPECT_TRUE(op.messages.empty());

    // The timer handler is called directly, so the test needs neither an event loop nor a wait.
    form->Timer1Timer();
    // Status panels are checked through the read-out machinery's own texts.
    form->LumChartPaintBox1MouseMove(Qt::NoButton, chart().MargLeft + 1, chart().MargTop + 1);
    EXPECT_TRUE(op.standardErrors.isEmpty());
}

TEST_F(GraphWindowFixture, HelpOpensTopic3) {
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    ASSERT_TRUE(form->LumColorPanel5->isEnabled());
    // A real mouse click is sent here, unlike the emitted signals in other tests, so the path from
    // the widget's mouse handling to the help call is covered. A disabled widget would not react,
    // hence the assertion before it.
    QTest::mouseClick(form->LumColorPanel5, Qt::LeftButton);
    EXPECT_EQ(op.helpTopics, std::vector<int>{3});
    EXPECT_TRUE(form->isVisible());
}

TEST_F(GraphWindowFixture, WarningsComeFirstAndTheWindowStillOpens) {
    // Two faults in one record: element 2 is dated before element 1 (day 100 after day 200), and
    // slot 4 is filled while slot 3 stays empty, which makes the gap.
    IndicatorRecord r = PlateRecord({200, 100});
    r.DateSlots[4] = SlotOf(Init.addDays(300));
    form->BuildIndicatorGraph(r);
    // An ASSERT and not an EXPECT, because the lines below index into the list.
    ASSERT_EQ(op.messages.size(), 3u);
    EXPECT_EQ(op.messages[0].text, "Некорректные данные элемента индикации 2");
    EXPECT_EQ(op.messages[0].type, DialogType::Warning);
    EXPECT_EQ(op.messages[0].buttons, DialogButtons::Ok);
    EXPECT_EQ(op.messages[2].text, "Имеются пропуски!");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(GraphWindowFixture, RecordWithoutInitialisationShowsNothing) {
    IndicatorRecord r = PlateRecord({100});
    // Slot 0 still holds a valid date, so it is the zero year in InitDate that marks the indicator
    // as not initialised. The window stays closed and no message is raised.
    r.InitDate.Year = 0;
    form->BuildIndicatorGraph(r);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(GraphWindowFixture, PipeGraphWritesItsTextFile) {
    // The kind is read from the session while the graph is built, so it has to be set first.
    session.analysis.GraphKind = GraphKind::Pipe;
    form->BuildIndicatorGraph(PlateRecord({2, 4}, 5.0));
    ASSERT_TRUE(form->isVisible());
    EXPECT_TRUE(form->LumColorPanel3->isEnabled());
    EXPECT_EQ(dir.read("1.txt").left(22), QByteArray("0    5.000\n1    5.000\n"));
    EXPECT_TRUE(chart().Series1().BarInBar);
    EXPECT_TRUE(op.standardErrors.isEmpty());
}

TEST_F(GraphWindowFixture, UnwritablePipeFileIsReportedAndTheGraphShown) {
    Session elsewhere(op, clock,
                      ProgramPaths::For(dir.file("x/analyzer"), dir.file("missing/folder"), {}));
    elsewhere.analysis.GraphKind = GraphKind::Pipe;
    TGraphForm other(elsewhere.ForAnalysis(), nullptr);
    other.BuildIndicatorGraph(PlateRecord({2, 4}, 5.0));
    ASSERT_EQ(op.standardErrors.size(), 1);
    EXPECT_TRUE(op.standardErrors[0].contains("1.txt")) << op.standardErrors[0].toStdString();
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(other.LumChartPaintBox1->MTitle.Title.left(33), "График изменения состояния трубы.");
}

TEST_F(GraphWindowFixture, ButtonsAndPictureNameTakeTheLineSelectedAtTheClick) {
    IndicatorBase& base = session.database.IndicatorBase;
    // Rows 3, 9 and 12 differ in number and wall thickness, so a caption or file name shows which
    // row was used.
    base[3] = PlateRecord({100, 200, 300}, 6.0); // 123456
    base[9] = PlateRecord({100, 200}, 4.0);
    base[9].IdNumber = 777;
    base[12] = PlateRecord({50}); // no wall thickness
    base[12].IdNumber = 42;
    QString proposed;
    // Returning an empty name counts as cancelling: the proposed name is recorded and no file is
    // written.
    form->SaveDialog1 = [&](const QString& name) {
        proposed = name;
        return QString();
    };
    session.database.SelectedRow = 3;
    form->BuildIndicatorGraph(base[3]);

    // The operator picks another line while the window stays open.
    session.database.SelectedRow = 9;
    // Emitting the signal runs the connected handler at once, so the results can be checked on the
    // next line. The window was built for row 3; the click must rebuild it for row 9.
    Q_EMIT form->LumColorPanel2->clicked();
    EXPECT_EQ(session.analysis.GraphKind, GraphKind::Elements);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->Data().idNumberText, "777");
    EXPECT_EQ(chart().MTitle.Title,
              "График убывания элементов индикации.  ИКП № 777  [15.06.2013]");
    form->LumColorPanel6Click();
    EXPECT_EQ(proposed, "777_Cells.jpg");
    // The window still shows 777 here; only the selection moves, and the proposed name follows the
    // selection, not the shown graph.
    session.database.SelectedRow = 3;
    form->LumColorPanel6Click();
    EXPECT_EQ(proposed, "123456_Cells.jpg"); // the line selected at the click names the picture

    session.database.SelectedRow = 9;
    Q_EMIT form->LumColorPanel3->clicked();
    EXPECT_EQ(session.analysis.GraphKind, GraphKind::Pipe);
    EXPECT_EQ(chart().MTitle.Title, "График изменения состояния трубы.  ИКП № 777  [15.06.2013]");

    session.database.SelectedRow = 3;
    Q_EMIT form->LumColorPanel4->clicked();
    EXPECT_EQ(session.analysis.GraphKind, GraphKind::Speed);
    EXPECT_EQ(form->Data().idNumberText, "123456");
    EXPECT_EQ(chart().MTitle.Title, "График скорости коррозии.  ИКП № 123456  [15.06.2013]");

    // A line without a wall thickness has no pipe graph: nothing is shown, as from the table.
    session.database.SelectedRow = 12;
    Q_EMIT form->LumColorPanel3->clicked();
    EXPECT_FALSE(form->isVisible());

    // The window was just hidden, so it is opened again first; otherwise the check that the last
    // button closes it would pass without the button doing anything.
    session.database.SelectedRow = 3;
    Q_EMIT form->LumColorPanel2->clicked();
    ASSERT_TRUE(form->isVisible());
    Q_EMIT form->LumColorPanel1->clicked();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(GraphWindowFixture, PictureOfAClearedSelectionKeepsTheShownIndicatorsNumber) {
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    // With no selected row to take a number from, the name falls back to the number of the graph
    // on show.
    session.database.SelectedRow = 0; // no line holds an indicator
    QString proposed;
    form->SaveDialog1 = [&](const QString& name) {
        proposed = name;
        return QString();
    };
    form->LumColorPanel6Click();
    EXPECT_EQ(proposed, "123456_Speed.jpg");
}

TEST_F(GraphWindowFixture, OpensWithItsWholeFrameOnTheScreen) {
    // A main window at the top of the screen: the graph window centred on it would start above
    // the screen's top edge.
    QWidget main;
    main.setGeometry(0, 0, 800, 640);
    main.show();
    TGraphForm graph(session.ForAnalysis(), &main);
    graph.BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    ASSERT_TRUE(graph.isVisible());
    const QRect available = graph.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(graph.frameGeometry()))
        << graph.frameGeometry().y() << " " << graph.frameGeometry().height();
    EXPECT_GE(graph.width(), 660);
    EXPECT_GE(graph.height(), 580);
}

TEST_F(GraphWindowFixture, ScaleButtonsStopAtTheTrackBarEnds) {
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    // Already at the lower end, so a step down must leave the scale at 1.
    form->ChangeVertScale(-1);
    EXPECT_EQ(chart().VertScale, 1);
    // From 1 it takes 49 steps to reach 50; the remaining ones push against the upper end and must
    // change nothing.
    for (int k = 0; k < 60; ++k) {
        form->ChangeVertScale(1);
        form->ChangeHorzScale(1);
    }
    EXPECT_EQ(chart().VertScale, 50);
    EXPECT_EQ(chart().HorzScale, 50);
    EXPECT_EQ(form->TrackBar1->value(), 50);
    form->Timer1Timer();
    form->ResetScales();
    EXPECT_EQ(chart().VertScale, 1);
    EXPECT_EQ(chart().HorzScale, 1);
    EXPECT_EQ(form->TrackBar2->value(), 1);
}

TEST_F(GraphWindowFixture, ReadOutInYearMode) {
    session.analysis.GraphKind = GraphKind::Elements;
    form->BuildIndicatorGraph(PlateRecord({200, 500}));
    ASSERT_EQ(chart().BotAxis.ModeCoordinate, TModeAxis::maReal);
    // XPixel and YPixel count from the corner of the plot, while mouse positions count from the
    // corner of the whole chart, so the margins are added here and taken off again before
    // ValueAtY.
    const int x = static_cast<int>(chart().XPixel(500)) + chart().MargLeft;
    const int y = static_cast<int>(chart().YPixel(7.0)) + chart().MargTop;
    form->LumChartPaintBox1MouseMove(Qt::NoButton, x, y);
    // Day 500 times 0.0027397, which is 1/365, gives 1.36985, shown as 1.370 years. The height is
    // cut to a whole pixel, so its value is read back from that pixel and only the digits up to
    // 7.0 are compared.
    const QString expected = ReadoutText(TModeAxis::maReal, 500, 0.0027397, {}, 0,
                                         chart().ValueAtY(y - chart().MargTop));
    EXPECT_TRUE(expected.startsWith("[ 1.370]:[ 7.0")) << expected.toStdString();
}

TEST_F(GraphWindowFixture, OnlyTheVirtualElementsDateBlinks) {
    session.settings.FlagVirtualSpeed = true;
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    // Three elements are dated, so the virtual speed belongs to the next one, number 4.
    ASSERT_EQ(form->Data().VirtualElement, 4);
    EXPECT_TRUE(form->PanelPB1->isVisible());
    EXPECT_EQ(form->PanelPB2->Caption(), "Виртуальная скорость для элемента: 4");
    bool sawRed = false;
    // Two ticks are enough to pass through both blink phases. In each, the cell must be red
    // exactly when BlinkPhase says so, and sawRed makes sure that the red phase really occurred.
    for (int tick = 0; tick < 2; ++tick) {
        form->Timer2Timer();
        // Grabbing paints the grid anew, so the image shows the state after this tick.
        const QImage list = form->StringGrid1->grab().toImage();
        // Row 4, column 1 (title row and rows of 20 pixels, columns of 21 and 89), right of
        // the text.
        const QColor date = list.pixelColor(1 + 21 + 86, 1 + 4 * 20 + 1);
        // The same row in column 0 and, below, the date of row 3: neither may turn red, which
        // proves that the blinking is limited to one cell.
        const QColor number = list.pixelColor(1 + 18, 1 + 4 * 20 + 1);
        const QColor other = list.pixelColor(1 + 21 + 86, 1 + 3 * 20 + 1);
        EXPECT_NE(number, QColor(Qt::red));
        EXPECT_NE(other, QColor(Qt::red));
        sawRed = sawRed || date == QColor(Qt::red);
        EXPECT_EQ(date == QColor(Qt::red), form->BlinkPhase());
    }
    EXPECT_TRUE(sawRed);

    // Turning the setting off takes effect at the next build: the element goes back to -1 and its
    // panel is hidden.
    session.settings.FlagVirtualSpeed = false;
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    EXPECT_EQ(form->Data().VirtualElement, -1);
    EXPECT_FALSE(form->PanelPB1->isVisible());
}

// Decodes a JPEG with libjpeg: its pixels and its colour sampling.
struct DecodedJpeg {
    QImage image;
    // A sum over the components of horizontal times vertical factor. 4:2:0 would give 2 x 2 + 1 +
    // 1 = 6.
    int samplingFactorsProduct = 0; // 3 for 4:4:4 (1 x 1 on each of three components)
};

// Expects a complete JPEG: the standard libjpeg error handler ends the process on a fatal error,
// so there is no failure result to return.
DecodedJpeg Decode(const QByteArray& bytes) {
    DecodedJpeg out;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the decompressor is created, because creating it
    // may already report through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The component table is filled by reading the header, so the factors are known before any
    // pixel is decoded.
    for (int c = 0; c < info.num_components; ++c) {
        out.samplingFactorsProduct +=
            info.comp_info[c].h_samp_factor * info.comp_info[c].v_samp_factor;
    }
    // Must stand between reading the header, which sets a default output format, and starting the
    // decompression, which fixes it. RGB gives three bytes per pixel, as Format_RGB888 expects.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                       QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        // Qt pads image rows to four bytes, so each row address is asked from the image and not
        // computed from the width. libjpeg writes straight into it and advances output_scanline,
        // which ends the loop.
        JSAMPROW row = out.image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// The largest difference in a single channel, not a sum, so a tolerance of 8 allows each of the
// three channels to be off by 8.
int Distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

TEST(GraphPicture, ColoursInvertAndExchangeRedAndBlue) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(1, 0, QColor(10, 20, 200));
    const QImage out = SavedPictureColors(image);
    EXPECT_EQ(out.pixelColor(0, 0), QColor(255, 255, 0));
    // Inverting (10, 20, 200) gives (245, 235, 55), and exchanging red and blue then gives (55,
    // 235, 245). Three different channels show both steps, which the pure red pixel alone shows
    // less clearly.
    EXPECT_EQ(out.pixelColor(1, 0), QColor(55, 235, 245));
}

TEST(GraphPicture, JpegKeepsFullColourResolution) {
    // Thin coloured stripes: 4:2:0 sampling would smear them into their neighbours.
    QImage image(64, 32, QImage::Format_RGB888);
    for (int x = 0; x < 64; ++x) {
        const QColor c = x % 2 == 0 ? QColor(255, 0, 0) : QColor(0, 0, 255);
        for (int y = 0; y < 32; ++y) {
            image.setPixelColor(x, y, c);
        }
    }
    QString error;
    const QByteArray jpeg = EncodeJpeg(image, 100, &error);
    ASSERT_FALSE(jpeg.isEmpty()) << error.toStdString();
    const DecodedJpeg decoded = Decode(jpeg);
    EXPECT_EQ(decoded.samplingFactorsProduct, 3);
    // Even and odd columns are paired, so both a red and a blue stripe are checked, away from the
    // image border.
    for (int x : {10, 11, 40, 41}) {
        EXPECT_LE(Distance(decoded.image.pixelColor(x, 16), image.pixelColor(x, 16)), 8) << x;
    }
}

TEST_F(GraphWindowFixture, SavedPictureDecodesToTheTransformedChart) {
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    chart().Redraw();
    QString proposed;
    const QString path = dir.file("saved.jpg");
    form->SaveDialog1 = [&](const QString& name) {
        proposed = name;
        return path;
    };
    form->LumColorPanel6Click();
    EXPECT_EQ(proposed, "123456_Speed.jpg");
    EXPECT_TRUE(op.standardErrors.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const DecodedJpeg decoded = Decode(file.readAll());
    const QImage& shown = chart().Picture();
    // Equal sizes are required before the pixels below are compared, since the same coordinates
    // are used in both images.
    ASSERT_EQ(decoded.image.size(), shown.size());
    EXPECT_EQ(decoded.samplingFactorsProduct, 3);
    // Computed with the function that has its own test above, so this test is about the window
    // applying it and saving the result.
    const QImage expected = SavedPictureColors(shown);
    // The frame (purple, inverted to light green) and a point inside the plot.
    for (QPoint p : {QPoint(1, 1), QPoint(shown.width() / 2, shown.height() / 2),
                     QPoint(chart().MargLeft + 20, chart().MargTop + 20)}) {
        EXPECT_LE(Distance(decoded.image.pixelColor(p), expected.pixelColor(p)), 6)
            << p.x() << "," << p.y();
    }
    // A fixed colour besides the computed one: purple (128, 0, 128) inverts to (127, 255, 127),
    // and exchanging red and blue leaves it as it is. This check does not depend on
    // SavedPictureColors.
    EXPECT_LE(Distance(decoded.image.pixelColor(1, 1), QColor(127, 255, 127)), 6);

    session.analysis.GraphKind = GraphKind::Elements;
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    form->LumColorPanel6Click();
    EXPECT_EQ(proposed, "123456_Cells.jpg");
}

// The window as a person uses it: the tool strip, the track bar, the chart's pop-up menu and
// read-out, the three graph buttons, the picture saved through the real save dialog, help, close.
TEST_F(GraphWindowFixture, APersonZoomsSwitchesGraphsAndSavesThePictureWithTheMouse) {
    using test::Click;
    IndicatorBase& base = session.database.IndicatorBase;
    base[3] = PlateRecord({100, 200, 300}, 6.0);
    session.database.SelectedRow = 3;
    form->BuildIndicatorGraph(base[3]);
    ASSERT_TRUE(test::ShowActive(*form));

    ASSERT_TRUE(Click(*form, "SpeedButton1")); // vertical +1
    ASSERT_TRUE(Click(*form, "SpeedButton1"));
    ASSERT_TRUE(Click(*form, "SpeedButton2")); // vertical -1
    ASSERT_TRUE(Click(*form, "SpeedButton3")); // horizontal +1
    EXPECT_EQ(chart().VertScale, 2);
    EXPECT_EQ(chart().HorzScale, 2);
    ASSERT_TRUE(Click(*form, "SpeedButton4")); // horizontal -1
    EXPECT_EQ(chart().HorzScale, 1);
    // The track bar from the keyboard once a click gave it the focus.
    ASSERT_TRUE(Click(*form, "TrackBar2")); // a click on the groove may move it already
    const int clicked = chart().HorzScale;
    EXPECT_EQ(form->TrackBar2->value(), clicked);
    test::PressKey(Qt::Key_Right);
    test::PressKey(Qt::Key_Right);
    EXPECT_EQ(chart().HorzScale, clicked + 2);
    ASSERT_TRUE(Click(*form, "SpeedButton5")); // both back to 1
    EXPECT_EQ(chart().VertScale, 1);
    EXPECT_EQ(chart().HorzScale, 1);

    // A right click on the chart opens its menu; its first item zooms in vertically.
    ASSERT_TRUE(test::ClickOn(chart(), {}, Qt::RightButton));
    ASSERT_TRUE(form->PopupMenu1->isVisible());
    ASSERT_TRUE(test::ClickMenuItem(*form->PopupMenu1,
                                    *test::Named<QAction>(*form->PopupMenu1, "MenuItem2")));
    EXPECT_EQ(chart().VertScale, 2);
    // Zoomed in, the vertical scroll bar moves the chart: a click on the bar's far side from its
    // slider pages towards the click.
    QScrollBar& vertical = *form->ScrollBar2;
    // The chart places its bars once, 50 ms after the window is built.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart().geometry().contains(vertical.geometry()); }));
    const int before = vertical.value();
    const bool up = before > vertical.minimum();
    const int32_t offset = chart().PixelOffsetY();
    ASSERT_TRUE(
        test::ClickOn(vertical, QPoint(vertical.width() / 2, up ? 30 : vertical.height() - 30)));
    EXPECT_EQ(vertical.value() < before, up) << before << " -> " << vertical.value();
    EXPECT_NE(vertical.value(), before);
    EXPECT_NE(chart().PixelOffsetY(), offset);
    // The read-out follows the mouse over the chart.
    QTest::mouseMove(&chart(), chart().rect().center());
    EXPECT_TRUE(form->StatusBar1->Text(0).startsWith(QLatin1Char('[')))
        << form->StatusBar1->Text(0).toStdString();

    ASSERT_TRUE(Click(*form, "LumColorPanel2")); // "Элементы индикации"
    EXPECT_EQ(session.analysis.GraphKind, GraphKind::Elements);
    ASSERT_TRUE(form->isVisible());
    ASSERT_TRUE(test::ShowActive(*form));
    ASSERT_TRUE(Click(*form, "LumColorPanel3")); // "Труба"
    EXPECT_EQ(session.analysis.GraphKind, GraphKind::Pipe);
    ASSERT_TRUE(test::ShowActive(*form));
    ASSERT_TRUE(Click(*form, "LumColorPanel4")); // "Скорость"
    EXPECT_EQ(session.analysis.GraphKind, GraphKind::Speed);
    ASSERT_TRUE(test::ShowActive(*form));

    // "Сохранить изображение в файле": the name typed into the save dialog, then Enter.
    const QString path = dir.file("скорость.jpg");
    test::OnNextModal([&](QWidget& dialog) {
        auto* name = test::Named<QLineEdit>(dialog, "fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("123456_Speed.jpg"));
        EXPECT_TRUE(test::TypeInto(*name, path));
        QTest::keyClick(name, Qt::Key_Return);
    });
    ASSERT_TRUE(Click(*form, "LumColorPanel6"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(Decode(saved.readAll()).image.size(), chart().Picture().size());
    EXPECT_TRUE(op.standardErrors.isEmpty());

    ASSERT_TRUE(test::ShowActive(*form));
    ASSERT_TRUE(Click(*form, "LumColorPanel5")); // "Справка"
    EXPECT_EQ(op.helpTopics, std::vector<int>{3});
    ASSERT_TRUE(Click(*form, "SpeedButton6")); // "Закрыть окно"
    EXPECT_FALSE(form->isVisible());
}

// The same without the mouse: Tab brings the keyboard to the chart, whose arrows scroll it as a
// drag does and whose menu opens on Shift+F10; Ctrl+arrows zoom, Ctrl+0 resets and Esc closes,
// wherever the keyboard is in the window.
TEST_F(GraphWindowFixture, TheKeyboardAloneZoomsScrollsAndCloses) {
    IndicatorBase& base = session.database.IndicatorBase;
    base[3] = PlateRecord({100, 200, 300}, 6.0);
    session.database.SelectedRow = 3;
    form->BuildIndicatorGraph(base[3]);
    ASSERT_TRUE(test::ShowActive(*form));
    QScrollBar& horizontal = *form->ScrollBar1;
    QScrollBar& vertical = *form->ScrollBar2;
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart().geometry().contains(vertical.geometry()); }));

    test::PressKey(Qt::Key_Up, Qt::ControlModifier);
    test::PressKey(Qt::Key_Up, Qt::ControlModifier);
    test::PressKey(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(chart().VertScale, 3);
    EXPECT_EQ(chart().HorzScale, 2);
    EXPECT_EQ(form->TrackBar1->value(), 3);
    test::PressKey(Qt::Key_Down, Qt::ControlModifier);
    test::PressKey(Qt::Key_Left, Qt::ControlModifier);
    test::PressKey(Qt::Key_Left, Qt::ControlModifier); // at the track bar's end: stays 1
    EXPECT_EQ(chart().VertScale, 2);
    EXPECT_EQ(chart().HorzScale, 1);
    test::PressKey(Qt::Key_Right, Qt::ControlModifier);

    for (int step = 0; step < 30 && QApplication::focusWidget() != &chart(); ++step) {
        test::PressKey(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), &chart()) << "Tab never reaches the chart";
    const int32_t offsetX = chart().PixelOffsetX();
    const int atRight = horizontal.value();
    test::PressKey(Qt::Key_Right);
    EXPECT_EQ(horizontal.value(),
              std::min(atRight + TLumChartPaintBox::KeyStep, horizontal.maximum()));
    test::PressKey(Qt::Key_End);
    EXPECT_EQ(horizontal.value(), horizontal.maximum());
    EXPECT_NE(chart().PixelOffsetX(), offsetX); // the picture moved with the bar
    test::PressKey(Qt::Key_Home);
    EXPECT_EQ(horizontal.value(), horizontal.minimum());
    const int atTop = vertical.value();
    test::PressKey(vertical.value() < vertical.maximum() ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_NE(vertical.value(), atTop);
    test::PressKey(Qt::Key_PageUp);
    EXPECT_LE(vertical.value(), std::max(atTop - TLumChartPaintBox::KeyStep, vertical.minimum()));

    test::PressKey(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->PopupMenu1));
    EXPECT_TRUE(chart().rect().contains(chart().mapFromGlobal(form->PopupMenu1->pos())));
    ASSERT_TRUE(test::ChooseByKeyboard(*form->PopupMenu1,
                                       *test::Named<QAction>(*form->PopupMenu1, "MenuItem5")));
    EXPECT_EQ(chart().VertScale, 1);
    EXPECT_EQ(chart().HorzScale, 1);

    ASSERT_TRUE(test::ShowActive(*form));
    test::PressKey(Qt::Key_Up, Qt::ControlModifier);
    test::PressKey(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(chart().VertScale, 1);
    test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(GraphWindowFixture, CancelledOrFailedSaveWritesNothing) {
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}, 5.0));
    session.analysis.GraphKind = GraphKind::Pipe;
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}, 5.0));
    QString proposed;
    form->SaveDialog1 = [&](const QString& name) {
        proposed = name;
        return QString();
    };
    form->LumColorPanel6Click();
    EXPECT_EQ(proposed, "123456_Tube.jpg");
    EXPECT_FALSE(dir.exists("123456_Tube.jpg"));
    // Cancelling is not an error, so nothing may be reported; the failed save below must report
    // exactly one.
    EXPECT_TRUE(op.standardErrors.isEmpty());

    // The folder does not exist, so the file cannot be opened. The failure goes to the operator
    // and the window stays open.
    form->SaveDialog1 = [&](const QString&) {
        return dir.file("no/such/folder/x.jpg");
    };
    form->LumColorPanel6Click();
    ASSERT_EQ(op.standardErrors.size(), 1);
    EXPECT_TRUE(op.standardErrors[0].startsWith("Изображение не сохранено"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(GraphWindowFixture, NoDataChartKeepsNoLeftoverSpeedLine) {
    form->BuildIndicatorGraph(PlateRecord({100, 200, 300}));
    ASSERT_TRUE(chart().Series2().Enabled);
    IndicatorRecord fresh = PlateRecord({});
    // Initialised today, with no element dated: no days have passed, so there is nothing to plot.
    fresh.InitDate = SlotOf(Today);
    fresh.DateSlots[0] = fresh.InitDate;
    form->BuildIndicatorGraph(fresh);
    EXPECT_EQ(chart().MTitle.Title, "Графические данные отсутствуют!  ИКП № 123456");
    // The same form showed a speed line just before, and the chart keeps its series between
    // builds, so this build has to switch the second series off itself.
    EXPECT_FALSE(chart().Series2().Enabled);
    EXPECT_EQ(chart().Series1().LastIndex, 1);
    EXPECT_EQ(form->PanelPB10->Caption(), "<0.000 (0 дней)");
}

} // namespace
} // namespace analyzer

namespace analyzer {
namespace {

// Not a number, infinities, a value far beyond any integer type and a negative one go through
// building, drawing, reading out, zooming and saving. NaN is a case of its own because every
// ordered comparison with it is false, so range checks may not catch it. Only the window's
// visibility is asserted; otherwise the test is that each step returns.
TEST_F(GraphWindowFixture, DamagedWallThicknessNeverBreaksTheGraph) {
    // Returns a real path in the temporary folder, so the save runs through to encoding and
    // writing instead of stopping as cancelled.
    form->SaveDialog1 = [this](const QString& name) {
        return dir.file(name);
    };
    for (double wall : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -7.5}) {
        session.analysis.GraphKind = GraphKind::Pipe;
        form->BuildIndicatorGraph(PlateRecord({100, 200, 300}, wall));
        ASSERT_TRUE(form->isVisible()) << wall;
        chart().Redraw();
        form->LumChartPaintBox1MouseMove(Qt::LeftButton, 200, 200);
        form->ChangeVertScale(1);
        form->LumColorPanel6Click();
    }
}

} // namespace
} // namespace analyzer
