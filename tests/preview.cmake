# The live preview: exports that follow their files, the server, and the serve command.
if(NOT TARGET tarselpreview)
  return()
endif()
file(GLOB TARSEL_PREVIEW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/preview/*.cc)
add_executable(tarsel_preview_tests ${TARSEL_PREVIEW_TEST_SOURCES}
               ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_folder.cc)
if(WIN32)
  target_sources(tarsel_preview_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/run_process.cc)
endif()
target_include_directories(tarsel_preview_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
if(WIN32)
  add_library(PkgConfig::TARSEL_TEST_HTTPLIB ALIAS tarsel_httplib)  # see src/preview
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TARSEL_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
target_link_libraries(tarsel_preview_tests PRIVATE tarselcli PkgConfig::TARSEL_TEST_HTTPLIB
                      GTest::gtest GTest::gtest_main)
tarsel_warnings(tarsel_preview_tests)
# GCC 12 with the sanitizers takes std::regex inside cpp-httplib for a read of uninitialised
# memory (a false alarm of its -Wmaybe-uninitialized), which would stop the sanitizer build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tarsel_preview_tests PRIVATE -Wno-maybe-uninitialized)
endif()
target_compile_definitions(tarsel_preview_tests PRIVATE
  TARSELDOC_EXE="${TARSEL_TEST_DRIVE}$<TARGET_FILE:tarseldoc>"
  TARSEL_SOURCE_DIR="${TARSEL_TEST_DRIVE}${CMAKE_SOURCE_DIR}")
add_dependencies(tarsel_preview_tests tarseldoc)
if(CMAKE_CROSSCOMPILING)
  # Listing the tests would run the program at build time, which the build machine cannot.
  add_test(NAME tarsel_preview_tests COMMAND tarsel_preview_tests)
else()
  # The servers take ports counted up from the default one: two tests at once could take the port
  # that the other has just let go of, so they run one after another.
  gtest_discover_tests(tarsel_preview_tests TEST_PREFIX "preview."
                       DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS preview
                       RESOURCE_LOCK preview_ports)
endif()
