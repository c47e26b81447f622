# The page in headless Chromium, served from the site this build made through the web preset
# (web/CMakeLists.txt), beside the desktop game on the tests' display where a test compares the two.
include(ExternalProject)
ExternalProject_Get_Property(web_site BINARY_DIR)
set(PIRUNAMO_WEB_SITE ${BINARY_DIR}/site)
set(_web ${CMAKE_CURRENT_LIST_DIR})

add_test(NAME web.played_game COMMAND ${PIRUNAMO_PYTHON} ${_web}/played_game.py ${PIRUNAMO_WEB_SITE}
  $<TARGET_FILE:pirunamo-sim> 4)
set_tests_properties(web.played_game PROPERTIES TIMEOUT 300 RESOURCE_LOCK browser)

add_test(NAME web.cues COMMAND ${PIRUNAMO_PYTHON} ${_web}/cues.py ${PIRUNAMO_WEB_SITE} 4)
set_tests_properties(web.cues PROPERTIES TIMEOUT 300 RESOURCE_LOCK browser)

pirunamo_with_services(web.same_pixels ${PIRUNAMO_PYTHON} ${_web}/same_pixels.py ${PIRUNAMO_WEB_SITE}
  $<TARGET_FILE:pirunamo> 6)
set_tests_properties(web.same_pixels PROPERTIES TIMEOUT 480 RESOURCE_LOCK "display;browser")

pirunamo_with_services(web.replays ${PIRUNAMO_PYTHON} ${_web}/replays.py ${PIRUNAMO_WEB_SITE}
  $<TARGET_FILE:pirunamo> $<TARGET_FILE:pirunamo-sim> ${PROJECT_SOURCE_DIR}/tests/services/close_window.py)
set_tests_properties(web.replays PROPERTIES TIMEOUT 300 RESOURCE_LOCK "display;browser")


