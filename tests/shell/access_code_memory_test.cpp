// An access code typed into the program is not left in its memory once it was checked, and no
// core file can take the program's memory with it.
#include "app/access_codes.h"
#include "programming/programming_window.h"
#include "shell/main_window.h"
#include "support/process_memory.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "util/secret_text.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <unistd.h>

namespace analyzer {
namespace {

// The code's seven digits, each XOR the search's mask, so that the test holds no clear copy of
// its own: "9073164", digits unlikely to stand side by side by chance.
constexpr std::array<uint8_t, 7> MaskedDigits{'9' ^ 0xA5, '0' ^ 0xA5, '7' ^ 0xA5, '3' ^ 0xA5,
                                              '1' ^ 0xA5, '6' ^ 0xA5, '4' ^ 0xA5};
static_assert(test::MaskedBytes::Mask == 0xA5);

char Digit(size_t i) {
    return static_cast<char>(MaskedDigits[i] ^ test::MaskedBytes::Mask);
}

// The code as a string; the caller wipes it.
QString CodeText() {
    QString text;
    for (size_t i = 0; i < MaskedDigits.size(); ++i) {
        text += QLatin1Char(Digit(i));
    }
    return text;
}

// The code in UTF-8 (the bytes the check hashes) and in UTF-16 (a QString's).
test::MaskedBytes Utf8Form() {
    return {std::vector<uint8_t>(MaskedDigits.begin(), MaskedDigits.end())};
}
test::MaskedBytes Utf16Form() {
    test::MaskedBytes form;
    for (const uint8_t digit : MaskedDigits) {
        form.masked.push_back(digit);
        form.masked.push_back(0 ^ test::MaskedBytes::Mask);
    }
    return form;
}

void ExpectCodeNowhere(const char* after) {
    EXPECT_TRUE(test::FindInProcessMemory(Utf8Form()).empty()) << "UTF-8 copy " << after;
    EXPECT_TRUE(test::FindInProcessMemory(Utf16Form()).empty()) << "UTF-16 copy " << after;
}

// Types the code key by key into the box that is up, into its widget that gets the keyboard,
// and Enter.
void TypeCodeIntoTheBox() {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    QWidget* field = box->focusWidget();
    ASSERT_NE(field, nullptr);
    for (size_t i = 0; i < MaskedDigits.size(); ++i) {
        QTest::keyClick(field, Digit(i));
    }
    QTest::keyClick(field, Qt::Key_Return);
}

class AccessCodeMemory : public ::testing::Test {
protected:
    AccessCodeMemory() { window.SetUnattended(true); }

    void StoreCode(AccessCode which) {
        QString code = CodeText();
        ASSERT_TRUE(
            AccessCodeStore(window.session().paths.AccessCodesPath).Set(which, code, nullptr));
        WipeText(code);
    }

    test::TempProgramDir dir;
    test::TestClock clock;
    TMain window{clock, ProgramPaths::For(dir.file("analyzer"), dir.path(), "")};
};

// The search finds a copy where there is one, and WipeText leaves none.
TEST_F(AccessCodeMemory, TheSearchFindsACopyAndWipingRemovesIt) {
    QString copy = CodeText();
    QByteArray bytes = copy.toUtf8();
    EXPECT_FALSE(test::FindInProcessMemory(Utf16Form()).empty());
    EXPECT_FALSE(test::FindInProcessMemory(Utf8Form()).empty());
    QString shared = copy; // one buffer, wiped for both
    WipeText(copy);
    WipeBytes(bytes);
    EXPECT_TRUE(shared.isEmpty() || shared.at(0) == QChar());
    shared = QString();
    ExpectCodeNowhere("after wiping");
}

TEST_F(AccessCodeMemory, TheServiceCodeTypedIntoTheBoxIsGoneOnceChecked) {
    StoreCode(AccessCode::Service);
    ExpectCodeNowhere("after it was set");
    QTimer::singleShot(0, &window, [] { TypeCodeIntoTheBox(); });
    window.Item("MenuItem29")->trigger(); // "Ввести пароль доступа"
    EXPECT_TRUE(window.session().service.ServiceAccessGranted);
    QApplication::processEvents();
    ExpectCodeNowhere("after the check");
}

TEST_F(AccessCodeMemory, TheProgrammingCodeTypedIntoTheBoxIsGoneOnceChecked) {
    StoreCode(AccessCode::Programming);
    auto* prog = window.findChild<TProg*>();
    ASSERT_NE(prog, nullptr);
    bool opened = false;
    QTimer::singleShot(0, &window, [&] {
        QTimer::singleShot(0, &window, [&] {
            opened = QApplication::activeModalWidget() == prog;
            prog->LumColorPanel1Click();
        });
        TypeCodeIntoTheBox();
    });
    window.Item("MenuItem31")->trigger(); // "Программирование ИКП"
    EXPECT_TRUE(opened);
    QApplication::processEvents();
    ExpectCodeNowhere("after the check");
}

// analyzer --set-access-code reads the code from its standard input, twice.
TEST_F(AccessCodeMemory, TheCodeSetFromTheTerminalIsGoneOnceStored) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    {
        std::array<char, 16> lines{};
        for (size_t i = 0; i < MaskedDigits.size(); ++i) {
            lines[i] = lines[MaskedDigits.size() + 1 + i] = Digit(i);
        }
        lines[MaskedDigits.size()] = lines[2 * MaskedDigits.size() + 1] = '\n';
        ASSERT_EQ(::write(pipeFds[1], lines.data(), 2 * MaskedDigits.size() + 2),
                  static_cast<ssize_t>(2 * MaskedDigits.size() + 2));
        WipeMemory(lines.data(), lines.size());
    }
    ::close(pipeFds[1]);
    const int savedInput = ::dup(STDIN_FILENO);
    ::dup2(pipeFds[0], STDIN_FILENO);
    ::close(pipeFds[0]);
    const AccessCodeStore store(window.session().paths.AccessCodesPath);
    const int exitCode = SetAccessCodeFromTerminal(store, QStringLiteral("service"));
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(store.IsSet(AccessCode::Service));
    ExpectCodeNowhere("after it was stored");
}

} // namespace
} // namespace analyzer
