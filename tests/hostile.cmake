# Its rows run in child processes under POSIX resource limits; the Windows build has none of them.
if(WIN32)
  return()
endif()

# The table of hostile inputs (tests/hostile/README.md): every row is a test of its own, run in a
# process of its own, with a time bound generous enough for a slow machine, so that a hang fails
# its row instead of stalling the suite.
file(GLOB TARSEL_HOSTILE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/hostile/*.cc)
add_executable(tarsel_hostile ${TARSEL_HOSTILE_SOURCES}
               ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_folder.cc
               ${CMAKE_CURRENT_SOURCE_DIR}/support/run_process.cc)
target_include_directories(tarsel_hostile PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tarsel_hostile PRIVATE tarselcli GTest::gtest GTest::gtest_main)
tarsel_warnings(tarsel_hostile)
target_compile_definitions(tarsel_hostile PRIVATE
  TARSELDOC_EXE="$<TARGET_FILE:tarseldoc>"
  TARSEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TARSEL_PROGRAM_FOLDER="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
if(TARSEL_SANITIZE)
  # The sanitizers' own bookkeeping makes memory figures meaningless there.
  target_compile_definitions(tarsel_hostile PRIVATE TARSEL_SANITIZED=1)
endif()
add_dependencies(tarsel_hostile tarseldoc)
gtest_discover_tests(tarsel_hostile TEST_PREFIX "hostile."
                     DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900 LABELS hostile)
