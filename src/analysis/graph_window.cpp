#include "analysis/graph_window.h"

#include "analysis/analysis_context.h"
#include "analysis/analysis_state.h"
#include "analysis/chart_scale.h"
#include "analysis/graph_chart.h"
#include "analysis/graph_picture.h"
#include "analysis/graph_window_parts.h"
#include "analysis/lum_chart_paint_box.h"
#include "app/program_settings.h"
#include "database/database_state.h"
#include "util/atomic_file.h"
#include "util/clock.h"
#include "util/number_text.h"
#include "util/operator.h"
#include "util/screen_fit.h"
#include "widgets/button_looks.h"
#include "widgets/gradient.h"
#include "widgets/lum_color_panel.h"
#include "widgets/panel_pb.h"
#include "widgets/save_file_dialog.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace analyzer {

namespace {

constexpr int ToolStripHeight = 34;
constexpr int ButtonRowHeight = 34;
constexpr int LeftColumnX = 6;
constexpr int LeftColumnWidth = 250;
// The columns follow from each other: the middle one starts at 6 + 250 + 8 = 264 and the chart at
// 264 + 124 = 388. Widening the left column therefore moves both.
constexpr int MiddleColumnX = LeftColumnX + LeftColumnWidth + 8;
constexpr int ChartX = MiddleColumnX + 124;

// Sizes are in pixels, not points, so that text keeps fitting the fixed pixel geometry set in
// FormResize.
QFont ArialFont(int pixelHeight, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont TahomaPixels(int pixelHeight) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    return font;
}

// A tool strip glyph: an axis arrow with a plus or minus, the 1:1 reset, or a cross.
QIcon Glyph(const QString& kind) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 0, 128), 2);
    p.setPen(pen);
    if (kind == QLatin1String("close")) {
        p.setPen(QPen(QColor(160, 0, 0), 3));
        p.drawLine(6, 6, 18, 18);
        p.drawLine(18, 6, 6, 18);
        return QIcon(pixmap);
    }
    if (kind == QLatin1String("reset")) {
        p.setFont(ArialFont(11, true));
        p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("1:1"));
        return QIcon(pixmap);
    }
    // Any other kind is read as an axis letter followed by a sign. "y-" gives a vertical arrow
    // with a red minus, "x+" a horizontal arrow with a green plus.
    const bool vertical = kind.startsWith(QLatin1Char('y'));
    const bool plus = kind.endsWith(QLatin1Char('+'));
    if (vertical) {
        p.drawLine(7, 3, 7, 21);
        p.drawLine(4, 7, 7, 3);
        p.drawLine(10, 7, 7, 3);
        p.drawLine(4, 17, 7, 21);
        p.drawLine(10, 17, 7, 21);
    } else {
        p.drawLine(3, 7, 21, 7);
        p.drawLine(7, 4, 3, 7);
        p.drawLine(7, 10, 3, 7);
        p.drawLine(17, 4, 21, 7);
        p.drawLine(17, 10, 21, 7);
    }
    p.setPen(QPen(plus ? QColor(0, 128, 0) : QColor(192, 0, 0), 2));
    // Centre of the sign, placed clear of the arrow: right of the vertical one, which ends at x =
    // 10, and below the horizontal one, which ends at y = 10. Its arms reach 4 pixels each way.
    const QPoint c = vertical ? QPoint(17, 15) : QPoint(12, 17);
    p.drawLine(c.x() - 4, c.y(), c.x() + 4, c.y());
    if (plus) {
        p.drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
    }
    return QIcon(pixmap);
}

// The pictures under the element list: the indicator's package of elements and a pipe wall.
QPixmap IndicatorPicture() {
    QPixmap pixmap(112, 86);
    pixmap.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.drawRoundedRect(QRectF(8, 50, 96, 28), 4, 4); // the housing
    for (int k = 0; k < 6; ++k) {
        // The bars are stacked upwards from the housing: bar 0 covers y 44 to 50 and bar 5 starts
        // at y 14. The first two are brown, and the shade of the others falls from 164 at k = 2 to
        // 110 at k = 5.
        const int shade = 200 - k * 18;
        p.setBrush(k < 2 ? QColor(170, 90, 40) : QColor(shade, shade, 120));
        p.drawRect(QRectF(18, 44 - k * 6, 76, 6)); // elements, the lowest corroded
    }
    p.setFont(ArialFont(10, true));
    p.drawText(QRectF(0, 0, 112, 10), Qt::AlignCenter, QStringLiteral("ИКП"));
    return pixmap;
}

QPixmap PipePicture() {
    QPixmap pixmap(112, 86);
    pixmap.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    // Both circles go into one path because its default odd-even fill leaves the inner circle
    // empty. The result is a ring 10 pixels thick, from x = 76 to x = 86 on its right side, where
    // the two red lines end.
    QPainterPath ring;
    ring.addEllipse(QRectF(26, 14, 60, 60));
    ring.addEllipse(QRectF(36, 24, 40, 40));
    p.setBrush(QColor(0x70, 0x78, 0x88));
    p.drawPath(ring);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(86, 44, 104, 44); // the wall thickness
    p.drawLine(76, 44, 66, 44);
    return pixmap;
}

} // namespace

// Swaps the colours of a single cell, the one in column 1 on the row of the virtual element, while
// the blink phase is on. The check for a positive VirtualElement keeps row 0 from matching when
// the value is 0. The option is read at each repaint, so switching it off stops the blinking
// without rebuilding the graph.
std::pair<QColor, QColor> TElementGrid::DataCellColors(int column, int row) const {
    const bool blinking = column == 1 && row == form_.Data().VirtualElement &&
                          form_.Data().VirtualElement > 0 && form_.BlinkPhase() &&
                          form_.VirtualOptionOn();
    return blinking ? std::pair{QColor(Qt::red), QColor(Qt::white)}
                    : std::pair{QColor(Qt::yellow), QColor(Qt::black)};
}

TGraphForm::TGraphForm(const AnalysisContext& context, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), context_(context), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("GraphForm"));
    setWindowTitle(QStringLiteral("Графика"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(660, 580);
    resize(1050, 670);
    QFont base = font();
    base.setPixelSize(12);
    setFont(base);
    CreateControls();

    SaveDialog1 = [this](const QString& proposedName) {
        return AskSaveFileName(
            this, QStringLiteral("Сохранить изображение"), QDir(saveFolder_).filePath(proposedName),
            QStringLiteral("Изображение JPEG (*.jpg *.jpeg)"), QStringLiteral("jpg"));
    };
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    saveFolder_ = QDir(pictures).exists() ? pictures : QDir::homePath();

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TGraphForm::Timer1Timer);
    Timer1->start();
    Timer2 = new QTimer(this);
    Timer2->setInterval(750);
    connect(Timer2, &QTimer::timeout, this, &TGraphForm::Timer2Timer);
    Timer2->start();
    Timer4 = new QTimer(this);
    Timer4->setInterval(50);
    connect(Timer4, &QTimer::timeout, this, &TGraphForm::Timer4Timer);
    Timer4->start();
}

TGraphForm::~TGraphForm() = default;

bool TGraphForm::VirtualOptionOn() const {
    return context_.settings.FlagVirtualSpeed;
}

void TGraphForm::CreateControls() {
    CreateToolStrip();
    CreateInformationBlock();

    LumChartPaintBox1 = new TLumChartPaintBox(this);
    LumChartPaintBox1->setObjectName(QStringLiteral("LumChartPaintBox1"));
    SetGraphChartDesign(*LumChartPaintBox1);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar2 = new QScrollBar(Qt::Vertical, this);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    ScrollBar2->setPageStep(10);
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            [this] { LumChartPaintBox1->ScrollBarXChanged(); });
    connect(ScrollBar2, &QScrollBar::valueChanged, this,
            [this] { LumChartPaintBox1->ScrollBarYChanged(); });

    connect(LumChartPaintBox1, &TLumChartPaintBox::Paint, this,
            [this] { LumChartPaintBox1->Redraw(); });
    connect(LumChartPaintBox1, &TLumChartPaintBox::Resized, this,
            [this] { LumChartPaintBox1->Rescale(); });
    connect(LumChartPaintBox1, &TLumChartPaintBox::MouseDown, this,
            [this](Qt::MouseButton button, int x, int y) {
                LumChartPaintBox1->DragStart(button, x, y);
            });
    connect(LumChartPaintBox1, &TLumChartPaintBox::MouseUp, this,
            [this](Qt::MouseButton, int, int) { LumChartPaintBox1->DragEnd(); });
    connect(LumChartPaintBox1, &TLumChartPaintBox::MouseMove, this,
            &TGraphForm::LumChartPaintBox1MouseMove);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each item has a key that works wherever the keyboard is in the window; the menu shows it.
    const auto addItem = [this](const char* name, const QString& caption, QKeySequence key,
                                auto action) {
        QAction* item = PopupMenu1->addAction(caption, this, action);
        item->setObjectName(QLatin1String(name));
        item->setShortcut(key);
        item->setShortcutContext(Qt::WindowShortcut);
        addAction(item);
    };
    // MenuItem2 "Инкремент масштаба по оси Y"
    addItem("MenuItem2", QStringLiteral("Инкремент масштаба по оси Y"),
            QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { ChangeVertScale(1); });
    // MenuItem1 "Декремент масштаба по оси Y"
    addItem("MenuItem1", QStringLiteral("Декремент масштаба по оси Y"),
            QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { ChangeVertScale(-1); });
    // MenuItem3 "Инкремент масштаба по оси Х"
    addItem("MenuItem3", QStringLiteral("Инкремент масштаба по оси Х"),
            QKeySequence(Qt::CTRL | Qt::Key_Right), [this] { ChangeHorzScale(1); });
    // MenuItem4 "Декремент масштаба по оси Х"
    addItem("MenuItem4", QStringLiteral("Декремент масштаба по оси Х"),
            QKeySequence(Qt::CTRL | Qt::Key_Left), [this] { ChangeHorzScale(-1); });
    // MenuItem5 "Установка масштабов в 1 "
    addItem("MenuItem5", QStringLiteral("Установка масштабов в 1 "),
            QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ResetScales(); });
    PopupMenu1->addSeparator();
    // MenuItemIndicatorCard "Карточка индикатора..."
    addItem("MenuItemIndicatorCard", QStringLiteral("Карточка индикатора..."),
            QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Q_EMIT IndicatorCardRequested(); });
    PopupMenu1->addSeparator();
    // MenuItem7 "Закрыть"
    addItem("MenuItem7", QStringLiteral("Закрыть"), QKeySequence(Qt::Key_Escape),
            [this] { close(); });
    LumChartPaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LumChartPaintBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(LumChartPaintBox1->mapToGlobal(at)); });

    CreateButtons();
    StatusBar1 = new TGraphStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    FormResize();
}

void TGraphForm::CreateToolStrip() {
    auto makeButton = [this](const char* name, const QString& glyph, const QString& hint) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(Glyph(glyph));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        return button;
    };
    SpeedButton1 = makeButton("SpeedButton1", QStringLiteral("y+"),
                              QStringLiteral("Увеличение масштаба по вертикали"));
    SpeedButton2 = makeButton("SpeedButton2", QStringLiteral("y-"),
                              QStringLiteral("Уменьшение масштаба по вертикали"));
    SpeedButton3 = makeButton("SpeedButton3", QStringLiteral("x+"),
                              QStringLiteral("Увеличение масштаба по горизонтали"));
    SpeedButton4 = makeButton("SpeedButton4", QStringLiteral("x-"),
                              QStringLiteral("Уменьшение масштаба по горизонтали"));
    SpeedButton5 =
        makeButton("SpeedButton5", QStringLiteral("reset"), QStringLiteral("Исходный масштаб"));
    SpeedButton6 =
        makeButton("SpeedButton6", QStringLiteral("close"), QStringLiteral("Закрыть окно"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ChangeVertScale(1); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { ChangeVertScale(-1); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { ChangeHorzScale(1); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { ChangeHorzScale(-1); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { ResetScales(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { close(); });

    auto makeTrackBar = [this](const char* name, const QString& hint) {
        auto* bar = new QSlider(Qt::Horizontal, this);
        bar->setObjectName(QLatin1String(name));
        // The range is what limits the scale: ChangeVertScale and ChangeHorzScale add their step
        // unchecked and rely on the slider to clamp it to 1..50.
        bar->setRange(1, 50);
        bar->setValue(1);
        bar->setToolTip(hint);
        bar->setTickPosition(QSlider::TicksBelow);
        bar->setTickInterval(5);
        return bar;
    };
    TrackBar1 = makeTrackBar("TrackBar1", QStringLiteral("Изменить масштаб по вертикали"));
    TrackBar2 = makeTrackBar("TrackBar2", QStringLiteral("Изменить масштаб по горизонтали"));
    // Connected after the range and value are set, so creating the bar does not call this handler
    // while LumChartPaintBox1 is still missing. From then on it is the path by which slider moves,
    // buttons and menu commands reach the chart's vertical scale.
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int value) {
        LumChartPaintBox1->VertScale = value;
        LumChartPaintBox1->Rescale();
    });
    connect(TrackBar2, &QSlider::valueChanged, this, [this](int value) {
        LumChartPaintBox1->HorzScale = value;
        LumChartPaintBox1->Rescale();
    });
}

void TGraphForm::CreateInformationBlock() {
    auto frame = [this](const char* name) {
        auto* bevel = new QFrame(this);
        bevel->setObjectName(QLatin1String(name));
        bevel->setFrameShape(QFrame::Box);
        bevel->setFrameShadow(QFrame::Sunken);
        return bevel;
    };
    // The frames are created before the labels and panels because later siblings are stacked above
    // earlier ones; created afterwards, they would lie over the text.
    Bevel9 = frame("Bevel9");
    Bevel10 = frame("Bevel10");
    Bevel11 = frame("Bevel11");
    Bevel12 = frame("Bevel12");

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label10 = label("Label10", QStringLiteral("Индикатор"));
    Label10->setFont(ArialFont(16, true));
    Label10->setStyleSheet(QStringLiteral("color: blue"));
    Label10->setAlignment(Qt::AlignCenter);
    // Stays empty until BuildIndicatorGraph sets the heading of the indicator.
    Label9 = label("Label9", QString());
    Label9->setFont(ArialFont(19, true));
    Label9->setStyleSheet(QStringLiteral("color: red"));
    Label9->setAlignment(Qt::AlignCenter);
    Label1 = label("Label1", QStringLiteral("Идентификационный номер"));
    Label2 = label("Label2", QStringLiteral("Дата инициализации"));
    Label3 = label("Label3", QStringLiteral("Количество эл. индикации"));
    Label4 = label("Label4", QStringLiteral("Толщина одного эл. инд., мм"));
    Label5 = label("Label5", QStringLiteral("Толщина пакета эл.инд., мм"));
    Label6 = label("Label6", QStringLiteral("Коррозионный износ, мм"));
    Label7 = label("Label7", QStringLiteral("Степень коррозионного износа"));
    Label8 = label("Label8", QStringLiteral("Скорость коррозии, мм/год"));
    Label11 = label("Label11", QStringLiteral("Элементы\nиндикации"));
    Label11->setFont(ArialFont(13, true));
    Label11->setStyleSheet(QStringLiteral("color: blue"));
    Label11->setAlignment(Qt::AlignCenter);

    // Makes a value panel with the common three-colour gradient and maroon border. The caption is
    // a single space until BuildIndicatorGraph fills in the text.
    auto valuePanel = [this](const char* name) {
        auto* panel = new TPanelPB(this);
        panel->setObjectName(QLatin1String(name));
        panel->setColors(3);
        panel->setColorGrad1(clGray);
        panel->setColorGrad2(clWhite);
        panel->setColorGrad3(clGray);
        panel->setGradHor(false);
        panel->setPen(QPen(ToQColor(clMaroon), 3));
        panel->setAligment(paLeft);
        panel->setCaption(QStringLiteral(" "));
        return panel;
    };
    PanelPB3 = valuePanel("PanelPB3");
    PanelPB4 = valuePanel("PanelPB4");
    PanelPB5 = valuePanel("PanelPB5");
    PanelPB6 = valuePanel("PanelPB6");
    PanelPB7 = valuePanel("PanelPB7");
    PanelPB8 = valuePanel("PanelPB8");
    PanelPB9 = valuePanel("PanelPB9");
    PanelPB10 = valuePanel("PanelPB10");

    // The two virtual speed panels start from the common look and then override alignment and
    // font. Both remain hidden until a record with a virtual element is shown.
    PanelPB1 = valuePanel("PanelPB1");
    PanelPB1->setCaption(QStringLiteral("Расчет виртуальной скорости разрешен"));
    PanelPB1->setAligment(paCenter);
    PanelPB1->setFontColor(clRed);
    PanelPB1->setFont(ArialFont(12, true));
    PanelPB1->setPen(QPen(ToQColor(clBlue), 3));
    PanelPB2 = valuePanel("PanelPB2");
    PanelPB2->setAligment(paCenter);
    PanelPB2->setFont(ArialFont(12, false));
    PanelPB1->hide();
    PanelPB2->hide();

    // The grid receives the form itself because DataCellColors asks it for the data, the blink
    // phase and the option each time a cell is coloured.
    StringGrid1 = new TElementGrid(*this, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(IndicatorPicture());
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(PipePicture());
}

void TGraphForm::CreateButtons() {
    auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new TLumColorPanel(this);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setPanelMode(pmButton);
        TParameters leave = Recoloured(button->ParamLeave(), clNavy, clYellow);
        leave.Colors = 3;
        leave.Font = TahomaPixels(11);
        leave.FontColor = clBlack;
        SetButtonLooks(*button, {leave, Recoloured(leave, clWhite, clOlive),
                                 Recoloured(leave, clRed, clGray)});
        return button;
    };
    LumColorPanel6 = makeButton("LumColorPanel6", QStringLiteral("Сохранить изображение в файле"));
    LumColorPanel5 = makeButton("LumColorPanel5", QStringLiteral("Справка"));
    LumColorPanel4 = makeButton("LumColorPanel4", QStringLiteral("Скорость"));
    LumColorPanel3 = makeButton("LumColorPanel3", QStringLiteral("Труба"));
    LumColorPanel2 = makeButton("LumColorPanel2", QStringLiteral("Элементы индикации"));
    LumColorPanel1 = makeButton("LumColorPanel1", QStringLiteral("Закрыть"));
    connect(LumColorPanel6, &TLumColorPanel::clicked, this, [this] { LumColorPanel6Click(); });
    connect(LumColorPanel5, &TLumColorPanel::clicked, this,
            [this] { context_.op.OpenHelpTopic(3); });
    connect(LumColorPanel4, &TLumColorPanel::clicked, this,
            [this] { SwitchGraph(GraphKind::Speed); });
    connect(LumColorPanel3, &TLumColorPanel::clicked, this,
            [this] { SwitchGraph(GraphKind::Pipe); });
    connect(LumColorPanel2, &TLumColorPanel::clicked, this,
            [this] { SwitchGraph(GraphKind::Elements); });
    connect(LumColorPanel1, &TLumColorPanel::clicked, this, [this] { close(); });
}

// Places every child from the current window size. It also has to run when the size has not
// changed but the element rows have, because the list height comes from RowCount and the pictures
// below move with it; BuildIndicatorGraph calls it for that reason.
void TGraphForm::FormResize() {
    const int w = width();
    const int h = height();
    // The tool strip.
    int x = 6;
    // Buttons are 30 wide at a step of 32, so the last starts at x = 166 and the loop ends with x
    // = 198. The track bars then take 208 to 368 and 380 to 540.
    for (QToolButton* b :
         {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6}) {
        b->setGeometry(x, 3, 30, 28);
        x += 32;
    }
    x += 10;
    TrackBar1->setGeometry(x, 4, 160, 26);
    TrackBar2->setGeometry(x + 172, 4, 160, 26);

    // The information block.
    int y = ToolStripHeight + 4;
    Bevel10->setGeometry(LeftColumnX, y, LeftColumnWidth, 28);
    Label10->setGeometry(LeftColumnX + 2, y + 2, LeftColumnWidth - 4, 24);
    y += 32;
    const int blockTop = y;
    Label9->setGeometry(LeftColumnX + 4, y + 4, LeftColumnWidth - 8, 26);
    y += 34;
    const std::array<std::pair<QLabel*, TPanelPB*>, 8> rows{{{Label1, PanelPB3},
                                                             {Label2, PanelPB4},
                                                             {Label3, PanelPB5},
                                                             {Label4, PanelPB6},
                                                             {Label5, PanelPB7},
                                                             {Label6, PanelPB8},
                                                             {Label7, PanelPB9},
                                                             {Label8, PanelPB10}}};
    // Each row takes 46 pixels: a 16 pixel caption, a 26 pixel value and a gap of 4. Starting at y
    // = 104, the eight rows end at y = 472.
    for (const auto& [caption, value] : rows) {
        caption->setGeometry(LeftColumnX + 6, y, LeftColumnWidth - 12, 16);
        value->setGeometry(LeftColumnX + 6, y + 16, LeftColumnWidth - 12, 26);
        y += 46;
    }
    // The frame is placed after the loop because its height depends on where the rows end: from 70
    // it runs 472 - 70 + 4 = 406 pixels.
    Bevel9->setGeometry(LeftColumnX, blockTop, LeftColumnWidth, y - blockTop + 4);
    y += 10;
    PanelPB1->setGeometry(LeftColumnX, y, LeftColumnWidth, 28);
    PanelPB2->setGeometry(LeftColumnX, y + 32, LeftColumnWidth, 28);

    // The element list.
    y = ToolStripHeight + 4;
    Bevel11->setGeometry(MiddleColumnX, y, 118, 40);
    Label11->setGeometry(MiddleColumnX + 2, y + 2, 114, 36);
    y += 44;
    // Derived from the number of rows, so a longer list pushes both pictures down instead of being
    // covered by them.
    const int listHeight = ListRowHeight * StringGrid1->RowCount() + 2;
    Bevel12->setGeometry(MiddleColumnX, y, 118, listHeight + 16);
    StringGrid1->setGeometry(MiddleColumnX + 3, y + 8, 112, listHeight);
    y += listHeight + 22;
    Image1->setGeometry(MiddleColumnX + 3, y, 112, 86);
    Image2->setGeometry(MiddleColumnX + 3, y + 92, 112, 86);

    // The chart fills the rest; the buttons and the status bar sit below it.
    StatusBar1->setGeometry(0, h - StatusBarHeight, w, StatusBarHeight);
    // The 24 pixel buttons start 30 pixels above the status bar, which leaves a gap of 6 below
    // them.
    const int buttonsTop = h - StatusBarHeight - ButtonRowHeight + 4;
    // Buttons are laid out from the right edge leftwards. At a width of 1050, LumColorPanel1 spans
    // 948 to 1044 and LumColorPanel2 spans 802 to 942.
    int right = w - 6;
    for (auto [button, width] :
         std::array<std::pair<TLumColorPanel*, int>, 6>{{{LumColorPanel1, 96},
                                                         {LumColorPanel2, 140},
                                                         {LumColorPanel3, 96},
                                                         {LumColorPanel4, 96},
                                                         {LumColorPanel5, 96},
                                                         {LumColorPanel6, 210}}}) {
        button->setGeometry(right - width, buttonsTop, width, 24);
        right -= width + 6;
    }
    // Takes what is left beside the columns: 1050 - 388 - 6 = 656 pixels at the initial width,
    // ending 6 pixels above the buttons. The lower bound of 1 keeps the size positive while the
    // window is very small.
    LumChartPaintBox1->setGeometry(ChartX, ToolStripHeight + 4, std::max(1, w - ChartX - 6),
                                   std::max(1, buttonsTop - ToolStripHeight - 10));
}

void TGraphForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window never gets smaller than 660 x 580.
    if (width() < 660 || height() < 580) {
        // The corrected size arrives in a resize event of its own, which does the layout, so this
        // call returns without it. The new size meets both limits, and the recursion ends there.
        resize(std::max(width(), 660), std::max(height(), 580));
        return;
    }
    FormResize();
}

void TGraphForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placement happens at the first show alone. SwitchGraph closes and shows the window again,
    // and the user's position must survive that.
    if (!placed_) {
        placed_ = true;
        PlaceOnScreen();
    }
}

void TGraphForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Painted means mapped, and so framed by the window manager: a frame larger than guessed
    // may reach past the screen's edge; fit it again once it is known.
    if (frameGuessed_) {
        // Cleared before the check is queued, so further repaints do not queue it again.
        frameGuessed_ = false;
        // A zero delay moves the window after the paint event has returned. Passing this as the
        // context drops the call if the form is destroyed first.
        QTimer::singleShot(0, this, [this] {
            const QScreen* screen = this->screen();
            if (frameGeometry() != geometry() && screen != nullptr &&
                !screen->availableGeometry().contains(frameGeometry())) {
                PlaceOnScreen();
            }
        });
    }
}

// Returns how far the window frame extends beyond the content on each side: a frame top at 100 and
// a content top at 130 give a top margin of 30. Before the window manager has framed this window
// its margins are all zero, and those of the main window serve as an estimate.
QMargins TGraphForm::FrameMargins() const {
    const auto margins = [](const QWidget& w) {
        const QRect frame = w.frameGeometry();
        const QRect inner = w.geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    };
    const QMargins own = margins(*this);
    if (!own.isNull() || mainWindow_ == nullptr) {
        return own;
    }
    return margins(*mainWindow_);
}

void TGraphForm::PlaceOnScreen() {
    const QMargins margins = FrameMargins();
    // Equal rectangles mean the frame is not known yet and the margins above are borrowed. The
    // flag makes paintEvent check the position again.
    frameGuessed_ = frameGeometry() == geometry();
    // Works on the outer frame, not the content: 1050 x 670 with margins of 1 at the sides and
    // bottom and 30 at the top gives 1052 x 701. Centring and fitting then account for the title
    // bar.
    QRect frame = QRect(QPoint(), size()).marginsAdded(margins);
    const QWidget* centre = mainWindow_ != nullptr ? mainWindow_ : this;
    frame.moveCenter(centre->frameGeometry().center());
    const QScreen* screen = centre->screen();
    if (screen == nullptr) {
        return;
    }
    // The title bar must stay grabbable: a window centred on a small main window near the top
    // of the screen would otherwise open with its title bar above the screen.
    const QSize minimum = QSize(minimumWidth(), minimumHeight()).grownBy(margins);
    const QRect fitted = FitFrameOnScreen(frame, screen->availableGeometry(), minimum);
    // setGeometry expects the content rectangle, so the margins added earlier are taken off again;
    // leaving them on would enlarge the window by its own frame.
    setGeometry(fitted.marginsRemoved(margins));
}

void TGraphForm::Timer4Timer() {
    // Stopping here makes the timer a single shot; otherwise the scroll bars would be attached
    // again every 50 ms.
    Timer4->stop();
    LumChartPaintBox1->AttachScrollBars(ScrollBar1, ScrollBar2);
    // A small size change recomputes the layout with the bars in place.
    resize(width(), height() + 1);
    resize(width(), height() - 1);
}

void TGraphForm::ChangeVertScale(int step) {
    // Changes the slider and leaves the rest to its valueChanged handler, which updates the chart
    // and rescales. At 50 a step of +1 is clamped back to 50, no signal is sent and the chart is
    // left alone.
    TrackBar1->setValue(TrackBar1->value() + step); // the track bar keeps 1..50
}

void TGraphForm::ChangeHorzScale(int step) {
    TrackBar2->setValue(TrackBar2->value() + step);
}

void TGraphForm::ResetScales() {
    // With the signals blocked, the two setValue calls do not each trigger a Rescale. The handlers
    // therefore do not copy the values either, which is why both scales are assigned by hand
    // before the one Rescale at the end.
    const QSignalBlocker quietVertical(TrackBar1);
    const QSignalBlocker quietHorizontal(TrackBar2);
    TrackBar1->setValue(1);
    TrackBar2->setValue(1);
    LumChartPaintBox1->VertScale = TrackBar1->value();
    LumChartPaintBox1->HorzScale = TrackBar2->value();
    LumChartPaintBox1->Rescale();
}

void TGraphForm::LumChartPaintBox1MouseMove(Qt::MouseButtons buttons, int x, int y) {
    TLumChartPaintBox& chart = *LumChartPaintBox1;
    // Handled first, so that the readout below is computed from the chart state after the drag.
    chart.DragMove(buttons, x, y);
    // Mouse positions count from the chart's corner and the plot begins inside its margins: with
    // MargLeft at 50, a mouse x of 150 is plot x 100.
    const double atX = chart.ValueAtX(x - chart.MargLeft);
    // A 16-bit index is at most 65535 and so stays inside the 65537 points allocated for a series,
    // wherever the mouse is.
    const uint16_t i = RoundToUInt16(atX);
    StatusBar1->SetText(8, QString::number(i));
    // The lead number must name one of the series 1 to 6 before it is used to look one up. Field 8
    // has been updated by then, and field 0 keeps its last text.
    if (chart.LeadSeriesX < 1 || chart.LeadSeriesX > 6) {
        return;
    }
    const TSeries& lead = chart.Series(chart.LeadSeriesX);
    StatusBar1->SetText(0, ReadoutText(chart.BotAxis.ModeCoordinate, lead.XValues()[i],
                                       chart.XLabelFactor, lead.PointLabel(i), atX,
                                       chart.ValueAtY(y - chart.MargTop)));
}

// Polls the chart ten times a second and writes fields 1 to 7; fields 0 and 8 belong to the mouse
// handler. The numbers are padded to a fixed width, so a scale of 5 takes as many characters as 12
// and the text does not jump.
void TGraphForm::Timer1Timer() {
    const TLumChartPaintBox& c = *LumChartPaintBox1;
    StatusBar1->SetText(
        1, QStringLiteral("Scale Y%1  :  X%2").arg(c.VertScale, 2).arg(c.HorzScale, 2));
    StatusBar1->SetText(2, QStringLiteral("Size  X:%1  Y:%2").arg(c.width()).arg(c.height()));
    StatusBar1->SetText(3, QStringLiteral("Offset X ") + FixedText(c.PixelOffsetX(), 10, 3));
    StatusBar1->SetText(4, QStringLiteral("Offset Y ") + FixedText(c.PixelOffsetY(), 10, 3));
    StatusBar1->SetText(5, QStringLiteral("Count X  ") + QString::number(c.XRange()));
    StatusBar1->SetText(6, QStringLiteral(" Y ") + FixedText(c.PixelsPerUnitY(), 10, 3));
    StatusBar1->SetText(7, QStringLiteral(" X ") + FixedText(c.PixelsPerPointX(), 10, 3));
}

void TGraphForm::Timer2Timer() {
    // Flips every 750 ms, so a full blink takes 1.5 seconds. The repaint is needed because the
    // colour is chosen while the cells are drawn.
    blinkPhase_ = !blinkPhase_;
    StringGrid1->update();
}

QString TGraphForm::PipeGraphFilePath() const {
    return context_.pipeGraphPath;
}

void TGraphForm::WritePipeGraphFile(const QByteArray& text) {
    QString error;
    if (!WriteFileAtomically(PipeGraphFilePath(), text, &error)) {
        // The file is a by-product: the graph is shown all the same.
        context_.op.StandardError(QStringLiteral("Файл графика трубы не записан: ") + error);
    }
}

void TGraphForm::BuildIndicatorGraph(const IndicatorRecord& record) {
    IndicatorGraphData data = BuildIndicatorGraphData(
        record, GraphOptions{context_.clock.localDate(), context_.state.GraphKind,
                             context_.settings.FlagVirtualSpeed});
    for (const GraphMessage& m : data.messages) {
        context_.op.MessageDialog(QString(), m.text, m.type, DialogButtons::Ok);
    }
    if (!data.shown) {
        return;
    }
    data_ = std::move(data);
    shownRecord_ = record;
    const IndicatorGraphData& d = data_;
    LumColorPanel3->setEnabled(d.pipeGraphAvailable);
    PanelPB1->setVisible(d.hasVirtualElement);
    PanelPB2->setVisible(d.hasVirtualElement);
    if (d.hasVirtualElement) {
        PanelPB2->setCaption(d.virtualElementText);
    }
    StringGrid1->SetRows(d.elementRowCount, d.elementRows);
    Label9->setText(d.indicatorHeading);
    PanelPB3->setCaption(d.idNumberText);
    PanelPB4->setCaption(d.initDateText);
    PanelPB5->setCaption(d.elementCountText);
    PanelPB6->setCaption(d.elementThicknessText);
    PanelPB7->setCaption(d.packageThicknessText);
    PanelPB8->setCaption(d.wearText);
    PanelPB9->setCaption(d.wearDegreeText);
    PanelPB10->setCaption(d.corrosionSpeedText);
    ApplyChart(d.chart);
    if (!d.pipeFileText.isEmpty()) {
        WritePipeGraphFile(d.pipeFileText);
    }
    FormResize();
    show();
    raise();
    activateWindow();
    LumChartPaintBox1->Rescale();
}

void TGraphForm::ApplyChart(const ChartSetup& setup) {
    ApplyChartSetup(*LumChartPaintBox1, setup);
}

const IndicatorRecord& TGraphForm::SelectedRecord() const {
    const int row = context_.database.SelectedRow;
    return context_.database.IndicatorBase[row >= 0 && row <= IndicatorBase::RowCount ? row : 0];
}

void TGraphForm::SwitchGraph(GraphKind kind) {
    close();
    context_.state.GraphKind = kind;
    BuildIndicatorGraph(SelectedRecord());
}

void TGraphForm::LumColorPanel6Click() {
    const QImage picture = SavedPictureColors(LumChartPaintBox1->Picture());
    const QString suffix = data_.graphKind == GraphKind::Pipe       ? QStringLiteral("_Tube")
                           : data_.graphKind == GraphKind::Elements ? QStringLiteral("_Cells")
                                                                    : QStringLiteral("_Speed");
    // The selected line names the picture; a selection that holds no indicator (the table was
    // cleared meanwhile) leaves the name of the indicator shown.
    const uint32_t selected = SelectedRecord().IdNumber;
    const QString number = selected != 0 ? QString::number(selected) : data_.idNumberText;
    const QString proposed = number + suffix + QStringLiteral(".jpg");
    QString error;
    const QByteArray jpeg = EncodeJpeg(picture, 100, &error);
    const QString path = SaveDialog1 ? SaveDialog1(proposed) : QString();
    if (path.isEmpty()) {
        return;
    }
    saveFolder_ = QFileInfo(path).absolutePath();
    if (jpeg.isEmpty() || !WriteFileAtomically(path, jpeg, &error)) {
        context_.op.StandardError(QStringLiteral("Изображение не сохранено: ") + error);
    }
}

} // namespace analyzer
