# Documentation coverage: its tests run in the core's test program, beside the scan they follow.
if(NOT TARGET tarselcoverage)
  return()
endif()
find_package(nlohmann_json 3 REQUIRED)
file(GLOB TARSEL_COVERAGE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/coverage/*_test.cc)
target_sources(tarsel_tests PRIVATE ${TARSEL_COVERAGE_TESTS})
# The JSON report is read back with the library that wrote it.
target_link_libraries(tarsel_tests PRIVATE nlohmann_json::nlohmann_json)
