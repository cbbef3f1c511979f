# kalvio_windows_version(<target> <description>): the Windows program <target> carries the
# project's version and <description> in its version resource. Nothing elsewhere.
function(kalvio_windows_version target description)
  if(NOT WIN32)
    return()
  endif()
  set(version_target ${target})
  set(version_description "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
