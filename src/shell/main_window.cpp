#include "shell/main_window.h"

#include "app/startup.h"
#include "database/database_files.h"
#include "shell/message_dialog.h"
#include "widgets/gradient.h"
#include "widgets/lum_color_panel.h"
#include "widgets/lum_progress_bar.h"
#include "widgets/panel_pb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace analyzer {

namespace {

constexpr int StatusHeight = 24;

QAction* addItem(QMenu* menu, const QString& text, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(text);
    action->setShortcut(shortcut);
    // Items come alive when the subsystem behind them wires them in.
    action->setEnabled(false);
    return action;
}

} // namespace

TMain::TMain(Clock& clock, const ProgramPaths& paths, QWidget* parent)
    : QMainWindow(parent), session_(*this, clock, paths) {
    setWindowTitle(QStringLiteral("Корвален 12.05.17"));
    resize(1005, 632);
    CreateControls();
    CreateMenus();
    FormCreate();
    SetupLink();
    SetupDatabase();
    SetupAnalysis();
}

TMain::~TMain() = default;

void TMain::CreateControls() {
    auto* client = new QWidget(this);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    TableArea = new QWidget(client);
    TableArea->setObjectName(QStringLiteral("TableArea"));

    LumProgressBar1 = new TLumProgressBar(client);
    LumProgressBar1->setObjectName(QStringLiteral("LumProgressBar1"));

    LumColorPanel1 = new TLumColorPanel(client);
    LumColorPanel1->setObjectName(QStringLiteral("LumColorPanel1"));
    LumColorPanel1->setText(QStringLiteral("Выход"));
    LumColorPanel1->setPanelMode(pmButton);
    connect(LumColorPanel1, &TLumColorPanel::clicked, this, [this] { CloseProgram(); });

    auto makePanel = [client](const char* name) {
        auto* panel = new TPanelPB(client);
        panel->setObjectName(QLatin1String(name));
        return panel;
    };
    PanelPB1 = makePanel("PanelPB1");
    PanelPB2 = makePanel("PanelPB2");
    PanelPB3 = makePanel("PanelPB3");
    PanelPB4 = makePanel("PanelPB4");
    PanelPB3->setAligment(paLeft);
    PanelPB4->setAligment(paLeft);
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

void TMain::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    MenuItem2 = addItem(file, QStringLiteral("Сохранить базу данных в файле"));
    MenuItem3 = addItem(file, QStringLiteral("Открыть файл базы данных"), QKeySequence("Ctrl+O"));
    file->addSeparator();
    MenuItem40 = addItem(file, QStringLiteral("Создать/обновить архив"));
    MenuItem41 = addItem(file, QStringLiteral("Восстановить базу данных из архива"));
    file->addSeparator();
    MenuItem43 = addItem(file, QStringLiteral("Очистить базу данных"));
    MenuItem44 = addItem(file, QStringLiteral("Очистить архив базы данных"));
    file->addSeparator();
    MenuItem17 = addItem(file, QStringLiteral("Очистить окно"));
    file->addSeparator();
    MenuItem11 = addItem(file, QStringLiteral("Выход"));

    QMenu* analyzerMenu = menuBar()->addMenu(QStringLiteral("Анализатор"));
    MenuItem21 = addItem(analyzerMenu, QStringLiteral("Считать данные из анализатора"),
                         QKeySequence("Ctrl+L"));
    MenuItem24 = addItem(analyzerMenu,
                         QStringLiteral("Загрузить базу данных и считать данные из анализатора"));
    analyzerMenu->addSeparator();
    MenuItem84 = addItem(analyzerMenu, QStringLiteral("Считать служебную информацию"));
    MenuItem89 =
        addItem(analyzerMenu, QStringLiteral("Дамп памяти анализатора"), QKeySequence("Ctrl+D"));
    MenuItem82 = addItem(analyzerMenu, QStringLiteral("Номер версии ПО"));
    MenuItem26 = addItem(analyzerMenu, QStringLiteral("Установка времени и даты"));
    MenuItem18 =
        addItem(analyzerMenu, QStringLiteral("Считать номер анализатора"), QKeySequence("Ctrl+N"));
    MenuItem33 = addItem(analyzerMenu, QStringLiteral("Чтение/удаление данных индикатора"));
    MenuItem32 =
        addItem(analyzerMenu, QStringLiteral("Карта памяти анализатора"), QKeySequence("Ctrl+M"));
    analyzerMenu->addSeparator();
    MenuItem25 = addItem(analyzerMenu, QStringLiteral("Удалить данные из памяти анализатора"));
    analyzerMenu->addSeparator();
    MenuItem80 = addItem(analyzerMenu, QStringLiteral("Установить выходные параметры анализатора"),
                         QKeySequence("Alt+P"));
    MenuItem30 = addItem(analyzerMenu, QStringLiteral("Записать номер анализатора"));
    MenuItem19 = addItem(analyzerMenu, QStringLiteral("Считать опорное"));
    MenuItem20 = addItem(analyzerMenu, QStringLiteral("Считать время коррекции"));
    MenuItem27 = addItem(analyzerMenu, QStringLiteral("Установить время коррекции"));
    MenuItem28 = addItem(analyzerMenu, QStringLiteral("Установить опорное"));
    analyzerMenu->addSeparator();
    VirtualSpeedMenu =
        analyzerMenu->addMenu(QStringLiteral("Расчет виртуальной скорости коррозии в анализаторе"));
    MenuItem72 = addItem(VirtualSpeedMenu, QStringLiteral("Установить"));
    MenuItem73 = addItem(VirtualSpeedMenu, QStringLiteral("Отменить"));
    MenuItem74 = addItem(VirtualSpeedMenu, QStringLiteral("Проверить"));
    ClockChipMenu =
        analyzerMenu->addMenu(QStringLiteral("Индикация параметров часовой микросхемы"));
    MenuItem77 = addItem(ClockChipMenu, QStringLiteral("Установить"));
    MenuItem78 = addItem(ClockChipMenu, QStringLiteral("Отменить"));
    MenuItem79 = addItem(ClockChipMenu, QStringLiteral("Проверить"));
    VirtualSpeedMenu->menuAction()->setEnabled(false);
    ClockChipMenu->menuAction()->setEnabled(false);
    analyzerMenu->addSeparator();
    MenuItem29 =
        addItem(analyzerMenu, QStringLiteral("Ввести пароль доступа"), QKeySequence("Ctrl+P"));
    analyzerMenu->addSeparator();
    MenuItem31 =
        addItem(analyzerMenu, QStringLiteral("Программирование ИКП"), QKeySequence("Ctrl+I"));
    MenuItem81 = addItem(analyzerMenu, QStringLiteral("Сброс инициализации ИКП"));
    analyzerMenu->addSeparator();
    MenuItem86 = addItem(analyzerMenu, QStringLiteral("Режим конфигурирования ПКТ-485А"));
    // The service items stay out of sight until the service access is granted.
    for (QAction* hidden :
         {MenuItem80, MenuItem30, MenuItem19, MenuItem20, MenuItem27, MenuItem28, MenuItem31}) {
        hidden->setVisible(false);
    }

    QMenu* options = menuBar()->addMenu(QStringLiteral("Опции"));
    MenuItem60 = addItem(options, QStringLiteral("Расчет виртуальной скорости коррозии"));
    MenuItem60->setCheckable(true);
    options->addSeparator();
    ColorsMenu = options->addMenu(QStringLiteral("Установка цветов"));
    MenuItem47 = addItem(ColorsMenu, QStringLiteral("Окна программы"));
    MenuItem48 = addItem(ColorsMenu, QStringLiteral("Фона таблицы"));
    MenuItem48->setVisible(false);
    MenuItem49 = addItem(ColorsMenu, QStringLiteral("Текста таблицы"));
    MenuItem53 = addItem(ColorsMenu, QStringLiteral("Фон строки индикатора с нулевым износом"));
    MenuItem58 = addItem(ColorsMenu, QStringLiteral("Фон строки индикатора с полным износом"));
    MenuItem57 = addItem(ColorsMenu, QStringLiteral("Фон строки индикатора с частичным износом"));
    MenuItem59 = addItem(ColorsMenu, QStringLiteral("Фон строки индикатора с ошибками"));
    MenuItem52 = addItem(ColorsMenu, QStringLiteral("Фон незаполненной строки"));
    MenuItem50 = addItem(ColorsMenu, QStringLiteral("Справка"));
    MenuItem23 = addItem(options, QStringLiteral("Список СОМ портов"));
    options->addSeparator();
    MenuItem88 = addItem(options, QStringLiteral("Старый протокол обмена"));
    MenuItem88->setCheckable(true);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    MenuItem39 = addItem(help, QStringLiteral("Справка"), QKeySequence(Qt::Key_F1));
    MenuItem22 = addItem(help, QStringLiteral("О программе"));
    help->addSeparator();
    MenuItem55 = addItem(help, QStringLiteral("Переменные окружения"));

    PopupMenu1 = new QMenu(this);
    MenuItem4 = addItem(PopupMenu1, QStringLiteral("Найти индикатор"));
    MenuItem5 = addItem(PopupMenu1, QStringLiteral("Задать толщину стенки трубы"));
    MenuItem6 = addItem(PopupMenu1, QStringLiteral("Редактировать текстовую информацию"));
    MenuItem7 = addItem(PopupMenu1, QStringLiteral("Показать график с реальным расчетом"));
    MenuItem75 = addItem(PopupMenu1, QStringLiteral("Показать график с виртуальным расчетом"));
    MenuItem8 = addItem(PopupMenu1, QStringLiteral("Удалить запись"));
    MenuItem9 = addItem(PopupMenu1, QStringLiteral("Переписать данные в анализатор"));
    MenuItem56 = addItem(PopupMenu1, QStringLiteral("Считать индивидуальные данные"));
    MenuItem45 = addItem(PopupMenu1, QStringLiteral("Справка"));
    MenuItem83 = addItem(PopupMenu1, QStringLiteral("Очистить окно"));
    PopupMenu1->addSeparator();
    MenuItem69 = addItem(PopupMenu1, QStringLiteral("Выйти из программы"));

    PopupMenu2 = new QMenu(this);
    MenuItem61 = addItem(PopupMenu2, QStringLiteral("Загрузить базу данных"));
    MenuItem62 = addItem(PopupMenu2, QStringLiteral("Считать данные из анализатора"));
    MenuItem63 = addItem(PopupMenu2,
                         QStringLiteral("Загрузить базу данных и считать данные из анализатора"));
    PopupMenu2->addSeparator();
    MenuItem67 = addItem(PopupMenu2, QStringLiteral("Открыть справку"));
    PopupMenu2->addSeparator();
    MenuItem65 = addItem(PopupMenu2, QStringLiteral("Выйти из программы"));

    // Every exit goes through CloseProgram.
    for (QAction* exit : {MenuItem11, MenuItem69, MenuItem65}) {
        exit->setEnabled(true);
        connect(exit, &QAction::triggered, this, [this] { CloseProgram(); });
    }

    struct ColorItem {
        QAction* action;
        ColorValue ProgramSettings::*setting;
        bool tableColor;
    };
    const ColorItem colorItems[] = {
        {MenuItem47, &ProgramSettings::FormColor, false},
        {MenuItem48, &ProgramSettings::GridColor, true},
        {MenuItem49, &ProgramSettings::FontColor, true},
        {MenuItem53, &ProgramSettings::ColorNew, true},
        {MenuItem58, &ProgramSettings::ColorAll, true},
        {MenuItem57, &ProgramSettings::ColorNorm, true},
        {MenuItem59, &ProgramSettings::ColorErr, true},
        {MenuItem52, &ProgramSettings::ColorBack, true},
    };
    for (const ColorItem& item : colorItems) {
        item.action->setEnabled(true);
        connect(item.action, &QAction::triggered, this,
                [this, item] { ChooseColor(session_.settings.*item.setting, item.tableColor); });
    }
}

void TMain::FormCreate() {
    SetMessagePictureSet(2);
    LumProgressBar1->setPosition(0);
    LoadSettings();
    PanelPB4->setCaption(QStringLiteral(" "));
    PanelPB1->setCaption(QStringLiteral(" "));
    // Blank until the mouse is over the table, rather than the control's name.
    PanelPB3->setCaption(QStringLiteral(" "));
}

void TMain::LoadSettings() {
    session_.settings = LoadSettingsFile(session_.paths.SettingsPath);
    ApplyWindowColor();
    Q_EMIT TableColorsChanged();
    MenuItem60->setChecked(session_.settings.FlagVirtualSpeed);
    MenuItem88->setChecked(session_.settings.FlagOldConnect);
}

void TMain::ShowByTheSettings() {
    const ProgramSettings& s = session_.settings;
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->size() : QSize(1920, 1080);
    if (available.height() < s.WindowHeight || available.width() < s.WindowWidth) {
        showMaximized();
        return;
    }
    switch (s.WindowStateValue) {
    case 1:
        resize(s.WindowWidth, s.WindowHeight);
        move(s.WindowLeft, s.WindowTop);
        showMaximized();
        break;
    case 2:
        resize(s.WindowWidth, s.WindowHeight);
        move(s.WindowLeft, s.WindowTop);
        showMinimized();
        break;
    default:
        resize(s.WindowWidth, s.WindowHeight);
        move(s.WindowLeft, s.WindowTop);
        show();
        break;
    }
}

bool TMain::SaveSettings() {
    ProgramSettings& s = session_.settings;
    s.WindowStateValue = isMaximized() ? 1 : (isMinimized() ? 2 : 0);
    // The normal placement, so that a maximized window comes back to where it was.
    const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    const QPoint topLeft = (isMaximized() || isMinimized()) ? normal.topLeft() : pos();
    s.WindowTop = topLeft.y();
    s.WindowLeft = topLeft.x();
    s.WindowHeight = normal.height();
    s.WindowWidth = normal.width();
    QString error;
    if (!SaveSettingsFile(s, session_.paths.SettingsPath, &error)) {
        StandardError(QStringLiteral("Не удалось сохранить настройки: %1").arg(error));
        return false;
    }
    return true;
}

void TMain::ApplyWindowColor() {
    QPalette palette = centralWidget()->palette();
    palette.setColor(QPalette::Window, ToQColor(session_.settings.FormColor));
    centralWidget()->setPalette(palette);
}

void TMain::ChooseColor(ColorValue& setting, bool tableColor) {
    const QColor chosen = QColorDialog::getColor(ToQColor(setting), this);
    if (!chosen.isValid()) {
        return;
    }
    setting = ColorValueFromQColor(chosen);
    if (tableColor) {
        Q_EMIT TableColorsChanged();
    } else {
        ApplyWindowColor();
    }
}

bool TMain::CloseProgram() {
    // Leaving in the middle of an exchange would close the port under it.
    if (session_.link.Busy()) {
        SetStatus(QString::fromUtf8(AnalyzerLink::BusyStatusText));
        return false;
    }
    if (CloseProgramDecision(session_) == CloseAction::Stay) {
        return false;
    }
    SaveSettings();
    closing_ = true;
    close();
    QApplication::quit();
    return true;
}

void TMain::closeEvent(QCloseEvent* event) {
    if (!closing_ && !CloseProgram()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMain::FormClose() {
    CloseLinkOnExit();
}

void TMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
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
    LumProgressBar1->setGeometry(0, barTop, std::max(0, w - 104 - 6), StatusHeight);
    TableArea->setGeometry(0, 0, w, std::max(0, barTop - 4));
    PanelPB2->setCaption(QStringLiteral("%1:%2").arg(width()).arg(height()));
}

void TMain::Timer1Timer() {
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
    if (session_.service.ServiceAccessGranted) {
        for (QAction* item :
             {MenuItem30, MenuItem19, MenuItem20, MenuItem27, MenuItem28, MenuItem31, MenuItem80}) {
            item->setVisible(true);
        }
    }
}

// Operator

int TMain::MessageDialog(const QString& code, const QString& text, int type, int buttons) {
    if (unattended_) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        return buttons & DialogButtons::Ok ? DialogResult::Ok : DialogResult::None;
    }
    return analyzer::MessageDialog(code, text, type, buttons);
}

void TMain::StandardError(const QString& text) {
    if (unattended_) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
        return;
    }
    QMessageBox::critical(this, windowTitle(), text);
}

QString TMain::InputBox(const QString& caption, const QString& prompt, const QString& defaultText) {
    QString value = defaultText;
    return InputQuery(caption, prompt, value) ? value : defaultText;
}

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
    bool ok = false;
    const QString answer =
        QInputDialog::getText(this, caption, prompt, QLineEdit::Password, QString(), &ok);
    return ok ? answer : QString();
}

void TMain::SetStatus(const QString& text) {
    PanelPB4->setCaption(text);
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
    repaint();
}

void TMain::ProcessEvents() {
    QCoreApplication::processEvents();
}

void TMain::OpenHelpTopic(int topic) {
    // The help viewer is not built yet; the items and buttons that ask for help stay disabled.
    (void)topic;
}

} // namespace analyzer
