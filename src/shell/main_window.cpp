#include "shell/main_window.h"

#include "adapter/adapter_actions.h"
#include "analysis/analysis_actions.h"
#include "analysis/graph_window.h"
#include "app/startup.h"
#include "database/database_actions.h"
#include "database/database_files.h"
#include "database/main_table.h"
#include "database/main_table_view.h"
#include "link/link_actions.h"
#include "memory/memory_actions.h"
#include "programming/programming_actions.h"
#include "report/report_actions.h"
#include "service/service_actions.h"
#include "shell/analyzer_application.h"
#include "shell/help_actions.h"
#include "shell/help_window.h"
#include "shell/main_window_actions.h"
#include "shell/main_window_menu.h"
#include "shell/message_dialog.h"
#include "shell/secret_input_box.h"
#include "util/screen_fit.h"
#include "widgets/gradient.h"
#include "widgets/lum_color_panel.h"
#include "widgets/lum_progress_bar.h"
#include "widgets/menu_bar_keys.h"
#include "widgets/panel_pb.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace analyzer {

namespace {

// Height of the status row, and also of the row above it with the progress bar and the exit
// button.
constexpr int StatusHeight = 24;

// Tests only these three bits, since windowState() may also carry WindowActive, which says nothing
// about placement.
bool InNormalState(const QWidget& window) {
    return (window.windowState() &
            (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
}

} // namespace

TMain::TMain(Clock& clock, const ProgramPaths& paths, QWidget* parent)
    : QMainWindow(parent), session_(*this, clock, paths) {
    setWindowTitle(ProgramCaption());
    resize(1005, 632);
    normalPlacement_ = QRect(pos(), size());
    CreateControls();
    menu_ = std::make_unique<MainMenu>(*menuBar(), *this);
    OpenMenuBarOnF10(*menuBar());
    PopupMenu1 = menu_->Menu("PopupMenu1");
    PopupMenu2 = menu_->Menu("PopupMenu2");
    FormCreate();
    // Each subsystem answers its own menu items; an item nobody answers stays disabled.
    Adopt(std::make_unique<MainWindowActions>(*this));
    Adopt(std::make_unique<LinkActions>(session_.link, *this, *this, *PanelPB1));
    Adopt(std::make_unique<DatabaseActions>(session_.ForDatabase(), *this, *StringGrid1));
    auto analysis = std::make_unique<AnalysisActions>(session_.ForAnalysis(), *this, *StringGrid1);
    TGraphForm& graphForm = *analysis->GraphForm;
    Adopt(std::move(analysis));
    Adopt(std::make_unique<ReportActions>(session_.ForReport(), *this, graphForm));
    Adopt(std::make_unique<MemoryActions>(session_.ForMemory(), *this));
    Adopt(std::make_unique<ServiceActions>(session_.ForService(), *this));
    Adopt(std::make_unique<AdapterActions>(session_.ForAdapter(), *this));
    Adopt(std::make_unique<ProgrammingActions>(session_.ForProgramming(), *this));
    // The help also shows the topics that OpenHelpTopic is asked for.
    help_ = new HelpActions(session_.op, session_.paths, *this);
    Adopt(std::unique_ptr<SubsystemActions>(help_));
}

// Defined here, where MainMenu and the other classes only declared in the header are complete, as
// unique_ptr needs for deleting them.
TMain::~TMain() = default;

// Wires the handlers first and then stores the object. Moving the unique_ptr leaves the object at
// its address, so handlers that refer to it stay valid.
void TMain::Adopt(std::unique_ptr<SubsystemActions> actions) {
    for (const MenuHandler& handler : actions->Handlers()) {
        menu_->Wire(handler);
    }
    actions_.push_back(std::move(actions));
}

QAction* TMain::Item(QAnyStringView name) const {
    return menu_->Item(name);
}

QMenu* TMain::Menu(QAnyStringView name) const {
    return menu_->Menu(name);
}

void TMain::SetAnalyzerItemsEnabled(bool enabled) {
    menu_->SetAnalyzerItemsEnabled(enabled);
}

void TMain::CreateControls() {
    auto* client = new QWidget(this);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    TableArea = new QWidget(client);
    TableArea->setObjectName(QStringLiteral("TableArea"));
    StringGrid1 = new MainTableView(session_.ForDatabase(), TableArea);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    auto* tableLayout = new QVBoxLayout(TableArea);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(StringGrid1);
    connect(StringGrid1, &MainTableView::popupRequested, this,
            [this](bool recordMenu, const QPoint& at) {
                (recordMenu ? PopupMenu1 : PopupMenu2)->popup(at);
            });
    connect(StringGrid1, &MainTableView::columnHintChanged, this,
            [this](const QString& hint) { PanelPB3->setCaption(hint); });
    connect(this, &TMain::TableColorsChanged, StringGrid1, &MainTableView::ApplyColors);

    LumProgressBar1 = new TLumProgressBar(client);
    LumProgressBar1->setObjectName(QStringLiteral("LumProgressBar1"));

    LumColorPanel1 = new TLumColorPanel(client);
    LumColorPanel1->setObjectName(QStringLiteral("LumColorPanel1"));
    LumColorPanel1->setText(QStringLiteral("Выход"));
    LumColorPanel1->setPanelMode(pmButton);
    connect(LumColorPanel1, &TLumColorPanel::clicked, this, [this] { CloseProgram(); });
    // The table has the keyboard from the start: Enter opens the selected line's graph rather
    // than pressing "Выход".
    setTabOrder(StringGrid1, LumColorPanel1);
    StringGrid1->setFocus(Qt::OtherFocusReason);

    auto makePanel = [client](const char* name) {
        auto* panel = new TPanelPB(client);
        panel->setObjectName(QLatin1String(name));
        return panel;
    };
    PanelPB1 = makePanel("PanelPB1");
    PanelPB2 = makePanel("PanelPB2");
    PanelPB3 = makePanel("PanelPB3");
    PanelPB4 = makePanel("PanelPB4");
    PanelTrace = makePanel("PanelTrace");
    PanelPB3->setAligment(paLeft);
    PanelPB4->setAligment(paLeft);
    // The status panel is narrow beside the others and cuts a long text: its tooltip shows the
    // whole of it.
    connect(PanelPB4, &TPanelPB::captionChanged, PanelPB4, [this](const QString& caption) {
        PanelPB4->setToolTip(caption.trimmed().isEmpty() ? QString() : caption);
    });
    PanelTrace->setAligment(paLeft);
    PanelTrace->setPenColor(clRed); // a trace records: a panel that stands out
    PanelTrace->hide();
    PanelPB1->setPenColor(clTeal); // the port panel's frame while no port is open

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    Timer3 = new QTimer(this);
    for (QTimer* timer : {Timer1, Timer2, Timer3}) {
        timer->setInterval(1000);
    }
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
    Timer1->start();
    Timer2->start();
    Timer3->start();
}

void TMain::FormCreate() {
    SetMessagePictureSet(2);
    LumProgressBar1->setPosition(0);
    LoadSettings();
    PanelPB4->setCaption(QStringLiteral(" "));
    PanelPB1->setCaption(QStringLiteral(" "));
    // Blank until the mouse is over the table, rather than the control's name.
    PanelPB3->setCaption(QStringLiteral(" "));
    RefreshTable(session_.ForDatabase());
    // The table starts on its first line, as after a load, so that taking the keyboard selects
    // nothing else and leaves the status alone.
    SelectGridRow(session_.ForDatabase(), 1);
}

void TMain::LoadSettings() {
    session_.settings = LoadSettingsFile(session_.paths.SettingsPath, &settingsProblem_);
    ApplyWindowColor();
    Q_EMIT TableColorsChanged();
    menu_->Item("MenuItem60")->setChecked(session_.settings.FlagVirtualSpeed);
    menu_->Item("MenuItem88")->setChecked(session_.settings.FlagOldConnect);
}

void TMain::ShowByTheSettings() {
    // The help window was made with the main window: a missing index is told before it appears.
    help_->HelpF->ReportMissingIndex();
    if (!settingsProblem_.isEmpty()) {
        MessageDialog({}, settingsProblem_, DialogType::Warning, DialogButtons::Ok);
    }
    const ProgramSettings& s = session_.settings;
    // The screen the window was on, else the first one (a placement off every screen).
    const QScreen* screen = QGuiApplication::screenAt(QPoint(s.WindowLeft, s.WindowTop));
    if (screen == nullptr) {
        screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    }
    const QSize available = screen != nullptr ? screen->size() : QSize(1920, 1080);
    if (available.height() < s.WindowHeight || available.width() < s.WindowWidth) {
        normalPlacement_ = QRect(s.WindowLeft, s.WindowTop, s.WindowWidth, s.WindowHeight);
        showMaximized();
        return;
    }
    // A placement from the file (a width of 0, a corner far off the screen) is brought onto the
    // screen with a usable size, so the window is always there to be seen and grabbed.
    const StoredPlacement stored{s.WindowLeft, s.WindowTop, s.WindowWidth, s.WindowHeight};
    const StoredPlacement fitted =
        screen != nullptr ? FitPlacementOnScreen(stored, FrameMarginsBeforeShown(),
                                                 screen->availableGeometry(), LeastSize)
                          : stored;
    // The placement in the coordinates the settings keep: move() places the frame's corner,
    // resize() sizes the inside.
    normalPlacement_ = QRect(fitted.left, fitted.top, fitted.width, fitted.height);
    resize(normalPlacement_.size());
    move(normalPlacement_.topLeft());
    switch (s.WindowStateValue) {
    case 1:
        showMaximized();
        break;
    case 2:
        showMinimized();
        break;
    default:
        show();
        break;
    }
}

QMargins TMain::FrameMarginsBeforeShown() const {
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins known(inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom());
    // A window manager frames the window only once it is shown: until then a title bar and
    // borders of the usual size are assumed, so the frame's guess errs on the side of the screen.
    return known.isNull() ? QMargins(8, 32, 8, 8) : known;
}

bool TMain::SaveSettings() {
    ProgramSettings& s = session_.settings;
    // Minimized is tested first, because a window minimized from the maximized state carries both
    // flags; it is stored as 2.
    s.WindowStateValue = isMinimized() ? 2 : (isMaximized() ? 1 : 0);
    // A maximized or minimized window keeps the placement it had last in its normal state, so
    // that it comes back there.
    RememberNormalPlacement();
    s.WindowTop = normalPlacement_.top();
    s.WindowLeft = normalPlacement_.left();
    s.WindowHeight = normalPlacement_.height();
    s.WindowWidth = normalPlacement_.width();
    QString error;
    // CloseProgram doesn't look at the result: after the message the program closes even though
    // the settings were not stored.
    if (!SaveSettingsFile(s, session_.paths.SettingsPath, &error)) {
        StandardError(QStringLiteral("Не удалось сохранить настройки: %1").arg(error));
        return false;
    }
    return true;
}

// Runs on each move and resize, because once the window is maximized its normal geometry can no
// longer be read from pos() and size(). A 1005 by 632 window that is then maximized keeps 1005 by
// 632 here.
void TMain::RememberNormalPlacement() {
    if (InNormalState(*this)) {
        normalPlacement_ = QRect(pos(), size());
    }
}

void TMain::ApplyWindowColor() {
    QPalette palette = centralWidget()->palette();
    palette.setColor(QPalette::Window, ToQColor(session_.settings.FormColor));
    centralWidget()->setPalette(palette);
}

bool TMain::CloseProgram() {
    // Leaving in the middle of an exchange would close the port under it.
    if (session_.link.Busy()) {
        SetStatus(QString::fromUtf8(AnalyzerLink::BusyStatusText));
        return false;
    }
    if (CloseProgramDecision(session_.ForDatabase()) == CloseAction::Stay) {
        return false;
    }
    SaveSettings();
    closing_ = true;
    close();
    QApplication::quit();
    return true;
}

void TMain::closeEvent(QCloseEvent* event) {
    // Closing by the window's frame arrives here with closing_ false and goes through
    // CloseProgram; after the exit button closing_ is already true. The port is closed only once
    // leaving is settled.
    if (!closing_ && !CloseProgram()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMain::FormClose() {
    session_.link.ClosePort(QStringLiteral("the program ends"));
}

void TMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RememberNormalPlacement();
    FormResize();
}

void TMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    RememberNormalPlacement();
}

void TMain::FormResize() {
    const QWidget* client = centralWidget();
    const int w = client->width();
    const int h = client->height();
    const int statusTop = h - StatusHeight;
    PanelPB1->setGeometry(0, statusTop, 128, StatusHeight);
    PanelPB2->setGeometry(128, statusTop, 149, StatusHeight);
    PanelPB3->setGeometry(277, statusTop, 342, StatusHeight);
    PanelPB4->setGeometry(619, statusTop, std::max(0, width() - 619), StatusHeight);
    const int barTop = statusTop - StatusHeight - 4;
    LumColorPanel1->setGeometry(w - 104 - 2, barTop, 104, StatusHeight);
    int barWidth = std::max(0, w - 104 - 6);
    if (trace_.IsOpen()) {
        // While a trace records, its file takes the right end of the progress bar's row, beside
        // "Выход": the status panels below keep their places and texts.
        const int traceWidth = std::clamp(w * 2 / 5, 200, 460);
        barWidth = std::max(0, barWidth - traceWidth - 4);
        PanelTrace->setGeometry(barWidth + 4, barTop, traceWidth, StatusHeight);
        const QString prefix = QStringLiteral("Журнал обмена: ");
        const QFontMetrics metrics(PanelTrace->font());
        PanelTrace->setCaption(
            prefix +
            metrics.elidedText(QDir::toNativeSeparators(trace_.Path()), Qt::ElideMiddle,
                               std::max(0, traceWidth - 16 - metrics.horizontalAdvance(prefix))));
    }
    LumProgressBar1->setGeometry(0, barTop, barWidth, StatusHeight);
    TableArea->setGeometry(0, 0, w, std::max(0, barTop - 4));
    PanelPB2->setCaption(QStringLiteral("%1:%2").arg(width()).arg(height()));
}

bool TMain::StartTrace(const QString& path, QString* error) {
    StopTrace();
    const bool opened =
        trace_.Open(path, QStringLiteral("analyzer ") + QApplication::applicationVersion(), error);
    if (opened) {
        session_.link.SetTrace(&trace_);
    }
    ShowTraceState();
    return opened;
}

void TMain::StopTrace() {
    if (trace_.IsOpen()) {
        session_.link.SetTrace(nullptr);
        trace_.Close();
    }
    ShowTraceState();
}

bool TMain::TraceRunning() const {
    return trace_.IsOpen();
}

QString TMain::TracePath() const {
    return trace_.Path();
}

void TMain::ShowTraceState() {
    const bool running = trace_.IsOpen();
    menu_->Item("MenuItemTrace")->setChecked(running);
    PanelTrace->setVisible(running);
    PanelTrace->setToolTip(running ? trace_.Path() : QString());
    FormResize();
}

void TMain::Timer1Timer() {
    // Makes the check run once. Stopping comes first because a modal message runs its own event
    // loop, in which the timer would fire again and open a second message.
    Timer1->stop();
    if (!ProgramFilesWritable(session_.paths)) {
        MessageDialog(QString(),
                      QStringLiteral("Файлы имеют атрибуты \"Только для чтения\".$ Работа "
                                     "программы завершается."),
                      DialogType::Error, DialogButtons::Ok);
        // Ends at once, without the closing routine: nothing can be saved there.
        closing_ = true;
        QCoreApplication::exit(1);
    }
}

void TMain::Timer2Timer() {
    // Polls the flag, so service items appear within about a second of access being granted. The
    // timer keeps running, so ShowServiceItems is called again on every later tick.
    if (session_.service.ServiceAccessGranted) {
        menu_->ShowServiceItems();
    }
}

void TMain::Timer3Timer() {
    // Timer events are also delivered inside ProcessEvents, so this step can run in the middle of
    // an operation that calls it.
    session_.link.WatchdogStep();
}

// Operator

int TMain::MessageDialog(const QString& code, const QString& text, DialogType type, int buttons) {
    if (unattended_) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        // Unattended, the answer is Ok when that button is among the offered ones and None
        // otherwise, so callers that offer other choices must cope with None.
        return buttons & DialogButtons::Ok ? DialogResult::Ok : DialogResult::None;
    }
    // The namespace must be named: a plain MessageDialog would find this method and call itself
    // without end.
    return analyzer::MessageDialog(code, text, type, buttons);
}

void TMain::StandardError(const QString& text) {
    if (unattended_) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        return;
    }
    QMessageBox::critical(this, windowTitle(), text);
}

// Cancelling returns defaultText, just as confirming it unchanged does. A caller that must tell
// the two apart needs InputQuery.
QString TMain::InputBox(const QString& caption, const QString& prompt, const QString& defaultText) {
    QString value = defaultText;
    return InputQuery(caption, prompt, value) ? value : defaultText;
}

// On entry value is the text first shown; it is replaced only when the person confirms, and a
// confirmed empty text counts as an answer.
bool TMain::InputQuery(const QString& caption, const QString& prompt, QString& value) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok) {
        value = answer;
    }
    return ok;
}

QString TMain::InputSecret(const QString& caption, const QString& prompt) {
    // Not the system's input box: its line edit keeps copies of the code that cannot be wiped.
    SecretInputBox box(this, caption, prompt);
    return box.Ask();
}

void TMain::SetStatus(const QString& text) {
    // An empty text would have the panel show its own name.
    PanelPB4->setCaption(text.isEmpty() ? BlankStatus() : text);
}

void TMain::SetProgressMax(uint32_t maximum) {
    LumProgressBar1->setMax(maximum);
}

void TMain::SetProgressPosition(uint32_t position) {
    LumProgressBar1->setPositionInRange(position);
}

void TMain::AdvanceProgress(uint32_t step) {
    LumProgressBar1->advanceBy(step);
}

uint32_t TMain::ProgressPosition() const {
    return LumProgressBar1->Position();
}

void TMain::Repaint() {
    // Paints at once, unlike update(), which waits for the event loop that a long operation
    // doesn't return to.
    repaint();
}

void TMain::ProcessEvents() {
    // Also delivers clicks, keys and close requests, so other handlers may run before this
    // returns; CloseProgram checks Busy for this reason among others.
    QCoreApplication::processEvents();
}

void TMain::ProcessPaintEvents() {
    // Input stays queued for after the wait; paints, exposes and timers go on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMain::OpenHelpTopic(int topic) {
    // Null until the constructor reaches the help subsystem; a request made before that is
    // ignored.
    if (help_ != nullptr) {
        help_->OpenHelpTopic(topic);
    }
}

} // namespace analyzer
