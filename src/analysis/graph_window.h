#pragma once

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

class Session;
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
    TGraphForm(Session& session, QWidget* mainWindow);
    ~TGraphForm() override;

    // Analyses the record with the session's graph kind and virtual-speed option, shows the
    // warnings, writes the pipe graph's text file, fills the window and shows it. The record
    // is the indicator the window keeps showing: the graph buttons rebuild from it.
    void BuildIndicatorGraph(const IndicatorRecord& record);

    // The save dialog: proposed file name in, chosen path out (empty: cancelled).
    std::function<QString(const QString& proposedName)> SaveDialog1;
    // Opens a help topic; the "Справка" button is enabled once it is set.
    std::function<void(int topic, const QString& anchor)> OpenHelpTopic;
    void SetOpenHelpTopic(std::function<void(int, const QString&)> open);

    // Saves the chart's picture (the save button's work).
    void LumColorPanel6Click();

    // The text file of the pipe graph, in the program folder.
    QString PipeGraphFilePath() const;

    // The analysis last shown.
    const IndicatorGraphData& Data() const { return data_; }

    // Controls named as in the window's design.
    TLumChartPaintBox* LumChartPaintBox1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr; // horizontal, placed by the chart
    QScrollBar* ScrollBar2 = nullptr; // vertical, placed by the chart
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QSlider* TrackBar1 = nullptr;             // vertical scale 1..50
    QSlider* TrackBar2 = nullptr;             // horizontal scale 1..50
    TLumColorPanel* LumColorPanel1 = nullptr; // "Закрыть"
    TLumColorPanel* LumColorPanel2 = nullptr; // "Элементы индикации"
    TLumColorPanel* LumColorPanel3 = nullptr; // "Труба"
    TLumColorPanel* LumColorPanel4 = nullptr; // "Скорость"
    TLumColorPanel* LumColorPanel5 = nullptr; // "Справка"
    TLumColorPanel* LumColorPanel6 = nullptr; // "Сохранить изображение в файле"
    TPanelPB* PanelPB1 = nullptr;
    TPanelPB* PanelPB2 = nullptr;
    TPanelPB* PanelPB3 = nullptr;
    TPanelPB* PanelPB4 = nullptr;
    TPanelPB* PanelPB5 = nullptr;
    TPanelPB* PanelPB6 = nullptr;
    TPanelPB* PanelPB7 = nullptr;
    TPanelPB* PanelPB8 = nullptr;
    TPanelPB* PanelPB9 = nullptr;
    TPanelPB* PanelPB10 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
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

private:
    void CreateControls();
    void CreateToolStrip();
    void CreateInformationBlock();
    void CreateButtons();
    void FormResize();
    void Timer4Timer();
    void ApplyChart(const ChartSetup& setup);
    void SwitchGraph(int kind);
    void WritePipeGraphFile(const QByteArray& text);

    Session& session_;
    QWidget* mainWindow_;
    IndicatorRecord record_;
    bool hasRecord_ = false;
    IndicatorGraphData data_;
    bool blinkPhase_ = false;
    bool placed_ = false;
    QString saveFolder_;
};

} // namespace analyzer
