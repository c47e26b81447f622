# The page's session, natively.
add_executable(web_session_tests ${_web}/session_test.cpp)
target_link_libraries(web_session_tests PRIVATE web_session pirunamo_text_libraries GTest::gtest_main)
gtest_discover_tests(web_session_tests)
