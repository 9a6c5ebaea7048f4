# The content reader under libFuzzer, for a bounded time. The fuzzer is its
# own clang project (tests/fuzz/CMakeLists.txt), configured and built inside
# this build tree by the first test and run by the second; a crash, a hang or
# a failed check fails the run, and the input is kept in fuzz/artifacts/.
# QUIROVAL_FUZZ=ON builds it with everything else, for longer runs by hand.
quiroval_require_sources(${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt ${CMAKE_CURRENT_LIST_DIR}/fuzz_content.cpp)
find_program(QUIROVAL_CLANGXX NAMES clang++ clang++-14)
if(NOT QUIROVAL_CLANGXX)
    message(STATUS "clang++ not found: the content-reader fuzzer is left out")
    return()
endif()

set(_fuzz_src ${CMAKE_CURRENT_LIST_DIR})
set(_fuzz_bin ${CMAKE_BINARY_DIR}/fuzz)
# Inputs found in earlier runs stay in the build tree; the seeds are committed.
file(MAKE_DIRECTORY ${_fuzz_bin}/corpus ${_fuzz_bin}/artifacts)
set(_fuzz_build_command
    ${CMAKE_CTEST_COMMAND} --build-and-test ${_fuzz_src} ${_fuzz_bin}
    --build-generator ${CMAKE_GENERATOR} --build-makeprogram ${CMAKE_MAKE_PROGRAM} --build-noclean
    --build-options -DCMAKE_CXX_COMPILER=${QUIROVAL_CLANGXX} -DQt6_DIR=${Qt6_DIR})

add_test(NAME fuzz_content_build COMMAND ${_fuzz_build_command})
set_tests_properties(fuzz_content_build PROPERTIES FIXTURES_SETUP fuzz_content LABELS "fuzz" TIMEOUT 300)

add_test(NAME test_fuzz_content
    COMMAND ${_fuzz_bin}/fuzz_content -max_total_time=60 -timeout=5 -max_len=8192
            -artifact_prefix=${_fuzz_bin}/artifacts/ -print_final_stats=1
            ${_fuzz_bin}/corpus ${_fuzz_src}/corpus)
set_tests_properties(test_fuzz_content PROPERTIES FIXTURES_REQUIRED fuzz_content LABELS "fuzz" TIMEOUT 180)

if(QUIROVAL_FUZZ)
    add_custom_target(fuzz_content ALL COMMAND ${_fuzz_build_command} COMMENT "Content-reader fuzzer" VERBATIM)
endif()
