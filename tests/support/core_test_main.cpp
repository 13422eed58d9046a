#include <QCoreApplication>

#include <gtest/gtest.h>

// The main of the test programs that link analyzer_core alone: no widgets, no screen.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
