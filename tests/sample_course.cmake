# The bundled sample course, made by tools/make_sample_course.py into the build
# tree (never into the sources). `cmake --build . --target sample_course` makes
# the full course in curso/; the tests make and check the smaller subset in
# curso-subset/. Tests that need content can require the fixture
# sample_course_subset and run in ${QUIROVAL_SAMPLE_COURSE_SUBSET}.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(QUIROVAL_SAMPLE_COURSE ${CMAKE_BINARY_DIR}/curso)
set(QUIROVAL_SAMPLE_COURSE_SUBSET ${CMAKE_BINARY_DIR}/curso-subset)
set(_maker ${CMAKE_SOURCE_DIR}/tools/make_sample_course.py)
set(_checker ${CMAKE_SOURCE_DIR}/tools/check_course.py)
quiroval_require_sources(${_maker} ${_checker} ${CMAKE_CURRENT_SOURCE_DIR}/test_check_course.py)

# The maker skips its work when the folder is already complete for the same
# options and the same generator, so the target can run on every request.
add_custom_target(sample_course
    COMMAND ${Python3_EXECUTABLE} ${_maker} ${QUIROVAL_SAMPLE_COURSE}
    COMMAND ${Python3_EXECUTABLE} ${_checker} ${QUIROVAL_SAMPLE_COURSE}
    COMMENT "Sample course in ${QUIROVAL_SAMPLE_COURSE}"
    USES_TERMINAL
    VERBATIM)

add_test(NAME sample_course_subset
    COMMAND ${Python3_EXECUTABLE} ${_maker} ${QUIROVAL_SAMPLE_COURSE_SUBSET} --subset)
set_tests_properties(sample_course_subset PROPERTIES
    FIXTURES_SETUP sample_course_subset LABELS "content" TIMEOUT 600)

add_test(NAME test_sample_course
    COMMAND ${Python3_EXECUTABLE} ${_checker} ${QUIROVAL_SAMPLE_COURSE_SUBSET} --subset)
set_tests_properties(test_sample_course PROPERTIES
    FIXTURES_REQUIRED sample_course_subset LABELS "content" TIMEOUT 120)

# The checker itself, on stand-in courses with one fault each.
add_test(NAME test_check_course
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/test_check_course.py)
set_tests_properties(test_check_course PROPERTIES LABELS "content" TIMEOUT 120)
