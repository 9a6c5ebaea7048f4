# Tests of the course window, headless, on the fixture course.
add_library(quiroval_coursefixture STATIC support/coursefixture.h support/coursefixture.cpp support/recordingengine.h)
target_link_libraries(quiroval_coursefixture PUBLIC quiroval_testsupport quiroval_course)

quiroval_add_test(test_startup test_startup.cpp LIBS quiroval_coursefixture)
quiroval_add_test(test_cards test_cards.cpp LIBS quiroval_coursefixture)
quiroval_add_test(test_menu test_menu.cpp LIBS quiroval_coursefixture)
quiroval_add_test(test_phrases test_phrases.cpp LIBS quiroval_coursefixture)
quiroval_add_test(test_vocabulary test_vocabulary.cpp LIBS quiroval_coursefixture)
quiroval_add_test(test_introduction test_introduction.cpp LIBS quiroval_coursefixture)
quiroval_add_test(test_arrows test_arrows.cpp LIBS quiroval_coursefixture)
quiroval_add_test(test_zoom test_zoom.cpp support/clips.h support/clips.cpp LIBS quiroval_coursefixture)
quiroval_add_test(test_soak test_soak.cpp LIBS quiroval_coursefixture)
quiroval_add_test(test_content_folders test_content_folders.cpp support/clips.h support/clips.cpp LIBS quiroval_coursefixture)
