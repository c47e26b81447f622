# The page in each browser engine (Chromium, Firefox ESR, WebKitGTK; tests/web/browsers.py), served from
# the site this build made through the web preset (web/CMakeLists.txt), on a display of each test's
# own and the tests' sound server, beside the desktop game where a test compares the two. Each test is
# named web.TEST.ENGINE.
include(ExternalProject)
ExternalProject_Get_Property(web_site BINARY_DIR)
set(PIRUNAMO_WEB_SITE ${BINARY_DIR}/site)
set(_web ${CMAKE_CURRENT_LIST_DIR})
set(_close ${PROJECT_SOURCE_DIR}/tests/services/close_window.py)

# pirunamo_browser_test(TEST TIMEOUT COMMAND...): the test once in each engine. Chromium and Firefox
# run headless; WebKitGTK's window, and the desktop window where a test compares the two, are on the
# test's own display, so every test runs beside others.
# A WebKitGTK test runs again, up to three runs, while the engine's own page process crashes
# (webkit_again.py).
function(pirunamo_browser_test test timeout)
  foreach(engine chromium firefox webkit)
    set(_again "")
    if(engine STREQUAL "webkit")
      set(_again ${PIRUNAMO_PYTHON} ${_web}/webkit_again.py)
    endif()
    pirunamo_with_services(web.${test}.${engine} ${CMAKE_COMMAND} -E env PIRUNAMO_BROWSER=${engine} ${_again} ${ARGN})
    # The longest tests start first, where a fresh build has no timings of its own to go by.
    set_tests_properties(web.${test}.${engine} PROPERTIES TIMEOUT ${timeout} COST ${timeout})
  endforeach()
endfunction()

pirunamo_browser_test(played_game 300
  ${PIRUNAMO_PYTHON} ${_web}/played_game.py ${PIRUNAMO_WEB_SITE} $<TARGET_FILE:pirunamo-sim> 4)
pirunamo_browser_test(cues 300 ${PIRUNAMO_PYTHON} ${_web}/cues.py ${PIRUNAMO_WEB_SITE} 4)
pirunamo_browser_test(same_pixels 480
  ${PIRUNAMO_PYTHON} ${_web}/same_pixels.py ${PIRUNAMO_WEB_SITE} $<TARGET_FILE:pirunamo> 6)
pirunamo_browser_test(keyboard 120 ${PIRUNAMO_PYTHON} ${_web}/keyboard.py ${PIRUNAMO_WEB_SITE})
pirunamo_browser_test(hidden 120
  ${PIRUNAMO_PYTHON} ${_web}/hidden.py ${PIRUNAMO_WEB_SITE} $<TARGET_FILE:pirunamo-sim>)
pirunamo_browser_test(size 180 ${PIRUNAMO_PYTHON} ${_web}/size.py ${PIRUNAMO_WEB_SITE}
  ${CMAKE_CURRENT_BINARY_DIR}/web-shots)
# Tick gaps are timed, and cues heard from the shared sink must come whole, so nothing else runs
# beside either: a busy machine starves the engine's sound thread and the sink drops what comes late.
pirunamo_browser_test(first_input 120 ${PIRUNAMO_PYTHON} ${_web}/first_input.py ${PIRUNAMO_WEB_SITE})
foreach(engine chromium firefox webkit)
  set_tests_properties(web.first_input.${engine} web.cues.${engine} PROPERTIES RUN_SERIAL TRUE)
endforeach()
pirunamo_browser_test(replays 300 ${PIRUNAMO_PYTHON} ${_web}/replays.py ${PIRUNAMO_WEB_SITE}
  $<TARGET_FILE:pirunamo> $<TARGET_FILE:pirunamo-sim> ${_close})
pirunamo_browser_test(hostile 300
  ${PIRUNAMO_PYTHON} ${_web}/hostile.py ${PIRUNAMO_WEB_SITE} $<TARGET_FILE:pirunamo-sim>)
pirunamo_browser_test(offline 300 ${PIRUNAMO_PYTHON} ${_web}/offline.py ${PIRUNAMO_WEB_SITE})
