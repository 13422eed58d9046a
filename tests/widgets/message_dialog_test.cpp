#include "shell/message_dialog.h"

#include "control_test_support.h"
#include "support/ui_events.h"
#include "util/operator.h"
#include "widgets/lum_color_panel.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace analyzer {
namespace {

using test::RecordingClock;

// Each row pairs a text with its exact pieces. A "$" is dropped at the break, while a "!" stays at
// the end of the line it closes, and a space after either one is kept at the start of the next
// line. A separator in last place does not split: "$$" breaks at the first "$" and leaves the
// second as text. Text without a break, even an empty string, still gives one line and not an
// empty list.
TEST(SplitMessageLines, BreaksOnDollarElseExclamationElseQuestion) {
    struct Case {
        QString text;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Очистка памяти анализатора! Вы уверены?"),
         {QStringLiteral("Очистка памяти анализатора!"), QStringLiteral(" Вы уверены?")}},
        // The final "!" does not split; the "?" is not considered while a "!" is present.
        {QStringLiteral("Память анализатора будет очищена! Вы абсолютно уверены ?!"),
         {QStringLiteral("Память анализатора будет очищена!"),
          QStringLiteral(" Вы абсолютно уверены ?!")}},
        {QStringLiteral("Завершение работы программы. Файл базы данных не был загружен.$Программа "
                        "содержит только данные из анализатора.$Данные в файле могут быть "
                        "утеряны. Все равно продолжить сохранение?"),
         {QStringLiteral("Завершение работы программы. Файл базы данных не был загружен."),
          QStringLiteral("Программа содержит только данные из анализатора."),
          QStringLiteral("Данные в файле могут быть утеряны. Все равно продолжить сохранение?")}},
        {QStringLiteral("Файлы имеют атрибуты \"Только для чтения\".$ Работа программы "
                        "завершается."),
         {QStringLiteral("Файлы имеют атрибуты \"Только для чтения\"."),
          QStringLiteral(" Работа программы завершается.")}},
        // A "$" later in the text wins over an earlier "!".
        {QStringLiteral("Внимание! Порт занят$Повторите"),
         {QStringLiteral("Внимание! Порт занят"), QStringLiteral("Повторите")}},
        {QStringLiteral("Ошибка записи$"), {QStringLiteral("Ошибка записи$")}},
        {QStringLiteral("Вопрос?"), {QStringLiteral("Вопрос?")}},
        {QStringLiteral("Без разрывов"), {QStringLiteral("Без разрывов")}},
        {QString(), {QString()}},
        {QStringLiteral("$$"), {QString(), QStringLiteral("$")}},
        {QStringLiteral("Да!!Нет"),
         {QStringLiteral("Да!"), QStringLiteral("!"), QStringLiteral("Нет")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitMessageLines(c.text), c.lines) << c.text.toStdString();
    }
}

// Twelve pieces go in and ten lines come out. The index is zero-based, so lines[8] is the ninth
// piece, still on its own, and lines[9] collects pieces 10 to 12 with a space in place of each
// "$". No text is lost at the limit.
TEST(SplitMessageLines, TextPastTheTenthLineJoinsTheTenth) {
    const QStringList lines = SplitMessageLines(QStringLiteral("1$2$3$4$5$6$7$8$9$10$11$12"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[8], QStringLiteral("9"));
    EXPECT_EQ(lines[9], QStringLiteral("10 11 12"));
}

// The rows follow from a few sums. Buttons are 120 wide with a gap of 8, so three take 3 * 120 + 2
// * 8 = 376, and 20 on each side gives 416. Where the text is wider than the button row, the
// window is the text plus 76: 500 + 76 = 576. The height is the text plus 54, but at least 94: 3 *
// 15 + 54 = 99. Buttons start 34 above the bottom edge: 99 - 34 = 65.
TEST(MessageDialogLayout, SizesTheWindowAndCentresTheButtons) {
    struct Case {
        const char* name;
        int widest, lineHeight, lineCount, buttons;
        QSize window;
        // Left edge of each button in order, so its length must equal `buttons`; with no buttons
        // it is empty.
        std::vector<int> lefts;
        int buttonTop;
    };
    // In the odd row 341 + 76 = 417, and (417 - 120) / 2 = 148.5 becomes 148. The row without
    // buttons keeps the one-button width of 160, although its text plus 76 would come to 176.
    const std::vector<Case> cases = {
        {"one button, short line", 50, 15, 1, 1, {160, 94}, {20}, 60},
        {"three buttons", 100, 15, 2, 3, {416, 94}, {20, 148, 276}, 60},
        {"text wider than the buttons", 500, 15, 3, 2, {576, 99}, {164, 292}, 65},
        {"odd width rounds down", 341, 15, 1, 1, {417, 94}, {148}, 60},
        {"ten lines", 200, 16, 10, 1, {276, 214}, {78}, 180},
        {"all seven buttons", 100, 15, 1, 7, {928, 94}, {20, 148, 276, 404, 532, 660, 788}, 60},
        {"no buttons", 100, 15, 1, 0, {160, 94}, {}, 60},
    };
    for (const Case& c : cases) {
        const MessageDialogGeometry g =
            MessageDialogLayout(c.widest, c.lineHeight, c.lineCount, c.buttons);
        EXPECT_EQ(g.window, c.window) << c.name;
        EXPECT_EQ(g.buttonLefts, c.lefts) << c.name;
        EXPECT_EQ(g.buttonTop, c.buttonTop) << c.name;
        // The text area is the plain size of the text block; the least window width and height do
        // not stretch it.
        EXPECT_EQ(g.textArea, QSize(c.widest, c.lineHeight * c.lineCount)) << c.name;
    }
    // The window is centred across the screen but sits 20 pixels above the middle: (1280 - 160) /
    // 2 = 560 and (1024 - 94) / 2 - 20 = 445. Odd remainders round down, as the next check shows
    // with 431.5 becoming 431.
    EXPECT_EQ(MessageDialogPosition(QSize(1280, 1024), QSize(160, 94)), QPoint(560, 445));
    EXPECT_EQ(MessageDialogPosition(QSize(1280, 1024), QSize(417, 95)), QPoint(431, 444));
}

// The code appears only in the title of an error, in brackets, and an empty code leaves the
// brackets out; the other kinds ignore it. A value outside the four kinds yields no title and no
// colour, which lets the window keep what it had, as UnknownKindKeepsTheLastTitleAndShowsNoPicture
// checks.
TEST(MessageDialogLook, TitlesAndColoursByKind) {
    EXPECT_EQ(MessageDialogTitle(DialogType::Information, QStringLiteral("6")),
              QStringLiteral("Information"));
    EXPECT_EQ(MessageDialogTitle(DialogType::Confirmation, {}), QStringLiteral("Confirmation"));
    EXPECT_EQ(MessageDialogTitle(DialogType::Warning, QStringLiteral("6")),
              QStringLiteral("Warning"));
    EXPECT_EQ(MessageDialogTitle(DialogType::Error, QStringLiteral("6")),
              QStringLiteral("Error [6]"));
    EXPECT_EQ(MessageDialogTitle(DialogType::Error, {}), QStringLiteral("Error"));
    EXPECT_FALSE(MessageDialogTitle(static_cast<DialogType>(4), {}).has_value());
    EXPECT_FALSE(MessageDialogTitle(static_cast<DialogType>(-1), {}).has_value());
    EXPECT_EQ(MessageDialogColor(DialogType::Information), QColor(198, 250, 251));
    EXPECT_EQ(MessageDialogColor(DialogType::Confirmation), QColor(211, 251, 198));
    EXPECT_EQ(MessageDialogColor(DialogType::Warning), QColor(251, 251, 198));
    EXPECT_EQ(MessageDialogColor(DialogType::Error), QColor(250, 203, 199));
    EXPECT_FALSE(MessageDialogColor(static_cast<DialogType>(7)).has_value());
}

// Shows a message and, once the modal window is up, runs `answer` on it.
int ShowAndAnswer(const QString& code, const QString& text, DialogType type, int buttons,
                  const std::function<void(TLumMessageDlgF&)>& answer) {
    // The timer has to be armed before MessageDialog, because that call blocks. A zero timeout
    // fires only once an event loop runs, and here that is the loop of the modal window, so the
    // window is already active when the lambda looks for it.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<TLumMessageDlgF*>(QApplication::activeModalWidget());
        // ASSERT_NE leaves the enclosing function with a plain return, so it fits this void lambda
        // but could not stand in ShowAndAnswer itself, which returns int.
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
    return MessageDialog(code, text, type, buttons);
}

// Gives each test the first picture set and a fresh clock that records pauses, so that presses can
// be counted.
class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessagePictureSet(1);
        LumMessageDlgF().setClock(&clock);
    }
    // The clock is a member of the fixture and is destroyed with it, while the window lives on;
    // without this the window would keep a pointer to a dead object.
    void TearDown() override { LumMessageDlgF().setClock(nullptr); }

    // Returns the numbers of the pictures on show, counted from 1 in ascending order.
    // QWidget::isVisible() is true only while the parent window is shown too, so this has to be
    // called from inside an answer, before the dialog closes.
    static std::vector<int> VisibleImages(const TLumMessageDlgF& dialog) {
        std::vector<int> visible;
        for (int i = 1; i <= 8; ++i) {
            if (dialog.Image(i)->isVisible()) {
                visible.push_back(i);
            }
        }
        return visible;
    }

    RecordingClock clock;
};

TEST_F(MessageDialogTest, ButtonClickReturnsItsResult) {
    struct Case {
        int buttons;
        int panel; // the LumColorPanel pressed
        int result;
    };
    const std::vector<Case> cases = {
        {DialogButtons::Ok, 1, DialogResult::Ok},
        {DialogButtons::YesNoCancel, 2, DialogResult::Yes},
        {DialogButtons::YesNoCancel, 3, DialogResult::No},
        {DialogButtons::OkNoCancel, 4, DialogResult::Cancel},
        {DialogButtons::Abort | DialogButtons::Retry | DialogButtons::Ignore, 5,
         DialogResult::Abort},
        {DialogButtons::Abort | DialogButtons::Retry | DialogButtons::Ignore, 6,
         DialogResult::Retry},
        {DialogButtons::Abort | DialogButtons::Retry | DialogButtons::Ignore, 7,
         DialogResult::Ignore},
    };
    for (const Case& c : cases) {
        const int result = ShowAndAnswer(
            {}, QStringLiteral("Вопрос?"), DialogType::Confirmation, c.buttons,
            [&](TLumMessageDlgF& dialog) { EXPECT_TRUE(test::ClickOn(*dialog.Button(c.panel))); });
        EXPECT_EQ(result, c.result) << "panel " << c.panel;
        EXPECT_EQ(LastMessageDialogResult(), c.result);
        EXPECT_EQ(LumMessageDlgF().Result(), c.result);
    }
    EXPECT_EQ(clock.pauses.size(), cases.size()) << "each press shows the pressed look";
    EXPECT_EQ(clock.pauses.front(), 50);
}

// Closing the window and pressing Escape both count as no answer. The set includes a Cancel
// button, so this also proves that Escape is not taken as Cancel.
TEST_F(MessageDialogTest, ClosingWithoutAButtonReturnsZero) {
    const int closed =
        ShowAndAnswer({}, QStringLiteral("Сохранить изменения?"), DialogType::Confirmation,
                      DialogButtons::YesNoCancel, [](TLumMessageDlgF& dialog) { dialog.close(); });
    EXPECT_EQ(closed, DialogResult::None);
    EXPECT_EQ(LastMessageDialogResult(), DialogResult::None);
    const int escaped =
        ShowAndAnswer({}, QStringLiteral("Сохранить изменения?"), DialogType::Confirmation,
                      DialogButtons::YesNoCancel,
                      [](TLumMessageDlgF& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(escaped, DialogResult::None);
}

// The dialog has the keyboard as soon as it shows: Enter answers its first button, Tab moves on
// to the next, and Escape closes it without a button. Keys go where the window system sends them,
// to the widget that has the focus.
TEST_F(MessageDialogTest, TheKeyboardAnswersTheFirstButtonOrClosesWithEscape) {
    struct Case {
        int buttons;
        std::vector<Qt::Key> keys;
        int result;
    };
    const std::vector<Case> cases = {
        {DialogButtons::Ok, {Qt::Key_Return}, DialogResult::Ok},
        {DialogButtons::Ok, {Qt::Key_Enter}, DialogResult::Ok},
        {DialogButtons::OkNoCancel, {Qt::Key_Return}, DialogResult::Ok},
        {DialogButtons::YesNoCancel, {Qt::Key_Return}, DialogResult::Yes},
        {DialogButtons::YesNoCancel, {Qt::Key_Tab, Qt::Key_Return}, DialogResult::No},
        {DialogButtons::YesNoCancel,
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
         DialogResult::Cancel},
        {DialogButtons::Abort | DialogButtons::Retry | DialogButtons::Ignore,
         {Qt::Key_Return},
         DialogResult::Abort},
        {DialogButtons::Ok, {Qt::Key_Escape}, DialogResult::None},
        {DialogButtons::YesNoCancel, {Qt::Key_Tab, Qt::Key_Escape}, DialogResult::None},
    };
    for (const Case& c : cases) {
        const int result =
            ShowAndAnswer({}, QStringLiteral("Вы хотите обновить данные?"),
                          DialogType::Confirmation, c.buttons, [&](TLumMessageDlgF& dialog) {
                              ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                              int first = 1;
                              while (!dialog.Button(first)->isVisible()) {
                                  ++first;
                              }
                              EXPECT_EQ(QApplication::focusWidget(), dialog.Button(first));
                              for (Qt::Key key : c.keys) {
                                  QWidget* focus = QApplication::focusWidget();
                                  ASSERT_NE(focus, nullptr);
                                  QTest::keyClick(focus, key);
                              }
                          });
        EXPECT_EQ(result, c.result) << "buttons " << c.buttons << ", keys " << c.keys.size();
    }
}

// The mouse over a button gives it the keyboard, so Enter then answers that button.
TEST_F(MessageDialogTest, TheMouseOverAButtonGivesItTheKeyboard) {
    const int result =
        ShowAndAnswer({}, QStringLiteral("Вы хотите обновить данные?"), DialogType::Confirmation,
                      DialogButtons::OkNoCancel, [](TLumMessageDlgF& dialog) {
                          ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                          EXPECT_TRUE(test::HoverOver(*dialog.Button(3)));
                          EXPECT_TRUE(dialog.Button(3)->hasFocus());
                          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                      });
    EXPECT_EQ(result, DialogResult::No);
}

// A message raised from a modal window (a link error while it talks to the analyzer) takes the
// keyboard from it, and gives it back once answered.
TEST_F(MessageDialogTest, AMessageOverAModalWindowTakesTheKeyboard) {
    QDialog owner;
    owner.setObjectName(QStringLiteral("Owner"));
    owner.setModal(true);
    auto* edit = new QLineEdit(&owner);
    std::vector<int> results;
    QTimer::singleShot(0, &owner, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        edit->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            results.push_back(ShowAndAnswer(
                QStringLiteral("6"), QStringLiteral("Нет ответа от анализатора."),
                DialogType::Error, DialogButtons::Ok, [&](TLumMessageDlgF& dialog) {
                    // (A window over another counts as active while the other is.)
                    EXPECT_TRUE(
                        QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
                    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Error [6]"));
                    EXPECT_EQ(dialog.windowHandle()->transientParent(), owner.windowHandle());
                    QWidget* focus = QApplication::focusWidget();
                    EXPECT_EQ(focus, dialog.Button(1))
                        << (focus == nullptr ? "nothing" : focus->metaObject()->className());
                    QTest::keyClick(focus != nullptr ? focus : &dialog, key);
                    if (dialog.isVisible()) {
                        dialog.close();
                    }
                }));
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }));
            EXPECT_EQ(QApplication::focusWidget(), edit);
        }
        owner.accept();
    });
    owner.exec();
    EXPECT_EQ(results, (std::vector<int>{DialogResult::Ok, DialogResult::None}));
}

// Repeats the sums of MessageDialogLayout on the live window. Text width and line height depend on
// the installed font, so widths are checked as lower bounds and heights are computed from
// LineHeight().
TEST_F(MessageDialogTest, WindowFollowsTheMessage) {
    ShowAndAnswer(QStringLiteral("6"), QStringLiteral("Порт не открыт."), DialogType::Error,
                  DialogButtons::Ok, [](TLumMessageDlgF& dialog) {
                      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Error [6]"));
                      EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(250, 203, 199));
                      EXPECT_EQ(VisibleImages(dialog), std::vector<int>{4});
                      EXPECT_EQ(dialog.size().height(), 94)
                          << "a short line gives the least height";
                      EXPECT_GE(dialog.size().width(), 160);
                      const QWidget* ok = dialog.Button(1);
                      EXPECT_EQ(ok->size(), QSize(120, 24));
                      // The single button is centred, whatever width the text gave the window.
                      EXPECT_EQ(ok->x(), (dialog.width() - 120) / 2);
                      EXPECT_EQ(ok->y(), 94 - 10 - 24);
                      // Buttons that were not asked for must be disabled as well as hidden.
                      for (int panel = 2; panel <= 7; ++panel) {
                          EXPECT_FALSE(dialog.Button(panel)->isVisible()) << panel;
                          EXPECT_FALSE(dialog.Button(panel)->isEnabled()) << panel;
                      }
                      EXPECT_EQ(dialog.TextArea()->geometry().topLeft(), QPoint(56, 8));
                      // Ends the modal loop; without it MessageDialog would not return and the
                      // test would hang.
                      dialog.close();
                  });

    // Three lines, three buttons.
    ShowAndAnswer({},
                  QStringLiteral("Завершение работы программы.$Программа содержит только данные из "
                                 "анализатора.$Все равно продолжить сохранение?"),
                  DialogType::Confirmation, DialogButtons::YesNoCancel,
                  [](TLumMessageDlgF& dialog) {
                      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirmation"));
                      EXPECT_EQ(dialog.Lines().size(), 3);
                      const int lineHeight = dialog.LineHeight();
                      // With a line height of 15 this is 45 + 54 = 99; with 13 it would be 93, and
                      // the least height of 94 applies.
                      EXPECT_EQ(dialog.height(), std::max(3 * lineHeight + 24 + 30, 94));
                      EXPECT_EQ(dialog.TextArea()->height(), 3 * lineHeight);
                      EXPECT_GE(dialog.width(), 416);
                      // Yes, No and Cancel are panels 2 to 4. They stand side by side at steps of
                      // 120 + 8 = 128, and the hidden panel 1 reserves no room: the row of 376 is
                      // centred as a whole.
                      const int x0 = dialog.Button(2)->x();
                      EXPECT_EQ(dialog.Button(3)->x(), x0 + 128);
                      EXPECT_EQ(dialog.Button(4)->x(), x0 + 256);
                      EXPECT_EQ(x0, (dialog.width() - 376) / 2);
                      EXPECT_FALSE(dialog.Button(1)->isVisible());
                      EXPECT_EQ(dialog.Button(3)->Text(), QStringLiteral("No"));
                      dialog.close();
                  });
}

// The order of the two messages matters. The warning comes first so that the title and colour left
// in the window are known; the unknown kind 9 then has neither of its own and keeps both, while
// the picture of the warning must disappear.
TEST_F(MessageDialogTest, UnknownKindKeepsTheLastTitleAndShowsNoPicture) {
    ShowAndAnswer({}, QStringLiteral("Внимание"), DialogType::Warning, DialogButtons::Ok,
                  [](TLumMessageDlgF& dialog) {
                      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Warning"));
                      dialog.close();
                  });
    ShowAndAnswer({}, QStringLiteral("Неизвестный вид"), static_cast<DialogType>(9),
                  DialogButtons::Ok, [](TLumMessageDlgF& dialog) {
                      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Warning"));
                      EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(251, 251, 198));
                      EXPECT_TRUE(VisibleImages(dialog).empty());
                      dialog.close();
                  });
}

// The second set uses pictures 5 to 8, one for each kind, where the first set shows picture 4 for
// an error. Exactly one picture may be visible, so a leftover from the previous message would fail
// the comparison.
TEST_F(MessageDialogTest, SecondPictureSetOnceSwitched) {
    struct Case {
        DialogType type;
        int image;
        QPoint position;
    };
    const std::vector<Case> cases = {
        {DialogType::Information, 5, {0, 0}},
        {DialogType::Confirmation, 6, {8, 8}},
        {DialogType::Warning, 7, {0, 0}},
        {DialogType::Error, 8, {8, 8}},
    };
    // One call is enough for all four messages, as the choice stays in force until it is changed.
    SetMessagePictureSet(2);
    for (const Case& c : cases) {
        ShowAndAnswer({}, QStringLiteral("Сообщение"), c.type, DialogButtons::Ok,
                      [&](TLumMessageDlgF& dialog) {
                          EXPECT_EQ(VisibleImages(dialog), std::vector<int>{c.image});
                          // The pictures are all 48 x 48, but two kinds sit in the corner and two
                          // are inset by 8. An inset one ends at 8 + 48 = 56, which is where the
                          // text area starts.
                          EXPECT_EQ(dialog.Image(c.image)->pos(), c.position);
                          EXPECT_EQ(dialog.Image(c.image)->size(), QSize(48, 48));
                          dialog.close();
                      });
    }
    SetMessagePictureSet(1);
}

// The second message is opened from within the answer to the first, so two modal loops are nested.
// The inner one has to finish before the outer one can go on.
TEST_F(MessageDialogTest, MessageDuringAnOpenMessageGetsItsOwnWindow) {
    // Starts with a value that is not the expected result, so an answer that never ran cannot pass
    // for a Yes.
    int inner = -1;
    const int outer = ShowAndAnswer(
        {}, QStringLiteral("Первое"), DialogType::Information, DialogButtons::Ok,
        [&](TLumMessageDlgF& first) {
            // The inner timer fires in the loop of the second message, when the active modal
            // widget is the second window and no longer the first.
            inner = ShowAndAnswer({}, QStringLiteral("Второе"), DialogType::Warning,
                                  DialogButtons::YesNoCancel, [&](TLumMessageDlgF& second) {
                                      EXPECT_NE(&second, &first);
                                      // SetUp gave its clock to the window of LumMessageDlgF();
                                      // this window is a separate object, so its button gets the
                                      // clock directly.
                                      second.Button(2)->setClock(&clock);
                                      QTest::mouseClick(second.Button(2), Qt::LeftButton, {},
                                                        QPoint(60, 12));
                                  });
            // The first message must have survived the second one with its own title before it is
            // answered.
            EXPECT_TRUE(first.isVisible());
            EXPECT_EQ(first.windowTitle(), QStringLiteral("Information"));
            QTest::mouseClick(first.Button(1), Qt::LeftButton, {}, QPoint(60, 12));
        });
    EXPECT_EQ(inner, DialogResult::Yes);
    EXPECT_EQ(outer, DialogResult::Ok);
    // The outer message ends last, so its Ok replaces the Yes that the inner one had stored.
    EXPECT_EQ(LastMessageDialogResult(), DialogResult::Ok);
}

} // namespace
} // namespace analyzer
