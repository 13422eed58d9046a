#include "memory/memory_state.h"
#include "memory_fixture.h"
#include "support/ui_events.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::MemoryFixture;
using test::Request;

class DumpWindowTest : public MemoryFixture {
protected:
    DumpWindowTest() {
        // The number is stored high byte first: 1 * 65536 + 134 * 256 + 160 = 100000.
        image[32757] = 0x01, image[32758] = 0x86, image[32759] = 0xA0; // serial number 100000
        // These two bytes cover both kinds of character: 0x1F is below 32 and shows as ".", 0x41
        // shows as "A".
        image[0] = 0x1F;
        image[1] = 0x41;
    }
    // Puts the text cursor on a line and column, both from 1.
    void MoveCursor(int line, int column) {
        // Blocks are numbered from 0 and a new cursor stands at the start of its block, so column
        // 29 takes 28 steps to the right.
        QTextCursor cursor(dump.SynEdit1->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column - 1);
        dump.SynEdit1->setTextCursor(cursor);
    }
    int ClientWidth() const { return dump.width(); }
    // The text as the view holds it (no-break spaces kept), lines ended with '\n'.
    QString ViewText() const {
        // toPlainText would turn no-break spaces into ordinary ones. The raw text keeps them but
        // parts the lines with U+2029, which is replaced here.
        return dump.SynEdit1->document()->toRawText().replace(QChar::ParagraphSeparator,
                                                              QLatin1Char('\n'));
    }

    MemoryImage image{};
};

TEST_F(DumpWindowTest, BuildsTheDumpAndSwitchesTheBase) {
    session.memory.DumpDecimal = true; // a fresh read always starts in hexadecimal
    dump.ShowMemory(image);
    EXPECT_FALSE(session.memory.DumpDecimal);
    EXPECT_EQ(dump.windowTitle(), QStringLiteral("Отображение памяти анализатора"));
    EXPECT_EQ(ViewText(), BuildDumpText(image, DumpBase::Hexadecimal));
    // 32768 bytes at 16 a line make 2048 lines, and 503 empty lines bring the total to 2551.
    EXPECT_EQ(dump.SynEdit1->blockCount(), 2551);
    EXPECT_EQ(dump.PanelText(0), QStringLiteral("2551"));
    EXPECT_EQ(dump.PanelText(1), QStringLiteral("Отображено в шестнадцатеричном виде"));
    EXPECT_EQ(dump.MenuItem2->text(), QStringLiteral("В десятичном виде"));
    EXPECT_EQ(ClientWidth(), 820);
    EXPECT_EQ(dump.SynEdit1->document()->firstBlock().text().mid(60, 2), QStringLiteral(".A"));

    // Fills the panels first, so that finding them empty after the switch shows they were cleared.
    MoveCursor(2550, 29);
    EXPECT_FALSE(dump.PanelText(3).isEmpty());
    dump.MenuItem2Click();
    EXPECT_TRUE(session.memory.DumpDecimal);
    EXPECT_EQ(dump.MenuItem2->text(), QStringLiteral("В шестнадцатеричном виде"));
    EXPECT_EQ(dump.PanelText(1), QStringLiteral("Отображено в десятичном виде"));
    EXPECT_EQ(ClientWidth(), 900);
    EXPECT_TRUE(dump.PanelText(2).isEmpty());
    EXPECT_TRUE(dump.PanelText(3).isEmpty());
    EXPECT_TRUE(dump.SynEdit1->document()->firstBlock().text().startsWith(
        QStringLiteral("00000  031 065 000")));
    // In decimal the cursor tells nothing.
    MoveCursor(2550, 29);
    EXPECT_TRUE(dump.PanelText(2).isEmpty());
    EXPECT_TRUE(dump.PanelText(3).isEmpty());

    dump.MenuItem2Click();
    EXPECT_FALSE(session.memory.DumpDecimal);
    EXPECT_EQ(dump.MenuItem2->text(), QStringLiteral("В десятичном виде"));
    EXPECT_EQ(ClientWidth(), 820);
    EXPECT_EQ(ViewText(), BuildDumpText(image, DumpBase::Hexadecimal));
}

TEST_F(DumpWindowTest, TheStatusBarFollowsEveryCursorMove) {
    dump.ShowMemory(image);
    // Byte n of the first half starts at column 8 + 3 * n, so byte 7 starts at 29. The line begins
    // at address 32752, which gives 32759. The wider gap between the halves moves byte 8 to column
    // 33.
    MoveCursor(2550, 29); // the last dump line, first digit of the eighth byte
    EXPECT_EQ(dump.PanelText(2), QStringLiteral("32759 [7FF7]"));
    EXPECT_EQ(dump.PanelText(3), QStringLiteral("Серийный номер анализатора = 100000"));

    MoveCursor(2550, 32); // between the halves: meaning emptied, address kept
    EXPECT_EQ(dump.PanelText(2), QStringLiteral("32759 [7FF7]"));
    EXPECT_TRUE(dump.PanelText(3).isEmpty());
    MoveCursor(2550, 33);
    EXPECT_EQ(dump.PanelText(2), QStringLiteral("32760 [7FF8]"));
    EXPECT_EQ(dump.PanelText(3), QStringLiteral("Флаг требования переустановки времени = False"));
    MoveCursor(2550, 57); // the character part
    EXPECT_TRUE(dump.PanelText(3).isEmpty());

    MoveCursor(1, 8);
    EXPECT_EQ(dump.PanelText(2), QStringLiteral("0 [0000]"));
    EXPECT_EQ(dump.PanelText(3), QStringLiteral("Год инициализации ИКП [0]"));
    MoveCursor(5, 1); // the empty line after page 0
    EXPECT_TRUE(dump.PanelText(3).isEmpty());
    // Before address 32000 come 32000 / 16 = 2000 dump lines and 32000 / 64 = 500 separators, so
    // its line is number 2501. Column 11 is byte 1 of that line.
    MoveCursor(2501, 11); // 32001, the signature: an address without a meaning
    EXPECT_EQ(dump.PanelText(2), QStringLiteral("32001 [7D01]"));
    EXPECT_TRUE(dump.PanelText(3).isEmpty());

    // The keyboard moves the cursor too.
    MoveCursor(1, 8);
    // Moving down keeps the column, so the address grows by one line of 16 bytes.
    dump.SynEdit1->moveCursor(QTextCursor::Down);
    EXPECT_EQ(dump.PanelText(2), QStringLiteral("16 [0010]"));
}

TEST_F(DumpWindowTest, TheLookOfTheView) {
    dump.ShowMemory(image);
    const QPalette palette = dump.SynEdit1->palette();
    EXPECT_EQ(palette.color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(palette.color(QPalette::Text), QColor(Qt::yellow));
    EXPECT_TRUE(dump.SynEdit1->isReadOnly());
    // QFontInfo describes the font really in use, so a proportional substitute would fail here
    // even if a fixed one was asked for.
    EXPECT_TRUE(QFontInfo(dump.SynEdit1->font()).fixedPitch());
    EXPECT_LE(QFontMetrics(dump.SynEdit1->font()).height(), 16);
    EXPECT_EQ(dump.SynEdit1->viewport()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(dump.SynEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A whole line shows without a horizontal scroll bar, in both bases.
    dump.show();
    // The first pass measures the hexadecimal line and the second the decimal one; the click
    // ending each pass switches the base.
    for (int i = 0; i < 2; ++i) {
        const QString line = dump.SynEdit1->document()->firstBlock().text();
        EXPECT_LT(QFontMetrics(dump.SynEdit1->font()).horizontalAdvance(line) + 8,
                  dump.SynEdit1->viewport()->width())
            << line.toStdString();
        dump.MenuItem2Click();
    }
    dump.close();

    // The hint is set first, at 61, so the empty tooltip at 501 shows that it is taken away again.
    // 60 lies just outside the range on the left.
    dump.SynEdit1MouseMove(61);
    EXPECT_EQ(dump.SynEdit1->viewport()->toolTip(),
              QStringLiteral("Нажмите для получения информации"));
    dump.SynEdit1MouseMove(501);
    EXPECT_TRUE(dump.SynEdit1->viewport()->toolTip().isEmpty());
    dump.SynEdit1MouseMove(60);
    EXPECT_TRUE(dump.SynEdit1->viewport()->toolTip().isEmpty());
}

// The dump as a person reads it: a click on a byte, the arrow keys, the two items of its menu bar.
TEST_F(DumpWindowTest, APersonPointsAtBytesAndSwitchesTheBaseWithTheMouse) {
    dump.ShowMemory(image);
    ASSERT_TRUE(test::ShowActive(dump));
    QPlainTextEdit& view = *dump.SynEdit1;
    // The first digit of byte 0 on the first line: column 8.
    QTextCursor at(view.document()->firstBlock());
    at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 7);
    ASSERT_TRUE(test::ClickOn(*view.viewport(), view.cursorRect(at).center()));
    EXPECT_EQ(view.textCursor().positionInBlock(), 7);
    EXPECT_EQ(dump.PanelText(2), QStringLiteral("0 [0000]"));
    EXPECT_EQ(dump.PanelText(3), QStringLiteral("Год инициализации ИКП [0]"));
    test::PressKey(Qt::Key_Down);
    EXPECT_EQ(dump.PanelText(2), QStringLiteral("16 [0010]"));
    test::PressKey(Qt::Key_Right);
    test::PressKey(Qt::Key_Right);
    test::PressKey(Qt::Key_Right);
    EXPECT_EQ(dump.PanelText(2), QStringLiteral("17 [0011]"));

    ASSERT_TRUE(test::ClickMenuBarItem(*dump.MainMenu1, *dump.MenuItem2)); // "В десятичном виде"
    EXPECT_TRUE(session.memory.DumpDecimal);
    EXPECT_EQ(dump.MenuItem2->text(), QStringLiteral("В шестнадцатеричном виде"));
    EXPECT_TRUE(view.document()->firstBlock().text().startsWith(QStringLiteral("00000  031")));
    ASSERT_TRUE(test::ClickMenuBarItem(*dump.MainMenu1, *dump.MenuItem2));
    EXPECT_FALSE(session.memory.DumpDecimal);
    EXPECT_EQ(dump.width(), 820);

    ASSERT_TRUE(test::ClickMenuBarItem(*dump.MainMenu1, *dump.MenuItem1)); // "Закрыть"
    EXPECT_FALSE(dump.isVisible());
}

// Its menu bar holds two plain items: F10 marks the first, the arrows and Enter choose.
TEST_F(DumpWindowTest, TheKeyboardSwitchesTheBaseAndClosesThroughTheMenuBar) {
    dump.ShowMemory(image);
    ASSERT_TRUE(test::ShowActive(dump));
    ASSERT_EQ(QApplication::focusWidget(), dump.SynEdit1);
    test::PressKey(Qt::Key_F10);
    EXPECT_EQ(dump.MainMenu1->activeAction(), dump.MenuItem1);
    test::PressKey(Qt::Key_Right);  // where the keyboard is now: the bar's
    test::PressKey(Qt::Key_Return); // "В десятичном виде"
    EXPECT_TRUE(session.memory.DumpDecimal);
    EXPECT_TRUE(dump.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dump.SynEdit1); // given back
    test::PressKey(Qt::Key_F10);
    test::PressKey(Qt::Key_Escape); // leaves the bar, not the window
    EXPECT_TRUE(dump.isVisible());
    EXPECT_EQ(dump.MainMenu1->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), dump.SynEdit1);
    test::PressKey(Qt::Key_F10);
    test::PressKey(Qt::Key_Return); // "Закрыть"
    EXPECT_FALSE(dump.isVisible());
}

TEST_F(DumpWindowTest, MenuItemReadsTheMemoryAndOpensTheDump) {
    device.FillSample(12, 3);
    device.SetSerialNumber(654321);
    QString lastLineMeaning;
    test::CloseWhenShown closer(dump, [&] {
        MoveCursor(2550, 27); // byte 6 of the last line: 32758
        lastLineMeaning = dump.PanelText(3);
    });
    actions.MenuItem89Click();
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(session.link.LinkError(), 0);
    EXPECT_EQ(Sent({5}), (std::vector<Request>{{5, 0, 0, 0}}));
    EXPECT_EQ(dump.Image(), device.Memory());
    EXPECT_EQ(lastLineMeaning, QStringLiteral("Серийный номер анализатора = 654321"));
    EXPECT_EQ(op.progressMax, 32767u);
    EXPECT_EQ(op.progressPosition, 0u);
    EXPECT_EQ(session.link.Progress(), ProgressMode::Off);
    const QStringList expected{QStringLiteral("Загрузка содержимого памяти"),
                               QStringLiteral("Формирование дампа"), QStringLiteral("Завершено")};
    EXPECT_EQ(op.statuses.mid(op.statuses.size() - 3), expected);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(DumpWindowTest, AFailedReadOpensNothing) {
    device.SetStallAfter(1000); // the memory stops after 1000 of its 32768 bytes
    test::CloseWhenShown closer(dump);
    actions.MenuItem89Click();
    EXPECT_EQ(closer.shown, 0);
    EXPECT_EQ(LastStatus(), QStringLiteral("Ошибка  [6]"));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Нет связи через СОМ порт."));
    EXPECT_EQ(op.progressPosition, 0u);
    EXPECT_EQ(session.link.LinkError(), 0);
    EXPECT_TRUE(dump.SynEdit1->toPlainText().isEmpty());
    EXPECT_EQ(dump.width(), 820);
}

} // namespace
} // namespace analyzer
