// Every window of the program as a person meets it: each control can be clicked at its centre,
// lies inside its window, and Tab reaches every one that takes the keyboard.
#include "analysis/graph_window.h"
#include "database/main_table.h"
#include "memory/read_record_window.h"
#include "memory/single_record.h"
#include "programming/programming_window.h"
#include "programming/reset_wizard_window.h"
#include "shell/main_window.h"
#include "shell/message_dialog.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "ui/reach_check.h"
#include "widgets/button_paint_box.h"
#include "widgets/lum_color_panel.h"
#include "widgets/panel_pb.h"
#include "widgets/window_border.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace analyzer {
namespace {

using test::ReachFaults;

std::string Lines(const QStringList& faults) {
    return faults.join(QLatin1Char('\n')).toStdString();
}

// Waits until the window has the keyboard. (QTest::qWaitForWindowActive also takes a window over
// another as active while the other one is.)
bool WaitUntilActive(QWidget& window) {
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

// Shows the window as the program would, lets it settle (the graph window places its scroll
// bars 50 ms after it appears) and gives it the keyboard, unless it takes none.
void ShowAndActivate(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << test::Describe(window).toStdString();
    const Qt::WindowFlags flags = window.windowFlags();
    if ((flags & Qt::WindowType_Mask) != Qt::ToolTip && !(flags & Qt::WindowDoesNotAcceptFocus)) {
        window.activateWindow();
        ASSERT_TRUE(WaitUntilActive(window)) << test::Describe(window).toStdString();
    }
    QTest::qWait(80);
}

class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<TMain>(
            clock, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(),
                                     QStringLiteral(ANALYZER_HELP_SOURCE_DIR)));
        main->SetUnattended(true);
    }
    void TearDown() override {
        for (QWidget* window : ProgramWindows()) {
            window->hide();
        }
    }

    // The program's own windows: the main window, every window it owns and the help window with
    // its hover label. Menus and Qt's own pop-ups are no windows of ours.
    QList<QWidget*> ProgramWindows() const {
        QList<QWidget*> windows{main.get()};
        QList<QWidget*> candidates = main->findChildren<QWidget*>();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != main.get() && qobject_cast<TLumMessageDlgF*>(top) == nullptr &&
                QByteArray(top->metaObject()->className()) == "analyzer::THelpF") {
                candidates << top << top->findChildren<QWidget*>();
            }
        }
        for (QWidget* widget : candidates) {
            if (widget->isWindow() && qobject_cast<QMenu*>(widget) == nullptr &&
                QByteArray(widget->metaObject()->className()).startsWith("analyzer::") &&
                !windows.contains(widget)) {
                windows << widget;
            }
        }
        return windows;
    }

    // Faults of the message dialog showing a question with these buttons.
    static QStringList MessageDialogFaults(int buttons) {
        QStringList faults;
        QTimer::singleShot(0, [&faults] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                faults << QStringLiteral("the message dialog did not appear");
                return;
            }
            if (!WaitUntilActive(*dialog)) {
                faults << QStringLiteral("the message dialog does not take the keyboard");
            }
            faults << ReachFaults(*dialog);
            dialog->close();
        });
        MessageDialog({}, QStringLiteral("Очистка памяти анализатора! Вы уверены?"),
                      DialogType::Confirmation, buttons);
        return faults;
    }

    test::TempProgramDir dir;
    test::TestClock clock;
    std::unique_ptr<TMain> main;
};

TEST_F(EveryWindow, EveryControlIsReachedByTheMouseAndTheKeyboard) {
    const QList<QWidget*> windows = ProgramWindows();
    QSet<QByteArray> classes;
    for (const QWidget* window : windows) {
        classes.insert(window->metaObject()->className());
    }
    // Every window of the program is here; a new one joins by itself.
    for (const char* expected :
         {"analyzer::TMain", "analyzer::TForm1", "analyzer::TFedit", "analyzer::TFindPort",
          "analyzer::TAboutBox", "analyzer::TGraphForm", "analyzer::TProg", "analyzer::TFmap",
          "analyzer::TReadRec", "analyzer::TFrameHelpF", "analyzer::THelpF", "analyzer::TEnvF",
          "analyzer::TFSetup", "analyzer::Tclrinitf", "analyzer::TForm2", "analyzer::TConfig",
          "analyzer::TDumpInfo", "analyzer::TServInfo2", "analyzer::TMergeConflict"}) {
        EXPECT_TRUE(classes.contains(expected)) << expected;
    }

    // The set-up's progress window hides itself at its next second's tick once it has the
    // keyboard and no set-up runs: one runs while the windows are looked at, so that the tick
    // cannot land in the middle of the look (it did, as windows were added before it).
    main->session().service.FactorySetupRunning = true;
    for (QWidget* window : windows) {
        SCOPED_TRACE(test::Describe(*window).toStdString());
        ShowAndActivate(*window);
        EXPECT_FALSE(test::ControlsOf(*window).isEmpty() &&
                     QByteArray(window->metaObject()->className()) != "analyzer::TFrameHelpF")
            << "no control found";
        const QStringList faults = ReachFaults(*window);
        EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
        window->hide();
    }

    for (int buttons :
         {DialogButtons::Ok, DialogButtons::OkNoCancel, DialogButtons::YesNoCancel, 0x7f}) {
        SCOPED_TRACE(buttons);
        const QStringList faults = MessageDialogFaults(buttons);
        EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
    }
}

// The windows as operations leave them, with every part shown: the graph of an indicator with a
// pipe wall and the virtual speed, a whole record in the single-record window, the input boxes.
TEST_F(EveryWindow, ControlsStayReachableInTheStatesOperationsLeave) {
    Session& session = main->session();
    IndicatorRecord& record = session.database.IndicatorBase[3];
    record.IdNumber = 4711;
    record.MadeDate = {11, 12, 1};
    record.ElementCount = 10;
    record.ElementThickness = 100;
    record.InitDate = {12, 1, 10};
    record.DateSlots[0] = record.InitDate;
    record.DateSlots[1] = {12, 5, 1};
    record.DateSlots[2] = {13, 2, 1};
    record.PipeWall = 5.0;
    RefreshTable(session.ForDatabase());
    SelectGridRow(session.ForDatabase(), 1);
    main->Item("MenuItem75")->trigger(); // "Показать график с виртуальным расчетом"
    auto* graph = main->findChild<TGraphForm*>();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->isVisible());
    ASSERT_TRUE(graph->PanelPB1->isVisible());
    {
        SCOPED_TRACE("graph");
        ShowAndActivate(*graph);
        const QStringList faults = ReachFaults(*graph);
        EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
        graph->hide();
    }

    auto* readRec = main->findChild<TReadRec*>();
    ASSERT_NE(readRec, nullptr);
    std::array<uint8_t, RecordPageSize> page{};
    for (int element = 1; element <= 9; ++element) {
        page[size_t(3 * element)] = uint8_t(10 + element);
        page[size_t(3 * element + 1)] = 1;
        page[size_t(3 * element + 2)] = 1;
    }
    page[48] = 0;
    page[49] = 18;
    page[50] = 103;
    page[51] = 11; // ten elements: every panel shown
    page[53] = 100;
    page[58] = 200; // a monolith: the first element's thickness shown too
    readRec->ShowRecord(DescribeRecordPage(page, 100123));
    {
        SCOPED_TRACE("single record");
        ShowAndActivate(*readRec);
        EXPECT_TRUE(readRec->LumColorPanel25->isVisible());
        const QStringList faults = ReachFaults(*readRec);
        EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
        readRec->hide();
    }

    Operator& op = *main;
    for (bool secret : {false, true}) {
        SCOPED_TRACE(secret ? "secret input box" : "input box");
        QStringList faults;
        QTimer::singleShot(0, [&faults] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(WaitUntilActive(*box));
            faults = ReachFaults(*box);
            box->close();
        });
        if (secret) {
            op.InputSecret(QStringLiteral("Ввод пароля"), QStringLiteral("Пароль"));
        } else {
            op.InputBox(QStringLiteral("Найти индикатор"),
                        QStringLiteral("Введите идентификационный номер индикатора:"), {});
        }
        EXPECT_TRUE(faults.isEmpty()) << Lines(faults);
    }
}

// The windows given a fixed dialog border: a title with the system menu and the close box, no
// minimise or maximise button, and a size that does not change. The graph and help windows stay
// resizable.
TEST_F(EveryWindow, FixedDialogsHaveTheFixedBorderAndSize) {
    struct Case {
        const char* className;
        QSize size; // empty where the window sizes itself to its content
    };
    const Case fixed[] = {
        {"analyzer::TDumpInfo", {}},        {"analyzer::TFmap", {713, 547}},
        {"analyzer::TReadRec", {688, 403}}, {"analyzer::TServInfo2", {}},
        {"analyzer::TFSetup", {329, 217}},  {"analyzer::TForm2", {318, 65}},
        {"analyzer::TProg", {564, 291}},    {"analyzer::Tclrinitf", {537, 337}},
        {"analyzer::TConfig", {527, 359}},  {"analyzer::TAboutBox", {476, 198}},
        {"analyzer::TEnvF", {590, 175}},    {"analyzer::TForm1", {296, 348}},
        {"analyzer::TFedit", {544, 128}},   {"analyzer::TMergeConflict", {}},
    };
    const auto find = [this](const char* className) -> QWidget* {
        for (QWidget* window : ProgramWindows()) {
            if (QByteArray(window->metaObject()->className()) == className) {
                return window;
            }
        }
        return nullptr;
    };
    const auto expectFixed = [](const QWidget& window) {
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_EQ(flags & FixedDialogBorder, FixedDialogBorder);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowContextHelpButtonHint));
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        EXPECT_EQ(window.size(), window.minimumSize());
    };
    for (const Case& c : fixed) {
        SCOPED_TRACE(c.className);
        QWidget* window = find(c.className);
        ASSERT_NE(window, nullptr);
        expectFixed(*window);
        if (!c.size.isEmpty()) {
            EXPECT_EQ(window->size(), c.size);
        }
    }
    QTimer::singleShot(0, [&expectFixed] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        expectFixed(*dialog);
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        dialog->close();
    });
    MessageDialog(QStringLiteral("6"), QStringLiteral("Порт не открыт."), DialogType::Error,
                  DialogButtons::Ok);
    EXPECT_TRUE(find("analyzer::TServInfo2")->windowFlags() & Qt::WindowStaysOnTopHint);

    for (const char* resizable : {"analyzer::TGraphForm", "analyzer::THelpF"}) {
        SCOPED_TRACE(resizable);
        const QWidget* window = find(resizable);
        ASSERT_NE(window, nullptr);
        EXPECT_NE(window->minimumSize(), window->maximumSize());
    }
}

// The checks themselves catch what they are for: a frame put over a button, a control pushed out
// of its window, a grid that keeps Tab to itself.
TEST_F(EveryWindow, TheChecksCatchAFrameOverAButtonAndAKeyboardTrap) {
    auto* prog = main->findChild<TProg*>();
    ASSERT_NE(prog, nullptr);
    ShowAndActivate(*prog);
    ASSERT_TRUE(ReachFaults(*prog).isEmpty()) << Lines(ReachFaults(*prog));

    auto* frame = new QFrame(prog);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(prog->LumColorPanel3->geometry().adjusted(-4, -4, 4, 4));
    frame->show();
    const QStringList covered = test::MouseReachFaults(*prog);
    ASSERT_EQ(covered.size(), 1) << Lines(covered);
    EXPECT_TRUE(covered.front().startsWith(QStringLiteral("Prog/LumColorPanel3 ")))
        << Lines(covered);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    EXPECT_TRUE(test::MouseReachFaults(*prog).isEmpty());
    delete frame;

    // A paint-box button that no key presses; two things with one key.
    auto* wizard = main->findChild<Tclrinitf*>();
    ASSERT_NE(wizard, nullptr);
    ShowAndActivate(*wizard);
    ASSERT_TRUE(test::KeyFaults(*wizard).isEmpty()) << Lines(test::KeyFaults(*wizard));
    wizard->ButtonPaintBox4->setKeys({});
    const QStringList keyless = test::KeyFaults(*wizard);
    ASSERT_EQ(keyless.size(), 1) << Lines(keyless);
    EXPECT_TRUE(keyless.front().startsWith(QStringLiteral("clrinitf/ButtonPaintBox4 ")));
    wizard->ButtonPaintBox4->setKeys({QKeySequence(Qt::Key_Escape)});
    const QStringList twice = test::KeyFaults(*wizard);
    ASSERT_EQ(twice.size(), 1) << Lines(twice);
    EXPECT_TRUE(twice.front().startsWith(QStringLiteral("Esc is the key of "))) << Lines(twice);
    wizard->ButtonPaintBox4->setKeys({QKeySequence(Qt::Key_F1)});
    wizard->hide();
    // An item of a window's menu given a key the window has already.
    auto* graph = main->findChild<TGraphForm*>();
    ASSERT_NE(graph, nullptr);
    ShowAndActivate(*graph);
    ASSERT_TRUE(test::KeyFaults(*graph).isEmpty()) << Lines(test::KeyFaults(*graph));
    QAction* extra = graph->PopupMenu1->addAction(QStringLiteral("Лишний"));
    extra->setObjectName(QStringLiteral("Extra"));
    extra->setShortcut(QKeySequence(Qt::Key_Escape));
    const QStringList menuTwice = test::KeyFaults(*graph);
    ASSERT_EQ(menuTwice.size(), 1) << Lines(menuTwice);
    EXPECT_TRUE(menuTwice.front().contains(QStringLiteral("Extra"))) << Lines(menuTwice);
    delete extra;
    graph->hide();

    prog->LumColorPanel5->move(prog->width() - 20, prog->LumColorPanel5->y());
    const QStringList outside = test::ClientAreaFaults(*prog);
    ASSERT_EQ(outside.size(), 1) << Lines(outside);
    EXPECT_TRUE(outside.front().startsWith(QStringLiteral("Prog/LumColorPanel5 ")));
    prog->hide();

    // A grid that moves from cell to cell on Tab never lets the keyboard go to the button after it.
    QWidget trap;
    trap.setObjectName(QStringLiteral("Trap"));
    auto* layout = new QVBoxLayout(&trap);
    auto* grid = new QTableWidget(50, 3, &trap);
    grid->setTabKeyNavigation(true);
    auto* button = new TLumColorPanel(&trap);
    button->setObjectName(QStringLiteral("After"));
    layout->addWidget(grid);
    layout->addWidget(button);
    ShowAndActivate(trap);
    grid->setFocus();
    const QStringList trapped = test::TabReachFaults(trap);
    ASSERT_EQ(trapped.size(), 1) << Lines(trapped);
    EXPECT_TRUE(trapped.front().startsWith(QStringLiteral("Trap/After "))) << Lines(trapped);
}

} // namespace
} // namespace analyzer
