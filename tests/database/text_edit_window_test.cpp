#include "database/text_edit_window.h"

#include "database/main_table.h"
#include "database_fixture.h"
#include "support/ui_events.h"
#include "widgets/button_paint_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace analyzer {
namespace {

using test::DatabaseFixture;
using test::SampleRecord;

class TextEditWindow : public ::testing::Test, public DatabaseFixture {
protected:
    void SetUp() override {
        session.database.IndicatorBase[4] = SampleRecord(81);
        session.database.IndicatorBase[4].SetInfoTextBytes("старый текст");
        RefreshTable(session.ForDatabase());
        session.database.SelectedRow = 4;
    }
    // Opens the window for the selected record and acts in it while it is shown.
    bool editWith(const std::function<void()>& action) {
        QTimer::singleShot(0, &window, [&] {
            action();
            if (window.isVisible()) {
                window.close(); // as the close box does
            }
        });
        return window.EditSelectedRecord();
    }
    void click(const QString& caption) {
        for (auto* b : window.findChildren<TButtonPaintBox*>()) {
            if (b->Caption() == caption) {
                EXPECT_TRUE(test::ClickOn(*b));
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    TFedit window{session.ForDatabase()};
};

TEST_F(TextEditWindow, LengthCountsUtf8Bytes) {
    struct Case {
        QString text;
        const char* length;
        QColor color;
    };
    const Case cases[] = {
        {QString(103, QLatin1Char('a')), "103", Qt::black},
        {QString(104, QLatin1Char('a')), "104", Qt::red},
        {QStringLiteral("ж").repeated(52), "104", Qt::red},
        {QStringLiteral("ж").repeated(51), "102", Qt::black},
    };
    for (const auto& c : cases) {
        window.Edit1()->setText(c.text);
        EXPECT_EQ(window.Label3()->text(), QString::fromUtf8(c.length));
        EXPECT_EQ(window.Label3()->palette().color(QPalette::WindowText), c.color);
    }
}

TEST_F(TextEditWindow, WarningBlinksOnlyWhileTooLong) {
    const QString warning = QStringLiteral("Длина текста не должна превышать 103 символов!");
    window.Edit1()->setText(QString(104, QLatin1Char('a')));
    // The timer's handler is called directly, so the test does not depend on real time. One tick
    // blanks the warning and the next brings it back.
    window.Timer1Timer();
    EXPECT_EQ(window.Label1()->text(), QString());
    EXPECT_EQ(window.Label1()->palette().color(QPalette::WindowText), QColor(Qt::red));
    window.Timer1Timer();
    EXPECT_EQ(window.Label1()->text(), warning);
    window.Edit1()->setText(QStringLiteral("коротко"));
    for (int tick = 0; tick < 2; ++tick) {
        window.Timer1Timer();
        EXPECT_EQ(window.Label1()->text(), warning);
        EXPECT_EQ(window.Label1()->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
}

TEST_F(TextEditWindow, EnterAndSaveStoreCancelAndCloseDoNot) {
    EXPECT_TRUE(editWith([&] {
        EXPECT_EQ(window.Edit1()->text(), QStringLiteral("старый текст"));
        // The text takes the keys as soon as the window is up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window.Edit1(); }));
        EXPECT_TRUE(test::TypeInto(window, "Edit1", QStringLiteral("через Enter")));
        test::PressKey(Qt::Key_Return);
    }));
    EXPECT_EQ(session.database.IndicatorBase[4].InfoText(), QStringLiteral("через Enter"));
    EXPECT_EQ(op.statuses.first(), QStringLiteral("Редактирование текста"));
    EXPECT_EQ(CellText(session.ForDatabase(), 1, 6), QStringLiteral(" через Enter"));

    editWith([&] {
        EXPECT_TRUE(test::TypeInto(window, "Edit1", QStringLiteral("ж").repeated(60)));
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                  QStringLiteral("120"));
        click(QStringLiteral("Сохранить"));
    });
    EXPECT_EQ(session.database.IndicatorBase[4].InfoText(), QStringLiteral("ж").repeated(51));

    editWith([&] {
        EXPECT_TRUE(test::TypeInto(window, "Edit1", QStringLiteral("отменено")));
        click(QStringLiteral("Отмена"));
    });
    editWith([&] { window.Edit1()->setText(QStringLiteral("закрыто")); });
    EXPECT_EQ(session.database.IndicatorBase[4].InfoText(), QStringLiteral("ж").repeated(51));
}

TEST_F(TextEditWindow, HelpOpensTopic4AndTheWindowStaysOpen) {
    editWith([&] {
        click(QStringLiteral("Справка"));
        EXPECT_TRUE(window.isVisible());
    });
    EXPECT_EQ(op.helpTopics, std::vector<int>{4});
    EXPECT_EQ(session.database.IndicatorBase[4].InfoText(), QStringLiteral("старый текст"));
}

// The buttons take no keyboard focus; the window answers their keys: F1 the help, Esc a cancel
// that keeps the old text.
TEST_F(TextEditWindow, F1OpensTheHelpAndEscCancels) {
    EXPECT_TRUE(editWith([&] {
        EXPECT_TRUE(test::TypeInto(window, "Edit1", QStringLiteral("не сохранено")));
        test::PressKey(Qt::Key_F1);
        EXPECT_TRUE(window.isVisible());
        test::PressKey(Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }));
    EXPECT_EQ(op.helpTopics, std::vector<int>{4});
    EXPECT_EQ(session.database.IndicatorBase[4].InfoText(), QStringLiteral("старый текст"));
    QStringList tips;
    for (const char* name : {"ButtonPaintBox1", "ButtonPaintBox2", "ButtonPaintBox3"}) {
        tips << test::Named(window, name)->toolTip();
    }
    EXPECT_EQ(tips, (QStringList{"F1", "Esc", "Enter"}));
}

TEST_F(TextEditWindow, OpensOnlyForARecordWithAnInitialisationDate) {
    session.database.SelectedRow = 0;
    EXPECT_FALSE(window.EditSelectedRecord());
    session.database.SelectedRow = 4;
    // A zero year alone counts as no date, though month and day are still set.
    session.database.IndicatorBase[4].InitDate.Year = 0;
    EXPECT_FALSE(window.EditSelectedRecord());
    // An opened window reports a status, so an empty list shows that neither attempt got that far.
    EXPECT_TRUE(op.statuses.isEmpty());
}

} // namespace
} // namespace analyzer
