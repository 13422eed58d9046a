#include "support/ui_events.h"
#include "widgets/lum_color_panel.h"

#include <QFrame>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

// The clicks of the window tests reach a control only where a person's would.
class UiEventsTest : public ::testing::Test {
protected:
    UiEventsTest() {
        window.resize(300, 100);
        button = new TLumColorPanel(&window);
        button->setObjectName(QStringLiteral("LumColorPanel1"));
        button->setGeometry(10, 10, 104, 24);
        QObject::connect(button, &TLumColorPanel::clicked, [this] { ++clicks; });
        edit = new QLineEdit(&window);
        edit->setObjectName(QStringLiteral("Edit1"));
        edit->setGeometry(10, 50, 104, 24);
        window.show();
    }

    QWidget window;
    TLumColorPanel* button = nullptr;
    QLineEdit* edit = nullptr;
    int clicks = 0;
};

TEST_F(UiEventsTest, AClickReachesAnUncoveredControl) {
    EXPECT_TRUE(test::Click(window, "LumColorPanel1"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(test::TypeInto(window, "Edit1", QStringLiteral("12 Целый")));
    EXPECT_EQ(edit->text(), QStringLiteral("12 Целый"));
    EXPECT_TRUE(test::TypeInto(window, "Edit1", QStringLiteral("7")));
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
}

TEST_F(UiEventsTest, AClickRefusedWhereAPersonCouldNotClick) {
    // A frame created after the button lies on top of it.
    auto* frame = new QFrame(&window);
    frame->setObjectName(QStringLiteral("Bevel1"));
    frame->setGeometry(0, 0, 200, 40);
    frame->show();
    const auto covered = test::Click(window, "LumColorPanel1");
    EXPECT_FALSE(covered);
    EXPECT_NE(std::string(covered.message()).find("Bevel1"), std::string::npos)
        << covered.message();
    frame->lower();
    EXPECT_TRUE(test::Click(window, "LumColorPanel1"));

    button->move(250, 90); // half outside the client area
    EXPECT_FALSE(test::Click(window, "LumColorPanel1"));
    button->move(10, 10);
    button->setEnabled(false);
    EXPECT_FALSE(test::Click(window, "LumColorPanel1"));
    button->setEnabled(true);
    button->hide();
    EXPECT_FALSE(test::Click(window, "LumColorPanel1"));
    EXPECT_FALSE(test::Click(window, "NoSuchControl"));
    EXPECT_EQ(clicks, 1);

    edit->setFocusPolicy(Qt::NoFocus); // an edit a click gives no keyboard
    EXPECT_FALSE(test::TypeInto(window, "Edit1", QStringLiteral("1")));
}

} // namespace
} // namespace analyzer
