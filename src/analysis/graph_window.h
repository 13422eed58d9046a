#pragma once

#include "analysis/analysis_context.h"
#include "analysis/indicator_graph.h"
#include "database/indicator_record.h"

#include <QString>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class QSlider;
class QTimer;
class QToolButton;

namespace analyzer {

class TLumChartPaintBox;
class TLumColorPanel;
class TPanelPB;
class TElementGrid;
class TGraphStatusBar;

// The graph window: the figures of one indicator, its element list and one of its three
// graphs, with zoom, scrolling, a coordinate read-out and picture saving. Created hidden at
// start; BuildIndicatorGraph fills and shows it.
class TGraphForm final : public QWidget {
    Q_OBJECT

public:
    TGraphForm(const AnalysisContext& context, QWidget* mainWindow);
    ~TGraphForm() override;

    // Analyses the record with the chosen graph kind and the virtual-speed option, shows the
    // warnings, writes the pipe graph's text file, fills the window and shows it. The graph
    // buttons and the picture's proposed name take the main table's row selected at the moment
    // of the click, as the main table's own graph commands do.
    void BuildIndicatorGraph(const IndicatorRecord& record);

    // The save dialog: proposed file name in, chosen path out (empty: cancelled).
    std::function<QString(const QString& proposedName)> SaveDialog1;

    // Saves the chart's picture (the save button's work).
    void LumColorPanel6Click();

    // The text file of the pipe graph, in the program folder.
    QString PipeGraphFilePath() const;

    // The analysis last shown, and the record it was made of.
    const IndicatorGraphData& Data() const { return data_; }
    const IndicatorRecord& ShownRecord() const { return shownRecord_; }

    // Controls named as in the window's design.
    TLumChartPaintBox* LumChartPaintBox1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr; // horizontal, placed by the chart
    QScrollBar* ScrollBar2 = nullptr; // vertical, placed by the chart
    // SpeedButton1 "Увеличение масштаба по вертикали"
    QToolButton* SpeedButton1 = nullptr;
    // SpeedButton2 "Уменьшение масштаба по вертикали"
    QToolButton* SpeedButton2 = nullptr;
    // SpeedButton3 "Увеличение масштаба по горизонтали"
    QToolButton* SpeedButton3 = nullptr;
    // SpeedButton4 "Уменьшение масштаба по горизонтали"
    QToolButton* SpeedButton4 = nullptr;
    // SpeedButton5 "Исходный масштаб"
    QToolButton* SpeedButton5 = nullptr;
    // SpeedButton6 "Закрыть окно"
    QToolButton* SpeedButton6 = nullptr;
    // TrackBar1 "Изменить масштаб по вертикали" (1..50)
    QSlider* TrackBar1 = nullptr;
    // TrackBar2 "Изменить масштаб по горизонтали" (1..50)
    QSlider* TrackBar2 = nullptr;
    // LumColorPanel1 "Закрыть"
    TLumColorPanel* LumColorPanel1 = nullptr;
    // LumColorPanel2 "Элементы индикации"
    TLumColorPanel* LumColorPanel2 = nullptr;
    // LumColorPanel3 "Труба"
    TLumColorPanel* LumColorPanel3 = nullptr;
    // LumColorPanel4 "Скорость"
    TLumColorPanel* LumColorPanel4 = nullptr;
    // LumColorPanel5 "Справка"
    TLumColorPanel* LumColorPanel5 = nullptr;
    // LumColorPanel6 "Сохранить изображение в файле"
    TLumColorPanel* LumColorPanel6 = nullptr;
    // PanelPB1 "Расчет виртуальной скорости разрешен"
    TPanelPB* PanelPB1 = nullptr;
    TPanelPB* PanelPB2 = nullptr;  // the virtual element's number
    TPanelPB* PanelPB3 = nullptr;  // identification number
    TPanelPB* PanelPB4 = nullptr;  // initialisation date
    TPanelPB* PanelPB5 = nullptr;  // element count
    TPanelPB* PanelPB6 = nullptr;  // element thickness
    TPanelPB* PanelPB7 = nullptr;  // package thickness
    TPanelPB* PanelPB8 = nullptr;  // corrosion wear
    TPanelPB* PanelPB9 = nullptr;  // degree of corrosion wear
    TPanelPB* PanelPB10 = nullptr; // corrosion speed
    // Label1 "Идентификационный номер"
    QLabel* Label1 = nullptr;
    // Label2 "Дата инициализации"
    QLabel* Label2 = nullptr;
    // Label3 "Количество эл. индикации"
    QLabel* Label3 = nullptr;
    // Label4 "Толщина одного эл. инд., мм"
    QLabel* Label4 = nullptr;
    // Label5 "Толщина пакета эл.инд., мм"
    QLabel* Label5 = nullptr;
    // Label6 "Коррозионный износ, мм"
    QLabel* Label6 = nullptr;
    // Label7 "Степень коррозионного износа"
    QLabel* Label7 = nullptr;
    // Label8 "Скорость коррозии, мм/год"
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr; // the kind letter and the identification number
    // Label10 "Индикатор"
    QLabel* Label10 = nullptr;
    // Label11 "Элементы индикации"
    QLabel* Label11 = nullptr;
    QFrame* Bevel9 = nullptr;
    QFrame* Bevel10 = nullptr;
    QFrame* Bevel11 = nullptr;
    QFrame* Bevel12 = nullptr;
    TElementGrid* StringGrid1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    TGraphStatusBar* StatusBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer4 = nullptr;

    // Scale changes of the tool strip, the pop-up menu and the track bars.
    void ChangeVertScale(int step);
    void ChangeHorzScale(int step);
    void ResetScales();
    // The read-out under the mouse at chart position (x, y).
    void LumChartPaintBox1MouseMove(Qt::MouseButtons buttons, int x, int y);
    void Timer1Timer();
    void Timer2Timer();
    bool BlinkPhase() const { return blinkPhase_; }
    // The virtual-speed option as it is now (the blinking follows it).
    bool VirtualOptionOn() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

Q_SIGNALS:
    // The chart menu's "Карточка индикатора...": the card of the indicator shown is asked for.
    void IndicatorCardRequested();

private:
    void CreateControls();
    void CreateToolStrip();
    void CreateInformationBlock();
    void CreateButtons();
    void FormResize();
    void Timer4Timer();
    void ApplyChart(const ChartSetup& setup);
    void SwitchGraph(GraphKind kind);
    void WritePipeGraphFile(const QByteArray& text);
    // The record of the main table's selected row now (row 0, always empty, when none is).
    const IndicatorRecord& SelectedRecord() const;
    // Centres the window on the main window with all of its frame on the screen.
    void PlaceOnScreen();
    // The frame the window manager adds: the window's own once it is framed, else the main
    // window's, which has the same decoration.
    QMargins FrameMargins() const;

    AnalysisContext context_;
    QWidget* mainWindow_;
    IndicatorGraphData data_;
    IndicatorRecord shownRecord_;
    bool blinkPhase_ = false;
    bool placed_ = false;
    bool frameGuessed_ = false; // placed before its own frame was known: checked once painted
    QString saveFolder_;
};

} // namespace analyzer
