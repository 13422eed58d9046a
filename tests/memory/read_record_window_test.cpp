#include "memory_fixture.h"
#include "support/ui_events.h"
#include "widgets/lum_color_panel.h"

#include <QLineEdit>
#include <QTimer>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace analyzer {
namespace {

using test::IndicatorPage;
using test::MemoryFixture;
using test::Request;

class ReadRecordTest : public MemoryFixture {
protected:
    QString Text(const TLumColorPanel* panel) const { return panel->Text(); }
    // Visible as part of the window, whether or not the window is on the screen.
    bool Shows(const QWidget* widget) const { return !widget->isHidden(); }
};

TEST_F(ReadRecordTest, RecordNumberButtonsAndTheirRefusals) {
    struct Case {
        const char* before;
        int button; // 1: "+1", 2: "-1"
        const char* after;
        const char* code; // the error shown, "" for none
    };
    const Case cases[] = {
        {"499", 1, "499", ""}, {"0", 2, "0", ""},   {"600", 2, "599", ""}, {"600", 1, "0", "21"},
        {"abc", 1, "0", "20"}, {"", 1, "1", ""},    {"", 2, "0", ""},      {"-4", 2, "0", "21"},
        {"x", 2, "0", "20"},   {"41", 1, "42", ""}, {"41", 2, "40", ""},
    };
    for (const auto& c : cases) {
        op.messages.clear();
        readRec.Edit1->setText(QString::fromUtf8(c.before));
        if (c.button == 1) {
            readRec.LumColorPanel1Click();
        } else {
            readRec.LumColorPanel2Click();
        }
        EXPECT_EQ(readRec.Edit1->text(), QString::fromUtf8(c.after)) << c.before << c.button;
        if (*c.code == '\0') {
            EXPECT_TRUE(op.messages.empty()) << c.before << c.button;
        } else {
            ASSERT_EQ(op.messages.size(), 1u) << c.before << c.button;
            EXPECT_EQ(op.messages[0].code, QString::fromUtf8(c.code));
            EXPECT_EQ(op.messages[0].text, c.code[1] == '0'
                                               ? QStringLiteral("Ошибка цифрового символа.")
                                               : QStringLiteral("Несоответствие цифрового "
                                                                "диапазона."));
        }
    }
    EXPECT_EQ(session.link.LinkError(), 0);
    EXPECT_TRUE(device.RequestLog().empty()); // nothing is read
}

TEST_F(ReadRecordTest, ReadsAPlateIndicator) {
    StorePages({{12, IndicatorPage(4321, 4, 1)}});
    device.SetSerialNumber(100123);
    readRec.Edit1->setText(QStringLiteral("12"));
    readRec.LumColorPanel3Click();
    // The serial number is asked for first, with command 34, and the page after it, with command
    // 15.
    EXPECT_EQ(Sent({34, 15}), (std::vector<Request>{{34, 0, 0, 0}, {15, 0, 12, 0}}));
    EXPECT_EQ(Text(readRec.LumColorPanel8), QStringLiteral(" Анализатор № 100123"));
    EXPECT_EQ(Text(readRec.LumColorPanel20), QStringLiteral("Номер: 4321"));
    // Dates are stored as year, month, day with the year counted from 2000: the bytes 19, 12, 25
    // become 25/12/2019. The day has no leading zero but the month has, as 1/06/2020 below shows.
    EXPECT_EQ(Text(readRec.LumColorPanel21), QStringLiteral("Дата выпуска: 25/12/2019"));
    EXPECT_EQ(Text(readRec.LumColorPanel22), QStringLiteral("Количество эл. индикации: 3(4)"));
    // The thickness bytes 0x00 0xC8 are 200.
    EXPECT_EQ(Text(readRec.LumColorPanel23), QStringLiteral("Толщина одного эл.индикации: 200 мк"));
    EXPECT_EQ(Text(readRec.LumColorPanel9), QStringLiteral("Дата иниц.: 1/06/2020"));
    EXPECT_EQ(Text(readRec.LumColorPanel24), QStringLiteral("Пластинчатый"));
    EXPECT_FALSE(Shows(readRec.LumColorPanel25));

    const auto& e = readRec.ElementPanels;
    EXPECT_EQ(Text(e[0]), QStringLiteral("1  5/07/2021"));
    EXPECT_TRUE(TReadRec::ShowsActivated(*e[0]));
    EXPECT_EQ(Text(e[1]), QStringLiteral("2 Целый"));
    EXPECT_FALSE(TReadRec::ShowsActivated(*e[1]));
    EXPECT_EQ(Text(e[2]), QStringLiteral("3 Целый"));
    // An element count of 4 shows three element panels; the remaining six are hidden.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(Shows(e[i]), i < 3) << i;
    }
    EXPECT_EQ(e[0]->ParamLeave().Color2, clWhite);
    EXPECT_EQ(e[1]->ParamLeave().Color1, ColorValueFromRgb(0, 128, 0));
    EXPECT_EQ(e[0]->ParamLeave().Color3, ColorValueFromRgb(255, 0, 0));
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ReadRecordTest, ReadsAMonolithAndThenAnEmptyPage) {
    // A first thickness of 300 makes this page a monolith. Ten activated elements are one more
    // than the nine panels, which brings the hint of the last panel into play.
    StorePages({{7, IndicatorPage(99, 11, 10, 300)}});
    readRec.ReadByNumber(QStringLiteral("7"));
    EXPECT_EQ(Text(readRec.LumColorPanel24), QStringLiteral("Монолитный"));
    EXPECT_TRUE(Shows(readRec.LumColorPanel25));
    EXPECT_EQ(Text(readRec.LumColorPanel25),
              QStringLiteral("Толщина первого эл. индикации: 300 мк"));
    for (TLumColorPanel* panel : readRec.ElementPanels) {
        EXPECT_TRUE(Shows(panel));
        EXPECT_TRUE(TReadRec::ShowsActivated(*panel));
    }
    // Element 10 has no panel: the ninth tells of it in its hint.
    EXPECT_EQ(readRec.ElementPanels[8]->toolTip(), QStringLiteral("10  5/07/2030"));

    // An empty page: the message, and the panels keep the monolith.
    readRec.ReadByNumber(QStringLiteral("5"));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Пустая запись.")});
    EXPECT_EQ(op.messages[0].type, DialogType::Information);
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("5"));
    // The panels are filled only from a used page, so after the message they still describe page 7
    // while the field already says 5.
    EXPECT_EQ(Text(readRec.LumColorPanel20), QStringLiteral("Номер: 99"));
    EXPECT_TRUE(Shows(readRec.LumColorPanel25));

    // A refused number resets the field and reads no page.
    readRec.ReadByNumber(QStringLiteral("500"));
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("0"));
    ASSERT_FALSE(op.messages.empty());
    EXPECT_EQ(op.messages.back().code, QStringLiteral("21"));
    // Pages 7 and 5 were read, and 500 was refused before a request went out.
    EXPECT_EQ(Count(15), 2);
    readRec.ReadByNumber(QString()); // an empty field reads page 0
    ASSERT_EQ(Count(15), 3);
    EXPECT_EQ(Sent({15}).back(), (Request{15, 0, 0, 0}));
}

TEST_F(ReadRecordTest, AnAnalyzerWithoutCommand34) {
    StorePages({{1, IndicatorPage(5)}});
    // The device rejects command 34, and the reading ends there: the page is not requested and the
    // number panel keeps the blank text it started with.
    device.SetNotRecognised({34});
    readRec.Edit1->setText(QStringLiteral("1"));
    readRec.LumColorPanel3Click();
    ASSERT_EQ(Messages(), QStringList{QStringLiteral("Команда не опознана.")});
    EXPECT_EQ(op.messages[0].type, DialogType::Error);
    EXPECT_EQ(Count(15), 0);
    EXPECT_EQ(Text(readRec.LumColorPanel20), QStringLiteral(" "));
}

TEST_F(ReadRecordTest, SearchFindsTheIndicatorAndReadsItsPage) {
    StorePages({{3, IndicatorPage(11)}, {261, IndicatorPage(777, 4, 2)}});
    op.type(QStringLiteral("777"));
    readRec.LumColorPanel4Click();
    EXPECT_EQ(op.prompts.size(), 1);
    const auto walk = Sent({29});
    // Pages are tried from 0 upwards and the search stops at the match, so page 261 takes 262
    // requests. Its number travels as 1 and 5, since 256 + 5 is 261.
    ASSERT_EQ(walk.size(), 262u);
    EXPECT_EQ(walk.back(), (Request{29, 1, 5, 0}));
    // The search itself uses command 29; the page is read with command 15 only once it is found,
    // and only that page.
    EXPECT_EQ(Sent({15}), (std::vector<Request>{{15, 1, 5, 0}}));
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("261"));
    EXPECT_EQ(Text(readRec.LumColorPanel20), QStringLiteral("Номер: 777"));
    EXPECT_TRUE(op.statuses.contains(QStringLiteral("Поиск индикатора в анализаторе ...")));
    EXPECT_EQ(LastStatus(), QStringLiteral("Проверена запись: 261"));
    // The progress range ends at the last page number, 499, and the position returns to 0 after
    // the search.
    EXPECT_EQ(op.progressMax, 499u);
    EXPECT_EQ(op.progressPosition, 0u);
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(ReadRecordTest, SearchForAMissingNumberWalksAllPages) {
    StorePages({{3, IndicatorPage(11)}});
    op.type(QStringLiteral("12"));
    readRec.LumColorPanel4Click();
    // All 500 pages are asked before the number is reported missing, and no page is then read.
    EXPECT_EQ(Count(29), 500);
    EXPECT_EQ(Count(15), 0);
    EXPECT_EQ(LastStatus(), QStringLiteral("Проверена запись: 499"));
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("ИКП с указанным номером 12 в анализаторе не найден.")});
    ASSERT_FALSE(op.progressHistory.empty());
    // A search without a result has to reset the progress bar as well.
    EXPECT_EQ(op.progressHistory.back(), 0u);
}

TEST_F(ReadRecordTest, ALinkErrorStopsTheSearchAndTheCallerShowsIt) {
    device.SetRequestListener([this](const Request& r, size_t) {
        if (r == Request{29, 0, 16, 0}) {
            device.SetNoReply(true); // page 17 gets no answer
        }
    });
    op.type(QStringLiteral("5"));
    readRec.LumColorPanel4Click();
    ASSERT_EQ(Count(29), 18);
    EXPECT_EQ(Sent({29}).back(), (Request{29, 0, 17, 0}));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(ReadRecordTest, SearchAnswersThatAreNoNumbers) {
    // The answers are used in this order, one for each click below. The first two end the search
    // silently and keep the field; the third is refused like a bad record number.
    op.type(QString());    // nothing typed
    op.type(std::nullopt); // cancelled
    op.type(QStringLiteral("12a"));
    readRec.Edit1->setText(QStringLiteral("33"));
    readRec.LumColorPanel4Click();
    readRec.LumColorPanel4Click();
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("33"));
    readRec.LumColorPanel4Click();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("20"));
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("0"));
    EXPECT_TRUE(device.RequestLog().empty());
}

TEST_F(ReadRecordTest, DeleteAfterConfirmation) {
    StorePages({{3, IndicatorPage(11)}, {300, IndicatorPage(12)}});
    readRec.Edit1->setText(QStringLiteral("300"));

    // Both negative answers must leave the analyzer untouched, so the request log is checked
    // before the real deletion.
    op.answer(DialogResult::No);
    readRec.LumColorPanel5Click();
    op.answer(DialogResult::Cancel);
    readRec.LumColorPanel5Click();
    EXPECT_TRUE(device.RequestLog().empty());
    ASSERT_EQ(op.messages.size(), 2u);
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral("Удаление записи об индикаторе в анализаторе! Вы уверены?"));
    EXPECT_EQ(op.messages[0].type, DialogType::Warning);
    EXPECT_EQ(op.messages[0].buttons,
              DialogButtons::Ok | DialogButtons::No | DialogButtons::Cancel);

    op.answer(DialogResult::Ok);
    readRec.LumColorPanel5Click();
    // Page 300 travels as 1 and 44, since 256 + 44 is 300. The deletion with command 14 comes
    // first; commands 60, 61 and 65 follow on firmware that serves them.
    EXPECT_EQ(Sent({14, 60, 61, 65}),
              (std::vector<Request>{{14, 1, 44, 0}, {60, 0, 0, 0}, {61, 0, 0, 0}, {65, 1, 44, 0}}));
    EXPECT_TRUE(IsFreePage(PageAt(300)));
    const auto memory = device.Memory();
    // Deleting has to keep three things in step: the page, its activity flag at 32250 + page, and
    // the count of active records. The count went from 2 to 1, and its low byte is at 32751.
    EXPECT_EQ(memory[32250 + 300], 0);
    EXPECT_EQ(memory[32751], 1); // one active record left
    // The three messages are the three questions; a successful deletion adds none.
    EXPECT_EQ(Messages().size(), 3) << Messages().join(" | ").toStdString(); // no confirmation
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("300"));
}

TEST_F(ReadRecordTest, DeleteOnAnOldAnalyzerAndWithARefusedNumber) {
    StorePages({{4, IndicatorPage(11)}});
    device.SetOldFirmware(true);
    readRec.Edit1->setText(QStringLiteral("4"));
    op.answer(DialogResult::Ok);
    readRec.LumColorPanel5Click();
    // The old firmware does not serve command 60, so 61 and 65 are not sent. The page is still
    // freed by command 14 alone.
    EXPECT_EQ(Sent({14, 60, 61, 65}), (std::vector<Request>{{14, 0, 4, 0}, {60, 0, 0, 0}}));
    EXPECT_TRUE(IsFreePage(PageAt(4)));

    device.ClearLog();
    // Reading takes an empty field as page 0, but deleting refuses it, so that a blank field
    // cannot erase the record on page 0.
    readRec.Edit1->setText(QString()); // an empty field is no number here
    op.answer(DialogResult::Ok);
    readRec.LumColorPanel5Click();
    ASSERT_FALSE(op.messages.empty());
    EXPECT_EQ(op.messages.back().code, QStringLiteral("20"));
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("0"));
    EXPECT_TRUE(device.RequestLog().empty());
}

TEST_F(ReadRecordTest, TableItemSearchesTheSelectedIndicator) {
    StorePages({{40, IndicatorPage(5005, 4, 3)}});
    QString shownNumber;
    test::CloseWhenShown closer(readRec, [&] { shownNumber = Text(readRec.LumColorPanel20); });

    // The action asks for the selected number through a callback on each click, so changing the
    // variable is enough to select another indicator.
    selectedIdNumber = 5005;
    actions.MenuItem56Click();
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(shownNumber, QStringLiteral("Номер: 5005"));
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("40"));

    selectedIdNumber = 6006; // not in the analyzer: the message, no window
    // The search runs before the window opens. With no match the count of openings stays at 1 and
    // the message stands alone.
    actions.MenuItem56Click();
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("ИКП с указанным номером 6006 в анализаторе не найден."));

    selectedIdNumber = 0; // a line without a record asks nothing
    device.ClearLog();
    actions.MenuItem56Click();
    EXPECT_TRUE(device.RequestLog().empty());
}

TEST_F(ReadRecordTest, TableItemShowsALinkErrorOnce) {
    device.SetNoReply(true);
    selectedIdNumber = 5;
    test::CloseWhenShown closer(readRec);
    actions.MenuItem56Click();
    EXPECT_EQ(closer.shown, 0);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("6"));
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(ReadRecordTest, ButtonsWaitWhileAnExchangeRuns) {
    StorePages({{2, IndicatorPage(22)}});
    op.type(QStringLiteral("22"));
    // The analyzer takes its time with the first page, so the search surely waits for it.
    device.SetRequestListener([](const Request& r, size_t) {
        if (r == Request{29, 0, 0, 0}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    bool clicked = false;
    // The person presses "Считать" and "Удалить" while the search waits for the analyzer.
    QTimer::singleShot(0, &readRec, [&] {
        clicked = session.link.Busy();
        readRec.LumColorPanel3Click();
        readRec.LumColorPanel5Click();
    });
    readRec.LumColorPanel4Click();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(op.statuses.contains(QString::fromUtf8(AnalyzerLink::BusyStatusText)));
    // Neither button may send anything now. The delete handler must give up before its question
    // too, which the empty message list at the end confirms.
    EXPECT_EQ(Count(14), 0);
    EXPECT_EQ(Sent({15}), (std::vector<Request>{{15, 0, 2, 0}})); // the search's own reading
    EXPECT_TRUE(op.messages.empty());
}

// The window as a person uses it: the number typed, the buttons clicked, Enter on a button.
TEST_F(ReadRecordTest, APersonReadsSearchesAndDeletesWithMouseAndKeyboard) {
    using test::Click;
    StorePages({{12, IndicatorPage(4321, 4, 1)}, {13, IndicatorPage(5555)}});
    ASSERT_TRUE(test::ShowActive(readRec));

    ASSERT_TRUE(test::TypeInto(readRec, "Edit1", QStringLiteral("12")));
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("12"));
    ASSERT_TRUE(Click(readRec, "LumColorPanel1")); // "+1"
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("13"));
    ASSERT_TRUE(Click(readRec, "LumColorPanel2")); // "-1"
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("12"));
    EXPECT_TRUE(device.RequestLog().empty());

    ASSERT_TRUE(Click(readRec, "LumColorPanel3")); // "Считать"
    EXPECT_EQ(Sent({15}), (std::vector<Request>{{15, 0, 12, 0}}));
    EXPECT_EQ(Text(readRec.LumColorPanel20), QStringLiteral("Номер: 4321"));
    EXPECT_EQ(Text(readRec.ElementPanels[0]), QStringLiteral("1  5/07/2021"));

    // The keyboard: the button under the mouse has it, Enter presses it.
    ASSERT_TRUE(test::ClickOn(*readRec.LumColorPanel1)); // "+1" to 13
    test::PressKey(Qt::Key_Return);
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("14"));

    op.type(QStringLiteral("5555"));
    ASSERT_TRUE(Click(readRec, "LumColorPanel4")); // "По идент. номеру"
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("13"));
    EXPECT_EQ(Text(readRec.LumColorPanel20), QStringLiteral("Номер: 5555"));

    op.answer(DialogResult::Ok);
    ASSERT_TRUE(Click(readRec, "LumColorPanel5")); // "Удалить"
    EXPECT_EQ(Sent({14}), (std::vector<Request>{{14, 0, 13, 0}}));
    EXPECT_TRUE(IsFreePage(PageAt(13)));

    ASSERT_TRUE(Click(readRec, "LumColorPanel6")); // "Справка"
    EXPECT_EQ(op.helpTopics, std::vector<int>{10});
    ASSERT_TRUE(Click(readRec, "LumColorPanel7")); // "Закрыть"
    EXPECT_FALSE(readRec.isVisible());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                              "Удаление записи об индикаторе в анализаторе! Вы уверены?")});
}

TEST_F(ReadRecordTest, TheWindowAndItsHelp) {
    EXPECT_EQ(readRec.windowTitle(), QStringLiteral("ReadRec"));
    EXPECT_EQ(readRec.size(), QSize(688, 403));
    EXPECT_EQ(readRec.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(readRec.Edit1->geometry(), QRect(542, 89, 104, 24));
    EXPECT_EQ(readRec.ElementPanels[0]->parentWidget(), readRec.LumColorPanel10);
    // Panel 9 is the last of the element panels, and it shares the row at y = 344 with the
    // first-thickness panel, whose right edge ends before it begins.
    EXPECT_EQ(readRec.ElementPanels[8]->geometry(), QRect(320, 344, 176, 22));
    EXPECT_EQ(readRec.LumColorPanel25->geometry(), QRect(40, 344, 232, 22));
    EXPECT_EQ(Text(readRec.LumColorPanel6), QStringLiteral("Справка"));
    EXPECT_TRUE(readRec.LumColorPanel6->isEnabled());
    readRec.LumColorPanel6Click();
    EXPECT_EQ(op.helpTopics, std::vector<int>{10});
}

} // namespace
} // namespace analyzer
