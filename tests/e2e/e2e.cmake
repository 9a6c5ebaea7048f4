# The course played as a learner would, under its own Xvfb: the built program
# itself, libmpv's real video, clicks by xdotool and screenshots by
# ImageMagick's import (all from tools/setup.sh). The screenshots of the last
# run stay in e2e-screens/ for a person to look at.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
quiroval_require_sources(${CMAKE_CURRENT_LIST_DIR}/test_e2e.py ${CMAKE_CURRENT_LIST_DIR}/test_wayland.py)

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

# The course started in a Wayland session, a headless Weston with XWayland
# (tools/setup.sh installs them, and Qt's Wayland platform that Qt would
# otherwise pick): its windows on XWayland, where they can be placed. The
# screenshots stay in wayland-screens/.
add_test(NAME test_wayland
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_wayland.py
            --program $<TARGET_FILE:quiroval>
            --course ${QUIROVAL_SAMPLE_COURSE_SUBSET}
            --screens ${CMAKE_BINARY_DIR}/wayland-screens)
set_tests_properties(test_wayland PROPERTIES
    FIXTURES_REQUIRED sample_course_subset
    LABELS "wayland"
    PROCESSORS 2
    TIMEOUT 120)
