# The frame's widgets against the window's own, on the offscreen platform.
add_executable(web_widgets_test ${_web}/widgets_test.cpp)
set_target_properties(web_widgets_test PROPERTIES AUTOMOC ON)
target_link_libraries(web_widgets_test PRIVATE web_frame window Qt6::Test)
add_test(NAME web.widgets COMMAND web_widgets_test)
set_tests_properties(web.widgets PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60)
