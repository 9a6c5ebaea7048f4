# The course played as a learner would, under its own Xvfb: the built program
# itself, libmpv's real video, clicks by xdotool and screenshots by
# ImageMagick's import (all from tools/setup.sh). The screenshots of the last
# run stay in e2e-screens/ for a person to look at.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
quiroval_require_sources(${CMAKE_CURRENT_LIST_DIR}/test_e2e.py ${CMAKE_CURRENT_LIST_DIR}/test_wayland.py)

if(NOT DEFINED QUIROVAL_SAMPLE_COURSE_SUBSET)
    set(QUIROVAL_SAMPLE_COURSE_SUBSET ${CMAKE_BINARY_DIR}/curso-subset)
endif()

# quiroval_add_program_run(name screens label timeout): tests/e2e/<name>.py
# run on the built program and the sample course, its screenshots left in
# <screens>.
function(quiroval_add_program_run name screens label timeout)
    add_test(NAME ${name}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.py
                --program $<TARGET_FILE:quiroval>
                --course ${QUIROVAL_SAMPLE_COURSE_SUBSET}
                --screens ${CMAKE_BINARY_DIR}/${screens})
    # The program and the display server each want a core of their own while
    # the videos play.
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED sample_course_subset
        LABELS "${label}"
        PROCESSORS 2
        TIMEOUT ${timeout})
endfunction()

quiroval_add_program_run(test_e2e e2e-screens x11 240)

# The course started in a Wayland session, a headless Weston with XWayland
# (tools/setup.sh installs them, and Qt's Wayland platform that Qt would
# otherwise pick): its windows on XWayland, where they can be placed. The
# screenshots stay in wayland-screens/.
quiroval_add_program_run(test_wayland wayland-screens wayland 120)
