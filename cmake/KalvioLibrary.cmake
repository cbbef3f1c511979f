# kalvio_add_library(<name> SOURCES <files...> [DEPENDS <targets...>] [PRIVATE_DEPENDS <targets...>]
#                    [INCLUDE_ROOT <folder>] [WHOLE])
# A static library of the tool. Its headers are included by their path under src/
# ("link/Frame.h"), or under INCLUDE_ROOT; what it uses is stated once, here.
# WHOLE links every object of it into each program, for files nothing calls that only
# register what they hold.
function(kalvio_add_library name)
  cmake_parse_arguments(ARG "WHOLE" "INCLUDE_ROOT" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT ${PROJECT_SOURCE_DIR}/src)
  endif()
  set(archive ${name})
  if(ARG_WHOLE)
    set(archive ${name}_archive)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${archive}>")
  endif()
  add_library(${archive} STATIC ${ARG_SOURCES})
  target_include_directories(${archive} PUBLIC ${ARG_INCLUDE_ROOT})
  target_link_libraries(${archive} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()
