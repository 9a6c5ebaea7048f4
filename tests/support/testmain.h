#pragma once
// Shared set-up of the test programs: the font substitutes and mpv's
// numeric locale.
#include <QApplication>
#include <QTest>

namespace testsupport {

// Call right after the QApplication exists.
void prepareApplication();

}  // namespace testsupport

// QTEST_MAIN with the shared preparation.
#define QUIROVAL_TEST_MAIN(TestClass)                        \
    int main(int argc, char** argv)                          \
    {                                                        \
        QApplication app(argc, argv);                        \
        testsupport::prepareApplication();                   \
        TestClass tc;                                        \
        QTEST_SET_MAIN_SOURCE_PATH                           \
        return QTest::qExec(&tc, argc, argv);                \
    }
