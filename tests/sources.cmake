# The site's source pages: the lexer, the keywords shared with the editor's grammar, and the pages
# the export writes with them. The browser's side is browser.sources_site below.
if(NOT TARGET tarselsources)
  return()
endif()
add_executable(tarsel_sources_tests sources/code_lexer_test.cc sources/keywords_test.cc
                                    sources/source_pages_test.cc support/temp_folder.cc)
target_include_directories(tarsel_sources_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tarsel_sources_tests PRIVATE tarselsources GTest::gtest GTest::gtest_main)
target_compile_definitions(tarsel_sources_tests PRIVATE TARSEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
tarsel_warnings(tarsel_sources_tests)
# GCC 12 with the sanitizers takes std::regex's own states for uninitialised (a false alarm in
# the standard library's header); the keyword test reads the editor's grammar with a regex.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set_source_files_properties(sources/keywords_test.cc PROPERTIES COMPILE_OPTIONS
                              -Wno-maybe-uninitialized)
endif()
gtest_discover_tests(tarsel_sources_tests TEST_PREFIX sources. DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 120)

# The source pages in headless Chromium, from disk.
find_program(BASH_PROGRAM bash REQUIRED)
add_test(NAME browser.sources_site
         COMMAND ${BASH_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/browser/sources_site.sh
                 $<TARGET_FILE:tarseldoc> ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/browser/sources_site
                 ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(browser.sources_site PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
