# Cross-builds the Windows program on Linux: MinGW-w64 for x86-64 with POSIX threads
# (std::thread and std::mutex come from winpthreads), the C and C++ runtimes linked in
# statically, so the .exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KALVIO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KALVIO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALVIO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KALVIO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KALVIO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs built here run under Wine when ctest or the build asks one to, through a
# wrapper that ends with the program, not with the last of Wine's helpers.
find_program(KALVIO_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(KALVIO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/exec ${KALVIO_WINE})
endif()
