# The frame's drawn layer against the window's own drawing, on the offscreen platform.
add_executable(web.drawn_test ${_web}/drawn_test.cpp)
set_target_properties(web.drawn_test PROPERTIES AUTOMOC ON)
target_link_libraries(web.drawn_test PRIVATE web_frame window Qt6::Test)
add_test(NAME web.drawn COMMAND web.drawn_test)
set_tests_properties(web.drawn PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
