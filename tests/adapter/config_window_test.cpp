#include "adapter/config_window.h"
#include "adapter_fixture.h"
#include "shell/main_window.h"
#include "support/ui_events.h"
#include "widgets/gradient.h"
#include "widgets/lum_color_panel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace analyzer::test {
namespace {

class ConfigWindow : public ::testing::Test, public AdapterFixture {
protected:
    void SetUp() override {
        for (auto* button : window.findChildren<TLumColorPanel*>()) {
            button->setClock(&clock);
        }
    }
    // A button pressed as the person does: a click at its centre, through whatever lies there.
    void click(TLumColorPanel* button) { EXPECT_TRUE(ClickOn(*button)); }
    // Shows the window as the menu item does and acts in it while it is up.
    void showWith(const std::function<void()>& action) {
        QTimer::singleShot(0, &window, [&] {
            action();
            if (window.isVisible()) {
                window.close();
            }
        });
        window.ShowModal();
    }
    QColor background() const { return window.palette().color(QPalette::Window); }

    TConfig window{session.ForAdapter()};
};

TEST_F(ConfigWindow, LooksAsDesigned) {
    EXPECT_EQ(window.objectName(), QStringLiteral("Config"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Конфигурирование ПКТ-485А"));
    EXPECT_EQ(window.size(), QSize(527, 359));
    // Equal limits mean that the operator cannot resize the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // This is the colour for configuration mode off; the next test sees it return when the mode is
    // switched off.
    EXPECT_EQ(background(), QColor(234, 126, 111));

    EXPECT_EQ(window.Label2->text(), QStringLiteral("Данные ПКТ-485А"));
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Конфигурационные установки"));
    EXPECT_EQ(window.Label4->text(), QStringLiteral("Адрес"));
    EXPECT_EQ(window.Label5->text(), QStringLiteral("Скорость"));
    EXPECT_EQ(window.Label6->text(), QStringLiteral("Обмен данными"));
    EXPECT_TRUE(window.Memo2->toPlainText().isEmpty());
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("255"));

    QStringList speeds;
    for (int k = 0; k < window.ComboBox1->count(); ++k) {
        speeds << window.ComboBox1->itemText(k);
    }
    EXPECT_EQ(speeds, (QStringList{QStringLiteral("1200"), QStringLiteral("2400"),
                                   QStringLiteral("4800"), QStringLiteral("9600"),
                                   QStringLiteral("19200"), QStringLiteral("57600")}));
    EXPECT_EQ(window.ComboBox1->currentText(), QStringLiteral("9600"));
    // ASCII is the entry at index 0, which the next test relies on when it picks the mode by
    // index.
    EXPECT_EQ(window.ComboBox2->count(), 2);
    EXPECT_EQ(window.ComboBox2->itemText(1), QStringLiteral("RTU"));
    EXPECT_EQ(window.ComboBox2->currentText(), QStringLiteral("ASCII"));

    // The panel numbers say nothing about the task: 1 and 2 switch the mode on and off, 4 checks,
    // 5 reads, 7 writes, 6 opens help and 3 closes.
    const std::pair<TLumColorPanel*, const char*> buttons[] = {
        {window.LumColorPanel1, "Разрешить"}, {window.LumColorPanel2, "Запретить"},
        {window.LumColorPanel4, "Проверить"}, {window.LumColorPanel5, "Считать"},
        {window.LumColorPanel7, "Записать"},  {window.LumColorPanel6, "Справка"},
        {window.LumColorPanel3, "Закрыть"},
    };
    for (const auto& [button, text] : buttons) {
        EXPECT_EQ(button->Text(), QString::fromUtf8(text));
        EXPECT_TRUE(button->isEnabled()) << text;
        EXPECT_EQ(button->PanelMode(), pmButton);
        EXPECT_EQ(button->ParamLeave().BevelColor, clBlue);
        EXPECT_EQ(button->ParamEnter().BevelColor, clFuchsia);
        EXPECT_EQ(button->ParamPress().Color1, clRed);
        EXPECT_TRUE(window.rect().contains(button->geometry())) << text;
    }
}

TEST_F(ConfigWindow, ReadsAndWritesThroughItsButtons) {
    window.show();
    click(window.LumColorPanel1);
    EXPECT_EQ(background(), QColor(132, 215, 130));
    EXPECT_EQ(window.WindowColor(), TConfig::ConfigurationColor);

    click(window.LumColorPanel5);
    EXPECT_EQ(window.Memo2->toPlainText(),
              QStringLiteral("Устройство\t\tПКТ-485А\nСетевой адрес\t\t1\nСкорость обмена\t\t9600\n"
                             "Серийный номер\t\t12345\nДата выпуска\t\t15/06/2021\n"
                             "Версия ПО\t\t12.04.11\nОбмен данными\t\tRTU"));
    EXPECT_EQ(window.ProgressBar1->maximum(), 13);
    EXPECT_EQ(window.ProgressBar1->value(), 0);

    ASSERT_TRUE(TypeInto(*window.Edit1, QStringLiteral("300")));
    ASSERT_TRUE(ChooseInCombo(*window.ComboBox1, QStringLiteral("57600")));
    ASSERT_TRUE(ChooseInCombo(*window.ComboBox2, QStringLiteral("ASCII")));
    op.messages.clear();
    click(window.LumColorPanel7);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Конфигурирование завершено успешно."));
    EXPECT_EQ(window.Memo2->toPlainText(), QStringLiteral("Устройство\t\tПКТ-485А"));
    const auto registers = device.GetAdapterRegisters();
    EXPECT_EQ(registers[0], 44);
    EXPECT_EQ(registers[1] * 256 + registers[2], 57600);
    EXPECT_EQ(registers[13], 0);

    // A speed typed into the list is taken as typed.
    ASSERT_TRUE(TypeInto(*window.ComboBox1, QStringLiteral("38400")));
    click(window.LumColorPanel7);
    EXPECT_EQ(device.GetAdapterRegisters()[1] * 256 + device.GetAdapterRegisters()[2], 38400);

    click(window.LumColorPanel2);
    EXPECT_EQ(background(), QColor(234, 126, 111));
    EXPECT_FALSE(device.AdapterConfigurationMode());

    op.messages.clear();
    click(window.LumColorPanel4);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Установите режим конфигурирования!"));
}

TEST_F(ConfigWindow, HelpAndCloseAndStateBetweenShowings) {
    showWith([&] {
        click(window.LumColorPanel6);
        click(window.LumColorPanel1);
        click(window.LumColorPanel5);
        EXPECT_TRUE(TypeInto(*window.Edit1, QStringLiteral("12")));
        click(window.LumColorPanel3);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(op.helpTopics, std::vector<int>{17});
    const QString lines = window.Memo2->toPlainText();
    EXPECT_TRUE(lines.startsWith(QStringLiteral("Устройство"))) << lines.toStdString();

    bool shown = false;
    showWith([&] {
        shown = window.isVisible();
        EXPECT_EQ(window.Memo2->toPlainText(), lines);
        EXPECT_EQ(window.Edit1->text(), QStringLiteral("12"));
        EXPECT_EQ(background(), QColor(132, 215, 130));
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(session.adapter.ConfigurationMode);
}

// MenuItem86 shows the one configuration window, modally over the main window.
TEST(ConfigWindowMenu, MenuItemShowsTheWindow) {
    TempProgramDir dir;
    TestClock clock;
    TMain main(clock, ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {}));
    main.SetUnattended(true);
    QAction* item = main.Item("MenuItem86");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    const auto configs = main.findChildren<TConfig*>();
    ASSERT_EQ(configs.size(), 1);
    TConfig* config = configs[0];
    EXPECT_FALSE(config->isVisible());

    for (int showing = 0; showing < 2; ++showing) {
        bool shownModally = false;
        QTimer::singleShot(0, config, [&] {
            shownModally = config->isVisible() && config->isModal() &&
                           QApplication::activeModalWidget() == config;
            EXPECT_TRUE(Click(*config, "LumColorPanel3")); // "Закрыть"
        });
        item->trigger();
        EXPECT_TRUE(shownModally) << showing;
        EXPECT_FALSE(config->isVisible());
    }
    EXPECT_EQ(main.findChildren<TConfig*>().size(), 1);
}

} // namespace
} // namespace analyzer::test
