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
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Header-only libraries (toml++, CLI11, nlohmann-json) are the same for every system, so the build
# machine's copies serve (cpp-httplib is not header-only there: see src/preview/CMakeLists.txt). The compiler must not see the rest of /usr/include, which
# holds the build machine's C library: only these are linked into a tree of their own, searched
# for headers and package files like the MinGW tree.
set(TARSEL_HEADER_ONLY_ROOT ${CMAKE_BINARY_DIR}/header-only)
foreach(entry include/toml++ include/CLI include/nlohmann
              share/cmake/nlohmann_json share/cmake/CLI11
              lib/cmake/tomlplusplus lib/cmake/CLI11)
  if(EXISTS /usr/${entry} AND NOT EXISTS ${TARSEL_HEADER_ONLY_ROOT}/usr/${entry})
    get_filename_component(parent ${TARSEL_HEADER_ONLY_ROOT}/usr/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK /usr/${entry} ${TARSEL_HEADER_ONLY_ROOT}/usr/${entry} SYMBOLIC)
  endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH ${TARSEL_HEADER_ONLY_ROOT})
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${TARSEL_HEADER_ONLY_ROOT}/usr/include)
