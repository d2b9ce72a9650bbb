# The project file: its reader, writer and paths.
if(NOT TARGET tarselproject)
  return()
endif()
# The window's core reads and writes the project file: its tests link here too.
file(GLOB TARSEL_PROJECT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/project/*_test.cc
     ${CMAKE_CURRENT_SOURCE_DIR}/window/*_test.cc)
add_executable(tarsel_project_tests ${TARSEL_PROJECT_TESTS} support/temp_folder.cc)
target_include_directories(tarsel_project_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tarsel_project_tests PRIVATE tarselwindow GTest::gtest GTest::gtest_main)
tarsel_warnings(tarsel_project_tests)
gtest_discover_tests(tarsel_project_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
