#pragma once

#include "link/protocol_trace.h"
#include "shell/session.h"
#include "util/operator.h"
#include "widgets/subsystem_actions.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace analyzer {

class HelpActions;
class MainMenu;
class MainTableView;
class TLumColorPanel;
class TLumProgressBar;
class TPanelPB;

// The main window: menus, the indicator table, the status panels and the progress bar. It owns
// the session state and is the operator through which core operations reach the person. Each
// subsystem answers its menu items through its own actions object (see Adopt).
class TMain final : public QMainWindow, public Operator, public MainWindowHost {
    Q_OBJECT

public:
    TMain(Clock& clock, const ProgramPaths& paths, QWidget* parent = nullptr);
    ~TMain() override;

    Session& session() { return session_; }

    // The least inside of the window a stored placement opens with (smaller only on a smaller
    // screen): the menus, the table, the status panels of the port, size and column hint, and
    // the button "Выход".
    static constexpr QSize LeastSize{640, 480};

    // Places and shows the window by the stored settings, on the screen.
    void ShowByTheSettings();

    // Every way out of the program ends here: false when the person chose to stay.
    bool CloseProgram();

    // The protocol trace for support: every byte on the line into a file, started and stopped
    // while the program runs. While it records, "Журнал обмена с анализатором..." is checked and
    // PanelTrace names the file. False with the reason when the file cannot be written.
    bool StartTrace(const QString& path, QString* error);
    void StopTrace();
    bool TraceRunning() const;
    QString TracePath() const;

    // With unattended set, messages go to standard error instead of modal dialogs (start-up
    // checks run by tests and scripts).
    void SetUnattended(bool unattended) { unattended_ = unattended; }

    // Operator
    int MessageDialog(const QString& code, const QString& text, DialogType type,
                      int buttons) override;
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
    void ProcessPaintEvents() override;
    void OpenHelpTopic(int topic) override;

    // MainWindowHost
    QWidget& Window() override { return *this; }
    QAction* Item(QAnyStringView name) const override;
    void SetAnalyzerItemsEnabled(bool enabled) override;

    // A menu of the table: "PopupMenu1", "PopupMenu2"; or a submenu ("MenuItem71",
    // "MenuItem76", "ColorsMenu"); nullptr for an unknown name.
    QMenu* Menu(QAnyStringView name) const;

    // Paints the window's background in the colour of the settings.
    void ApplyWindowColor();

    // Controls named as in the window's design.
    TPanelPB* PanelPB1 = nullptr; // analyzer port
    TPanelPB* PanelPB2 = nullptr; // window size
    TPanelPB* PanelPB3 = nullptr; // column hint of the table
    TPanelPB* PanelPB4 = nullptr; // status texts
    // The trace's file while one records, beside the progress bar; hidden otherwise.
    TPanelPB* PanelTrace = nullptr;
    TLumProgressBar* LumProgressBar1 = nullptr;
    TLumColorPanel* LumColorPanel1 = nullptr; // LumColorPanel1 "Выход"
    QWidget* TableArea = nullptr;             // holds the indicator table
    MainTableView* StringGrid1 = nullptr;     // the indicator table
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QMenu* PopupMenu1 = nullptr; // the record menu of the table
    QMenu* PopupMenu2 = nullptr; // the load menu of the table

Q_SIGNALS:
    // The table's colours changed (background, text or a row colour): repaint the table.
    void TableColorsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    void LoadSettings();
    bool SaveSettings();
    void RememberNormalPlacement();
    QMargins FrameMarginsBeforeShown() const;
    void FormResize();
    // The check mark of the trace item and PanelTrace as the trace is now.
    void ShowTraceState();
    void FormClose();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer(); // the port watchdog, every second
    // Connects a subsystem's handlers to their menu items and keeps the subsystem.
    void Adopt(std::unique_ptr<SubsystemActions> actions);

    std::unique_ptr<MainMenu> menu_;
    // Before the session: the link's last close (at exit) is traced too.
    ProtocolTrace trace_;
    Session session_;
    // After the session: the subsystems let go of it before it ends.
    std::vector<std::unique_ptr<SubsystemActions>> actions_;
    HelpActions* help_ = nullptr; // one of actions_
    // The frame's corner and the inside's size, last seen in the normal state: what the settings
    // keep for a window closed maximized or minimized.
    QRect normalPlacement_;
    bool unattended_ = false;
    bool closing_ = false;
    QString settingsProblem_; // why the settings file was not read; told once the window shows
};

} // namespace analyzer
