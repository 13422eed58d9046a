#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// The main of the test programs that link analyzer_core alone: no widgets, no screen.
int main(int argc, char** argv) {
    // The simulated analyzers of the tests, in this process and in the processes it starts, answer
    // like devices of their own however loaded the machine is.
    setenv("ANALYZER_SIM_REALTIME", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
