#pragma once
// Shared set-up of the test programs: the font substitutes and mpv's
// numeric locale.
#include <QApplication>
#include <QTest>

#include <clocale>

namespace testsupport {

// Call right after the QApplication exists.
void prepareApplication();

// While it lives, numbers are read the way of "C.utf8", not of "C": libmpv
// refuses to start. ok() is false where the system has no such locale.
class NumericLocaleNotC {
public:
    NumericLocaleNotC() : ok_(std::setlocale(LC_NUMERIC, "C.utf8") != nullptr) {}
    ~NumericLocaleNotC() { std::setlocale(LC_NUMERIC, "C"); }
    NumericLocaleNotC(const NumericLocaleNotC&) = delete;
    NumericLocaleNotC& operator=(const NumericLocaleNotC&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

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
