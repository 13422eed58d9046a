#pragma once

#include "programming_fixture.h"
#include "widgets/subsystem_actions.h"

#include <QWidget>

#include <functional>

namespace analyzer::test {

// A scripted operator that runs a hook once, the first time the program handles waiting events
// after the hook was set: what the person does in the middle of an operation.
struct HookedOperator : ScriptedOperator {
    void ProcessEvents() override {
        ScriptedOperator::ProcessEvents();
        if (hook) {
            auto run = std::move(hook);
            hook = nullptr;
            run();
        }
    }
    std::function<void()> hook;
};

// A main window reduced to what the actions use of it: the parent of their windows.
struct WindowOnlyHost : MainWindowHost {
    QWidget& Window() override { return window; }
    QAction* Item(QAnyStringView) const override { return nullptr; }
    void SetAnalyzerItemsEnabled(bool) override {}
    QWidget window;
};

// The programming windows over a session of their own whose operator can act mid-operation;
// the analyzer is the fixture's simulated one.
class ProgrammingWindowTest : public ProgrammingTest {
protected:
    ProgrammingWindowTest() { windowSession.link.SetPortRoots(Roots()); }

    QStringList WindowMessages() const {
        QStringList texts;
        for (const auto& m : windowOp.messages) {
            texts << m.text;
        }
        return texts;
    }

    HookedOperator windowOp;
    Session windowSession{windowOp, clock,
                          ProgramPaths::For(dir.file(QStringLiteral("analyzer")), dir.path(), {})};
};

} // namespace analyzer::test
