# The course played as a learner would, under its own Xvfb: the built program
# itself, libmpv's real video, clicks by xdotool and screenshots by
# ImageMagick's import (all from tools/setup.sh). The screenshots of the last
# run stay in e2e-screens/ for a person to look at.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

if(NOT DEFINED QUIROVAL_SAMPLE_COURSE_SUBSET)
    set(QUIROVAL_SAMPLE_COURSE_SUBSET ${CMAKE_BINARY_DIR}/curso-subset)
endif()

add_test(NAME test_e2e
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_e2e.py
            --program $<TARGET_FILE:quiroval>
            --course ${QUIROVAL_SAMPLE_COURSE_SUBSET}
            --screens ${CMAKE_BINARY_DIR}/e2e-screens)
# The program and the X server each want a core of their own while the
# videos play.
set_tests_properties(test_e2e PROPERTIES
    FIXTURES_REQUIRED sample_course_subset
    LABELS "x11"
    PROCESSORS 2
    TIMEOUT 240)
