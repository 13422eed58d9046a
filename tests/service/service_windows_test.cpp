// The service windows as real widgets, and the menu handlers that open them.
#include "service/chip_type_window.h"
#include "service/factory_setup_window.h"
#include "service/service_actions.h"
#include "service/service_info_window.h"
#include "widgets/button_paint_box.h"
#include "widgets/gradient.h"
#include "widgets/lum_color_panel.h"

#include "service_fixture.h"
#include "support/ui_events.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace analyzer {
namespace {

// Pixels close to a colour inside a region of an image (text edges are smoothed).
int PixelsOf(const QImage& image, const QRect& region, const QColor& color) {
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences are added, giving 0 to 765. Black is 128 away from the
            // green (0, 128, 0), so a limit above 128 would count black text as green; pure red
            // and blue are 255 away from black.
            const int distance = std::abs(c.red() - color.red()) +
                                 std::abs(c.green() - color.green()) +
                                 std::abs(c.blue() - color.blue());
            count += distance < 120 ? 1 : 0;
        }
    }
    return count;
}

// Runs `act` once the modal window is open: its exec() runs the event loop.
void WhenShown(QWidget* window, std::function<void()> act) {
    // The window owns the timer. If the window is never shown, act never runs and the timer is
    // destroyed together with the window.
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, act] {
        if (window->isVisible()) {
            // Stopped before act runs, so that an event loop inside act cannot start it a second
            // time. The timer is still sending this signal, hence deleteLater and not a direct
            // delete.
            timer->stop();
            timer->deleteLater();
            act();
        }
    });
    timer->start(5);
}

TEST(ServiceInfoWindow, LooksAsDesignedAndShowsEachTextInItsColour) {
    TServInfo2 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Служебная информация анализатора"));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.width(), 635);
    EXPECT_EQ(window.height() - window.MainMenu1->sizeHint().height(), 408);
    EXPECT_EQ(window.MenuItem1->text(), QStringLiteral("Закрыть"));
    QTableWidget& grid = *window.StringGrid1;
    EXPECT_EQ(grid.rowCount(), 600);
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.columnWidth(0), 416);
    EXPECT_EQ(grid.columnWidth(1), 193);
    EXPECT_EQ(grid.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(grid.font().pixelSize(), 13);
    EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    ServiceList list;
    list.Clear();
    list.Add(QStringLiteral("Общие данные"), QString(), ServiceColor::Black, ServiceColor::Blue);
    list.Add(QStringLiteral("Расчет"), QStringLiteral("Установлен"), ServiceColor::Green);
    list.Add(QStringLiteral("17"), QStringLiteral("  Занята"), ServiceColor::Red);
    window.ShowList(list);
    EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral(" 17"));
    EXPECT_EQ(grid.item(2, 1)->text(), QStringLiteral(" Занята"));
    EXPECT_EQ(grid.item(3, 0)->text(), QString());

    window.show();
    const QImage image = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto cell = [&](int row, int column) {
        return grid.visualRect(grid.model()->index(row, column));
    };
    const QColor background(245, 248, 221);
    EXPECT_GT(PixelsOf(image, cell(0, 0), QColor(0, 0, 255)), 5); // blue heading
    EXPECT_GT(PixelsOf(image, cell(1, 1), QColor(0, 128, 0)), 5); // green "Установлен"
    EXPECT_GT(PixelsOf(image, cell(2, 1), QColor(255, 0, 0)), 5); // red "Занята"
    EXPECT_EQ(PixelsOf(image, cell(2, 0), QColor(255, 0, 0)), 0); // its name in black
    EXPECT_GT(PixelsOf(image, cell(2, 0), QColor(0, 0, 0)), 5);
    EXPECT_EQ(image.pixelColor(cell(3, 1).center()), background);

    // The grid scrolls from the keyboard once a click gave it the focus; "Закрыть" closes.
    ASSERT_TRUE(test::ClickOn(*grid.viewport(), cell(1, 0).center()));
    test::PressKey(Qt::Key_PageDown);
    EXPECT_GT(grid.verticalScrollBar()->value(), 0);
    ASSERT_TRUE(test::ClickMenuBarItem(*window.MainMenu1, *window.MenuItem1));
    EXPECT_FALSE(window.isVisible());
}

TEST(FactorySetupWindow, StepsCloseAndPlacement) {
    TFSetup window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ход процесса установки выходных данных"));
    EXPECT_EQ(window.size(), QSize(329, 217));
    EXPECT_FALSE(window.isModal());
    const char* captions[] = {"Серийный номер анализатора", "Дата изготовления",
                              "Опорное напряжение",         "Постоянная времени коррекции",
                              "Виртуализация расчета СК",   "Индикация частоты и времени коррекции",
                              "Установка времени и даты",   "FM24 or AT24 "};
    const int tops[] = {33, 48, 64, 80, 96, 112, 128, 144};
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(window.CheckBoxes[k]->text(), QString::fromUtf8(captions[k]));
        EXPECT_EQ(window.CheckBoxes[k]->pos(), QPoint(40, tops[k]));
        EXPECT_EQ(window.CheckBoxes[k]->objectName(), QStringLiteral("CheckBox%1").arg(k + 1));
    }
    EXPECT_EQ(window.ButtonPaintBox1->Caption(), QStringLiteral("Close"));
    EXPECT_EQ(window.ButtonPaintBox1->geometry(), QRect(112, 176, 104, 24));

    window.Tick(1);
    window.Tick(8);
    window.Tick(9); // no such step
    EXPECT_TRUE(window.CheckBoxes[0]->isChecked());
    EXPECT_TRUE(window.CheckBoxes[7]->isChecked());
    EXPECT_FALSE(window.CheckBoxes[1]->isChecked());
    window.ClearTicks();
    EXPECT_FALSE(window.CheckBoxes[0]->isChecked());

    window.PlaceBeside(QRect(100, 50, 1005, 632));
    EXPECT_EQ(window.pos(), QPoint(100 + 1005 - 329 - 50, 130));

    window.show();
    ASSERT_TRUE(test::Click(window, "ButtonPaintBox1")); // "Close"
    EXPECT_FALSE(window.isVisible());
}

// Esc is its button's key; Enter, which answers the set-up's questions, is not.
TEST(FactorySetupWindow, EscClosesItAndEnterDoesNot) {
    TFSetup window;
    EXPECT_EQ(window.ButtonPaintBox1->toolTip(), QStringLiteral("Esc"));
    ASSERT_TRUE(test::ShowActive(window));
    test::PressKey(Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(ChipTypeWindow, OffersTheThreeChips) {
    TForm2 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Тип ПЗУ"));
    EXPECT_EQ(window.size(), QSize(318, 65));
    EXPECT_TRUE(window.isModal());
    ASSERT_EQ(window.ComboBox1->count(), 3);
    EXPECT_EQ(window.ComboBox1->itemText(0), QStringLiteral("FM24256"));
    EXPECT_EQ(window.ComboBox1->itemText(1), QStringLiteral("AT24256"));
    EXPECT_EQ(window.ComboBox1->itemText(2), QStringLiteral("M24256"));
    EXPECT_EQ(window.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(window.ComboBox1->pos(), QPoint(32, 24));
    EXPECT_EQ(window.ComboBox1->width(), 80);
    EXPECT_EQ(window.LumColorPanel1->Text(), QStringLiteral("Ok"));
    EXPECT_EQ(window.LumColorPanel1->geometry(), QRect(168, 21, 104, 24));

    WhenShown(&window, [&] {
        EXPECT_TRUE(test::ChooseInCombo(*window.ComboBox1, QStringLiteral("AT24256")));
        EXPECT_TRUE(test::Click(window, "LumColorPanel1")); // "Ok"
    });
    EXPECT_EQ(window.ChooseChipType(), QStringLiteral("AT24256"));
    EXPECT_FALSE(window.isVisible());
}

// The main window as the actions see it: a plain window.
class PlainHost final : public MainWindowHost {
public:
    QWidget& Window() override { return window; }
    QAction* Item(QAnyStringView) const override { return nullptr; }
    void SetAnalyzerItemsEnabled(bool) override {}

    QWidget window;
};

class ServiceActionsTest : public test::ServiceTest {
protected:
    PlainHost host;
    QWidget& mainWindow = host.window;
    ServiceActions actions{session.ForService(), host};

    void Run(const char* item) {
        for (const MenuHandler& h : actions.Handlers()) {
            if (h.item == QLatin1String(item)) {
                h.run();
                return;
            }
        }
        // A misspelt item name fails here; otherwise a test could go on with no handler run.
        ADD_FAILURE() << "no handler for " << item;
    }
};

TEST_F(ServiceActionsTest, EveryServiceItemHasItsHandler) {
    QStringList items;
    for (const MenuHandler& h : actions.Handlers()) {
        items << h.item;
    }
    // The order is compared too, so an added or moved handler needs the same change here.
    EXPECT_EQ(items, (QStringList{"MenuItem84", "MenuItem26", "MenuItem30", "MenuItem19",
                                  "MenuItem20", "MenuItem27", "MenuItem28", "MenuItem72",
                                  "MenuItem73", "MenuItem74", "MenuItem77", "MenuItem78",
                                  "MenuItem79", "MenuItem29", "MenuItem80", "MenuItem25"}));
}

TEST_F(ServiceActionsTest, ServiceInformationOpensItsWindowFilled) {
    device.SetSerialNumber(70000);
    bool shownFilled = false;
    WhenShown(actions.ServInfo2, [&] {
        shownFilled = actions.ServInfo2->StringGrid1->item(3, 1)->text() == " 70000";
        EXPECT_TRUE(
            test::ClickMenuBarItem(*actions.ServInfo2->MainMenu1, *actions.ServInfo2->MenuItem1));
    });
    Run("MenuItem84");
    EXPECT_TRUE(shownFilled);
    EXPECT_FALSE(actions.ServInfo2->isVisible());

    // A failed reading leaves the window closed.
    device.SetNotRecognised({34});
    bool opened = false;
    QTimer::singleShot(0, actions.ServInfo2, [&] {
        opened = actions.ServInfo2->isVisible();
        actions.ServInfo2->close();
    });
    Run("MenuItem84");
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(ServiceActionsTest, FactorySetUpShowsItsProgressAndAsksForTheChip) {
    session.settings.NextAnalyzerNumber = 42;
    mainWindow.setGeometry(100, 100, 1005, 632);
    op.type(QStringLiteral("42"));
    op.type(QStringLiteral("5000"));
    op.type(QStringLiteral("32768"));
    bool progressShown = false;
    WhenShown(actions.Form2, [&] {
        progressShown = actions.FSetup->isVisible() && actions.FSetup->CheckBoxes[6]->isChecked();
        EXPECT_TRUE(test::ChooseInCombo(*actions.Form2->ComboBox1, QStringLiteral("M24256")));
        EXPECT_TRUE(test::Click(*actions.Form2, "LumColorPanel1")); // "Ok"
    });
    Run("MenuItem80");
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(Sent({72}).back(), (test::Request{72, 0, 0, 0}));
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Установка выходных данных завершена.")});
    EXPECT_EQ(session.settings.NextAnalyzerNumber, 43);
    EXPECT_FALSE(actions.FSetup->isVisible());
    EXPECT_TRUE(actions.FSetup->CheckBoxes[7]->isVisibleTo(actions.FSetup));
}

TEST_F(ServiceActionsTest, TheTimerTakesAwayAnIdleProgressWindowOnlyWhenActive) {
    // Cancelling the first prompt ends the set-up but leaves the progress window open, which is
    // the idle state the timer deals with.
    op.type(std::nullopt); // cancelled at the serial number
    Run("MenuItem80");
    ASSERT_TRUE(actions.FSetup->isVisible());
    QApplication::setActiveWindow(&mainWindow);
    // The timer is called in three states: main window active, progress window active during a
    // set-up, and progress window active with none running. Only the last one closes it.
    actions.Timer2Timer();
    EXPECT_TRUE(actions.FSetup->isVisible());
    QApplication::setActiveWindow(actions.FSetup);
    session.service.FactorySetupRunning = true; // while a set-up runs it stays
    actions.Timer2Timer();
    EXPECT_TRUE(actions.FSetup->isVisible());
    session.service.FactorySetupRunning = false;
    actions.Timer2Timer();
    EXPECT_FALSE(actions.FSetup->isVisible());
}

} // namespace
} // namespace analyzer
