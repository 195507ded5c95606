# veldran_add_suite(name [WORKING_DIRECTORY dir] [WINDOWS]
#                   [TARGET executable] [FILTER gtest-filter])
#
# Adds the GoogleTest executable target `name` to CTest through
# run-suite.sh: the suite passes only when GoogleTest reports that it
# finished, so a crash that Wine ends with code 0 fails it. The companion
# test `name_skipped` runs after it, lists the tests that the run skipped
# and shows as "Skipped" in CTest's summary when there are any.
#
# WINDOWS: the suite shows windows. Windows of one Wine desktop take
# activation and focus from each other across processes, so such suites
# take turns on the desktop.
#
# TARGET and FILTER: the entry runs only the tests of another suite's
# executable that the filter names, so that a part that takes long (the
# crash-restart loops) has its own time limit and report.
function(veldran_add_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 _suite "WINDOWS" "WORKING_DIRECTORY;TARGET;FILTER" "")
  if(NOT _suite_WORKING_DIRECTORY)
    set(_suite_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  if(NOT _suite_TARGET)
    set(_suite_TARGET ${name})
  endif()
  set(_filter)
  if(_suite_FILTER)
    set(_filter "--gtest_filter=${_suite_FILTER}")
  endif()
  set(_report "${CMAKE_CURRENT_BINARY_DIR}/${name}.xml")
  set(_runner "${CMAKE_SOURCE_DIR}/cmake/run-suite.sh")
  add_test(NAME ${name}
    COMMAND bash "${_runner}" run "${CMAKE_BINARY_DIR}/wine-run" "${_report}" $<TARGET_FILE:${_suite_TARGET}>
            --gtest_color=no ${_filter}
    WORKING_DIRECTORY "${_suite_WORKING_DIRECTORY}")
  add_test(NAME ${name}_skipped COMMAND bash "${_runner}" skips "${_report}")
  set_tests_properties(${name}_skipped PROPERTIES DEPENDS ${name} SKIP_RETURN_CODE 77)
  if(_suite_WINDOWS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop)
  endif()
endfunction()
