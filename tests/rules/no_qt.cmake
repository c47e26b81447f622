# Fails when the library LIB refers to any Qt symbol.
execute_process(COMMAND nm --undefined-only --demangle ${LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "Q[A-Z][A-Za-z]+::[^\n]*|qt_[^\n]*" qt "${symbols}")
if(qt)
  message(FATAL_ERROR "${LIB} refers to Qt: ${qt}")
endif()
