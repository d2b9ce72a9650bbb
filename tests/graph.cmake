# The include graph: its model, drawings, layout and the command line's graph and
# export --include-graph. Built only where the graph is.
if(NOT TARGET tarselgraph)
  return()
endif()

file(GLOB TARSEL_GRAPH_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/graph/*_test.cc)
if(WIN32)
  # Under Wine (scripts/test.d/60-windows): all but the command's tests, which set the Linux cache
  # variables and read the pictures with expat (the suite compares the Windows program's pictures
  # with the Linux program's instead), and the pool's, one of which watches fork().
  list(FILTER TARSEL_GRAPH_TESTS EXCLUDE REGEX "/(graph_command|layout_pool)_test\\.cc$")
endif()
add_executable(tarsel_graph_tests ${TARSEL_GRAPH_TESTS} support/temp_folder.cc
               support/run_process.cc)
target_include_directories(tarsel_graph_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tarsel_graph_tests PRIVATE tarselgraph GTest::gtest GTest::gmock
                      GTest::gtest_main)
# The pictures are read as XML with expat, which Debian has for Linux only.
if(NOT WIN32)
  find_package(EXPAT REQUIRED)
  target_link_libraries(tarsel_graph_tests PRIVATE EXPAT::EXPAT)
  target_compile_definitions(tarsel_graph_tests PRIVATE TARSEL_HAVE_EXPAT=1)
endif()
tarsel_warnings(tarsel_graph_tests)
target_compile_definitions(tarsel_graph_tests PRIVATE TARSELDOC_EXE="$<TARGET_FILE:tarseldoc>")
add_dependencies(tarsel_graph_tests tarseldoc)
if(CMAKE_CROSSCOMPILING)
  add_test(NAME tarsel_graph_tests COMMAND tarsel_graph_tests)
else()
  gtest_discover_tests(tarsel_graph_tests TEST_PREFIX graph. DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endif()
