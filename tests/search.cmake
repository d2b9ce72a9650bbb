# The site's search: the index the search box loads. The browser's side of it is in
# tests/browser.cmake (browser.search_site).
if(NOT TARGET tarselsearch)
  return()
endif()
find_package(nlohmann_json 3 REQUIRED)
# The index on its own, read back with a JSON reader; the search's export tests (anchors, links
# in comments, the add-on) are in tarsel_tests.
add_executable(tarsel_search_tests search/search_index_test.cc)
target_include_directories(tarsel_search_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tarsel_search_tests PRIVATE tarselsearch nlohmann_json::nlohmann_json
                      GTest::gtest GTest::gtest_main)
tarsel_warnings(tarsel_search_tests)
gtest_discover_tests(tarsel_search_tests TEST_PREFIX search. DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 120)

# A small site of hand-written pages and a real index: it holds what the exported project of
# the browser check below does not, a declaration whose file has no page.
add_executable(tarsel_search_fixture search/search_fixture.cc)
target_link_libraries(tarsel_search_fixture PRIVATE tarselsearch)
tarsel_warnings(tarsel_search_fixture)

# The search box in headless Chromium, from disk and from a server: on the site that
# `tarseldoc export --search` and `serve --search` write, and on the fixture's.
find_program(BASH_PROGRAM bash REQUIRED)
add_test(NAME browser.search_site
         COMMAND ${BASH_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/browser/search_site.sh export
                 $<TARGET_FILE:tarseldoc> ${CMAKE_BINARY_DIR}/browser/search_site)
add_test(NAME browser.search_fixture
         COMMAND ${BASH_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/browser/search_site.sh fixture
                 $<TARGET_FILE:tarsel_search_fixture> ${CMAKE_SOURCE_DIR}/templates
                 ${CMAKE_BINARY_DIR}/browser/search_fixture)
set_tests_properties(browser.search_site browser.search_fixture PROPERTIES SKIP_RETURN_CODE 77
                     TIMEOUT 300)
