#include "tests/support/testmain.h"

#include "platform/controls.h"

#include <clocale>

namespace testsupport {

void prepareApplication()
{
    platform::installFontSubstitutes();
    // libmpv refuses to start unless numbers are read the C way; QApplication
    // has just set the locale from the environment.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace testsupport
