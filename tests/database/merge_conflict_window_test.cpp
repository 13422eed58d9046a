#include "database/merge_conflict_window.h"

#include "database_fixture.h"
#include "support/ui_events.h"
#include "widgets/lum_color_panel.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace analyzer {
namespace {

using test::SampleRecord;

// Asks about one conflict and acts in the window while it is shown.
ConflictAnswer AskWith(TMergeConflict& window, const MergeConflict& conflict,
                       std::function<void(TMergeConflict&)> act) {
    test::OnNextModal([&window, act](QWidget& shown) {
        ASSERT_EQ(&shown, &window);
        act(window);
        if (window.isVisible()) {
            window.reject(); // nothing answered: the test ends the question
        }
    });
    return window.DecideConflict(conflict);
}

TEST(MergeConflictWindow, EveryButtonAndEscapeGiveTheirAnswer) {
    TMergeConflict window;
    window.SetSourceName(QStringLiteral("B.Fbd"));
    IndicatorRecord ours = SampleRecord(1234);
    ours.PipeWall = 7.0;
    IndicatorRecord theirs = ours;
    theirs.PipeWall = 7.5;
    const MergeConflict wallOnly{ours, theirs, 3, false, true};

    // The keyboard first, the mouse still away: the first answer holds the keyboard, so Enter
    // keeps the table's notes; Tab goes on.
    EXPECT_EQ(AskWith(window, wallOnly,
                      [](TMergeConflict& w) {
                          ASSERT_TRUE(test::ShowActive(w));
                          EXPECT_EQ(QApplication::focusWidget(), w.Button(1));
                          test::PressKey(Qt::Key_Return);
                      }),
              ConflictAnswer::KeepOurs);
    EXPECT_EQ(AskWith(window, wallOnly,
                      [](TMergeConflict& w) {
                          ASSERT_TRUE(test::ShowActive(w));
                          test::PressKey(Qt::Key_Tab);
                          test::PressKey(Qt::Key_Tab);
                          test::PressKey(Qt::Key_Tab);
                          EXPECT_EQ(QApplication::focusWidget(), w.Button(4));
                          test::PressKey(Qt::Key_Return);
                      }),
              ConflictAnswer::TakeTheirsForAll);
    const std::pair<int, ConflictAnswer> buttons[] = {
        {1, ConflictAnswer::KeepOurs},
        {2, ConflictAnswer::TakeTheirs},
        {3, ConflictAnswer::KeepOursForAll},
        {4, ConflictAnswer::TakeTheirsForAll},
    };
    for (const auto& entry : buttons) {
        const int number = entry.first; // clang 14 cannot capture a structured binding
        SCOPED_TRACE(number);
        EXPECT_EQ(
            AskWith(window, wallOnly,
                    [number](TMergeConflict& w) { EXPECT_TRUE(test::ClickOn(*w.Button(number))); }),
            entry.second);
    }
    QString label;
    QString texts;
    EXPECT_EQ(AskWith(window, wallOnly,
                      [&](TMergeConflict& w) {
                          label = w.Label1()->text();
                          texts = w.OursText() + QLatin1Char('|') + w.TheirsText();
                          ASSERT_TRUE(test::ShowActive(w));
                          test::PressKey(Qt::Key_Escape);
                      }),
              ConflictAnswer::Cancel);
    EXPECT_EQ(label, QStringLiteral("Индикатор № 1234: толщина стенки трубы различается."));
    EXPECT_EQ(texts, QStringLiteral("(нет текста)|(нет текста)"));

    // The close box answers nothing either: the merge is cancelled.
    EXPECT_EQ(AskWith(window, wallOnly, [](TMergeConflict& w) { w.close(); }),
              ConflictAnswer::Cancel);
}

// The longest text there is, 103 bytes without a blank, is shown whole within the window.
TEST(MergeConflictWindow, ALongTextWrapsInsideItsColumn) {
    TMergeConflict window;
    IndicatorRecord ours = SampleRecord(5);
    ours.SetInfoTextBytes(QByteArray(103, 'W'));
    IndicatorRecord theirs = SampleRecord(5);
    theirs.SetInfoTextBytes(QByteArray("коротко"));
    AskWith(window, {ours, theirs, 1, true, false}, [](TMergeConflict& w) {
        EXPECT_EQ(w.OursText(), QString(103, QLatin1Char('W')));
        EXPECT_LE(w.width(), 1000);
        auto* view = w.findChild<QPlainTextEdit*>(QStringLiteral("OursText"));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(w.rect().contains(view->geometry()));
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << "the text does not fit";
    });
}

} // namespace
} // namespace analyzer
