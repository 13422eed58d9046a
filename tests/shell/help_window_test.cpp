#include "shell/help_hover_label.h"
#include "shell/help_window.h"
#include "support/scripted_operator.h"
#include "support/temp_program_dir.h"
#include "support/ui_events.h"
#include "widgets/lum_color_panel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace analyzer {
namespace {

class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(dir.path()).mkpath(QStringLiteral("help"));
        // Lies one level above the help folder. Topic 41 of the usual index points here, so its
        // refusal cannot be put down to a file that does not exist.
        dir.write(QStringLiteral("secret.txt"), "outside");
        topic(QStringLiteral("general.txt"), "Общие сведения");
        topic(QStringLiteral("table.txt"), "Таблица индикаторов");
        topic(QStringLiteral("colours.txt"), "Цвета строк");
        topic(QStringLiteral("hidden.txt"), "Раздел не в списке");
        topic(QStringLiteral("styled.txt"), "Свой шрифт");
    }
    void topic(const QString& name, const QByteArray& text) {
        dir.write(QStringLiteral("help/") + name, text);
    }
    // The index is encoded as Windows-1251 with CRLF between lines and none after the last, while
    // topic() writes the bytes of its text unconverted.
    void index(const QStringList& lines) {
        QStringEncoder to1251("Windows-1251");
        dir.write(QStringLiteral("help/Analyzer.lhp"),
                  to1251.encode(lines.join(QStringLiteral("\r\n"))));
    }
    // The usual index: three listed topics, one unlisted, one with its own style.
    void standardIndex(int styledWidthField = 0) {
        // A line reads [number]<title>(file){listed}, with an optional style after it. The 1 or 0
        // in braces decides whether the topic gets a list row; topic 40 has 0 and can be reached
        // by number only.
        QStringList lines = {
            QStringLiteral("[0]<Общие сведения о программе>(general.txt){1}"),
            QStringLiteral("[12]<Таблица индикаторов и все, что можно сделать с ее строками "
                           "через контекстное меню>(table.txt){1}~FALSE`"),
            QStringLiteral("[13]<Цвета>(colours.txt){1}"),
            QStringLiteral("[40]<Скрытый>(hidden.txt){0}"),
            QStringLiteral("[41]<Чужой файл>(../secret.txt){1}"),
        };
        // The style's fields as the window shows them: font Courier New, 14 points, colour 255.
        // Topic 30 is appended after 41 on purpose, since the list is expected in order of topic
        // number, not of lines.
        QString styled = QStringLiteral("[30]<Оформление>(styled.txt){1}~TRUE`#Courier New$"
                                        "%14^&255*@1|");
        // Zero leaves the width field out altogether, so the topic then asks for no width of its
        // own.
        if (styledWidthField != 0) {
            styled += QStringLiteral("!%1?").arg(styledWidthField);
        }
        lines << styled;
        index(lines);
    }
    // Replaces the current window, so references returned by an earlier call dangle afterwards.
    // The new window is constructed before the old one is destroyed; a test that must not have
    // both at once resets the pointer first.
    THelpF& open() {
        window = std::make_unique<THelpF>(op, dir.file(QStringLiteral("help/Analyzer.lhp")));
        QApplication::processEvents();
        return *window;
    }
    // Gives -1 for a topic without a row, such as 40. Tests look rows up this way because row and
    // topic numbers differ: topic 12 is row 1 in the usual index.
    int rowOfTopic(int topic) const {
        for (int row = 0; row < window->ListBox1->count(); ++row) {
            if (window->TopicOfRow(row) == topic) {
                return row;
            }
        }
        return -1;
    }
    // The point is in viewport coordinates, which both ListBox1MouseMove and clicks sent to the
    // viewport expect.
    QPoint rowCentre(int row) const {
        return window->ListBox1->visualRect(window->ListBox1->model()->index(row, 0)).center();
    }

    // Members are destroyed in reverse order: the window goes first, while the operator passed to
    // it and its folder still exist.
    test::TempProgramDir dir;
    test::ScriptedOperator op;
    std::unique_ptr<THelpF> window;
};

TEST_F(HelpWindow, CreatedFromTheIndex) {
    standardIndex();
    THelpF& help = open();
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Справка Analyzer"));
    EXPECT_EQ(help.size(), QSize(791, 577));
    EXPECT_FALSE(help.isVisible());
    EXPECT_TRUE(op.messages.empty());
    QStringList rows;
    for (int row = 0; row < help.ListBox1->count(); ++row) {
        rows << help.ListBox1->item(row)->text();
    }
    // Topics 0, 12, 13, 30 and 41 in that order. Topic 41 has a row although its file cannot be
    // opened; only opening it is refused.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Общие сведения о программе"),
                                 help.Index().Topic(12).title, QStringLiteral("Цвета"),
                                 QStringLiteral("Оформление"), QStringLiteral("Чужой файл")}));
    // The design's text font, made bold.
    EXPECT_EQ(help.CurrentTextStyle(),
              (HelpTextStyle{QStringLiteral("Arial"), 0x008000, 12, true}));
    EXPECT_TRUE(help.Memo1->isReadOnly());
    EXPECT_EQ(help.LumColorPanel1->Text(), QStringLiteral("Закрыть"));
    EXPECT_FALSE(help.Panel1->isVisible());
}

TEST_F(HelpWindow, MissingOrStoppedIndex) {
    // SetUp writes topic texts but no index, so this window finds none.
    open();
    // Told once, when the start-up asks, not while the windows are being made.
    EXPECT_TRUE(op.messages.empty());
    window->ReportMissingIndex();
    window->ReportMissingIndex();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Файл справки не найден!"));
    EXPECT_EQ(op.messages[0].type, DialogType::Warning);
    EXPECT_EQ(op.messages[0].buttons, DialogButtons::Ok);
    EXPECT_EQ(window->ListBox1->count(), 0);
    // general.txt is on disk, but without an index number 0 leads nowhere and the window stays
    // hidden.
    window->OpenHelpTopic(0);
    EXPECT_FALSE(window->isVisible());

    op.messages.clear();
    // The second line has no brackets and stops the reading. Topic 0 was read before it and keeps
    // its number, yet the list stays empty.
    index({QStringLiteral("[0]<Общие>(general.txt){1}"), QStringLiteral("без скобок")});
    THelpF& help = open();
    help.ReportMissingIndex(); // a stopped index is no missing one
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(help.ListBox1->count(), 0);
    help.OpenHelpTopic(0); // read before the stop: it still opens
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Общие сведения"));
}

TEST_F(HelpWindow, OpenHelpTopic) {
    standardIndex();
    THelpF& help = open();

    help.OpenHelpTopic(12);
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Таблица индикаторов"));
    EXPECT_EQ(help.StatusPanelText(4), QStringLiteral("FALSE"));
    EXPECT_EQ(help.ListBox1->currentRow(), rowOfTopic(12));

    // Not listed, yet it opens by its number.
    help.OpenHelpTopic(40);
    EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Раздел не в списке"));

    // No file, or a file outside the help folder: nothing changes.
    help.close();
    // Topic 41 is in the index with a file outside the folder, 99 is not in it at all. Closing the
    // window first lets isVisible() tell whether a refused topic showed it.
    for (const int topic : {41, 99}) {
        help.OpenHelpTopic(topic);
        EXPECT_FALSE(help.isVisible()) << topic;
        EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Раздел не в списке"));
    }
}

TEST_F(HelpWindow, MinimizedWindowComesBack) {
    standardIndex();
    THelpF& help = open();
    help.OpenHelpTopic(0);
    help.showMinimized();
    help.OpenHelpTopic(13);
    EXPECT_FALSE(help.isMinimized());
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Цвета строк"));
}

TEST_F(HelpWindow, PictureSelector) {
    standardIndex();
    THelpF& help = open();
    // isVisible() on a child is true only while its window is shown too, so the pictures can be
    // checked only after a topic has been opened.
    help.OpenHelpTopic(0, QStringLiteral("NC"));
    EXPECT_TRUE(help.Image1->isVisible());
    EXPECT_TRUE(help.Bevel3->isVisible());
    EXPECT_FALSE(help.Image2->isVisible());
    EXPECT_FALSE(help.Bevel4->isVisible());
    // The same topic with another selector still swaps the picture.
    help.OpenHelpTopic(0, QStringLiteral("другое"));
    EXPECT_FALSE(help.Image1->isVisible());
    EXPECT_TRUE(help.Image2->isVisible());
    EXPECT_TRUE(help.Bevel4->isVisible());
}

TEST_F(HelpWindow, TopicStylesAndTheDefaultFont) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen->geometry().width();
    // A topic width that fits the screen: the window grows to it and is centred.
    const int topicWidth = screenWidth - 100;
    // The window comes out 230 narrower than the width field. On a screen 800 wide the field is
    // 930 and the window 700.
    standardIndex(topicWidth + 230);
    THelpF& help = open();
    help.OpenHelpTopic(0);
    help.resize(600, 500);

    help.OpenHelpTopic(30);
    EXPECT_EQ(help.width(), topicWidth);
    // Centring leaves half of the spare 100 pixels on the left.
    EXPECT_EQ(help.x(), screen->geometry().left() + 50);
    EXPECT_EQ(help.Memo1->font().family(), QFont(QStringLiteral("Courier New")).family());
    EXPECT_TRUE(help.Memo1->font().bold());
    // At 96 dots per inch 14 points are 14 * 96 / 72 = 18.67 pixels, rounded to 19; the default 12
    // points give exactly 16.
    EXPECT_EQ(help.Memo1->font().pixelSize(), 19); // 14 points
    // The colour number keeps red in its low byte, so 255 is pure red.
    EXPECT_EQ(help.Memo1->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(help.StatusPanelText(4), QStringLiteral("TRUE"));
    EXPECT_EQ(help.StatusPanelText(1), QStringLiteral("255"));
    EXPECT_EQ(help.StatusPanelText(2), QStringLiteral("Courier New"));
    EXPECT_EQ(help.StatusPanelText(3), QStringLiteral("14"));

    // Back to a topic without own style: the default font, and the width stays.
    help.OpenHelpTopic(13);
    EXPECT_EQ(help.width(), topicWidth);
    EXPECT_EQ(help.CurrentTextStyle(),
              (HelpTextStyle{QStringLiteral("Arial"), 0x008000, 12, true}));
    EXPECT_EQ(help.Memo1->font().pixelSize(), 16);
    EXPECT_EQ(help.Memo1->palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_EQ(help.StatusPanelText(4), QStringLiteral("FALSE"));

    // A topic wider than the screen makes the window as wide as the screen less 10.
    window.reset();
    // Less 230 this is still 270 more than the screen, so the limit applies: 790 on a screen 800
    // wide.
    standardIndex(screenWidth + 500);
    THelpF& wide = open();
    wide.OpenHelpTopic(30);
    EXPECT_EQ(wide.width(), screenWidth - 10);
}

TEST_F(HelpWindow, MaximizedWindowKeepsItsSize) {
    // The same field that resizes a normal window in the test above, so an unchanged size here is
    // due to the maximized state.
    standardIndex(QGuiApplication::primaryScreen()->geometry().width() - 100 + 230);
    THelpF& help = open();
    help.showMaximized();
    QApplication::processEvents();
    const QSize maximized = help.size();
    help.OpenHelpTopic(30);
    EXPECT_EQ(help.size(), maximized);
    EXPECT_TRUE(help.isMaximized());
}

TEST_F(HelpWindow, ResizeShowsTheSizeAndTheFont) {
    standardIndex();
    THelpF& help = open();
    help.show();
    help.resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(help.StatusPanelText(0), QStringLiteral("900:600"));
    // The default colour 0x008000 in decimal. No topic has been opened, so the panels show the
    // default style.
    EXPECT_EQ(help.StatusPanelText(1), QStringLiteral("32768"));
    EXPECT_EQ(help.StatusPanelText(2), QStringLiteral("Arial"));
    EXPECT_EQ(help.StatusPanelText(3), QStringLiteral("12"));
    // The text grows with the window; the list is no taller than its rows.
    EXPECT_GT(help.Memo1->width(), 600);
    // Five listed topics allow at most six row heights.
    EXPECT_LE(help.ListBox1->height(),
              help.ListBox1->sizeHintForRow(0) * (help.ListBox1->count() + 1));
    EXPECT_LE(help.ListBox1->geometry().bottom(), help.Bevel2->geometry().bottom());
}

TEST_F(HelpWindow, ListClicksAndTheKeyboard) {
    standardIndex();
    THelpF& help = open();
    help.OpenHelpTopic(0);

    // A click over no row does nothing.
    help.ListBox1MouseMove(QPoint(5, help.ListBox1->viewport()->height() - 2));
    EXPECT_EQ(help.HoveredRow(), -1);
    help.ListBox1Click();
    EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Общие сведения"));

    // The mouse selects the row it is over; a click shows that topic.
    const int colours = rowOfTopic(13);
    QTest::mouseMove(help.ListBox1->viewport(), rowCentre(colours));
    EXPECT_EQ(help.HoveredRow(), colours);
    EXPECT_EQ(help.ListBox1->currentRow(), colours);
    EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Общие сведения")); // not yet
    ASSERT_TRUE(test::ClickOn(*help.ListBox1->viewport(), rowCentre(colours)));
    EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Цвета строк"));

    // The arrow keys walk the list and show each topic: the click gave it the keyboard.
    EXPECT_EQ(QApplication::focusWidget(), help.ListBox1);
    test::PressKey(Qt::Key_Up);
    EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Таблица индикаторов"));

    ASSERT_TRUE(test::Click(help, "LumColorPanel1")); // "Закрыть"
    EXPECT_FALSE(help.isVisible());

    // Esc closes it too, wherever the keyboard is in it.
    help.OpenHelpTopic(0);
    ASSERT_TRUE(test::ShowActive(help));
    help.Memo1->setFocus();
    test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

TEST_F(HelpWindow, HoverLabelForLongTitles) {
    standardIndex();
    THelpF& help = open();
    help.OpenHelpTopic(0);
    QApplication::processEvents();
    const int table = rowOfTopic(12);

    help.ListBox1MouseMove(rowCentre(table));
    EXPECT_TRUE(help.FrameHelpF->isVisible());
    EXPECT_EQ(help.FrameHelpF->Label1->text(),
              QStringLiteral("  ") + help.Index().Topic(12).title + QStringLiteral("  "));
    EXPECT_EQ(help.FrameHelpF->height(), 19);
    EXPECT_EQ(help.FrameHelpF->width(), help.FrameHelpF->Label1->fontMetrics().horizontalAdvance(
                                            help.FrameHelpF->Label1->text()) +
                                            15);
    EXPECT_EQ(help.FrameHelpF->palette().color(QPalette::Window), QColor(255, 255, 0x35));
    EXPECT_EQ(help.FrameHelpF->x(), help.ListBox1->mapToGlobal(QPoint(0, 0)).x());

    // A click on the label opens the topic under it.
    ASSERT_TRUE(test::ClickOn(*help.FrameHelpF->Bevel1));
    EXPECT_EQ(help.Memo1->toPlainText(), QStringLiteral("Таблица индикаторов"));

    // A title that fits hides the label, so does the mouse over the text or the frame.
    help.ListBox1MouseMove(rowCentre(rowOfTopic(13)));
    EXPECT_FALSE(help.FrameHelpF->isVisible());
    help.ListBox1MouseMove(rowCentre(table));
    ASSERT_TRUE(help.FrameHelpF->isVisible());
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20),
                     help.Memo1->viewport()->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(help.Memo1->viewport(), &move);
    EXPECT_FALSE(help.FrameHelpF->isVisible());

    // Once the window moves or changes its width (a topic of its own width), the label would
    // point at nothing: it goes.
    help.ListBox1MouseMove(rowCentre(table));
    ASSERT_TRUE(help.FrameHelpF->isVisible());
    help.move(help.pos() + QPoint(10, 0));
    QApplication::processEvents();
    EXPECT_FALSE(help.FrameHelpF->isVisible());
    help.ListBox1MouseMove(rowCentre(table));
    ASSERT_TRUE(help.FrameHelpF->isVisible());
    help.resize(help.width() + 20, help.height());
    QApplication::processEvents();
    EXPECT_FALSE(help.FrameHelpF->isVisible());

    // Closing the window takes the label with it.
    help.ListBox1MouseMove(rowCentre(table));
    ASSERT_TRUE(help.FrameHelpF->isVisible());
    help.LumColorPanel1Click();
    EXPECT_FALSE(help.isVisible());
    EXPECT_FALSE(help.FrameHelpF->isVisible());
}

TEST_F(HelpWindow, HelpAskedFromAModalDialogTakesInput) {
    standardIndex();
    THelpF& help = open();
    QDialog dialog;
    bool usable = false;
    // exec() blocks until the dialog ends, so the help call has to be queued beforehand and runs
    // inside the dialog's event loop. The result is kept in usable and checked once exec()
    // returns.
    QTimer::singleShot(0, &dialog, [&] {
        help.OpenHelpTopic(12);
        // Modal above the dialog, so the dialog does not block it.
        usable = help.isVisible() && help.windowModality() == Qt::ApplicationModal &&
                 QApplication::activeModalWidget() == &help;
        help.close();
        // Ends exec(); without it the test would hang.
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(usable);

    // Asked from the main window again, it is an ordinary window.
    help.OpenHelpTopic(0);
    EXPECT_EQ(help.windowModality(), Qt::NonModal);
}

} // namespace
} // namespace analyzer
