# Cross-building tarseldoc.exe for 64-bit Windows with Debian's MinGW-w64 compiler
# (g++-mingw-w64-x86-64-posix: the POSIX thread model, which std::thread and std::mutex need).
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# scripts/build-windows does this and packs the zip.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARSEL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARSEL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARSEL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TARSEL_MINGW_PREFIX}-windres)

# Libraries and packages come from the MinGW tree only; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TARSEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Header-only libraries (toml++, CLI11, nlohmann-json, cpp-httplib) are the same for every
# system: the build machine's /usr/include holds them.
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
