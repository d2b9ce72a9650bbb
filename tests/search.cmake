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

# One rule for the box and the language server's workspace symbols: the box's ranking, run in
# Node over the index of a table, gives each query's results in the order search::rank gives.
add_executable(tarsel_ranking_table search/ranking_table.cc)
target_link_libraries(tarsel_ranking_table PRIVATE tarselsearch nlohmann_json::nlohmann_json)
tarsel_warnings(tarsel_ranking_table)
find_program(NODE_PROGRAM node)
if(NODE_PROGRAM)
  add_test(NAME search.ranking_in_node
           COMMAND ${BASH_PROGRAM} -c "\"$1\" \"$2\" && \"$3\" \"$4\" \"$2\" \"$5\"" ranking
                   $<TARGET_FILE:tarsel_ranking_table> ${CMAKE_BINARY_DIR}/search/ranking_table
                   ${NODE_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/search/ranking_node.js
                   ${CMAKE_SOURCE_DIR}/templates/search.js)
  set_tests_properties(search.ranking_in_node PROPERTIES TIMEOUT 60)
endif()
