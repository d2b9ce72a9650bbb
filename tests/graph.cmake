# The include graph: its model, drawings, layout and the command line's graph and
# export --include-graph. Built only where the graph is (not on Windows).
if(NOT TARGET tarselgraph)
  return()
endif()
find_package(EXPAT REQUIRED)

file(GLOB TARSEL_GRAPH_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/graph/*_test.cc)
add_executable(tarsel_graph_tests ${TARSEL_GRAPH_TESTS} support/temp_folder.cc
               support/run_process.cc)
target_include_directories(tarsel_graph_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tarsel_graph_tests PRIVATE tarselgraph EXPAT::EXPAT GTest::gtest
                      GTest::gmock GTest::gtest_main)
tarsel_warnings(tarsel_graph_tests)
target_compile_definitions(tarsel_graph_tests PRIVATE TARSELDOC_EXE="$<TARGET_FILE:tarseldoc>")
add_dependencies(tarsel_graph_tests tarseldoc)
gtest_discover_tests(tarsel_graph_tests TEST_PREFIX graph. DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 120)
