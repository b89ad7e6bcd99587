# SPDX-License-Identifier: GPL-3.0-or-later
# ringwald_add_gtest(<prefix> <name> SOURCES ... LIBS ...)
# Makes one GoogleTest executable and registers its cases with CTest as <prefix>.<Suite>.<Case>,
# so that `ctest -R engine` runs the engine's suites.
function(ringwald_add_gtest prefix name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ringwald_test_support GTest::gtest
    GTest::gtest_main ringwald_warnings)
  gtest_discover_tests(${name} TEST_PREFIX "${prefix}." DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "RINGWALD_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# ringwald_add_qtest(<name> SOURCES ... LIBS ...)
# Makes one QtTest executable run on the offscreen platform, registered as gui.<name>.
# Every test program reaches the shared helpers as "tests/<folder>/<file>.h".
function(ringwald_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ringwald_test_support Qt6::Test ringwald_warnings)
  ringwald_qt_target(${name})
  add_test(NAME gui.${name} COMMAND ${name})
  set_tests_properties(gui.${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RINGWALD_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
