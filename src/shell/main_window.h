#pragma once

#include "app/session.h"
#include "util/operator.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace analyzer {

class LinkView;
class MainTableView;
class TFedit;
class TFindPort;
class TForm1;
class TGraphForm;
class TLumColorPanel;
class TLumProgressBar;
class TPanelPB;

// The main window: menus, the indicator table area, the status panels and the progress bar.
// It owns the session state and is the operator through which core operations reach the person.
class TMain final : public QMainWindow, public Operator {
    Q_OBJECT

public:
    TMain(Clock& clock, const ProgramPaths& paths, QWidget* parent = nullptr);
    ~TMain() override;

    Session& session() { return session_; }

    // Places and shows the window by the stored settings.
    void ShowByTheSettings();

    // Every way out of the program ends here: false when the person chose to stay.
    bool CloseProgram();

    // With unattended set, messages go to standard error instead of modal dialogs (start-up
    // checks run by tests and scripts).
    void SetUnattended(bool unattended) { unattended_ = unattended; }

    // Operator
    int MessageDialog(const QString& code, const QString& text, int type, int buttons) override;
    void StandardError(const QString& text) override;
    QString InputBox(const QString& caption, const QString& prompt,
                     const QString& defaultText) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    QString InputSecret(const QString& caption, const QString& prompt) override;
    void SetStatus(const QString& text) override;
    void SetProgressMax(uint32_t maximum) override;
    void SetProgressPosition(uint32_t position) override;
    void AdvanceProgress(uint32_t step) override;
    uint32_t ProgressPosition() const override;
    void Repaint() override;
    void ProcessEvents() override;
    void OpenHelpTopic(int topic) override;

    // Controls named as in the window's design.
    TPanelPB* PanelPB1 = nullptr; // analyzer port
    TPanelPB* PanelPB2 = nullptr; // window size
    TPanelPB* PanelPB3 = nullptr; // column hint of the table
    TPanelPB* PanelPB4 = nullptr; // status texts
    TLumProgressBar* LumProgressBar1 = nullptr;
    TLumColorPanel* LumColorPanel1 = nullptr; // "Выход"
    QWidget* TableArea = nullptr;             // holds the indicator table
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    TGraphForm* GraphForm = nullptr; // the corrosion graphs, hidden until a graph is asked for

    // "Файл"
    QAction* MenuItem2 = nullptr;
    QAction* MenuItem3 = nullptr;
    QAction* MenuItem40 = nullptr;
    QAction* MenuItem41 = nullptr;
    QAction* MenuItem43 = nullptr;
    QAction* MenuItem44 = nullptr;
    QAction* MenuItem17 = nullptr;
    QAction* MenuItem11 = nullptr;
    // "Анализатор"
    QAction* MenuItem21 = nullptr;
    QAction* MenuItem24 = nullptr;
    QAction* MenuItem84 = nullptr;
    QAction* MenuItem89 = nullptr;
    QAction* MenuItem82 = nullptr;
    QAction* MenuItem26 = nullptr;
    QAction* MenuItem18 = nullptr;
    QAction* MenuItem33 = nullptr;
    QAction* MenuItem32 = nullptr;
    QAction* MenuItem25 = nullptr;
    QAction* MenuItem80 = nullptr;
    QAction* MenuItem30 = nullptr;
    QAction* MenuItem19 = nullptr;
    QAction* MenuItem20 = nullptr;
    QAction* MenuItem27 = nullptr;
    QAction* MenuItem28 = nullptr;
    QMenu* VirtualSpeedMenu = nullptr;
    QAction* MenuItem72 = nullptr;
    QAction* MenuItem73 = nullptr;
    QAction* MenuItem74 = nullptr;
    QMenu* ClockChipMenu = nullptr;
    QAction* MenuItem77 = nullptr;
    QAction* MenuItem78 = nullptr;
    QAction* MenuItem79 = nullptr;
    QAction* MenuItem29 = nullptr;
    QAction* MenuItem31 = nullptr;
    QAction* MenuItem81 = nullptr;
    QAction* MenuItem86 = nullptr;
    // "Опции"
    QAction* MenuItem60 = nullptr;
    QMenu* ColorsMenu = nullptr;
    QAction* MenuItem47 = nullptr;
    QAction* MenuItem48 = nullptr;
    QAction* MenuItem49 = nullptr;
    QAction* MenuItem53 = nullptr;
    QAction* MenuItem58 = nullptr;
    QAction* MenuItem57 = nullptr;
    QAction* MenuItem59 = nullptr;
    QAction* MenuItem52 = nullptr;
    QAction* MenuItem50 = nullptr;
    QAction* MenuItem23 = nullptr;
    QAction* MenuItem88 = nullptr;
    // "Справка"
    QAction* MenuItem39 = nullptr;
    QAction* MenuItem22 = nullptr;
    QAction* MenuItem55 = nullptr;
    // PopupMenu1
    QAction* MenuItem4 = nullptr;
    QAction* MenuItem5 = nullptr;
    QAction* MenuItem6 = nullptr;
    QAction* MenuItem7 = nullptr;
    QAction* MenuItem75 = nullptr;
    QAction* MenuItem8 = nullptr;
    QAction* MenuItem9 = nullptr;
    QAction* MenuItem56 = nullptr;
    QAction* MenuItem45 = nullptr;
    QAction* MenuItem83 = nullptr;
    QAction* MenuItem69 = nullptr;
    // PopupMenu2
    QAction* MenuItem61 = nullptr;
    QAction* MenuItem62 = nullptr;
    QAction* MenuItem63 = nullptr;
    QAction* MenuItem67 = nullptr;
    QAction* MenuItem65 = nullptr;
    // The indicator table (recordActivated: double click or Enter) and its text edit window.
    MainTableView* StringGrid1 = nullptr;
    TFedit* Fedit = nullptr;

Q_SIGNALS:
    // The table's colours changed (background, text or a row colour): repaint the table.
    void TableColorsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    void CreateMenus();
    void LoadSettings();
    bool SaveSettings();
    void ApplyWindowColor();
    void FormResize();
    void FormClose();
    void Timer1Timer();
    void Timer2Timer();
    // Colour items: asks for a new colour, keeps the old one when the dialog is cancelled.
    void ChooseColor(ColorValue& setting, bool tableColor);

    // Each subsystem wires its menu items and controls into the window in a file of its own.
    void SetupLink();
    void SetupDatabase();
    void SetupAnalysis();
    // "Расчет виртуальной скорости коррозии": the option kept in the settings.
    void MenuItem60Click();
    // "Показать график с реальным расчетом" / "... с виртуальным расчетом".
    void MenuItem7Click();
    void MenuItem75Click();
    // The graph of a table row, as a double click or Enter in the table asks for it.
    void ShowIndicatorGraph(int tableRow);
    // Closes the analyzer's port when the window closes.
    void CloseLinkOnExit();
    // The database items of "Файл", "Анализатор" and the table's pop-up menus
    // (main_window_database.cpp).
    bool ExchangeRunning();
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem40Click();
    void MenuItem41Click();
    void MenuItem43Click();
    void MenuItem44Click();
    void MenuItem17Click();
    void MenuItem21Click();
    void MenuItem24Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void MenuItem8Click();
    void MenuItem9Click();
    void MenuItem83Click();
    void MenuItem61Click();
    void MenuItem62Click();
    void MenuItem63Click();
    // The port watchdog, every second.
    void Timer3Timer();

    // The analyzer link's part of the window (main_window_link.cpp).
    void MenuItem23Click();
    void MenuItem82Click();
    void MenuItem18Click();
    void MenuItem88Click();
    // While an exchange waits, the items that would start another one are disabled.
    void SetAnalyzerItemsEnabled(bool enabled);
    TFindPort* FindPort = nullptr;
    TForm1* Form1 = nullptr;
    std::unique_ptr<LinkView> linkView_;
    std::vector<std::pair<QAction*, bool>> analyzerItemsState_;

    Session session_;
    bool unattended_ = false;
    bool closing_ = false;
};

} // namespace analyzer
