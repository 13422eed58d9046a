#pragma once

#include "database/analyzer_fixture.h"
#include "link/protocol_identity.h"
#include "memory/dump_window.h"
#include "memory/memory_actions.h"
#include "memory/memory_map_window.h"
#include "memory/read_record_window.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace analyzer::test {

// Closes a modal window as soon as it shows, after looking at it: a test can drive the handlers
// that open windows with exec().
class CloseWhenShown : public QObject {
public:
    explicit CloseWhenShown(QDialog& dialog, std::function<void()> look = {})
        : dialog_(dialog), look_(std::move(look)) {
        dialog.installEventFilter(this);
    }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            ++shown;
            if (look_) {
                look_();
            }
            QTimer::singleShot(0, &dialog_, &QDialog::reject);
        }
        return false;
    }

private:
    QDialog& dialog_;
    std::function<void()> look_;
};

// A record page: an indicator with its number, element count byte and the activation dates of
// its first elements (one a year from 2021).
inline RecordPage IndicatorPage(uint32_t number, uint8_t count = 4, int activated = 0,
                                uint16_t firstThickness = 0) {
    RecordPage page{};
    page[0] = 20, page[1] = 6, page[2] = 1;
    for (int n = 1; n <= activated; ++n) {
        page[static_cast<size_t>(3 * n)] = static_cast<uint8_t>(20 + n);
        page[static_cast<size_t>(3 * n + 1)] = 7;
        page[static_cast<size_t>(3 * n + 2)] = 5;
    }
    page[48] = static_cast<uint8_t>(number >> 16);
    page[49] = static_cast<uint8_t>(number >> 8);
    page[50] = static_cast<uint8_t>(number);
    page[51] = count;
    page[52] = 0x00, page[53] = 0xC8;
    page[54] = 19, page[55] = 12, page[56] = 25;
    page[57] = static_cast<uint8_t>(firstThickness >> 8);
    page[58] = static_cast<uint8_t>(firstThickness);
    page[60] = firstThickness != 0 ? 50 : 0;
    return page;
}

// The main window as the memory windows' parent, and nothing more.
class TestHost final : public MainWindowHost {
public:
    QWidget& Window() override { return window; }
    QAction* Item(QAnyStringView) const override { return nullptr; }
    void SetAnalyzerItemsEnabled(bool) override {}

    QWidget window;
};

// The memory windows over a session whose analyzer is the simulator, as the main window makes
// them.
struct MemoryFixture : ::testing::Test, AnalyzerFixture {
    TestHost host;
    uint32_t selectedIdNumber = 0;
    MemoryActions actions{MemoryContext{session.link, op, clock, session.memory,
                                        [this] {
                                            return selectedIdNumber;
                                        }},
                          host};
    TDumpInfo& dump = *actions.DumpInfo;
    TFmap& map = *actions.Fmap;
    TReadRec& readRec = *actions.ReadRec;

    // Every test starts with the analyzer found on its port, as after the first exchange of a
    // run; what the search sent and showed is forgotten. The search's identification allows
    // the simulator 50 ms to answer, which a machine under heavy load can miss: it is tried
    // again then, so that the tests look at the memory windows and not at the load.
    void SetUp() override {
        for (int attempt = 0; attempt < 5 && session.link.FoundPort() == 0; ++attempt) {
            ReadSerialNumber(session.link);
            session.link.TakeLinkError();
        }
        ASSERT_NE(session.link.FoundPort(), 0)
            << Messages().join(QStringLiteral(" | ")).toStdString();
        device.ClearLog();
        op.messages.clear();
        op.statuses.clear();
    }

    QString LastStatus() const { return op.statuses.isEmpty() ? QString() : op.statuses.last(); }
    QString LastMessage() const {
        return op.messages.empty() ? QString() : op.messages.back().text;
    }

    // The message texts shown so far, in order.
    QStringList Messages() const {
        QStringList texts;
        for (const auto& m : op.messages) {
            texts.append(m.text);
        }
        return texts;
    }
};

} // namespace analyzer::test
