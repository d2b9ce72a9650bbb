# The Windows command line (cmake/mingw-w64.cmake, scripts/build-windows): one tarseldoc.exe that
# needs no DLL beside it, writing standard output byte for byte as on Linux.

# The C++ runtime, libgcc and the thread library linked in, so only system DLLs are imported.
target_link_options(tarseldoc PRIVATE -static)
add_link_options(-static)  # the programs defined after this point: the tests
# Standard input, output and error in binary mode: no LF becomes CR LF on the way out.
target_sources(tarseldoc PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/windows_binary_stdio.cc)
# The wide-character calls, and Windows 7 as the oldest system whose calls the disk uses.
target_compile_definitions(tarselcore PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                             _WIN32_WINNT=0x0601)
# The preview's pieces in src/platform: sockets (winsock), the browser (the shell, through COM).
target_link_libraries(tarselcore PUBLIC ws2_32 shell32 ole32)
