include(GoogleTest)

# kalvio_add_test(<name> SOURCES <files...> [LINUX_SOURCES <files...>] [WINDOWS_SOURCES <files...>]
#                 LIBS <targets...> [ALONE])
# Every test program links the isolating main of tests/support: a private settings
# directory and the loopback-only switch are in force before the first test runs.
# LINUX_SOURCES need Linux itself (fork, pseudo-terminals made in-process, network
# namespaces): the Windows build leaves them out, and a program with nothing else is
# not built there. WINDOWS_SOURCES speak to Windows itself (the registry's own calls) and
# are built for Windows only. ALONE: the program's cases play a serial line in real time,
# where a unit answers within milliseconds; each runs with no other test beside it, so a
# loaded machine (two cores under a sanitizer) does not make a sound unit miss its window.
function(kalvio_add_test name)
  cmake_parse_arguments(ARG "ALONE" "" "SOURCES;LINUX_SOURCES;WINDOWS_SOURCES;LIBS" ${ARGN})
  if(WIN32)
    if(NOT ARG_SOURCES AND NOT ARG_WINDOWS_SOURCES)
      return()
    endif()
    add_executable(${name} ${ARG_SOURCES} ${ARG_WINDOWS_SOURCES})
    target_link_libraries(${name} PRIVATE kalvio_test_support ${ARG_LIBS} GTest::gmock)
    # Windows sources sit in a win32/ folder beside the program's shared headers.
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    # One test per program under Wine: listing the cases first would start Wine twice.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "KALVIO_LOOPBACK_ONLY=1" LABELS windows)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES} ${ARG_LINUX_SOURCES})
  target_link_libraries(${name} PRIVATE kalvio_test_support ${ARG_LIBS} GTest::gmock)
  set(alone "")
  if(ARG_ALONE)
    set(alone RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "KALVIO_LOOPBACK_ONLY=1" ${alone})
endfunction()
