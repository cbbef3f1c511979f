include(GoogleTest)

# kalvio_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Every test program links the isolating main of tests/support: a private settings
# directory and the loopback-only switch are in force before the first test runs.
function(kalvio_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kalvio_test_support ${ARG_LIBS} GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "KALVIO_LOOPBACK_ONLY=1;QT_QPA_PLATFORM=offscreen")
endfunction()
