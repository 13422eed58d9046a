/*
 * Stands in for the link's display in tests by turning calls into plain data. Caption, colour and
 * find-window calls overwrite the last value and also append a line to one shared log, so a test
 * can check the final state or the sequence. Port repaints and exchange starts are only counted,
 * and the other repaints leave no trace.
 */
#pragma once

#include "link/link_view.h"

#include <QString>
#include <QStringList>

namespace analyzer::test {

// Records what the link shows: every step in order, and the panels' last state.
class RecordingLinkView final : public LinkView {
public:
    void SetPortCaption(const QString& caption) override {
        portCaption = caption;
        log << QStringLiteral("port caption ") + caption;
    }
    void SetPortFrameColor(uint32_t color) override {
        portFrameColor = color;
        log << QStringLiteral("port frame ") + ColorName(color);
    }
    void RepaintPortPanel() override { ++portRepaints; }
    void RepaintMainWindow() override {}
    void SetFindPortColor(uint32_t color) override {
        findColor = color;
        log << QStringLiteral("find colour ") + ColorName(color);
    }
    void SetFindPortCaption(const QString& caption) override {
        findCaption = caption;
        log << QStringLiteral("find caption ") + caption;
    }
    void ShowFindPort() override {
        findVisible = true;
        log << QStringLiteral("find show");
    }
    void HideFindPort() override {
        findVisible = false;
        log << QStringLiteral("find hide");
    }
    void RepaintFindPort() override {}
    void SetExchangeRunning(bool running) override {
        exchangeRunning = running;
        // Only a start is counted: true, false, true leaves exchangesStarted at 2 and the flag
        // true.
        running ? ++exchangesStarted : 0;
    }

    static QString ColorName(uint32_t color) {
        switch (color) {
        case clBlue:
            return QStringLiteral("blue");
        case clRed:
            return QStringLiteral("red");
        case clGreen:
            return QStringLiteral("green");
        case clTeal:
            return QStringLiteral("teal");
        default:
            // Other colours are logged as bare hexadecimal without a prefix, so 4660 becomes
            // "1234".
            return QString::number(color, 16);
        }
    }

    QStringList log;
    QString portCaption;
    // Teal before any call and without a log entry, so only the log tells whether the colour was
    // ever set.
    uint32_t portFrameColor = clTeal;
    int portRepaints = 0;
    uint32_t findColor = 0;
    QString findCaption;
    bool findVisible = false;
    bool exchangeRunning = false;
    int exchangesStarted = 0;
};

} // namespace analyzer::test
